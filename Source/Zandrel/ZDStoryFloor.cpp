// The story floor, "FLOOR 1: COOLING DECK": its sixteen rooms, the themed walls, floors,
// ceilings and lights built around them, the doors and lintels where corridors meet rooms, and
// the mining rigs' shape.
#include "ZDLevel.h"

#include "Components/PointLightComponent.h"
#include "Engine/PointLight.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "ZDDoor.h"
#include "ZDPropLibrary.h"
#include "ZDVoxelVolume.h"
#include "Zandrel.h"

// Volumes spawned through SpawnStructure: slabs, walls and lintels. RegisterObstacles skips them,
// so BuildFloorOne must empty the set before building and fill it before obstacles are registered.
// The weak pointers keep this file-scope set from holding actors alive.
TSet<TWeakObjectPtr<AZDVoxelVolume>> StructureVolumes;

namespace
{
// A grid cell is 100 units, so it spans two slab voxels or ten wall voxels; the sizes below count
// on both ratios.
constexpr float SlabVoxel = 50.0f;
constexpr float WallVoxel = 10.0f;
// Lower walls use fine voxels up to this many 10-unit steps; above it the coarse upper wall.
constexpr int32 LowerWallSteps = 30;
constexpr int32 DoorPanelSteps = 26;
// The 10-unit step where lintels begin. It must agree with the 290.0 height in BuildFloorOneDoors,
// because it is also the pattern offset that makes a lintel continue the wall around it.
constexpr int32 LintelBase = 29;
// Volumes this wide or more are not furniture, whatever they are.
constexpr double MaxObstacleExtent = 1500.0;
// A volume blocks the floor if it starts below 40 units and rises above 50. Things hung higher on
// a wall and low things such as a flat puddle therefore stay walkable.
constexpr double ObstacleBottomBelow = 40.0;
constexpr double ObstacleTopAbove = 50.0;

// AddFloorRoom copies Color and LightColor into the room; CeilingColor stays here and is looked up
// when the ceiling is built.
struct FFloorTheme
{
    FLinearColor Color;
    FColor LightColor;
    FColor CeilingColor;
};

// Themes 1..9.
const FFloorTheme FloorThemes[9] = {
    {ZDColors::Lime, FColor(255, 226, 180), FColor(34, 36, 40)},
    {ZDColors::Ice, FColor(220, 225, 235), FColor(58, 58, 68)},
    {ZDColors::Cyan, FColor(235, 245, 255), FColor(220, 220, 214)},
    {FLinearColor(0.0f, 1.0f, 0.65f, 1.0f), FColor(235, 250, 255), FColor(200, 206, 210)},
    {ZDColors::Purple, FColor(255, 232, 200), FColor(58, 58, 68)},
    {ZDColors::Cyan, FColor(200, 230, 255), FColor(60, 66, 72)},
    {ZDColors::Orange, FColor(255, 210, 160), FColor(58, 58, 68)},
    {ZDColors::Cyan, FColor(190, 225, 255), FColor(140, 170, 190)},
    {ZDColors::Gold, FColor(255, 220, 150), FColor(30, 28, 32)},
};

// Theme numbers start at 1, so theme 1 is entry 0. Theme 0 and numbers above 9 give null, and
// callers must keep a fallback.
const FFloorTheme* FindTheme(uint8 Theme)
{
    return Theme >= 1 && Theme <= 9 ? &FloorThemes[Theme - 1] : nullptr;
}

FZDVoxelSample Solid(uint8 R, uint8 G, uint8 B, float Glow = 0.0f)
{
    FZDVoxelSample Sample;
    Sample.bSolid = true;
    Sample.Color = FColor(R, G, B, 255);
    Sample.Value = Glow;
    return Sample;
}

FZDVoxelSample Solid(const FColor& Color, float Glow = 0.0f)
{
    return Solid(Color.R, Color.G, Color.B, Glow);
}

// The patterns' position hash, wrapped to 32 bits and read unsigned.
uint32 PatternHash(int32 A, int32 B, uint32 Salt)
{
    // The casts come before the products, so overflow wraps instead of being undefined for signed
    // values, and a later % cannot give a negative remainder.
    return ((uint32(A) * 73856093u) ^ (uint32(B) * 19349663u)) ^ Salt;
}

// Both ends count: 12 to 25 is fourteen steps.
bool InRange(int32 Value, int32 Low, int32 High)
{
    return Value >= Low && Value <= High;
}

bool IsOdd(int32 Value)
{
    // Compared with 0 rather than 1, since -3 % 2 is -1 in C++.
    return Value % 2 != 0;
}

// The integer nearest to V, halves upward.
int32 Nearest(double V)
{
    // 2.5 gives 3 and -2.5 gives -2. Flooring, unlike a plain cast, also rounds negative
    // coordinates properly, such as -10 / 10 for a wall that starts at the origin.
    return int32(FMath::FloorToDouble(V + 0.5));
}

// The tests run from highest priority to lowest, and the first match wins: trim, dark panels,
// copper lines, then the speckled green ground. Reordering them would let lines cross the panels.
FZDVoxelSample MiningWallSample(int32 U, int32 H, int32 W)
{
    if (H == W - 1 || H == W - 2)
    {
        return Solid(30, 30, 34);
    }
    if (InRange(U % 40, 12, 25) && InRange(H % 30, 10, 21))
    {
        return (U + H) % 6 == 0 ? Solid(220, 200, 120) : Solid(26, 26, 30);
    }
    // Level lines repeat every nine steps but break off for columns 13 to 25 of each 39. Upright
    // lines repeat every 17 columns and start above step 5.
    if ((H % 9 == 4 && (U / 13) % 3 != 1) || (U % 17 == 8 && H > 5))
    {
        return Solid(210, 140, 70, 0.15f);
    }
    return PatternHash(U, H, 0x0EEDFF25u) % 9u == 0 ? Solid(26, 96, 52) : Solid(32, 110, 60);
}

// The coloured bands are tested before the seams, so they run unbroken across the seam at each
// 24th column. The glowing line at step 15 is dashed, six steps lit out of thirty.
FZDVoxelSample CorridorWallSample(int32 U, int32 H)
{
    if (InRange(H, 9, 11))
    {
        return Solid(200, 50, 50);
    }
    if (InRange(H, 20, 21))
    {
        return Solid(60, 140, 220);
    }
    if (H == 15 && U % 30 < 6)
    {
        return Solid(255, 210, 80, 2.5f);
    }
    return U % 24 == 0 ? Solid(70, 74, 82) : Solid(122, 128, 138);
}

FZDVoxelSample BreakRoomWallSample(int32 U, int32 H, int32 W)
{
    if (H < 12)
    {
        return Solid(70, 40, 96);
    }
    if (InRange(H, 12, 13) || H == W - 4)
    {
        return Solid(226, 176, 64);
    }
    // The wall repeats every 22 steps. Columns 4 to 15 of a bay hold a dark panel, and the even
    // ones among them carry glowing dots two steps below it.
    const int32 Bay = U % 22;
    if (InRange(H, 20, 29) && InRange(Bay, 4, 15))
    {
        return Solid(34, 34, 40);
    }
    if (H == 18 && InRange(Bay, 4, 15) && Bay % 2 == 0)
    {
        return Solid(232, 190, 80, 0.4f);
    }
    return Solid(140, 106, 190);
}

FZDVoxelSample PumpWallSample(int32 U, int32 H, int32 W)
{
    if (InRange(H, 6, 9))
    {
        // Adding U and H slants the stripes, and dividing by 3 makes them three steps wide. At H
        // 6, U 0 to 2 gives 2 and is dark, while U 3 to 5 gives 3 and is yellow.
        return IsOdd((U + H) / 3) ? Solid(240, 190, 30) : Solid(30, 30, 34);
    }
    if (H % 25 == 0)
    {
        return Solid(70, 90, 100);
    }
    if (U % 30 == 0 && H % 5 == 2)
    {
        return Solid(170, 180, 190);
    }
    return H > W - 15 ? Solid(170, 200, 214) : Solid(92, 116, 130);
}

// The light spots of a room in cell coordinates, rows outer, columns inner.
TArray<FVector2D> LightSpots(const FZDRoom& Room)
{
    const int32 W = Room.X1 - Room.X0;
    const int32 H = Room.Y1 - Room.Y0;
    // About one light per six cells in corridors and per eight in rooms, rounded, with at least
    // one along each axis. The mining hall, 36 x 28 cells, gives 4.5 and 3.5, so 5 x 4 = 20 spots.
    const double Share = Room.bCorridor ? 1.0 / 6.0 : 1.0 / 8.0;
    const int32 Nx = FMath::Max(1, Nearest(W * Share));
    const int32 Ny = FMath::Max(1, Nearest(H * Share));
    TArray<FVector2D> Spots;
    for (int32 J = 0; J < Ny; ++J)
    {
        for (int32 K = 0; K < Nx; ++K)
        {
            // Each spot sits in the middle of an equal share of the room. With 36 cells and five
            // columns they fall 3.6, 10.8, 18 and so on from the room's edge.
            Spots.Add(FVector2D(Room.X0 + W * (K + 0.5) / Nx, Room.Y0 + H * (J + 0.5) / Ny));
        }
    }
    return Spots;
}

// Use this for parts of the building itself. A volume spawned any other way is weighed as an
// obstacle by RegisterObstacles. A failed spawn returns null and is not recorded.
AZDVoxelVolume* SpawnStructure(UWorld* World, const FVector& Location, const FIntVector& Size,
                               FZDVoxelShapeFunction Shape, bool bCastShadow, float VoxelSize)
{
    AZDVoxelVolume* Volume = SpawnVoxelShape(World, Location, Size.X, Size.Y, Size.Z, Shape, bCastShadow, VoxelSize);
    if (Volume)
    {
        StructureVolumes.Add(Volume);
    }
    return Volume;
}

} // namespace

