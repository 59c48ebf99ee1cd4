// The menu frame: Back keys and rebind capture, mouse capture, hover colours, the click sound
// and the status line.
#include "MenuTestKit.h"

#include "AudioDevice/RecordingAudioDevice.h"
#include "HAL/PlatformTime.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Text/STextBlock.h"
#include "Zandrel.h"
#include "ZDGameInstance.h"
#include "ZDGameMode.h"

#include <gtest/gtest.h>

namespace
{
const TCHAR* const SettingsSlot = TEXT("ZandrelSettings");

// One key press: the first four fields set up the menu and choose the key, the rest say what must
// hold afterwards.
struct FKeyCase
{
    bool bTitle;
    EZDMenuScreen Screen;
    // The EZDAction value waiting for a key, or -1 for none. The test writes it straight into
    // RebindAction instead of clicking a row.
    int32 Pending;
    FKey Key;
    bool bHandled;
    // False when the key closes the menu; After is then not checked.
    bool bMenuOpen;
    EZDMenuScreen After;
    bool bSaved;
    // The pending action's key afterwards (Invalid: unchanged).
    FKey Bound;
};

// Compares channel by channel with a small tolerance, because some expected colours are products
// such as 0.12 times a channel and may differ from the menu's own by float rounding.
bool SameColor(const FLinearColor& A, const FLinearColor& B)
{
    return FMath::Abs(A.R - B.R) < 1e-5f && FMath::Abs(A.G - B.G) < 1e-5f && FMath::Abs(A.B - B.B) < 1e-5f &&
           FMath::Abs(A.A - B.A) < 1e-5f;
}
}

TEST(MenuFrame, KeysActByScreenModeAndPendingRebind)
{
    using S = EZDMenuScreen;
    // With nothing pending, Escape and P are handled alike: they change nothing on the title,
    // close the pause menu, and from settings or controls go back to the title or pause screen and
    // save. W on the title and Q on the pause screen are left unhandled. Both Back keys work
    // although Pause is bound to Tab at the start of each case.
    const FKeyCase Cases[] = {
        {true, S::Title, -1, EKeys::Escape, true, true, S::Title, false, EKeys::Invalid},
        {true, S::Title, -1, EKeys::P, true, true, S::Title, false, EKeys::Invalid},
        {true, S::Title, -1, EKeys::W, false, true, S::Title, false, EKeys::Invalid},
        {false, S::Pause, -1, EKeys::Escape, true, false, S::Pause, false, EKeys::Invalid},
        {false, S::Pause, -1, EKeys::P, true, false, S::Pause, false, EKeys::Invalid},
        {false, S::Pause, -1, EKeys::Q, false, true, S::Pause, false, EKeys::Invalid},
        {true, S::Settings, -1, EKeys::Escape, true, true, S::Title, true, EKeys::Invalid},
        {false, S::Settings, -1, EKeys::P, true, true, S::Pause, true, EKeys::Invalid},
        {true, S::Controls, -1, EKeys::P, true, true, S::Title, true, EKeys::Invalid},
        {false, S::Controls, -1, EKeys::Escape, true, true, S::Pause, true, EKeys::Invalid},
        // Pending rebinds: Escape cancels except for the Pause action; P binds like any key.
        {false, S::Controls, int32(EZDAction::Fire), EKeys::Escape, true, true, S::Controls, false, EKeys::LeftMouseButton},
        {true, S::Controls, int32(EZDAction::Pause), EKeys::Escape, true, true, S::Controls, true, EKeys::Escape},
        {true, S::Controls, int32(EZDAction::Left), EKeys::P, true, true, S::Controls, true, EKeys::P},
        {false, S::Controls, int32(EZDAction::Forward), EKeys::Q, true, true, S::Controls, true, EKeys::Q},
    };
    FMenuRun Run;
    ASSERT_TRUE(Run.Start());
    for (const FKeyCase& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << "title " << Case.bTitle << " screen " << int32(Case.Screen) << " pending "
                                        << Case.Pending << " key " << Case.Key.ToString().ToUtf8());
        UZDGameInstance* Instance = Run.Instance();
        Instance->ResetBindings();
        // Pause starts on another key so that binding Escape to it shows.
        Instance->SetBinding(EZDAction::Pause, EKeys::Tab);
        // Opened afresh per case, since the first pause cases close the menu. The local pointer
        // keeps the widget alive, so RebindAction can still be read after that.
        TSharedPtr<SZDMenu> Menu = Run.Open(Case.bTitle, Case.Screen);
        ASSERT_TRUE(Menu);
        Menu->RebindAction = Case.Pending;
        // Must come after the bindings and the menu are set up, or a save made by those steps
        // could count as the key's.
        Run.DeleteSlot(SettingsSlot);
        const FKey Before = Case.Pending >= 0 ? Instance->GetBinding(EZDAction(Case.Pending)) : EKeys::Invalid;

        EXPECT_EQ(Run.Host->KeyDown(Case.Key), Case.bHandled);

        EXPECT_EQ(Run.Menu().IsValid(), Case.bMenuOpen);
        if (Case.bMenuOpen)
        {
            EXPECT_EQ(Menu->CurrentScreen, Case.After);
        }
        EXPECT_EQ(Menu->RebindAction, -1);
        EXPECT_EQ(Run.SlotExists(SettingsSlot), Case.bSaved);
        if (Case.Pending >= 0)
        {
            const FKey Expected = Case.Bound == EKeys::Invalid ? Before : Case.Bound;
            EXPECT_EQ(Instance->GetBinding(EZDAction(Case.Pending)), Expected);
        }
        // Pairs with the press, so a key is not left held when a later case presses it again.
        Run.Host->KeyUp(Case.Key);
    }
}

