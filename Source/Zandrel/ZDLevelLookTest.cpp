// The look-test scene: one furnished break room of fixed props, lights and frozen enemies, built
// in place of a sector to judge the solid-voxel look on a known set.
#include "ZDEnemy.h"
#include "ZDLevel.h"
#include "ZDPropLibrary.h"
#include "Zandrel.h"

namespace
{
// Builds a solid sample. The alpha is forced to 255 whatever the colour passed in holds, and the
// glow strength travels in the sample's Value field, 0 meaning no glow.
FZDVoxelSample Voxel(const FColor& Color, float Glow = 0.0f)
{
    FZDVoxelSample Sample;
    Sample.bSolid = true;
    Sample.Color = FColor(Color.R, Color.G, Color.B, 255);
    Sample.Value = Glow;
    return Sample;
}

// What a shape returns for a cell it leaves empty, such as the doorway opening or the space
// between chair legs.
const FZDVoxelSample NoVoxel;

// Both ends count, so a range of 54 to 69 covers sixteen voxels.
bool Within(int32 Value, int32 Low, int32 High)
{
    return Value >= Low && Value <= High;
}

float Squared(float Value)
{
    return Value * Value;
}

// Every fifth voxel from 0 is a joint line, which leaves tiles of 4 by 4. The tile numbers' sum
// picks the colour: voxel (7, 3) lies in tile (1, 0), sum 1, and is teal, while (7, 8) lies in
// tile (1, 1), sum 2, and is cream.
FZDVoxelSample Tiles(int32 X, int32 Y, int32)
{
    if (X % 5 == 0 || Y % 5 == 0)
    {
        return Voxel(FColor(180, 172, 150));
    }
    return Voxel((X / 5 + Y / 5) % 2 == 1 ? FColor(84, 160, 154) : FColor(214, 202, 176));
}

// U runs along the wall and H upwards. The pattern repeats every 22 voxels of U, so U 30 looks
// like U 8. The bands are tested from the floor up and the first match wins, which is why H < 12
// can stand for rows 2 to 11.
FZDVoxelSample WallPattern(int32 U, int32 H)
{
    const int32 M = U % 22;
    if (H < 2)
    {
        return Voxel(FColor(44, 40, 52));
    }
    if (H < 12)
    {
        return Voxel(FColor(70, 40, 96));
    }
    if (H <= 13)
    {
        return Voxel(FColor(226, 176, 64));
    }
    if (Within(H, 20, 29) && Within(M, 4, 15))
    {
        return Voxel(FColor(34, 34, 40));
    }
    // Only even columns light up, giving six glowing dots (M 4, 6, 8, 10, 12, 14) two rows below
    // each dark panel.
    if (H == 18 && Within(M, 4, 15) && M % 2 == 0)
    {
        return Voxel(FColor(232, 190, 80), 0.4f);
    }
    if (H == 36)
    {
        return Voxel(FColor(226, 176, 64));
    }
    return Voxel(FColor(140, 106, 190));
}

// The opening has to be tested before the frame, because the frame's range contains it; in the
// other order the doorway would be filled in. What is left of the frame is a border two voxels
// wide at both sides and on top. Y is ignored, so the hole goes through the full wall thickness.
FZDVoxelSample Doorway(int32 X, int32, int32 Z)
{
    if (Within(X, 54, 69) && Z < 24)
    {
        return NoVoxel;
    }
    if (Within(X, 52, 71) && Z < 26)
    {
        return Voxel(FColor(250, 220, 70));
    }
    return WallPattern(X, Z);
}

FZDVoxelSample Ceiling(int32 X, int32 Y, int32 Z)
{
    // Layer 0 is the underside, the one facing the room; the layer above it stays plain.
    if (Z == 0)
    {
        const bool bPanelX = Within(X, 22, 39) || Within(X, 80, 97);
        const bool bPanelY = Within(Y, 22, 31) || Within(Y, 58, 67);
        // Two X ranges and two Y ranges cross to give four glowing panels. Their centres match the
        // first four lights in BuildLookTest: X 22 to 39 spans 220 to 400 units, centre 310, and Y
        // 22 to 31 spans 220 to 320, centre 270. Move a panel and its light together.
        if (bPanelX && bPanelY)
        {
            return Voxel(FColor(255, 244, 220), 3.0f);
        }
        if (Within(Y, 45, 46))
        {
            return Voxel(FColor(90, 90, 100));
        }
    }
    return Voxel(FColor(58, 58, 68));
}

FZDVoxelSample CableTray(int32 X, int32 Y, int32 Z)
{
    static const FColor Cables[4] = {FColor(200, 40, 40), FColor(40, 120, 220), FColor(240, 200, 40),
                                     FColor(60, 180, 80)};
    // The top layer is left empty over the whole width, so rails and cables end one voxel below
    // the ceiling.
    if (Z == 2)
    {
        return NoVoxel;
    }
    if (Y == 0 || Y == 3 || Z == 0)
    {
        return Voxel(FColor(90, 90, 100));
    }
    // Only Y 1 and 2 get here, so two cables run side by side and change colour every 30 voxels.
    // At X 95, Y 1 the index is (3 + 1) mod 4 = 0, red.
    return Voxel(Cables[(X / 30 + Y) % 4]);
}

// Y 0 is the front, as in the other furniture shapes. The worktop is tested first so that it
// covers the front edge too. At nine voxels high the counter ends at 90 units, the height at which
// the props on it are placed.
FZDVoxelSample Counter(int32 X, int32 Y, int32 Z)
{
    if (Z == 8)
    {
        return Voxel(FColor(80, 84, 92));
    }
    if (Y == 0)
    {
        // Door seams come before the plinth test below and so run down to the floor. Handles sit
        // two voxels before the next seam, at X 8, 18, 28 and 38.
        if (X % 10 == 0)
        {
            return Voxel(FColor(120, 78, 44));
        }
        if (Z == 6 && X % 10 == 8)
        {
            return Voxel(FColor(150, 152, 160));
        }
        if (Z == 0)
        {
            return Voxel(FColor(44, 40, 52));
        }
    }
    return Voxel(FColor(176, 120, 72));
}

FZDVoxelSample Microwave(int32 X, int32 Y, int32 Z)
{
    if (Y == 0)
    {
        if (Within(X, 1, 5) && Within(Z, 1, 3))
        {
            return Voxel(FColor(50, 70, 100), 0.2f);
        }
        if (X == 7 && Z == 3)
        {
            return Voxel(FColor(60, 255, 100), 4.0f);
        }
        if (X == 7 && Z == 1)
        {
            return Voxel(FColor(24, 24, 28));
        }
    }
    return Voxel(FColor(236, 236, 232));
}

FZDVoxelSample CoffeeMachine(int32 X, int32 Y, int32 Z)
{
    const FColor Body(24, 24, 28);
    if (Y == 0)
    {
        if (Within(Z, 6, 7) && Within(X, 1, 4))
        {
            return Voxel(FColor(40, 255, 120), 3.0f);
        }
        if (Z == 8)
        {
            return X == 4 ? Voxel(FColor(255, 40, 40), 5.0f) : Voxel(Body);
        }
        // Opens a niche in the front layer, through which the white cup voxels at Y 1 can be seen.
        if (Within(Z, 1, 3) && Within(X, 2, 3))
        {
            return NoVoxel;
        }
        return Voxel(Body);
    }
    if (Y == 1 && Z == 1 && Within(X, 2, 3))
    {
        return Voxel(FColor(236, 236, 232));
    }
    return Voxel(Body);
}

FZDVoxelSample SmallBox(int32, int32, int32 Z)
{
    return Voxel(Z == 2 ? FColor(240, 120, 170) : FColor(245, 240, 225));
}

FZDVoxelSample Fridge(int32 X, int32 Y, int32 Z)
{
    if (Y == 0)
    {
        // The line between the two doors is tested first and crosses the whole front; the handle
        // ranges below stop short of it on both sides.
        if (Z == 13)
        {
            return Voxel(FColor(150, 152, 160));
        }
        if (X == 8 && (Within(Z, 5, 10) || Within(Z, 15, 18)))
        {
            return Voxel(FColor(64, 66, 74));
        }
        if (Within(X, 2, 4) && Within(Z, 15, 17))
        {
            return Voxel(FColor(250, 220, 70));
        }
        if (Within(X, 5, 6) && Z == 9)
        {
            return Voxel(FColor(210, 44, 44));
        }
    }
    return Voxel(FColor(236, 236, 232));
}

FZDVoxelSample VendingMachine(int32 X, int32 Y, int32 Z)
{
    static const FColor Products[4] = {FColor(250, 200, 40), FColor(80, 200, 90), FColor(240, 110, 40),
                                       FColor(220, 80, 180)};
    const bool bWindow = Within(X, 2, 8) && Within(Z, 5, 19);
    if (Y == 0)
    {
        if (bWindow)
        {
            if (Z == 8 || Z == 12 || Z == 16)
            {
                return Voxel(FColor(150, 152, 160));
            }
            // Products stand on the row directly above each shelf, at X 2, 4, 6 and 8. Rows 9, 13
            // and 17 all leave 1 when divided by 4, so each shelf shows the same order: X 2 gives
            // (1 + 1) mod 4 = 2, orange, and X 6 gives (3 + 1) mod 4 = 0, yellow.
            if ((Z == 9 || Z == 13 || Z == 17) && X % 2 == 0)
            {
                return Voxel(Products[(X / 2 + Z) % 4], 0.6f);
            }
            return Voxel(FColor(50, 70, 100), 0.5f);
        }
        if (Within(X, 10, 11) && Within(Z, 10, 14))
        {
            return Voxel(FColor(24, 24, 28));
        }
        if (Within(X, 10, 11) && Z == 16)
        {
            return Voxel(FColor(255, 60, 40), 6.0f);
        }
        if (Within(X, 2, 8) && Within(Z, 1, 3))
        {
            return Voxel(FColor(24, 24, 28));
        }
    }
    else if (Y == 1 && bWindow)
    {
        return Voxel(FColor(30, 40, 60), 0.3f);
    }
    return Voxel(Z == 21 ? FColor(130, 24, 30) : FColor(210, 44, 44));
}

FZDVoxelSample WaterCooler(int32 X, int32 Y, int32 Z)
{
    const FColor Water(70, 150, 235);
    if (Within(Z, 10, 14))
    {
        // Dropping the four corner columns rounds off the bottle; the layer above narrows to a
        // neck of 2 by 2.
        return (X == 0 || X == 5) && (Y == 0 || Y == 5) ? NoVoxel : Voxel(Water, 0.6f);
    }
    if (Z == 15)
    {
        return Within(X, 2, 3) && Within(Y, 2, 3) ? Voxel(Water, 0.6f) : NoVoxel;
    }
    if (Y == 0 && Z == 7 && X == 2)
    {
        return Voxel(FColor(210, 44, 44));
    }
    if (Y == 0 && Z == 7 && X == 3)
    {
        return Voxel(Water);
    }
    return Voxel(FColor(236, 236, 232));
}

FZDVoxelSample Table(int32 X, int32 Y, int32 Z)
{
    // 5.5 is the middle of voxels 0 to 11, which keeps the round top symmetric. Voxel (0, 5) has a
    // squared distance of 30.25 + 0.25 = 30.5 and belongs to the top, while corner (0, 0) has 60.5
    // and stays empty.
    const float Dx = float(X) - 5.5f;
    const float Dy = float(Y) - 5.5f;
    const float D2 = Dx * Dx + Dy * Dy;
    if (Z == 7)
    {
        return D2 <= 36.0f ? Voxel(FColor(176, 120, 72)) : NoVoxel;
    }
    if (Z == 6)
    {
        // Only a ring under the edge of the top, between radius 5 and 6; the column below ends at
        // layer 5.
        return D2 > 25.0f && D2 <= 36.0f ? Voxel(FColor(120, 78, 44)) : NoVoxel;
    }
    if (Z == 0)
    {
        return FMath::Abs(Dx) < 3.0f && FMath::Abs(Dy) < 3.0f ? Voxel(FColor(64, 66, 74)) : NoVoxel;
    }
    return FMath::Abs(Dx) < 1.0f && FMath::Abs(Dy) < 1.0f ? Voxel(FColor(150, 152, 160)) : NoVoxel;
}

FZDVoxelSample Cup(int32, int32, int32)
{
    return Voxel(FColor(236, 236, 232));
}

FZDVoxelSample Chair(int32 X, int32 Y, int32 Z)
{
    const FColor Seat(240, 130, 30);
    if (Z < 4)
    {
        return (X == 0 || X == 5) && (Y == 0 || Y == 5) ? Voxel(FColor(64, 66, 74)) : NoVoxel;
    }
    if (Z == 4)
    {
        return Voxel(Seat);
    }
    // The backrest stands at high Y, so an unturned chair faces low Y.
    return Y == 5 ? Voxel(Seat) : NoVoxel;
}

FZDVoxelSample CorkBoard(int32, int32 Y, int32 Z)
{
    // The frame's far edges, 27 and 15, are tied to the 28 by 16 size in the object table, so
    // resizing the board means changing both.
    if (Y == 0 || Y == 27 || Z == 0 || Z == 15)
    {
        return Voxel(FColor(120, 78, 44));
    }
    if (Within(Y, 3, 7) && Within(Z, 8, 12))
    {
        return Voxel(FColor(245, 240, 225));
    }
    if (Within(Y, 10, 13) && Within(Z, 3, 7))
    {
        return Voxel(FColor(250, 220, 70));
    }
    if (Within(Y, 16, 21) && Within(Z, 6, 12))
    {
        return Voxel(FColor(240, 120, 170));
    }
    return Voxel(FColor(196, 150, 96));
}

FZDVoxelSample FramedPanel(int32, int32 Y, int32 Z)
{
    return Y == 0 || Y == 11 || Z == 0 || Z == 11 ? Voxel(FColor(226, 176, 64)) : Voxel(FColor(40, 40, 50));
}

FZDVoxelSample Clock(int32, int32 Y, int32 Z)
{
    const float D2 = Squared(float(Y) - 3.5f) + Squared(float(Z) - 3.5f);
    if (D2 > 16.0f)
    {
        return NoVoxel;
    }
    // The hands are tested before rim and face so that they draw over them. The longer one goes up
    // from the centre and the shorter one towards high Y.
    if ((Y == 3 && Within(Z, 4, 6)) || (Z == 4 && Within(Y, 4, 5)))
    {
        return Voxel(FColor(24, 24, 28));
    }
    return Voxel(D2 > 11.0f ? FColor(24, 24, 28) : FColor(236, 236, 232));
}

FZDVoxelSample Bin(int32 X, int32 Y, int32 Z)
{
    if (Z == 7)
    {
        // The top layer has no walls, only a checkerboard of paper voxels where X + Y is odd.
        // Below it the bin is hollow.
        return (X + Y) % 2 == 1 ? Voxel(FColor(245, 240, 225)) : NoVoxel;
    }
    if (X == 0 || X == 4 || Y == 0 || Y == 4 || Z == 0)
    {
        return Voxel(FColor(64, 66, 74));
    }
    return NoVoxel;
}

FZDVoxelSample Fan(int32 X, int32, int32 Z)
{
    const float D2 = Squared(float(X) - 6.5f) + Squared(float(Z) - 6.5f);
    if (D2 > 49.0f)
    {
        return NoVoxel;
    }
    if (D2 < 4.0f)
    {
        return Voxel(FColor(64, 66, 74));
    }
    // Inside the disc, every third diagonal is a grey blade and the rest glows.
    return (X + Z) % 3 == 0 ? Voxel(FColor(150, 152, 160)) : Voxel(FColor(40, 200, 255), 1.5f);
}

FZDVoxelSample FirstVoxelText(int32 X, int32, int32 Z)
{
    if (X == 0 || X == 37 || Z == 0 || Z == 19)
    {
        return Voxel(FColor(210, 44, 44));
    }
    static const FString Hash(TEXT("HASH"));
    static const FString Harder(TEXT("HARDER"));
    // Columns count down as X grows because this poster is read looking along +Y, where +X points
    // to the left. Rows count down from the top, so Z 17 is row 0 of the upper word and Z 8 row 0
    // of the lower one. At X above 30 the upper word is asked for negative columns.
    const bool bLetter = (Within(Z, 11, 17) && GlyphCellSample(Hash, 30 - X, 17 - Z)) ||
                         (Within(Z, 2, 8) && GlyphCellSample(Harder, 36 - X, 8 - Z));
    return Voxel(bLetter ? FColor(24, 24, 28) : FColor(250, 220, 70));
}

FZDVoxelSample SecondVoxelText(int32, int32 Y, int32 Z)
{
    if (Y == 0 || Y == 71 || Z == 0 || Z == 10)
    {
        return Voxel(FColor(130, 24, 30));
    }
    static const FString MoreCoolant(TEXT("MORE COOLANT"));
    // This sign is read looking along +X, where +Y points to the right, so columns grow with Y and
    // need no mirroring, unlike the poster's.
    if (Within(Z, 2, 8) && GlyphCellSample(MoreCoolant, Y - 1, 8 - Z))
    {
        return Voxel(FColor(255, 70, 50), 8.0f);
    }
    return Voxel(FColor(24, 24, 28));
}

// The scene's own facing transform: the volume voxel (x, y) takes the prop's sample at (x', y').
FZDVoxelSample LookTestFacing(FZDVoxelSample (*Shape)(int32, int32, int32), int32 Facing, int32 U, int32 V, int32 X,
                              int32 Y, int32 Z)
{
    // U and V are the volume's size. Facing 2 turns the prop's front (sample Y 0) to low X and
    // facing 3 to high X. These quarter turns swap the axes but not the size, so they need a
    // square footprint, as the plant and the bin have.
    switch (Facing)
    {
    // A half turn, valid for any footprint. The chair uses it: its back, sample Y 5, lands at
    // volume Y 0, away from the table.
    case 1:
        return Shape(U - 1 - X, V - 1 - Y, Z);
    case 2:
        return Shape(U - 1 - Y, X, Z);
    case 3:
        return Shape(Y, V - 1 - X, Z);
    default:
        return Shape(X, Y, Z);
    }
}

// One row of the prop table. Position is the volume's minimum corner in units and Size is in
// voxels of ten units.
struct FLookTestObject
{
    FVector Position;
    FIntVector Size;
    // -1: no facing transform.
    int32 Facing;
    bool bShadow;
    // A plain function pointer, so a row can hold a named shape or a lambda without captures, but
    // not one that captures.
    FZDVoxelSample (*Shape)(int32, int32, int32);
    // Spawned on the floor, then lifted to Position.
    bool bOnCounter = false;
};

struct FLookTestLight
{
    FVector Position;
    FColor Color;
    float Intensity;
    float Radius;
    bool bShadows;
};

struct FLookTestEnemy
{
    EZDEnemyKind Kind;
    FVector FloorPoint;
    // Degrees; 0 looks along +X and 90 along +Y, towards the back wall.
    float Yaw;
};
} // namespace

