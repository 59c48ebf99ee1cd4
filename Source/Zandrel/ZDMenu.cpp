/*
 * Builds a Slate menu that serves as either the title menu or the pause menu, with settings and
 * key-binding screens reachable from both. Construct lays out a fixed frame once, and ShowScreen
 * then swaps the widget inside ContentBox for whichever screen is wanted. Labels, colours and
 * slider positions are mostly bound lambdas that read current state when Slate asks, so changing a
 * setting or binding needs no rebuild. RebindAction is the shared mode switch: while it holds an
 * action index, the input handlers pass the next key or mouse button to ApplyRebind instead of
 * navigating. The game mode is held weakly and resolved at each use, since it can disappear while
 * the widgets still exist.
 */
#include "ZDMenu.h"

#include "Brushes/SlateColorBrush.h"
#include "HAL/PlatformTime.h"
#include "Input/Events.h"
#include "Math/UnrealMathUtility.h"
#include "Styling/CoreStyle.h"
#include "Styling/SlateTypes.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SCheckBox.h"
#include "Widgets/Input/SSlider.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SOverlay.h"
#include "Widgets/Text/STextBlock.h"
#include "ZDGameInstance.h"
#include "ZDGameMode.h"
#include "Zandrel.h"

namespace
{
const FLinearColor GreyBlue(0.6f, 0.7f, 0.8f, 1.0f);
// How long a status message stays visible, in seconds of FPlatformTime.
constexpr double StatusSeconds = 2.5;
// Kept as an int32 so it compares directly with RebindAction, which needs -1 for "no capture" and
// so is not an EZDAction.
constexpr int32 PauseAction = int32(EZDAction::Pause);

// Indexed by the stored GraphicsQuality. The settings screen hard-codes the same size in its wrap
// (% 4) and its clamp (0 to 3), so adding or removing a name means changing both.
const TCHAR* const GraphicsQualityNames[] = {TEXT("Potato"), TEXT("Medium"), TEXT("High"), TEXT("Epic")};

FSlateFontInfo Bold(int32 Size)
{
    return FCoreStyle::GetDefaultFontStyle("Bold", float(Size));
}

FSlateFontInfo Regular(int32 Size)
{
    return FCoreStyle::GetDefaultFontStyle("Regular", float(Size));
}

// Returns a reference into the core style set, not a copy. Callers pass its address to
// ButtonStyle, which keeps the pointer, so returning by value here would leave buttons pointing at
// a dead temporary.
const FButtonStyle& NoBorderStyle()
{
    return FCoreStyle::Get().GetWidgetStyle<FButtonStyle>("NoBorder");
}

TSharedRef<STextBlock> MakeText(const FString& Text, const FSlateFontInfo& Font, const FLinearColor& Color)
{
    return SNew(STextBlock).Text(FText::FromString(Text)).Font(Font).ColorAndOpacity(Color);
}

FText OnOffText(bool bOn)
{
    return FText::FromString(bOn ? TEXT("ON") : TEXT("OFF"));
}
}

SZDMenu::~SZDMenu() = default;

// One plain white brush shared by every panel and button here; each border tints it through
// BorderBackgroundColor. It is a function-local static because the borders keep only the raw
// pointer, so the brush must outlive them.
const FSlateBrush* SZDMenu::GetWhiteBrush()
{
    static const FSlateColorBrush White(FLinearColor(1.0f, 1.0f, 1.0f, 1.0f));
    return &White;
}

void SZDMenu::Construct(const FArguments& InArgs)
{
    // Both members have to be set before the layout and ShowScreen below, which read them to
    // choose the dimming, the first screen and the game data to show.
    GameMode = InArgs._GameMode;
    bTitleMode = InArgs._bTitleMode;

    // Three layers, drawn in order: a full-size dimmer, the centred panel holding ContentBox, and
    // the status line at the bottom. The status line sits outside ContentBox, so a message stays
    // up when the screen changes. The title dimmer has the lower alpha, 0.55 against 0.7, and lets
    // more of the scene through.
    ChildSlot
    [
        SNew(SOverlay)
        + SOverlay::Slot()
        [
            SNew(SBorder)
            .BorderImage(GetWhiteBrush())
            .BorderBackgroundColor(FLinearColor(0.0f, 0.0f, 0.02f, bTitleMode ? 0.55f : 0.7f))
        ]
        + SOverlay::Slot()
        .HAlign(HAlign_Center)
        .VAlign(VAlign_Center)
        [
            SNew(SBorder)
            .BorderImage(GetWhiteBrush())
            .BorderBackgroundColor(FLinearColor(0.01f, 0.01f, 0.03f, 0.92f))
            .Padding(FMargin(48.0f, 32.0f, 48.0f, 32.0f))
            [
                SAssignNew(ContentBox, SBox)
                .MinDesiredWidth(620.0f)
            ]
        ]
        + SOverlay::Slot()
        .HAlign(HAlign_Center)
        .VAlign(VAlign_Bottom)
        .Padding(FMargin(0.0f, 0.0f, 0.0f, 60.0f))
        [
            SNew(STextBlock)
            .Font(Bold(20))
            .ColorAndOpacity(ZDColors::Lime)
            .Text(this, &SZDMenu::StatusText)
        ]
    ];

    // Comes last because ShowScreen fills ContentBox, which SAssignNew creates only while the
    // layout above is being built.
    ShowScreen(bTitleMode ? EZDMenuScreen::Title : EZDMenuScreen::Pause);
}