// X and Y are world positions in 10-unit steps, not room offsets, so a pattern does not restart at
// a room's corner.
FZDVoxelSample FloorSample(uint8 Theme, int32 X, int32 Y)
{
    switch (Theme)
    {
    case 1:
        // BuildRoomShell samples at 2, 7, 12 and so on, so of the three steps per 70 that pass
        // this test only step 2 is ever hit. The striped line is thus one 50-unit voxel wide,
        // every 700 units.
        if (X % 70 < 3 || Y % 70 < 3)
        {
            return IsOdd(X / 3 + Y / 3) ? Solid(230, 180, 30) : Solid(40, 40, 44);
        }
        return Solid(84, 92, 100);
    case 2:
        return X % 4 != 0 && Y % 4 != 0 ? Solid(96, 102, 112) : Solid(46, 50, 58);
    case 3:
        return PatternHash(X, Y, 0x04F9FFB7u) % 5u != 0 ? Solid(70, 86, 128) : Solid(60, 74, 112);
    case 4:
        if (X % 6 == 0 || Y % 6 == 0)
        {
            return Solid(170, 176, 180);
        }
        return IsOdd(X / 6 + Y / 6) ? Solid(214, 224, 230) : Solid(120, 170, 210);
    case 5:
        return IsOdd(X / 5 + Y / 5) ? Solid(84, 160, 154) : Solid(214, 202, 176);
    case 6:
        return PatternHash(X, Y, 0x09F3FF6Eu) % 7u != 0 ? Solid(118, 136, 140) : Solid(96, 116, 122);
    case 7:
        return Solid(150, 116, 80);
    case 8:
        return Solid(190, 214, 226);
    case 9:
        return IsOdd(X / 4 + Y / 4) ? Solid(30, 30, 34) : Solid(220, 180, 70);
    default:
        return Solid(96, 102, 112);
    }
}

