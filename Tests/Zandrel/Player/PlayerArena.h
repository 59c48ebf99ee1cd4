#pragma once

// The player in a small arena of real colliders, on the harness's 60 Hz step, with the game's
// own game instance (default settings) and keys injected through the engine's input queue:
//   floor    top at z 0
//   wall     x -1000..1000, y 500..550, 200 high (face toward -y at y 500)
//   step     x 300..500, y -300..-100, 30 high
//   block    x 300..500, y -800..-600, 60 high
//   ceiling  x -750..-450, y -550..-250, underside at z 150
//   ledge    x 1300..1700, y -1700..-1300, 200 high
#include "CoreMinimal.h"
#include "Harness/EngineTestHarness.h"
#include "AudioDevice/RecordingAudioDevice.h"
#include "InputCoreTypes.h"

#include <gtest/gtest.h>

class AZDCharacter;
class UZDGameInstance;
class UWorld;
class FRecordingAudioDevice;

class FPlayerArenaTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The game's character at (X, Y) standing on the floor (or at Z), possessed and restarted
    // as the game mode does it, after a few frames to settle.
    AZDCharacter* SpawnPlayer(double X, double Y, double Z = 92.0);

    void Step(int32 Frames = 1) { Harness.StepFrames(Frames); }
    void StepSeconds(double Seconds) { Harness.StepSeconds(Seconds); }
    void Press(const FKey& Key);
    void Release(const FKey& Key);
    void Tap(const FKey& Key);
    void MouseMove(double X, double Y);
    double HorizontalSpeed() const;
    UZDGameInstance* Instance() const;

    FEngineTestHarness Harness;
    UWorld* World = nullptr;
    AZDCharacter* Player = nullptr;
    FRecordingAudioDevice* Audio = nullptr;
};