// Switches screens by building a fresh widget tree and replacing the content of ContentBox.
// Nothing is cached, so values read once during a build, such as the save summary or the sector
// number, are refreshed each time their screen is shown.
void SZDMenu::ShowScreen(EZDMenuScreen Screen)
{
    if (Screen == EZDMenuScreen::Settings || Screen == EZDMenuScreen::Controls)
    {
        // Settings and Controls go back to the root screen of the current mode, not to the
        // previously shown screen, so no history is kept.
        ReturnScreen = bTitleMode ? EZDMenuScreen::Title : EZDMenuScreen::Pause;
    }
    CurrentScreen = Screen;
    // Changing screens drops a pending key capture. Otherwise the next key press on the new screen
    // would be taken as a binding for a row that is no longer there.
    RebindAction = -1;

    TSharedPtr<SWidget> Built;
    switch (Screen)
    {
    case EZDMenuScreen::Title:
        Built = BuildTitleScreen();
        break;
    case EZDMenuScreen::Pause:
        Built = BuildPauseScreen();
        break;
    case EZDMenuScreen::Settings:
        Built = BuildSettingsScreen();
        break;
    case EZDMenuScreen::Controls:
        Built = BuildControlsScreen();
        break;
    default:
        // An unknown value leaves the old content in place. It also keeps the null Built away from
        // ToSharedRef, which requires a valid pointer.
        return;
    }
    if (ContentBox.IsValid())
    {
        ContentBox->SetContent(Built.ToSharedRef());
    }
}

// Shared exit path for the BACK buttons and for the Escape and P keys. From a sub-screen it saves
// and returns to the root, from Pause it closes the menu, and on the title screen it does nothing
// because there is nowhere further back.
void SZDMenu::GoBack()
{
    switch (CurrentScreen)
    {
    case EZDMenuScreen::Settings:
    case EZDMenuScreen::Controls:
        if (AZDGameMode* Mode = GameMode.Get())
        {
            if (UZDGameInstance* Instance = GetZDGameInstance(Mode))
            {
                // The rows on the settings screen change the record in memory only; this call is
                // what saves those edits. A new way out of that screen should come through here
                // too.
                Instance->SaveSettings();
            }
            Mode->RefreshPlayerBindings();
        }
        // Runs even when the game mode is gone, so the player can still leave the sub-screen
        // although nothing was saved.
        ShowScreen(ReturnScreen);
        break;
    case EZDMenuScreen::Pause:
        if (AZDGameMode* Mode = GameMode.Get())
        {
            Mode->CloseMenu();
        }
        break;
    default:
        break;
    }
}

// Works in two modes. During a capture each key arriving here is consumed, either as the new
// binding or as a cancel, so pressing P binds P and does not also leave the screen. Outside a
// capture only Escape and P are handled, and other keys are passed on as unhandled.
FReply SZDMenu::OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
    const FKey Key = InKeyEvent.GetKey();
    if (RebindAction != -1)
    {
        // Escape cancels the capture for every action but Pause. For Pause it is accepted as the
        // new key, so that capture has no cancel key.
        if (Key == EKeys::Escape && RebindAction != PauseAction)
        {
            RebindAction = -1;
        }
        else
        {
            ApplyRebind(Key);
        }
        return FReply::Handled();
    }
    if (Key == EKeys::Escape || Key == EKeys::P)
    {
        GoBack();
        return FReply::Handled();
    }
    return FReply::Unhandled();
}

// Preview events travel from the outermost widget inwards, so this runs before the button under
// the cursor sees the press. During a capture, a click on BACK or on another row is therefore
// bound as a mouse button and does not activate that widget. Outside a capture the event is left
// unhandled so that normal clicks work.
FReply SZDMenu::OnPreviewMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    if (RebindAction == -1)
    {
        return FReply::Unhandled();
    }
    ApplyRebind(MouseEvent.GetEffectingButton());
    return FReply::Handled();
}

