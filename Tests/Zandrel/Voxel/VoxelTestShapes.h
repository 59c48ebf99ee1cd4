#pragma once

// Shape functions the voxel tests and benchmarks build from.
#include "CoreMinimal.h"
#include "ZDVoxelVolume.h"

namespace VoxelTestShapes
{
inline uint32 CellHash(int32 X, int32 Y, int32 Z)
{
    return (uint32(X) * 2654435761u) ^ (uint32(Y) * 40503u + 17u) ^ (uint32(Z) * 2246822519u);
}

// White noise: about two voxels in three solid, four palette colours, some glowing voxels. The
// worst case for instances and merged boxes.
inline FZDVoxelSample Scattered(int32 X, int32 Y, int32 Z)
{
    const uint32 Hash = CellHash(X, Y, Z);
    FZDVoxelSample Sample;
    Sample.bSolid = (Hash >> 7) % 3 != 0;
    static const FColor Palette[] = {FColor(250, 40, 90), FColor(30, 220, 140), FColor(90, 90, 255),
                                     FColor(255, 200, 20)};
    Sample.Color = Palette[(Hash >> 12) % 4];
    Sample.Value = (Hash >> 20) % 7 == 0 ? 5.0f : 0.0f;
    return Sample;
}

// A rough rock as shaped props have it: a bumpy top, pock marks near the surface, solid inside,
// noisy per-voxel colours and some glow.
inline FZDVoxelSample Rough(int32 X, int32 Y, int32 Z)
{
    const uint32 Column = CellHash(X / 3, Y / 3, 0);
    const int32 Height = 20 + int32(Column % 9) + int32(CellHash(X, Y, 1) % 3);
    const bool bPock = Z >= Height - 2 && CellHash(X, Y, Z) % 11 == 0;
    FZDVoxelSample Sample;
    Sample.bSolid = Z < Height && !bPock;
    static const FColor Palette[] = {FColor(120, 110, 100), FColor(135, 120, 105), FColor(100, 95, 90),
                                     FColor(150, 140, 120)};
    Sample.Color = Palette[(CellHash(X, Y, Z) >> 12) % 4];
    Sample.Value = (CellHash(X, Y, Z) >> 20) % 31 == 0 ? 3.0f : 0.0f;
    return Sample;
}
}
