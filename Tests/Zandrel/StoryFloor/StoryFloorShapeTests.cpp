// The story floor's shape functions: floor patterns, themed walls, the rig and the call panel.
#include "CoreMinimal.h"
#include "ZDLevel.h"
#include "ZDVoxelVolume.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
// The colour and glow a solid voxel must have. Glow defaults to 0, so a case that names just a
// colour also demands that the voxel doesn't glow.
struct FExpected
{
    FColor Color;
    float Glow = 0.0f;
};

// Empty when Expected is unset.
void ExpectSample(const FZDVoxelSample& Sample, const std::optional<FExpected>& Expected, const char* Where)
{
    // For an empty voxel the test stops here, as its colour and value carry no meaning.
    if (!Expected)
    {
        EXPECT_FALSE(Sample.bSolid) << Where;
        return;
    }
    EXPECT_TRUE(Sample.bSolid) << Where;
    // The expected colour is rebuilt with alpha 255, so a solid sample must be fully opaque.
    EXPECT_EQ(Sample.Color, FColor(Expected->Color.R, Expected->Color.G, Expected->Color.B, 255)) << Where;
    EXPECT_EQ(Sample.Value, Expected->Glow) << Where;
}

// X and Y count in steps of 10 units even though the floor slabs use voxels of 50: a slab voxel
// takes its colour from one such point near its centre.
struct FFloorCase
{
    uint8 Theme;
    int32 X;
    int32 Y;
    FColor Color;
};

// U runs along the wall, H upward from the floor, and W is the wall's full height, all in voxels
// of 10 units. U can be -1, because walls start one voxel before the room's corner.
struct FWallCase
{
    uint8 Theme;
    int32 U;
    int32 H;
    int32 W;
    FColor Color;
    float Glow;
};

// A position in the rig before it is turned: U 0 to 17, V 0 to 8 and Z 0 to 14. An unset Expected
// means that the voxel must be empty.
struct FRigCase
{
    int32 U;
    int32 V;
    int32 Z;
    std::optional<FExpected> Expected;
};
} // namespace

// Many cases sit on both sides of an edge in the pattern. In theme 1, x 2 still belongs to the
// stripe band while x 3 is already plain floor, so a band one step wider or narrower would fail.
TEST(StoryFloorShapes, FloorPatternsPerTheme)
{
    const FFloorCase Cases[] = {
        {1, 2, 50, FColor(40, 40, 44)},   // stripe band, even cell: dark
        {1, 72, 9, FColor(230, 180, 30)}, // stripe band, odd cell: amber
        {1, 3, 50, FColor(84, 92, 100)},  // off the bands
        {2, 5, 7, FColor(96, 102, 112)},    {2, 8, 7, FColor(46, 50, 58)},     {3, 2, 2, FColor(70, 86, 128)},
        {3, 17, 2, FColor(60, 74, 112)},    {4, 12, 5, FColor(170, 176, 180)}, {4, 7, 13, FColor(214, 224, 230)},
        {4, 1, 1, FColor(120, 170, 210)},   {5, 5, 0, FColor(84, 160, 154)},   {5, 0, 0, FColor(214, 202, 176)},
        {6, 2, 2, FColor(118, 136, 140)},   {6, 17, 12, FColor(96, 116, 122)}, {7, 40, 40, FColor(150, 116, 80)},
        {8, 40, 40, FColor(190, 214, 226)}, {9, 4, 0, FColor(30, 30, 34)},     {9, 0, 0, FColor(220, 180, 70)},
    };
    for (const FFloorCase& Case : Cases)
    {
        const std::string Where =
            "theme " + std::to_string(Case.Theme) + " at " + std::to_string(Case.X) + "," + std::to_string(Case.Y);
        // The string is a named local because the helper receives just a pointer into it.
        ExpectSample(FloorSample(Case.Theme, Case.X, Case.Y), FExpected{Case.Color}, Where.c_str());
    }
}