// U is the world position along the wall and H the height above the floor, both in 10-unit steps;
// WallHeight lets a pattern measure from the top. The two lowest steps are a dark base that
// overrides the theme.
FZDVoxelSample ThemeWallSample(uint8 Theme, int32 U, int32 H, int32 WallHeight)
{
    if (H <= 1)
    {
        return Solid(40, 40, 46);
    }
    switch (Theme)
    {
    case 1:
        return MiningWallSample(U, H, WallHeight);
    case 2:
        return CorridorWallSample(U, H);
    case 3:
        if (H < 10)
        {
            return Solid(60, 70, 96);
        }
        return H == 10 ? Solid(200, 200, 210) : Solid(176, 190, 214);
    case 4:
        if (H >= 12)
        {
            return Solid(90, 160, 170);
        }
        return IsOdd(U / 3 + H / 3) ? Solid(230, 236, 240) : Solid(200, 214, 224);
    case 5:
        return BreakRoomWallSample(U, H, WallHeight);
    case 6:
        return PumpWallSample(U, H, WallHeight);
    case 7:
        return U % 12 < 1 ? Solid(110, 80, 50) : Solid(160, 150, 130);
    case 8:
        if (H % 20 == 0)
        {
            return Solid(60, 200, 255, 1.0f);
        }
        return PatternHash(U, H, 0x18E1FE93u) % 11u == 0 ? Solid(220, 240, 250) : Solid(176, 204, 220);
    case 9:
        return U % 10 < 2 ? Solid(230, 190, 80) : Solid(34, 32, 36);
    default:
        return Solid(122, 128, 138);
    }
}

