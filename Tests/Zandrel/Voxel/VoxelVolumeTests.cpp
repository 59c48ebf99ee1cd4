// Building voxel volumes: chunks, instances with their custom data, merged colliders, colours.
#include "VoxelTestWorld.h"

#include "Components/BoxComponent.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "UObject/UObjectGlobals.h"
#include "Zandrel.h"

namespace
{
// One row of the solid build table. The three lists are indexed by chunk index, which runs along x
// first, then y, then z.
struct FSolidBuildCase
{
    const char* Name;
    FIntVector Size;
    FIntVector Chunks;
    std::vector<int32> InstancesPerChunk;
    std::vector<int32> EdgesPerChunk;
    std::vector<std::vector<FVoxelBox>> BoxesPerChunk;
};

// Fits solid builds, which store one float per instance. With per-voxel colours it would also
// count colour channels that happen to be 1.
int32 CountEdgeFlags(const UInstancedStaticMeshComponent* Chunk)
{
    int32 Edges = 0;
    for (const float Flag : Chunk->PerInstanceSMCustomData)
    {
        Edges += Flag == 1.0f ? 1 : 0;
    }
    return Edges;
}

// Builds a filled sample with full alpha. Shapes return a default FZDVoxelSample for an empty
// cell.
FZDVoxelSample Solid(uint8 R, uint8 G, uint8 B, float Value = 0.0f)
{
    FZDVoxelSample Sample;
    Sample.bSolid = true;
    Sample.Color = FColor(R, G, B, 255);
    Sample.Value = Value;
    return Sample;
}
}

using VoxelBuild = VoxelWorld;

// The counts follow from the shape. In 4x4x4 the inner 2x2x2 is hidden, so 64 - 8 = 56 instances;
// 8 corners and 12 edges of 2 voxels give 32 flags. In 64x40x3 the first chunk hides 31 * 31
// voxels of its middle layer, so 3072 - 961 = 2111; its flags are 63 on the top, 63 on the bottom
// and 1 at the outer corner between them. A zero size gives zero chunks on that axis and one or
// more on the others.
TEST_F(VoxelBuild, SolidBuildsGiveTheExpectedChunksInstancesEdgeFlagsAndBoxes)
{
    const std::vector<FSolidBuildCase> Cases = {
        {"4x4x4", {4, 4, 4}, {1, 1, 1}, {56}, {32}, {{{{0, 0, 0}, {4, 4, 4}}}}},
        {"1x1x1", {1, 1, 1}, {1, 1, 1}, {1}, {1}, {{{{0, 0, 0}, {1, 1, 1}}}}},
        // Both voxels of the thin wall see a y face; the chunk seam at x 32 is no face.
        {"40x2x30", {40, 2, 30}, {2, 1, 1}, {1920, 480}, {184, 88},
         {{{{0, 0, 0}, {32, 2, 30}}}, {{{32, 0, 0}, {40, 2, 30}}}}},
        {"33x1x1", {33, 1, 1}, {2, 1, 1}, {32, 1}, {32, 1}, {{{{0, 0, 0}, {32, 1, 1}}}, {{{32, 0, 0}, {33, 1, 1}}}}},
        {"64x40x3", {64, 40, 3}, {2, 2, 1}, {2111, 2111, 551, 551}, {127, 127, 79, 79},
         {{{{0, 0, 0}, {32, 32, 3}}},
          {{{32, 0, 0}, {64, 32, 3}}},
          {{{0, 32, 0}, {32, 40, 3}}},
          {{{32, 32, 0}, {64, 40, 3}}}}},
        {"0x5x5", {0, 5, 5}, {0, 1, 1}, {}, {}, {}},
        {"6x0x2", {6, 0, 2}, {1, 0, 1}, {}, {}, {}},
    };
    // Volumes of earlier cases stay in the world at the same spot. That does not matter here,
    // since each check goes through the volume's own pointer.
    for (const FSolidBuildCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        AZDVoxelVolume* Volume = SpawnSolid(Case.Size);
        ASSERT_NE(Volume, nullptr);
        EXPECT_EQ(Volume->ChunksX, Case.Chunks.X);
        EXPECT_EQ(Volume->ChunksY, Case.Chunks.Y);
        EXPECT_EQ(Volume->ChunksZ, Case.Chunks.Z);
        const int32 Cells = Case.Size.X * Case.Size.Y * Case.Size.Z;
        EXPECT_EQ(Volume->VoxelCount, Cells);
        EXPECT_EQ(Volume->InitialCount, Cells);
        EXPECT_FALSE(Volume->bPerVoxelColor);
        EXPECT_EQ(Volume->VoxelSize, 10.0f);
        // Fatal, because the loop below uses the chunk number to index the expected lists.
        ASSERT_EQ(Volume->GetChunks().Num(), int32(Case.InstancesPerChunk.size()));
        for (int32 Chunk = 0; Chunk < Volume->GetChunks().Num(); ++Chunk)
        {
            const UInstancedStaticMeshComponent* Mesh = Volume->GetChunks()[Chunk];
            EXPECT_EQ(Mesh->GetInstanceCount(), Case.InstancesPerChunk[Chunk]) << "chunk " << Chunk;
            EXPECT_EQ(CountEdgeFlags(Mesh), Case.EdgesPerChunk[Chunk]) << "chunk " << Chunk;
            // Vector equality compares order too, so the boxes must come out in the order listed.
            EXPECT_EQ(ReadBoxes(*Volume, Chunk), Case.BoxesPerChunk[Chunk]) << "chunk " << Chunk;
            EXPECT_EQ(Mesh->GetMaterial(0), Volume->GetMaterial());
            EXPECT_EQ(Mesh->GetStaticMesh(), GetCubeMesh());
            // The mesh is for drawing; blocking is left to the box colliders, so its own collision
            // has to be off.
            EXPECT_FALSE(Mesh->CastShadow);
            EXPECT_FALSE(Mesh->IsCollisionEnabled());
        }
        // The table pins totals, while this checks each instance and voxel, such as where the
        // flagged instances sit.
        EXPECT_EQ(CheckChunksAgainstGrid(*Volume), "");
        // The volume stands at the origin, so its far corner is size times 10 units. For 0x5x5 the
        // box is flat, (0,50,50) at its far corner, yet must still be valid.
        const FBox Bounds = Volume->GetBounds();
        EXPECT_TRUE(Bounds.IsValid);
        EXPECT_EQ(Bounds.Max, FVector(Case.Size.X, Case.Size.Y, Case.Size.Z) * 10.0);
    }
}

