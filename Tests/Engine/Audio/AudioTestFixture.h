/*
 * Starts a headless engine with a recording audio device in it, so that a test can ask for a sound
 * and then read back what reached the device. Set-up has to install the device before the map
 * starts, then step one frame and load the two sounds by object path. Tests act on World() and
 * afterwards read the list of plays or the current state of one voice, both from the device behind
 * Audio.
 */
#pragma once

#include "Harness/EngineTestHarness.h"

#include "Audio/EngineAudio.h"
#include "AudioDevice/RecordingAudioDevice.h"
#include "Engine/World.h"
#include "Sound/SoundAttenuation.h"
#include "Sound/SoundBase.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

namespace AudioTest
{
inline USoundBase* LoadSound(const FString& Name)
{
    return LoadObject<USoundBase>(nullptr, *FString::Printf(TEXT("/Game/Audio/%s.%s"), *Name, *Name), nullptr,
                                  LOAD_NoWarn | LOAD_Quiet);
}

// The attenuation the game gives every located sound: full within 600, silent at 5100.
inline USoundAttenuation* MakeGameAttenuation()
{
    USoundAttenuation* Attenuation = NewObject<USoundAttenuation>(GetTransientPackage());
    // Rooted because a plain pointer in a test does not keep a UObject alive through garbage
    // collection.
    Attenuation->AddToRoot();
    Attenuation->Attenuation.bAttenuate = true;
    Attenuation->Attenuation.bSpatialize = true;
    Attenuation->Attenuation.AttenuationShape = EAttenuationShape::Sphere;
    // A sphere takes its radius from X alone; with the falloff added, silence starts at 600 + 4500
    // = 5100.
    Attenuation->Attenuation.AttenuationShapeExtents = FVector(600.0, 0.0, 0.0);
    Attenuation->Attenuation.FalloffDistance = 4500.0f;
    return Attenuation;
}

// A running level on the recording device, one frame in (so the listener is at the view).
class FAudioFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Harness.IsReady()) << Harness.GetError().ToUtf8();
        Audio = FEngineAudio::InstallRecordingDevice();
        ASSERT_TRUE(Harness.StartMap(TEXT("Main")));
        Harness.StepFrames(1);
        Pop = LoadSound(TEXT("SFX_Pop"));
        Music = LoadSound(TEXT("MUS_Loop"));
        ASSERT_NE(Pop, nullptr);
        ASSERT_NE(Music, nullptr);
    }

    UWorld* World() const { return Harness.GetWorld(); }
    uint32 WorldGroup() const { return FEngineAudio::GetWorldSoundGroup(World()); }

    const FAudioPlayRecord& LastPlay() const
    {
        static const FAudioPlayRecord None;
        // An empty list yields a default record, because back() on an empty container is
        // undefined.
        return Audio->GetPlays().empty() ? None : Audio->GetPlays().back();
    }

    FAudioVoiceState StateOf(const FAudioPlayRecord& Play) const
    {
        FAudioVoiceState State;
        EXPECT_TRUE(Audio->GetVoiceState(Play.Voice, State)) << "voice of " << Play.Name.ToUtf8() << " has ended";
        return State;
    }

    bool IsHeld(const FAudioPlayRecord& Play) const { return StateOf(Play).bPaused; }

    FEngineTestHarness Harness;
    FRecordingAudioDevice* Audio = nullptr;
    USoundBase* Pop = nullptr;
    USoundBase* Music = nullptr;
};
}