// Fills a box of 18 x 9 x 15 voxels, the size AddRig passes. The tests depend on their order:
// posts come first so that they run the full height, through layers that later tests leave empty.
FZDVoxelSample RigShapeSample(int32 U, int32 V, int32 Z)
{
    const FZDVoxelSample Frame = Solid(60, 64, 72);
    const FZDVoxelSample Empty;
    if ((U == 0 || U == 17) && (V == 0 || V == 8))
    {
        return Frame;
    }
    if (Z == 0)
    {
        return Frame;
    }
    if (Z == 14)
    {
        return V == 0 || V == 8 ? Frame : Empty;
    }
    if (Z == 1)
    {
        return InRange(V, 3, 5) ? Solid(200, 160, 60) : Empty;
    }
    if (Z == 13 || !InRange(U, 2, 15))
    {
        return Empty;
    }
    // The units repeat every four columns, three solid and one gap: U 2 to 4 is unit 0, U 5 is its
    // gap, U 6 starts unit 1. The range test above keeps U - 2 from going negative.
    const int32 Slot = (U - 2) % 4;
    const int32 Unit = (U - 2) / 4;
    if (Slot == 3)
    {
        return Empty;
    }
    if (V == 1)
    {
        // Cuts a round opening into the unit's front, centred on Z 7 and the middle column. There
        // 9 / 4 = 2.25 still passes, so it spans Z 4 to 10; the side columns add 1 and span Z 5 to
        // 9.
        const float Ellipse = float((Z - 7) * (Z - 7)) / 4.0f + float((Slot - 1) * (Slot - 1));
        if (Ellipse > 2.5f)
        {
            return Solid(30, 30, 34);
        }
        // Adding Unit moves the bright rows from one unit to the next: Z 6 and 9 in unit 0, Z 5
        // and 8 in unit 1.
        return (Z + Unit) % 3 == 0 ? Solid(120, 255, 160, 2.0f) : Solid(40, 40, 46, 2.0f);
    }
    if (InRange(V, 2, 6))
    {
        return Solid(36, 120, 66);
    }
    if (V == 7 && Z == 11 && Slot == 1)
    {
        return Solid(255, 60, 60, 5.0f);
    }
    return Empty;
}

FZDVoxelSample CallPanelSample(int32 U, int32 /*V*/, int32 Z)
{
    return InRange(U, 2, 3) && Z == 10 ? Solid(80, 255, 140, 5.0f) : Solid(40, 40, 46);
}

