// The controls screen: key buttons, rebinding with the swap, keys captured after arming by
// mouse, and the reset to the defaults.
#include "MenuTestKit.h"

#include "HAL/PlatformTime.h"
#include "Kismet/GameplayStatics.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Text/STextBlock.h"
#include "ZDGameInstance.h"
#include "ZDGameMode.h"

#include <gtest/gtest.h>

namespace
{
// The tests delete this slot just before an action, so finding it afterwards proves that the
// action itself wrote the settings.
const TCHAR* const SettingsSlot = TEXT("ZandrelSettings");
// Indexed by the integer value of EZDAction, so the order here must follow the enum. A label out
// of place would make KeyShown read another action's row.
const TCHAR* const Labels[] = {TEXT("Move forward"), TEXT("Move back"), TEXT("Strafe left"), TEXT("Strafe right"),
                               TEXT("Jump"), TEXT("Light dash"), TEXT("Fire"), TEXT("Zoom (sniper)"),
                               TEXT("Next weapon"), TEXT("Pause menu")};

// Looks the row up again on each call, so it reads the text as it stands now. A missing row yields
// a marker text instead of a null access, and the comparison then fails with a readable message.
FString KeyShown(FMenuRun& Run, int32 Action)
{
    const TSharedPtr<STextBlock> Block = Run.RowText(Labels[Action]);
    return Block ? Block->GetText().ToString() : FString(TEXT("<no row>"));
}
}

TEST(MenuControls, RowsShowTheBoundKeysAndTheHelp)
{
    FMenuRun Run;
    ASSERT_TRUE(Run.Start());
    Run.Instance()->ResetBindings();
    Run.Open(true, EZDMenuScreen::Controls);
    for (int32 Action = 0; Action < int32(EZDAction::Count); ++Action)
    {
        EXPECT_EQ(KeyShown(Run, Action),
                  Run.Instance()->GetBinding(EZDAction(Action)).GetDisplayName(true).ToString())
            << FString(Labels[Action]).ToUtf8();
    }
    EXPECT_EQ(KeyShown(Run, int32(EZDAction::Jump)), TEXT("Space Bar"));
    EXPECT_TRUE(Run.Host->HasText(TEXT("CONTROLS")));
    EXPECT_TRUE(Run.Host->HasText(TEXT("Click a key to rebind it, then press the new key or mouse button.")));
    const TSharedPtr<STextBlock> Help = Run.Host->FindTextBlock(TEXT("Also: "));
    ASSERT_TRUE(Help);
    EXPECT_EQ(Help->GetText().ToString(),
              TEXT("Also: 1-5 or mouse wheel pick weapons  -  P pauses  -  double jump in mid-air\n"
                   "Guns: Zap Pistol, Bubble SMG, Confetti Cannon, Noodle Sniper (hold zoom), Balloon Launcher"));
}

TEST(MenuControls, RebindSwapsShowsInTheNextFrameAndSaves)
{
    FMenuRun Run;
    ASSERT_TRUE(Run.Start());
    UZDGameInstance* Instance = Run.Instance();
    Instance->ResetBindings();
    TSharedPtr<SZDMenu> Menu = Run.Open(false, EZDMenuScreen::Controls);
    // Deleted after the screen is open, so a save made while setting up cannot satisfy the later
    // checks.
    Run.DeleteSlot(SettingsSlot);

    ASSERT_TRUE(Run.ClickRow(TEXT("Jump")));
    EXPECT_EQ(Run.ClickSounds(), 0);
    EXPECT_EQ(KeyShown(Run, int32(EZDAction::Jump)), TEXT("press a key..."));
    const TSharedPtr<STextBlock> Pending = Run.RowText(TEXT("Jump"));
    // The border is kept and read again after the key press. The same widget must turn from the
    // waiting colour to the resting one, so its fill cannot be fixed when the row is built.
    const TSharedPtr<SBorder> Fill = FSlateTestHost::FindAncestor<SBorder>(*Pending);
    ASSERT_TRUE(Fill);
    EXPECT_EQ(Fill->GetBorderBackgroundColor().GetSpecifiedColor(), FLinearColor(0.5f, 0.4f, 0.0f, 0.9f));
    EXPECT_FALSE(Run.SlotExists(SettingsSlot));

    // Left Shift is the default of Dash, so this press forces the swap: Jump goes from Space Bar
    // to Left Shift, and Dash receives Jump's old Space Bar.
    EXPECT_TRUE(Run.Host->KeyDown(EKeys::LeftShift));
    Run.Host->KeyUp(EKeys::LeftShift);
    Run.Paint();
    EXPECT_TRUE(Run.Host->HasText(TEXT("Left Shift")));
    EXPECT_EQ(KeyShown(Run, int32(EZDAction::Jump)), TEXT("Left Shift"));
    EXPECT_EQ(KeyShown(Run, int32(EZDAction::Dash)), TEXT("Space Bar"));
    EXPECT_EQ(Fill->GetBorderBackgroundColor().GetSpecifiedColor(), FLinearColor(0.05f, 0.1f, 0.15f, 0.9f));
    ASSERT_TRUE(Run.SlotExists(SettingsSlot));
    const UZDSettingsSave* Saved = Cast<UZDSettingsSave>(UGameplayStatics::LoadGameFromSlot(SettingsSlot, 0));
    ASSERT_TRUE(Saved);
    ASSERT_EQ(Saved->Bindings.Num(), 10);
    EXPECT_EQ(Saved->Bindings[int32(EZDAction::Jump)], EKeys::LeftShift);
    EXPECT_EQ(Saved->Bindings[int32(EZDAction::Dash)], EKeys::SpaceBar);

    // The same key again changes nothing but still saves.
    Run.DeleteSlot(SettingsSlot);
    ASSERT_TRUE(Run.ClickRow(TEXT("Jump")));
    Run.Host->KeyDown(EKeys::LeftShift);
    Run.Host->KeyUp(EKeys::LeftShift);
    EXPECT_EQ(Instance->GetBinding(EZDAction::Jump), EKeys::LeftShift);
    EXPECT_EQ(Instance->GetBinding(EZDAction::Dash), EKeys::SpaceBar);
    EXPECT_TRUE(Run.SlotExists(SettingsSlot));

    // Leaving the screen cancels a pending rebind.
    ASSERT_TRUE(Run.ClickRow(TEXT("Fire")));
    Menu->ShowScreen(EZDMenuScreen::Settings);
    EXPECT_EQ(Menu->RebindAction, -1);
}

