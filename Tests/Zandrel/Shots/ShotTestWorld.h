#pragma once

// The voxel tests' headless world with a recording audio device, a shooter and plain blocking
// boxes, for the shot tests.
#include "CoreMinimal.h"
#include "EngineUtils.h"
#include "VoxelTestWorld.h"

#include <gtest/gtest.h>

#include <vector>

class AZDCharacter;
class FRecordingAudioDevice;

class ShotWorld : public VoxelWorld
{
protected:
    void SetUp() override;

    // The player standing with its capsule centre at Location, its camera turned to View (the
    // gun at rest: nothing has ticked). Unpossessed, so nothing turns the camera back.
    AZDCharacter* SpawnShooter(const FVector& Location, const FRotator& View = FRotator::ZeroRotator);
    // An actor holding one BlockAll box from Min to Max (a floor slab, a crate): not a voxel volume.
    AActor* SpawnBlocker(const FVector& Min, const FVector& Max);
    int32 CountPlaysOf(const TCHAR* SoundName) const;
    // A solid voxel wall, by default 30 deep along x, 400 wide and 300 high.
    AZDVoxelVolume* SpawnWall(const FVector& Corner, const FIntVector& Size = FIntVector(3, 40, 30));

    FRecordingAudioDevice* Audio = nullptr;
};

template <typename T>
std::vector<T*> ActorsOf(UWorld* World)
{
    std::vector<T*> Result;
    for (TActorIterator<T> It(World); It; ++It)
    {
        Result.push_back(*It);
    }
    return Result;
}

// A tracer read back into its end points, width and colour.
struct FBeam
{
    FVector Start;
    FVector End;
    float Width = 0.0f;
    float Lifetime = 0.0f;
    FLinearColor Color;
};
std::vector<FBeam> ReadBeams(UWorld* World);

// Angle in degrees between two directions.
double AngleDeg(const FVector& A, const FVector& B);