// Common click handler for buttons made by MakeButton. The sound needs a live game mode and is
// skipped without one, but Action runs either way, so each Action has to check for itself whatever
// it depends on. The sound is requested first and so does not depend on what Action does to the
// menu or the game.
FReply SZDMenu::MenuClickWithSound(const TFunction<void()>& Action)
{
    if (AZDGameMode* Mode = GameMode.Get())
    {
        PlaySfx(Mode, TEXT("SFX_Pickup"), 0.4f, 0.0f, 1.4f);
    }
    Action();
    return FReply::Handled();
}

// Evaluated through a bound attribute, so hover changes show without an event handler. Hovered
// buttons get the full colour at 0.9 of its alpha; otherwise each channel drops to 12 percent, for
// example 0.5 becomes 0.06, at a fixed alpha of 0.9. A button that no longer exists counts as not
// hovered.
FSlateColor SZDMenu::ButtonFillColor(const TWeakPtr<SButton>& Button, const FLinearColor& C)
{
    const TSharedPtr<SButton> Pinned = Button.Pin();
    if (Pinned && Pinned->IsHovered())
    {
        return FLinearColor(C.R, C.G, C.B, 0.9f * C.A);
    }
    return FLinearColor(0.12f * C.R, 0.12f * C.G, 0.12f * C.B, 0.9f);
}

// Counterpart of ButtonFillColor: the label turns nearly black while the fill is bright and takes
// the accent colour while the fill is dark. Changing the hover test in one without the other would
// make the text hard to read.
FSlateColor SZDMenu::ButtonLabelColor(const TWeakPtr<SButton>& Button, const FLinearColor& C)
{
    const TSharedPtr<SButton> Pinned = Button.Pin();
    if (Pinned && Pinned->IsHovered())
    {
        return FLinearColor(0.02f, 0.02f, 0.05f, 1.0f);
    }
    return C;
}

// Builds a padded button whose fill and label react to hovering. IsEnabled may be a constant or a
// bound attribute. The click lambda captures a raw this, so these buttons must stay inside the
// menu's own widget tree.
TSharedRef<SWidget> SZDMenu::MakeButton(const FString& Label, const FLinearColor& Color, TFunction<void()> Action,
                                        const TAttribute<bool>& IsEnabled)
{
    TSharedPtr<SButton> Button;
    TSharedRef<SWidget> Result = SNew(SBox)
        .Padding(FMargin(0.0f, 5.0f, 0.0f, 5.0f))
        [
            SAssignNew(Button, SButton)
            .ButtonStyle(&NoBorderStyle())
            .HAlign(HAlign_Fill)
            .IsEnabled(IsEnabled)
            .OnClicked_Lambda([this, Action]() { return MenuClickWithSound(Action); })
        ];
    // The content is added in a second step because its colour lambdas need the button that
    // contains it. They hold it weakly: a shared pointer would make a cycle, button to content to
    // lambda to button, and none of them would ever be freed.
    const TWeakPtr<SButton> Weak = Button;
    Button->SetContent(
        SNew(SBorder)
        .BorderImage(GetWhiteBrush())
        .BorderBackgroundColor_Lambda([Weak, Color]() { return ButtonFillColor(Weak, Color); })
        .Padding(FMargin(18.0f, 8.0f, 18.0f, 8.0f))
        .HAlign(HAlign_Center)
        [
            SNew(STextBlock)
            .Text(FText::FromString(Label))
            .Font(Bold(22))
            .ColorAndOpacity_Lambda([Weak, Color]() { return ButtonLabelColor(Weak, Color); })
        ]);
    return Result;
}

TSharedRef<SWidget> SZDMenu::MakeHeading(const FString& Text, const FLinearColor& Color, int32 Size)
{
    return SNew(STextBlock)
        .Text(FText::FromString(Text))
        .Font(Bold(Size))
        .ColorAndOpacity(Color)
        .ShadowOffset(FVector2D(0.0, 0.0))
        .Justification(ETextJustify::Center);
}

// Polled by the status text block, so a message disappears by itself once its time is up, with no
// timer. A message set at 10.0 seconds shows until 12.5 and is empty from 12.5 on.
FText SZDMenu::StatusText() const
{
    if (FPlatformTime::Seconds() >= StatusExpiry)
    {
        return FText::GetEmpty();
    }
    return FText::FromString(StatusMessage);
}

// Replaces any message still showing and restarts the full display time.
void SZDMenu::SetStatus(const FString& Message)
{
    StatusMessage = Message;
    StatusExpiry = FPlatformTime::Seconds() + StatusSeconds;
}

// Title and pause.

