#pragma once

// The voxel tests' headless world with a recording audio device, for the level and door tests.
#include "CoreMinimal.h"
#include "EngineUtils.h"
#include "VoxelTestWorld.h"

#include <gtest/gtest.h>

class AZDLevel;
class FRecordingAudioDevice;

class LevelWorld : public VoxelWorld
{
protected:
    void SetUp() override;

    AZDLevel* SpawnLevel();
    // The sector built on a fresh level actor.
    AZDLevel* BuildSector(int32 Sector);
    int32 CountPlaysOf(const TCHAR* SoundName) const;
    // Puts the player pawn at a point.
    void MovePlayer(const FVector& Location);

    FRecordingAudioDevice* Audio = nullptr;
};

template <typename T>
int32 CountActors(UWorld* World)
{
    int32 Count = 0;
    for (TActorIterator<T> It(World); It; ++It)
    {
        ++Count;
    }
    return Count;
}