// The spawn corner is away from the origin so that relative and world positions differ and cannot
// be mixed up unnoticed.
TEST_F(VoxelBuild, CollidersAreBlockAllHiddenBoxesPlacedInVoxelUnits)
{
    AZDVoxelVolume* Volume = SpawnSolid({4, 2, 3}, FVector(100.0, 200.0, 300.0));
    ASSERT_EQ(Volume->GetChunkColliders().Num(), 1);
    ASSERT_EQ(Volume->GetChunkColliders()[0].Num(), 1);
    const UBoxComponent* Box = Volume->GetChunkColliders()[0][0];
    // 4x2x3 voxels at size 10 measure 40x20x30 units. Half of that is the extent and, as the box
    // starts at the volume's corner, also its relative centre.
    EXPECT_EQ(Box->GetRelativeLocation(), FVector(20.0, 10.0, 15.0));
    EXPECT_EQ(Box->GetUnscaledBoxExtent(), FVector(20.0, 10.0, 15.0));
    EXPECT_EQ(Box->GetComponentLocation(), FVector(120.0, 210.0, 315.0));
    EXPECT_EQ(Box->GetCollisionProfileName(), FName(TEXT("BlockAll")));
    EXPECT_TRUE(Box->bHiddenInGame);
    EXPECT_TRUE(Box->IsRegistered());
    EXPECT_EQ(Box->GetOwner(), Volume);
}

