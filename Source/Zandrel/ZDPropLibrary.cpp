/*
 * Builds the level's props, posters and signs out of small coloured voxels. Each Add function
 * describes its prop as a shape function that returns a sample for one cell, and the spawn helpers
 * turn that into an AZDVoxelVolume. Props with a front are written in their own axes, U across, V
 * from front to back and K upward, and SampleFacing turns those into the volume's axes, so the
 * actors themselves stay unrotated. Within a shape the first matching test wins, which makes the
 * order of the tests part of the design. Text goes through GlyphCellSample and poster pictures
 * through PixelArtSample, both sampled one cell at a time.
 */
#include "ZDPropLibrary.h"

#include "Components/PointLightComponent.h"
#include "Engine/PointLight.h"
#include "Engine/World.h"
#include "ZDPixelFont.h"

#include <cmath>

namespace
{
// World units per grid step, and the voxel size of nearly all props; posters use finer voxels.
constexpr float GridStep = 10.0f;

// The colour words of the props.
const FColor Dark(24, 24, 28);
const FColor Charcoal(40, 40, 46);
const FColor Iron(64, 66, 74);
const FColor Steel(70, 76, 88);
const FColor Grey(120, 128, 140);
const FColor Silver(150, 152, 160);
const FColor White(236, 236, 232);
const FColor Paper(245, 240, 225);
const FColor Wood(176, 120, 72);
const FColor DarkWood(120, 78, 44);
const FColor Gold(240, 190, 30);
const FColor Red(210, 44, 44);
const FColor Blue(70, 150, 235);
const FColor Yellow(250, 220, 70);

// Alpha is forced to 255 whatever the colour carries, and the glow travels in the sample's Value
// field.
FZDVoxelSample Solid(const FColor& Color, float Glow = 0.0f)
{
    FZDVoxelSample Sample;
    Sample.bSolid = true;
    Sample.Color = FColor(Color.R, Color.G, Color.B, 255);
    Sample.Value = Glow;
    return Sample;
}

// Returned by shape functions wherever a prop has a hole or nothing at all.
const FZDVoxelSample Empty;

// Each channel times Factor as a single-precision product, truncated.
FColor Scaled(const FColor& Color, float Factor)
{
    // The products must stay below 256 to fit a byte, so Factor should not exceed 1. Truncation
    // turns 101 * 0.55 = 55.55 into 55.
    return FColor(uint8(float(Color.R) * Factor), uint8(float(Color.G) * Factor), uint8(float(Color.B) * Factor), 255);
}

float Sq(float Value)
{
    return Value * Value;
}

bool InRange(int32 Value, int32 Low, int32 High)
{
    // Both ends are included: 2 to 3 covers two cells.
    return Value >= Low && Value <= High;
}

FVector GridPoint(int32 X, int32 Y, int32 Z)
{
    return FVector(GridStep * X, GridStep * Y, GridStep * Z);
}

AZDVoxelVolume* SpawnGridShape(UWorld* World, int32 X, int32 Y, int32 Z, int32 SizeX, int32 SizeY, int32 SizeZ,
                               FZDVoxelShapeFunction Shape)
{
    // Most shapes capture parameters and locals by reference, so they must be called only while
    // the Add function that made them is still running.
    return SpawnVoxelShape(World, GridPoint(X, Y, Z), SizeX, SizeY, SizeZ, Shape, true, GridStep);
}

// Moves a wall-mounted prop's grid position so that its back, Depth voxels behind the front,
// touches the wall line.
void MountOnWall(int32& X, int32& Y, int32 Facing, int32 Depth)
{
    // Volumes grow toward +X and +Y from their corner. Facings 0 and 2 have their back at the high
    // end and must be pulled back by the depth; facings 1 and 3 have it at the corner already. A
    // prop 1 deep at Y 50 with facing 0 fills 49 to 50.
    if (Facing == 0)
    {
        Y -= Depth;
    }
    else if (Facing == 2)
    {
        X -= Depth;
    }
}

AZDVoxelVolume* SpawnWallShape(UWorld* World, int32 X, int32 Y, int32 Z, int32 U, int32 V, int32 SizeZ, int32 Facing,
                               FZDVoxelShapeFunction Shape)
{
    // X and Y are this function's own copies, so the shift does not reach the caller.
    MountOnWall(X, Y, Facing, V);
    return SpawnFacingShape(World, X, Y, Z, U, V, SizeZ, Facing, Shape);
}

// The single 2 x 2 x 2 mug of the tables and desks.
void AddMug(UWorld* World, int32 X, int32 Y, int32 Z, const FColor& Color)
{
    SpawnGridShape(World, X, Y, Z, 2, 2, 2, [&Color](int32, int32, int32) { return Solid(Color); });
}
} // namespace

AZDVoxelVolume* SpawnVoxelShape(UWorld* World, const FVector& Location, int32 SizeX, int32 SizeY, int32 SizeZ,
                                FZDVoxelShapeFunction Shape, bool bCastShadow, float InVoxelSize)
{
    if (!World)
    {
        return nullptr;
    }
    // Spawned without rotation; a prop's facing comes from remapping its samples, which keeps the
    // voxels aligned with the grid.
    AZDVoxelVolume* Volume = World->SpawnActor<AZDVoxelVolume>(Location, FRotator::ZeroRotator);
    if (!Volume)
    {
        return nullptr;
    }
    Volume->BuildShaped(FIntVector(SizeX, SizeY, SizeZ), Shape, bCastShadow, InVoxelSize);
    return Volume;
}

// Turns a volume cell (I, J, K) into the prop's own (U, V, K). The front, V = 0, looks toward -Y
// for facing 0, +Y for 1, -X for 2 and +X for any other value. U is mirrored where needed so that
// it runs from left to right for someone looking at the front, which keeps text readable.
FZDVoxelSample SampleFacing(FZDVoxelShapeFunction Shape, int32 Facing, int32 U, int32 V, int32 I, int32 J, int32 K)
{
    switch (Facing)
    {
    case 0:
        // Mirrored in U: in a prop 8 wide, cell I = 0 takes U = 7.
        return Shape(U - 1 - I, J, K);
    case 1:
        return Shape(I, V - 1 - J, K);
    case 2:
        return Shape(J, I, K);
    default:
        return Shape(U - 1 - J, V - 1 - I, K);
    }
}

AZDVoxelVolume* SpawnFacingVolume(UWorld* World, const FVector& Location, int32 U, int32 V, int32 Z, int32 Facing,
                                  FZDVoxelShapeFunction Shape, bool bCastShadow, float InVoxelSize)
{
    // Facings 2 and 3 lay the width along Y, so the volume's two horizontal sizes swap. This must
    // agree with SampleFacing, or cells would be sampled outside the shape.
    const bool bAcross = Facing == 2 || Facing == 3;
    return SpawnVoxelShape(
        World, Location, bAcross ? V : U, bAcross ? U : V, Z,
        [&](int32 I, int32 J, int32 K) { return SampleFacing(Shape, Facing, U, V, I, J, K); }, bCastShadow,
        InVoxelSize);
}

AZDVoxelVolume* SpawnFacingShape(UWorld* World, int32 X, int32 Y, int32 Z, int32 U, int32 V, int32 SizeZ,
                                 int32 Facing, FZDVoxelShapeFunction Shape)
{
    return SpawnFacingVolume(World, GridPoint(X, Y, Z), U, V, SizeZ, Facing, Shape, true, GridStep);
}

APointLight* SpawnPointLight(UWorld* World, const FVector& Location, const FColor& Color, float Intensity,
                             float Radius, bool bCastShadow)
{
    if (!World)
    {
        return nullptr;
    }
    APointLight* Light = World->SpawnActor<APointLight>(Location, FRotator::ZeroRotator);
    // A light without its component is returned unconfigured, so a non-null result does not prove
    // that the settings were applied.
    if (!Light || !Light->PointLightComponent)
    {
        return Light;
    }
    UPointLightComponent* Component = Light->PointLightComponent;
    // Set before the rest because a light spawned at run time has to be changeable for the later
    // settings to take effect.
    Component->SetMobility(EComponentMobility::Movable);
    // The unit comes before the value, so that Intensity is read as candelas.
    Component->SetIntensityUnits(ELightUnits::Candelas);
    Component->SetIntensity(Intensity);
    Component->SetLightColor(FLinearColor(Color), false);
    Component->SetAttenuationRadius(Radius);
    Component->SetCastShadows(bCastShadow);
    Component->SetSourceRadius(20.0f);
    return Light;
}

