// The prop spawners and builders: the facing table, wall mounting, and the shapes whose edges
// are easy to get wrong.
#include "PropTestKit.h"
#include "ZDPropLibrary.h"

#include "Components/InstancedStaticMeshComponent.h"

namespace
{
using PropLibrary = VoxelWorld;

// Builds single props at known grid positions and compares the spawned volumes with worked-out
// origins, sizes, voxel counts and colours. The tests mostly list the volumes before a build and
// read only the new ones afterwards, so several builds can share one world. Many checks index
// those volumes by spawn order, which makes the order in which a builder spawns its parts
// something the tests hold fixed. Colours go through HasColor, which allows for the brightness
// jitter of each voxel.
FZDVoxelSample Marked(const FColor& Color)
{
    FZDVoxelSample Sample;
    Sample.bSolid = true;
    Sample.Color = Color;
    return Sample;
}

// One row of the facing table: the grid size expected after turning a prop 3 wide, 2 deep and 1
// high, and where two opposite corners of its own frame end up.
struct FFacingCase
{
    int32 Facing;
    FIntVector Size;
    // Where the prop's front-left cell (u 0, v 0) and its back-right cell (u 2, v 1) land.
    FIntVector FrontLeft;
    FIntVector BackRight;
};
} // namespace

TEST_F(PropLibrary, FacingTurnsThePropFrameAndSwapsTheFootprint)
{
    // For facing 0 the cell is (2 - u, v), for 1 it is (u, 1 - v), for 2 (v, u) and for 3 (1 - v,
    // 2 - u). So u 2, v 1 under facing 2 lands at (1, 2), and facings 2 and 3 swap width and
    // depth.
    const FFacingCase Cases[] = {
        {0, FIntVector(3, 2, 1), FIntVector(2, 0, 0), FIntVector(0, 1, 0)},
        {1, FIntVector(3, 2, 1), FIntVector(0, 1, 0), FIntVector(2, 0, 0)},
        {2, FIntVector(2, 3, 1), FIntVector(0, 0, 0), FIntVector(1, 2, 0)},
        {3, FIntVector(2, 3, 1), FIntVector(1, 2, 0), FIntVector(0, 0, 0)},
    };
    const FColor Front(255, 0, 0, 255);
    const FColor Back(0, 0, 255, 255);
    for (const FFacingCase& Case : Cases)
    {
        // Only two opposite corners are solid, in different colours, so a mirrored axis moves them
        // to the wrong cells and the voxel count shows that nothing else was filled.
        AZDVoxelVolume* Volume = SpawnFacingShape(World(), 10, 20, 3, 3, 2, 1, Case.Facing, [&](int32 U, int32 V, int32) {
            if (U == 0 && V == 0)
            {
                return Marked(Front);
            }
            return U == 2 && V == 1 ? Marked(Back) : FZDVoxelSample();
        });
        ASSERT_NE(Volume, nullptr);
        SCOPED_TRACE(Case.Facing);
        // The minimum corner stays at the given grid position for all four facings; only the
        // contents turn.
        EXPECT_EQ(Volume->GetActorLocation(), FVector(100.0, 200.0, 30.0));
        EXPECT_EQ(FIntVector(Volume->Grid.SizeX, Volume->Grid.SizeY, Volume->Grid.SizeZ), Case.Size);
        EXPECT_EQ(Volume->VoxelCount, 2);
        EXPECT_TRUE(HasColor(*Volume, Case.FrontLeft.X, Case.FrontLeft.Y, Case.FrontLeft.Z, Front));
        EXPECT_TRUE(HasColor(*Volume, Case.BackRight.X, Case.BackRight.Y, Case.BackRight.Z, Back));
    }
}

