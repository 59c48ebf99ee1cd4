#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "Templates/Function.h"
#include "ZDVoxelVolume.generated.h"

class UBoxComponent;
class UInstancedStaticMeshComponent;
class UMaterialInstanceDynamic;
class UMaterialInterface;
class UWorld;
struct FZDChunkRows;

// Occupancy of a voxel box: 1 solid, 0 empty; cell (x, y, z) at x + SizeX * (y + SizeY * z).
struct FZDVoxelGrid
{
    int32 SizeX = 0;
    int32 SizeY = 0;
    int32 SizeZ = 0;
    TArray<uint8> Cells;

    int32 Index(int32 X, int32 Y, int32 Z) const { return X + SizeX * (Y + SizeY * Z); }
    bool IsInside(int32 X, int32 Y, int32 Z) const
    {
        return X >= 0 && Y >= 0 && Z >= 0 && X < SizeX && Y < SizeY && Z < SizeZ;
    }
    bool IsSolid(int32 X, int32 Y, int32 Z) const { return IsInside(X, Y, Z) && Cells[Index(X, Y, Z)] != 0; }
};

// What a shape function gives for one cell: 8-bit sRGB colour and a glow value for the solid
// material.
struct FZDVoxelSample
{
    bool bSolid = false;
    FColor Color = FColor(0, 0, 0, 0);
    float Value = 0.0f;
};

using FZDVoxelShapeFunction = TFunctionRef<FZDVoxelSample(int32, int32, int32)>;

// The destructible building block: a box of voxels drawn as instanced cubes in chunks of 32³,
// made solid by merged hidden box colliders. Built once, after that it only loses voxels.
UCLASS()
class AZDVoxelVolume : public AActor
{
    GENERATED_BODY()

public:
    static constexpr int32 ChunkSize = 32;

    AZDVoxelVolume();
    ~AZDVoxelVolume() override;

    // Every voxel solid in one colour with the glowing material; voxels stay 10 units.
    void BuildSolid(const FIntVector& Size, const FLinearColor& InColor, float InEdgeGlow);
    // The shape decides per voxel; colours carry a per-voxel brightness jitter. A voxel size of 0
    // or less builds an empty volume.
    void BuildShaped(const FIntVector& Size, FZDVoxelShapeFunction Shape, bool bCastShadow, float InVoxelSize);

    // Removes the solid voxels within a ragged sphere, rebuilds the touched chunks and throws up
    // to MaxDebris pieces against Direction. Returns the voxels removed.
    int32 Carve(const FVector& Center, float Radius, const FVector& Direction, int32 MaxDebris);
    // Carves every volume of the world whose box the sphere reaches, sharing the debris budget.
    static int32 CarveInRadius(UWorld* World, const FVector& Center, float Radius, const FVector& Direction,
                               int32 DebrisBudget);

    // Build steps. A rebuild redraws the chunk's surface voxels and re-merges its colliders from
    // the grid as it is now.
    void InitGrid(const FIntVector& Size, uint8 Fill);
    void CreateChunks(UMaterialInterface* ChunkMaterial, int32 NumCustomData, bool bCastShadow);
    void RebuildChunk(int32 ChunkX, int32 ChunkY, int32 ChunkZ);

    FBox GetBounds() const;
    // A negative glow keeps the current one.
    void SetColor(const FLinearColor& InColor, float InEdgeGlow);

    const TArray<TObjectPtr<UInstancedStaticMeshComponent>>& GetChunks() const { return Chunks; }
    const TArray<TArray<UBoxComponent*>>& GetChunkColliders() const { return ChunkColliders; }
    UMaterialInstanceDynamic* GetMaterial() const { return Material; }
    int32 GetChunkIndex(int32 ChunkX, int32 ChunkY, int32 ChunkZ) const
    {
        return ChunkX + ChunksX * (ChunkY + ChunksY * ChunkZ);
    }

    FZDVoxelGrid Grid;
    int32 ChunksX = 0;
    int32 ChunksY = 0;
    int32 ChunksZ = 0;
    FLinearColor Color = FLinearColor(0.0f, 0.0f, 0.0f, 0.0f);
    float EdgeGlow = 6.0f;
    bool bPerVoxelColor = false;
    float VoxelSize = 10.0f;
    int32 VoxelCount = 0;
    // Solid voxels right after the build; never changes afterwards.
    int32 InitialCount = 0;
    // Per voxel, shaped volumes only.
    TArray<FColor> VoxelColors;
    TArray<float> VoxelValues;

private:
    UPROPERTY(Instanced)
    TArray<TObjectPtr<UInstancedStaticMeshComponent>> Chunks;

public:
    // Per chunk, its merged box colliders in creation order.
    TArray<TArray<UBoxComponent*>> ChunkColliders;

private:
    UPROPERTY()
    TObjectPtr<UMaterialInstanceDynamic> Material;

    void RebuildChunkRange(const FIntVector& First, const FIntVector& Last);
    void RebuildInstances(int32 ChunkIndex, const FZDChunkRows& Rows);
    void RebuildColliders(int32 ChunkIndex, const FZDChunkRows& Rows);
    void PlaceCollider(TArray<UBoxComponent*>& Colliders, int32 Slot, const FIntVector& BoxMin,
                       const FIntVector& BoxMax);
    void ThrowDebris(const FVector& Center, const FVector& Direction, int32 MaxDebris);
};
