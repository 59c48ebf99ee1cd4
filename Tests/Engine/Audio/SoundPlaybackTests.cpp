// The gameplay-statics sound calls, audio components and the audio frame hook as the game
// uses them: what reaches the device, attenuation, the listener, pause, travel and timing.
#include "AudioTestFixture.h"
#include "AudioTestTypes.h"

#include "Camera/CameraActor.h"
#include "Components/AudioComponent.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "UObject/WeakObjectPtr.h"

using AudioTest::FAudioFixture;

namespace
{
// TEST_F takes the suite's name from the fixture class, so these empty classes share one set-up
// while sorting the tests into groups.
class GameplayStaticsSound : public FAudioFixture
{
};
class AudioComponentPlayback : public FAudioFixture
{
};
class AudioFrameHook : public FAudioFixture
{
};

// Gains are float products such as 0.8 * 0.05, so they are compared with a small margin instead of
// exactly.
constexpr float GainTolerance = 1e-5f;
}

TEST_F(GameplayStaticsSound, VolumeAndPitchReachTheDeviceAsGiven)
{
    USoundAttenuation* Attenuation = AudioTest::MakeGameAttenuation();
    const FVector Location(250.0, -75.0, 40.0);
    struct FCase
    {
        float Volume;
        float Pitch;
    };
    // The game's range: silent plays, low boss screams, high pickups.
    const FCase Cases[] = {{0.8f, 1.0f}, {0.2f, 0.35f}, {0.0f, 2.6f}, {1.5f, 0.8f}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << "volume " << Case.Volume << " pitch " << Case.Pitch);
        UGameplayStatics::PlaySound2D(World(), Pop, Case.Volume, Case.Pitch, 0.f, nullptr, nullptr, true);
        // Copied, because LastPlay follows the newest record and the located play below becomes
        // the last one.
        const FAudioPlayRecord Flat = LastPlay();
        EXPECT_EQ(Flat.Name, FString(TEXT("SFX_Pop")));
        EXPECT_FALSE(Flat.bLocated);
        EXPECT_FLOAT_EQ(Flat.Volume, Case.Volume);
        EXPECT_FLOAT_EQ(Flat.Pitch, Case.Pitch);
        EXPECT_TRUE(Flat.bUISound);
        EXPECT_FALSE(Flat.bLooping);
        EXPECT_EQ(Flat.Group, WorldGroup());

        UGameplayStatics::PlaySoundAtLocation(World(), Pop, Location, FRotator::ZeroRotator, Case.Volume, Case.Pitch,
                                              0.f, Attenuation, nullptr, nullptr, nullptr);
        const FAudioPlayRecord Located = LastPlay();
        EXPECT_EQ(Located.Name, FString(TEXT("SFX_Pop")));
        EXPECT_TRUE(Located.bLocated);
        EXPECT_EQ(Located.Location, Location);
        // The record keeps the requested volume apart from Gain, which carries the fade, so the
        // distance to the listener plays no part here.
        EXPECT_FLOAT_EQ(Located.Volume, Case.Volume);
        EXPECT_FLOAT_EQ(Located.Pitch, Case.Pitch);
        EXPECT_FALSE(Located.bUISound);
        EXPECT_FLOAT_EQ(Located.Attenuation.InnerRadius, 600.0f);
        EXPECT_FLOAT_EQ(Located.Attenuation.FalloffDistance, 4500.0f);
        EXPECT_EQ(Located.Group, WorldGroup());
    }
    // Four cases with two calls each make 8 records, so the play at volume 0 is recorded as well
    // and not skipped.
    EXPECT_EQ(Audio->GetPlays().size(), 2 * std::size(Cases));

    UGameplayStatics::PlaySound2D(World(), Pop, 1.f, 1.f, 0.f, nullptr, nullptr, false);
    EXPECT_FALSE(LastPlay().bUISound);
    // Without attenuation settings a sound at a location plays 2D.
    UGameplayStatics::PlaySoundAtLocation(World(), Pop, Location, FRotator::ZeroRotator, 0.7f, 1.2f, 0.f, nullptr,
                                          nullptr, nullptr, nullptr);
    EXPECT_FALSE(LastPlay().bLocated);
    EXPECT_FLOAT_EQ(LastPlay().Gain, 0.7f);

    // The last two arguments are persistence across levels and auto-destroy. With the second one
    // off, the component can still be asked whether it plays after Stop.
    UAudioComponent* Component = UGameplayStatics::SpawnSound2D(World(), Music, 0.5f, 1.25f, 0.f, nullptr, false, false);
    ASSERT_NE(Component, nullptr);
    EXPECT_EQ(LastPlay().Name, FString(TEXT("MUS_Loop")));
    EXPECT_TRUE(LastPlay().bLooping);
    EXPECT_FALSE(LastPlay().bLocated);
    EXPECT_FLOAT_EQ(LastPlay().Volume, 0.5f);
    EXPECT_FLOAT_EQ(LastPlay().Pitch, 1.25f);
    EXPECT_TRUE(Component->IsPlaying());

    Component->SetVolumeMultiplier(0.15f);
    Component->SetPitchMultiplier(0.9f);
    // Changes made after the start are read from the live voice, since the play record describes
    // the sound as it was started.
    EXPECT_FLOAT_EQ(StateOf(LastPlay()).Params.Volume, 0.15f);
    EXPECT_FLOAT_EQ(StateOf(LastPlay()).Params.Pitch, 0.9f);
    Component->Stop();
    EXPECT_FALSE(Component->IsPlaying());
    ASSERT_FALSE(Audio->GetStops().empty());
    EXPECT_EQ(Audio->GetStops().back().Voice, LastPlay().Voice);
    // Stopped marks an explicit call; sounds ended by a change of level carry GroupStopped
    // instead.
    EXPECT_EQ(Audio->GetStops().back().Reason, EAudioStopReason::Stopped);
}