TSharedRef<SWidget> SZDMenu::BuildTitleScreen()
{
    // These defaults stand when there is no game instance: CONTINUE is disabled and the footer
    // shows the control hint.
    bool bHasSave = false;
    FString Summary;
    int32 Best = 0;
    if (UZDGameInstance* Instance = GetZDGameInstance(GameMode.Get()))
    {
        bHasSave = UZDGameInstance::HasSave();
        Summary = UZDGameInstance::GetSaveSummary();
        Best = Instance->BestScore;
    }
    const FString ContinueLabel =
        bHasSave ? FString::Printf(TEXT("CONTINUE  (%s)"), *Summary) : FString(TEXT("CONTINUE  (no save yet)"));
    // A best score of 0 counts as no score yet, so the footer shows the basic controls until at
    // least 1 point is recorded.
    const FString Footer = Best >= 1 ? FString::Printf(TEXT("best this session: %d"), Best)
                                     : FString(TEXT("WASD move  -  mouse aim  -  click to pop"));
    // The button lambdas capture this weak copy by value and test it on each click, because the
    // game mode can be destroyed between building the screen and pressing a button. Buttons that
    // only change screens capture this instead.
    const TWeakObjectPtr<AZDGameMode> Mode = GameMode;

    return SNew(SVerticalBox)
        + SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Center)
        [
            MakeHeading(TEXT("BLORPAZ!"), ZDColors::Cyan, 64)
        ]
        + SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Center).Padding(FMargin(0.0f, 0.0f, 0.0f, 24.0f))
        [
            MakeText(TEXT("a very silly voxel shooter"), Regular(18), ZDColors::Pink)
        ]
        + SVerticalBox::Slot().AutoHeight()
        [
            MakeButton(TEXT("NEW GAME"), ZDColors::Lime, [Mode]() { if (Mode.IsValid()) Mode->NewGame(); })
        ]
        + SVerticalBox::Slot().AutoHeight()
        [
            MakeButton(ContinueLabel, ZDColors::Cyan, [Mode]() { if (Mode.IsValid()) Mode->ContinueGame(); }, bHasSave)
        ]
        + SVerticalBox::Slot().AutoHeight()
        [
            MakeButton(TEXT("SETTINGS"), ZDColors::Gold, [this]() { ShowScreen(EZDMenuScreen::Settings); })
        ]
        + SVerticalBox::Slot().AutoHeight()
        [
            MakeButton(TEXT("CONTROLS"), ZDColors::Orange, [this]() { ShowScreen(EZDMenuScreen::Controls); })
        ]
        + SVerticalBox::Slot().AutoHeight()
        [
            MakeButton(TEXT("QUIT"), ZDColors::Red, [Mode]() { if (Mode.IsValid()) Mode->QuitGame(); })
        ]
        + SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Center).Padding(FMargin(0.0f, 18.0f, 0.0f, 0.0f))
        [
            MakeText(Footer, Regular(14), GreyBlue)
        ];
}

TSharedRef<SWidget> SZDMenu::BuildPauseScreen()
{
    const TWeakObjectPtr<AZDGameMode> Mode = GameMode;
    // Read once, when the screen is built; the line shows sector 1 if there is no game mode to
    // ask.
    const int32 Sector = Mode.IsValid() ? Mode->Sector : 1;

    return SNew(SVerticalBox)
        + SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Center)
        [
            MakeHeading(TEXT("PAUSED"), ZDColors::Gold, 52)
        ]
        + SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Center).Padding(FMargin(0.0f, 0.0f, 0.0f, 20.0f))
        [
            MakeText(FString::Printf(TEXT("Sector %d  -  catch your breath"), Sector), Regular(16), GreyBlue)
        ]
        + SVerticalBox::Slot().AutoHeight()
        [
            MakeButton(TEXT("RESUME"), ZDColors::Lime, [Mode]() { if (Mode.IsValid()) Mode->CloseMenu(); })
        ]
        + SVerticalBox::Slot().AutoHeight()
        [
            MakeButton(TEXT("SAVE CHECKPOINT"), ZDColors::Cyan, [this]() { SaveCheckpointClicked(); })
        ]
        + SVerticalBox::Slot().AutoHeight()
        [
            MakeButton(TEXT("SETTINGS"), ZDColors::Gold, [this]() { ShowScreen(EZDMenuScreen::Settings); })
        ]
        + SVerticalBox::Slot().AutoHeight()
        [
            MakeButton(TEXT("CONTROLS"), ZDColors::Orange, [this]() { ShowScreen(EZDMenuScreen::Controls); })
        ]
        + SVerticalBox::Slot().AutoHeight()
        [
            MakeButton(TEXT("QUIT TO TITLE"), ZDColors::Magenta, [Mode]() { if (Mode.IsValid()) Mode->QuitToTitle(); })
        ]
        + SVerticalBox::Slot().AutoHeight()
        [
            MakeButton(TEXT("QUIT GAME"), ZDColors::Red, [Mode]() { if (Mode.IsValid()) Mode->QuitGame(); })
        ];
}

