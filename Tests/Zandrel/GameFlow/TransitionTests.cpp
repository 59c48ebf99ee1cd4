// Transitions of a run: death, sector clear, story floor complete, new game, continue, quit to
// title; the intro; pause and console hosting; the "clicknewgame" switch.
#include "GameFlowTestKit.h"

#include "AudioDevice/RecordingAudioDevice.h"
#include "Camera/CameraActor.h"
#include "Containers/Ticker.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "Zandrel.h"
#include "ZDCharacter.h"
#include "ZDConsole.h"
#include "ZDGameInstance.h"
#include "ZDGameMode.h"
#include "ZDMenu.h"

#include <gtest/gtest.h>

namespace
{
// Returns the first big banner, or null if there is none. The pointer leads into the mode's own
// Banners, so it must not be kept across steps or a reload; the tests look it up again instead.
const FZDBanner* BigBanner(const AZDGameMode& Mode)
{
    for (const FZDBanner& Banner : Mode.Banners)
    {
        if (Banner.bBig)
        {
            return &Banner;
        }
    }
    return nullptr;
}

// Reloads into a playing level of the sector (the story floor for 1, its intro already seen).
bool PlaySector(FGameFlowRun& Run, int32 Sector, int32 Score)
{
    // The chain stops at the first failure, so Mode() is known to be set before its Sector is
    // read. Callers assert the result, because everything after it relies on the level being the
    // requested one.
    return Run.ResumeInSector(Sector, Score) && Run.StepFrames(1) == 1 && Run.Mode() && Run.Mode()->Sector == Sector;
}

// Looks the controller up at each call, so the result belongs to the current level even after a
// reload.
APlayerController* Player(FGameFlowRun& Run)
{
    return Run.Harness.GetPlayerController();
}
}

TEST(GameFlowTransitions, DeathReloadsTheSectorAfterThreeSeconds)
{
    FGameFlowRun Run;
    ASSERT_TRUE(PlaySector(Run, 3, 500));
    AZDGameMode* Mode = Run.Mode();
    UZDGameInstance* Instance = Run.Instance();
    // The values are chosen to tell the sources apart: the level's score of 900 differs from the
    // 500 the sector began with, and a health of 40 lies below the 100 expected after the restart.
    Instance->Health = 40.0f;
    Mode->Score = 900;
    Run.Audio()->ClearRecords();

    Mode->OnPlayerDied();
    // A timer of 0 has just started and a negative one is not running; the death, clear and intro
    // timers are all read this way in these tests.
    EXPECT_EQ(Mode->DeathTimer, 0.0f);
    EXPECT_EQ(Instance->BestScore, 900);
    EXPECT_TRUE(Player(Run)->IsMoveInputIgnored());
    EXPECT_FLOAT_EQ(UGameplayStatics::GetGlobalTimeDilation(Mode), 0.05f);
    const std::vector<FAudioPlayRecord> Scream = Run.PlaysOf(TEXT("SFX_Scream0"));
    ASSERT_EQ(Scream.size(), 1u);
    EXPECT_FLOAT_EQ(Scream[0].Pitch, 0.8f);
    EXPECT_FLOAT_EQ(Scream[0].Volume, 0.9f);

    // Once only; and no pause while dead.
    Mode->OnPlayerDied();
    Mode->TogglePause();
    EXPECT_FALSE(Mode->Menu.IsValid());
    EXPECT_EQ(Run.PlaysOf(TEXT("SFX_Scream0")).size(), 1u);

    // The level runs at a twentieth of normal speed, yet the reload comes after three seconds of
    // stepped time. A timer slowed along with the game would need 60 seconds. The upper bound
    // leaves about three frames of slack.
    double Seconds = 0.0;
    ASSERT_TRUE(Run.StepUntilReload(4.0, &Seconds));
    EXPECT_GT(Seconds, 3.0);
    EXPECT_LT(Seconds, 3.05);
    Run.StepFrames(1);
    // The same sector again, with the score it began with and at least 100 health.
    EXPECT_EQ(Run.Mode()->Sector, 3);
    // The 900 reached before the death is lost for the new attempt, although it has already
    // counted as the best score.
    EXPECT_EQ(Run.Mode()->Score, 500);
    EXPECT_EQ(Instance->Health, 100.0f);
    EXPECT_FALSE(Run.Mode()->bTitleMenu);
    // A death writes no save, and the slow motion must not carry over into the reloaded level.
    EXPECT_FALSE(UZDGameInstance::HasSave());
    EXPECT_FLOAT_EQ(UGameplayStatics::GetGlobalTimeDilation(Run.Mode()), 1.0f);
}

