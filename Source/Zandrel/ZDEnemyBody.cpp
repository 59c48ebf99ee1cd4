// The kind table, the voxel bodies (grids, pivots, shape rules, colour slots, instances), the
// assembly fly-in and the solid-look recolouring.
#include "ZDEnemy.h"

#include "Components/CapsuleComponent.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Components/SceneComponent.h"
#include "Engine/World.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Zandrel.h"

#include <cstdlib>

using namespace ZDEnemyPart;
using namespace ZDEnemySlot;

namespace
{
struct FKindStats
{
    float VoxelSize;
    float MaxHealth;
    float Speed;
    // Zero marks a kind without melee; EnemyAttack then shoots instead of striking.
    float MeleeRange;
    float MeleeDamage;
    int32 Points;
    FLinearColor BodyColor;
    FLinearColor AccentColor;
    float HoverHeight;
};

// The row is picked by the kind's numeric value, so the rows must follow the enumerator order,
// here and in GetBodyLayout, and a new kind needs a row in both tables.
const FKindStats& GetKindStats(EZDEnemyKind Kind)
{
    static const FKindStats Table[] = {
        {11.0f, 1.0f, 460.0f, 100.0f, 4.0f, 50, ZDColors::Pink, ZDColors::Gold, 0.0f},
        {9.0f, 4.0f, 340.0f, 125.0f, 10.0f, 100, ZDColors::Orange, ZDColors::Cyan, 0.0f},
        {9.0f, 4.0f, 300.0f, 0.0f, 0.0f, 150, ZDColors::Magenta, ZDColors::Gold, 0.0f},
        {12.0f, 16.0f, 170.0f, 175.0f, 20.0f, 300, ZDColors::Gold, ZDColors::Orange, 0.0f},
        {8.0f, 2.5f, 430.0f, 0.0f, 0.0f, 150, ZDColors::Lime, ZDColors::Pink, 170.0f},
        {22.0f, 110.0f, 160.0f, 0.0f, 0.0f, 5000, ZDColors::Red, ZDColors::Gold, 0.0f},
        {16.0f, 70.0f, 150.0f, 0.0f, 0.0f, 3000, ZDColors::Orange, FLinearColor(0.5f, 0.7f, 0.85f, 1.0f), 0.0f},
    };
    return Table[uint8(Kind)];
}

// What a shape rule gives for one body voxel.
struct FBodySample
{
    bool bSolid = false;
    uint8 Part = 0;
    uint8 Slot = 0;
};

constexpr FBodySample Empty{};

constexpr FBodySample Voxel(uint8 Part, uint8 Slot)
{
    return FBodySample{true, Part, Slot};
}

bool InRange(int32 Value, int32 Min, int32 Max)
{
    return Value >= Min && Value <= Max;
}

// X = 4 is the front and Y = 0 the left side, as in the other shapes. The rule is only asked about
// cells inside the 5 x 5 x 7 grid, so it does not test the outer limits.
FBodySample BitlingShape(int32 X, int32 Y, int32 Z)
{
    if (Z == 0)
    {
        if ((X == 0 || X == 4) && (Y == 0 || Y == 4))
        {
            return Voxel(Y == 0 ? LeftLeg : RightLeg, Dark);
        }
        return Empty;
    }
    if (Z <= 5)
    {
        // Each eye is a light voxel above a dark one; the other heights in these columns fall
        // through to the body colour.
        if (X == 4 && (Y == 1 || Y == 3))
        {
            if (Z == 4)
            {
                return Voxel(Head, Light);
            }
            if (Z == 3)
            {
                return Voxel(Head, Dark);
            }
        }
        return Voxel(Head, Body);
    }
    if (Z == 6 && X == 2 && Y == 2)
    {
        return Voxel(Top, Accent);
    }
    return Empty;
}

enum class EHeadgear : uint8
{
    Cap,
    Antenna,
    Crown,
};

// The front face of a humanoid head: eyes with pupils, and a mouth.
uint8 HumanoidFaceSlot(int32 X, int32 Y, int32 Z)
{
    if (X != 4)
    {
        return Body;
    }
    if (InRange(Z, 15, 17) && (Y == 1 || Y == 2 || Y == 5 || Y == 6))
    {
        // The pupils sit in the inner column of each two-wide eye, at Y 2 and 5.
        return Z == 16 && (Y == 2 || Y == 5) ? Dark : Light;
    }
    if (Z == 13 && InRange(Y, 2, 5))
    {
        return Dark;
    }
    return Body;
}

FBodySample HumanoidTopShape(int32 X, int32 Y, int32 Z, EHeadgear Headgear)
{
    switch (Headgear)
    {
    case EHeadgear::Cap:
        return InRange(Z, 18, 19) ? Voxel(Top, Accent) : Empty;
    case EHeadgear::Crown:
    {
        if (Z == 18)
        {
            return Voxel(Top, Accent);
        }
        // The upper crown layer keeps every second rim voxel by the parity of X + Y: (0, 0) is a
        // point and (0, 1) a gap.
        const bool bRim = X == 0 || X == 4 || Y == 0 || Y == 7;
        return Z == 19 && bRim && (X + Y) % 2 == 0 ? Voxel(Top, Accent) : Empty;
    }
    case EHeadgear::Antenna:
        // Starts at 20 because HumanoidShape gives this headgear a head two layers taller, ending
        // at 19 rather than 17.
        if (X == 2 && InRange(Y, 3, 4) && InRange(Z, 20, 22))
        {
            return Voxel(Top, Z == 22 ? Accent : Body);
        }
        return Empty;
    }
    return Empty;
}

// Legs, then a trunk whose first layer is a belt and whose side columns are arms with hands.
struct FLimbLayout
{
    // Highest leg layer, inclusive; the belt is the layer right above it, and hands and arms are
    // counted from there.
    int32 LegTop;
    int32 LeftLegY;
    int32 RightLegY;
    int32 RightArmY;
    uint8 BeltSlot;
};

FBodySample LimbShape(const FLimbLayout& Layout, int32 X, int32 Y, int32 Z)
{
    if (Z <= Layout.LegTop)
    {
        if (!InRange(X, 1, 3))
        {
            return Empty;
        }
        const uint8 Slot = Z <= 1 ? Dark : Body;
        if (InRange(Y, Layout.LeftLegY, Layout.LeftLegY + 1))
        {
            return Voxel(LeftLeg, Slot);
        }
        if (InRange(Y, Layout.RightLegY, Layout.RightLegY + 1))
        {
            return Voxel(RightLeg, Slot);
        }
        return Empty;
    }
    const int32 Belt = Layout.LegTop + 1;
    if (Y == 0 || Y == Layout.RightArmY)
    {
        // Arms hang beside the trunk and stop above the belt. With LegTop 5 the belt is layer 6,
        // the light hand layer 7, and the rest of the arm runs up to the caller's limit at 11.
        if (Z > Belt && InRange(X, 1, 3))
        {
            return Voxel(Y == 0 ? LeftArm : RightArm, Z == Belt + 1 ? Light : Body);
        }
        return Empty;
    }
    // The limit matters for the six-deep FanBoy grid: X = 5 stays clear here, while the fan head
    // above uses it for the blades.
    return X <= 4 ? Voxel(Torso, Z == Belt ? Layout.BeltSlot : uint8(Body)) : Empty;
}

// Stacks the body by height: limbs and trunk up to 11, head from 12 to HeadTop, headgear above.
// Each band returns before the next is tested, so the order of the checks sets the borders.
FBodySample HumanoidShape(int32 X, int32 Y, int32 Z, EHeadgear Headgear)
{
    if (Z <= 11)
    {
        return LimbShape(FLimbLayout{5, 1, 5, 7, Accent}, X, Y, Z);
    }
    const int32 HeadTop = Headgear == EHeadgear::Antenna ? 19 : 17;
    if (Z <= HeadTop)
    {
        return Voxel(Head, HumanoidFaceSlot(X, Y, Z));
    }
    return HumanoidTopShape(X, Y, Z, Headgear);
}

FBodySample GruntShape(int32 X, int32 Y, int32 Z)
{
    return HumanoidShape(X, Y, Z, EHeadgear::Cap);
}

FBodySample ZapperShape(int32 X, int32 Y, int32 Z)
{
    return HumanoidShape(X, Y, Z, EHeadgear::Antenna);
}

FBodySample BossShape(int32 X, int32 Y, int32 Z)
{
    return HumanoidShape(X, Y, Z, EHeadgear::Crown);
}

// Semi-axes 4.6, 5.1 and 5.4 around (4, 4.5, 6.5).
bool InsideChonkBelly(int32 X, int32 Y, int32 Z)
{
    const float DX = float(X) - 4.0f;
    const float DY = float(Y) - 4.5f;
    const float DZ = float(Z) - 6.5f;
    // The factors are one over each semi-axis squared. Cell (8, 4, 6) gives about 0.77 and is
    // inside; (9, 4, 6) gives about 1.20 and is outside.
    return DX * DX * 0.04725898f + DY * DY * 0.03844675f + DZ * DZ * 0.03429355f <= 1.0f;
}

uint8 ChonkFaceSlot(int32 Y, int32 Z)
{
    if (InRange(Z, 8, 10) && (Y == 2 || Y == 3 || Y == 6 || Y == 7))
    {
        return Z == 9 && (Y == 3 || Y == 6) ? Dark : Light;
    }
    if (InRange(Z, 4, 6) && InRange(Y, 3, 6))
    {
        // The mouth is a dark block of three by four with a single light voxel in its top row.
        return Z == 6 && Y == 4 ? Light : Dark;
    }
    return Body;
}

FBodySample ChonkShape(int32 X, int32 Y, int32 Z)
{
    if (Z <= 1)
    {
        if (!InRange(X, 3, 5))
        {
            return Empty;
        }
        if (InRange(Y, 2, 3))
        {
            return Voxel(LeftLeg, Accent);
        }
        if (InRange(Y, 6, 7))
        {
            return Voxel(RightLeg, Accent);
        }
        return Empty;
    }
    if (Z <= 11)
    {
        if (!InsideChonkBelly(X, Y, Z))
        {
            return Empty;
        }
        // A belly voxel belongs to the face when its neighbour toward +X is outside, which follows
        // the curve of the front. The test is pure arithmetic, so X + 1 may lie past the grid.
        const bool bFace = !InsideChonkBelly(X + 1, Y, Z);
        // The whole belly is filed under Head, so it turns with the head pivot; this kind has no
        // torso or arm voxels.
        return Voxel(Head, bFace ? ChonkFaceSlot(Y, Z) : uint8(Body));
    }
    if (Z == 12 && X == 4 && InRange(Y, 4, 5))
    {
        return Voxel(Top, Accent);
    }
    return Empty;
}

FBodySample ZipperShape(int32 X, int32 Y, int32 Z)
{
    if (InRange(Z, 1, 3) && InRange(Y, 2, 5))
    {
        const bool bMiddle = Z == 2 && (Y == 3 || Y == 4);
        if (X == 5)
        {
            return Voxel(Head, bMiddle ? Dark : Light);
        }
        // At the very back, X = 0, only the middle pair remains, which gives the hull a short
        // tail.
        if (X >= 1 || bMiddle)
        {
            return Voxel(Head, Body);
        }
        return Empty;
    }
    if (Z == 2 && InRange(X, 1, 3))
    {
        // The side wings are filed as arms, so each gets an arm pivot of its own.
        if (Y <= 1)
        {
            return Voxel(LeftArm, Accent);
        }
        if (Y >= 6)
        {
            return Voxel(RightArm, Accent);
        }
        return Empty;
    }
    if (Z == 4 && InRange(X, 2, 3) && InRange(Y, 3, 4))
    {
        return Voxel(Top, Body);
    }
    // A bar along the full length of the grid; being part of Top, it moves apart from the hull.
    if (Z == 5 && InRange(Y, 3, 4))
    {
        return Voxel(Top, Accent);
    }
    return Empty;
}

// The fan head: a back plate, a housing around a round duct, a rim, and in front of the duct
// a hub with a cross of blades.
FBodySample FanHeadShape(int32 X, int32 Y, int32 Z)
{
    const float DY = float(Y) - 4.5f;
    const float DZ = float(Z) - 17.5f;
    // Squared distance from the duct's axis, which runs along X through Y 4.5 and Z 17.5.
    // Comparing squares avoids a root: F > 12 is outside a radius of about 3.46.
    const float F = DY * DY + DZ * DZ;
    if (X == 0 || (InRange(X, 1, 3) && F > 12.0f) || (X == 4 && F > 12.0f && F < 22.0f))
    {
        return Voxel(Head, Accent);
    }
    if (X == 5)
    {
        // Only the four cells around the axis, with F = 0.5, pass this; the next ones out have
        // 2.5.
        if (F < 2.0f)
        {
            return Voxel(Top, Light);
        }
        // The 0.8 limit takes the offsets of plus and minus 0.5, so each blade is two voxels wide.
        // The farthest blade cell, 3.5 out, has F = 12.5 and just fits.
        if (F < 13.0f && (FMath::Abs(DY) < 0.8f || FMath::Abs(DZ) < 0.8f))
        {
            return Voxel(Top, Accent);
        }
    }
    return Empty;
}

FBodySample FanBoyShape(int32 X, int32 Y, int32 Z)
{
    if (Z <= 13)
    {
        return LimbShape(FLimbLayout{6, 2, 6, 9, Dark}, X, Y, Z);
    }
    return FanHeadShape(X, Y, Z);
}

using FShapeRule = FBodySample (*)(int32, int32, int32);

// The shape is sampled only inside these dimensions, so they must enclose every voxel it can
// return: an antenna ending at layer 22 needs DimZ 23.
struct FBodyLayout
{
    int32 DimX;
    int32 DimY;
    int32 DimZ;
    FShapeRule Shape;
    // Pivot points in voxel units, by body part; unused parts stay at zero.
    FVector Pivots[AZDEnemy::NumParts];
};

// Entries follow the part numbers. Legs turn at Z 6, the top face of leg layers 0 to 5; arms at
// 11.5, half a voxel below their upper end; the head at 12, where its first layer begins.
const FVector HumanoidPivots[AZDEnemy::NumParts] = {
    FVector(2.5, 4.0, 0.0),  FVector(2.0, 1.5, 6.0),   FVector(2.0, 5.5, 6.0),  FVector(2.0, 0.5, 11.5),
    FVector(2.0, 7.5, 11.5), FVector(2.5, 4.0, 12.0), FVector(2.5, 4.0, 18.0),
};

FBodyLayout MakeHumanoidLayout(int32 DimZ, FShapeRule Shape)
{
    FBodyLayout Layout{5, 8, DimZ, Shape, {}};
    for (int32 Part = 0; Part < AZDEnemy::NumParts; ++Part)
    {
        Layout.Pivots[Part] = HumanoidPivots[Part];
    }
    return Layout;
}

const FBodyLayout& GetBodyLayout(EZDEnemyKind Kind)
{
    static const FBodyLayout Table[] = {
        {5, 5, 7, &BitlingShape,
         {FVector(2.5, 2.5, 0.0), FVector(2.5, 1.0, 1.0), FVector(2.5, 4.0, 1.0), FVector::ZeroVector,
          FVector::ZeroVector, FVector(2.5, 2.5, 1.0), FVector(2.5, 2.5, 6.0)}},
        MakeHumanoidLayout(20, &GruntShape),
        MakeHumanoidLayout(23, &ZapperShape),
        {9, 10, 13, &ChonkShape,
         {FVector(4.5, 5.0, 0.0), FVector(4.0, 3.0, 2.0), FVector(4.0, 7.0, 2.0), FVector::ZeroVector,
          FVector::ZeroVector, FVector(4.5, 5.0, 2.0), FVector(4.5, 5.0, 12.0)}},
        {6, 8, 6, &ZipperShape,
         {FVector(3.0, 4.0, 0.0), FVector::ZeroVector, FVector::ZeroVector, FVector(2.0, 2.0, 2.5),
          FVector(2.0, 6.0, 2.5), FVector(3.0, 4.0, 0.0), FVector(3.0, 4.0, 4.0)}},
        MakeHumanoidLayout(20, &BossShape),
        {6, 10, 22, &FanBoyShape,
         {FVector(2.5, 5.0, 0.0), FVector(2.0, 2.5, 7.0), FVector(2.0, 7.5, 7.0), FVector(2.0, 0.5, 13.5),
          FVector(2.0, 9.5, 13.5), FVector(2.5, 5.0, 14.0), FVector(5.5, 5.0, 18.0)}},
    };
    return Table[uint8(Kind)];
}

// Colour and glow of a slot as the solid material draws it.
struct FSolidShade
{
    FLinearColor Color;
    float Glow;
};

const FLinearColor LightSolidColor(0.9f, 0.9f, 0.88f, 1.0f);
const FLinearColor DarkColor(0.02f, 0.02f, 0.03f, 1.0f);
const FLinearColor OverheatColor(1.0f, 0.15f, 0.03f, 1.0f);
constexpr float LightSolidGlow = 0.25f;
constexpr float FlashSolidGlow = 2.5f;
constexpr float OverheatSolidGlow = 1.5f;
// Radians per second, so the glow pulses a little under twice a second.
constexpr float OverheatThrobRate = 12.0f;

// A stable per-voxel brightness in [0.9, 1.0998].
float VoxelJitter(int32 Index)
{
    // Unsigned multiplication wraps and scatters neighbouring indices. Index 1 gives a remainder
    // of 761 and so 1.0522. The value depends on the index alone, so a voxel keeps its shade
    // whenever colours are rewritten.
    const uint32 Hash = uint32(Index) * 2654435761u;
    return 0.9f + float(Hash % 1000u) * 0.0002f;
}

FVector ScaledVoxel(float VoxelSize)
{
    // The engine cube is 100 units on a side.
    return FVector(VoxelSize * 0.01f);
}
}

