/*
 * Starts an engine world for a voxel test, spawns volumes into it, and judges a built volume by
 * recomputing its chunks from the grid. SetUp must succeed before a spawn or a debris lookup,
 * because these use the harness world without a null check. CheckChunksAgainstGrid drives the
 * model: it works out a chunk's voxel range, checks the instances, then the colliders, and passes
 * back the first mismatch as text. ReadBoxes turns colliders into voxel boxes for that check, for
 * snapshots and for tests. Snapshots need no model; they compare a volume with an earlier state.
 */
#include "VoxelTestWorld.h"

#include "Components/BoxComponent.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "Engine/StaticMesh.h"
#include "Materials/Material.h"
#include "Materials/MaterialInterface.h"
#include "UObject/UObjectGlobals.h"
#include "ZDDebrisSystem.h"

#include <cmath>
#include <sstream>

void VoxelWorld::SetUp()
{
    ASSERT_TRUE(Harness.IsReady()) << Harness.GetError().ToUtf8();
    ASSERT_TRUE(Harness.StartMap(TEXT("Main")));
    ASSERT_NE(World(), nullptr);
    InstallAssetStandIns();
}

void VoxelWorld::TearDown()
{
    // Loaders are registered through static calls, so destroying the fixture does not undo them.
    // The flags limit the cleanup to loaders this fixture added.
    if (bMaterialStandIn)
    {
        FAssetLoaders::Unregister(UMaterialInterface::StaticClass());
    }
    if (bMeshStandIn)
    {
        FAssetLoaders::Unregister(UStaticMesh::StaticClass());
    }
}

void VoxelWorld::InstallAssetStandIns()
{
    // A miss is an expected outcome of these probes, so the flags keep it out of the log.
    const uint32 Quiet = LOAD_NoWarn | LOAD_Quiet;
    if (!StaticLoadObject(UMaterialInterface::StaticClass(), nullptr, TEXT("/Game/Materials/M_Zandrel.M_Zandrel"),
                          nullptr, Quiet))
    {
        bMaterialStandIn = true;
        // The loader ignores the path and returns a fresh material per call. Its parameters give
        // dynamic instances something to override; the SetColor test reads Color and EdgeGlow back
        // by these names.
        FAssetLoaders::Register(UMaterialInterface::StaticClass(),
                                [](const FString&) -> UObject*
                                {
                                    UMaterial* Material = NewObject<UMaterial>(GetTransientPackage());
                                    Material->VectorParameters.Add(FName(TEXT("Color")), FLinearColor::White);
                                    Material->ScalarParameters.Add(FName(TEXT("EdgeGlow")), 0.0f);
                                    Material->ScalarParameters.Add(FName(TEXT("FillGlow")), 0.0f);
                                    return Material;
                                });
    }
    // Probed apart from the material, since one asset may load while the other does not.
    if (!StaticLoadObject(UStaticMesh::StaticClass(), nullptr, TEXT("/Engine/BasicShapes/Cube.Cube"), nullptr, Quiet))
    {
        bMeshStandIn = true;
        FAssetLoaders::Register(UStaticMesh::StaticClass(),
                                [](const FString&) -> UObject* { return NewObject<UStaticMesh>(GetTransientPackage()); });
    }
}

UWorld* VoxelWorld::World() const
{
    return Harness.GetWorld();
}

// The volume comes back unbuilt; the caller still has to run BuildSolid or BuildShaped on it.
AZDVoxelVolume* VoxelWorld::SpawnVolume(const FVector& Corner)
{
    return World()->SpawnActor<AZDVoxelVolume>(Corner, FRotator::ZeroRotator);
}

// Returns null without building when the spawn fails, so callers should assert on the result
// first.
AZDVoxelVolume* VoxelWorld::SpawnSolid(const FIntVector& Size, const FVector& Corner, const FLinearColor& Color)
{
    AZDVoxelVolume* Volume = SpawnVolume(Corner);
    if (Volume)
    {
        Volume->BuildSolid(Size, Color, 6.0f);
    }
    return Volume;
}