// Stacks the plant by height: pot in layers 0 to 4, a soil-coloured layer at 5, a 2 x 2 stem from
// 6 to 11, and a ragged ball of leaves around it. The stem is tested before the leaves so that it
// shows through their gaps.
FZDVoxelSample PottedPlantSample(int32 X, int32 Y, int32 Z)
{
    const bool bInPot = InRange(X, 1, 4) && InRange(Y, 1, 4);
    if (Z < 5)
    {
        return bInPot ? Solid(FColor(186, 96, 60)) : Empty;
    }
    if (Z == 5)
    {
        return bInPot ? Solid(FColor(120, 78, 44)) : Empty;
    }
    if (InRange(X, 2, 3) && InRange(Y, 2, 3) && Z < 12)
    {
        return Solid(FColor(40, 120, 60));
    }
    // A repeatable pattern instead of random numbers: remainder 0 leaves a gap, odd ones are light
    // green, even ones dark. Cell (2, 1, 12) gives 399 % 5 = 4, a dark leaf.
    const int32 M = (31 * Z + 7 * X + 13 * Y) % 5;
    // The 0.8 stretches the ball vertically to three layers either side of 12, so it tops out at
    // layer 15, the last of the 16 that AddPlant allots.
    if (Sq(float(Y) - 2.5f) + Sq(float(X) - 2.5f) + 0.8f * Sq(float(Z - 12)) < 9.0f && M != 0)
    {
        return Solid(M % 2 == 1 ? FColor(70, 170, 80) : FColor(40, 120, 60));
    }
    return Empty;
}

FColor HSV8ToSRGB(uint8 Hue, uint8 Saturation, uint8 Value)
{
    // The HSV conversion yields a linear colour; the flag encodes it as sRGB like the other colour
    // constants.
    return FLinearColor::MakeFromHSV8(Hue, Saturation, Value).ToFColor(true);
}

// ---- Free-standing props

void AddBarrel(UWorld* World, int32 X, int32 Y, const FColor& Color)
{
    SpawnGridShape(World, X, Y, 0, 6, 6, 9, [&Color](int32 I, int32 J, int32 K) {
        // The centre of six cells lies between cells 2 and 3, hence 2.5.
        const float R2 = Sq(float(I) - 2.5f) + Sq(float(J) - 2.5f);
        // Removes just the four corner columns: a corner measures 12.5, its neighbour 8.5.
        if (R2 > 9.61f)
        {
            return Empty;
        }
        if (K == 2 || K == 6)
        {
            return Solid(Steel);
        }
        // The gold cap on the top layer is a 4 x 4 patch without its corners: (1, 2) gives 2.5 and
        // stays, (1, 1) gives 4.5 and does not.
        if (K == 8 && R2 <= 2.56f)
        {
            return Solid(Gold);
        }
        return Solid(Color);
    });
}

// Builds a cube of ore with a bitten upper corner, a text label on its -Y face and brighter specks
// over a dimmed body. The label must be tested before the specks, or they would break up the
// letters.
AZDVoxelVolume* AddOreBlock(UWorld* World, int32 X, int32 Y, int32 Edge, const FColor& Color, const FString& Label,
                            bool bRainbow)
{
    const int32 S = Edge;
    const int32 N = Label.Len();
    const FColor Dim = Scaled(Color, 0.55f);
    return SpawnGridShape(World, X, Y, 0, S, S, S, [&](int32 I, int32 J, int32 K) {
        // Unsigned arithmetic wraps on overflow by definition, so the hash is repeatable and equal
        // blocks get equal patterns.
        const uint32 H = (73856093u * uint32(I)) ^ (83492791u * uint32(K)) ^ (19349663u * uint32(J));
        // The hash shifts the lower edge of the bite by 0 to 2 cells, which makes it ragged: with
        // S = 20 cells are removed above K 14, 15 or 16.
        if (I < 4 && J < S / 2 && K > S - 6 + int32(H % 3u))
        {
            return Empty;
        }
        // Starting at I 2 and J 1, the cluster is set in behind the outer layers on those two
        // sides instead of lying on the face.
        if (bRainbow && InRange(I, 2, 4) && InRange(J, 1, 3) && InRange(K, 6, 8))
        {
            return Solid(HSV8ToSRGB(uint8((70 * J + 40 * I + 25 * K) % 255), 220, 255), 3.0f);
        }
        if (J == 0 && InRange(K, S - 9, S - 3))
        {
            // This face is seen from -Y, where +X runs to the left, so the column counts down in
            // I. With S = 20 and two letters the margin is 4, and I = 15 becomes column 0. Cells
            // beside the text fall outside the label and are rejected by GlyphCellSample.
            const int32 Column = S - 1 - I - (S - 6 * N + 1) / 2;
            // Row 0 is the top of a glyph while K grows upward, so K = S - 3 is the first row and
            // S - 9 the seventh.
            if (GlyphCellSample(Label, Column, S - 3 - K))
            {
                return Solid(White, 0.8f);
            }
        }
        if (I % 3 == 1 && K % 3 == 1 && H % 4u != 0)
        {
            return Solid(Color, 0.35f);
        }
        return Solid(Dim);
    });
}

void AddCrate(UWorld* World, int32 X, int32 Y, int32 Z, int32 Edge, const FColor& Color)
{
    const FColor EdgeColor = Scaled(Color, 0.7f);
    SpawnGridShape(World, X, Y, Z, Edge, Edge, Edge, [&](int32 I, int32 J, int32 K) {
        // Counts how many pairs of opposite faces the cell touches. One means the middle of a
        // face, two an edge, three a corner, so two or more paints the frame.
        const int32 Planes = int32(I == 0 || I == Edge - 1) + int32(J == 0 || J == Edge - 1) +
                             int32(K == 0 || K == Edge - 1);
        return Solid(Planes >= 2 ? EdgeColor : Color);
    });
}

void AddPipe(UWorld* World, int32 X, int32 Y, int32 Z, int32 Length, bool bAlongX, const FColor& Color,
             int32 Thickness)
{
    const int32 T = Thickness;
    SpawnGridShape(World, X, Y, Z, bAlongX ? Length : T, bAlongX ? T : Length, T, [&](int32 I, int32 J, int32 K) {
        const int32 Along = bAlongX ? I : J;
        const int32 Across = bAlongX ? J : I;
        // A two-cell steel band opens every 20 cells. Tested before the corner cut, it keeps its
        // full square section and stands out as a collar. A length of 45 has bands at 0, 20 and
        // 40.
        if (Along % 20 < 2)
        {
            return Solid(Steel);
        }
        // Dropping the corners rounds the pipe. Below thickness 3 every cell of the section is a
        // corner, and the cut would leave nothing but the bands.
        if (T >= 3 && (Across == 0 || Across == T - 1) && (K == 0 || K == T - 1))
        {
            return Empty;
        }
        return Solid(Color);
    });
}

void AddPuddle(UWorld* World, int32 X, int32 Y, int32 Width, int32 Depth, bool bGlow)
{
    const float W = float(Width);
    const float D = float(Depth);
    // One layer 10 units thick starting at -9 sinks into the floor and shows 1 unit above height
    // 0.
    SpawnVoxelShape(
        World, FVector(GridStep * X, GridStep * Y, -9.0), Width, Depth, 1,
        [&](int32 I, int32 J, int32) {
            // Cell centres are scaled to -1..1 on both axes, so one circle test draws an ellipse:
            // with a depth of 10, J = 0 gives -0.9.
            const float E = (float(J) + 0.5f - D / 2.0f) * (2.0f / D);
            const float F = (float(I) + 0.5f - W / 2.0f) * (2.0f / W);
            // The limit varies from 1.0 down to 0.84 with the cell, which frays the rim.
            if (E * E + F * F > 1.0f - 0.04f * float((7 * I + 13 * J) % 5))
            {
                return Empty;
            }
            if (bGlow)
            {
                return Solid((I + J) % 4 == 0 ? FColor(220, 255, 255) : FColor(60, 200, 255), 2.5f);
            }
            return Solid(FColor(70, 140, 170), 0.3f);
        },
        false, GridStep);
}