// The order matters: the stats give the voxel size, BuildEnemyBody the grid dimensions that the
// sizes below need, BuildEnemyParts the groups, and RefreshEnemyInstances fills those groups.
void AZDEnemy::SetupEnemyKind(EZDEnemyKind InKind, float Level)
{
    Kind = InKind;
    const FKindStats& Stats = GetKindStats(InKind);
    VoxelSize = Stats.VoxelSize;
    MaxHealth = Stats.MaxHealth;
    Speed = Stats.Speed;
    MeleeRange = Stats.MeleeRange;
    MeleeDamage = Stats.MeleeDamage;
    Points = Stats.Points;
    BodyColor = Stats.BodyColor;
    AccentColor = Stats.AccentColor;
    HoverHeight = Stats.HoverHeight;

    // Level 0 keeps the table's values. At level 4 a Chonk has 16 * 2 = 32 health and a speed of
    // 170 * 1.24 = 210.8.
    MaxHealth = MaxHealth * (1.0f + 0.25f * Level);
    Health = MaxHealth;
    Speed = Speed * (1.0f + 0.06f * Level);

    BuildEnemyBody();

    HalfHeight = float(DimZ) * VoxelSize * 0.5f;
    // Uses 0.45 rather than half the wider side, so the collision is a little slimmer than the
    // voxels.
    Radius = float(FMath::Max(DimX, DimY)) * VoxelSize * 0.45f;
    // Half the grid's diagonal would be 0.5; 0.6 leaves a fifth to spare around it.
    BoundRadius = FMath::Sqrt(float(DimX * DimX + DimY * DimY + DimZ * DimZ)) * VoxelSize * 0.6f;
    // A capsule cannot be lower than its round caps. The flat Zipper has HalfHeight 24 but Radius
    // 28.8, so its capsule uses 28.8 for both.
    Capsule->SetCapsuleSize(Radius, FMath::Max(HalfHeight, Radius), true);
    // Pivot heights count up from layer 0, so the root is lowered until the body's middle lies on
    // the actor's origin.
    BodyRoot->SetRelativeLocation(FVector(0.0, 0.0, -HalfHeight));

    BuildEnemyParts();
    RefreshEnemyInstances();

    Side = rand() >= 16384 ? 1.0f : -1.0f;
    AttackTimer = RandomInRange(0.8f, 2.0f);
}

