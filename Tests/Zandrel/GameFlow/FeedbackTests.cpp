// Score with its combo, popups, banners, the centre text, notices and hit-stop.
#include "GameFlowTestKit.h"

#include "AudioDevice/RecordingAudioDevice.h"
#include "Kismet/GameplayStatics.h"
#include "Zandrel.h"
#include "ZDGameMode.h"
#include "ZDLevel.h"

#include <gtest/gtest.h>

namespace
{
// A playing story floor: no title, no intro.
struct FPlayRun
{
    // Start opens the level and two frames run before the mode is read. Its banners are then
    // emptied, so a small banner found later comes from the test or from play after this point. On
    // failure Ok stays false and Mode null, so each test asserts Ok before touching Mode.
    FPlayRun() : Run(TEXT("-autotest"))
    {
        Ok = Run.Start() && Run.StepFrames(2) == 2 && Run.Mode();
        if (Ok)
        {
            Mode = Run.Mode();
            Mode->Banners.Reset();
        }
    }
    FGameFlowRun Run;
    // Borrowed from the world: it stays valid only while the same level runs, since a reload
    // brings a new game mode.
    AZDGameMode* Mode = nullptr;
    bool Ok = false;
};

// Returns the first banner that is not big, or null. The pointer goes into Mode.Banners, so use it
// before anything adds or removes a banner.
const FZDBanner* SmallBanner(const AZDGameMode& Mode)
{
    for (const FZDBanner& Banner : Mode.Banners)
    {
        if (!Banner.bBig)
        {
            return &Banner;
        }
    }
    return nullptr;
}

float Dilation(const AZDGameMode* Mode)
{
    return UGameplayStatics::GetGlobalTimeDilation(Mode);
}
}

// Each row steps some frames, scores one kill of 100 points and checks everything that kill
// changed. The game state carries over from row to row, so the order of the rows matters.
TEST(GameFlowScore, ComboMultipliesPointsAndNamesTheBanner)
{
    FPlayRun Play;
    ASSERT_TRUE(Play.Ok);
    AZDGameMode* Mode = Play.Mode;

    // Three kills a second apart, then a long chain half a second apart.
    const struct
    {
        // Counted in 60 Hz frames: 60 is one second, 151 is about 2.517 s.
        int32 FramesBefore;
        int32 Combo;
        // 100 times the combo, with the factor capped at 8: combo 3 gives 300, while combos 9 and
        // 12 both give 800.
        int32 Gained;
        const TCHAR* Banner; // null: no small banner
    } Kills[] = {
        {0, 1, 100, nullptr},
        {60, 2, 200, TEXT("DOUBLE POP!  x2")},
        {60, 3, 300, TEXT("TRIPLE POP!  x3")},
        {30, 4, 400, TEXT("QUAD POP!  x4")},
        {30, 5, 500, TEXT("MEGA POP!  x5")},
        {30, 6, 600, TEXT("ULTRA POP!  x6")},
        {30, 7, 700, TEXT("POPTASTIC!!  x7")},
        {30, 8, 800, TEXT("POPTASTIC!!  x8")},
        {30, 9, 800, TEXT("POPTASTIC!!  x8")},
        {30, 12, 800, TEXT("POPTASTIC!!  x8")}, // (combo set to 11 just before)
        // A frame past the 2.5 s window the combo is over: a new one starts, with no banner.
        {151, 1, 100, nullptr},
    };
    int32 Expected = 0;
    int32 KillIndex = 0;
    for (const auto& Kill : Kills)
    {
        SCOPED_TRACE(KillIndex);
        Play.Run.StepFrames(Kill.FramesBefore);
        if (Kill.Combo == 12)
        {
            // AddScore raises the combo before it is checked, so 11 becomes 12. This reaches a
            // value well past the cap without playing the kills in between.
            Mode->Combo = 11;
        }
        Mode->AddScore(100, FVector(10.0, 20.0, 30.0));
        Expected += Kill.Gained;
        ++KillIndex;
        EXPECT_EQ(Mode->Combo, Kill.Combo);
        EXPECT_EQ(Mode->Score, Expected);
        EXPECT_EQ(Mode->Pops, KillIndex);
        // Each kill refills the window in full. No frame has passed since AddScore, so the exact
        // comparison holds.
        EXPECT_EQ(Mode->ComboTimer, 2.5f);
        const FZDPopup& Popup = Mode->Popups.Last();
        EXPECT_EQ(Popup.Text, FString::Printf(TEXT("+%d"), Kill.Gained));
        // The popup starts 40 units above the scored position: 30 + 40 = 70.
        EXPECT_EQ(Popup.Location, FVector(10.0, 20.0, 70.0));
        EXPECT_EQ(Popup.Color, FLinearColor(1.0f, 0.95f, 0.5f, 1.0f));
        EXPECT_EQ(Popup.Scale, 0.8f);
        EXPECT_FALSE(Popup.bBurst);
        const FZDBanner* Banner = SmallBanner(*Mode);
        if (Kill.Banner)
        {
            ASSERT_NE(Banner, nullptr);
            EXPECT_EQ(Banner->Text, Kill.Banner);
            EXPECT_EQ(Banner->Color, ZDColors::Pink);
            EXPECT_EQ(Banner->Duration, 1.2f);
            // Age 0 proves the banner is new. With kills 30 frames apart the previous one, lasting
            // 1.2 s, is still alive, and two x8 banners in a row have the same text.
            EXPECT_EQ(Banner->Age, 0.0f);
        }
        else
        {
            // In the last row this also needs the old banner gone: 151 frames outlast its 1.2 s.
            EXPECT_EQ(Banner, nullptr);
        }
    }
    // The count drops back to 0 once the window runs out.
    Play.Run.StepFrames(151);
    EXPECT_EQ(Mode->Combo, 0);
    EXPECT_EQ(Mode->ComboTimer, 0.0f);
}