TEST_F(PropLibrary, WallPropsPutTheirBackOnTheWallLine)
{
    struct FCase
    {
        const char* Name;
        // Held back as a function so that the prop is built after the volumes have been listed;
        // building it in the table would put it among the old ones.
        TFunction<void()> Build;
        FIntVector Origin;
        FIntVector Size;
    };
    // Facings 0 and 2 extend toward lower coordinates, so their origin is the wall line less the
    // depth: the valve, 2 deep at y 701, starts at 699 and ends on the line. Facings 1 and 3 start
    // on the line itself.
    const FCase Cases[] = {
        {"clock facing 0", [this] { AddClock(World(), 50, 400, 20, 0); }, FIntVector(50, 399, 20), FIntVector(8, 1, 8)},
        {"clock facing 1", [this] { AddClock(World(), 50, 400, 20, 1); }, FIntVector(50, 400, 20), FIntVector(8, 1, 8)},
        {"clock facing 2", [this] { AddClock(World(), 300, 40, 20, 2); }, FIntVector(299, 40, 20), FIntVector(1, 8, 8)},
        {"clock facing 3", [this] { AddClock(World(), 300, 40, 20, 3); }, FIntVector(300, 40, 20), FIntVector(1, 8, 8)},
        {"valve facing 0", [this] { AddValveWheel(World(), 10, 701, 5, 0); }, FIntVector(10, 699, 5),
         FIntVector(7, 2, 7)},
        {"gauge facing 2", [this] { AddGauge(World(), 80, 10, 5, 2, true); }, FIntVector(79, 10, 5),
         FIntVector(1, 5, 5)},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const TArray<AZDVoxelVolume*> Before = VolumesOf(World());
        Case.Build();
        const TArray<AZDVoxelVolume*> Made = NewVolumes(World(), Before);
        ASSERT_EQ(Made.Num(), 1);
        EXPECT_EQ(GridOrigin(*Made[0]), Case.Origin);
        EXPECT_EQ(FIntVector(Made[0]->Grid.SizeX, Made[0]->Grid.SizeY, Made[0]->Grid.SizeZ), Case.Size);
    }
}

TEST_F(PropLibrary, CrateEdgesAreDarkenedByTruncatedProducts)
{
    const FColor Color(180, 100, 51);
    // The darker colour is 0.7 of the original with the fraction dropped: 51 x 0.7 = 35.7 becomes
    // 35, where rounding would give 36.
    const FColor Darker(126, 70, 35);

    const TArray<AZDVoxelVolume*> Before = VolumesOf(World());
    AddCrate(World(), 0, 0, 0, 1, Color);
    AddCrate(World(), 10, 0, 0, 3, Color);
    const TArray<AZDVoxelVolume*> Made = NewVolumes(World(), Before);
    ASSERT_EQ(Made.Num(), 2);

    // In a crate of size 1 the only voxel lies on the boundary along all three axes, so it is
    // dark.
    EXPECT_EQ(Made[0]->VoxelCount, 1);
    EXPECT_TRUE(HasColor(*Made[0], 0, 0, 0, Darker));

    const AZDVoxelVolume& Crate = *Made[1];
    EXPECT_EQ(Crate.VoxelCount, 27);
    EXPECT_TRUE(HasColor(Crate, 1, 1, 1, Color));  // inside
    EXPECT_TRUE(HasColor(Crate, 1, 1, 0, Color));  // middle of a face
    // A voxel is dark when at least two of its coordinates are at the boundary. Here x and z are,
    // while (1, 1, 0) has only z there and keeps the plain colour.
    EXPECT_TRUE(HasColor(Crate, 0, 1, 0, Darker)); // an edge
    EXPECT_TRUE(HasColor(Crate, 2, 2, 2, Darker)); // a corner
}