void AZDEnemy::BuildEnemyBody()
{
    const FBodyLayout& Layout = GetBodyLayout(Kind);
    for (int32 Part = 0; Part < NumParts; ++Part)
    {
        PivotOrigins[Part] = Layout.Pivots[Part];
    }
    DimX = Layout.DimX;
    DimY = Layout.DimY;
    DimZ = Layout.DimZ;

    const int32 Count = DimX * DimY * DimZ;
    // Init also clears what an earlier setup left, so cells the shape leaves empty are reliably
    // zero in all three arrays.
    Solid.Init(0, Count);
    VoxelPart.Init(0, Count);
    VoxelSlot.Init(0, Count);
    for (int32 Z = 0; Z < DimZ; ++Z)
    {
        for (int32 Y = 0; Y < DimY; ++Y)
        {
            for (int32 X = 0; X < DimX; ++X)
            {
                const FBodySample Sample = Layout.Shape(X, Y, Z);
                if (Sample.bSolid)
                {
                    const int32 Index = GetVoxelIndex(X, Y, Z);
                    Solid[Index] = 1;
                    VoxelPart[Index] = Sample.Part;
                    VoxelSlot[Index] = Sample.Slot;
                }
            }
        }
    }

    // Every cell gets an offset, empty ones too, so the array can be indexed directly by voxel
    // index.
    ScatterOffsets.Reset();
    ScatterOffsets.Reserve(Count);
    for (int32 Index = 0; Index < Count; ++Index)
    {
        const FVector Direction = RandomUnitVector();
        const float Distance = RandomInRange(40.0f, 160.0f);
        const float Lift = RandomInRange(20.0f, 120.0f);
        // The lift favours upward but does not guarantee it: the vertical part lies between -140
        // and 280 units.
        ScatterOffsets.Add(Direction * Distance + FVector(0.0, 0.0, Lift));
    }
}

