#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

class AZDGameMode;

// The title and pause menu. It holds the game mode only weakly: a reload may end the game
// mode while the widget still exists.
class SZDMenu : public SCompoundWidget
{
public:
    SLATE_BEGIN_ARGS(SZDMenu) : _bTitleMode(false) {}
    SLATE_ARGUMENT(TWeakObjectPtr<AZDGameMode>, GameMode)
    SLATE_ARGUMENT(bool, bTitleMode)
    SLATE_END_ARGS()

    void Construct(const FArguments& InArgs);

    FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
    FReply OnPreviewMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    bool SupportsKeyboardFocus() const override { return true; }

    TWeakObjectPtr<AZDGameMode> GameMode;
    // Opened as the title screen (true) or for pause (false).
    bool bTitleMode = false;
};