// A box takes the longest x run from the first free voxel, then adds whole rows in y, then whole
// layers in z. All shapes fit in one chunk, so reading chunk 0 sees every box.
TEST_F(VoxelBuild, GreedyMergeGrowsAlongXThenYThenZInVisitOrder)
{
    struct FShapeCase
    {
        const char* Name;
        FIntVector Size;
        std::vector<FIntVector> Holes;
        std::vector<FVoxelBox> Boxes;
    };
    // In the last case the first row takes (0,0) to (3,1). At y 1 the runs at x 0 and x 2 are one
    // voxel wide and both grow to y 3, which leaves (1,2) for a box of its own.
    const std::vector<FShapeCase> Cases = {
        // The missing corner stops the first box from taking the second row.
        {"3x2x1 less (2,1,0)", {3, 2, 1}, {{2, 1, 0}}, {{{0, 0, 0}, {3, 1, 1}}, {{0, 1, 0}, {2, 2, 1}}}},
        // The top layer lacks one voxel, so the first box keeps to the bottom layer.
        {"2x2x2 less (1,1,1)", {2, 2, 2}, {{1, 1, 1}},
         {{{0, 0, 0}, {2, 2, 1}}, {{0, 0, 1}, {2, 1, 2}}, {{0, 1, 1}, {1, 2, 2}}}},
        // A hole in the middle column splits x runs; y growth needs the whole run.
        {"3x3x1 less centre", {3, 3, 1}, {{1, 1, 0}},
         {{{0, 0, 0}, {3, 1, 1}}, {{0, 1, 0}, {1, 3, 1}}, {{2, 1, 0}, {3, 3, 1}}, {{1, 2, 0}, {2, 3, 1}}}},
    };
    for (const FShapeCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        AZDVoxelVolume* Volume = SpawnVolume();
        Volume->BuildShaped(
            Case.Size,
            [&Case](int32 X, int32 Y, int32 Z)
            {
                for (const FIntVector& Hole : Case.Holes)
                {
                    if (Hole == FIntVector(X, Y, Z))
                    {
                        return FZDVoxelSample();
                    }
                }
                return Solid(200, 100, 50);
            },
            false, 10.0f);
        // Checks the exact boxes and their order; the model check after it would accept any other
        // disjoint cover.
        EXPECT_EQ(ReadBoxes(*Volume, 0), Case.Boxes);
        EXPECT_EQ(CheckChunksAgainstGrid(*Volume), "");
    }
}

// Recomputes the stored colours independently, so a change to the jitter formula in the volume has
// to be repeated here.
TEST_F(VoxelBuild, ShapedBuildStoresJitteredColoursValuesAndTheirAverage)
{
    AZDVoxelVolume* Volume = SpawnVolume(FVector(0.0, 0.0, 50.0));
    int32 Calls = 0;
    std::vector<FIntVector> Order;
    Volume->BuildShaped(
        {3, 2, 2},
        [&](int32 X, int32 Y, int32 Z)
        {
            // Recording the coordinates shows both how often the shape is called and in which
            // order, which matters for shapes that carry state.
            ++Calls;
            Order.push_back(FIntVector(X, Y, Z));
            // Empties four of the twelve cells: (0,0,0), (2,1,0), (2,0,1) and (1,1,1). Eight stay
            // solid.
            if ((X + Y + Z) % 3 == 0)
            {
                return FZDVoxelSample();
            }
            return X == 0 ? Solid(255, 128, 16, 3.0f) : Solid(40, 200, 90);
        },
        true, 5.0f);

    EXPECT_EQ(Calls, 12);
    ASSERT_EQ(Order.size(), 12u);
    // With size 3x2x2, call 1 steps in x, call 3 starts the next row and call 6 the next layer, so
    // x runs fastest.
    EXPECT_EQ(Order[1], FIntVector(1, 0, 0));
    EXPECT_EQ(Order[3], FIntVector(0, 1, 0));
    EXPECT_EQ(Order[6], FIntVector(0, 0, 1));
    EXPECT_TRUE(Volume->bPerVoxelColor);
    EXPECT_EQ(Volume->VoxelSize, 5.0f);
    EXPECT_EQ(Volume->GetMaterial(), nullptr);

    // The object's ID seeds the jitter, so expected colours differ between volumes and must be
    // computed at run time.
    const uint32 ObjectIndex = Volume->GetUniqueID();
    int32 Solids = 0;
    FLinearColor Sum(0.0f, 0.0f, 0.0f, 0.0f);
    for (int32 Z = 0; Z < 2; ++Z)
    {
        for (int32 Y = 0; Y < 2; ++Y)
        {
            for (int32 X = 0; X < 3; ++X)
            {
                const int32 Index = Volume->Grid.Index(X, Y, Z);
                if ((X + Y + Z) % 3 == 0)
                {
                    EXPECT_EQ(Volume->Grid.Cells[Index], 0);
                    // An empty cell stores zero in all four channels, alpha included.
                    EXPECT_EQ(Volume->VoxelColors[Index], FColor(0, 0, 0, 0));
                    continue;
                }
                const uint32 Hash = (ObjectIndex * 0x9E3779B1u) ^ (uint32(X) * 73856093u) ^ (uint32(Z) * 83492791u) ^
                                    (uint32(Y) * 19349663u);
                // Hash % 1000 runs from 0 to 999, so the brightness factor runs from 0.92 to about
                // 1.08.
                const float K = 0.92f + 0.00016f * float(Hash % 1000u);
                const FColor Source = X == 0 ? FColor(255, 128, 16, 255) : FColor(40, 200, 90, 255);
                const FLinearColor Base(Source);
                // The factor is applied in linear space and to alpha as well. Red 255 can rise
                // above 1 here; converting to FColor clamps it.
                const FLinearColor Lit(K * Base.R, K * Base.G, K * Base.B, K * 255.0f / 255.0f);
                EXPECT_EQ(Volume->Grid.Cells[Index], 1);
                EXPECT_EQ(Volume->VoxelColors[Index], Lit.ToFColor(true)) << X << "," << Y << "," << Z;
                EXPECT_EQ(Volume->VoxelValues[Index], X == 0 ? 3.0f : 0.0f);
                // The average is taken over the linear colours before clamping and rounding to
                // bytes. Summing the stored FColors would give a slightly different result.
                Sum += Lit;
                ++Solids;
            }
        }
    }
    EXPECT_EQ(Volume->VoxelCount, Solids);
    EXPECT_EQ(Volume->InitialCount, Solids);
    // Allows a few units of float rounding, unlike the exact checks on single voxels.
    EXPECT_FLOAT_EQ(Volume->Color.R, Sum.R / float(Solids));
    EXPECT_FLOAT_EQ(Volume->Color.G, Sum.G / float(Solids));
    EXPECT_FLOAT_EQ(Volume->Color.B, Sum.B / float(Solids));
    ASSERT_EQ(Volume->GetChunks().Num(), 1);
    EXPECT_EQ(Volume->GetChunks()[0]->GetNumCustomDataFloats(), 4);
    EXPECT_TRUE(Volume->GetChunks()[0]->CastShadow);
    EXPECT_EQ(CheckChunksAgainstGrid(*Volume), "");
}