void AZDEnemy::BuildEnemyParts()
{
    const double S = VoxelSize;
    Pivots.Reset();
    for (int32 Part = 0; Part < NumParts; ++Part)
    {
        USceneComponent* Pivot = NewObject<USceneComponent>(this);
        const FVector& Origin = PivotOrigins[Part];
        // Top rides on the head, so its position is relative to the head's pivot. Pivots[Head]
        // must already exist here, which requires Head to be numbered below Top.
        if (Part == Top)
        {
            Pivot->SetupAttachment(Pivots[Head]);
            Pivot->SetRelativeLocation((Origin - PivotOrigins[Head]) * S);
        }
        else
        {
            Pivot->SetupAttachment(BodyRoot);
            // X and Y are centred on the grid while Z counts from its base. A leg pivot at (2,
            // 1.5, 6) in a 5 x 8 grid of 9-unit voxels lands at (-4.5, -22.5, 54).
            Pivot->SetRelativeLocation(FVector((Origin.X - DimX * 0.5) * S, (Origin.Y - DimY * 0.5) * S, Origin.Z * S));
        }
        Pivot->RegisterComponent();
        Pivots.Add(Pivot);
    }

    // Added in slot order, body, light, dark, accent, because Mats is indexed by slot number
    // below.
    Mats.Reset();
    Mats.Add(MakeVoxelMaterial(this, BodyColor, 6.0f));
    Mats.Add(MakeVoxelMaterial(this, ZDColors::Ice, 3.0f));
    Mats.Add(MakeVoxelMaterial(this, DarkColor, 0.4f));
    Mats.Add(MakeVoxelMaterial(this, AccentColor, 7.0f));
    if (Mats[Light])
    {
        Mats[Light]->SetScalarParameterValue(TEXT("FillGlow"), 0.9f);
    }
    if (Mats[Accent])
    {
        Mats[Accent]->SetScalarParameterValue(TEXT("FillGlow"), 0.25f);
    }

    // Marks which pairs of part and slot hold a voxel, so components are made only for those.
    bool bUsed[NumParts][NumSlots] = {};
    for (int32 Index = 0; Index < Solid.Num(); ++Index)
    {
        if (Solid[Index])
        {
            bUsed[VoxelPart[Index]][VoxelSlot[Index]] = true;
        }
    }
    Parts.Reset();
    PartComponents.Reset();
    for (int32 Part = 0; Part < NumParts; ++Part)
    {
        for (int32 Slot = 0; Slot < NumSlots; ++Slot)
        {
            if (!bUsed[Part][Slot])
            {
                continue;
            }
            UInstancedStaticMeshComponent* Component = NewObject<UInstancedStaticMeshComponent>(this);
            Component->SetStaticMesh(GetCubeMesh());
            if (GSolidVoxelLook)
            {
                Component->SetMaterial(0, GetSolidVoxelMaterial());
                // Red, green, blue and glow per instance. WriteSolidColors leaves components with
                // fewer floats alone, which is how it skips the other look.
                Component->SetNumCustomDataFloats(4);
            }
            else
            {
                Component->SetMaterial(0, Mats[Slot]);
            }
            Component->SetCollisionEnabled(ECollisionEnabled::NoCollision);
            Component->SetCastShadow(false);
            Component->SetupAttachment(Pivots[Part]);
            Component->RegisterComponent();
            PartComponents.Add(Component);

            FZDEnemyPart& Group = Parts.AddDefaulted_GetRef();
            Group.Part = uint8(Part);
            Group.Slot = uint8(Slot);
            Group.Component = Component;
        }
    }
}