void AddTank(UWorld* World, int32 X, int32 Y, int32 Radius, int32 Height, const FColor& Color, float Fill)
{
    // The fill would only show on a sight glass no tank radius of the floor exposes; tanks carry none.
    (void)Fill;
    const float R = float(Radius);
    SpawnGridShape(World, X, Y, 0, 2 * Radius, 2 * Radius, Height, [&](int32 I, int32 J, int32 K) {
        // Measured from cell centres to the middle of an even-sized square, so the tank is
        // symmetrical.
        const float Q = Sq(float(I) + 0.5f - R) + Sq(float(J) + 0.5f - R);
        if (Q > Sq(R - 0.3f))
        {
            return Empty;
        }
        // Bottom, top and one hoop every 12 layers, at 6, 18, 30 and so on.
        if (K == 0 || K == Height - 1 || K % 12 == 6)
        {
            return Solid(Steel);
        }
        // The inside is solid iron and the tank's own colour is a thin shell around it.
        if (Q <= Sq(R - 1.5f))
        {
            return Solid(Iron);
        }
        return Solid(Color);
    });
}

void AddBin(UWorld* World, int32 X, int32 Y)
{
    SpawnGridShape(World, X, Y, 0, 5, 5, 8, [](int32 I, int32 J, int32 K) {
        if (K == 7)
        {
            // A checkerboard of single cells above the rim reads as crumpled paper. The bin below
            // is hollow apart from its floor and walls.
            return (I + J) % 2 == 1 ? Solid(Paper) : Empty;
        }
        if (K == 0 || I == 0 || I == 4 || J == 0 || J == 4)
        {
            return Solid(Iron);
        }
        return Empty;
    });
}

void AddTable(UWorld* World, int32 X, int32 Y)
{
    SpawnGridShape(World, X, Y, 0, 12, 12, 8, [](int32 I, int32 J, int32 K) {
        const float Dx = float(I) - 5.5f;
        const float Dy = float(J) - 5.5f;
        const float R2 = Dx * Dx + Dy * Dy;
        if (K == 7)
        {
            return R2 <= 36.0f ? Solid(Wood) : Empty;
        }
        if (K == 6)
        {
            // A dark ring under the edge of the top, between radius 5 and 6, makes the tabletop
            // look thicker without filling it.
            return R2 > 25.0f && R2 <= 36.0f ? Solid(DarkWood) : Empty;
        }
        if (InRange(K, 1, 5))
        {
            return FMath::Abs(Dx) < 1.0f && FMath::Abs(Dy) < 1.0f ? Solid(Silver) : Empty;
        }
        // The offsets are halves, so below 3 selects cells 3 to 8, a 6 x 6 foot; below 1 above it
        // selects the 2 x 2 column.
        return FMath::Abs(Dx) < 3.0f && FMath::Abs(Dy) < 3.0f ? Solid(Iron) : Empty;
    });
    // The table is 8 layers tall, so layer 8 is the first above its top. The mug is a volume of
    // its own.
    AddMug(World, X + 3, Y + 5, 8, White);
}

void AddPlant(UWorld* World, int32 X, int32 Y)
{
    // Mirrors X the way facing 0 does for a prop 6 wide.
    SpawnGridShape(World, X, Y, 0, 6, 6, 16, [](int32 I, int32 J, int32 K) { return PottedPlantSample(5 - I, J, K); });
}

void AddStairs(UWorld* World, int32 X, int32 Y, int32 Width, int32 Steps, int32 Direction, const FColor& Color)
{
    for (int32 Step = 0; Step < Steps; ++Step)
    {
        // Each step is a solid block from the floor up, 3 layers taller than the one before: the
        // third, Step 2, is 9 tall. Its top layer is the gold tread.
        const int32 Tall = 3 * (Step + 1);
        const auto Block = [&](int32, int32, int32 K) { return Solid(K == Tall - 1 ? Gold : Color); };
        switch (Direction)
        {
        case 0:
            SpawnGridShape(World, X + 4 * Step, Y, 0, 4, Width, Tall, Block);
            break;
        case 1:
            // A volume extends toward +X from its corner, so a flight running toward -X needs
            // another 4 cells off for its first step to end at X. The -Y case does the same in Y.
            SpawnGridShape(World, X - 4 * Step - 4, Y, 0, 4, Width, Tall, Block);
            break;
        case 2:
            SpawnGridShape(World, X, Y + 4 * Step, 0, Width, 4, Tall, Block);
            break;
        default:
            SpawnGridShape(World, X, Y - 4 * Step - 4, 0, Width, 4, Tall, Block);
            break;
        }
    }
}

void AddCatwalk(UWorld* World, int32 X, int32 Y, int32 Z, int32 Length, int32 Width)
{
    SpawnGridShape(World, X, Y, Z, Length, Width, 1,
                   [](int32 I, int32 J, int32) { return Solid((I + J) % 2 == 0 ? Grey : Steel); });
    // The railing is a separate volume one layer above the deck, so its K starts at 0 there.
    SpawnGridShape(World, X, Y, Z + 1, Length, Width, 10, [&](int32 I, int32 J, int32 K) {
        const bool bBorder = I == 0 || I == Length - 1 || J == 0 || J == Width - 1;
        // Rails run at layers 4 and 9; posts stand where both coordinates are multiples of 8. A
        // width of 9 puts posts along both long sides, at J 0 and 8.
        if (bBorder && (K == 4 || K == 9 || (I % 8 == 0 && J % 8 == 0)))
        {
            return Solid(Gold);
        }
        return Empty;
    });
    for (int32 I = 0; I < Length; I += 10)
    {
        for (int32 J = 0; J < Width; J += 10)
        {
            // Legs reach from the floor to the underside of the deck, one every 10 cells both
            // ways: a length of 25 has them at 0, 10 and 20.
            SpawnGridShape(World, X + I, Y + J, 0, 2, 2, Z, [](int32, int32, int32) { return Solid(Steel); });
        }
    }
}

// ---- Props with a front

void AddBench(UWorld* World, int32 X, int32 Y, int32 Length, bool bAlongX)
{
    // Facing 0 lays the length along X and facing 2 lays it along Y; the same choice serves the
    // other props that take bAlongX.
    SpawnFacingShape(World, X, Y, 0, Length, 4, 5, bAlongX ? 0 : 2, [&](int32 U, int32, int32 K) {
        if (K == 4)
        {
            return Solid(Wood);
        }
        return U < 2 || U >= Length - 2 ? Solid(Steel) : Empty;
    });
}

void AddMineCart(UWorld* World, int32 X, int32 Y, bool bAlongX)
{
    static const FColor Ores[3] = {FColor(90, 200, 255), FColor(255, 210, 80), FColor(120, 255, 160)};
    SpawnFacingShape(World, X, Y, 0, 10, 7, 8, bAlongX ? 0 : 2, [](int32 U, int32 V, int32 K) {
        if (K <= 1)
        {
            return (U == 1 || U == 8) && (V == 0 || V == 6) ? Solid(Dark) : Empty;
        }
        if (K == 2)
        {
            return Solid(Steel);
        }
        if (U == 0 || U == 9 || V == 0 || V == 6)
        {
            return K <= 5 ? Solid(Grey) : Empty;
        }
        // A fixed pattern from 0 to 4 picks both the colour and the height of the load.
        const int32 Kind = (7 * V + 13 * U + 3 * K) % 5;
        // Even kinds stop at layer 5 and odd ones at 6, which heaps the load unevenly above the
        // walls. At U 1, V 1, K 6 the kind is 38 % 5 = 3, so the cell stays and takes colour 0.
        if (K > 5 + Kind % 2)
        {
            return Empty;
        }
        return Solid(Ores[Kind % 3], 1.0f);
    });
}