TEST_F(PropLibrary, OreBlockLabelsSitOnTheFrontRowsOnly)
{
    const FColor Ore(90, 200, 255);
    const TArray<AZDVoxelVolume*> Before = VolumesOf(World());
    AZDVoxelVolume* Plain = AddOreBlock(World(), 0, 0, 20, Ore, TEXT(""), false);
    AZDVoxelVolume* Labelled = AddOreBlock(World(), 30, 0, 20, Ore, TEXT("ORE"), true);
    // Ten letters need 59 cells on a face 12 wide, so the centred label starts outside the block
    // and must be clipped on both sides.
    AZDVoxelVolume* TooWide = AddOreBlock(World(), 60, 0, 12, Ore, TEXT("MMMMMMMMMM"), false);
    ASSERT_EQ(NewVolumes(World(), Before).Num(), 3);
    ASSERT_TRUE(Plain && Labelled && TooWide);

    EXPECT_EQ(CountWithGlow(*Plain, 0.8f), 0);
    EXPECT_EQ(CountWithGlow(*Plain, 3.0f), 0);
    // These voxels come from the last argument, since the plain block, built with false, has none.
    EXPECT_EQ(CountWithGlow(*Labelled, 3.0f), 27);

    int32 LabelVoxels = 0;
    for (const AZDVoxelVolume* Volume : {Labelled, TooWide})
    {
        const int32 S = Volume->Grid.SizeX;
        for (int32 Z = 0; Z < S; ++Z)
        {
            for (int32 Y = 0; Y < S; ++Y)
            {
                for (int32 X = 0; X < S; ++X)
                {
                    const int32 Index = CellIndex(*Volume, X, Y, Z);
                    // The cell must be solid as well, because a glow value counts only where there
                    // is a voxel.
                    if (Volume->Grid.Cells[Index] && Volume->VoxelValues[Index] == 0.8f)
                    {
                        EXPECT_EQ(Y, 0);
                        // The label has the seven rows from s - 9 to s - 3: 11 to 17 for the block
                        // of 20, and 3 to 9 for the block of 12.
                        EXPECT_TRUE(Z >= S - 9 && Z <= S - 3) << Z;
                        ++LabelVoxels;
                    }
                }
            }
        }
    }
    EXPECT_GT(LabelVoxels, 0);
    // "ORE" is 17 cells wide and centred: with s = 20 text column c lies at x = 18 - c (the text
    // reads from the front, toward -x), so x 19 stays unlit.
    for (int32 Z = 11; Z <= 17; ++Z)
    {
        EXPECT_NE(Labelled->VoxelValues[CellIndex(*Labelled, 19, 0, Z)], 0.8f);
    }
    // The clipped label still lights its middle.
    EXPECT_GT(CountWithGlow(*TooWide, 0.8f), 0);
}

TEST_F(PropLibrary, CatwalkStandsOnLegsEveryTenVoxels)
{
    const TArray<AZDVoxelVolume*> Before = VolumesOf(World());
    AddCatwalk(World(), 100, 50, 12, 25, 12);
    const TArray<AZDVoxelVolume*> Made = NewVolumes(World(), Before);
    // Deck, railing, then legs at i = 0, 10, 20 and j = 0, 10.
    ASSERT_EQ(Made.Num(), 2 + 3 * 2);
    EXPECT_EQ(GridOrigin(*Made[0]), FIntVector(100, 50, 12));
    EXPECT_EQ(Made[0]->VoxelCount, 25 * 12);
    EXPECT_EQ(GridOrigin(*Made[1]), FIntVector(100, 50, 13));
    TArray<FIntVector> Legs;
    for (int32 Index = 2; Index < Made.Num(); ++Index)
    {
        Legs.Add(GridOrigin(*Made[Index]));
        // Each leg is 2 x 2 and runs from the floor up to the deck's underside at z 12. The legs
        // at j = 10 fill rows 10 and 11 and so end flush with the deck, which is 12 deep.
        EXPECT_EQ(Made[Index]->VoxelCount, 2 * 2 * 12);
    }
    // The comparison depends on order: legs are spawned along y within each x position.
    EXPECT_EQ(Legs, (TArray<FIntVector>{FIntVector(100, 50, 0), FIntVector(100, 60, 0), FIntVector(110, 50, 0),
                                        FIntVector(110, 60, 0), FIntVector(120, 50, 0), FIntVector(120, 60, 0)}));
    // Rails at heights 4 and 9 on the border; the walkway between stays open.
    const AZDVoxelVolume& Railing = *Made[1];
    EXPECT_TRUE(Railing.Grid.IsSolid(5, 0, 4));
    EXPECT_TRUE(Railing.Grid.IsSolid(5, 11, 9));
    EXPECT_FALSE(Railing.Grid.IsSolid(5, 0, 5));
    // This cell is at rail height but inside the border, so it shows that the rails do not cross
    // the walkway.
    EXPECT_FALSE(Railing.Grid.IsSolid(8, 8, 4));
    EXPECT_TRUE(Railing.Grid.IsSolid(8, 0, 6)); // a post
}