// Rooms are listed first because the structure is derived wholly from them. Positions and sizes
// are in 100-unit cells and wall heights in 10-unit steps, so the mining hall is 3600 x 2800 units
// and 700 high. Rooms and corridors must share an edge to be joined: the first service hall starts
// at y 28, where the mining hall ends.
void AZDLevel::BuildFloorOne()
{
    bFloorOne = true;
    GSolidVoxelLook = true;
    StructureVolumes.Empty();

    MiningHallIndex = AddFloorRoom(TEXT("MINING HALL"), 0, 0, 36, 28, 70, 1, false);
    AddFloorRoom(TEXT("SERVICE HALL"), 30, 28, 4, 10, 32, 2, true);
    AddFloorRoom(TEXT("SERVICE HALL"), 14, 38, 20, 4, 32, 2, true);
    SecurityOfficeIndex = AddFloorRoom(TEXT("SECURITY OFFICE"), 5, 36, 9, 9, 34, 3, false);
    AddFloorRoom(TEXT("STAFF HALL"), 8, 45, 4, 7, 32, 2, true);
    LockerRoomIndex = AddFloorRoom(TEXT("LOCKER ROOM"), 3, 52, 15, 11, 34, 4, false);
    AddFloorRoom(TEXT("STAFF HALL"), 18, 55, 8, 4, 32, 2, true);
    BreakRoomIndex = AddFloorRoom(TEXT("BREAK ROOM"), 26, 50, 17, 13, 40, 5, false);
    AddFloorRoom(TEXT("PUMP ACCESS"), 36, 63, 4, 7, 32, 2, true);
    CoolantPumpsIndex = AddFloorRoom(TEXT("COOLANT PUMPS"), 20, 70, 36, 26, 100, 6, false);
    AddFloorRoom(TEXT("SUPPLY HALL"), 56, 80, 4, 4, 32, 2, true);
    AddFloorRoom(TEXT("SUPPLY CLOSET"), 60, 77, 8, 9, 32, 7, false);
    AddFloorRoom(TEXT("FAN ACCESS"), 36, 96, 4, 8, 32, 2, true);
    FanBayIndex = AddFloorRoom(TEXT("FAN BAY"), 22, 104, 32, 26, 100, 8, false);
    AddFloorRoom(TEXT("ELEVATOR HALL"), 36, 130, 4, 5, 32, 2, true);
    ElevatorIndex = AddFloorRoom(TEXT("ELEVATOR"), 34, 135, 8, 7, 40, 9, false);

    // The fan bay is the only room that fights: the fan boss behind a lockdown.
    FZDRoom& FanBay = Rooms[FanBayIndex];
    // Replaces the state 2 that AddFloorRoom gives each room. The reference above is taken after
    // the last room is added, since a growing array may move its elements.
    FanBay.State = 0;
    FanBay.bLockdown = true;
    FanBay.bBoss = true;
    FanBay.Waves.Reset();
    FanBay.Waves.Add(FZDWave{FZDWaveEntry{EZDEnemyKind::FanBoy, 1}});
    StartPoint = FVector(500.0, 470.0, 100.0);

    // Obstacles are registered once the props stand, and the workers stand among them.
    BuildFloorOneStructure();
    BuildFloorOneProps();
    RegisterObstacles();
    PlaceFloorOneWorkers();
}

// Returns an index rather than the reference, which a later addition could leave dangling. A theme
// without an entry keeps the colours AddRoomRecord set.
int32 AZDLevel::AddFloorRoom(const FString& InName, int32 X, int32 Y, int32 W, int32 H, int32 InWallHeight,
                             uint8 InTheme, bool bInCorridor)
{
    FZDRoom& Room = AddRoomRecord(InName, X, Y, W, H, InWallHeight, bInCorridor);
    Room.Theme = InTheme;
    Room.State = 2;
    if (const FFloorTheme* Theme = FindTheme(InTheme))
    {
        Room.Color = Theme->Color;
        Room.LightColor = Theme->LightColor;
    }
    return Rooms.Num() - 1;
}

namespace
{
// Holds the level by reference for the length of one build; BuildFloorOneStructure creates it on
// the stack, and it must not outlive that call.
struct FFloorBuilder
{
    AZDLevel& Level;
    UWorld* World;