// Where rules overlap, the order in which they are tried decides the colour, so changing that
// order can break cases whose own rule is untouched. Neighbouring values pin the limits: in theme
// 2, u 35 glows and u 36 doesn't; in theme 6, h 85 and h 86 differ. For the cases at u -1, note
// that in C++ -1 % 8 is -1, not 7.
TEST(StoryFloorShapes, ThemedWallsFirstMatchingRuleWins)
{
    const FWallCase Cases[] = {
        {5, 100, 1, 40, FColor(40, 40, 46), 0.0f}, // the dark base course under every theme
        {1, -1, 0, 70, FColor(40, 40, 46), 0.0f},
        {1, 0, 69, 70, FColor(30, 30, 34), 0.0f},
        {1, 12, 15, 70, FColor(26, 26, 30), 0.0f},    // window
        {1, 15, 15, 70, FColor(220, 200, 120), 0.0f}, // lit window pane
        {1, 8, 6, 70, FColor(210, 140, 70), 0.15f},   // vertical amber line
        {1, 8, 3, 70, FColor(32, 110, 60), 0.0f},     // too low for the vertical line
        {1, 13, 4, 70, FColor(32, 110, 60), 0.0f},    // the horizontal line skips every third span
        {1, 6, 16, 70, FColor(26, 96, 52), 0.0f},     // hash variant
        // A wall starting at x = 0 begins at u = -1: truncating remainders keep it off the
        // windows and the vertical lines, while its horizontal amber lines stay.
        {1, -1, 15, 70, FColor(32, 110, 60), 0.0f},
        {1, -1, 4, 70, FColor(210, 140, 70), 0.15f},
        {1, -1, 6, 70, FColor(32, 110, 60), 0.0f},
        {2, 5, 10, 32, FColor(200, 50, 50), 0.0f},
        {2, 5, 21, 32, FColor(60, 140, 220), 0.0f},
        {2, 35, 15, 32, FColor(255, 210, 80), 2.5f},
        {2, 36, 15, 32, FColor(122, 128, 138), 0.0f},
        {2, 48, 5, 32, FColor(70, 74, 82), 0.0f},
        {3, 0, 9, 34, FColor(60, 70, 96), 0.0f},
        {3, 0, 10, 34, FColor(200, 200, 210), 0.0f},
        {3, 0, 11, 34, FColor(176, 190, 214), 0.0f},
        {4, 0, 12, 34, FColor(90, 160, 170), 0.0f},
        {4, 3, 2, 34, FColor(230, 236, 240), 0.0f},
        {4, 0, 2, 34, FColor(200, 214, 224), 0.0f},
        {5, 0, 11, 40, FColor(70, 40, 96), 0.0f},
        {5, 0, 36, 40, FColor(226, 176, 64), 0.0f},
        {5, 4, 20, 40, FColor(34, 34, 40), 0.0f},
        {5, 3, 20, 40, FColor(140, 106, 190), 0.0f},
        {5, 4, 18, 40, FColor(232, 190, 80), 0.4f},
        {5, 5, 18, 40, FColor(140, 106, 190), 0.0f},
        {6, 0, 6, 100, FColor(30, 30, 34), 0.0f},
        {6, 0, 9, 100, FColor(240, 190, 30), 0.0f},
        {6, 1, 25, 100, FColor(70, 90, 100), 0.0f},
        {6, 30, 12, 100, FColor(170, 180, 190), 0.0f},
        {6, 1, 86, 100, FColor(170, 200, 214), 0.0f},
        {6, 1, 85, 100, FColor(92, 116, 130), 0.0f},
        {7, 12, 5, 32, FColor(110, 80, 50), 0.0f},
        {7, 13, 5, 32, FColor(160, 150, 130), 0.0f},
        {8, 3, 40, 100, FColor(60, 200, 255), 1.0f},
        {8, 4, 3, 100, FColor(220, 240, 250), 0.0f},
        {8, 0, 3, 100, FColor(176, 204, 220), 0.0f},
        {9, 11, 5, 40, FColor(230, 190, 80), 0.0f},
        {9, 12, 5, 40, FColor(34, 32, 36), 0.0f},
    };
    for (const FWallCase& Case : Cases)
    {
        const std::string Where =
            "theme " + std::to_string(Case.Theme) + " u " + std::to_string(Case.U) + " h " + std::to_string(Case.H);
        // The wall height is passed along because some rules count from the top: with a height of
        // 70, h 69 is the dark top row.
        ExpectSample(ThemeWallSample(Case.Theme, Case.U, Case.H, Case.W), FExpected{Case.Color, Case.Glow},
                     Where.c_str());
    }
}

// The cases walk the rig from its frame to its rack units. The units repeat every 4 voxels along
// u, so the light at u 3, z 6 of the first comes back at u 7, z 5 on the second. The red lamp lies
// at v 7, on the side away from the status lights at v 1. Empty cases guard the gaps, where a rule
// that reaches too far would fill the rig.
TEST(StoryFloorShapes, RigAndCallPanel)
{
    const FColor Frame(60, 64, 72);
    const FRigCase Cases[] = {
        {0, 0, 7, FExpected{Frame}},
        {17, 8, 13, FExpected{Frame}}, // the corner posts run through the empty layer
        {5, 4, 0, FExpected{Frame}},
        {5, 0, 14, FExpected{Frame}},
        {5, 4, 14, std::nullopt},
        {5, 4, 1, FExpected{FColor(200, 160, 60)}},
        {5, 2, 1, std::nullopt},
        {5, 4, 13, std::nullopt},
        {1, 4, 7, std::nullopt}, // beside the rack units
        {5, 4, 7, std::nullopt}, // the gap after each unit
        {2, 1, 7, FExpected{FColor(40, 40, 46), 2.0f}},
        {3, 1, 6, FExpected{FColor(120, 255, 160), 2.0f}},
        {7, 1, 5, FExpected{FColor(120, 255, 160), 2.0f}}, // unit 1 lights one layer lower
        {3, 1, 2, FExpected{FColor(30, 30, 34)}},
        {3, 4, 7, FExpected{FColor(36, 120, 66)}},
        {3, 7, 11, FExpected{FColor(255, 60, 60), 5.0f}},
        {4, 7, 11, std::nullopt},
        {3, 0, 7, std::nullopt},
        {3, 8, 7, std::nullopt},
    };
    for (const FRigCase& Case : Cases)
    {
        const std::string Where =
            "rig " + std::to_string(Case.U) + "," + std::to_string(Case.V) + "," + std::to_string(Case.Z);
        ExpectSample(RigShapeSample(Case.U, Case.V, Case.Z), Case.Expected, Where.c_str());
    }

    // The button is lit in both depth layers, v 0 and v 1. The two cases after that bound it: u 4
    // is past its side and z 9 is below it.
    ExpectSample(CallPanelSample(2, 0, 10), FExpected{FColor(80, 255, 140), 5.0f}, "button");
    ExpectSample(CallPanelSample(3, 1, 10), FExpected{FColor(80, 255, 140), 5.0f}, "button back");
    ExpectSample(CallPanelSample(4, 0, 10), FExpected{FColor(40, 40, 46)}, "beside the button");
    ExpectSample(CallPanelSample(2, 0, 9), FExpected{FColor(40, 40, 46)}, "below the button");
}