// Without a game mode there is nothing to save, so it returns before any status message is set.
void SZDMenu::SaveCheckpointClicked()
{
    AZDGameMode* Mode = GameMode.Get();
    if (!Mode)
    {
        return;
    }
    Mode->SaveCheckpoint();
    SetStatus(TEXT("Saved! Continue starts you at the beginning of this sector."));
}

// Settings.

TSharedRef<SWidget> SZDMenu::MakeArrowButton(const FString& Glyph, TFunction<void(int32)> Step, int32 Delta)
{
    return SNew(SButton)
        .ButtonStyle(&NoBorderStyle())
        .OnClicked_Lambda([Step, Delta]() {
            Step(Delta);
            return FReply::Handled();
        })
        [
            MakeText(Glyph, Bold(18), ZDColors::Gold)
        ];
}

// Row for a setting with a few named values. Step changes the stored value and Value is polled for
// the text, so the row never holds the selection itself. The arrows take their natural width
// first, and the label and value then share the rest as 0.42 to 0.5, which gives the label about
// 46 percent.
TSharedRef<SWidget> SZDMenu::MakeChoiceRow(const FString& Label, TFunction<void(int32)> Step, TFunction<FString()> Value)
{
    return SNew(SBox)
        .Padding(FMargin(0.0f, 6.0f, 0.0f, 6.0f))
        [
            SNew(SHorizontalBox)
            + SHorizontalBox::Slot().FillWidth(0.42f).VAlign(VAlign_Center)
            [
                MakeText(Label, Regular(16), GreyBlue)
            ]
            + SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(FMargin(8.0f, 0.0f, 8.0f, 0.0f))
            [
                MakeArrowButton(TEXT("<"), Step, -1)
            ]
            + SHorizontalBox::Slot().FillWidth(0.5f).VAlign(VAlign_Center).HAlign(HAlign_Center)
            [
                SNew(STextBlock)
                .Font(Bold(16))
                .ColorAndOpacity(ZDColors::Gold)
                .Text_Lambda([Value]() { return FText::FromString(Value()); })
            ]
            + SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(FMargin(8.0f, 0.0f, 8.0f, 0.0f))
            [
                MakeArrowButton(TEXT(">"), Step, 1)
            ]
        ];
}

// Suffix chooses a format and is not simply appended. "%" scales a 0 to 1 value to whole percent,
// so 0.72 reads 72%; "int" rounds to the nearest whole number, so 99.6 reads 100; anything else,
// such as "x", gives two decimals, so 1.5 reads 1.50. Adding 0.5 before the floor is what turns
// truncation into rounding.
FText SZDMenu::FormatSliderValue(const TFunction<float()>& Get, const FString& Suffix)
{
    const float V = Get();
    if (Suffix.Equals(TEXT("%"), ESearchCase::IgnoreCase))
    {
        return FText::FromString(FString::Printf(TEXT("%d%%"), FMath::FloorToInt(V * 100.0f + 0.5f)));
    }
    if (Suffix.Equals(TEXT("int"), ESearchCase::IgnoreCase))
    {
        return FText::FromString(FString::Printf(TEXT("%d"), FMath::FloorToInt(V + 0.5f)));
    }
    return FText::FromString(FString::Printf(TEXT("%.2f"), V));
}

// Get drives both the handle position and the number beside it, and Set receives each change while
// dragging. If Set stores an adjusted value, the handle therefore moves to the adjusted value, not
// to where the mouse left it.
TSharedRef<SWidget> SZDMenu::MakeSliderRow(const FString& Label, float Min, float Max, TFunction<float()> Get,
                                           TFunction<void(float)> Set, const FString& Suffix)
{
    return SNew(SBox)
        .Padding(FMargin(0.0f, 6.0f, 0.0f, 6.0f))
        [
            SNew(SHorizontalBox)
            + SHorizontalBox::Slot().FillWidth(0.42f).VAlign(VAlign_Center)
            [
                MakeText(Label, Regular(16), GreyBlue)
            ]
            + SHorizontalBox::Slot().FillWidth(0.43f).VAlign(VAlign_Center).Padding(FMargin(8.0f, 0.0f, 8.0f, 0.0f))
            [
                SNew(SSlider)
                .MinValue(Min)
                .MaxValue(Max)
                .Value_Lambda([Get]() { return Get(); })
                .OnValueChanged_Lambda([Set](float NewValue) { Set(NewValue); })
                .SliderBarColor(FLinearColor(0.1f, 0.3f, 0.4f, 1.0f))
                .SliderHandleColor(ZDColors::Cyan)
            ]
            + SHorizontalBox::Slot().FillWidth(0.15f).VAlign(VAlign_Center)
            [
                SNew(STextBlock)
                .Font(Bold(16))
                .ColorAndOpacity(ZDColors::Cyan)
                .Text_Lambda([Get, Suffix]() { return FormatSliderValue(Get, Suffix); })
            ]
        ];
}

