#include "ZDConsole.h"

void SZDConsole::Construct(const FArguments& InArgs)
{
    GameMode = InArgs._GameMode;
}

void SZDConsole::FocusInput()
{
}