AZDVoxelVolume* SpawnLookTestShape(UWorld* World, const FVector& Location, const FIntVector& Size,
                                   FZDVoxelShapeFunction Shape, bool bCastShadow)
{
    return SpawnVoxelShape(World, Location, Size.X, Size.Y, Size.Z, Shape, bCastShadow, 10.0f);
}

APointLight* SpawnLookTestLight(UWorld* World, const FVector& Location, const FColor& Color, float Intensity,
                                float Radius, bool bCastShadows)
{
    return SpawnPointLight(World, Location, Color, Intensity, Radius, bCastShadows);
}

// Spawns props, then lights, then enemies from three fixed tables. It adds no rooms and builds no
// room grid, so nothing here sets up waves or the flow field.
void AZDLevel::BuildLookTest()
{
    // Switched on ahead of the first spawn and left on when the build ends.
    GSolidVoxelLook = true;
    // X 600 is the middle of the doorway, whose opening spans 520 to 680 units, so the player
    // starts just inside it.
    StartPoint = FVector(600.0, 140.0, 100.0);
    UWorld* World = GetWorld();

    // The first six rows are the shell: floor, back wall, side walls, doorway wall and ceiling.
    // The floor sits at -10 so that its top is at 0, and 120 voxels of floor fill the 1200 units
    // between the side walls.
    static const FLookTestObject Objects[] = {
        {FVector(0, 0, -10), FIntVector(120, 90, 1), -1, true, Tiles},
        {FVector(0, 900, 0), FIntVector(120, 2, 40), -1, true,
         [](int32 X, int32, int32 Z) { return WallPattern(X, Z); }},
        {FVector(-20, 0, 0), FIntVector(2, 92, 40), -1, true,
         [](int32, int32 Y, int32 Z) { return WallPattern(Y, Z); }},
        {FVector(1200, 0, 0), FIntVector(2, 92, 40), -1, true,
         [](int32, int32 Y, int32 Z) { return WallPattern(Y, Z); }},
        {FVector(-20, -20, 0), FIntVector(124, 2, 40), -1, true, Doorway},
        {FVector(0, 0, 400), FIntVector(120, 90, 2), -1, false, Ceiling},
        {FVector(0, 440, 370), FIntVector(120, 4, 3), -1, true, CableTray},
        {FVector(80, 830, 0), FIntVector(40, 7, 9), 0, true, Counter},
        {FVector(110, 840, 90), FIntVector(9, 5, 5), 0, true, Microwave, true},
        {FVector(300, 840, 90), FIntVector(6, 5, 10), 0, true, CoffeeMachine, true},
        {FVector(400, 850, 90), FIntVector(4, 3, 3), 0, true, SmallBox, true},
        {FVector(520, 810, 0), FIntVector(10, 9, 21), 0, true, Fridge},
        {FVector(640, 810, 0), FIntVector(13, 9, 22), 0, true, VendingMachine},
        {FVector(810, 840, 0), FIntVector(6, 6, 16), 0, true, WaterCooler},
        {FVector(90, 890, 150), FIntVector(38, 1, 20), -1, false, FirstVoxelText},
        {FVector(540, 400, 0), FIntVector(12, 12, 8), 0, true, Table},
        {FVector(570, 450, 80), FIntVector(2, 2, 2), -1, true, Cup},
        {FVector(570, 310, 0), FIntVector(6, 6, 10), 1, true, Chair},
        {FVector(0, 200, 140), FIntVector(1, 28, 16), -1, false, CorkBoard},
        {FVector(0, 560, 180), FIntVector(1, 12, 12), -1, false, FramedPanel},
        {FVector(0, 740, 260), FIntVector(1, 8, 8), -1, false, Clock},
        {FVector(1190, 200, 220), FIntVector(1, 72, 11), -1, false, SecondVoxelText},
        {FVector(1110, 40, 0), FIntVector(6, 6, 16), 2, true, PottedPlantSample},
        {FVector(1120, 700, 0), FIntVector(5, 5, 8), 2, true, Bin},
        {FVector(100, 0, 220), FIntVector(14, 1, 14), -1, false, Fan},
    };
    for (const FLookTestObject& Object : Objects)
    {
        const bool bOnCounter = Object.bOnCounter;
        // Only the height changes: the microwave is spawned at (110, 840, 0) and moved up to 90
        // afterwards.
        const FVector SpawnAt = bOnCounter ? FVector(Object.Position.X, Object.Position.Y, 0.0) : Object.Position;
        AZDVoxelVolume* Volume = nullptr;
        // Unturned shapes are passed on directly. Facing 0 takes the other branch but samples the
        // same voxels, since LookTestFacing then leaves the coordinates alone.
        if (Object.Facing < 0)
        {
            Volume = SpawnLookTestShape(World, SpawnAt, Object.Size, Object.Shape, Object.bShadow);
        }
        else
        {
            // The lambda keeps a reference to the table row instead of a copy. The table is
            // static, so the row still exists after this function returns.
            Volume = SpawnLookTestShape(
                World, SpawnAt, Object.Size,
                [&Object](int32 X, int32 Y, int32 Z) {
                    return LookTestFacing(Object.Shape, Object.Facing, Object.Size.X, Object.Size.Y, X, Y, Z);
                },
                Object.bShadow);
        }
        // A failed spawn is skipped and the rest of the scene is still built.
        if (Volume && bOnCounter)
        {
            Volume->SetActorLocation(Object.Position);
        }
    }

    // The first four hang below the ceiling panels and are the only ones casting shadows. The
    // others tint the area before the vending machine, the water cooler and the coolant sign, each
    // centred on its prop, so they have to move along with it.
    static const FLookTestLight Lights[] = {
        {FVector(310, 270, 360), FColor(255, 232, 200), 90.0f, 1500.0f, true},
        {FVector(890, 270, 360), FColor(255, 232, 200), 90.0f, 1500.0f, true},
        {FVector(310, 630, 360), FColor(255, 232, 200), 90.0f, 1500.0f, true},
        {FVector(890, 630, 360), FColor(255, 232, 200), 90.0f, 1500.0f, true},
        {FVector(705, 760, 150), FColor(255, 80, 60), 25.0f, 500.0f, false},
        {FVector(840, 800, 140), FColor(80, 160, 255), 12.0f, 300.0f, false},
        {FVector(1140, 560, 280), FColor(255, 70, 50), 30.0f, 700.0f, false},
    };
    for (const FLookTestLight& Light : Lights)
    {
        SpawnLookTestLight(World, Light.Position, Light.Color, Light.Intensity, Light.Radius, Light.bShadows);
    }

    // The first two stand before the vending machine and the coffee machine and look at them; the
    // third faces the table.
    static const FLookTestEnemy Enemies[] = {
        {EZDEnemyKind::Grunt, FVector(700, 700, 0), 90.0f},
        {EZDEnemyKind::Zapper, FVector(330, 700, 0), 90.0f},
        {EZDEnemyKind::Grunt, FVector(450, 420, 0), 0.0f},
        {EZDEnemyKind::Bitling, FVector(980, 260, 0), 200.0f},
    };
    for (const FLookTestEnemy& Entry : Enemies)
    {
        AZDEnemy* Enemy = AZDEnemy::SpawnEnemy(World, Entry.Kind, Entry.FloorPoint, 0.0f);
        if (!Enemy)
        {
            continue;
        }
        // Set before WakeEnemy, so the enemy is never woken without the flag.
        Enemy->bInert = true;
        Enemy->WakeEnemy();
        // Comes last so that the table's yaw is the final word on where the enemy looks, whatever
        // the calls above did to its rotation.
        Enemy->SetActorRotation(FRotator(0.0f, Entry.Yaw, 0.0f));
    }
}