// Row with a check box whose state, ON/OFF text and colour all come from Get, so they cannot
// disagree. Set comes before Get here, the reverse of MakeSliderRow.
TSharedRef<SWidget> SZDMenu::MakeToggleRow(const FString& Label, TFunction<void(bool)> Set, TFunction<bool()> Get)
{
    return SNew(SBox)
        .Padding(FMargin(0.0f, 6.0f, 0.0f, 6.0f))
        [
            SNew(SHorizontalBox)
            + SHorizontalBox::Slot().FillWidth(0.42f).VAlign(VAlign_Center)
            [
                MakeText(Label, Regular(16), GreyBlue)
            ]
            + SHorizontalBox::Slot().FillWidth(0.58f).VAlign(VAlign_Center).Padding(FMargin(8.0f, 0.0f, 8.0f, 0.0f))
            [
                SNew(SCheckBox)
                .IsChecked_Lambda([Get]() { return Get() ? ECheckBoxState::Checked : ECheckBoxState::Unchecked; })
                .OnCheckStateChanged_Lambda([Set](ECheckBoxState State) { Set(State == ECheckBoxState::Checked); })
                [
                    SNew(STextBlock)
                    .Font(Bold(16))
                    .Text_Lambda([Get]() { return OnOffText(Get()); })
                    .ColorAndOpacity_Lambda([Get]() { return FSlateColor(Get() ? ZDColors::Lime : ZDColors::Red); })
                ]
            ]
        ];
}