// Gives the cell's middle relative to its part's pivot. Cell (2, 1, 5) of a leg with pivot (2,
// 1.5, 6) and 9-unit voxels is at (4.5, 0, -4.5).
FVector AZDEnemy::VoxelLocalCenter(int32 Index) const
{
    const FIntVector Cell = GetVoxelCoords(Index);
    const FVector& Origin = PivotOrigins[VoxelPart[Index]];
    const double S = VoxelSize;
    return FVector((Cell.X + 0.5 - Origin.X) * S, (Cell.Y + 0.5 - Origin.Y) * S, (Cell.Z + 0.5 - Origin.Z) * S);
}

// Rebuilds all instances from Solid, so voxels cleared there disappear. In each group, entry i of
// VoxelIndices and LocalPositions and instance i stand for the same voxel; the colour and assembly
// code rely on that.
void AZDEnemy::RefreshEnemyInstances()
{
    for (FZDEnemyPart& Group : Parts)
    {
        Group.VoxelIndices.Reset();
        Group.LocalPositions.Reset();
    }
    for (int32 Index = 0; Index < Solid.Num(); ++Index)
    {
        if (!Solid[Index])
        {
            continue;
        }
        for (FZDEnemyPart& Group : Parts)
        {
            // Pairs of part and slot are unique among the groups, so the search can stop at the
            // first match.
            if (Group.Part == VoxelPart[Index] && Group.Slot == VoxelSlot[Index])
            {
                Group.VoxelIndices.Add(Index);
                Group.LocalPositions.Add(VoxelLocalCenter(Index));
                break;
            }
        }
    }

    const FVector Scale = ScaledVoxel(VoxelSize);
    // While assembling, voxels start at their full offset, the same place EnemyAssemblyTick
    // computes for StateTime 0, so there is no jump.
    const bool bScattered = LifeState == 0;
    for (const FZDEnemyPart& Group : Parts)
    {
        if (!Group.Component)
        {
            continue;
        }
        Group.Component->ClearInstances();
        for (int32 Instance = 0; Instance < Group.VoxelIndices.Num(); ++Instance)
        {
            FVector Location = Group.LocalPositions[Instance];
            if (bScattered)
            {
                Location += ScatterOffsets[Group.VoxelIndices[Instance]];
            }
            Group.Component->AddInstance(FTransform(FQuat::Identity, Location, Scale), false);
        }
        if (GSolidVoxelLook)
        {
            // Clearing the instances dropped their custom data too, so the plain colours are
            // written again.
            WriteSolidColors(Group, false);
        }
    }
}

