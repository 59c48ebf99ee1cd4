#pragma once

// A headless world for the melee, explosion and projectile tests: the game's character on a
// floor slab, possessed by the first player controller, with the game's own game instance and a
// recording audio device. Enemies, walls and voxel blocks are placed by each test. Nothing ticks
// between placing and acting unless a test steps the world itself.
#include "CoreMinimal.h"
#include "Harness/EngineTestHarness.h"
#include "ZDEnemy.h"

#include <gtest/gtest.h>

class AZDCharacter;
class AZDDebrisSystem;
class AZDFlash;
class AZDVoxelVolume;
class FRecordingAudioDevice;
class UWorld;

class CombatWorld : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    UWorld* World() const;
    // The character standing at (X, Y) on the floor, looking along +X, its view and hit state calm.
    AZDCharacter* SpawnPlayer(double X = 0.0, double Y = 0.0);
    FVector Eye() const;

    // An active enemy whose root sits at Location, facing along Facing, aware of the player,
    // with plenty of health so a hit only takes some.
    AZDEnemy* PlaceEnemy(EZDEnemyKind Kind, const FVector& Location, const FVector& Facing = FVector(-1.0, 0.0, 0.0));
    // A hidden blocking box (not a voxel volume), from Min to Max.
    void AddWall(const FVector& Min, const FVector& Max);
    // A solid block of 10-unit voxels with its minimum corner at Corner.
    AZDVoxelVolume* AddVoxelBlock(const FVector& Corner, const FIntVector& Size);

    int32 CountPlaysOf(const TCHAR* SoundName) const;
    TArray<AZDFlash*> Flashes() const;
    // The flash spawned last whose end size is EndSize; null when none.
    AZDFlash* FlashEndingAt(float EndSize) const;
    int32 CountDebrisPieces() const;

    FEngineTestHarness Harness;
    FRecordingAudioDevice* Audio = nullptr;
    AZDCharacter* Player = nullptr;

private:
    AActor* Geometry = nullptr;
};