TEST_F(GameplayStaticsSound, LocatedSoundsFadeLinearlyFromTheInnerRadiusToSilence)
{
    USoundAttenuation* Attenuation = AudioTest::MakeGameAttenuation();
    // Distances are laid out from the listener, so the cases hold wherever the level's first view
    // happens to be.
    const FVector Listener = Audio->GetListenerPosition();
    ASSERT_EQ(Listener, FEngineAudio::GetListenerLocation());
    struct FCase
    {
        double Distance;
        float Gain;
    };
    // Past 600 the gain is 1 - (distance - 600) / 4500. At 2850 that is 1 - 2250 / 4500 = 0.5, and
    // at 4875 it is 1 - 4275 / 4500 = 0.05. Both ends of the fade are met exactly, at 600 and at
    // 5100, and beyond the end the gain stays at 0 instead of turning negative.
    const FCase Cases[] = {{0.0, 1.0f}, {599.0, 1.0f}, {600.0, 1.0f}, {2850.0, 0.5f},
                           {4875.0, 0.05f}, {5100.0, 0.0f}, {9000.0, 0.0f}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << "distance " << Case.Distance);
        const FVector Location = Listener + FVector(0.0, Case.Distance, 0.0);
        UGameplayStatics::PlaySoundAtLocation(World(), Pop, Location, FRotator::ZeroRotator, 0.8f, 1.f, 0.f,
                                              Attenuation, nullptr, nullptr, nullptr);
        EXPECT_TRUE(LastPlay().bLocated);
        // The fade multiplies the requested volume: at 2850 the device gets 0.8 * 0.5 = 0.4.
        EXPECT_NEAR(LastPlay().Gain, 0.8f * Case.Gain, GainTolerance);
    }

    // The other combinations of the two switches.
    struct FSwitchCase
    {
        bool bAttenuate;
        bool bSpatialize;
        bool bLocated;
        float Gain; // at 2850, volume 1
    };
    // The switches work independently: bSpatialize decides whether the voice has a place,
    // bAttenuate whether distance lowers its gain.
    const FSwitchCase SwitchCases[] = {
        {true, false, false, 0.5f}, // centred, volume of its distance at the start
        {false, true, true, 1.0f},  // panned, never fading
        {false, false, false, 1.0f},
    };
    for (const FSwitchCase& Case : SwitchCases)
    {
        SCOPED_TRACE(testing::Message() << "attenuate " << Case.bAttenuate << " spatialize " << Case.bSpatialize);
        // The same settings object is changed between plays, so each new play has to pick up the
        // flags as they stand at that moment.
        Attenuation->Attenuation.bAttenuate = Case.bAttenuate;
        Attenuation->Attenuation.bSpatialize = Case.bSpatialize;
        UGameplayStatics::PlaySoundAtLocation(World(), Pop, Listener + FVector(2850.0, 0.0, 0.0), FRotator::ZeroRotator,
                                              1.f, 1.f, 0.f, Attenuation, nullptr, nullptr, nullptr);
        EXPECT_EQ(LastPlay().bLocated, Case.bLocated);
        EXPECT_NEAR(LastPlay().Gain, Case.Gain, GainTolerance);
    }
}