// Picks one colour and glow for the group's slot, adds the flash and overheat tints on request,
// and varies only the brightness from voxel to voxel.
void AZDEnemy::WriteSolidColors(const FZDEnemyPart& Group, bool bTinted)
{
    UInstancedStaticMeshComponent* Component = Group.Component;
    if (!Component || Component->GetNumCustomDataFloats() < 4)
    {
        return;
    }
    FSolidShade Shade{BodyColor, 0.0f};
    switch (Group.Slot)
    {
    case Light:
        Shade = {LightSolidColor, LightSolidGlow};
        break;
    case Dark:
        Shade = {DarkColor, 0.0f};
        break;
    case Accent:
        Shade = {AccentColor, 0.0f};
        break;
    default:
        break;
    }
    if (bTinted)
    {
        // Light and dark voxels keep their own glow, so eyes and mouth stay readable during a
        // flash.
        if (Group.Slot == Body || Group.Slot == Accent)
        {
            Shade.Glow = Flash * FlashSolidGlow;
        }
        // Comes after the flash because it adds to the glow: with Flash 1 and the throb at its
        // peak, a body voxel reaches 2.5 + 1.5 = 4. W swings between 0 and 1.
        if (OverheatTime > 0.0f && (Group.Part == Head || Group.Part == Top))
        {
            const UWorld* World = GetWorld();
            const float Time = World ? World->GetTimeSeconds() : 0.0f;
            const float W = FMath::Sin(Time * OverheatThrobRate) * 0.5f + 0.5f;
            Shade.Color = FMath::Lerp(Shade.Color, OverheatColor, W);
            Shade.Glow += W * OverheatSolidGlow;
        }
    }
    for (int32 Instance = 0; Instance < Group.VoxelIndices.Num(); ++Instance)
    {
        const float J = VoxelJitter(Group.VoxelIndices[Instance]);
        Component->SetCustomDataValue(Instance, 0, Shade.Color.R * J, false);
        Component->SetCustomDataValue(Instance, 1, Shade.Color.G * J, false);
        Component->SetCustomDataValue(Instance, 2, Shade.Color.B * J, false);
        Component->SetCustomDataValue(Instance, 3, Shade.Glow, false);
    }
    // The writes above pass false to put off the render update, so it is requested once per group.
    Component->MarkRenderStateDirty();
}

