// The story floor's dressing: ore blocks and the remembered one, rigs, coolant spills, pickups
// and a few placements that the wall-line rule and the catwalk decide.
#include "StoryFloorTestKit.h"
#include "ZDPickup.h"
#include "ZDPropLibrary.h"

#include "Components/PointLightComponent.h"
#include "Engine/PointLight.h"

namespace
{
using StoryFloorDressing = StoryFloor;

// Picks the blocks by shape and place: 20 voxels each way, standing on z 0, inside the 3600 by
// 2800 units of the mining hall. Another cube of that size placed there would be counted too.
bool IsOreBlock(const AZDVoxelVolume& Volume)
{
    const FVector Location = Volume.GetActorLocation();
    return SizeOf(Volume) == FIntVector(20, 20, 20) && Location.Z == 0.0 && Location.X < 3600.0 && Location.Y < 2800.0;
}

// Returns -1 for an empty voxel, so a hole can't be mistaken for a solid voxel that doesn't glow,
// whose value is 0.
float GlowAt(const AZDVoxelVolume& Volume, int32 X, int32 Y, int32 Z)
{
    return Volume.Grid.IsSolid(X, Y, Z) ? Volume.VoxelValues[CellIndex(Volume, X, Y, Z)] : -1.0f;
}
} // namespace

// The blocks are compared by index, so the test also fixes the order in which they are found: four
// along x, then the next row. Index 6, for example, is row 1, column 2, at (1800, 1300, 0).
TEST_F(StoryFloorDressing, TwelveOreBlocksAndTheOneToWhack)
{
    TArray<AZDVoxelVolume*> Blocks;
    for (AZDVoxelVolume* Volume : ActorsOf<AZDVoxelVolume>())
    {
        if (IsOreBlock(*Volume))
        {
            Blocks.Add(Volume);
        }
    }
    ASSERT_EQ(Blocks.Num(), 12);
    const TCHAR* Labels[] = {TEXT("7F3"), TEXT("7F4"), TEXT("7F5"), TEXT("7F6"), TEXT("803"), TEXT("804"),
                             TEXT("805"), TEXT("806"), TEXT("813"), TEXT("814"), TEXT("815"), TEXT("816")};
    for (int32 Index = 0; Index < 12; ++Index)
    {
        const AZDVoxelVolume& Block = *Blocks[Index];
        const int32 Row = Index / 4;
        const int32 Column = Index % 4;
        EXPECT_EQ(Block.GetActorLocation(), FVector(400.0 + 700.0 * Column, 600.0 + 700.0 * Row, 0.0)) << Index;
        EXPECT_EQ(CountWithGlow(Block, 3.0f), Index == 0 ? 27 : 0) << "rainbow cluster, block " << Index;

        // The label's voxels are exactly the lit glyph cells, but for the chipped corner (x < 4).
        const FString Label(Labels[Index]);
        // Each character takes 6 columns, but the gap after the last one doesn't count, hence the
        // + 1. Three characters give (20 - 18 + 1) / 2 = 1.
        const int32 Offset = (20 - 6 * Label.Len() + 1) / 2;
        int32 Lit = 0;
        for (int32 X = 0; X < 20; ++X)
        {
            for (int32 Z = 11; Z <= 17; ++Z)
            {
                // The label is read from the -y side, where x runs from right to left, so its
                // columns are mirrored: with offset 1, x 18 is column 0. Rows count down from the
                // top, so z 17 is row 0 and z 11 is row 6.
                const bool bLit = GlyphCellSample(Label, 19 - X - Offset, 17 - Z);
                if (X >= 4)
                {
                    EXPECT_EQ(GlowAt(Block, X, 0, Z) == 0.8f, bLit) << Label.ToUtf8() << " " << X << "," << Z;
                }
                Lit += bLit ? 1 : 0;
            }
        }
        // Without a lit cell the comparisons above would also pass for a blank label.
        EXPECT_GT(Lit, 0);
    }
    EXPECT_EQ(Level->WhackBlock.Get(), Blocks[0]);
}