    void BuildRoomShell(int32 RoomIndex);
    void BuildWalls(bool bAlongX);
    void BuildWallRun(bool bAlongX, int32 Line, int32 Start, int32 Length, int32 Owner, bool bRoomTowardPlus);
    void LockElevator();
};

// Floor slab, ceiling with its light panels, and the lights under them.
void FFloorBuilder::BuildRoomShell(int32 RoomIndex)
{
    FZDRoom& Room = Level.Rooms[RoomIndex];
    const int32 W = Room.X1 - Room.X0;
    const int32 H = Room.Y1 - Room.Y0;
    const uint8 Theme = Room.Theme;
    const int32 X0 = Room.X0;
    const int32 Y0 = Room.Y0;
    const FIntVector SlabSize(2 * W, 2 * H, 1);

    // The slab starts at -50 and is 50 thick, so its top lies at height 0. Each voxel covers five
    // 10-unit steps, and the + 2 picks the middle one as its sample.
    SpawnStructure(
        World, FVector(X0 * 100.0, Y0 * 100.0, -50.0), SlabSize,
        [Theme, X0, Y0](int32 I, int32 J, int32) {
            return FloorSample(Theme, 10 * X0 + 5 * I + 2, 10 * Y0 + 5 * J + 2);
        },
        true, SlabVoxel);

    const TArray<FVector2D> Spots = LightSpots(Room);
    // Half widths in cells, compared with voxel centres that lie a quarter cell off the grid. A
    // corridor spot at x 16 lights the centres 15.75 and 16.25, a panel two voxels wide.
    const double PanelHalfWidth = Room.bCorridor ? 0.5 : 1.0;
    const FFloorTheme* RoomTheme = FindTheme(Theme);
    const FColor CeilingColor = RoomTheme ? RoomTheme->CeilingColor : FColor(58, 58, 68);
    // Captures the spots and colours by reference, so it must not be called after this method
    // returns.
    auto CeilingSample = [&](int32 X, int32 Y, int32) {
        // Turns the voxel index into the cell coordinates LightSpots uses, at the voxel's centre:
        // X0 30 and X 3 give 31.5 + 0.25 = 31.75.
        const double Cx = (10 * X0 + 5 * X) * 0.1 + 0.25;
        const double Cy = (10 * Y0 + 5 * Y) * 0.1 + 0.25;
        for (const FVector2D& Spot : Spots)
        {
            if (FMath::Abs(Cx - Spot.X) < PanelHalfWidth && FMath::Abs(Cy - Spot.Y) < 0.5)
            {
                return Solid(255, 246, 225, 3.0f);
            }
        }
        if (Theme == 1 && (X % 12 == 0 || Y % 12 == 0))
        {
            return Solid(60, 60, 66);
        }
        return Solid(CeilingColor);
    };
    SpawnStructure(World, FVector(X0 * 100.0, Y0 * 100.0, Room.WallHeight * 10.0), SlabSize, CeilingSample, false,
                   SlabVoxel);

    const float Intensity = Room.bCorridor ? 45.0f : (Room.WallHeight >= 70 ? 170.0f : 95.0f);
    // The reach is 1.8 times the wall height, with a floor for low rooms. A height of 100 steps
    // gives 1800 units, while the mining hall's 1260 is raised to 1280.
    const float Radius = float(FMath::Max(Room.WallHeight * 18, Room.bCorridor ? 960 : 1280));
    for (int32 SpotIndex = 0; SpotIndex < Spots.Num(); ++SpotIndex)
    {
        // Shadows from movable lights are costly, so at most the first two spots of a room cast
        // them and corridors cast none.
        const bool bShadows = !Room.bCorridor && SpotIndex < 2;
        const FVector Location(Spots[SpotIndex].X * 100.0, Spots[SpotIndex].Y * 100.0, Room.WallHeight * 10.0 - 45.0);
        APointLight* Light = SpawnPointLight(World, Location, Room.LightColor, Intensity, Radius, bShadows);
        if (Light && Light->PointLightComponent)
        {
            Room.Lights.Add(Light->PointLightComponent.Get());
        }
    }
}

// Along x: row lines y, comparing the cells below and above. Along y: column lines x, comparing
// left and right. Both scans run one line and one cell past the grid, where no room lies.
void FFloorBuilder::BuildWalls(bool bAlongX)
{
    const int32 FirstLine = bAlongX ? Level.GridMinY : Level.GridMinX;
    const int32 LastLine = FirstLine + (bAlongX ? Level.GridHeight : Level.GridWidth);
    const int32 FirstCell = bAlongX ? Level.GridMinX : Level.GridMinY;
    const int32 LastCell = FirstCell + (bAlongX ? Level.GridWidth : Level.GridHeight);
    for (int32 Line = FirstLine; Line <= LastLine; ++Line)
    {
        int32 RunOwner = -1;
        int32 RunStart = FirstCell;
        bool bRunTowardPlus = false;
        // A run is built only when the owner changes, so the extra cell past the end is what
        // closes a run that reaches the grid's edge.
        for (int32 Cell = FirstCell; Cell <= LastCell; ++Cell)
        {
            const int32 Minus = bAlongX ? Level.RoomOfCell(Cell, Line - 1) : Level.RoomOfCell(Line - 1, Cell);
            const int32 Plus = bAlongX ? Level.RoomOfCell(Cell, Line) : Level.RoomOfCell(Line, Cell);
            const int32 Owner = AZDLevel::EdgeOwner(Minus, Plus);
            // Neighbouring edges with one owner merge into a single volume. If cells 7 to 9 belong
            // to room 0 and cell 10 to none, one wall is built at cell 10, with start 7 and length
            // 3.
            if (Owner == RunOwner)
            {
                continue;
            }
            if (RunOwner >= 0)
            {
                BuildWallRun(bAlongX, Line, RunStart, Cell - RunStart, RunOwner, bRunTowardPlus);
            }
            RunOwner = Owner;
            RunStart = Cell;
            bRunTowardPlus = Plus >= 0;
        }
    }
}

// One lower wall of 10-unit voxels and, above 300 units, one coarse wall flush with its inner face.
void FFloorBuilder::BuildWallRun(bool bAlongX, int32 Line, int32 Start, int32 Length, int32 Owner, bool bRoomTowardPlus)
{
    const FZDRoom& Room = Level.Rooms[Owner];
    const uint8 Theme = Room.Theme;
    const int32 W = Room.WallHeight;
    // The lower wall is 20 thick, centred on the line, and the upper one 50. With the room on the
    // plus side the inner face is at +10, so the upper wall must start at -40; on the minus side
    // both start at -10.
    const double Outset = bRoomTowardPlus ? 30.0 : 0.0;
    const int32 LowerHeight = FMath::Min(LowerWallSteps, W + 2);
    // The steps left above 30, up to W + 2, in voxels of five and rounded up: (W + 2 - 30 + 4) /
    // 5. A height of 32 gives 1 and 70 gives 9.
    const int32 UpperHeight = (W - 24) / 5;

    // Walls along x reach 10 units past both ends and walls along y stop 10 short, so the lower
    // walls fill a corner once instead of overlapping there.
    const FVector Lower = bAlongX ? FVector(Start * 100.0 - 10.0, Line * 100.0 - 10.0, 0.0)
                                  : FVector(Line * 100.0 - 10.0, Start * 100.0 + 10.0, 0.0);
    const int32 LowerU = Nearest((bAlongX ? Lower.X : Lower.Y) / 10.0);
    const FIntVector LowerSize =
        bAlongX ? FIntVector(10 * Length + 2, 2, LowerHeight) : FIntVector(2, 10 * Length - 2, LowerHeight);
    SpawnStructure(
        World, Lower, LowerSize,
        [=](int32 X, int32 Y, int32 Z) { return ThemeWallSample(Theme, LowerU + (bAlongX ? X : Y), Z, W); }, true,
        WallVoxel);

    if (W + 2 <= LowerWallSteps)
    {
        return;
    }
    const FVector Upper =
        bAlongX ? FVector(Lower.X, Lower.Y - Outset, 300.0) : FVector(Lower.X - Outset, Lower.Y, 300.0);
    // Both lengths are the lower wall's, rounded up to whole 50-unit voxels: 2 x Length + 1 along
    // x and 2 x Length along y. The upper wall may therefore run slightly past the lower one's far
    // end.
    const FIntVector UpperSize =
        bAlongX ? FIntVector((10 * Length + 6) / 5, 1, UpperHeight) : FIntVector(1, (10 * Length + 2) / 5, UpperHeight);
    // Each coarse voxel takes the pattern at the middle of the five steps it covers, so heights
    // run 32, 37, 42 and so on. Pattern details one step high appear up here only if they fall on
    // such a height.
    SpawnStructure(
        World, Upper, UpperSize,
        [=](int32 X, int32 Y, int32 Z) {
            return ThemeWallSample(Theme, LowerU + 5 * (bAlongX ? X : Y) + 2, 5 * Z + 32, W);
        },
        false, SlabVoxel);
}

// Needs the doors to exist, so it runs after BuildFloorOneDoors. If the room has several doors,
// all are locked and ElevatorDoor keeps the last.
void FFloorBuilder::LockElevator()
{
    if (!Level.Rooms.IsValidIndex(Level.ElevatorIndex))
    {
        return;
    }
    for (AZDDoor* Door : Level.Rooms[Level.ElevatorIndex].Doors)
    {
        if (Door)
        {
            Door->SetLocked(true);
            Level.ElevatorDoor = Door;
        }
    }
}
} // namespace