TEST(GameFlowTransitions, SectorClearSavesTheNextSectorAndReloadsAfterFourSeconds)
{
    FGameFlowRun Run;
    ASSERT_TRUE(PlaySector(Run, 3, 500));
    AZDGameMode* Mode = Run.Mode();
    UZDGameInstance* Instance = Run.Instance();
    Instance->Health = 30.0f;
    // The clear stores the player's run state first.
    Cast<AZDCharacter>(Player(Run)->GetPawn())->Health = 30.0f;
    Mode->Score = 2000;

    Mode->OnSectorCleared();
    EXPECT_EQ(Mode->ClearTimer, 0.0f);
    EXPECT_EQ(Instance->Sector, 4);
    // The 2000 of the level plus the 3000 bonus named on the banner. The 500 the sector began with
    // is not added again, as the level's score is already the running total.
    EXPECT_EQ(Instance->Score, 5000);
    EXPECT_EQ(Instance->Health, 60.0f);
    EXPECT_EQ(Instance->BestScore, 5000);
    // Reads the slot itself, before the reload: the progress is already stored while the banner is
    // still showing, so quitting during the wait does not lose it.
    const UZDProgressSave* Saved = Cast<UZDProgressSave>(UGameplayStatics::LoadGameFromSlot(TEXT("ZandrelSave"), 0));
    ASSERT_NE(Saved, nullptr);
    EXPECT_EQ(Saved->Sector, 4);
    EXPECT_EQ(Saved->Score, 5000);
    EXPECT_EQ(Saved->Health, 60.0f);
    const FZDBanner* Banner = BigBanner(*Mode);
    ASSERT_NE(Banner, nullptr);
    EXPECT_EQ(Banner->Text, TEXT("SECTOR 3 CLEARED!  +3000"));
    EXPECT_EQ(Banner->Color, ZDColors::Gold);
    EXPECT_EQ(Banner->Duration, 4.0f);
    EXPECT_EQ(Run.PlaysOf(TEXT("SFX_SectorClear")).size(), 1u);
    EXPECT_TRUE(Player(Run)->IsMoveInputIgnored());
    // The level's own score keeps what was earned; the bonus shows in the next sector.
    EXPECT_EQ(Mode->Score, 2000);

    // A second call during the wait must neither move on to sector 5 nor pay the bonus again; the
    // pause menu stays closed as well.
    Mode->OnSectorCleared();
    EXPECT_EQ(Instance->Sector, 4);
    Mode->TogglePause();
    EXPECT_FALSE(Mode->Menu.IsValid());

    double Seconds = 0.0;
    ASSERT_TRUE(Run.StepUntilReload(5.0, &Seconds));
    EXPECT_GT(Seconds, 4.0);
    EXPECT_LT(Seconds, 4.05);
    Run.StepFrames(1);
    EXPECT_EQ(Run.Mode()->Sector, 4);
    EXPECT_EQ(Run.Mode()->Score, 5000);
    ASSERT_NE(BigBanner(*Run.Mode()), nullptr);
    EXPECT_EQ(BigBanner(*Run.Mode())->Text, TEXT("SECTOR 4"));
}

TEST(GameFlowTransitions, DeathAndClearExcludeEachOther)
{
    {
        SCOPED_TRACE("clear, then death");
        FGameFlowRun Run;
        ASSERT_TRUE(PlaySector(Run, 2, 0));
        AZDGameMode* Mode = Run.Mode();
        Mode->OnSectorCleared();
        // 30 frames are half a second, which is why 0.5 is added to the measured time below. The
        // death in between must neither restart nor shorten the four seconds of the clear.
        Run.StepFrames(30);
        Mode->OnPlayerDied();
        EXPECT_LT(Mode->DeathTimer, 0.0f);
        EXPECT_TRUE(Run.PlaysOf(TEXT("SFX_Scream0")).empty());
        double Seconds = 0.0;
        ASSERT_TRUE(Run.StepUntilReload(5.0, &Seconds));
        EXPECT_GT(Seconds + 0.5, 4.0);
        EXPECT_EQ(Run.Mode()->Sector, 3);
    }
    {
        SCOPED_TRACE("death, then clear");
        FGameFlowRun Run;
        ASSERT_TRUE(PlaySector(Run, 2, 700));
        AZDGameMode* Mode = Run.Mode();
        // The level's score is below the 700 the sector began with, so the 700 expected after the
        // reload can't have come from the level.
        Mode->Score = 300;
        Mode->OnPlayerDied();
        Run.StepFrames(30);
        Mode->OnSectorCleared();
        // The late clear is ignored as a whole: no timer, no save, no next sector and no changed
        // score in the game instance.
        EXPECT_LT(Mode->ClearTimer, 0.0f);
        EXPECT_FALSE(UZDGameInstance::HasSave());
        EXPECT_EQ(Run.Instance()->Sector, 2);
        EXPECT_EQ(Run.Instance()->Score, 700);
        ASSERT_TRUE(Run.StepUntilReload(4.0));
        EXPECT_EQ(Run.Mode()->Sector, 2);
        EXPECT_EQ(Run.Mode()->Score, 700);
    }
}