void AZDEnemy::RecolorEnemyParts()
{
    for (const FZDEnemyPart& Group : Parts)
    {
        WriteSolidColors(Group, true);
    }
}

// Goes through the pivot's current transform, so the point follows the animated pose. It does not
// look at the Solid value, and an index out of range yields the actor's location.
FVector AZDEnemy::EnemyVoxelWorldPoint(int32 Index) const
{
    if (!Solid.IsValidIndex(Index) || !Pivots.IsValidIndex(VoxelPart[Index]) || !Pivots[VoxelPart[Index]])
    {
        return GetActorLocation();
    }
    return Pivots[VoxelPart[Index]]->GetComponentTransform().TransformPosition(VoxelLocalCenter(Index));
}

void AZDEnemy::EnemyAssemblyTick(float DeltaTime)
{
    const float C = FMath::Clamp(StateTime / AssemblyTime, 0.0f, 1.0f);
    const float Remaining = 1.0f - C;
    // Cubing makes the voxels rush in and settle gently: halfway through, only 0.125 of each
    // offset is left.
    const float E = Remaining * Remaining * Remaining;

    const FVector Scale = ScaledVoxel(VoxelSize);
    TArray<FTransform> Transforms;
    for (const FZDEnemyPart& Group : Parts)
    {
        if (!Group.Component)
        {
            continue;
        }
        Transforms.Reset(Group.VoxelIndices.Num());
        for (int32 Instance = 0; Instance < Group.VoxelIndices.Num(); ++Instance)
        {
            const FVector Location = Group.LocalPositions[Instance] + ScatterOffsets[Group.VoxelIndices[Instance]] * E;
            Transforms.Add(FTransform(FQuat::Identity, Location, Scale));
        }
        // Transforms are matched to instances by position from 0, so they must be in the order
        // RefreshEnemyInstances added them.
        Group.Component->BatchUpdateInstancesTransforms(0, Transforms, false, true, true);
    }

    Flash = 1.0f - C;
    // The transforms above were already written with E = 0 in this frame, so every voxel is
    // exactly in place when the state changes.
    if (C >= 1.0f)
    {
        LifeState = 1;
        StateTime = 0.0f;
        Squash = -0.8f;
        PlaySfxAt(this, TEXT("SFX_Boing"), GetActorLocation(), 0.6f, 0.15f, Kind == EZDEnemyKind::Chonk ? 0.6f : 1.0f);
    }
}