// Covers the limit on live popups, the scale of burst popups and their lifetime. Every popup is
// added directly through AddPopup, so no score or combo banner gets in the way.
TEST(GameFlowScore, PopupsAreCappedAndAgeOnRealTime)
{
    FPlayRun Play;
    ASSERT_TRUE(Play.Ok);
    AZDGameMode* Mode = Play.Mode;

    for (int32 Index = 0; Index < 25; ++Index)
    {
        Mode->AddPopup(FString::Printf(TEXT("%d"), Index), FVector(0.0, 0.0, 100.0), ZDColors::Gold, 1.0f, false);
    }
    // The list holds 24. The 25th popup pushes out the oldest, "0", so the list now runs from "1"
    // to "24".
    ASSERT_EQ(Mode->Popups.Num(), 24);
    EXPECT_EQ(Mode->Popups[0].Text, TEXT("1"));
    EXPECT_EQ(Mode->Popups.Last().Text, TEXT("24"));
    for (const FZDPopup& Popup : Mode->Popups)
    {
        // Spin and Phase are checked as ranges for each popup, not as fixed values.
        EXPECT_GE(Popup.Spin, -1.0f);
        EXPECT_LE(Popup.Spin, 1.0f);
        EXPECT_GE(Popup.Phase, 0.0f);
        EXPECT_LE(Popup.Phase, 10.0f);
    }

    // Burst popups grow with the combo, up to combo 6.
    const struct
    {
        int32 Combo;
        // 1 + 0.12 per combo step, counting at most 6 steps: combo 3 gives 1.36, while 6 and 10
        // both give 1.72.
        float Scale;
    } Bursts[] = {{0, 1.0f}, {3, 1.36f}, {6, 1.72f}, {10, 1.72f}};
    for (const auto& Burst : Bursts)
    {
        Mode->Combo = Burst.Combo;
        Mode->AddPopup(TEXT("POP!"), FVector::ZeroVector, ZDColors::Pink, 1.0f, true);
        EXPECT_FLOAT_EQ(Mode->Popups.Last().Scale, Burst.Scale) << Burst.Combo;
        // The same combo without the burst flag must leave the passed scale alone.
        Mode->AddPopup(TEXT("plain"), FVector::ZeroVector, ZDColors::Pink, 1.0f, false);
        EXPECT_EQ(Mode->Popups.Last().Scale, 1.0f);
    }

    // Rise 90 units a second, gone after 1.3 s, also during a hit-stop.
    Mode->Popups.Reset();
    Mode->AddPopup(TEXT("up"), FVector(0.0, 0.0, 100.0), ZDColors::Gold, 1.0f, false);
    // Slows the world for longer than the rest of the test. On dilated time the popup would hardly
    // move; on real time 30 frames are 0.5 s and lift it by 45, from 100 to 145.
    Mode->HitStop(5.0f);
    Play.Run.StepFrames(30);
    ASSERT_EQ(Mode->Popups.Num(), 1);
    EXPECT_NEAR(Mode->Popups[0].Location.Z, 145.0, 0.01);
    EXPECT_NEAR(Mode->Popups[0].Age, 0.5f, 1e-4f);
    // 30 + 48 = 78 frames, which is 1.3 s: the popup is still there at its limit. Two more frames
    // take it clearly past.
    Play.Run.StepFrames(48);
    EXPECT_EQ(Mode->Popups.Num(), 1);
    Play.Run.StepFrames(2);
    EXPECT_EQ(Mode->Popups.Num(), 0);
}