TEST(GameFlowTransitions, StoryFloorCompleteReturnsToTitleOrQuitsUnderAutotest)
{
    for (const bool bAutotest : {false, true})
    {
        SCOPED_TRACE(bAutotest ? "autotest" : "plain");
        FGameFlowRun Run(bAutotest ? TEXT("-autotest") : TEXT(""));
        ASSERT_TRUE(PlaySector(Run, 1, 0));
        AZDGameMode* Mode = Run.Mode();
        ASSERT_TRUE(Mode->bFloorOne);
        Mode->Score = 1500;
        Mode->OnSectorCleared();
        EXPECT_TRUE(Mode->bFloorComplete);
        EXPECT_EQ(Run.Instance()->BestScore, 1500);
        // Completing the story floor updates the best score but writes no save, unlike clearing a
        // later sector.
        EXPECT_FALSE(UZDGameInstance::HasSave());
        ASSERT_NE(BigBanner(*Mode), nullptr);
        EXPECT_EQ(BigBanner(*Mode)->Text, TEXT("FLOOR 1 COMPLETE!"));
        EXPECT_EQ(BigBanner(*Mode)->Duration, 8.0f);

        // Stops just short of the eight seconds. The unchanged mode pointer shows that no reload
        // has happened yet; the next 0.2 or 0.3 seconds then cross the mark.
        Run.StepSeconds(7.9);
        EXPECT_FALSE(Run.Harness.IsQuitRequested());
        EXPECT_EQ(Run.Mode(), Mode);
        if (bAutotest)
        {
            Run.StepSeconds(0.2);
            EXPECT_TRUE(Run.Harness.IsQuitRequested());
        }
        else
        {
            ASSERT_TRUE(Run.StepUntilReload(0.3));
            // The title level needs a moment to open its menu, so the checks wait two frames after
            // the reload.
            Run.StepFrames(2);
            EXPECT_TRUE(Run.Mode()->bTitleMenu);
            EXPECT_TRUE(Run.Mode()->Menu.IsValid());
            EXPECT_EQ(Run.Instance()->Sector, 1);
            EXPECT_EQ(Run.Instance()->Score, 0);
            EXPECT_FALSE(Run.Instance()->bResume);
        }
    }
}

