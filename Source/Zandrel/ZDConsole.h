#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

class AZDGameMode;

// The cheat console: a log of replies over one input line; every line but "clear" goes to
// the game mode's command interpreter.
class SZDConsole : public SCompoundWidget
{
public:
    SLATE_BEGIN_ARGS(SZDConsole) {}
    SLATE_ARGUMENT(TWeakObjectPtr<AZDGameMode>, GameMode)
    SLATE_END_ARGS()

    void Construct(const FArguments& InArgs);

    // Gives the input line keyboard focus.
    void FocusInput();

    TWeakObjectPtr<AZDGameMode> GameMode;
};