TEST(MenuFrame, MouseButtonsCompleteAPendingRebindAndTheWheelDoesNot)
{
    FMenuRun Run;
    ASSERT_TRUE(Run.Start());
    TSharedPtr<SZDMenu> Menu = Run.Open(true, EZDMenuScreen::Controls);
    UZDGameInstance* Instance = Run.Instance();

    // Armed by clicking Fire's key; a right click on BACK binds instead of going back.
    ASSERT_TRUE(Run.ClickRow(TEXT("Fire")));
    EXPECT_EQ(Menu->RebindAction, int32(EZDAction::Fire));
    EXPECT_TRUE(Run.ClickText(TEXT("BACK"), EKeys::RightMouseButton));
    EXPECT_EQ(Menu->RebindAction, -1);
    EXPECT_EQ(Menu->CurrentScreen, EZDMenuScreen::Controls);
    // The right button belonged to AltFire, so the two actions swap: Fire takes right and AltFire
    // takes left.
    EXPECT_EQ(Instance->GetBinding(EZDAction::Fire), EKeys::RightMouseButton);
    EXPECT_EQ(Instance->GetBinding(EZDAction::AltFire), EKeys::LeftMouseButton);

    // The wheel leaves Jump waiting; a left click on another row's key binds Jump, arming nothing.
    ASSERT_TRUE(Run.ClickRow(TEXT("Jump")));
    ASSERT_EQ(Menu->RebindAction, int32(EZDAction::Jump));
    // Both directions are tried with the cursor on the waiting row itself. Finding the prompt
    // again for the second call also relies on the row still waiting.
    Run.Host->Wheel(Run.Host->CenterOf(*Run.Host->FindTextBlock(TEXT("press a key..."))), 1.0f);
    Run.Host->Wheel(Run.Host->CenterOf(*Run.Host->FindTextBlock(TEXT("press a key..."))), -1.0f);
    EXPECT_EQ(Menu->RebindAction, int32(EZDAction::Jump));
    EXPECT_EQ(Instance->GetBinding(EZDAction::Jump), EKeys::SpaceBar);
    ASSERT_TRUE(Run.ClickRow(TEXT("Move forward")));
    EXPECT_EQ(Menu->RebindAction, -1);
    // Left comes from AltFire here, because the first half moved it there. Move forward keeps W,
    // so the click served as the new key and not as a press on that row.
    EXPECT_EQ(Instance->GetBinding(EZDAction::Jump), EKeys::LeftMouseButton);
    EXPECT_EQ(Instance->GetBinding(EZDAction::Forward), EKeys::W);
}

TEST(MenuFrame, HoverBrightensTheFillAndDarkensTheLabel)
{
    FMenuRun Run;
    ASSERT_TRUE(Run.Start());
    Run.Paint();
    const TSharedPtr<STextBlock> Label = Run.Host->FindTextBlock(TEXT("NEW GAME"));
    ASSERT_TRUE(Label);
    const TSharedPtr<SBorder> Fill = FSlateTestHost::FindAncestor<SBorder>(*Label);
    ASSERT_TRUE(Fill);
    const FLinearColor& C = ZDColors::Lime;
    // At rest the fill is the label's colour at 12 percent with alpha 0.9; under the cursor it
    // takes the full colour and the label turns nearly black.
    const FLinearColor RestFill(0.12f * C.R, 0.12f * C.G, 0.12f * C.B, 0.9f);

    EXPECT_TRUE(SameColor(Fill->GetBorderBackgroundColor().GetSpecifiedColor(), RestFill));
    EXPECT_TRUE(SameColor(Label->GetColorAndOpacity().GetSpecifiedColor(), C));

    Run.Host->MouseMove(Run.Host->CenterOf(*Label));
    Run.Paint();
    EXPECT_TRUE(SameColor(Fill->GetBorderBackgroundColor().GetSpecifiedColor(), FLinearColor(C.R, C.G, C.B, 0.9f)));
    EXPECT_TRUE(SameColor(Label->GetColorAndOpacity().GetSpecifiedColor(), FLinearColor(0.02f, 0.02f, 0.05f, 1.0f)));

    Run.Host->MouseMove(FVector2D(5.0, 5.0));
    Run.Paint();
    EXPECT_TRUE(SameColor(Fill->GetBorderBackgroundColor().GetSpecifiedColor(), RestFill));
    EXPECT_TRUE(SameColor(Label->GetColorAndOpacity().GetSpecifiedColor(), C));
}