TEST(GameFlowTransitions, NewGameContinueCheckpointAndQuitToTitle)
{
    FGameFlowRun Run;
    ASSERT_TRUE(Run.Start());
    Run.StepFrames(2);
    ASSERT_TRUE(Run.Mode()->Menu.IsValid());
    UZDGameInstance* Instance = Run.Instance();

    // Without a save, continue does nothing.
    EXPECT_FALSE(Run.ReloadBy([&Run] { Run.Mode()->ContinueGame(); }, 0.1));
    EXPECT_TRUE(Run.Mode()->bTitleMenu);
    EXPECT_TRUE(Run.Mode()->Menu.IsValid());

    // New game: the story floor with its intro.
    ASSERT_TRUE(Run.ReloadBy([&Run] { Run.Mode()->NewGame(); }));
    Run.StepFrames(2);
    AZDGameMode* Mode = Run.Mode();
    EXPECT_FALSE(Mode->bTitleMenu);
    EXPECT_TRUE(Mode->bFloorOne);
    EXPECT_GE(Mode->IntroTimer, 0.0f);
    EXPECT_TRUE(Instance->bIntroSeen);
    EXPECT_FALSE(UGameplayStatics::IsGamePaused(Mode));

    // A checkpoint in sector 5 keeps the score the sector began with.
    Instance->Sector = 5;
    Instance->Score = 4000;
    ASSERT_TRUE(Run.ReloadBy([&Run] { UGameplayStatics::OpenLevel(Run.Mode(), TEXT("Main")); }));
    // The level has moved on to 6500, but the checkpoint must store the 4000 from the game
    // instance: continuing replays the sector, and saving the higher score would let the same
    // points be earned twice.
    Run.Mode()->Score = 6500;
    Run.Mode()->SaveCheckpoint();
    const UZDProgressSave* Saved = Cast<UZDProgressSave>(UGameplayStatics::LoadGameFromSlot(TEXT("ZandrelSave"), 0));
    ASSERT_NE(Saved, nullptr);
    EXPECT_EQ(Saved->Sector, 5);
    EXPECT_EQ(Saved->Score, 4000);

    // Quit to the title, then continue the checkpoint.
    Run.Mode()->TogglePause();
    ASSERT_TRUE(Run.Mode()->Menu.IsValid());
    EXPECT_FALSE(Run.Mode()->Menu->bTitleMode);
    // Quitting puts the run back to sector 1 but leaves the save slot alone. Sector 5 and its 4000
    // points after the continue below can thus only have come from the save.
    ASSERT_TRUE(Run.ReloadBy([&Run] { Run.Mode()->QuitToTitle(); }));
    Run.StepFrames(2);
    EXPECT_TRUE(Run.Mode()->bTitleMenu);
    EXPECT_EQ(Run.Mode()->Sector, 1);
    // The pause toggle never closes the title menu.
    Run.Mode()->TogglePause();
    EXPECT_TRUE(Run.Mode()->Menu.IsValid());
    // Nor does the console open over a menu.
    Run.Mode()->ToggleConsole();
    EXPECT_FALSE(Run.Mode()->Console.IsValid());

    ASSERT_TRUE(Run.ReloadBy([&Run] { Run.Mode()->ContinueGame(); }));
    Run.StepFrames(1);
    EXPECT_EQ(Run.Mode()->Sector, 5);
    EXPECT_EQ(Run.Mode()->Score, 4000);
    EXPECT_FALSE(Run.Mode()->bTitleMenu);

    // The console opens and closes over play, without pausing.
    Run.Mode()->ToggleConsole();
    EXPECT_TRUE(Run.Mode()->Console.IsValid());
    EXPECT_FALSE(UGameplayStatics::IsGamePaused(Run.Mode()));
    Run.Mode()->ToggleConsole();
    EXPECT_FALSE(Run.Mode()->Console.IsValid());
}

TEST(GameFlowIntro, CameraHoldsFliesAndHandsTheViewBack)
{
    FGameFlowRun Run;
    ASSERT_TRUE(Run.Start());
    Run.StepFrames(2);
    ASSERT_TRUE(Run.ReloadBy([&Run] { Run.Mode()->NewGame(); }));
    AZDGameMode* Mode = Run.Mode();
    ACameraActor* Camera = Mode->GetIntroCamera();
    ASSERT_NE(Camera, nullptr);
    // The camera is already in place when the reload returns, but the view and the input lock
    // follow on the next tick, so those are checked after one frame.
    EXPECT_EQ(Camera->GetActorLocation(), FVector(3200.0, 2500.0, 620.0));
    Run.StepFrames(1);
    APlayerController* Controller = Player(Run);
    EXPECT_EQ(Controller->GetViewTarget(), Camera);
    EXPECT_TRUE(Controller->IsMoveInputIgnored());
    EXPECT_TRUE(Controller->IsLookInputIgnored());
    EXPECT_TRUE(Mode->Banners.IsEmpty());

    // Half-way through the flight: eased position, linear look-at.
    Run.StepSeconds(15.0 - Mode->IntroTimer);
    // The camera holds for 10 seconds and flies for 10. At 15 seconds T is 0.5, S = 0.25 * (3 - 1)
    // = 0.5, and the expected place is (1850, 1325, 425). T is taken from the actual timer, so a
    // step that lands slightly off 15 seconds does not matter.
    const float T = FMath::Clamp((Mode->IntroTimer - 10.0f) * 0.1f, 0.0f, 1.0f);
    const float S = T * T * (3.0f - 2.0f * T);
    const FVector Expected(3200.0f - 2700.0f * S, 2500.0f - 2350.0f * S, 620.0f - 390.0f * S);
    EXPECT_NEAR(T, 0.5f, 0.01f);
    EXPECT_LT(FVector::Dist(Camera->GetActorLocation(), Expected), 0.01);

    // 15 + 5.1 seconds passes the end of the flight at 20.
    Run.StepSeconds(5.1);
    EXPECT_LT(Mode->IntroTimer, 0.0f);
    EXPECT_EQ(Mode->GetIntroCamera(), nullptr);
    EXPECT_FALSE(Controller->IsMoveInputIgnored());
    EXPECT_FALSE(Controller->IsLookInputIgnored());
    ASSERT_NE(BigBanner(*Mode), nullptr);
    EXPECT_EQ(BigBanner(*Mode)->Text, TEXT("FLOOR 1: COOLING DECK"));
    // Input and banner must be back as soon as the intro ends, while the view is given another
    // second to return to the pawn.
    Run.StepSeconds(1.0);
    EXPECT_EQ(Controller->GetViewTarget(), Controller->GetPawn());
}

