#pragma once

// Random voxel-merged boxes scattered over an arena, shared by the backend and engine-level
// collision benchmarks so both measure the same scene.
#include <random>

#include "CoreMinimal.h"

namespace CollisionBenchmark
{
constexpr double VoxelSize = 10.0;
constexpr double ArenaHalfSize = 2000.0;

// A voxel-merged box: a centre and half extent on the 10-unit grid.
struct FBoxSpec
{
    FVector Center;
    FVector HalfExtent;
};

inline FBoxSpec RandomVoxelBox(std::mt19937& Random)
{
    std::uniform_int_distribution<int> Cells(1, 12);
    std::uniform_int_distribution<int> Place(-int(ArenaHalfSize / VoxelSize), int(ArenaHalfSize / VoxelSize));
    const FVector Half(Cells(Random) * VoxelSize / 2, Cells(Random) * VoxelSize / 2, Cells(Random) * VoxelSize * 2);
    return FBoxSpec{FVector(Place(Random) * VoxelSize, Place(Random) * VoxelSize, Half.Z), Half};
}
}
