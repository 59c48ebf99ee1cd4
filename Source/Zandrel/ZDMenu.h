#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "Input/Reply.h"
#include "Templates/Function.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

class AZDGameMode;
class SBox;
class SButton;
struct FSlateBrush;

enum class EZDMenuScreen : uint8
{
    Title,
    Pause,
    Settings,
    Controls,
};

// The title and pause menu with its settings and controls screens. It holds the game mode only
// weakly: a reload may end the game mode while the widget still exists, and every game action
// is skipped once it is gone.
class SZDMenu : public SCompoundWidget
{
public:
    SLATE_BEGIN_ARGS(SZDMenu) : _bTitleMode(false) {}
    SLATE_ARGUMENT(TWeakObjectPtr<AZDGameMode>, GameMode)
    SLATE_ARGUMENT(bool, bTitleMode)
    SLATE_END_ARGS()

    ~SZDMenu() override;

    void Construct(const FArguments& InArgs);

    FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
    FReply OnPreviewMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    bool SupportsKeyboardFocus() const override { return true; }

    void ShowScreen(EZDMenuScreen Screen);
    void GoBack();

    TSharedRef<SWidget> MakeButton(const FString& Label, const FLinearColor& Color, TFunction<void()> Action,
                                   const TAttribute<bool>& IsEnabled = true);
    TSharedRef<SWidget> MakeHeading(const FString& Text, const FLinearColor& Color, int32 Size);
    FText StatusText() const;
    // Shows Message on the status line for 2.5 s, replacing whatever it showed.
    void SetStatus(const FString& Message);

    void SaveCheckpointClicked();

    TSharedRef<SWidget> MakeChoiceRow(const FString& Label, TFunction<void(int32)> Step, TFunction<FString()> Value);
    TSharedRef<SWidget> MakeSliderRow(const FString& Label, float Min, float Max, TFunction<float()> Get,
                                      TFunction<void(float)> Set, const FString& Suffix);
    TSharedRef<SWidget> MakeToggleRow(const FString& Label, TFunction<void(bool)> Set, TFunction<bool()> Get);
    TSharedRef<SWidget> MakeArrowButton(const FString& Glyph, TFunction<void(int32)> Step, int32 Delta);
    static FText FormatSliderValue(const TFunction<float()>& Get, const FString& Suffix);

    FReply StartRebind(int32 Action);
    void ApplyRebind(const FKey& Key);
    FText KeyLabelText(int32 Action) const;
    void ResetControlsClicked();

    static const FSlateBrush* GetWhiteBrush();

    TWeakObjectPtr<AZDGameMode> GameMode;
    TSharedPtr<SBox> ContentBox;
    EZDMenuScreen CurrentScreen = EZDMenuScreen::Title;
    EZDMenuScreen ReturnScreen = EZDMenuScreen::Title;
    // Opened as the title screen (true) or for pause (false).
    bool bTitleMode = false;
    // The action whose key is being captured, -1 when none.
    int32 RebindAction = -1;
    FString StatusMessage;
    // Platform-clock time until which the status line shows StatusMessage.
    double StatusExpiry = 0.0;

private:
    TSharedRef<SWidget> BuildTitleScreen();
    TSharedRef<SWidget> BuildPauseScreen();
    TSharedRef<SWidget> BuildSettingsScreen();
    TSharedRef<SWidget> BuildControlsScreen();

    FReply MenuClickWithSound(const TFunction<void()>& Action);
    static FSlateColor ButtonFillColor(const TWeakPtr<SButton>& Button, const FLinearColor& Color);
    static FSlateColor ButtonLabelColor(const TWeakPtr<SButton>& Button, const FLinearColor& Color);
};