TEST(GameFlowIntro, SkipBeforeTheFirstFrameLeavesInputAndViewWithThePlayer)
{
    FGameFlowRun Run;
    ASSERT_TRUE(Run.Start());
    Run.StepFrames(2);
    ASSERT_TRUE(Run.ReloadBy([&Run] { Run.Mode()->NewGame(); }));
    AZDGameMode* Mode = Run.Mode();
    ASSERT_GE(Mode->IntroTimer, 0.0f);

    // The next-tick view switch has not run yet.
    Mode->SkipIntro();
    EXPECT_LT(Mode->IntroTimer, 0.0f);
    // A whole second gives the pending switch its chance to run. If it still acted after the skip,
    // it would lock the input and take the view with no intro left to give them back.
    Run.StepFrames(60);
    APlayerController* Controller = Player(Run);
    EXPECT_FALSE(Controller->IsMoveInputIgnored());
    EXPECT_FALSE(Controller->IsLookInputIgnored());
    EXPECT_EQ(Controller->GetViewTarget(), Controller->GetPawn());
    ASSERT_NE(BigBanner(*Mode), nullptr);
    EXPECT_EQ(BigBanner(*Mode)->Text, TEXT("FLOOR 1: COOLING DECK"));
}

TEST(GameFlowClickNewGame, StartsOneNewGamePerProcess)
{
    FGameFlowRun Run(TEXT("-clicknewgame"));
    ASSERT_TRUE(Run.Start());
    Run.StepFrames(2);
    ASSERT_TRUE(Run.Mode()->bTitleMenu);
    ASSERT_TRUE(UGameplayStatics::IsGamePaused(Run.Mode()));

    // Four seconds of real time, although the title menu pauses the game.
    Run.StepSeconds(3.9);
    EXPECT_TRUE(Run.Mode()->bTitleMenu);
    // The reload must come between 3.9 and 4.2 seconds. The paused game does not hold the
    // countdown back.
    ASSERT_TRUE(Run.StepUntilReload(0.3));
    Run.StepFrames(1);
    EXPECT_FALSE(Run.Mode()->bTitleMenu);
    EXPECT_TRUE(Run.Mode()->bFloorOne);
    EXPECT_GE(Run.Mode()->IntroTimer, 0.0f);

    // Back at the title, it stays there.
    ASSERT_TRUE(Run.ReloadBy([&Run] { Run.Mode()->QuitToTitle(); }));
    // Six seconds is well past the four-second delay, so a second automatic start would have shown
    // by now.
    Run.StepSeconds(6.0);
    EXPECT_TRUE(Run.Mode()->bTitleMenu);
    EXPECT_TRUE(Run.Mode()->Menu.IsValid());
}

TEST(GameFlowClickNewGame, TickerEndsWhenItsGameModeIsGone)
{
    FGameFlowRun Run(TEXT("-clicknewgame"));
    ASSERT_TRUE(Run.Start());
    Run.StepFrames(2);
    // Counted while the ticker is registered. Other tickers may exist too, so the test compares
    // with this number and not with a fixed one.
    const int32 WithTicker = FTSTicker::GetCoreTicker().GetNumTickers();

    // The title level goes before the ticker fires; the next title does not start one.
    ASSERT_TRUE(Run.ReloadBy([&Run] { Run.Mode()->QuitToTitle(); }));
    // Waits past the moment the ticker was due. Staying at the title shows that it did not start a
    // game in the new level, and a count lower by exactly one shows that it was removed and that
    // the second title added none.
    Run.StepSeconds(4.5);
    EXPECT_TRUE(Run.Mode()->bTitleMenu);
    EXPECT_EQ(FTSTicker::GetCoreTicker().GetNumTickers(), WithTicker - 1);
}