TEST_F(PropLibrary, StairsClimbAwayFromTheirStartWithGoldNosings)
{
    const FColor Color(70, 150, 235);
    struct FCase
    {
        int32 Direction;
        FIntVector FirstOrigin;
        FIntVector Step;
        FIntVector Footprint;
    };
    // The start is an edge, not a corner cell. Going toward +x the first block begins at 40, while
    // toward -x it fills 36 to 39 and ends at that same edge. Directions 2 and 3 do the same along
    // y, with depth 4 and width 10 swapped.
    const FCase Cases[] = {
        {0, FIntVector(40, 60, 0), FIntVector(4, 0, 0), FIntVector(4, 10, 0)},
        {1, FIntVector(36, 60, 0), FIntVector(-4, 0, 0), FIntVector(4, 10, 0)},
        {2, FIntVector(40, 60, 0), FIntVector(0, 4, 0), FIntVector(10, 4, 0)},
        {3, FIntVector(40, 56, 0), FIntVector(0, -4, 0), FIntVector(10, 4, 0)},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Direction);
        const TArray<AZDVoxelVolume*> Before = VolumesOf(World());
        AddStairs(World(), 40, 60, 10, 3, Case.Direction, Color);
        const TArray<AZDVoxelVolume*> Made = NewVolumes(World(), Before);
        ASSERT_EQ(Made.Num(), 3);
        for (int32 Step = 0; Step < 3; ++Step)
        {
            const AZDVoxelVolume& Block = *Made[Step];
            EXPECT_EQ(GridOrigin(Block), Case.FirstOrigin + Case.Step * Step);
            // Each step is a full column from the floor, so the heights are 3, 6 and 9 and no gap
            // is left under the higher ones.
            EXPECT_EQ(FIntVector(Block.Grid.SizeX, Block.Grid.SizeY, Block.Grid.SizeZ),
                      FIntVector(Case.Footprint.X, Case.Footprint.Y, 3 * (Step + 1)));
            // The top voxels lie at z 2, 5 and 8, and gold is expected there in all four
            // directions.
            EXPECT_TRUE(HasColor(Block, 0, 0, 3 * Step + 2, FColor(240, 190, 30)));
            EXPECT_TRUE(HasColor(Block, 0, 0, 0, Color));
        }
    }
}

TEST_F(PropLibrary, PuddlesLieJustUnderTheFloorWithoutShadow)
{
    const TArray<AZDVoxelVolume*> Before = VolumesOf(World());
    AddPuddle(World(), 10, 20, 12, 8, true);
    const TArray<AZDVoxelVolume*> Made = NewVolumes(World(), Before);
    ASSERT_EQ(Made.Num(), 1);
    const AZDVoxelVolume& Puddle = *Made[0];
    // The height is off the 10-unit grid, so the location is compared directly; GridOrigin would
    // round -0.9 to -1 and hide the offset.
    EXPECT_EQ(Puddle.GetActorLocation(), FVector(100.0, 200.0, -9.0));
    EXPECT_TRUE(Puddle.Grid.IsSolid(6, 4, 0));  // the middle
    EXPECT_FALSE(Puddle.Grid.IsSolid(0, 0, 0)); // a corner of the box
    // Compared with the puddle's own voxel count, so the outline may change. The solid middle
    // checked above keeps this from passing as 0 against 0.
    EXPECT_EQ(CountWithGlow(Puddle, 2.5f), Puddle.VoxelCount);
    for (const UInstancedStaticMeshComponent* Chunk : Puddle.GetChunks())
    {
        // The list may hold null entries, which have no shadow setting to check.
        if (Chunk)
        {
            EXPECT_FALSE(Chunk->CastShadow);
        }
    }
}