TEST(MenuControls, KeysTheUiMightKeepAreCapturedAfterArmingByMouse)
{
    // By default Slate uses these keys to press a focused button or move the focus, so a widget
    // could consume them before the menu sees them.
    const FKey Keys[] = {EKeys::SpaceBar, EKeys::Enter, EKeys::Up, EKeys::Tab};
    FMenuRun Run;
    ASSERT_TRUE(Run.Start());
    UZDGameInstance* Instance = Run.Instance();
    Run.Open(true, EZDMenuScreen::Controls);
    for (const FKey& Key : Keys)
    {
        SCOPED_TRACE(Key.ToString().ToUtf8());
        // Undoes the swap of the pass before. Binding Space Bar to Next weapon, for instance,
        // hands Q to Jump, and later passes would start from that mixed state.
        Instance->ResetBindings();
        ASSERT_TRUE(Run.ClickRow(TEXT("Next weapon")));
        ASSERT_EQ(Run.Menu()->RebindAction, int32(EZDAction::NextWeapon));
        EXPECT_TRUE(Run.Host->KeyDown(Key));
        Run.Host->KeyUp(Key);
        EXPECT_EQ(Instance->GetBinding(EZDAction::NextWeapon), Key);
        EXPECT_EQ(Run.Menu()->RebindAction, -1);
        // Staying here shows that the key was taken as a binding and did not also press a button
        // that changes screens.
        EXPECT_EQ(Run.Menu()->CurrentScreen, EZDMenuScreen::Controls);
        EXPECT_EQ(KeyShown(Run, int32(EZDAction::NextWeapon)), Key.GetDisplayName(true).ToString());
    }
}

TEST(MenuControls, ResetRestoresTheTenDefaults)
{
    const FKey Defaults[] = {EKeys::W, EKeys::S, EKeys::A, EKeys::D, EKeys::SpaceBar, EKeys::LeftShift,
                             EKeys::LeftMouseButton, EKeys::RightMouseButton, EKeys::Q, EKeys::Escape};
    FMenuRun Run;
    ASSERT_TRUE(Run.Start());
    UZDGameInstance* Instance = Run.Instance();
    // None of these three keys is among the defaults, so each of the three actions surely differs
    // before the reset.
    Instance->SetBinding(EZDAction::Forward, EKeys::Up);
    Instance->SetBinding(EZDAction::Pause, EKeys::Tab);
    Instance->SetBinding(EZDAction::Fire, EKeys::Enter);
    TSharedPtr<SZDMenu> Menu = Run.Open(true, EZDMenuScreen::Controls);
    Run.DeleteSlot(SettingsSlot);

    ASSERT_TRUE(Run.ClickText(TEXT("RESET TO DEFAULTS")));
    EXPECT_EQ(Run.ClickSounds(), 1);
    for (int32 Action = 0; Action < int32(EZDAction::Count); ++Action)
    {
        EXPECT_EQ(Instance->GetBinding(EZDAction(Action)), Defaults[Action]) << Action;
        EXPECT_EQ(KeyShown(Run, Action), Defaults[Action].GetDisplayName(true).ToString()) << Action;
    }
    EXPECT_TRUE(Run.SlotExists(SettingsSlot));
    Run.Paint();
    EXPECT_TRUE(Run.Host->HasText(TEXT("Controls reset.")));
    // The expiry is an absolute time, the moment of the click plus 2.5 seconds. The exact
    // comparison holds because the clock reads the same here as during the click; a running clock
    // would break it.
    EXPECT_EQ(Menu->StatusExpiry, FPlatformTime::Seconds() + 2.5);
}