void AddSecurityDesk(UWorld* World, int32 X, int32 Y, int32 Facing)
{
    static const FColor Screens[4] = {FColor(90, 200, 255), FColor(120, 255, 160), FColor(255, 200, 120),
                                      FColor(200, 140, 255)};
    SpawnFacingShape(World, X, Y, 0, 22, 9, 18, Facing, [](int32 U, int32 V, int32 K) {
        if (K <= 7)
        {
            // V = 0 is left open, so the desk stands one cell back from the front of its volume;
            // below the top there are only the two side panels.
            return V >= 1 && (K == 7 || U <= 1 || U >= 20) ? Solid(Steel) : Empty;
        }
        if (K == 8)
        {
            if (InRange(V, 2, 3) && InRange(U, 6, 9))
            {
                return Solid(Dark);
            }
            return V == 2 && U == 14 ? Solid(White) : Empty;
        }
        if (V >= 6)
        {
            // Screens lie on the front layer of the monitor wall. Every fifth column and layers 9,
            // 13 and 17 stay dark as frames between them.
            if (V == 6 && U % 5 != 0 && K != 9 && K != 13 && K != 17)
            {
                return Solid(Screens[(U / 5 + K / 4) % 4], 2.5f);
            }
            return Solid(Dark);
        }
        return Empty;
    });
}

void AddChair(UWorld* World, int32 X, int32 Y, int32 Facing, const FColor& Color)
{
    SpawnFacingShape(World, X, Y, 0, 6, 6, 10, Facing, [&Color](int32 U, int32 V, int32 K) {
        if (K <= 3)
        {
            return (U == 0 || U == 5) && (V == 0 || V == 5) ? Solid(Iron) : Empty;
        }
        if (K == 4)
        {
            return Solid(Color);
        }
        // V grows away from the front, so the backrest at V 5 leaves the sitter looking out of the
        // front.
        return V == 5 ? Solid(Color) : Empty;
    });
}

void AddSwivelChair(UWorld* World, int32 X, int32 Y, int32 Facing)
{
    SpawnFacingShape(World, X, Y, 0, 6, 6, 11, Facing, [](int32 U, int32 V, int32 K) {
        if (K == 0)
        {
            const bool bCorner = (U == 0 || U == 5) && (V == 0 || V == 5);
            // The four corners are the feet, and a single cell at (2, 2) carries on below the
            // column.
            return bCorner || (U == 2 && V == 2) ? Solid(Dark) : Empty;
        }
        if (K <= 3)
        {
            return InRange(U, 2, 3) && InRange(V, 2, 3) ? Solid(Iron) : Empty;
        }
        if (K == 4)
        {
            return Solid(Charcoal);
        }
        return K <= 9 && V == 5 ? Solid(Charcoal) : Empty;
    });
}

void AddDesk(UWorld* World, int32 X, int32 Y, int32 Facing, bool bMonitor, bool bClutter)
{
    SpawnFacingShape(World, X, Y, 0, 16, 8, 8, Facing, [](int32 U, int32 V, int32 K) {
        if (K == 7)
        {
            return Solid(Wood);
        }
        // Panels 2 cells thick at both ends, plus a board along the back that leaves the lowest
        // three layers open.
        if (U < 2 || U >= 14 || (V == 7 && InRange(K, 3, 6)))
        {
            return Solid(DarkWood);
        }
        return Empty;
    });
    if (bMonitor)
    {
        SpawnFacingShape(World, X + 4, Y + 5, 8, 8, 2, 7, Facing, [](int32 U, int32 V, int32 K) {
            if (K <= 1)
            {
                return InRange(U, 3, 4) ? Solid(Dark) : Empty;
            }
            // Only the front layer lights up; the cells around and behind it form the dark case.
            if (V == 0 && InRange(U, 1, 6) && InRange(K, 3, 5))
            {
                return Solid(FColor(80, 180, 255), 2.0f);
            }
            return Solid(Dark);
        });
    }
    if (bClutter)
    {
        SpawnGridShape(World, X + 11, Y + 2, 8, 4, 3, 1, [](int32, int32, int32) { return Solid(Paper); });
        AddMug(World, X + 2, Y + 2, 8, Red);
    }
}

void AddCounter(UWorld* World, int32 X, int32 Y, int32 Length, int32 Facing)
{
    SpawnFacingShape(World, X, Y, 0, Length, 7, 9, Facing, [](int32 U, int32 V, int32 K) {
        if (K == 8)
        {
            return Solid(FColor(80, 84, 92));
        }
        // Everything behind the front layer is plain wood, so the tests below concern the front
        // alone.
        if (V != 0)
        {
            return Solid(Wood);
        }
        if (U % 10 == 0)
        {
            return Solid(DarkWood);
        }
        if (K == 6)
        {
            // Each 10-cell section has one handle cell, at its column 8, near the divider that
            // opens the next section.
            return Solid(U % 10 == 8 ? Silver : Wood);
        }
        return Solid(K == 0 ? Dark : Wood);
    });
}

void AddFilingCabinet(UWorld* World, int32 X, int32 Y, int32 Facing)
{
    SpawnFacingShape(World, X, Y, 0, 6, 7, 14, Facing, [](int32 U, int32 V, int32 K) {
        if (V == 0)
        {
            // Two seams divide the front into three drawers of four layers each, 0 to 3, 5 to 8
            // and 10 to 13, with a handle at the third layer of each.
            if (K == 4 || K == 9)
            {
                return Solid(Steel);
            }
            if (InRange(U, 2, 3) && (K == 2 || K == 7 || K == 12))
            {
                return Solid(Silver);
            }
        }
        return Solid(Grey);
    });
}

void AddFridge(UWorld* World, int32 X, int32 Y, int32 Facing)
{
    SpawnFacingShape(World, X, Y, 0, 10, 9, 21, Facing, [](int32 U, int32 V, int32 K) {
        if (V == 0)
        {
            // The seam comes first and runs the full width, splitting the front into a lower and
            // an upper door with a handle each.
            if (K == 13)
            {
                return Solid(Silver);
            }
            if (U == 8 && (InRange(K, 5, 10) || InRange(K, 15, 18)))
            {
                return Solid(Iron);
            }
            if (InRange(U, 2, 4) && InRange(K, 15, 17))
            {
                return Solid(Yellow);
            }
            if (InRange(U, 5, 6) && K == 9)
            {
                return Solid(Red);
            }
        }
        return Solid(White);
    });
}

void AddVendingMachine(UWorld* World, int32 X, int32 Y, int32 Facing)
{
    static const FColor Products[4] = {FColor(250, 200, 40), FColor(80, 200, 90), FColor(240, 110, 40),
                                       FColor(220, 80, 180)};
    SpawnFacingShape(World, X, Y, 0, 13, 9, 22, Facing, [](int32 U, int32 V, int32 K) {
        const FColor Body = K == 21 ? FColor(130, 24, 30) : Red;
        // Shared by the front layer and the one behind it, so that both agree on where the window
        // is.
        const bool bWindow = InRange(U, 2, 8) && InRange(K, 5, 19);
        if (V == 0 && bWindow)
        {
            if (K == 8 || K == 12 || K == 16)
            {
                return Solid(Silver);
            }
            if ((K == 9 || K == 13 || K == 17) && U % 2 == 0)
            {
                // Goods stand on the layer directly above each shelf, in every second column. At U
                // 4 and K 9 the colour index is (9 + 2) % 4 = 3.
                return Solid(Products[(K + U / 2) % 4], 0.6f);
            }
            return Solid(FColor(50, 70, 100), 0.5f);
        }
        if (V == 0)
        {
            if (InRange(U, 2, 8) && InRange(K, 1, 3))
            {
                return Solid(Dark);
            }
            if (InRange(U, 10, 11) && InRange(K, 10, 14))
            {
                return Solid(Dark);
            }
            if (InRange(U, 10, 11) && K == 16)
            {
                return Solid(FColor(255, 60, 40), 6.0f);
            }
            return Solid(Body);
        }
        // A dimmer second layer keeps red casing from appearing directly behind the window if its
        // front cells are removed.
        if (V == 1 && bWindow)
        {
            return Solid(FColor(30, 40, 60), 0.3f);
        }
        return Solid(Body);
    });
}

void AddWaterCooler(UWorld* World, int32 X, int32 Y, int32 Facing)
{
    SpawnFacingShape(World, X, Y, 0, 6, 6, 16, Facing, [](int32 U, int32 V, int32 K) {
        if (K < 10)
        {
            if (V == 0 && K == 7 && U == 2)
            {
                return Solid(Red);
            }
            if (V == 0 && K == 7 && U == 3)
            {
                return Solid(Blue);
            }
            return Solid(White);
        }
        if (K <= 14)
        {
            // The bottle loses its four corner columns to look round; the layer above it is a 2 x
            // 2 neck.
            return (U == 0 || U == 5) && (V == 0 || V == 5) ? Empty : Solid(Blue, 0.6f);
        }
        return InRange(U, 2, 3) && InRange(V, 2, 3) ? Solid(Blue, 0.6f) : Empty;
    });
}