TEST_F(AudioFrameHook, ListenerFollowsTheView)
{
    const FVector CameraLocation(8000.0, -6000.0, 300.0);
    ACameraActor* Camera = World()->SpawnActor<ACameraActor>(CameraLocation, FRotator(0.0, 90.0, 0.0));
    ASSERT_NE(Camera, nullptr);
    Harness.GetPlayerController()->SetViewTarget(Camera);
    // The listener moves with the frame, so the new view target counts only after a step.
    Harness.StepFrames(1);
    EXPECT_LT(FVector::Dist(Audio->GetListenerPosition(), CameraLocation), 1e-3);

    // Gains follow the new listener: near the camera full, at the origin (10000 away) silent.
    USoundAttenuation* Attenuation = AudioTest::MakeGameAttenuation();
    // 500 above the camera is still inside the inner radius of 600, hence full gain.
    UGameplayStatics::PlaySoundAtLocation(World(), Pop, CameraLocation + FVector(0.0, 0.0, 500.0), FRotator::ZeroRotator,
                                          1.f, 1.f, 0.f, Attenuation, nullptr, nullptr, nullptr);
    EXPECT_NEAR(LastPlay().Gain, 1.0f, GainTolerance);
    // The exact distance is the root of 8000² + 6000² + 300², about 10004, well past the 5100
    // where sound ends.
    UGameplayStatics::PlaySoundAtLocation(World(), Pop, FVector::ZeroVector, FRotator::ZeroRotator, 1.f, 1.f, 0.f,
                                          Attenuation, nullptr, nullptr, nullptr);
    EXPECT_NEAR(LastPlay().Gain, 0.0f, GainTolerance);
}

// Six voices are followed, four started before the pause and two during it. They all use the
// looping music, so none can run out by itself and be mistaken for one that was stopped.
TEST_F(AudioFrameHook, PauseHoldsGameSoundsAndKeepsUISounds)
{
    USoundAttenuation* Attenuation = AudioTest::MakeGameAttenuation();
    // The game's music: spawned, then made a UI sound.
    UAudioComponent* UIMusic = UGameplayStatics::SpawnSound2D(World(), Music, 0.5f, 1.f, 0.f, nullptr, false, false);
    UIMusic->bIsUISound = true;
    // Each record is copied straight after its call to keep the voice handle, which is the only
    // way to ask about that voice once others have started.
    const FAudioPlayRecord UIMusicPlay = LastPlay();
    UAudioComponent* GameMusic = UGameplayStatics::SpawnSound2D(World(), Music, 0.5f, 1.f, 0.f, nullptr, false, false);
    const FAudioPlayRecord GameMusicPlay = LastPlay();
    UGameplayStatics::PlaySoundAtLocation(World(), Music, Audio->GetListenerPosition(), FRotator::ZeroRotator, 1.f, 1.f,
                                          0.f, Attenuation, nullptr, nullptr, nullptr);
    const FAudioPlayRecord LocatedPlay = LastPlay();
    UGameplayStatics::PlaySound2D(World(), Music, 1.f, 1.f, 0.f, nullptr, nullptr, true);
    const FAudioPlayRecord UIPlay = LastPlay();

    // The flag set right after spawning holds in the frame the game pauses, before any update.
    UGameplayStatics::SetGamePaused(World(), true);
    UGameplayStatics::PlaySoundAtLocation(World(), Music, Audio->GetListenerPosition(), FRotator::ZeroRotator, 1.f, 1.f,
                                          0.f, Attenuation, nullptr, nullptr, nullptr);
    const FAudioPlayRecord LocatedDuringPause = LastPlay();
    UGameplayStatics::PlaySound2D(World(), Music, 1.f, 1.f, 0.f, nullptr, nullptr, true);
    const FAudioPlayRecord UIDuringPause = LastPlay();
    // No frame has run since the pause, so the hold has to come from the pause call itself and
    // already respect the UI flag.
    EXPECT_FALSE(IsHeld(UIMusicPlay));
    EXPECT_TRUE(IsHeld(GameMusicPlay));
    Harness.StepFrames(2);
    EXPECT_FALSE(IsHeld(UIMusicPlay));
    EXPECT_TRUE(IsHeld(GameMusicPlay));
    EXPECT_TRUE(IsHeld(LocatedPlay));
    EXPECT_FALSE(IsHeld(UIPlay));
    // A game sound asked for during the pause has to begin held. Being held only from the next
    // frame on would let its start be heard.
    EXPECT_TRUE(LocatedDuringPause.bStartedPaused);
    EXPECT_TRUE(IsHeld(LocatedDuringPause));
    EXPECT_FALSE(UIDuringPause.bStartedPaused);
    EXPECT_FALSE(IsHeld(UIDuringPause));

    // The flag changed during the pause takes effect there too, both ways.
    UIMusic->bIsUISound = false;
    GameMusic->bIsUISound = true;
    // Writing the flag is a plain assignment; the next frame carries it to the voice, and that
    // frame's audio work must run although the game is paused.
    Harness.StepFrames(1);
    EXPECT_TRUE(IsHeld(UIMusicPlay));
    EXPECT_FALSE(IsHeld(GameMusicPlay));
    const double HeldPlayed = StateOf(LocatedPlay).PlayedSeconds;
    Harness.StepFrames(10);
    // Exact equality is intended: a held voice gains no playing time at all over the ten frames.
    EXPECT_EQ(StateOf(LocatedPlay).PlayedSeconds, HeldPlayed);

    UGameplayStatics::SetGamePaused(World(), false);
    Harness.StepFrames(1);
    // Ending the pause releases every voice, whichever way its UI flag stands by now: UIMusic was
    // held with the flag off, GameMusic kept playing with it on.
    for (const FAudioPlayRecord& Play : {UIMusicPlay, GameMusicPlay, LocatedPlay, UIPlay, LocatedDuringPause, UIDuringPause})
    {
        EXPECT_FALSE(IsHeld(Play)) << "voice " << Play.Voice.Id;
    }
    EXPECT_GT(StateOf(LocatedPlay).PlayedSeconds, HeldPlayed);
}

