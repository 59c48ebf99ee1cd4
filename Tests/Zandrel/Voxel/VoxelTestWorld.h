#pragma once

// A headless world for the voxel tests, and a from-scratch model of what a volume's chunks
// must hold, computed from its grid alone.
#include "CoreMinimal.h"
#include "Harness/EngineTestHarness.h"
#include "ZDVoxelVolume.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class AZDDebrisSystem;

class VoxelWorld : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    UWorld* World() const;
    AZDVoxelVolume* SpawnVolume(const FVector& Corner = FVector::ZeroVector);
    AZDVoxelVolume* SpawnSolid(const FIntVector& Size, const FVector& Corner = FVector::ZeroVector,
                               const FLinearColor& Color = FLinearColor(0.2f, 0.6f, 1.0f, 1.0f));
    // The world's debris system if one exists, without creating it.
    AZDDebrisSystem* FindDebris() const;
    int32 CountDebrisPieces() const;

    FEngineTestHarness Harness;

private:
    // Stand-ins for the cube and the game materials while the engine has no loader for them.
    void InstallAssetStandIns();
    bool bMaterialStandIn = false;
    bool bMeshStandIn = false;
};

// One merged collider box in voxel coordinates, [Min, Max) per axis.
struct FVoxelBox
{
    FIntVector Min;
    FIntVector Max;
    bool operator==(const FVoxelBox& Other) const { return Min == Other.Min && Max == Other.Max; }
};
std::ostream& operator<<(std::ostream& Out, const FVoxelBox& Box);

// The chunk's colliders read back into voxel boxes; fails the test on a box that is not
// voxel-aligned.
std::vector<FVoxelBox> ReadBoxes(const AZDVoxelVolume& Volume, int32 ChunkIndex);

// Checks every chunk of the volume against its grid: instances are exactly the exposed solid
// voxels in visit order with the right custom data, and the boxes are disjoint and cover
// exactly the solid voxels. Returns an empty string when everything holds.
std::string CheckChunksAgainstGrid(const AZDVoxelVolume& Volume);

// A value snapshot of everything a rebuild can change.
struct FVolumeSnapshot
{
    int32 VoxelCount = 0;
    TArray<uint8> Cells;
    std::vector<std::vector<FTransform>> Instances;
    std::vector<std::vector<float>> CustomData;
    std::vector<std::vector<const void*>> Colliders;
    std::vector<std::vector<FVoxelBox>> Boxes;
};
FVolumeSnapshot TakeSnapshot(const AZDVoxelVolume& Volume);
bool SnapshotsEqual(const FVolumeSnapshot& A, const FVolumeSnapshot& B);