void AddMicrowave(UWorld* World, int32 X, int32 Y, int32 Z, int32 Facing)
{
    SpawnFacingShape(World, X, Y, Z, 9, 5, 5, Facing, [](int32 U, int32 V, int32 K) {
        if (V == 0)
        {
            if (InRange(U, 1, 5) && InRange(K, 1, 3))
            {
                return Solid(FColor(50, 70, 100), 0.2f);
            }
            if (U == 7 && K == 3)
            {
                return Solid(FColor(60, 255, 100), 4.0f);
            }
            // The display at layer 3 and the button at layer 1 share column 7, to the right of the
            // window.
            if (U == 7 && K == 1)
            {
                return Solid(Dark);
            }
        }
        return Solid(White);
    });
}

void AddCoffeeMachine(UWorld* World, int32 X, int32 Y, int32 Z, int32 Facing)
{
    SpawnFacingShape(World, X, Y, Z, 6, 5, 10, Facing, [](int32 U, int32 V, int32 K) {
        if (V == 0)
        {
            if (InRange(U, 1, 4) && InRange(K, 6, 7))
            {
                return Solid(FColor(40, 255, 120), 3.0f);
            }
            if (K == 8 && U == 4)
            {
                return Solid(FColor(255, 40, 40), 5.0f);
            }
            // The recess is cut only in the front layer; the cup cell one layer further back
            // becomes visible through it.
            if (InRange(U, 2, 3) && InRange(K, 1, 3))
            {
                return Empty;
            }
        }
        if (V == 1 && K == 1 && InRange(U, 2, 3))
        {
            return Solid(White);
        }
        return Solid(Dark);
    });
}

void AddLockers(UWorld* World, int32 X, int32 Y, int32 Count, int32 Facing, int32 Highlighted)
{
    SpawnFacingShape(World, X, Y, 0, 6 * Count, 6, 20, Facing, [Highlighted](int32 U, int32 V, int32 K) {
        // Splits the row into lockers 6 cells wide: U = 15 is column 3 of locker 2.
        const int32 Locker = U / 6;
        const int32 G = U % 6;
        // A Highlighted value outside 0..Count - 1, such as -1, matches no locker and leaves the
        // whole row plain.
        const bool bLit = Locker == Highlighted;
        const FColor Color =
            bLit ? FColor(250, 200, 60) : (Locker % 2 == 1 ? FColor(70, 120, 190) : FColor(60, 105, 170));
        if (V == 0)
        {
            // Column 0 of each locker is the seam to its neighbour; the two short bars above are
            // vent slots.
            if (G == 0 || (InRange(G, 2, 4) && (K == 15 || K == 17)))
            {
                return Solid(Steel);
            }
            if (G == 4 && K == 10)
            {
                return Solid(Silver);
            }
            if (bLit && InRange(G, 2, 3) && InRange(K, 11, 12))
            {
                return Solid(FColor(80, 255, 140), 4.0f);
            }
        }
        return Solid(Color);
    });
}

void AddShelves(UWorld* World, int32 X, int32 Y, int32 Length, int32 Facing)
{
    static const FColor Boxes[5] = {FColor(200, 160, 100), FColor(80, 160, 220), FColor(230, 90, 70),
                                    FColor(240, 220, 120), FColor(120, 200, 120)};
    SpawnFacingShape(World, X, Y, 0, Length, 5, 20, Facing, [Length](int32 U, int32 V, int32 K) {
        // The end columns are tested before the boards, so the uprights run unbroken from bottom
        // to top.
        if (U == 0 || U == Length - 1)
        {
            return V == 0 || V == 4 ? Solid(Steel) : Empty;
        }
        if (K == 1 || K == 7 || K == 13 || K == 19)
        {
            return Solid(Grey);
        }
        // Every third column stays free, which makes the boxes 2 wide with a gap between, clear of
        // the front and back edges.
        if (InRange(V, 1, 3) && U % 3 != 0)
        {
            const int32 Shelf = K < 7 ? 0 : (K < 13 ? 1 : 2);
            // A fixed number from 0 to 6 per slot, where 0 means an empty slot. U / 3 gives both
            // columns of a box the same number, so it is one solid piece.
            const int32 E = (17 * Shelf + 31 * (U / 3)) % 7;
            // Boxes start right above their board and are 2 to 4 layers tall, which stays below
            // the next board. Shelf 1 at U 4 gives 48 % 7 = 6, so the box fills layers 8 and 9 in
            // colour 1.
            if (E != 0 && K >= 6 * Shelf + 2 && K < 6 * Shelf + 4 + E % 3)
            {
                return Solid(Boxes[E % 5]);
            }
        }
        return Empty;
    });
}

void AddToolRack(UWorld* World, int32 X, int32 Y, int32 Facing)
{
    SpawnFacingShape(World, X, Y, 0, 14, 3, 16, Facing, [](int32 U, int32 V, int32 K) {
        if (V == 2)
        {
            // The rearmost layer is an open frame: two uprights and two crossbars, with the tools
            // one layer in front.
            return U == 0 || U == 13 || K == 4 || K == 13 ? Solid(DarkWood) : Empty;
        }
        if (V == 1)
        {
            if (U == 2 || U == 5 || U == 8 || U == 11)
            {
                if (InRange(K, 3, 12))
                {
                    return Solid(Wood);
                }
                return K == 13 ? Solid(Grey) : Empty;
            }
            // Together with the four handle columns this makes layer 13 solid from U 1 to 12.
            return K == 13 && InRange(U, 1, 12) && U % 3 <= 1 ? Solid(Grey) : Empty;
        }
        return Empty;
    });
}

void AddMachine(UWorld* World, int32 X, int32 Y, int32 Facing)
{
    SpawnFacingShape(World, X, Y, 0, 10, 8, 14, Facing, [](int32 U, int32 V, int32 K) {
        if (K <= 2)
        {
            return Solid(Steel);
        }
        if (V >= 5 && K <= 12)
        {
            // The hood is hollow: a front wall at V 5 and two sides, open at the back and at the
            // top.
            return V == 5 || U == 0 || U == 9 ? Solid(Gold) : Empty;
        }
        if (K == 3 && V <= 4)
        {
            return Solid(Grey);
        }
        // The dark block hangs in front of the hood from layer 10 up, above the grey bed.
        return V == 4 && InRange(U, 3, 6) && K >= 10 ? Solid(Dark) : Empty;
    });
}

void AddRailTrack(UWorld* World, int32 X, int32 Y, int32 Length, bool bAlongX)
{
    SpawnFacingShape(World, X, Y, 0, Length, 7, 1, bAlongX ? 0 : 2, [](int32 U, int32 V, int32) {
        // Rails are tested before the sleepers, so they run unbroken across them.
        if (V == 1 || V == 5)
        {
            return Solid(Grey);
        }
        return U % 4 == 0 ? Solid(DarkWood) : Empty;
    });
}

// ---- Wall-mounted props

void AddClock(UWorld* World, int32 X, int32 Y, int32 Z, int32 Facing)
{
    SpawnWallShape(World, X, Y, Z, 8, 1, 8, Facing, [](int32 U, int32, int32 K) {
        const float D2 = Sq(float(U) - 3.5f) + Sq(float(K) - 3.5f);
        if (D2 > 16.0f)
        {
            return Empty;
        }
        // The hands come before the face, and both pass through (3, 4) or its neighbour, so they
        // read as one angle.
        if ((U == 3 && InRange(K, 4, 6)) || (K == 4 && InRange(U, 4, 5)))
        {
            return Solid(Dark);
        }
        return Solid(D2 > 11.0f ? Dark : White);
    });
}

void AddCorkBoard(UWorld* World, int32 X, int32 Y, int32 Z, int32 Facing)
{
    SpawnWallShape(World, X, Y, Z, 28, 1, 16, Facing, [](int32 U, int32, int32 K) {
        // The frame wins over the notes, which are plain rectangles that do not overlap one
        // another.
        if (U == 0 || U == 27 || K == 0 || K == 15)
        {
            return Solid(DarkWood);
        }
        if (InRange(U, 3, 7) && InRange(K, 8, 12))
        {
            return Solid(Paper);
        }
        if (InRange(U, 10, 13) && InRange(K, 3, 7))
        {
            return Solid(Yellow);
        }
        if (InRange(U, 16, 21) && InRange(K, 6, 12))
        {
            return Solid(FColor(240, 120, 170));
        }
        return Solid(FColor(196, 150, 96));
    });
}

