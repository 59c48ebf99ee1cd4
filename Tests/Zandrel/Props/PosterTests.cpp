// Voxel text, the pictures' colour blend, posters and signs.
#include "PropTestKit.h"
#include "ZDPixelFont.h"
#include "ZDPropLibrary.h"

namespace
{
using Posters = VoxelWorld;
} // namespace

// Checks voxel text from the bottom up: first the plain functions that sample glyphs, blend
// colours and draw pictures, then posters and signs stamped into a world and read back voxel by
// voxel. Where a test needs what a builder spawned, it lists the volumes before the call and takes
// the difference afterwards, which keeps spawn order. Expected glyphs come from PixelGlyphBit, so
// those checks follow the font if its shapes change.
TEST(VoxelText, GlyphCellsFollowTheFontWithAGapColumn)
{
    const FString Text(TEXT("MA"));
    for (int32 Row = 0; Row < 7; ++Row)
    {
        for (int32 Column = 0; Column < 5; ++Column)
        {
            EXPECT_EQ(GlyphCellSample(Text, Column, Row), PixelGlyphBit(TEXT('M'), Row, Column));
            // A character takes six cells, five for the glyph and one gap, so the A starts at cell
            // 6. "MA" therefore covers cells 0 to 11, with gaps at 5 and 11, and cells -1 and 12
            // lie outside the text.
            EXPECT_EQ(GlyphCellSample(Text, 6 + Column, Row), PixelGlyphBit(TEXT('A'), Row, Column));
        }
        EXPECT_FALSE(GlyphCellSample(Text, 5, Row));
        EXPECT_FALSE(GlyphCellSample(Text, 11, Row));
        EXPECT_FALSE(GlyphCellSample(Text, -1, Row));
        EXPECT_FALSE(GlyphCellSample(Text, 12, Row));
    }
    EXPECT_FALSE(GlyphCellSample(FString(), 0, 0));
}

TEST(VoxelText, LerpColorClampsAndTruncates)
{
    const FColor From(10, 200, 0, 7);
    const FColor To(250, 100, 255, 9);
    // The inputs carry alpha 7 and 9, yet the blend is opaque even at its clamped ends.
    EXPECT_EQ(LerpColor(From, To, -0.5f), FColor(10, 200, 0, 255));
    EXPECT_EQ(LerpColor(From, To, 1.5f), FColor(250, 100, 255, 255));
    // 10 + 240 x 0.5 = 130; 200 - 100 x 0.5 = 150; 255 x 0.5 = 127.5 truncated.
    EXPECT_EQ(LerpColor(From, To, 0.5f), FColor(130, 150, 127, 255));
}

TEST(VoxelText, PicturesAboveElevenDrawTheHardHat)
{
    for (int32 Py = 0; Py < 32; ++Py)
    {
        for (int32 Px = 0; Px < 56; ++Px)
        {
            // Asserting stops at the first differing pixel instead of reporting up to 1792 of
            // them.
            ASSERT_EQ(PixelArtSample(12, Px, Py), PixelArtSample(11, Px, Py));
            ASSERT_EQ(PixelArtSample(1000, Px, Py), PixelArtSample(11, Px, Py));
        }
    }
    // A few landmarks: the crack, the battery's terminal, the clock's hands, the lone odd tile.
    EXPECT_EQ(PixelArtSample(11, 24, 21), FColor(24, 24, 28));
    EXPECT_EQ(PixelArtSample(5, 45, 15), FColor(236, 236, 232));
    EXPECT_EQ(PixelArtSample(3, 18, 20), FColor(24, 24, 28));
    EXPECT_NE(PixelArtSample(10, 37, 15), PixelArtSample(10, 30, 15));
}

TEST_F(Posters, PosterPanelAndCaptionStripSitOnTheWall)
{
    const TArray<AZDVoxelVolume*> Before = VolumesOf(World());
    AZDVoxelVolume* Strip = StampPoster(World(), 100, 50, 10, 1, 4, TEXT(""), {});
    const TArray<AZDVoxelVolume*> Made = NewVolumes(World(), Before);
    ASSERT_EQ(Made.Num(), 2);
    // The returned volume is the caption strip, spawned after the panel. It exists even with no
    // captions, only without voxels.
    ASSERT_EQ(Strip, Made[1]);
    const AZDVoxelVolume& Panel = *Made[0];
    // The x argument is the poster's centre: 100 voxels of 10 units are 1000, less half of the
    // panel's 64 x 3 = 192 units, gives 904.
    EXPECT_EQ(Panel.GetActorLocation(), FVector(904.0, 500.0, 100.0));
    EXPECT_EQ(Panel.VoxelSize, 3.0f);
    EXPECT_EQ(FIntVector(Panel.Grid.SizeX, Panel.Grid.SizeY, Panel.Grid.SizeZ), FIntVector(64, 1, 59));
    EXPECT_EQ(Panel.VoxelCount, 64 * 59);
    // No title: nothing in the title rows glows.
    EXPECT_EQ(CountWithGlow(Panel, 0.6f), 0);
    // The whole 56 x 32 picture carries the faint glow, whatever its colours.
    EXPECT_EQ(CountWithGlow(Panel, 0.15f), 56 * 32);

    // The strip is 128 x 1.5 = 192 units wide, the same as the panel, so both share x 904. It
    // stands 3 units, one panel voxel, further out in y so that the text lies in front.
    EXPECT_EQ(Strip->GetActorLocation(), FVector(904.0, 503.0, 107.5));
    EXPECT_EQ(Strip->VoxelSize, 1.5f);
    EXPECT_EQ(FIntVector(Strip->Grid.SizeX, Strip->Grid.SizeY, Strip->Grid.SizeZ), FIntVector(128, 1, 17));
    EXPECT_EQ(Strip->VoxelCount, 0);
}

