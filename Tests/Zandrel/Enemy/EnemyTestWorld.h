#pragma once

// A headless world with a recording audio device for the enemy tests, and a scripted view of
// the game's random generator.
#include "CoreMinimal.h"
#include "Harness/EngineTestHarness.h"
#include "ZDEnemy.h"

#include <gtest/gtest.h>

class FRecordingAudioDevice;

class EnemyWorld : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    UWorld* World() const;
    AZDEnemy* Spawn(EZDEnemyKind Kind, const FVector& FloorPoint = FVector::ZeroVector, float Level = 0.0f);
    // Spawned and woken: active, every voxel in place.
    AZDEnemy* SpawnAwake(EZDEnemyKind Kind, const FVector& FloorPoint = FVector::ZeroVector);
    int32 CountPlaysOf(const TCHAR* SoundName) const;

    FEngineTestHarness Harness;
    FRecordingAudioDevice* Audio = nullptr;
};

// One body voxel as the grid holds it.
struct FBodyVoxel
{
    bool bSolid = false;
    uint8 Part = 0;
    uint8 Slot = 0;
};
FBodyVoxel BodyVoxelAt(const AZDEnemy& Enemy, int32 X, int32 Y, int32 Z);
int32 CountSolidVoxels(const AZDEnemy& Enemy);
int32 CountInstances(const AZDEnemy& Enemy);

// The game's generator (the MSVC one) modelled outside the game, so tests can make rand()
// return chosen values.
struct FRandModel
{
    uint32 State = 1;
    int32 Next();
};

// Seeds rand() so that its next draws are First and then, when given, Second; returns the
// model standing at that seed, so later draws can be predicted too.
FRandModel ScriptRand(int32 First, int32 Second = -1);

// What the game's brightness jitter is for a body voxel.
float ExpectedJitter(int32 VoxelIndex);