void AddRoundVent(UWorld* World, int32 X, int32 Y, int32 Z, int32 Diameter, int32 Facing, const FColor& Color)
{
    // Integer division: an even diameter is centred exactly, while 9 gives a centre of 4.0, half a
    // cell low.
    const float C = float(Diameter / 2);
    const float D = float(Diameter);
    SpawnWallShape(World, X, Y, Z, Diameter, 1, Diameter, Facing, [&](int32 U, int32, int32 K) {
        const float R2 = Sq(float(U) + 0.5f - C) + Sq(float(K) + 0.5f - C);
        if (R2 > D * D / 4.0f)
        {
            return Empty;
        }
        // Three zones by distance. For a diameter of 10 the disc ends at 25, the steel rim starts
        // above 3.8 squared = 14.44, and the hub lies below 4; slats fill the rest.
        if (R2 > Sq(C - 1.2f))
        {
            return Solid(Steel);
        }
        if (R2 < 4.0f)
        {
            return Solid(Silver);
        }
        return (U + K) % 3 == 0 ? Solid(Grey) : Solid(Color, 1.2f);
    });
}

void AddGauge(UWorld* World, int32 X, int32 Y, int32 Z, int32 Facing, bool bNeedleRight)
{
    SpawnWallShape(World, X, Y, Z, 5, 1, 5, Facing, [bNeedleRight](int32 U, int32, int32 K) {
        const float R2 = Sq(float(U - 2)) + Sq(float(K - 2));
        // Removes only the four corners of the 5 x 5 square, which measure 8. The other border
        // cells measure 4 or 5 and become the rim, leaving a 3 x 3 face.
        if (R2 > 6.5f)
        {
            return Empty;
        }
        if (R2 > 3.5f)
        {
            return Solid(Steel);
        }
        if (K == 3 && U == (bNeedleRight ? 3 : 1))
        {
            return Solid(Red, 1.5f);
        }
        return Solid(White, 0.3f);
    });
}

void AddValveWheel(UWorld* World, int32 X, int32 Y, int32 Z, int32 Facing)
{
    SpawnWallShape(World, X, Y, Z, 7, 2, 7, Facing, [](int32 U, int32 V, int32 K) {
        if (V == 1)
        {
            // The layer nearest the wall is just the 3 x 3 axle, so the wheel stands off the wall.
            return InRange(U, 2, 4) && InRange(K, 2, 4) ? Solid(Steel) : Empty;
        }
        const int32 R2 = (U - 3) * (U - 3) + (K - 3) * (K - 3);
        // A ring between squared radii 5 and 10, plus one full column and one full row as spokes.
        return (R2 >= 5 && R2 <= 10) || U == 3 || K == 3 ? Solid(Red) : Empty;
    });
}

// ---- Voxel text, pictures, posters and signs

bool GlyphCellSample(const FString& Text, int32 Column, int32 Row)
{
    // Each character takes 6 columns, the sixth being the gap. The negative test must stay, since
    // -1 / 6 truncates to 0 and would pass as the first character. Column 13 is column 1 of
    // character 2.
    if (Column < 0 || Column / 6 >= Text.Len() || Column % 6 == 5)
    {
        return false;
    }
    // Rows outside the glyph need no test here, because PixelGlyphBit reports them as unlit.
    return PixelGlyphBit(Text[Column / 6], Row, Column % 6);
}

FColor LerpColor(const FColor& From, const FColor& To, float T)
{
    // Clamping keeps each channel between its two ends, so the conversion to a byte cannot
    // overflow. Results are truncated: 0 to 255 at 0.5 gives 127.
    const float A = FMath::Clamp(T, 0.0f, 1.0f);
    const auto Channel = [A](uint8 F, uint8 G) { return uint8((float(G) - float(F)) * A + float(F)); };
    return FColor(Channel(From.R, To.R), Channel(From.G, To.G), Channel(From.B, To.B), 255);
}