TEST_F(Posters, CaptionsAreCentredAndOnlyTwoLinesShow)
{
    // 21 characters are 125 cells: the line starts at u = (129 - 126) / 2 = 1. Facing 1 keeps u = x.
    const FString Wide(TEXT("MMMMMMMMMMMMMMMMMMMMM"));
    AZDVoxelVolume* Strip = StampPoster(World(), 100, 50, 10, 1, 0, TEXT("TITLE"), {Wide, TEXT("M"), TEXT("MMMM")});
    ASSERT_NE(Strip, nullptr);
    int32 LitAtU0 = 0;
    int32 LitAtU1 = 0;
    int32 LineOneLit = 0;
    for (int32 Z = 0; Z < 17; ++Z)
    {
        LitAtU0 += Strip->Grid.IsSolid(0, 0, Z) ? 1 : 0;
        LitAtU1 += Strip->Grid.IsSolid(1, 0, Z) ? 1 : 0;
    }
    // Rows 1 to 7 hold the second caption and rows 10 to 16 the first.
    for (int32 Z = 1; Z <= 7; ++Z)
    {
        for (int32 X = 0; X < 128; ++X)
        {
            LineOneLit += Strip->Grid.IsSolid(X, 0, Z) ? 1 : 0;
        }
    }
    EXPECT_EQ(LitAtU0, 0);
    EXPECT_EQ(LitAtU1, 7); // the M's left stroke, rows z 10..16
    int32 MPixels = 0;
    for (int32 Row = 0; Row < 7; ++Row)
    {
        for (int32 Column = 0; Column < 5; ++Column)
        {
            MPixels += PixelGlyphBit(TEXT('M'), Row, Column) ? 1 : 0;
        }
    }
    // Line 1 is the single "M"; the third line is never drawn.
    EXPECT_EQ(LineOneLit, MPixels);
    EXPECT_EQ(Strip->VoxelCount, 22 * MPixels);
}

TEST_F(Posters, SignLinesAreCentredInsideTheBorder)
{
    const FColor Background(20, 20, 30);
    const FColor Text(255, 200, 40);
    const FColor Border(200, 40, 40);
    const TArray<AZDVoxelVolume*> Before = VolumesOf(World());
    AddSign(World(), 40, 300, 15, 1, {TEXT("MMMMMMMMMMMMMMMM"), TEXT("MMMMMMMM")}, Background, Text, Border, 2.0f);
    const TArray<AZDVoxelVolume*> Made = NewVolumes(World(), Before);
    ASSERT_EQ(Made.Num(), 1);
    const AZDVoxelVolume& Sign = *Made[0];
    EXPECT_EQ(GridOrigin(Sign), FIntVector(40, 300, 15));
    // The longer line is 16 x 6 - 1 = 95 cells, and two voxels on either side give 99. Two lines
    // of 7 rows, a gap of 2 and margins of 2 give 20 rows.
    EXPECT_EQ(FIntVector(Sign.Grid.SizeX, Sign.Grid.SizeY, Sign.Grid.SizeZ), FIntVector(99, 1, 20));
    EXPECT_EQ(Sign.VoxelCount, 99 * 20);
    EXPECT_TRUE(HasColor(Sign, 0, 0, 10, Border));
    EXPECT_TRUE(HasColor(Sign, 50, 0, 19, Border));
    // Line 0 (rows z 17..11) starts at u 2, line 1 (rows z 8..2) at u 26: the M's left stroke.
    for (int32 Z = 11; Z <= 17; ++Z)
    {
        EXPECT_TRUE(HasColor(Sign, 2, 0, Z, Text)) << Z;
        EXPECT_TRUE(HasColor(Sign, 1, 0, Z, Background)) << Z;
    }
    for (int32 Z = 2; Z <= 8; ++Z)
    {
        // Eight letters are 47 cells, so the line starts at (99 - 47) / 2 = 26.
        EXPECT_TRUE(HasColor(Sign, 26, 0, Z, Text)) << Z;
        EXPECT_TRUE(HasColor(Sign, 25, 0, Z, Background)) << Z;
    }
    EXPECT_TRUE(HasColor(Sign, 26, 0, 9, Background));
}