void AZDLevel::BuildFloorOneStructure()
{
    if (Rooms.Num() == 0)
    {
        return;
    }
    FFloorBuilder Builder{*this, GetWorld()};
    BuildRoomGrid();
    for (int32 RoomIndex = 0; RoomIndex < Rooms.Num(); ++RoomIndex)
    {
        Builder.BuildRoomShell(RoomIndex);
    }
    Builder.BuildWalls(true);
    Builder.BuildWalls(false);
    BuildFloorOneDoors();
    Builder.LockElevator();
}

// A door and its lintel wherever a corridor meets a room along a shared line; the door belongs
// to the room.
void AZDLevel::BuildFloorOneDoors()
{
    ForEachCorridorJoin([this](int32 CorridorIndex, int32 RoomIndex, bool bAlongX, int32 Line, int32 Start,
                               int32 Length) {
        // Brings the lintel's top to two steps above the taller neighbour's wall height, level
        // with the wall's own minimum. For 32 beside 70 it is 43 steps tall, from step 29 to step
        // 72.
        const int32 LintelHeight = FMath::Max(Rooms[CorridorIndex].WallHeight, Rooms[RoomIndex].WallHeight) - 27;
        if (bAlongX)
        {
            // The panel is inset 10 units at each end, so a join of four cells gets a panel 38
            // steps long, while the lintel above spans all 40.
            SpawnDoor(RoomIndex, FVector(Start * 100.0 + 10.0, Line * 100.0 - 10.0, 0.0),
                      FIntVector(10 * Length - 2, 2, DoorPanelSteps));
            AddThemedBox(FVector(Start * 100.0, Line * 100.0 - 10.0, 290.0),
                         FIntVector(10 * Length, 2, LintelHeight), RoomIndex, true, LintelBase);
        }
        else
        {
            SpawnDoor(RoomIndex, FVector(Line * 100.0 - 10.0, Start * 100.0 + 10.0, 0.0),
                      FIntVector(2, 10 * Length - 2, DoorPanelSteps));
            AddThemedBox(FVector(Line * 100.0 - 10.0, Start * 100.0, 290.0),
                         FIntVector(2, 10 * Length, LintelHeight), RoomIndex, false, LintelBase);
        }
    });
}