namespace
{
FColor Gradient(const FColor& Bottom, const FColor& Top, int32 Py)
{
    // Py counts upward from the bottom of the 32-row picture, so 0 gives Bottom and 31 gives Top.
    return LerpColor(Bottom, Top, float(Py) / 31.0f);
}

int32 Dist2(int32 Px, int32 Py, int32 Cx, int32 Cy)
{
    return (Px - Cx) * (Px - Cx) + (Py - Cy) * (Py - Cy);
}

FColor WorkersPicture(int32 Px, int32 Py)
{
    const int32 Local = Px - 2;
    // Figures repeat every 8 columns starting at 2. The explicit -1 matters because columns 0 and
    // 1 would otherwise divide to 0 and join the first figure. Px 20 is column 2 of figure 2.
    const int32 Worker = Local >= 0 ? Local / 8 : -1;
    const int32 W = Local >= 0 ? Local % 8 : -1;
    if (Worker >= 0 && Worker <= 6 && W <= 3)
    {
        if (InRange(Py, 6, 8) && (W == 0 || W == 3))
        {
            return FColor(40, 50, 90);
        }
        if (InRange(Py, 9, 14))
        {
            return FColor(240, 130, 30);
        }
        if (InRange(Py, 15, 17))
        {
            return Py == 16 && InRange(W, 1, 2) ? Dark : FColor(240, 200, 150);
        }
        if (InRange(Py, 18, 19))
        {
            return FColor(60, 200, 220);
        }
    }
    // Fills the four columns between neighbouring figures on one row, which links them like
    // outstretched arms.
    if (Py == 12 && InRange(Px, 6, 49) && (Px - 6) % 8 <= 3)
    {
        return FColor(240, 130, 30);
    }
    if (Py <= 5)
    {
        return (Px + Py) % 5 == 0 ? FColor(60, 140, 70) : FColor(80, 170, 85);
    }
    if (Sq(float(Px - 48)) + Sq(float(Py - 26)) <= 12.25f)
    {
        return Yellow;
    }
    return Gradient(FColor(150, 210, 250), FColor(70, 140, 230), Py);
}

FColor DropPicture(int32 Px, int32 Py)
{
    const bool bDisc = Sq(float(Px - 28)) + Sq(float(Py - 12)) <= 90.25f;
    // A triangle narrowing upward from the disc: its half width is about 9 at row 13, close to the
    // disc's 9.5, and about half a pixel at row 29.
    const bool bPoint = InRange(Py, 13, 29) && float(FMath::Abs(Px - 28)) <= float(30 - Py) * 0.5277778f;
    if (!bDisc && !bPoint)
    {
        return (Px / 4 + Py / 4) % 2 == 1 ? FColor(20, 34, 80) : FColor(26, 42, 96);
    }
    if ((InRange(Py, 13, 15) && (InRange(Px, 20, 26) || InRange(Px, 30, 36))) || (Py == 15 && InRange(Px, 27, 29)))
    {
        return Dark;
    }
    if ((Py == 8 && InRange(Px, 25, 31)) || (Py == 9 && (Px == 24 || Px == 32)))
    {
        return Dark;
    }
    if (Sq(float(Px - 22)) + Sq(float(Py - 18)) <= 2.56f)
    {
        return White;
    }
    return FColor(60, 200, 255);
}

FColor PyramidPicture(int32 Px, int32 Py)
{
    static const FColor Blocks[5] = {FColor(220, 70, 60), FColor(70, 150, 235), FColor(240, 190, 30),
                                     FColor(80, 180, 90), FColor(170, 90, 220)};
    for (int32 Course = 0; Course < 4; ++Course)
    {
        // Each course is 6 rows high and 5 columns shorter at either end than the one below: 40,
        // 30, 20 and 10 wide, so 4, 3, 2 and 1 blocks.
        if (InRange(Py, 1 + 6 * Course, 6 + 6 * Course) && InRange(Px, 8 + 5 * Course, 47 - 5 * Course))
        {
            const int32 S = Px - (8 + 5 * Course);
            // Joints belong to the block itself: its tenth column and its bottom row are dark.
            if (S % 10 == 9 || Py == 1 + 6 * Course)
            {
                return Dark;
            }
            // The course shifts the colour sequence. In course 1, Px 23 gives S = 10 and colour (1
            // + 2) % 5 = 3.
            return Blocks[(S / 10 + 2 * Course) % 5];
        }
    }
    // The figure stands on the top course, which ends at row 24.
    if ((Px == 26 || Px == 29) && InRange(Py, 25, 27))
    {
        return FColor(40, 50, 90);
    }
    if (InRange(Px, 26, 29) && Py >= 28)
    {
        return FColor(240, 130, 30);
    }
    return Gradient(FColor(250, 170, 70), FColor(200, 80, 140), Py);
}

FColor ClockPicture(int32 Px, int32 Py)
{
    const int32 D2 = Dist2(Px, Py, 18, 15);
    if (float(D2) <= 110.25f)
    {
        if (D2 > 81)
        {
            return FColor(130, 24, 30);
        }
        const bool bHand = (Px == 18 && InRange(Py, 15, 22)) || (Py == 15 && InRange(Px, 18, 24));
        // Between squared radii 64 and 81 the dial's centre lines give the four quarter marks.
        const bool bMark = D2 > 64 && (Px == 18 || Py == 15);
        return bHand || bMark ? Dark : Paper;
    }
    // A crescent: a disc of radius 6 minus one of radius 5 moved 2.5 right and 2 up.
    if (Dist2(Px, Py, 44, 23) <= 36 && Sq(float(Px) - 46.5f) + Sq(float(Py - 25)) > 25.0f)
    {
        return Yellow;
    }
    // Stars fall on a fixed lattice, so the sky looks the same each time it is built.
    if ((13 * Py + 7 * Px) % 41 == 0)
    {
        return White;
    }
    return FColor(16, 20, 50);
}

bool NumberSignStroke(int32 Px, int32 Py)
{
    return ((InRange(Px, 20, 23) || InRange(Px, 32, 35)) && InRange(Py, 4, 27)) ||
           ((InRange(Py, 10, 12) || InRange(Py, 19, 21)) && InRange(Px, 13, 42));
}

FColor NumberSignPicture(int32 Px, int32 Py)
{
    if (NumberSignStroke(Px, Py))
    {
        return White;
    }
    // Sampling the strokes 2 to the left and 2 higher draws a copy shifted right and down as a
    // shadow. The white strokes were tested first and cover it.
    if (NumberSignStroke(Px - 2, Py + 2))
    {
        return FColor(110, 20, 30);
    }
    // Brightest at column 28 and fading evenly toward both sides.
    return LerpColor(FColor(150, 25, 40), FColor(220, 50, 55), 1.0f - float(FMath::Abs(28 - Px)) / 28.0f);
}

FColor BatteryPicture(int32 Px, int32 Py)
{
    const bool bOuter = InRange(Px, 12, 43) && InRange(Py, 8, 23);
    const bool bInside = InRange(Px, 14, 41) && InRange(Py, 10, 21);
    // The outer box without the inner one leaves a frame 2 pixels thick; the second part is the
    // terminal on its right.
    if ((bOuter && !bInside) || (InRange(Px, 44, 46) && InRange(Py, 13, 18)))
    {
        return White;
    }
    if (bInside)
    {
        return InRange(Px, 15, 18) && InRange(Py, 11, 20) ? FColor(230, 50, 40) : Dark;
    }
    return FColor(30, 70, 45);
}

FColor FanPicture(int32 Px, int32 Py)
{
    const float D = FMath::Sqrt(float(Dist2(Px, Py, 18, 16)));
    if (D <= 12.5f)
    {
        if (D > 11.0f)
        {
            return Grey;
        }
        if (D < 2.5f)
        {
            return Dark;
        }
        const float Angle = std::atan2(float(Py - 16), float(Px - 18));
        // Four waves in one turn give four blades; a threshold above 0 makes them narrower than
        // the gaps.
        return std::sin(4.0f * Angle) > 0.2f ? FColor(210, 220, 230) : FColor(60, 70, 84);
    }
    if ((Py == 9 || Py == 16 || Py == 23) && InRange(Px, 33, 44) && Px % 6 < 4)
    {
        return White;
    }
    // The figure lies on its side, so its parts are told apart by column instead of by row.
    if (InRange(Py, 16, 19))
    {
        if (InRange(Px, 53, 54))
        {
            return FColor(60, 200, 220);
        }
        if (InRange(Px, 50, 52))
        {
            return Px == 51 && Py == 17 ? Dark : FColor(240, 200, 150);
        }
        if (InRange(Px, 46, 49))
        {
            return FColor(240, 130, 30);
        }
    }
    return Gradient(FColor(200, 220, 235), FColor(150, 180, 210), Py);
}

FColor SeeSawPicture(int32 Px, int32 Py)
{
    if (InRange(Py, 2, 9) && FMath::Abs(28 - Px) <= 9 - Py)
    {
        return Iron;
    }
    // The plank rises one row every four columns: at Px 28 the slope is 6 and it fills rows 12 and
    // 13.
    const float Slope = float(Px - 4) / 4.0f;
    if (InRange(Px, 4, 52) && float(Py) >= Slope + 6.0f && float(Py) <= Slope + 7.5f)
    {
        return Wood;
    }
    // The lower edge of the crate follows the plank in whole rows, which makes it sit on the
    // slope; the plank was tested earlier and covers any overlap.
    if (InRange(Px, 6, 17) && Py >= (Px - 4) / 4 + 7 && Py <= 19)
    {
        return Px == 6 || Px == 17 || Py == 19 ? Dark : Silver;
    }
    const bool bLobe = Sq(float(Px - 46)) + Sq(float(Py - 27)) <= 2.89f ||
                       Sq(float(Px - 49)) + Sq(float(Py - 27)) <= 2.89f;
    // Two small discs above a triangle that widens by 0.75 a row make a heart.
    if (bLobe || (InRange(Py, 22, 26) && FMath::Abs(float(Px) - 47.5f) <= 0.75f * float(Py - 21)))
    {
        return Red;
    }
    return FColor(240, 230, 200);
}

FColor SteelFacePicture(int32 Px, int32 Py)
{
    if (InRange(Px, 19, 36) && InRange(Py, 3, 16))
    {
        if (Px == 19 || Px == 36 || Py == 3 || Py == 16)
        {
            return Dark;
        }
        if ((Py == 7 && InRange(Px, 25, 30)) || (Py == 8 && (Px == 24 || Px == 31)))
        {
            return Dark;
        }
        if (Py == 12 && (Px == 23 || Px == 32))
        {
            return White;
        }
        return Steel;
    }
    if ((Px == 17 && InRange(Py, 12, 13)) || (Px == 38 && InRange(Py, 10, 11)))
    {
        return FColor(60, 200, 255);
    }
    // Two sine waves of different pitch make an irregular flame edge. Their sizes add to 8, so the
    // height stays between 3 and 19 and the division below cannot meet zero.
    const float H = 11.0f + 5.0f * std::sin(0.7f * float(Px)) + 3.0f * std::sin(1.9f * float(Px) + 1.0f);
    if (float(Py) < H)
    {
        return LerpColor(FColor(255, 230, 80), FColor(230, 60, 30), float(Py) / H);
    }
    return Gradient(FColor(60, 10, 10), FColor(10, 8, 12), Py);
}

FColor MugPicture(int32 Px, int32 Py)
{
    if (InRange(Px, 18, 33) && InRange(Py, 4, 18))
    {
        if (InRange(Py, 17, 18) && InRange(Px, 20, 31))
        {
            return FColor(90, 50, 25);
        }
        if (InRange(Py, 9, 12) && InRange(Px, 22, 29))
        {
            return Red;
        }
        return White;
    }
    const float H2 = Sq(float(Px - 34)) + Sq(float(Py - 11));
    // The handle is the right half of a ring between radii 2.5 and 4.5.
    if (Px >= 34 && H2 > 6.25f && H2 <= 20.25f)
    {
        return White;
    }
    if (InRange(Py, 20, 29))
    {
        for (int32 I = 0; I < 3; ++I)
        {
            // Three wisps 5 columns apart, swaying with the row; adding 0.5 before the floor
            // rounds to the nearest column. Wisp 0 at row 20 gives 1.99, floored to 1, so it
            // lights column 22.
            const int32 Column =
                21 + 5 * I + int32(std::floor(1.5f * std::sin(float(I) + 0.7f * float(Py)) + 0.5f));
            if (Px == Column)
            {
                return FColor(220, 220, 225);
            }
        }
    }
    if (InRange(Py, 0, 2))
    {
        return FColor(120, 78, 44);
    }
    return (Px / 3 + Py / 3) % 2 == 1 ? FColor(120, 76, 44) : FColor(108, 68, 40);
}

FColor TilePicture(int32 Px, int32 Py)
{
    // Grout lines repeat every 7 pixels and leave tiles of 6 x 6. The rows are shifted by one, so
    // they fall at Py 5, 12, 19 and 26.
    if (Px % 7 == 6 || (Py + 1) % 7 == 6)
    {
        return FColor(24, 26, 32);
    }
    // These bounds match exactly one tile of the grid; a change to the tile pitch has to move them
    // too.
    if (InRange(Px, 35, 40) && InRange(Py, 13, 18))
    {
        return HSV8ToSRGB(uint8(((Px + Py) * 14) % 256), 210, 255);
    }
    return (Px % 7 + (Py + 1) % 7) % 5 == 0 ? FColor(124, 128, 138) : FColor(108, 112, 122);
}

FColor HardHatPicture(int32 Px, int32 Py)
{
    static const int32 Crack[10][2] = {{24, 21}, {25, 20}, {25, 19}, {26, 18}, {27, 18},
                                       {27, 17}, {28, 16}, {29, 15}, {29, 14}, {30, 13}};
    // The crack comes first because it crosses the hat, which would otherwise cover it.
    for (const auto& Point : Crack)
    {
        if (Px == Point[0] && Py == Point[1])
        {
            return Dark;
        }
    }
    const FColor Background(250, 215, 60);
    if (Py <= 4)
    {
        return ((Px + Py) / 3) % 2 == 1 ? Dark : Gold;
    }
    if (Py <= 8)
    {
        return Background;
    }
    if (Py <= 10)
    {
        return InRange(Px, 13, 43) ? FColor(220, 110, 20) : Background;
    }
    // Rows up to 10 have returned already, so this disc of radius 11 shows only its upper half,
    // the dome above the brim.
    if (Dist2(Px, Py, 28, 10) <= 121)
    {
        return Py == 15 ? FColor(220, 110, 20) : FColor(240, 130, 30);
    }
    return Background;
}
} // namespace