// The order in the level's rig list matters here, not just the set of places. A rig turned by a
// quarter swaps its x and y sizes, 18 by 9 becoming 9 by 18, and keeps its height.
TEST_F(StoryFloorDressing, SixRigsInPlacingOrder)
{
    struct FRigRow
    {
        FVector Location;
        FIntVector Size;
    };
    const FIntVector Across(18, 9, 15);
    const FIntVector Along(9, 18, 15);
    const FRigRow Expected[] = {
        {FVector(2600, 60, 0), Across},   {FVector(3200, 2500, 0), Across}, {FVector(2050, 7200, 0), Along},
        {FVector(3800, 8500, 0), Across}, {FVector(5000, 7200, 0), Along},  {FVector(3000, 9350, 0), Across},
    };
    ASSERT_EQ(Level->Rigs.Num(), 6);
    for (int32 Index = 0; Index < 6; ++Index)
    {
        const AZDVoxelVolume* Rig = Level->Rigs[Index].Get();
        ASSERT_NE(Rig, nullptr);
        EXPECT_EQ(Rig->GetActorLocation(), Expected[Index].Location) << Index;
        EXPECT_EQ(SizeOf(*Rig), Expected[Index].Size) << Index;
        EXPECT_EQ(CountWithGlow(*Rig, 5.0f), 4) << "red lamps, rig " << Index;
    }
    // Facing 1 puts the status lights on the +Y side: the back lamps at y 1.
    EXPECT_EQ(GlowAt(*Level->Rigs[0].Get(), 3, 1, 11), 5.0f);
}

// Each spill is three things that must line up: a hazard box, a puddle and a light. The puddle's
// 28 by 20 voxels of 10 units fill the box's 280 by 200 footprint, and its layer from z -9 to 1
// shows just above the floor at z 0.
TEST_F(StoryFloorDressing, FourCoolantSpillsHurtAndGlow)
{
    const FBox Expected[] = {
        FBox(FVector(2400, 11000, -50), FVector(2680, 11200, 90)),
        FBox(FVector(5000, 11000, -50), FVector(5280, 11200, 90)),
        FBox(FVector(2400, 12700, -50), FVector(2680, 12900, 90)),
        FBox(FVector(5000, 12700, -50), FVector(5280, 12900, 90)),
    };
    ASSERT_EQ(Level->HazardBoxes.Num(), 4);
    for (int32 Index = 0; Index < 4; ++Index)
    {
        const FBox& Box = Level->HazardBoxes[Index];
        EXPECT_TRUE(Box.IsValid) << Index;
        EXPECT_EQ(Box.Min, Expected[Index].Min) << Index;
        EXPECT_EQ(Box.Max, Expected[Index].Max) << Index;

        const TArray<AZDVoxelVolume*> Puddles = VolumesAt(FVector(Box.Min.X, Box.Min.Y, -9.0));
        ASSERT_EQ(Puddles.Num(), 1) << Index;
        EXPECT_EQ(SizeOf(*Puddles[0]), FIntVector(28, 20, 1));
        EXPECT_GT(CountWithGlow(*Puddles[0], 2.5f), 0);
    }

    // These are the middles of the boxes in x and y, such as (2400 + 2680) / 2 = 2540, at a height
    // of 40.
    const FVector Centres[] = {FVector(2540, 11100, 40), FVector(5140, 11100, 40), FVector(2540, 12800, 40),
                               FVector(5140, 12800, 40)};
    int32 Found = 0;
    for (APointLight* Light : ActorsOf<APointLight>())
    {
        // The floor has many other point lights; those at no listed centre are passed over, and
        // the final count reveals a missing spill light.
        for (const FVector& Centre : Centres)
        {
            if (Light->GetActorLocation() == Centre)
            {
                ++Found;
                const UPointLightComponent* Component = Light->PointLightComponent;
                EXPECT_EQ(Component->Intensity, 20.0f);
                EXPECT_EQ(Component->AttenuationRadius, 400.0f);
                EXPECT_FALSE(Component->CastShadows);
            }
        }
    }
    EXPECT_EQ(Found, 4);
}