// Shape, size and source colour are the same, and the spawn position takes no part in the hash, so
// the object ID is what sets the two colour arrays apart.
TEST_F(VoxelBuild, SameShapeInTwoVolumesGetsDifferentJitter)
{
    auto Shape = [](int32, int32, int32) { return Solid(120, 120, 120); };
    AZDVoxelVolume* First = SpawnVolume();
    AZDVoxelVolume* Second = SpawnVolume(FVector(500.0, 0.0, 0.0));
    First->BuildShaped({8, 8, 8}, Shape, false, 10.0f);
    Second->BuildShaped({8, 8, 8}, Shape, false, 10.0f);
    EXPECT_NE(First->VoxelColors, Second->VoxelColors);
}

// An unusable voxel size yields an empty volume even if the shape is solid everywhere, and the
// volume must still end up with a positive size that later divisions can use.
TEST_F(VoxelBuild, ShapedBuildsWithoutSolidVoxelsOrWithoutVoxelSizeAreEmptyAndWhite)
{
    struct FEmptyCase
    {
        const char* Name;
        FIntVector Size;
        float VoxelSize;
        bool bAllSolid;
    };
    // NaN has its own row because it compares false with everything, so a plain test for size <= 0
    // would let it through.
    const FEmptyCase Cases[] = {
        {"no solid voxel", {5, 5, 5}, 10.0f, false},
        {"voxel size 0", {5, 5, 5}, 0.0f, true},
        {"negative voxel size", {5, 5, 5}, -4.0f, true},
        {"NaN voxel size", {5, 5, 5}, std::nanf(""), true},
    };
    for (const FEmptyCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        AZDVoxelVolume* Volume = SpawnVolume();
        const bool bAllSolid = Case.bAllSolid;
        Volume->BuildShaped(
            Case.Size, [bAllSolid](int32, int32, int32) { return bAllSolid ? Solid(9, 9, 9) : FZDVoxelSample(); },
            false, Case.VoxelSize);
        EXPECT_EQ(Volume->VoxelCount, 0);
        EXPECT_EQ(Volume->InitialCount, 0);
        EXPECT_EQ(Volume->Color, FLinearColor(1.0f, 1.0f, 1.0f, 1.0f));
        // Also fails for NaN, since NaN > 0 is false.
        EXPECT_TRUE(Volume->VoxelSize > 0.0f);
        // Totals are used because the number of chunks is left open here; chunks may exist as long
        // as they hold nothing.
        int32 Instances = 0;
        int32 Boxes = 0;
        for (int32 Chunk = 0; Chunk < Volume->GetChunks().Num(); ++Chunk)
        {
            Instances += Volume->GetChunks()[Chunk]->GetInstanceCount();
            Boxes += Volume->GetChunkColliders()[Chunk].Num();
        }
        EXPECT_EQ(Instances, 0);
        EXPECT_EQ(Boxes, 0);
        // Carving must cope with an empty volume and report that nothing was removed.
        EXPECT_EQ(Volume->Carve(FVector(25.0, 25.0, 25.0), 100.0f, FVector(1.0, 0.0, 0.0), 10), 0);
    }
}