TEST(GameFlowScore, BannersReplaceTheirSizeAndCentreTextFades)
{
    FPlayRun Play;
    ASSERT_TRUE(Play.Ok);
    AZDGameMode* Mode = Play.Mode;

    Mode->AddBanner(TEXT("BIG ONE"), ZDColors::Cyan, 2.0f, true);
    Mode->AddBanner(TEXT("small"), ZDColors::Lime, 1.0f, false);
    Mode->AddBanner(TEXT("BIG TWO"), ZDColors::Gold, 3.0f, true);
    // A new banner removes the one of its own size and goes to the end. "BIG TWO" therefore
    // replaces "BIG ONE", and "small" moves up to index 0.
    ASSERT_EQ(Mode->Banners.Num(), 2);
    EXPECT_EQ(Mode->Banners[0].Text, TEXT("small"));
    EXPECT_EQ(Mode->Banners[1].Text, TEXT("BIG TWO"));
    // The floor's own prompts would take the banners and the centre text meanwhile.
    ASSERT_NE(Mode->GetLevel(), nullptr);
    Mode->GetLevel()->bFloorOne = false;
    // 61 frames are about 1.017 s, just past the small banner's 1 s and well inside the big one's
    // 3 s.
    Play.Run.StepFrames(61);
    ASSERT_EQ(Mode->Banners.Num(), 1);
    EXPECT_EQ(Mode->Banners[0].Text, TEXT("BIG TWO"));

    EXPECT_EQ(Mode->GetCenterTextAlpha(), 0.0f);
    Mode->ShowCenterText(TEXT("WAKE UP, DOT."), 30.0f);
    const struct
    {
        float Age;
        // Fades in over the first 0.25 s and out over the last 0.5 s of the 30 s. At 29.75 there
        // is 0.25 s left, so alpha is 0.25 / 0.5 = 0.5. Past the end it stays at 0 and does not go
        // negative.
        float Alpha;
    } Fades[] = {{0.0f, 0.0f}, {0.125f, 0.5f}, {0.25f, 1.0f}, {15.0f, 1.0f}, {29.5f, 1.0f}, {29.75f, 0.5f}, {30.5f, 0.0f}};
    for (const auto& Fade : Fades)
    {
        // Setting the age directly tests the curve without stepping 30 s of frames.
        Mode->CenterTextAge = Fade.Age;
        EXPECT_FLOAT_EQ(Mode->GetCenterTextAlpha(), Fade.Alpha) << Fade.Age;
    }

    // Drops the sounds recorded so far, so the counts below belong to the notice and the alert.
    Play.Run.Audio()->ClearRecords();
    Mode->ShowNotice(TEXT("ATTENTION WORKERS"));
    EXPECT_EQ(Mode->NoticeText, TEXT("ATTENTION WORKERS"));
    EXPECT_EQ(Mode->NoticeAge, 0.0f);
    const std::vector<FAudioPlayRecord> Chime = Play.Run.PlaysOf(TEXT("SFX_Pickup"));
    // One notice plays the same sound twice, the second time higher and quieter. The records are
    // checked in play order.
    ASSERT_EQ(Chime.size(), 2u);
    EXPECT_FLOAT_EQ(Chime[0].Pitch, 0.6f);
    EXPECT_FLOAT_EQ(Chime[0].Volume, 0.4f);
    EXPECT_FLOAT_EQ(Chime[1].Pitch, 0.8f);
    EXPECT_FLOAT_EQ(Chime[1].Volume, 0.3f);

    Mode->ShowLockdownAlert(TEXT("LOCKDOWN"), TEXT("CLEAR THE ROOM"));
    EXPECT_EQ(Mode->LockdownAge, 0.0f);
    EXPECT_EQ(Play.Run.PlaysOf(TEXT("SFX_Lockdown")).size(), 1u);
    // The alert starts a hit-stop within the same call; no frame has been stepped in between.
    EXPECT_FLOAT_EQ(Dilation(Mode), 0.05f);
}

