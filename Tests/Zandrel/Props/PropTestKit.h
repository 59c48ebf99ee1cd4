#pragma once

// Reading back what a prop builder spawned: the volumes new since a mark, their grid cells in
// world space, and the sample a voxel was built from (colour before the brightness jitter).
#include "CoreMinimal.h"
#include "EngineUtils.h"
#include "VoxelTestWorld.h"
#include "ZDVoxelVolume.h"

#include <set>

inline TArray<AZDVoxelVolume*> VolumesOf(UWorld* World)
{
    TArray<AZDVoxelVolume*> Volumes;
    for (TActorIterator<AZDVoxelVolume> It(World); It; ++It)
    {
        Volumes.Add(*It);
    }
    return Volumes;
}

// The volumes spawned after Before was taken, in spawn order.
inline TArray<AZDVoxelVolume*> NewVolumes(UWorld* World, const TArray<AZDVoxelVolume*>& Before)
{
    TArray<AZDVoxelVolume*> Result;
    for (AZDVoxelVolume* Volume : VolumesOf(World))
    {
        if (!Before.Contains(Volume))
        {
            Result.Add(Volume);
        }
    }
    return Result;
}

inline FIntVector GridOrigin(const AZDVoxelVolume& Volume)
{
    const FVector Location = Volume.GetActorLocation();
    return FIntVector(int32(FMath::RoundToDouble(Location.X / Volume.VoxelSize)),
                      int32(FMath::RoundToDouble(Location.Y / Volume.VoxelSize)),
                      int32(FMath::RoundToDouble(Location.Z / Volume.VoxelSize)));
}

inline int32 CellIndex(const AZDVoxelVolume& Volume, int32 X, int32 Y, int32 Z)
{
    return X + Volume.Grid.SizeX * (Y + Volume.Grid.SizeY * Z);
}

// The colour a shaped volume stores for a sample colour at a voxel: the volume's brightness
// jitter, modelled here from scratch.
inline FColor StoredColor(const AZDVoxelVolume& Volume, int32 X, int32 Y, int32 Z, const FColor& Sample)
{
    const uint32 Hash = (Volume.GetUniqueID() * 0x9E3779B1u) ^ (uint32(X) * 73856093u) ^ (uint32(Z) * 83492791u) ^
                        (uint32(Y) * 19349663u);
    const float K = 0.92f + 0.00016f * float(Hash % 1000u);
    const FLinearColor Base(FColor(Sample.R, Sample.G, Sample.B, 255));
    return FLinearColor(K * Base.R, K * Base.G, K * Base.B, K).ToFColor(true);
}

inline bool HasColor(const AZDVoxelVolume& Volume, int32 X, int32 Y, int32 Z, const FColor& Sample)
{
    const int32 Index = CellIndex(Volume, X, Y, Z);
    return Volume.Grid.IsSolid(X, Y, Z) && Volume.VoxelColors[Index] == StoredColor(Volume, X, Y, Z, Sample);
}

inline int32 CountWithGlow(const AZDVoxelVolume& Volume, float Glow)
{
    int32 Count = 0;
    for (int32 Index = 0; Index < Volume.Grid.Cells.Num(); ++Index)
    {
        Count += Volume.Grid.Cells[Index] != 0 && Volume.VoxelValues[Index] == Glow ? 1 : 0;
    }
    return Count;
}