TEST_F(AudioFrameHook, TravelStopsTheOldWorldsSounds)
{
    USoundAttenuation* Attenuation = AudioTest::MakeGameAttenuation();
    // Held weakly because the travel may destroy the component; a raw pointer could not be tested
    // afterwards.
    TWeakObjectPtr<UAudioComponent> LevelMusic =
        UGameplayStatics::SpawnSound2D(World(), Music, 0.5f, 1.f, 0.f, nullptr, false, false);
    const FAudioPlayRecord LevelMusicPlay = LastPlay();
    UGameplayStatics::PlaySoundAtLocation(World(), Music, FVector::ZeroVector, FRotator::ZeroRotator, 1.f, 1.f, 0.f,
                                          Attenuation, nullptr, nullptr, nullptr);
    const FAudioPlayRecord LocatedPlay = LastPlay();
    UGameplayStatics::PlaySound2D(World(), Music);
    const FAudioPlayRecord FlatPlay = LastPlay();
    // The first true asks for persistence across levels, the one difference from the level music
    // above.
    TWeakObjectPtr<UAudioComponent> Persistent =
        UGameplayStatics::SpawnSound2D(World(), Music, 0.5f, 1.f, 0.f, nullptr, true, false);
    const FAudioPlayRecord PersistentPlay = LastPlay();
    // Sounds asked for while the level ends must not carry over into the next one.
    AAudioTestEndPlayActor* Ender = World()->SpawnActor<AAudioTestEndPlayActor>(FVector::ZeroVector, FRotator::ZeroRotator);
    Ender->SoundOnEndPlay = Music;
    // Taken before the travel, so either of the two requests made in the actor's EndPlay would
    // show up as an extra play afterwards.
    const size_t PlaysBeforeTravel = Audio->GetPlays().size();

    UWorld* OldWorld = World();
    UGameplayStatics::OpenLevel(OldWorld, FName(TEXT("Main")));
    // OpenLevel only queues the change; this frame ends the old world and loads the next, so
    // OldWorld must not be used from here on.
    Harness.StepFrames(1);
    ASSERT_NE(World(), nullptr);

    EXPECT_EQ(Audio->GetPlays().size(), PlaysBeforeTravel);
    for (const FAudioPlayRecord& Play : {LevelMusicPlay, LocatedPlay, FlatPlay})
    {
        EXPECT_FALSE(Audio->IsPlaying(Play.Voice)) << "voice " << Play.Voice.Id;
    }
    // The three are the level music, the located sound and the flat one. The persistent voice is
    // not among them, and the shared reason shows they ended together with their world's group.
    EXPECT_EQ(Audio->GetStops().size(), 3u);
    for (const FAudioStopRecord& Stop : Audio->GetStops())
    {
        EXPECT_EQ(Stop.Reason, EAudioStopReason::GroupStopped);
    }
    EXPECT_FALSE(LevelMusic.IsValid());
    ASSERT_TRUE(Persistent.IsValid());
    EXPECT_TRUE(Persistent->IsPlaying());
    EXPECT_TRUE(Audio->IsPlaying(PersistentPlay.Voice));

    // The next level's music starts afresh and keeps playing.
    UAudioComponent* NextMusic = UGameplayStatics::SpawnSound2D(World(), Music, 0.5f, 1.f, 0.f, nullptr, false, false);
    ASSERT_NE(NextMusic, nullptr);
    // WorldGroup() asks the current world each time, so this ties the new music to the level just
    // loaded and not to the group that was stopped.
    EXPECT_EQ(LastPlay().Group, WorldGroup());
    Harness.StepFrames(5);
    EXPECT_TRUE(NextMusic->IsPlaying());
}

