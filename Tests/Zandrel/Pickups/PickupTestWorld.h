#pragma once

// A headless world for the pickup and play-test tests: the fixed 60 Hz step, a recording audio
// device and the game's game instance, either under the game's mode in a built sector or under
// the engine's own game mode with no level.
#include "CoreMinimal.h"
#include "Harness/EngineTestHarness.h"

#include <gtest/gtest.h>

class AZDCharacter;
class AZDGameMode;
class AZDLevel;
class FRecordingAudioDevice;
class UWorld;

class PickupWorld : public ::testing::Test
{
protected:
    // Away from every room of a sector, so nothing of the level is in reach.
    static const FVector Spot;

    // ExtraCommandLine: switches for the run (e.g. "-autotest").
    explicit PickupWorld(const FString& ExtraCommandLine = FString());
    void SetUp() override;

    // The game's mode playing a sector. Parked: the player waits at Spot in noclip (no fall, no
    // collision); otherwise it stays where the level started it.
    void StartInSector(int32 Sector, bool bPark = true);
    // The engine's game mode and no level; the game's character possessed at Spot.
    void StartWithoutGameMode();

    UWorld* World() const;
    AZDGameMode* Mode() const;
    AZDLevel* Level() const;
    int32 CountPlaysOf(const TCHAR* SoundName) const;
    void Step(int32 Frames = 1) { Harness.StepFrames(Frames); }
    // Puts the player's root at Spot + Offset.
    void PlacePlayer(const FVector& Offset);

    FEngineTestHarness Harness;
    FRecordingAudioDevice* Audio = nullptr;
    AZDCharacter* Player = nullptr;
};
