// Fire and pause go to the game mode while the intro story runs, pause toggles the pause menu
// otherwise; the game's own game mode, started on the look-test scene (no title).
#include "AudioDevice/RecordingAudioDevice.h"
#include "Audio/EngineAudio.h"
#include "Harness/EngineTestHarness.h"
#include "Input/InputEventQueue.h"
#include "Kismet/GameplayStatics.h"
#include "ZDCharacter.h"
#include "ZDGameInstance.h"
#include "ZDGameMode.h"

#include <gtest/gtest.h>

namespace
{
// The scene choice must be known when the harness is constructed, so it goes in through the
// Harness member's initializer and not through SetUp.
FEngineTestHarnessOptions LookTestOptions()
{
    FEngineTestHarnessOptions Options;
    Options.ExtraCommandLine = TEXT("-looktest");
    return Options;
}

class PlayerRouting : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes before StartMap so that sounds from the first frame on go to the recorder.
        FEngineAudio::InstallRecordingDevice();
        ASSERT_TRUE(Harness.IsReady()) << Harness.GetError().ToUtf8();
        ASSERT_TRUE(Harness.StartMap(TEXT("Main"), AZDGameMode::StaticClass(), UZDGameInstance::StaticClass()));
        Harness.StepFrames(10);
        Mode = Harness.GetGameMode<AZDGameMode>();
        Player = Cast<AZDCharacter>(Harness.GetPlayerPawn());
        // A fatal failure in SetUp makes gtest skip the test body, so the tests use both pointers
        // unchecked.
        ASSERT_NE(Mode, nullptr);
        ASSERT_NE(Player, nullptr);
    }
    // The queue is shared through Get(), so a key left down here would leak into the next test.
    void TearDown() override { FInputEventQueue::Get().Reset(); }

    // The frame between down and up lets the game see the press before the release, so a tap takes
    // two frames.
    void Tap(const FKey& Key)
    {
        FInputEventQueue::Get().PushKeyDown(Key);
        Harness.StepFrames(1);
        FInputEventQueue::Get().PushKeyUp(Key);
        Harness.StepFrames(1);
    }

    FEngineTestHarness Harness{LookTestOptions()};
    AZDGameMode* Mode = nullptr;
    AZDCharacter* Player = nullptr;
};
}

TEST_F(PlayerRouting, DuringTheIntroFireAndPauseSkipItInsteadOfFiringOrPausing)
{
    // A negative timer means no intro is running. Writing 1.0 below puts the game back into one
    // for each key.
    ASSERT_LT(Mode->IntroTimer, 0.0f);
    for (const FKey& Key : {EKeys::LeftMouseButton, EKeys::Escape, EKeys::P})
    {
        SCOPED_TRACE(Key.GetFName().ToString().ToUtf8());
        Player->OwnedWeapons = 1;
        // With the gun still cooling down, a click that got past the intro would set bFireQueued,
        // as the next test shows. The flag staying false therefore means something.
        Player->FireCooldown = 0.1f;
        Mode->IntroTimer = 1.0f;
        Tap(Key);
        EXPECT_LT(Mode->IntroTimer, 0.0f);
        EXPECT_FALSE(UGameplayStatics::IsGamePaused(Player));
        EXPECT_FALSE(Player->bFireQueued);
    }
}

TEST_F(PlayerRouting, OutsideTheIntroPauseOpensThePauseMenuAndAnEarlyClickQueuesAShot)
{
    Player->OwnedWeapons = 1;
    Player->FireCooldown = 0.1f;
    FInputEventQueue::Get().PushKeyDown(EKeys::LeftMouseButton);
    Harness.StepFrames(1);
    EXPECT_TRUE(Player->bFireQueued);
    FInputEventQueue::Get().PushKeyUp(EKeys::LeftMouseButton);
    Harness.StepFrames(10);

    Tap(EKeys::P);
    EXPECT_TRUE(UGameplayStatics::IsGamePaused(Player));
}