TSharedRef<SWidget> SZDMenu::BuildSettingsScreen()
{
    // Every read and write resolves the record anew: the game mode may be gone by then.
    const TWeakObjectPtr<AZDGameMode> Mode = GameMode;
    // Looks up the settings record at the moment of use and returns null if the game instance or
    // the record is missing. Callers use the pointer at once and do not store it.
    auto Record = [Mode]() -> UZDSettingsSave* {
        UZDGameInstance* Instance = GetZDGameInstance(Mode.Get());
        return Instance ? Instance->Settings.Get() : nullptr;
    };
    auto ApplyVideo = [Mode]() {
        if (UZDGameInstance* Instance = GetZDGameInstance(Mode.Get()))
        {
            Instance->ApplyVideoSettings();
        }
    };
    // Builds a slider row for any float member, named by a pointer to member. Record, Field and
    // the other values are captured by copy because the row's lambdas run long after this function
    // has returned. Without a record, reads show Fallback and writes are dropped.
    auto Slider = [this, Record](const TCHAR* Label, float Min, float Max, float UZDSettingsSave::*Field,
                                 float Fallback, const TCHAR* Suffix, bool bWhole) {
        return MakeSliderRow(
            Label, Min, Max,
            [Record, Field, Fallback]() {
                UZDSettingsSave* S = Record();
                return S ? S->*Field : Fallback;
            },
            [Record, Field, bWhole](float V) {
                if (UZDSettingsSave* S = Record())
                {
                    // Whole-number sliders are rounded when stored, not just when displayed:
                    // dragging the field of view to 97.6 stores 98, and the handle snaps there.
                    S->*Field = bWhole ? float(FMath::FloorToInt(V + 0.5f)) : V;
                }
            },
            Suffix);
    };
    auto Toggle = [this, Record](const TCHAR* Label, bool UZDSettingsSave::*Field, TFunction<void()> After) {
        return MakeToggleRow(
            Label,
            [Record, Field, After](bool bOn) {
                if (UZDSettingsSave* S = Record())
                {
                    S->*Field = bOn;
                    // After may be empty, as when nullptr is passed, so it is tested before the
                    // call. It runs once the field is written, so that it works with the new
                    // value.
                    if (After)
                    {
                        After();
                    }
                }
            },
            [Record, Field]() {
                UZDSettingsSave* S = Record();
                return S ? S->*Field : false;
            });
    };

    TSharedRef<SVerticalBox> Box = SNew(SVerticalBox);
    Box->AddSlot().AutoHeight().HAlign(HAlign_Center).Padding(FMargin(0.0f, 0.0f, 0.0f, 12.0f))
        [MakeHeading(TEXT("SETTINGS"), ZDColors::Gold, 44)];
    Box->AddSlot().AutoHeight()[MakeChoiceRow(
        TEXT("Difficulty"),
        [Record](int32 Delta) {
            if (UZDSettingsSave* S = Record())
            {
                // Adding 3 before the remainder keeps a step down from 0 non-negative, so the
                // choice wraps both ways: (0 - 1 + 3) % 3 = 2 and (2 + 1 + 3) % 3 = 0. The 3 has
                // to match the number of difficulties.
                S->Difficulty = EZDDifficulty((int32(S->Difficulty) + Delta + 3) % 3);
            }
        },
        [Record]() {
            UZDSettingsSave* S = Record();
            return S ? UZDGameInstance::GetDifficultyLabel(S->Difficulty).ToString() : FString();
        })];
    Box->AddSlot().AutoHeight()[Slider(TEXT("Mouse sensitivity"), 0.2f, 3.0f, &UZDSettingsSave::MouseSensitivity,
                                       1.0f, TEXT("x"), false)];
    Box->AddSlot().AutoHeight()[Toggle(TEXT("Invert mouse Y"), &UZDSettingsSave::bInvertY, nullptr)];
    Box->AddSlot().AutoHeight()[Slider(TEXT("Field of view"), 80.0f, 120.0f, &UZDSettingsSave::FieldOfView, 100.0f,
                                       TEXT("int"), true)];
    Box->AddSlot().AutoHeight()[Slider(TEXT("Master volume"), 0.0f, 1.0f, &UZDSettingsSave::MasterVolume, 1.0f,
                                       TEXT("%"), false)];
    Box->AddSlot().AutoHeight()[Slider(TEXT("Music volume"), 0.0f, 1.0f, &UZDSettingsSave::MusicVolume, 1.0f,
                                       TEXT("%"), false)];
    Box->AddSlot().AutoHeight()[Slider(TEXT("Effects volume"), 0.0f, 1.0f, &UZDSettingsSave::SfxVolume, 1.0f,
                                       TEXT("%"), false)];
    Box->AddSlot().AutoHeight()[Toggle(TEXT("Screen shake"), &UZDSettingsSave::bScreenShake, nullptr)];
    Box->AddSlot().AutoHeight()[MakeChoiceRow(
        TEXT("Graphics quality"),
        [Record, ApplyVideo](int32 Delta) {
            if (UZDSettingsSave* S = Record())
            {
                // C++'s remainder takes the dividend's sign, so a stored value far below 0 stays below.
                S->GraphicsQuality = (S->GraphicsQuality + Delta + 4) % 4;
                // Graphics changes take effect on each step, after the new value is stored; they
                // do not wait for BACK.
                ApplyVideo();
            }
        },
        [Record]() {
            UZDSettingsSave* S = Record();
            // The clamp keeps the array index valid even if the stored number is out of range.
            // With -6 stored, a step up gives (-6 + 1 + 4) % 4 = -1, which still reads "Potato".
            return S ? FString(GraphicsQualityNames[FMath::Clamp(S->GraphicsQuality, 0, 3)]) : FString();
        })];
    Box->AddSlot().AutoHeight()[Toggle(TEXT("Fullscreen"), &UZDSettingsSave::bFullscreen, ApplyVideo)];
    Box->AddSlot().AutoHeight().Padding(FMargin(0.0f, 14.0f, 0.0f, 0.0f))
        [MakeButton(TEXT("BACK"), ZDColors::Cyan, [this]() { GoBack(); })];
    return Box;
}

// Controls.