TEST_F(AudioFrameHook, SoundsRunOnRealTimeAtTheirPitch)
{
    const double Duration = Pop->GetDuration();
    ASSERT_GT(Duration, 0.05);
    // Hit-stop slows the world twentyfold; sounds neither slow down nor stretch.
    UGameplayStatics::SetGlobalTimeDilation(World(), 0.05f);
    UGameplayStatics::PlaySound2D(World(), Pop, 1.f, 2.0f);
    const FAudioPlayRecord Fast = LastPlay();
    UGameplayStatics::PlaySound2D(World(), Pop, 1.f, 0.5f);
    const FAudioPlayRecord Slow = LastPlay();
    UGameplayStatics::PlaySound2D(World(), Pop, 1.f, 1.0f);
    const FAudioPlayRecord Plain = LastPlay();

    // A voice lasts its duration divided by its pitch: for a sound of 1 second that is 0.5 s at
    // pitch 2, 1 s at pitch 1 and 2 s at pitch 0.5. At 60 Hz the three waits reach about 0.53,
    // 1.07 and 2.07 s, each just past one of those ends. The two spare frames absorb rounding to
    // whole steps.
    Harness.StepSeconds(Duration / 2.0 + 2.0 * Harness.GetStepSeconds());
    EXPECT_FALSE(Audio->IsPlaying(Fast.Voice));
    EXPECT_TRUE(Audio->IsPlaying(Plain.Voice));
    Harness.StepSeconds(Duration / 2.0 + 2.0 * Harness.GetStepSeconds());
    EXPECT_FALSE(Audio->IsPlaying(Plain.Voice));
    EXPECT_TRUE(Audio->IsPlaying(Slow.Voice));
    Harness.StepSeconds(Duration);
    EXPECT_FALSE(Audio->IsPlaying(Slow.Voice));
}

TEST_F(AudioComponentPlayback, AutoDestroyEndsTheComponentWithItsSound)
{
    // The two components differ only in the last argument, auto-destroy, so a difference in their
    // fate comes from it.
    TWeakObjectPtr<UAudioComponent> Destroying = UGameplayStatics::SpawnSound2D(World(), Pop, 1.f, 1.f, 0.f, nullptr, false, true);
    TWeakObjectPtr<UAudioComponent> Staying = UGameplayStatics::SpawnSound2D(World(), Pop, 1.f, 1.f, 0.f, nullptr, false, false);
    ASSERT_TRUE(Destroying.IsValid());
    ASSERT_TRUE(Staying.IsValid());
    // One frame shows that auto-destroy waits for the sound to finish and does not act at the
    // first update.
    Harness.StepFrames(1);
    EXPECT_TRUE(Destroying.IsValid());
    EXPECT_TRUE(Staying->IsPlaying());

    // Three spare frames leave room for the end of the sound to be noticed and the component to be
    // destroyed.
    Harness.StepSeconds(Pop->GetDuration() + 3.0 * Harness.GetStepSeconds());
    EXPECT_FALSE(Destroying.IsValid());
    // Checked with ASSERT because the lines below dereference the weak pointer, which would be
    // null if the component had gone.
    ASSERT_TRUE(Staying.IsValid());
    EXPECT_FALSE(Staying->IsPlaying());
    // A finished component plays again on request.
    Staying->Play();
    EXPECT_TRUE(Staying->IsPlaying());
}