// Picks the colour of one pixel of a 56 x 32 picture, with Py counted from the bottom. Any number
// outside 0 to 10, negatives included, shows the last picture.
FColor PixelArtSample(int32 Picture, int32 Px, int32 Py)
{
    switch (Picture)
    {
    case 0:
        return WorkersPicture(Px, Py);
    case 1:
        return DropPicture(Px, Py);
    case 2:
        return PyramidPicture(Px, Py);
    case 3:
        return ClockPicture(Px, Py);
    case 4:
        return NumberSignPicture(Px, Py);
    case 5:
        return BatteryPicture(Px, Py);
    case 6:
        return FanPicture(Px, Py);
    case 7:
        return SeeSawPicture(Px, Py);
    case 8:
        return SteelFacePicture(Px, Py);
    case 9:
        return MugPicture(Px, Py);
    case 10:
        return TilePicture(Px, Py);
    default:
        return HardHatPicture(Px, Py);
    }
}

// Builds a poster from two volumes: a panel with picture and title, and a finer strip in front
// that carries the captions. Neither casts a shadow. The return value is the caption strip, not
// the panel.
AZDVoxelVolume* StampPoster(UWorld* World, int32 X, int32 Y, int32 Z, int32 Facing, int32 Picture,
                            const FString& Title, const TArray<FString>& Captions)
{
    const FColor Text(236, 232, 220);
    const double Gx = GridStep * X;
    const double Gy = GridStep * Y;
    const double Gz = GridStep * Z;
    // Panel 3 units deep, strip 1.5 units deep in front of it, both centred on the grid line.
    FVector PanelCorner;
    FVector StripCorner;
    // Both parts are 192 units wide, 64 cells of 3 or 128 of 1.5, so 96 centres either of them.
    // The strip begins exactly where the panel's front ends: for facing 1 the panel spans 0 to 3
    // and the strip 3 to 4.5.
    switch (Facing)
    {
    case 0:
        PanelCorner = FVector(Gx - 96.0, Gy - 3.0, Gz);
        StripCorner = FVector(Gx - 96.0, Gy - 4.5, Gz + 7.5);
        break;
    case 1:
        PanelCorner = FVector(Gx - 96.0, Gy, Gz);
        StripCorner = FVector(Gx - 96.0, Gy + 3.0, Gz + 7.5);
        break;
    case 2:
        PanelCorner = FVector(Gx - 3.0, Gy - 96.0, Gz);
        StripCorner = FVector(Gx - 4.5, Gy - 96.0, Gz + 7.5);
        break;
    default:
        PanelCorner = FVector(Gx, Gy - 96.0, Gz);
        StripCorner = FVector(Gx + 3.0, Gy - 96.0, Gz + 7.5);
        break;
    }

    // Centres the title in 64 columns; the last letter's gap is not counted, hence 65. Five
    // letters start at column 17, take 29 and leave 18 on the right.
    const int32 TitleStart = (65 - 6 * Title.Len()) / 2;
    SpawnFacingVolume(
        World, PanelCorner, 64, 1, 59, Facing,
        [&](int32 U, int32, int32 K) {
            if (InRange(U, 3, 60) && InRange(K, 23, 56))
            {
                if (U == 3 || U == 60 || K == 23 || K == 56)
                {
                    return Solid(White);
                }
                // Inside the one-cell white frame lie exactly 56 x 32 cells, matching the
                // picture's size.
                return Solid(PixelArtSample(Picture, U - 4, K - 24), 0.15f);
            }
            if (InRange(K, 13, 19) && GlyphCellSample(Title, U - TitleStart, 19 - K))
            {
                return Solid(Text, 0.6f);
            }
            return Solid(FColor(14, 14, 16));
        },
        false, 3.0f);

    return SpawnFacingVolume(
        World, StripCorner, 128, 1, 17, Facing,
        [&](int32 U, int32, int32 K) {
            const int32 Band = (16 - K) % 9;
            const int32 Line = (16 - K) / 9;
            // There is room for two lines, so further captions are ignored and missing ones leave
            // the strip empty.
            if (Band < 7 && Line < Captions.Num() && Line < 2)
            {
                // The same centring as the title's, here for 128 columns.
                const int32 Start = (129 - 6 * Captions[Line].Len()) / 2;
                if (GlyphCellSample(Captions[Line], U - Start, Band))
                {
                    return Solid(Text, 0.5f);
                }
            }
            return Empty;
        },
        false, 1.5f);
}

void AddSign(UWorld* World, int32 X, int32 Y, int32 Z, int32 Facing, const TArray<FString>& Lines,
             const FColor& Background, const FColor& TextColor, const FColor& Border, float TextGlow)
{
    int32 Longest = 0;
    for (const FString& Line : Lines)
    {
        Longest = FMath::Max(Longest, Line.Len());
    }
    // The longest line without its last gap takes 6 * Longest - 1 columns; a blank and a border
    // cell on either side add 4.
    const int32 U = 6 * Longest + 3;
    // Nine rows per line already include 2 of spacing, so 2 more are enough for the borders and
    // the blank rows next to them.
    const int32 Z9 = 9 * Lines.Num() + 2;
    SpawnWallShape(World, X, Y, Z, U, 1, Z9, Facing, [&](int32 Across, int32, int32 K) {
        if (Across == 0 || Across == U - 1 || K == 0 || K == Z9 - 1)
        {
            return Solid(Border);
        }
        const int32 FromTop = Z9 - 1 - K;
        const int32 Line = (FromTop - 2) / 9;
        const int32 Row = (FromTop - 2) % 9;
        if (FromTop >= 2 && Line < Lines.Num() && Row <= 6)
        {
            // Shorter lines are centred by moving them 3 columns for each missing letter: with a
            // longest line of 8, a line of 4 starts at column 2 + 12 = 14.
            const int32 Column = Across + 3 * Lines[Line].Len() - 3 * Longest - 2;
            if (GlyphCellSample(Lines[Line], Column, Row))
            {
                return Solid(TextColor, TextGlow);
            }
        }
        return Solid(Background);
    });
}