TSharedRef<SWidget> SZDMenu::BuildControlsScreen()
{
    TSharedRef<SVerticalBox> Rows = SNew(SVerticalBox);
    // Makes one row for each value from 0 up to Count, so the EZDAction values have to stay
    // contiguous with Count last. A new action gets its row here without further changes, with its
    // text supplied by GetActionLabel.
    for (int32 Action = 0; Action < int32(EZDAction::Count); ++Action)
    {
        Rows->AddSlot().AutoHeight().Padding(FMargin(0.0f, 3.0f, 0.0f, 3.0f))
        [
            SNew(SHorizontalBox)
            + SHorizontalBox::Slot().FillWidth(0.5f).VAlign(VAlign_Center)
            [
                SNew(STextBlock)
                .Text(UZDGameInstance::GetActionLabel(EZDAction(Action)))
                .Font(Regular(16))
                .ColorAndOpacity(GreyBlue)
            ]
            + SHorizontalBox::Slot().FillWidth(0.5f)
            [
                SNew(SButton)
                .ButtonStyle(&NoBorderStyle())
                .OnClicked_Lambda([this, Action]() { return StartRebind(Action); })
                [
                    SNew(SBorder)
                    .BorderImage(GetWhiteBrush())
                    .Padding(FMargin(10.0f, 4.0f, 10.0f, 4.0f))
                    .HAlign(HAlign_Center)
                    .BorderBackgroundColor_Lambda([this, Action]() {
                        // Compared afresh whenever the colour is read, so the highlight follows
                        // RebindAction: it appears when a capture starts and goes when it ends.
                        return FSlateColor(RebindAction == Action ? FLinearColor(0.5f, 0.4f, 0.0f, 0.9f)
                                                                  : FLinearColor(0.05f, 0.1f, 0.15f, 0.9f));
                    })
                    [
                        SNew(STextBlock)
                        .Font(Bold(16))
                        .ColorAndOpacity(ZDColors::Cyan)
                        .Text_Lambda([this, Action]() { return KeyLabelText(Action); })
                    ]
                ]
            ]
        ];
    }

    return SNew(SVerticalBox)
        + SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Center).Padding(FMargin(0.0f, 0.0f, 0.0f, 8.0f))
        [
            MakeHeading(TEXT("CONTROLS"), ZDColors::Orange, 44)
        ]
        + SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Center).Padding(FMargin(0.0f, 0.0f, 0.0f, 10.0f))
        [
            MakeText(TEXT("Click a key to rebind it, then press the new key or mouse button."), Regular(13), GreyBlue)
        ]
        + SVerticalBox::Slot().AutoHeight()
        [
            Rows
        ]
        + SVerticalBox::Slot().AutoHeight().Padding(FMargin(0.0f, 10.0f, 0.0f, 10.0f))
        [
            SNew(STextBlock)
            .Text(FText::FromString(
                TEXT("Also: 1-5 or mouse wheel pick weapons  -  P pauses  -  double jump in mid-air\n"
                     "Guns: Zap Pistol, Bubble SMG, Confetti Cannon, Noodle Sniper (hold zoom), Balloon Launcher")))
            .Font(Regular(13))
            .ColorAndOpacity(GreyBlue)
            .AutoWrapText(true)
        ]
        + SVerticalBox::Slot().AutoHeight()
        [
            MakeButton(TEXT("RESET TO DEFAULTS"), ZDColors::Magenta, [this]() { ResetControlsClicked(); })
        ]
        + SVerticalBox::Slot().AutoHeight()
        [
            MakeButton(TEXT("BACK"), ZDColors::Cyan, [this]() { GoBack(); })
        ];
}

// Begins a capture for one row. The button fires on release by default, and its press came while
// RebindAction was still -1, so the click that starts a capture is not itself taken as the new
// binding.
FReply SZDMenu::StartRebind(int32 Action)
{
    RebindAction = Action;
    return FReply::Handled();
}

// Finishes a capture with the chosen key or mouse button. RebindAction must hold a valid action
// index on entry; both input handlers check for -1 before calling.
void SZDMenu::ApplyRebind(const FKey& Key)
{
    AZDGameMode* Mode = GameMode.Get();
    if (UZDGameInstance* Instance = GetZDGameInstance(Mode))
    {
        Instance->SetBinding(EZDAction(RebindAction), Key);
        // Bindings are saved at once, unlike the edits on the settings screen, which wait for
        // GoBack.
        Instance->SaveSettings();
    }
    if (Mode)
    {
        // Has to follow SetBinding, so that the player's input is refreshed from the new binding
        // and not the old one.
        Mode->RefreshPlayerBindings();
    }
    // Cleared last because the index is needed above, and cleared even if there was no game
    // instance, so that the menu cannot get stuck swallowing input.
    RebindAction = -1;
}

// Polled by each row's text, so a new or reset binding appears without rebuilding the screen. The
// row being captured shows the prompt in place of its current key.
FText SZDMenu::KeyLabelText(int32 Action) const
{
    if (RebindAction == Action)
    {
        return FText::FromString(TEXT("press a key..."));
    }
    if (UZDGameInstance* Instance = GetZDGameInstance(GameMode.Get()))
    {
        return Instance->GetBinding(EZDAction(Action)).GetDisplayName(true);
    }
    return FText::GetEmpty();
}

void SZDMenu::ResetControlsClicked()
{
    AZDGameMode* Mode = GameMode.Get();
    UZDGameInstance* Instance = GetZDGameInstance(Mode);
    if (Instance && Instance->Settings)
    {
        // Follows the same order as ApplyRebind: change the bindings, save them, then refresh the
        // player. The rows need no rebuild because KeyLabelText reads the bindings again.
        Instance->ResetBindings();
        Instance->SaveSettings();
    }
    if (Mode)
    {
        Mode->RefreshPlayerBindings();
    }
    SetStatus(TEXT("Controls reset."));
}