// Rows are matched by index, so adding or moving a pickup in the build order shifts the rows after
// it. The weapon index is compared for each kind, and is 0 for those that aren't weapons.
TEST_F(StoryFloorDressing, ElevenPickupsInOrder)
{
    struct FPickupRow
    {
        EZDPickupKind Kind;
        FVector Location;
        int32 WeaponIndex;
    };
    using K = EZDPickupKind;
    const FPickupRow Expected[] = {
        {K::Exit, FVector(3800, 13850, 50), 0},  {K::Weapon, FVector(800, 4250, 105), 0},
        {K::Sword, FVector(720, 6120, 80), 0},   {K::Weapon, FVector(6400, 8150, 70), 1},
        {K::Ammo, FVector(6200, 8400, 50), 0},   {K::BigHealth, FVector(6500, 7900, 50), 0},
        {K::Health, FVector(3200, 5900, 50), 0}, {K::Health, FVector(4000, 9450, 450), 0},
        {K::Ammo, FVector(4500, 8800, 50), 0},   {K::Health, FVector(2900, 10600, 50), 0},
        {K::Ammo, FVector(4900, 10600, 50), 0},
    };
    const TArray<AZDPickup*> Pickups = ActorsOf<AZDPickup>();
    ASSERT_EQ(Pickups.Num(), 11);
    for (int32 Index = 0; Index < 11; ++Index)
    {
        EXPECT_EQ(Pickups[Index]->Kind, Expected[Index].Kind) << Index;
        EXPECT_EQ(Pickups[Index]->BaseLocation, Expected[Index].Location) << Index;
        EXPECT_EQ(Pickups[Index]->WeaponIndex, Expected[Index].WeaponIndex) << Index;
    }

    // The catwalk health floats 40 above the deck's top face.
    const TArray<AZDVoxelVolume*> Decks = VolumesAt(FVector(2300.0, 9200.0, 400.0));
    ASSERT_EQ(Decks.Num(), 1);
    EXPECT_EQ(SizeOf(*Decks[0]), FIntVector(300, 38, 1));
    EXPECT_EQ(Decks[0]->GetBounds().Max.Z, 410.0);
}

TEST_F(StoryFloorDressing, WallMountedPlacementsAndGauges)
{
    // Facing 2 stands the clock one voxel in front of its wall line x 429.
    const TArray<AZDVoxelVolume*> Clocks = VolumesAt(FVector(4280.0, 5900.0, 240.0));
    ASSERT_EQ(Clocks.Num(), 1);
    EXPECT_EQ(SizeOf(*Clocks[0]), FIntVector(1, 8, 8));

    // Going toward +X the needles point right, left, right, left.
    for (int32 K = 0; K < 4; ++K)
    {
        const TArray<AZDVoxelVolume*> Gauges = VolumesAt(FVector(2150.0 + 800.0 * K, 7010.0, 200.0));
        ASSERT_EQ(Gauges.Num(), 1) << K;
        // The needle's lit voxel is at x 3 for even gauges and x 1 for odd ones. The next check
        // makes sure the opposite voxel isn't lit too, as it would be if both directions were
        // drawn.
        EXPECT_EQ(GlowAt(*Gauges[0], K % 2 == 0 ? 3 : 1, 0, 3), 1.5f) << K;
        EXPECT_NE(GlowAt(*Gauges[0], K % 2 == 0 ? 1 : 3, 0, 3), 1.5f) << K;
    }

    // The elevator's call panel with its glowing button.
    const TArray<AZDVoxelVolume*> Panels = VolumesAt(FVector(4000.0, 14080.0, 0.0));
    ASSERT_EQ(Panels.Num(), 1);
    EXPECT_EQ(SizeOf(*Panels[0]), FIntVector(6, 2, 16));
    // The four glowing voxels are the call button, which the shape tests find lit in both depth
    // layers.
    EXPECT_EQ(CountWithGlow(*Panels[0], 5.0f), 4);
}