// Covers both kinds of volume: a solid one forwards colour and glow to its dynamic material, while
// a shaped one has no material and just updates its fields.
TEST_F(VoxelBuild, SetColorUpdatesTheGlowingMaterialAndKeepsGlowWhenNegative)
{
    AZDVoxelVolume* Volume = SpawnSolid({2, 2, 2});
    Volume->SetColor(FLinearColor(1.0f, 0.0f, 0.0f, 1.0f), 12.0f);
    EXPECT_EQ(Volume->Color, FLinearColor(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(Volume->EdgeGlow, 12.0f);
    // A negative glow means keep the current one, so the colour changes and the 12 from the call
    // before remains.
    Volume->SetColor(FLinearColor(0.0f, 1.0f, 0.0f, 1.0f), -1.0f);
    EXPECT_EQ(Volume->EdgeGlow, 12.0f);
    // Read back from the material itself, since correct fields on the volume would not show that
    // the values were passed on.
    UMaterialInstanceDynamic* Material = Volume->GetMaterial();
    ASSERT_NE(Material, nullptr);
    FLinearColor Color;
    float Glow = 0.0f;
    ASSERT_TRUE(Material->GetVectorParameterValue(FName(TEXT("Color")), Color));
    ASSERT_TRUE(Material->GetScalarParameterValue(FName(TEXT("EdgeGlow")), Glow));
    EXPECT_EQ(Color, FLinearColor(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(Glow, 12.0f);

    AZDVoxelVolume* Shaped = SpawnVolume();
    Shaped->BuildShaped({2, 2, 2}, [](int32, int32, int32) { return Solid(10, 20, 30); }, false, 10.0f);
    // The glow of a shaped volume is read rather than assumed, so the check does not depend on its
    // default.
    const float ShapedGlow = Shaped->EdgeGlow;
    Shaped->SetColor(FLinearColor(0.5f, 0.5f, 0.5f, 1.0f), -1.0f);
    EXPECT_EQ(Shaped->Color, FLinearColor(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(Shaped->EdgeGlow, ShapedGlow);
    EXPECT_EQ(Shaped->GetMaterial(), nullptr);
}

// Components and materials live on only while something the collector can see refers to them. The
// test collects with finished volumes in the world and then uses them again.
TEST_F(VoxelBuild, ChunksCollidersAndMaterialsSurviveGarbageCollection)
{
    AZDVoxelVolume* Wall = SpawnSolid({40, 3, 5});
    AZDVoxelVolume* Shaped = SpawnVolume(FVector(0.0, 500.0, 0.0));
    // Alternate x slices are solid, at x 1 and 3, so this volume has several colliders to lose,
    // while the wall spans two chunks.
    Shaped->BuildShaped({5, 5, 5}, [](int32 X, int32, int32) { return X % 2 ? Solid(1, 2, 3) : FZDVoxelSample(); }, false,
                        10.0f);
    // A weak pointer does not keep the material alive, so it stays valid only if something else,
    // such as the volume, holds a reference.
    const TWeakObjectPtr<UMaterialInstanceDynamic> Material(Wall->GetMaterial());
    CollectGarbage();
    for (const AZDVoxelVolume* Volume : {Wall, Shaped})
    {
        ASSERT_TRUE(IsValid(Volume));
        for (int32 Chunk = 0; Chunk < Volume->GetChunks().Num(); ++Chunk)
        {
            EXPECT_TRUE(IsValid(Volume->GetChunks()[Chunk]));
            for (const UBoxComponent* Box : Volume->GetChunkColliders()[Chunk])
            {
                EXPECT_TRUE(IsValid(Box));
            }
        }
        EXPECT_EQ(CheckChunksAgainstGrid(*Volume), "");
    }
    EXPECT_TRUE(Material.IsValid());
    // The wall measures 400x30x50 units and the point is its middle. Carving after the collection
    // shows that the surviving parts can still be rebuilt, not just that their pointers are valid.
    EXPECT_GT(Wall->Carve(FVector(200.0, 15.0, 25.0), 20.0f, FVector(1.0, 0.0, 0.0), 5), 0);
    EXPECT_EQ(CheckChunksAgainstGrid(*Wall), "");
}