// Builds nothing for an empty or negative size or an unknown room. ZOffset is the box's own height
// in steps, added so that its pattern is read at the true height above the floor.
void AZDLevel::AddThemedBox(const FVector& Location, const FIntVector& Dims, int32 RoomIndex, bool bAlongX,
                            int32 ZOffset)
{
    if (Dims.X <= 0 || Dims.Y <= 0 || Dims.Z <= 0 || !Rooms.IsValidIndex(RoomIndex))
    {
        return;
    }
    const uint8 Theme = Rooms[RoomIndex].Theme;
    const int32 W = Rooms[RoomIndex].WallHeight;
    // The same world-based start column as in BuildWallRun, which makes the pattern line up with
    // the walls on either side.
    const int32 FirstU = Nearest((bAlongX ? Location.X : Location.Y) / 10.0);
    SpawnStructure(
        GetWorld(), Location, Dims,
        [=](int32 X, int32 Y, int32 Z) { return ThemeWallSample(Theme, FirstU + (bAlongX ? X : Y), Z + ZOffset, W); },
        true, WallVoxel);
}

// Walks all voxel volumes in the world at the time of the call, so anything spawned later is not
// registered.
void AZDLevel::RegisterObstacles()
{
    UWorld* World = GetWorld();
    if (!World)
    {
        return;
    }
    for (TActorIterator<AZDVoxelVolume> It(World); It; ++It)
    {
        AZDVoxelVolume* Volume = *It;
        if (StructureVolumes.Contains(Volume))
        {
            continue;
        }
        const FBox Box = Volume->GetBounds();
        const FVector Extent = Box.Max - Box.Min;
        // A rig passes: it stands from 0 to 150 and measures 180 x 90. Its footprint is then
        // blocked as a flat rectangle, including any space beneath overhanging parts.
        if (Box.Min.Z < ObstacleBottomBelow && Box.Max.Z > ObstacleTopAbove && Extent.X < MaxObstacleExtent &&
            Extent.Y < MaxObstacleExtent)
        {
            MarkBlocked(FBox2D(FVector2D(Box.Min.X, Box.Min.Y), FVector2D(Box.Max.X, Box.Max.Y)));
        }
    }
}

// X and Y are 10-unit steps. The 18 x 9 x 15 size must match RigShapeSample, which places its
// posts and top rails at those limits. Facings 2 and 3 swap the footprint to 90 x 180 units. A
// failed spawn returns null and leaves Rigs unchanged.
AZDVoxelVolume* AZDLevel::AddRig(int32 X, int32 Y, int32 Facing)
{
    AZDVoxelVolume* Rig = SpawnFacingShape(GetWorld(), X, Y, 0, 18, 9, 15, Facing, RigShapeSample);
    if (Rig)
    {
        Rigs.Add(Rig);
    }
    return Rig;
}