TEST(MenuFrame, BackdropIsLighterOnTheTitle)
{
    FMenuRun Run;
    ASSERT_TRUE(Run.Start());
    for (const bool bTitle : {true, false})
    {
        TSharedPtr<SZDMenu> Menu = Run.Open(bTitle, bTitle ? EZDMenuScreen::Title : EZDMenuScreen::Pause);
        // The backdrop has no text to find it by, so all borders are searched for its tint. Alpha
        // is 0.55 on the title and 0.7 in the pause menu, with the same dark blue in both.
        const TArray<TSharedRef<SBorder>> Borders = Run.Host->FindWidgets<SBorder>();
        bool bFound = false;
        for (const TSharedRef<SBorder>& Border : Borders)
        {
            const FLinearColor Tint = Border->GetBorderBackgroundColor().GetSpecifiedColor();
            if (SameColor(Tint, FLinearColor(0.0f, 0.0f, 0.02f, bTitle ? 0.55f : 0.7f)))
            {
                bFound = true;
            }
        }
        EXPECT_TRUE(bFound) << "title " << bTitle;
    }
}

TEST(MenuFrame, ClicksPlayTheMenuSoundExceptOnADisabledButton)
{
    FMenuRun Run;
    ASSERT_TRUE(Run.Start());
    Run.DeleteSlot(TEXT("ZandrelSave"));
    Run.Open(true, EZDMenuScreen::Title);

    ASSERT_TRUE(Run.ClickText(TEXT("CONTINUE  (no save yet)")));
    EXPECT_EQ(Run.ClickSounds(), 0);
    EXPECT_TRUE(Run.Menu().IsValid());

    ASSERT_TRUE(Run.ClickText(TEXT("SETTINGS")));
    ASSERT_EQ(Run.ClickSounds(), 1);
    const FAudioPlayRecord Play = Run.Audio()->GetPlaysOf(TEXT("SFX_Pickup")).back();
    const UZDSettingsSave* Settings = Run.Instance()->Settings;
    // The sound's own 0.4 is scaled by both volume settings: with effects at 0.5 and master at 0.5
    // it would play at 0.1.
    EXPECT_NEAR(Play.Volume, 0.4f * Settings->SfxVolume * Settings->MasterVolume, 1e-4f);
    EXPECT_NEAR(Play.Pitch, 1.4f, 1e-4f);
    EXPECT_EQ(Run.Menu()->CurrentScreen, EZDMenuScreen::Settings);

    // The arrows of a choice row are silent.
    ASSERT_TRUE(Run.ClickRow(TEXT("Difficulty")));
    // The count is a running total, so an unchanged 1 means this click was silent.
    EXPECT_EQ(Run.ClickSounds(), 1);

    // RESUME ends the menu inside its own click; the sound still played.
    Run.Open(false, EZDMenuScreen::Pause);
    ASSERT_TRUE(Run.ClickText(TEXT("RESUME")));
    EXPECT_EQ(Run.ClickSounds(), 2);
    EXPECT_FALSE(Run.Menu().IsValid());
}

TEST(MenuFrame, StatusLineShowsForTwoAndAHalfSecondsFromTheLastSetting)
{
    FMenuRun Run;
    ASSERT_TRUE(Run.Start());
    TSharedPtr<SZDMenu> Menu = Run.Open(false, EZDMenuScreen::Pause);
    const double Start = FPlatformTime::Seconds();
    Menu->SetStatus(TEXT("first"));
    EXPECT_EQ(Menu->StatusText().ToString(), TEXT("first"));
    // The first message would expire at 2.5 and the second, set at 2.0, at 4.5. Reading "second"
    // at 4.4 thus proves that a new message restarts the time.
    FPlatformTime::SetFixedClock(Start + 2.0);
    Menu->SetStatus(TEXT("second"));
    FPlatformTime::SetFixedClock(Start + 4.4);
    EXPECT_EQ(Menu->StatusText().ToString(), TEXT("second"));
    Run.Paint();
    EXPECT_TRUE(Run.Host->HasText(TEXT("second")));
    // Still there on another screen.
    Menu->ShowScreen(EZDMenuScreen::Settings);
    Run.Paint();
    EXPECT_TRUE(Run.Host->HasText(TEXT("second")));
    // Exactly on the expiry the text is already empty: it shows while the clock is before that
    // moment, not at it.
    FPlatformTime::SetFixedClock(Start + 4.5);
    EXPECT_TRUE(Menu->StatusText().IsEmpty());
    Run.Paint();
    EXPECT_FALSE(Run.Host->HasText(TEXT("second")));
}
