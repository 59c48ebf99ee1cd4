#include "ZDCharacter.h"

AZDCharacter::~AZDCharacter() = default;

void AZDCharacter::SetNoclip(bool bOn)
{
    bNoclip = bOn;
}

void AZDCharacter::StoreRunState()
{
}

void AZDCharacter::RebuildInputMappings()
{
}
