#pragma once

// The story floor built once into a headless world, and lookups over what it spawned.
#include "CoreMinimal.h"
#include "EngineUtils.h"
#include "PropTestKit.h"
#include "ZDLevel.h"

class StoryFloor : public VoxelWorld
{
protected:
    void SetUp() override
    {
        VoxelWorld::SetUp();
        Level = World()->SpawnActor<AZDLevel>(FVector::ZeroVector, FRotator::ZeroRotator);
        ASSERT_NE(Level, nullptr);
        Level->BuildFloorOne();
    }

    template <typename T> TArray<T*> ActorsOf() const
    {
        TArray<T*> Actors;
        for (TActorIterator<T> It(World()); It; ++It)
        {
            Actors.Add(*It);
        }
        return Actors;
    }

    // The volumes whose minimum corner is exactly at Location.
    TArray<AZDVoxelVolume*> VolumesAt(const FVector& Location) const
    {
        TArray<AZDVoxelVolume*> Found;
        for (AZDVoxelVolume* Volume : ActorsOf<AZDVoxelVolume>())
        {
            if (Volume->GetActorLocation().Equals(Location, 0.01))
            {
                Found.Add(Volume);
            }
        }
        return Found;
    }

    AZDLevel* Level = nullptr;
};

inline FIntVector SizeOf(const AZDVoxelVolume& Volume)
{
    return FIntVector(Volume.Grid.SizeX, Volume.Grid.SizeY, Volume.Grid.SizeZ);
}
