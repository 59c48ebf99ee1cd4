// Title and pause screens: the save states of CONTINUE, the footer, the sector line and the
// checkpoint save.
#include "MenuTestKit.h"

#include "Kismet/GameplayStatics.h"
#include "ZDGameInstance.h"
#include "ZDGameMode.h"

#include <gtest/gtest.h>

namespace
{
const TCHAR* const ProgressSlot = TEXT("ZandrelSave");
}

TEST(MenuTitle, ContinueFollowsTheProgressSlot)
{
    FMenuRun Run;
    ASSERT_TRUE(Run.Start());
    UZDGameInstance* Instance = Run.Instance();

    // No save: disabled and silent.
    Run.DeleteSlot(ProgressSlot);
    Run.Open(true, EZDMenuScreen::Title);
    ASSERT_TRUE(Run.ClickText(TEXT("CONTINUE  (no save yet)")));
    EXPECT_EQ(Run.ClickSounds(), 0);
    EXPECT_TRUE(Run.Menu().IsValid());

    // A record of another class in the slot: enabled with the instance's text; the click sounds
    // but the game cannot continue, so the menu stays.
    ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(
        UGameplayStatics::CreateSaveGameObject(UZDSettingsSave::StaticClass()), ProgressSlot, 0));
    Run.Open(true, EZDMenuScreen::Title);
    ASSERT_TRUE(Run.ClickText(TEXT("CONTINUE  (No save yet)")));
    EXPECT_EQ(Run.ClickSounds(), 1);
    Run.Harness.StepFrames(2);
    EXPECT_TRUE(Run.Menu().IsValid());

    // A real save: its summary, and the click plays its sector.
    Instance->Sector = 4;
    Instance->Score = 1234;
    ASSERT_TRUE(Instance->SaveProgress());
    Instance->Sector = 1;
    Instance->Score = 0;
    Run.Open(true, EZDMenuScreen::Title);
    const FString Label = Run.TextOf(TEXT("CONTINUE  ("));
    EXPECT_TRUE(Label.StartsWith(TEXT("CONTINUE  (Sector 4  -  1234 pts  -  "))) << Label.ToUtf8();
    EXPECT_TRUE(Label.EndsWith(TEXT(")")));
    ASSERT_TRUE(Run.ClickText(TEXT("CONTINUE  (Sector 4")));
    EXPECT_EQ(Run.ClickSounds(), 2);
    Run.Harness.StepFrames(3);
    ASSERT_TRUE(Run.Mode());
    EXPECT_EQ(Run.Mode()->Sector, 4);
    EXPECT_FALSE(Run.Menu().IsValid());
}

TEST(MenuTitle, FooterShowsTheBestScoreOnceThereIsOne)
{
    FMenuRun Run;
    ASSERT_TRUE(Run.Start());
    Run.Paint();
    EXPECT_TRUE(Run.Host->HasText(TEXT("BLORPAZ!")));
    EXPECT_TRUE(Run.Host->HasText(TEXT("a very silly voxel shooter")));
    EXPECT_TRUE(Run.Host->HasText(TEXT("WASD move  -  mouse aim  -  click to pop")));
    Run.Instance()->BestScore = 777;
    // Read again on every visit: a trip to the settings and back shows it.
    ASSERT_TRUE(Run.ClickText(TEXT("SETTINGS")));
    ASSERT_TRUE(Run.ClickText(TEXT("BACK")));
    Run.Paint();
    EXPECT_TRUE(Run.Host->HasText(TEXT("best this session: 777")));
    EXPECT_FALSE(Run.Host->HasText(TEXT("WASD move")));
}

TEST(MenuPause, ShowsTheSectorAndSavesACheckpoint)
{
    FMenuRun Run;
    ASSERT_TRUE(Run.Start());
    Run.Mode()->Sector = 7;
    TSharedPtr<SZDMenu> Menu = Run.Open(false, EZDMenuScreen::Pause);
    Run.Paint();
    EXPECT_TRUE(Run.Host->HasText(TEXT("PAUSED")));
    EXPECT_TRUE(Run.Host->HasText(TEXT("Sector 7  -  catch your breath")));
    for (const TCHAR* Button : {TEXT("RESUME"), TEXT("SETTINGS"), TEXT("CONTROLS"), TEXT("QUIT TO TITLE"), TEXT("QUIT GAME")})
    {
        EXPECT_TRUE(Run.Host->HasText(Button)) << FString(Button).ToUtf8();
    }

    Run.DeleteSlot(ProgressSlot);
    ASSERT_TRUE(Run.ClickText(TEXT("SAVE CHECKPOINT")));
    EXPECT_TRUE(Run.SlotExists(ProgressSlot));
    EXPECT_EQ(Run.ClickSounds(), 1);
    EXPECT_EQ(Menu->CurrentScreen, EZDMenuScreen::Pause);
    Run.Paint();
    EXPECT_TRUE(Run.Host->HasText(TEXT("Saved! Continue starts you at the beginning of this sector.")));
    const UZDProgressSave* Saved = Cast<UZDProgressSave>(UGameplayStatics::LoadGameFromSlot(ProgressSlot, 0));
    ASSERT_TRUE(Saved);
    EXPECT_EQ(Saved->Sector, 7);

    // Settings and controls return to the pause screen.
    ASSERT_TRUE(Run.ClickText(TEXT("CONTROLS")));
    EXPECT_EQ(Menu->CurrentScreen, EZDMenuScreen::Controls);
    ASSERT_TRUE(Run.ClickText(TEXT("BACK")));
    EXPECT_EQ(Menu->CurrentScreen, EZDMenuScreen::Pause);
}

TEST(MenuPause, ActionsAreSkippedOnceTheGameModeIsGone)
{
    FMenuRun Run;
    ASSERT_TRUE(Run.Start());
    // A menu of its own, over no game mode.
    Run.Mode()->CloseMenu();
    TSharedRef<SZDMenu> Orphan = SNew(SZDMenu).bTitleMode(false);
    Run.Host->Add(Orphan, 200);
    Run.Paint();
    EXPECT_TRUE(Run.Host->HasText(TEXT("Sector 1  -  catch your breath")));
    ASSERT_TRUE(Run.ClickText(TEXT("SAVE CHECKPOINT")));
    EXPECT_EQ(Run.ClickSounds(), 0);
    EXPECT_TRUE(Orphan->StatusText().IsEmpty());
    Orphan->GoBack();
    EXPECT_EQ(Orphan->CurrentScreen, EZDMenuScreen::Pause);
    ASSERT_TRUE(Run.ClickText(TEXT("CONTROLS")));
    EXPECT_EQ(Orphan->CurrentScreen, EZDMenuScreen::Controls);
    Orphan->ResetControlsClicked();
    EXPECT_EQ(Orphan->StatusText().ToString(), TEXT("Controls reset."));
    Run.Host->Remove(Orphan);
}