// Times from the first call: the second comes at 0.1 s and alone would end at 0.25 s. At 33 and 35
// frames (0.55 s and 0.583 s) the world is still slow; at 37 frames the 0.6 s are over.
TEST(GameFlowHitStop, ExtendedNeverShortenedAndTimersKeepRealSpeed)
{
    FPlayRun Play;
    ASSERT_TRUE(Play.Ok);
    AZDGameMode* Mode = Play.Mode;

    Mode->HitStop(0.6f);
    Mode->AddBanner(TEXT("half a second"), ZDColors::Ice, 0.5f, false);
    // Sets up a running combo with 0.4 s left, which must run out before the hit-stop does.
    Mode->ComboTimer = 0.4f;
    Mode->Combo = 3;
    EXPECT_FLOAT_EQ(Dilation(Mode), 0.05f);
    Play.Run.StepFrames(6);
    Mode->HitStop(0.15f); // shorter: does not cut the first one
    Play.Run.StepFrames(27);
    EXPECT_FLOAT_EQ(Dilation(Mode), 0.05f);
    // The game mode runs on real time: the banner and the combo window are over already.
    EXPECT_TRUE(Mode->Banners.IsEmpty());
    EXPECT_EQ(Mode->Combo, 0);
    Play.Run.StepFrames(2);
    EXPECT_FLOAT_EQ(Dilation(Mode), 0.05f);
    Play.Run.StepFrames(2); // 0.617 s after the first call
    EXPECT_FLOAT_EQ(Dilation(Mode), 1.0f);
    // Zero means that no hit-stop is pending.
    EXPECT_EQ(Mode->HitStopUntil, 0.0);
}

TEST(GameFlowHitStop, EndsWhilePausedAndCancelsSlowMotion)
{
    FPlayRun Play;
    ASSERT_TRUE(Play.Ok);
    AZDGameMode* Mode = Play.Mode;

    Mode->TogglePause();
    ASSERT_TRUE(UGameplayStatics::IsGamePaused(Mode));
    // 0.15 s is 9 frames, so the 12 stepped below are enough to end it if its clock runs during
    // the pause.
    Mode->HitStop(0.15f);
    // Kept to show that the notice does not age during the paused frames.
    const float NoticeAge = Mode->NoticeAge;
    Play.Run.StepFrames(12);
    EXPECT_TRUE(UGameplayStatics::IsGamePaused(Mode));
    EXPECT_FLOAT_EQ(Dilation(Mode), 1.0f);
    // Nothing else of the game mode runs while paused.
    EXPECT_EQ(Mode->NoticeAge, NoticeAge);
    Mode->TogglePause();
    EXPECT_FALSE(UGameplayStatics::IsGamePaused(Mode));

    // Slow motion and hit-stop share the dilation: the hit-stop's end resets it to 1.
    UGameplayStatics::SetGlobalTimeDilation(Mode, 0.3f);
    Mode->HitStop(0.15f);
    Play.Run.StepFrames(12);
    EXPECT_FLOAT_EQ(Dilation(Mode), 1.0f);
}