// The loop body returns at once, so this yields the first debris system the iterator meets, or
// null when there is none.
AZDDebrisSystem* VoxelWorld::FindDebris() const
{
    for (TActorIterator<AZDDebrisSystem> It(World()); It; ++It)
    {
        return *It;
    }
    return nullptr;
}

// Sums the pieces over all groups. A world without a debris system counts as zero pieces, so a
// test can call this before anything has broken off.
int32 VoxelWorld::CountDebrisPieces() const
{
    const AZDDebrisSystem* Debris = FindDebris();
    if (!Debris)
    {
        return 0;
    }
    int32 Count = 0;
    for (const TArray<FZDDebrisPiece>& Pieces : Debris->GetGroupPieces())
    {
        Count += Pieces.Num();
    }
    return Count;
}

// Prints the half-open form, such as [(0,0,0)-(4,4,4)), in which the second corner lies just
// outside the box.
std::ostream& operator<<(std::ostream& Out, const FVoxelBox& Box)
{
    return Out << "[(" << Box.Min.X << "," << Box.Min.Y << "," << Box.Min.Z << ")-(" << Box.Max.X << "," << Box.Max.Y
               << "," << Box.Max.Z << "))";
}

namespace
{
// Converts a length to a voxel coordinate. bAligned is and-ed, so one flag can gather several
// calls and stays false after the first miss. With size 10, 320 gives 32 and stays aligned; 325
// gives 32.5, which rounds to 33 and clears the flag.
int32 ToVoxel(double Units, float VoxelSize, bool& bAligned)
{
    const double Voxels = Units / VoxelSize;
    const double Rounded = std::round(Voxels);
    bAligned = bAligned && std::abs(Voxels - Rounded) < 1e-6;
    return int32(Rounded);
}

// Voxels of one chunk in grid coordinates, Min included and Max excluded.
struct FChunkRange
{
    FIntVector Min;
    FIntVector Max;
};

// Chunks at the far sides are cut to the grid. With chunk size 32 and a grid 40 wide, chunk 1
// covers x 32 to 40, not 32 to 64.
FChunkRange GetChunkRange(const AZDVoxelVolume& Volume, int32 ChunkX, int32 ChunkY, int32 ChunkZ)
{
    const int32 Size = AZDVoxelVolume::ChunkSize;
    const FIntVector Min(ChunkX * Size, ChunkY * Size, ChunkZ * Size);
    const FIntVector Max(FMath::Min(Min.X + Size, Volume.Grid.SizeX), FMath::Min(Min.Y + Size, Volume.Grid.SizeY),
                         FMath::Min(Min.Z + Size, Volume.Grid.SizeZ));
    return {Min, Max};
}

// Asks the whole grid, not the chunk, so a solid neighbour across a chunk seam hides a face. At
// the border it asks one voxel outside the grid, and relies on IsSolid answering false there.
int32 CountExposedFaces(const FZDVoxelGrid& Grid, int32 X, int32 Y, int32 Z)
{
    const FIntVector Offsets[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    int32 Exposed = 0;
    for (const FIntVector& Offset : Offsets)
    {
        Exposed += Grid.IsSolid(X + Offset.X, Y + Offset.Y, Z + Offset.Z) ? 0 : 1;
    }
    return Exposed;
}

// Walks the chunk's voxels with x fastest, then y, then z, and moves one instance cursor along for
// each exposed solid voxel. Instances are therefore matched by position in the list: the right set
// in another order fails.
std::string CheckInstances(const AZDVoxelVolume& Volume, int32 ChunkIndex, const FChunkRange& Range)
{
    std::ostringstream Error;
    const UInstancedStaticMeshComponent* Chunk = Volume.GetChunks()[ChunkIndex];
    const TArray<FTransform>& Transforms = Chunk->GetInstanceTransforms();
    const int32 NumFloats = Chunk->GetNumCustomDataFloats();
    const int32 ExpectedFloats = Volume.bPerVoxelColor ? 4 : 1;
    // The float count is the stride into the custom data below: four for colour and value, one for
    // the edge flag. It and the array size are checked first so that the later indexing stays in
    // range.
    if (NumFloats != ExpectedFloats)
    {
        Error << "chunk " << ChunkIndex << " has " << NumFloats << " custom floats";
        return Error.str();
    }
    if (Chunk->PerInstanceSMCustomData.Num() != Transforms.Num() * NumFloats)
    {
        Error << "chunk " << ChunkIndex << " custom data size " << Chunk->PerInstanceSMCustomData.Num();
        return Error.str();
    }
    const float VoxelSize = Volume.VoxelSize;
    int32 Instance = 0;
    for (int32 Z = Range.Min.Z; Z < Range.Max.Z; ++Z)
    {
        for (int32 Y = Range.Min.Y; Y < Range.Max.Y; ++Y)
        {
            for (int32 X = Range.Min.X; X < Range.Max.X; ++X)
            {
                if (!Volume.Grid.IsSolid(X, Y, Z))
                {
                    continue;
                }
                const int32 Exposed = CountExposedFaces(Volume.Grid, X, Y, Z);
                if (Exposed == 0)
                {
                    continue;
                }
                // Too few instances must be caught before the list is indexed.
                if (Instance >= Transforms.Num())
                {
                    Error << "chunk " << ChunkIndex << " lacks an instance for voxel " << X << "," << Y << "," << Z;
                    return Error.str();
                }
                const FTransform& Got = Transforms[Instance];
                // An instance sits at the voxel's centre: voxel 0 at size 10 is at 5. The scale is
                // size times 0.01 because the engine cube is 100 units wide, so size 10 gives 0.1.
                const FVector Want((X + 0.5) * VoxelSize, (Y + 0.5) * VoxelSize, (Z + 0.5) * VoxelSize);
                if (!Got.GetLocation().Equals(Want, 1e-9) || !Got.GetScale3D().Equals(FVector(VoxelSize * 0.01f), 1e-9) ||
                    !Got.GetRotation().Equals(FQuat::Identity, 1e-12))
                {
                    Error << "chunk " << ChunkIndex << " instance " << Instance << " is not voxel " << X << "," << Y << ","
                          << Z;
                    return Error.str();
                }
                const float* Data = &Chunk->PerInstanceSMCustomData[Instance * NumFloats];
                if (Volume.bPerVoxelColor)
                {
                    const int32 Cell = Volume.Grid.Index(X, Y, Z);
                    const FLinearColor Linear(Volume.VoxelColors[Cell]);
                    // Exact float comparison: the expected values come from the stored FColor
                    // through the same linear conversion, with no tolerance for another route.
                    if (Data[0] != Linear.R || Data[1] != Linear.G || Data[2] != Linear.B ||
                        Data[3] != Volume.VoxelValues[Cell])
                    {
                        Error << "chunk " << ChunkIndex << " instance " << Instance << " has wrong colour data";
                        return Error.str();
                    }
                }
                else if (Data[0] != (Exposed >= 2 ? 1.0f : 0.0f))
                {
                    Error << "chunk " << ChunkIndex << " instance " << Instance << " has edge flag " << Data[0];
                    return Error.str();
                }
                ++Instance;
            }
        }
    }
    // Instances left over after the walk belong to no exposed voxel, for example a duplicate or
    // one for a hidden voxel.
    if (Instance != Transforms.Num())
    {
        Error << "chunk " << ChunkIndex << " has " << Transforms.Num() << " instances, expected " << Instance;
    }
    return Error.str();
}

// Counts how many boxes cover each voxel of the chunk, then demands one for a solid voxel and zero
// for an empty one. That catches gaps, overlaps and boxes over empty space in one comparison,
// whatever way the boxes were merged.
std::string CheckBoxes(const AZDVoxelVolume& Volume, int32 ChunkIndex, const FChunkRange& Range)
{
    std::ostringstream Error;
    const FIntVector Extent = Range.Max - Range.Min;
    std::vector<int32> Coverage(size_t(Extent.X) * Extent.Y * Extent.Z, 0);
    for (const FVoxelBox& Box : ReadBoxes(Volume, ChunkIndex))
    {
        // Has to come before the counting, since a box outside the range would index past
        // Coverage. Empty or inverted boxes are refused too; they would cover nothing and go
        // unnoticed.
        if (Box.Min.X < Range.Min.X || Box.Min.Y < Range.Min.Y || Box.Min.Z < Range.Min.Z || Box.Max.X > Range.Max.X ||
            Box.Max.Y > Range.Max.Y || Box.Max.Z > Range.Max.Z || Box.Min.X >= Box.Max.X || Box.Min.Y >= Box.Max.Y ||
            Box.Min.Z >= Box.Max.Z)
        {
            Error << "chunk " << ChunkIndex << " box " << Box << " leaves its chunk";
            return Error.str();
        }
        for (int32 Z = Box.Min.Z; Z < Box.Max.Z; ++Z)
        {
            for (int32 Y = Box.Min.Y; Y < Box.Max.Y; ++Y)
            {
                for (int32 X = Box.Min.X; X < Box.Max.X; ++X)
                {
                    // Chunk-local index, x fastest. In a chunk starting at (32,0,0) with extent
                    // (8,2,30), voxel (33,1,2) gives 1 + 8 * (1 + 2 * 2) = 41.
                    const int32 Local =
                        (X - Range.Min.X) + Extent.X * ((Y - Range.Min.Y) + Extent.Y * (Z - Range.Min.Z));
                    ++Coverage[Local];
                }
            }
        }
    }
    for (int32 Z = Range.Min.Z; Z < Range.Max.Z; ++Z)
    {
        for (int32 Y = Range.Min.Y; Y < Range.Max.Y; ++Y)
        {
            for (int32 X = Range.Min.X; X < Range.Max.X; ++X)
            {
                const int32 Local = (X - Range.Min.X) + Extent.X * ((Y - Range.Min.Y) + Extent.Y * (Z - Range.Min.Z));
                const int32 Want = Volume.Grid.IsSolid(X, Y, Z) ? 1 : 0;
                if (Coverage[Local] != Want)
                {
                    Error << "chunk " << ChunkIndex << " voxel " << X << "," << Y << "," << Z << " covered "
                          << Coverage[Local] << " times, solid " << Want;
                    return Error.str();
                }
            }
        }
    }
    return Error.str();
}
}

// Keeps the order of the collider list, which lets tests check the merge order as well as the
// boxes.
std::vector<FVoxelBox> ReadBoxes(const AZDVoxelVolume& Volume, int32 ChunkIndex)
{
    std::vector<FVoxelBox> Boxes;
    for (const UBoxComponent* Box : Volume.GetChunkColliders()[ChunkIndex])
    {
        const FVector Center = Box->GetRelativeLocation();
        const FVector Half = Box->GetUnscaledBoxExtent();
        bool bAligned = true;
        const float Size = Volume.VoxelSize;
        // Low and high corners are centre minus and plus half extent. At size 10, centre 360 and
        // half extent 40 give x 32 to 40.
        const FVoxelBox Read{
            FIntVector(ToVoxel(Center.X - Half.X, Size, bAligned), ToVoxel(Center.Y - Half.Y, Size, bAligned),
                       ToVoxel(Center.Z - Half.Z, Size, bAligned)),
            FIntVector(ToVoxel(Center.X + Half.X, Size, bAligned), ToVoxel(Center.Y + Half.Y, Size, bAligned),
                       ToVoxel(Center.Z + Half.Z, Size, bAligned))};
        // A non-fatal check, so the rounded box is still returned and the remaining colliders are
        // read.
        EXPECT_TRUE(bAligned) << "box " << Read << " is not voxel-aligned";
        Boxes.push_back(Read);
    }
    return Boxes;
}

// Stops at the first mismatch, so the text names one fault even if there are more. A volume with a
// zero chunk count passes when its lists are empty and VoxelCount is 0.
std::string CheckChunksAgainstGrid(const AZDVoxelVolume& Volume)
{
    const int32 NumChunks = Volume.ChunksX * Volume.ChunksY * Volume.ChunksZ;
    // Both lists are indexed by chunk below, so their lengths are settled first.
    if (Volume.GetChunks().Num() != NumChunks || Volume.GetChunkColliders().Num() != NumChunks)
    {
        return "chunk lists do not match the chunk counts";
    }
    // Recounted from the cells, because VoxelCount is kept beside the grid and could drift from
    // it.
    int32 Solid = 0;
    for (const uint8 Cell : Volume.Grid.Cells)
    {
        Solid += Cell ? 1 : 0;
    }
    if (Solid != Volume.VoxelCount)
    {
        return "VoxelCount " + std::to_string(Volume.VoxelCount) + " but " + std::to_string(Solid) + " solid cells";
    }
    for (int32 ChunkZ = 0; ChunkZ < Volume.ChunksZ; ++ChunkZ)
    {
        for (int32 ChunkY = 0; ChunkY < Volume.ChunksY; ++ChunkY)
        {
            for (int32 ChunkX = 0; ChunkX < Volume.ChunksX; ++ChunkX)
            {
                const int32 ChunkIndex = Volume.GetChunkIndex(ChunkX, ChunkY, ChunkZ);
                const FChunkRange Range = GetChunkRange(Volume, ChunkX, ChunkY, ChunkZ);
                std::string Error = CheckInstances(Volume, ChunkIndex, Range);
                if (Error.empty())
                {
                    Error = CheckBoxes(Volume, ChunkIndex, Range);
                }
                if (!Error.empty())
                {
                    return Error;
                }
            }
        }
    }
    return std::string();
}

// Copies the data out, so the snapshot keeps its values while the volume is changed or rebuilt.
FVolumeSnapshot TakeSnapshot(const AZDVoxelVolume& Volume)
{
    FVolumeSnapshot Snapshot;
    Snapshot.VoxelCount = Volume.VoxelCount;
    Snapshot.Cells = Volume.Grid.Cells;
    for (int32 ChunkIndex = 0; ChunkIndex < Volume.GetChunks().Num(); ++ChunkIndex)
    {
        const UInstancedStaticMeshComponent* Chunk = Volume.GetChunks()[ChunkIndex];
        const TArray<FTransform>& Transforms = Chunk->GetInstanceTransforms();
        Snapshot.Instances.emplace_back(Transforms.begin(), Transforms.end());
        const TArray<float>& Data = Chunk->PerInstanceSMCustomData;
        Snapshot.CustomData.emplace_back(Data.begin(), Data.end());
        // Component addresses serve as identity and are not dereferenced. They reveal a collider
        // that was replaced by another with the same box.
        std::vector<const void*> Colliders;
        for (const UBoxComponent* Box : Volume.GetChunkColliders()[ChunkIndex])
        {
            Colliders.push_back(Box);
        }
        Snapshot.Colliders.push_back(Colliders);
        Snapshot.Boxes.push_back(ReadBoxes(Volume, ChunkIndex));
    }
    return Snapshot;
}

bool SnapshotsEqual(const FVolumeSnapshot& A, const FVolumeSnapshot& B)
{
    // The outer instance count is compared here because the loop below indexes B with A's chunk
    // numbers.
    if (A.VoxelCount != B.VoxelCount || A.Cells != B.Cells || A.Instances.size() != B.Instances.size() ||
        A.CustomData != B.CustomData || A.Colliders != B.Colliders || A.Boxes != B.Boxes)
    {
        return false;
    }
    for (size_t Chunk = 0; Chunk < A.Instances.size(); ++Chunk)
    {
        if (A.Instances[Chunk].size() != B.Instances[Chunk].size())
        {
            return false;
        }
        for (size_t Instance = 0; Instance < A.Instances[Chunk].size(); ++Instance)
        {
            // Tolerance 0 asks for unchanged transforms, not merely close ones.
            if (!A.Instances[Chunk][Instance].Equals(B.Instances[Chunk][Instance], 0.0))
            {
                return false;
            }
        }
    }
    return true;
}
