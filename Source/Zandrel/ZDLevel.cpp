/*
 * Builds a floor from rectangular rooms on a grid of 100-unit cells, then runs its fights and the
 * path field enemies follow. BuildSector fills Rooms first, BuildGeometry sizes the grid from
 * them, and only then can blocks mark cells in it. Tick refreshes the field, starts the room the
 * player enters, releases queued spawns and advances or clears rooms. A room's State goes from 0
 * to 1 on starting and to 2 on clearing. Its index in Rooms is its identity in the grid, doors,
 * spawns and enemies, so rooms must not be reordered.
 */
#include "ZDLevel.h"

#include "Components/SceneComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/Pawn.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Kismet/GameplayStatics.h"
#include "ZDCharacter.h"
#include "ZDDoor.h"
#include "ZDGameInstance.h"
#include "ZDGameMode.h"
#include "ZDPickup.h"
#include "ZDVoxelVolume.h"
#include "Zandrel.h"

#include <climits>

// PaletteColor wraps with a literal 9, so a change to the number of entries has to be made there
// too.
const FLinearColor RoomPalette[9] = {
    FLinearColor(0.0f, 0.65f, 1.0f, 1.0f),  FLinearColor(1.0f, 0.05f, 0.75f, 1.0f), FLinearColor(1.0f, 0.8f, 0.0f, 1.0f),
    FLinearColor(0.35f, 1.0f, 0.05f, 1.0f), FLinearColor(1.0f, 0.35f, 0.0f, 1.0f),  FLinearColor(1.0f, 0.05f, 0.1f, 1.0f),
    FLinearColor(0.55f, 0.15f, 1.0f, 1.0f), FLinearColor(0.0f, 1.0f, 0.65f, 1.0f),  FLinearColor(1.0f, 0.4f, 0.65f, 1.0f),
};

namespace
{
// Seconds between path field updates. Enemies may steer by a player position up to this old, in
// exchange for one search of the grid four times a second.
constexpr float FlowInterval = 0.25f;
constexpr float WallGlow = 6.0f;
constexpr float BeamGlow = 9.0f;
constexpr float TrimGlow = 14.0f;
// Blocks this high or more stop enemies; lower ones are stepped over.
constexpr int32 BlockingHeight = 6;
// A cell is blocked when its centre lies within this distance of a block's footprint, which keeps
// paths from brushing along the block.
constexpr double BlockMargin = 25.0;
// Counted in voxels of 10 units, so a door panel is 300 units high.
constexpr int32 DoorPanelHeight = 30;

// Room encounters.
// The player must stand this far inside every wall before a room (not a corridor) starts.
constexpr double RoomStartMargin = 80.0;
constexpr float FirstWaveDelay = 0.6f;
constexpr float FirstRoomFirstWaveDelay = 2.5f;
constexpr float BossFirstWaveDelay = 2.0f;
constexpr float NextWaveDelay = 1.4f;
// Seconds between two enemies of the same wave. Ten enemies arrive over 1.62 s instead of in a
// single frame.
constexpr float SpawnInterval = 0.18f;
constexpr double BossSpawnOffset = 600.0;
constexpr float CorridorSpawnDistance = 500.0f;
constexpr float RoomSpawnDistance = 700.0f;
constexpr float LockdownShake = 0.6f;
constexpr int32 RoomPointTries = 80;
// Tries after this one take a far point even behind the player.
constexpr int32 LastViewTestTry = 50;
// Cosine of about 70 degrees: a spawn point counts as ahead when it lies within that angle to
// either side of the player's view.
constexpr double AheadDot = 0.35;

constexpr EZDPickupKind PickupHealth = EZDPickupKind::Health;
constexpr EZDPickupKind PickupBigHealth = EZDPickupKind::BigHealth;
constexpr EZDPickupKind PickupAmmo = EZDPickupKind::Ammo;
constexpr EZDPickupKind PickupWeapon = EZDPickupKind::Weapon;

// An offset from one cell to a neighbour, counted in cells and not in world units.
struct FCellStep
{
    int32 X;
    int32 Y;
};

// Breadth-first order, then the flow direction's; the order decides ties.
constexpr FCellStep FlowSteps[8] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

// Lets BuildSector write its waves as nested lists. The entries keep their order, which is also
// the order in which SpawnWave queues them.
FZDWave Wave(std::initializer_list<FZDWaveEntry> Entries)
{
    FZDWave Result;
    for (const FZDWaveEntry& Entry : Entries)
    {
        Result.Add(Entry);
    }
    return Result;
}

// Takes the count first so wave lists read like "5 Bitling", and swaps the two into the order
// FZDWaveEntry stores.
FZDWaveEntry E(int32 Count, EZDEnemyKind Kind)
{
    return FZDWaveEntry{Kind, Count};
}
}

AZDLevel::AZDLevel()
{
    PrimaryActorTick.bCanEverTick = true;
    RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
}

AZDLevel::~AZDLevel() = default;

// Drives everything that changes after the build. Rooms start before waiting spawns are released,
// and both come before the loop that advances waves, so that loop sees this frame's state.
void AZDLevel::Tick(float DeltaSeconds)
{
    AActor::Tick(DeltaSeconds);
    APawn* Pawn = UGameplayStatics::GetPlayerPawn(this, 0);
    // Without a player pawn nothing advances: spawn delays and wave timers stand still as well,
    // and resume when a pawn exists again.
    if (!Pawn || Rooms.Num() == 0)
    {
        return;
    }
    const FVector PlayerLocation = Pawn->GetActorLocation();
    FlowTimer -= DeltaSeconds;
    if (!(FlowTimer > 0.0f))
    {
        // The timer is set afresh, not topped up, so a long frame causes one update and no burst
        // of catching up.
        FlowTimer = FlowInterval;
        UpdateFlowField(PlayerLocation);
    }

    const int32 Cx = CellOf(PlayerLocation.X);
    const int32 Cy = CellOf(PlayerLocation.Y);
    CurrentRoom = IsCellInGrid(Cx, Cy) ? RoomOfCell(Cx, Cy) : -1;
    if (Rooms.IsValidIndex(CurrentRoom))
    {
        const FZDRoom& Room = Rooms[CurrentRoom];
        // Being 80 units clear of every edge means the player has passed the doorway before a
        // lockdown shuts it. GRID ARENA, from cell -13 to 27, starts between x = -1220 and 2620.
        const bool bInside = Room.X0 * CellSize + RoomStartMargin < PlayerLocation.X &&
                             PlayerLocation.X < Room.X1 * CellSize - RoomStartMargin &&
                             Room.Y0 * CellSize + RoomStartMargin < PlayerLocation.Y &&
                             PlayerLocation.Y < Room.Y1 * CellSize - RoomStartMargin;
        // State leaves 0 in StartRoom and is not set back here, so a room starts once. A room
        // without waves stays at 0.
        if (Room.State == 0 && Room.Waves.Num() > 0 && (Room.bCorridor || bInside))
        {
            StartRoom(CurrentRoom);
        }
    }

    const UZDGameInstance* GameInstance = GetZDGameInstance(this);
    // Turns the scale into extra enemy levels: 1.0 adds nothing, 1.5 adds 2.
    const float LevelOffset = GameInstance ? (GameInstance->GetEnemyLevelScale() - 1.0f) * 4.0f : 0.0f;
    TickPendingSpawns(DeltaSeconds, LevelOffset);
    if (bFloorOne)
    {
        FloorOneTick(DeltaSeconds);
    }

    // Covers all rooms and not just the current one, because a corridor fight goes on after the
    // player has left it.
    for (int32 RoomIndex = 0; RoomIndex < Rooms.Num(); ++RoomIndex)
    {
        // Timers run only in a started room with nobody alive or queued. The pause before the next
        // wave thus begins at the last kill, not at the spawn.
        if (Rooms[RoomIndex].State != 1 || CountAliveInRoom(RoomIndex) >= 1)
        {
            continue;
        }
        FZDRoom& Room = Rooms[RoomIndex];
        Room.WaveTimer -= DeltaSeconds;
        if (Room.WaveTimer > 0.0f)
        {
            continue;
        }
        if (Room.WaveIndex + 1 < Room.Waves.Num())
        {
            // StartRoom leaves the index at -1, so the first pass brings up wave 0. The delay set
            // here waits until that wave is dead, and after the last wave it also holds back
            // OnRoomCleared by 1.4 s.
            ++Room.WaveIndex;
            Room.WaveTimer = NextWaveDelay;
            SpawnWave(RoomIndex);
        }
        else
        {
            OnRoomCleared(RoomIndex);
        }
    }
}

// Returns the first level the iterator meets, or null without a world or a level. The callers
// count on there being one level per world.
AZDLevel* AZDLevel::FindLevel(UWorld* World)
{
    if (!World)
    {
        return nullptr;
    }
    for (TActorIterator<AZDLevel> It(World); It; ++It)
    {
        return *It;
    }
    return nullptr;
}

// Shifts the index by the sector's PaletteOffset, so the same layout changes colours. With offset
// 2, index 1 takes entry 3 and index 8 wraps to entry 1.
const FLinearColor& AZDLevel::PaletteColor(int32 ColorIndex) const
{
    // Negative sums wrap into the table as well.
    const int32 Index = ((ColorIndex + PaletteOffset) % 9 + 9) % 9;
    return RoomPalette[Index];
}

// X1 and Y1 are one past the last cell. The returned reference holds only until the next room is
// added, since growing the array may move its elements; keep the index for later use.
FZDRoom& AZDLevel::AddRoomRecord(const FString& InName, int32 X, int32 Y, int32 W, int32 H, int32 InWallHeight,
                                 bool bInCorridor)
{
    FZDRoom& Room = Rooms.AddDefaulted_GetRef();
    Room.Name = InName;
    Room.X0 = X;
    Room.Y0 = Y;
    Room.X1 = X + W;
    Room.Y1 = Y + H;
    Room.WallHeight = InWallHeight;
    Room.bCorridor = bInCorridor;
    return Room;
}

// Returns the index that the other builder calls take. The colour is fixed here, so PaletteOffset
// must already be set.
int32 AZDLevel::AddRoom(const FString& InName, int32 X, int32 Y, int32 W, int32 H, int32 ColorIndex,
                        int32 InWallHeight, bool bInCorridor)
{
    AddRoomRecord(InName, X, Y, W, H, InWallHeight, bInCorridor).Color = PaletteColor(ColorIndex);
    return Rooms.Num() - 1;
}

void AZDLevel::SetRoomWaves(int32 RoomIndex, const TArray<FZDWave>& InWaves)
{
    if (Rooms.IsValidIndex(RoomIndex))
    {
        Rooms[RoomIndex].Waves = InWaves;
    }
}

// Order matters: sector and palette offset, rooms, flags and waves, geometry, then blocks and
// pickups. All positions are relative to a room's lower corner, so moving a room carries its
// contents along.
void AZDLevel::BuildSector(int32 InSector)
{
    using K = EZDEnemyKind;
    Sector = InSector;
    // Two palette steps per sector: sector 1 has offset 0, sector 2 has 2, and larger values wrap
    // in PaletteColor.
    PaletteOffset = 2 * InSector - 2;

    // Rooms and corridors must touch edge to edge, for doors appear only where edges coincide.
    // This bay ends at y = 12, where HALLWAY begins. It also has to stay at index 0, which
    // StartRoom gives the longer first delay.
    const int32 SpawnBay = AddRoom(TEXT("SPAWN BAY"), 0, 0, 14, 12, 0, 30, false);
    const int32 Hallway = AddRoom(TEXT("HALLWAY"), 5, 12, 4, 16, 6, 30, true);
    const int32 GridArena = AddRoom(TEXT("GRID ARENA"), -13, 28, 40, 30, 1, 45, false);
    AddRoom(TEXT("PARTY HALL"), 27, 41, 5, 4, 2, 30, true);
    const int32 PartyRoom = AddRoom(TEXT("PARTY ROOM"), 32, 37, 12, 12, 2, 32, false);
    AddRoom(TEXT("SNACK HALL"), -18, 44, 5, 3, 3, 30, true);
    const int32 SnackBar = AddRoom(TEXT("SNACK BAR"), -30, 40, 12, 10, 3, 32, false);
    const int32 ZigzagA = AddRoom(TEXT("ZIGZAG"), 6, 58, 3, 8, 4, 30, true);
    const int32 ZigzagB = AddRoom(TEXT("ZIGZAG"), 6, 66, 16, 3, 4, 30, true);
    const int32 ZigzagC = AddRoom(TEXT("ZIGZAG"), 19, 69, 3, 8, 4, 30, true);
    const int32 PillarForest = AddRoom(TEXT("PILLAR FOREST"), 10, 77, 22, 20, 7, 40, false);
    const int32 RedHall = AddRoom(TEXT("RED HALL"), 19, 97, 4, 12, 5, 30, true);
    // Must remain the last room: the HUD points to the last entry once all encounters are cleared.
    const int32 Core = AddRoom(TEXT("THE CORE"), 5, 109, 32, 32, 5, 50, false);

    Rooms[GridArena].bLockdown = true;
    Rooms[PillarForest].bLockdown = true;
    Rooms[Core].bLockdown = true;
    Rooms[Core].bBoss = true;

    SetRoomWaves(SpawnBay, {Wave({E(2, K::Bitling)})});
    SetRoomWaves(Hallway, {Wave({E(3, K::Bitling), E(1, K::Grunt)})});
    SetRoomWaves(GridArena, {Wave({E(5, K::Bitling), E(2, K::Grunt)}),
                             Wave({E(2, K::Zapper), E(2, K::Grunt), E(4, K::Bitling)}),
                             Wave({E(1, K::Chonk), E(2, K::Zipper), E(2, K::Zapper)})});
    SetRoomWaves(PartyRoom, {Wave({E(6, K::Bitling), E(1, K::Grunt)})});
    SetRoomWaves(SnackBar, {Wave({E(2, K::Zipper), E(2, K::Bitling)})});
    SetRoomWaves(ZigzagB, {Wave({E(2, K::Grunt), E(2, K::Bitling)})});
    SetRoomWaves(PillarForest, {Wave({E(3, K::Zapper), E(2, K::Grunt)}), Wave({E(2, K::Chonk), E(5, K::Bitling)}),
                                Wave({E(3, K::Zipper), E(2, K::Zapper), E(2, K::Grunt)})});
    // SpawnWave makes exactly one boss whatever count stands here, so neither sector nor
    // difficulty multiplies it.
    SetRoomWaves(Core, {Wave({E(1, K::Boss)})});

    StartPoint = FVector(700.0, 300.0, 100.0);
    // Has to come after the last AddRoom and before the first AddBlock or AddStairs: it creates
    // the grid they mark and clears all earlier marks.
    BuildGeometry();

    // Centre in cells, size in voxels of 10 units. This 6 voxel crate reaches BlockingHeight and
    // blocks its cell; the 4 voxel one on the next line does not.
    AddBlock(SpawnBay, 2.5f, 7.5f, 6, 6, 6, -1);
    AddBlock(SpawnBay, 3.2f, 8.3f, 4, 4, 4, 2);
    AddBlock(SpawnBay, 11.0f, 6.0f, 8, 8, 8, -1);
    AddBlock(SpawnBay, 11.5f, 9.5f, 5, 5, 5, 4);

    AddPickup(Hallway, FVector(200, 900, 50), PickupWeapon, 1);

    AddBlock(GridArena, 12.0f, 9.0f, 14, 14, 40, -1);
    AddBlock(GridArena, 28.0f, 9.0f, 14, 14, 40, -1);
    AddBlock(GridArena, 12.0f, 21.0f, 14, 14, 40, -1);
    AddBlock(GridArena, 28.0f, 21.0f, 14, 14, 40, -1);
    // A platform from cell 1 to 6 with its top at 240 units. The stairs below begin at its edge, x
    // = 6.0, and their 8 steps of 3 voxels reach the same 24. The pickup over it lies at 290, 50
    // above the top.
    AddBlock(GridArena, 3.5f, 13.0f, 50, 60, 24, 6);
    AddStairs(GridArena, 6.0f, 13.0f, 18, 8, 1, 0, 6);
    AddBlock(GridArena, 36.5f, 13.0f, 50, 60, 24, 6);
    // Mirror image of the first flight: the second platform begins at x = 34, so these steps run
    // towards negative x.
    AddStairs(GridArena, 34.0f, 13.0f, 18, 8, -1, 0, 6);
    AddBlock(GridArena, 17.0f, 5.0f, 60, 3, 12, -1);
    AddBlock(GridArena, 17.0f, 24.0f, 60, 3, 12, -1);
    AddBlock(GridArena, 19.0f, 14.0f, 20, 20, 10, 2);
    AddBlock(GridArena, 20.0f, 15.0f, 10, 10, 18, 2);
    AddBlock(GridArena, 6.0f, 25.0f, 8, 8, 8, 4);
    AddBlock(GridArena, 32.0f, 4.0f, 8, 8, 8, 4);

    AddPickup(GridArena, FVector(350, 1300, 290), PickupBigHealth);
    AddPickup(GridArena, FVector(3650, 1300, 290), PickupAmmo);
    AddPickup(GridArena, FVector(2000, 300, 50), PickupHealth);
    AddPickup(GridArena, FVector(2000, 2700, 50), PickupAmmo);

    AddBlock(PartyRoom, 4.0f, 4.0f, 40, 40, 4, 1);
    AddPickup(PartyRoom, FVector(600, 600, 90), PickupWeapon, 2);
    AddBlock(PartyRoom, 1.5f, 10.0f, 6, 6, 10, 6);
    AddBlock(PartyRoom, 10.0f, 1.5f, 6, 6, 10, 0);

    AddBlock(SnackBar, 2.0f, 3.0f, 6, 50, 11, 4);
    AddPickup(SnackBar, FVector(500, 300, 50), PickupBigHealth);
    AddPickup(SnackBar, FVector(500, 600, 50), PickupAmmo);
    AddPickup(SnackBar, FVector(900, 800, 50), PickupHealth);

    for (const float Offset : {2.0f, 5.5f, 9.0f, 12.5f})
    {
        AddCeilingBeam(Hallway, Offset);
    }
    for (const float Offset : {2.0f, 5.0f})
    {
        AddCeilingBeam(ZigzagA, Offset);
        AddCeilingBeam(ZigzagC, Offset);
    }
    for (const float Offset : {2.0f, 5.5f, 9.0f, 12.5f})
    {
        AddCeilingBeam(ZigzagB, Offset);
    }
    for (const float Offset : {2.0f, 5.0f, 8.0f, 11.0f})
    {
        AddCeilingBeam(RedHall, Offset);
    }

    AddPickup(ZigzagB, FVector(1400, 150, 50), PickupAmmo);

    for (int32 I = 0; I < 5; ++I)
    {
        for (int32 J = 0; J < 4; ++J)
        {
            // Heights cycle through 28, 32, 36 and 40 voxels without any random numbers, so the
            // forest is the same on every build. I = 1, J = 1 gives 10 % 4 = 2 and a height of 36.
            const int32 Height = 28 + 4 * ((7 * I + 3 * J) % 4);
            AddBlock(PillarForest, 3.0f + 4.0f * float(I), 4.0f + 4.5f * float(J), 9, 9, Height,
                     (I + J) % 2 == 1 ? 7 : 3);
        }
    }
    AddPickup(PillarForest, FVector(1050, 150, 50), PickupWeapon, 3);
    AddPickup(PillarForest, FVector(150, 1800, 50), PickupBigHealth);
    AddPickup(PillarForest, FVector(2050, 1800, 50), PickupAmmo);

    AddPickup(RedHall, FVector(200, 600, 50), PickupWeapon, 4);
    AddPickup(RedHall, FVector(200, 900, 50), PickupAmmo);

    for (int32 K = 0; K < 8; ++K)
    {
        // The half step puts the eight blocks at 22.5, 67.5 degrees and so on, which leaves the
        // room's axes free. The boss appears 600 units from the centre along y, in one of these
        // gaps.
        const float Angle = FMath::DegreesToRadians((float(K) + 0.5f) * 45.0f);
        AddBlock(Core, 16.0f + 10.0f * FMath::Cos(Angle), 16.0f + 10.0f * FMath::Sin(Angle), 14, 14, 18, 1);
    }
    AddBlock(Core, 4.0f, 4.0f, 20, 20, 10, 2);
    AddBlock(Core, 28.0f, 4.0f, 20, 20, 10, 2);
    AddBlock(Core, 4.0f, 28.0f, 20, 20, 10, 2);
    AddBlock(Core, 28.0f, 28.0f, 20, 20, 10, 2);
    AddPickup(Core, FVector(200, 1600, 50), PickupBigHealth);
    AddPickup(Core, FVector(3000, 1600, 50), PickupBigHealth);
    AddPickup(Core, FVector(1600, 200, 50), PickupAmmo);
    AddPickup(Core, FVector(1600, 3000, 50), PickupAmmo);

    AddWallTrims();
}

// The grid must come first, because BuildWalls finds its edges by looking up cells in it. Without
// rooms nothing is built and the grid stays as it was.
void AZDLevel::BuildGeometry()
{
    if (Rooms.Num() == 0)
    {
        return;
    }
    BuildRoomGrid();
    BuildFloors();
    BuildWalls(true);
    BuildWalls(false);
    BuildDoors();
}

void AZDLevel::BuildRoomGrid()
{
    if (Rooms.Num() == 0)
    {
        return;
    }
    int32 MinX = Rooms[0].X0;
    int32 MinY = Rooms[0].Y0;
    int32 MaxX = Rooms[0].X1;
    int32 MaxY = Rooms[0].Y1;
    for (const FZDRoom& Room : Rooms)
    {
        MinX = FMath::Min(MinX, Room.X0);
        MinY = FMath::Min(MinY, Room.Y0);
        MaxX = FMath::Max(MaxX, Room.X1);
        MaxY = FMath::Max(MaxY, Room.Y1);
    }
    // The grid starts one cell before the rooms and ends two past them, so every room is ringed by
    // empty cells and its outer edges show up in the wall scan. Rooms from x = -30 to 44 give a
    // width of 77 cells, from -31 to 45.
    GridMinX = MinX - 1;
    GridMinY = MinY - 1;
    GridWidth = MaxX - MinX + 3;
    GridHeight = MaxY - MinY + 3;

    const int32 CellCount = GridWidth * GridHeight;
    // A value of -1 means no room. All three arrays are refilled here and share one size and
    // indexing, which lets a single index serve all of them.
    RoomGrid.Init(int16(-1), CellCount);
    Blocked.Init(uint8(0), CellCount);
    FlowDistance.Init(-1, CellCount);
    for (int32 RoomIndex = 0; RoomIndex < Rooms.Num(); ++RoomIndex)
    {
        const FZDRoom& Room = Rooms[RoomIndex];
        for (int32 Cy = Room.Y0; Cy < Room.Y1; ++Cy)
        {
            for (int32 Cx = Room.X0; Cx < Room.X1; ++Cx)
            {
                RoomGrid[CellIndex(Cx, Cy)] = int16(RoomIndex);
            }
        }
    }
}

// Calls Visit for each corridor and room that share a stretch of edge. Line is the shared
// coordinate and Start and Length give the overlap, all in cells; bAlongX means the edge runs
// along x. Two corridors are not paired, so the bends of a zigzag get no door.
void AZDLevel::ForEachCorridorJoin(
    TFunctionRef<void(int32 CorridorIndex, int32 RoomIndex, bool bAlongX, int32 Line, int32 Start, int32 Length)> Visit) const
{
    for (int32 C = 0; C < Rooms.Num(); ++C)
    {
        if (!Rooms[C].bCorridor)
        {
            continue;
        }
        for (int32 K = 0; K < Rooms.Num(); ++K)
        {
            if (Rooms[K].bCorridor)
            {
                continue;
            }
            const FZDRoom& Corridor = Rooms[C];
            const FZDRoom& Room = Rooms[K];
            if (Corridor.Y1 == Room.Y0 || Corridor.Y0 == Room.Y1)
            {
                const int32 Start = FMath::Max(Room.X0, Corridor.X0);
                const int32 Length = FMath::Min(Room.X1, Corridor.X1) - Start;
                if (Length > 0)
                {
                    Visit(C, K, true, Corridor.Y1 == Room.Y0 ? Room.Y0 : Room.Y1, Start, Length);
                }
            }
            else if (Corridor.X1 == Room.X0 || Corridor.X0 == Room.X1)
            {
                const int32 Start = FMath::Max(Room.Y0, Corridor.Y0);
                const int32 Length = FMath::Min(Room.Y1, Corridor.Y1) - Start;
                if (Length > 0)
                {
                    Visit(C, K, false, Corridor.X1 == Room.X0 ? Room.X0 : Room.X1, Start, Length);
                }
            }
        }
    }
}

void AZDLevel::BuildFloors()
{
    UWorld* World = GetWorld();
    if (!World)
    {
        return;
    }
    for (int32 RoomIndex = 0; RoomIndex < Rooms.Num(); ++RoomIndex)
    {
        const FZDRoom& Room = Rooms[RoomIndex];
        // The slab is 20 units thick, so a centre at -10 puts its top at 0. Each further room lies
        // 0.05 lower, which keeps any two floors from sharing a plane and flickering.
        const FVector Location(double(Room.X0 + Room.X1) * 50.0, double(Room.Y0 + Room.Y1) * 50.0,
                               -10.0 - 0.05 * double(RoomIndex));
        AStaticMeshActor* Floor = World->SpawnActor<AStaticMeshActor>(Location, FRotator::ZeroRotator);
        if (!Floor)
        {
            continue;
        }
        UStaticMeshComponent* Mesh = Floor->GetStaticMeshComponent();
        // Must precede SetStaticMesh: a static mesh actor starts with static mobility, and the
        // engine refuses to change the mesh of a static component during play.
        Mesh->SetMobility(EComponentMobility::Movable);
        Mesh->SetStaticMesh(GetCubeMesh());
        Mesh->SetMaterial(0, MakeGridMaterial(Floor, Room.bCorridor ? Room.Color * 0.7f : Room.Color));
        Mesh->SetCastShadow(false);
        Floor->SetActorScale3D(FVector(double(Room.X1 - Room.X0), double(Room.Y1 - Room.Y0), 0.2));
    }
}

// Merges neighbouring edge cells with the same owner into one long volume, so a straight wall is
// one actor and not one per cell. BuildGeometry calls it once for rows and once for columns.
void AZDLevel::BuildWalls(bool bRows)
{
    // Row lines y = Line scan x, comparing the cells below and above; column lines x = Line scan
    // y, comparing the cells left and right. Both scans run one line and one cell past the grid,
    // where the lookups answer "no room".
    const int32 FirstLine = bRows ? GridMinY : GridMinX;
    const int32 LastLine = FirstLine + (bRows ? GridHeight : GridWidth);
    const int32 FirstCell = bRows ? GridMinX : GridMinY;
    const int32 LastCell = FirstCell + (bRows ? GridWidth : GridHeight);
    for (int32 Line = FirstLine; Line <= LastLine; ++Line)
    {
        int32 RunOwner = -1;
        int32 RunStart = FirstCell;
        for (int32 Cell = FirstCell; Cell <= LastCell; ++Cell)
        {
            // EdgeOwner names the room whose colour and height the wall takes; a negative result
            // means no wall on this edge. A change of owner ends the current run, and the pass
            // beyond the grid ends whatever is still open.
            const int32 Owner = bRows ? EdgeOwner(RoomOfCell(Cell, Line - 1), RoomOfCell(Cell, Line))
                                      : EdgeOwner(RoomOfCell(Line - 1, Cell), RoomOfCell(Line, Cell));
            if (Owner == RunOwner)
            {
                continue;
            }
            if (RunOwner >= 0 && Cell > RunStart)
            {
                const FZDRoom& Room = Rooms[RunOwner];
                const int32 Length = Cell - RunStart;
                // Row walls reach 10 past both run ends; column walls stop 10 short, between them.
                if (bRows)
                {
                    // The row walls cover the corners. An edge of 14 cells from x = 0 becomes 142
                    // voxels, from -10 to 1410.
                    SpawnSolidVolume(FVector(RunStart * 100.0 - 10.0, Line * 100.0 - 10.0, 0.0),
                                     FIntVector(Length * 10 + 2, 2, Room.WallHeight), Room.Color, WallGlow);
                }
                else
                {
                    // Starts and stops 10 units inside the run, just where the row walls end, so
                    // the two don't overlap at a corner.
                    SpawnSolidVolume(FVector(Line * 100.0 - 10.0, RunStart * 100.0 + 10.0, 0.0),
                                     FIntVector(2, Length * 10 - 2, Room.WallHeight), Room.Color, WallGlow);
                }
            }
            RunOwner = Owner;
            RunStart = Cell;
        }
    }
}

void AZDLevel::BuildDoors()
{
    // The corridor's index is ignored: a door belongs to the room it leads into, and takes that
    // room's colour and lockdown.
    ForEachCorridorJoin([this](int32, int32 RoomIndex, bool bAlongX, int32 Line, int32 Start, int32 Length) {
        if (bAlongX)
        {
            // Inset by 10 units at both ends to fit between the adjoining walls. A join of 4 cells
            // gets a panel of 38 voxels, 380 units.
            SpawnDoor(RoomIndex, FVector(Start * 100.0 + 10.0, Line * 100.0 - 10.0, 0.0),
                      FIntVector(Length * 10 - 2, 2, DoorPanelHeight));
        }
        else
        {
            SpawnDoor(RoomIndex, FVector(Line * 100.0 - 10.0, Start * 100.0 + 10.0, 0.0),
                      FIntVector(2, Length * 10 - 2, DoorPanelHeight));
        }
    });
}

void AZDLevel::SpawnDoor(int32 RoomIndex, const FVector& Corner, const FIntVector& PanelSize)
{
    UWorld* World = GetWorld();
    AZDDoor* Door = World ? World->SpawnActor<AZDDoor>(Corner, FRotator::ZeroRotator) : nullptr;
    if (!Door)
    {
        return;
    }
    Door->Setup(Corner, PanelSize, Rooms[RoomIndex].Color, RoomIndex);
    // SetRoomDoorsLocked goes through this list, so a door that is missing from it would not take
    // part in the lockdown.
    Rooms[RoomIndex].Doors.Add(Door);
}

// Corner is the lowest corner in world units, Size counts voxels of 10 units. Returns null for an
// empty size, without a world or when the spawn fails; the builders in this class ignore the
// result.
AZDVoxelVolume* AZDLevel::SpawnSolidVolume(const FVector& Corner, const FIntVector& Size, const FLinearColor& InColor,
                                           float InEdgeGlow)
{
    if (Size.X <= 0 || Size.Y <= 0 || Size.Z <= 0)
    {
        return nullptr;
    }
    UWorld* World = GetWorld();
    AZDVoxelVolume* Volume = World ? World->SpawnActor<AZDVoxelVolume>(Corner, FRotator::ZeroRotator) : nullptr;
    if (Volume)
    {
        Volume->BuildSolid(Size, InColor, InEdgeGlow);
    }
    return Volume;
}

// Fx and Fy place the centre in cells from the room's corner. Half a block is 5 units per voxel,
// so 6 voxels at 2.5 cells in SPAWN BAY cover 220 to 280. The path field sees only blocks of
// BlockingHeight or more.
void AZDLevel::AddBlock(int32 RoomIndex, float Fx, float Fy, int32 Sx, int32 Sy, int32 Sz, int32 ColorIndex)
{
    if (!Rooms.IsValidIndex(RoomIndex))
    {
        return;
    }
    const FZDRoom& Room = Rooms[RoomIndex];
    const double MinX = (double(Room.X0) + double(Fx)) * 100.0 - 5.0 * Sx;
    const double MinY = (double(Room.Y0) + double(Fy)) * 100.0 - 5.0 * Sy;
    const FLinearColor BlockColor = ColorIndex < 0 ? Room.Color * 0.9f : PaletteColor(ColorIndex);
    SpawnSolidVolume(FVector(MinX, MinY, 0.0), FIntVector(Sx, Sy, Sz), BlockColor, WallGlow);
    if (Sz >= BlockingHeight)
    {
        MarkBlocked(FBox2D(FVector2D(MinX, MinY), FVector2D(MinX + 10.0 * Sx, MinY + 10.0 * Sy)));
    }
}

// Fx and Fy mark the top end; the steps descend from there along the direction. Each is a full
// column standing on the floor, 40 units deep. DirY counts only when DirX is 0.
void AZDLevel::AddStairs(int32 RoomIndex, float Fx, float Fy, int32 Width, int32 Steps, int32 DirX, int32 DirY,
                         int32 ColorIndex)
{
    if (!Rooms.IsValidIndex(RoomIndex) || Steps < 1)
    {
        return;
    }
    const FZDRoom& Room = Rooms[RoomIndex];
    const FLinearColor StepColor = ColorIndex < 0 ? Room.Color : PaletteColor(ColorIndex);
    const double StartX = (double(Room.X0) + double(Fx)) * 100.0;
    const double StartY = (double(Room.Y0) + double(Fy)) * 100.0;
    for (int32 J = 0; J < Steps; ++J)
    {
        // Step 0 is the tallest. Eight steps run 24, 21 and so on down to 3 voxels.
        const int32 Height = (Steps - J) * 3;
        FVector Corner;
        FIntVector Size;
        if (DirX != 0)
        {
            // The volume wants its lowest corner, so a flight towards negative x goes back by one
            // more step depth.
            Corner = FVector(DirX > 0 ? StartX + 40.0 * J : StartX - 40.0 * J - 40.0, StartY - 5.0 * Width, 0.0);
            Size = FIntVector(4, Width, Height);
        }
        else
        {
            Corner = FVector(StartX - 5.0 * Width, DirY > 0 ? StartY + 40.0 * J : StartY - 40.0 * J - 40.0, 0.0);
            Size = FIntVector(Width, 4, Height);
        }
        SpawnSolidVolume(Corner, Size, StepColor, WallGlow);
        // Every step is marked, even those lower than BlockingHeight, so the path field leads
        // around the whole flight.
        MarkBlocked(FBox2D(FVector2D(Corner.X, Corner.Y),
                           FVector2D(Corner.X + 10.0 * Size.X, Corner.Y + 10.0 * Size.Y)));
    }
}

// Lays the beam across the shorter side, with Offset in cells along the longer one. In a square
// room it runs along x.
void AZDLevel::AddCeilingBeam(int32 RoomIndex, float Offset)
{
    if (!Rooms.IsValidIndex(RoomIndex))
    {
        return;
    }
    const FZDRoom& Room = Rooms[RoomIndex];
    // The beam is 20 units thick, so its top is level with the wall: for 30 voxels it fills 280 to
    // 300.
    const double Z = Room.WallHeight * 10.0 - 20.0;
    if (Room.Y1 - Room.Y0 < Room.X1 - Room.X0)
    {
        SpawnSolidVolume(FVector((double(Room.X0) + double(Offset)) * 100.0, Room.Y0 * 100.0, Z),
                         FIntVector(2, (Room.Y1 - Room.Y0) * 10, 2), Room.Color, BeamGlow);
    }
    else
    {
        SpawnSolidVolume(FVector(Room.X0 * 100.0, (double(Room.Y0) + double(Offset)) * 100.0, Z),
                         FIntVector((Room.X1 - Room.X0) * 10, 2, 2), Room.Color, BeamGlow);
    }
}

void AZDLevel::AddWallTrims()
{
    for (const FZDRoom& Room : Rooms)
    {
        // Only halls with walls of 40 voxels or more get trims. In BuildSector these are GRID
        // ARENA, PILLAR FOREST and THE CORE.
        if (Room.bCorridor || Room.WallHeight < 40)
        {
            continue;
        }
        const FIntVector Size((Room.X1 - Room.X0) * 10, 1, 1);
        const double Z = Room.WallHeight * 10.0 + 60.0;
        SpawnSolidVolume(FVector(Room.X0 * 100.0, Room.Y0 * 100.0 - 5.0, Z), Size, Room.Color, TrimGlow);
        SpawnSolidVolume(FVector(Room.X0 * 100.0, Room.Y1 * 100.0 - 5.0, Z), Size, Room.Color, TrimGlow);
    }
}

// Offset is in world units from the room's lower corner, unlike the cell positions of AddBlock. In
// HALLWAY, at cell 5, 12, an offset of 200, 900 lands at 700, 2100.
void AZDLevel::AddPickup(int32 RoomIndex, const FVector& Offset, EZDPickupKind Kind, int32 WeaponIndex)
{
    if (!Rooms.IsValidIndex(RoomIndex))
    {
        return;
    }
    const FZDRoom& Room = Rooms[RoomIndex];
    AZDPickup::SpawnPickup(GetWorld(), Kind, FVector(Room.X0 * 100.0, Room.Y0 * 100.0, 0.0) + Offset, WeaponIndex);
}

int32 AZDLevel::CellIndex(int32 Cx, int32 Cy) const
{
    const int32 Column = Cx - GridMinX;
    const int32 Row = Cy - GridMinY;
    // The size check also covers calls made before BuildRoomGrid has run: they get INDEX_NONE
    // instead of an index into an empty array.
    if (Column < 0 || Row < 0 || Column >= GridWidth || Row >= GridHeight || RoomGrid.Num() != GridWidth * GridHeight)
    {
        return INDEX_NONE;
    }
    return Row * GridWidth + Column;
}

// Gives -1 both outside the grid and in the empty cells between rooms, so callers need just one
// test.
int32 AZDLevel::RoomOfCell(int32 Cx, int32 Cy) const
{
    const int32 Index = CellIndex(Cx, Cy);
    return Index == INDEX_NONE ? -1 : int32(RoomGrid[Index]);
}

int32 AZDLevel::FlowDistanceAt(int32 Cx, int32 Cy) const
{
    const int32 Index = CellIndex(Cx, Cy);
    return Index == INDEX_NONE || !FlowDistance.IsValidIndex(Index) ? -1 : FlowDistance[Index];
}

// Despite its name it is true only for cells that belong to a room; empty cells inside the grid's
// bounds give false.
bool AZDLevel::IsCellInGrid(int32 Cx, int32 Cy) const
{
    return RoomOfCell(Cx, Cy) >= 0;
}

bool AZDLevel::IsPassable(int32 Cx, int32 Cy) const
{
    const int32 Index = CellIndex(Cx, Cy);
    return Index != INDEX_NONE && RoomGrid[Index] >= 0 && Blocked.IsValidIndex(Index) && Blocked[Index] == 0;
}

int32 AZDLevel::RoomAt(const FVector& Location) const
{
    return RoomOfCell(CellOf(Location.X), CellOf(Location.Y));
}

// Walks the cells the rectangle touches and blocks those whose centre is inside it or less than
// BlockMargin away. A block ending at x = 230 still takes the cell centred on 250, one ending at
// 220 leaves it open.
void AZDLevel::MarkBlocked(const FBox2D& Rect)
{
    const int32 FirstX = CellOf(Rect.Min.X);
    const int32 FirstY = CellOf(Rect.Min.Y);
    const int32 LastX = CellOf(Rect.Max.X);
    const int32 LastY = CellOf(Rect.Max.Y);
    for (int32 Cy = FirstY; Cy <= LastY; ++Cy)
    {
        for (int32 Cx = FirstX; Cx <= LastX; ++Cx)
        {
            const int32 Index = CellIndex(Cx, Cy);
            if (Index == INDEX_NONE || RoomGrid[Index] < 0 || !Blocked.IsValidIndex(Index))
            {
                continue;
            }
            const double CentreX = Cx * 100.0 + 50.0;
            const double CentreY = Cy * 100.0 + 50.0;
            if (Rect.Min.X - BlockMargin < CentreX && CentreX < Rect.Max.X + BlockMargin &&
                Rect.Min.Y - BlockMargin < CentreY && CentreY < Rect.Max.Y + BlockMargin)
            {
                Blocked[Index] = 1;
            }
        }
    }
}

// A breadth-first search from the player's cell that stores each cell's distance in straight
// steps. Cells it can't reach keep -1. If the player is outside all rooms the whole field stays -1
// and GetFlowDirection returns zero.
void AZDLevel::UpdateFlowField(const FVector& PlayerLocation)
{
    for (int32& Distance : FlowDistance)
    {
        Distance = -1;
    }
    const int32 Source = CellIndex(CellOf(PlayerLocation.X), CellOf(PlayerLocation.Y));
    if (Source == INDEX_NONE || RoomGrid[Source] < 0 || FlowDistance.Num() != RoomGrid.Num())
    {
        return;
    }
    // Reset keeps the memory from the last update. Entries are read through Head and not removed,
    // and each cell enters at most once, so the reserved size is enough.
    FlowQueue.Reset();
    FlowQueue.Reserve(RoomGrid.Num());
    // The source is not tested against Blocked, so a player standing on top of a block can still
    // be approached.
    FlowDistance[Source] = 0;
    FlowQueue.Add(Source);
    for (int32 Head = 0; Head < FlowQueue.Num(); ++Head)
    {
        const int32 Cell = FlowQueue[Head];
        const int32 Cx = Cell % GridWidth;
        const int32 Cy = Cell / GridWidth;
        const int32 Next = FlowDistance[Cell] + 1;
        // Only the first four entries of FlowSteps, the straight ones. Diagonals come in when
        // GetFlowDirection reads the field.
        for (int32 Step = 0; Step < 4; ++Step)
        {
            const int32 Nx = Cx + FlowSteps[Step].X;
            const int32 Ny = Cy + FlowSteps[Step].Y;
            // Nx and Ny count from the grid's corner here. Without this test a step off the left
            // edge would wrap into the end of the previous row.
            if (Nx < 0 || Ny < 0 || Nx >= GridWidth || Ny >= GridHeight)
            {
                continue;
            }
            const int32 Neighbour = Ny * GridWidth + Nx;
            if (RoomGrid[Neighbour] >= 0 && Blocked[Neighbour] == 0 && FlowDistance[Neighbour] == -1)
            {
                FlowDistance[Neighbour] = Next;
                FlowQueue.Add(Neighbour);
            }
        }
    }
}

// Returns a flat unit vector towards the centre of the best neighbouring cell, or zero when there
// is nowhere better to go. An enemy in the player's own cell gets zero too and needs another way
// to close in.
FVector AZDLevel::GetFlowDirection(const FVector& Location) const
{
    const int32 Cx = CellOf(Location.X);
    const int32 Cy = CellOf(Location.Y);
    if (!IsCellInGrid(Cx, Cy))
    {
        return FVector::ZeroVector;
    }
    const int32 Own = FlowDistanceAt(Cx, Cy);
    if (Own == 0)
    {
        return FVector::ZeroVector;
    }
    // A cell the search didn't reach, such as a blocked one, accepts any reached neighbour, so an
    // enemy pushed into it finds its way out.
    int32 Best = Own < 0 ? INT_MAX : Own;
    int32 ChosenX = Cx;
    int32 ChosenY = Cy;
    for (const FCellStep& Step : FlowSteps)
    {
        const int32 Nx = Cx + Step.X;
        const int32 Ny = Cy + Step.Y;
        if (!IsPassable(Nx, Ny))
        {
            continue;
        }
        // A diagonal needs both straight neighbours free, or the path would cut through the corner
        // of a block or wall.
        if (Step.X != 0 && Step.Y != 0 && !(IsPassable(Nx, Cy) && IsPassable(Cx, Ny)))
        {
            continue;
        }
        const int32 Distance = FlowDistanceAt(Nx, Ny);
        // Strictly smaller, so the earliest entry of FlowSteps wins a tie. From distance 5, an
        // open diagonal at 3 beats a straight neighbour at 4.
        if (Distance >= 0 && Distance < Best)
        {
            Best = Distance;
            ChosenX = Nx;
            ChosenY = Ny;
        }
    }
    if (ChosenX == Cx && ChosenY == Cy)
    {
        return FVector::ZeroVector;
    }
    const double Dx = ChosenX * 100.0 + 50.0 - Location.X;
    const double Dy = ChosenY * 100.0 + 50.0 - Location.Y;
    const double LengthSquared = Dx * Dx + Dy * Dy;
    if (LengthSquared < 1e-8)
    {
        return FVector::ZeroVector;
    }
    if (LengthSquared == 1.0)
    {
        return FVector(Dx, Dy, 0.0);
    }
    const double Length = FMath::Sqrt(LengthSquared);
    return FVector(Dx / Length, Dy / Length, 0.0);
}

// Only sets the fight up: Tick spawns wave 0 when WaveTimer has run out. The state is not checked
// here, so callers must do so, or a running fight would begin again.
void AZDLevel::StartRoom(int32 RoomIndex)
{
    if (!Rooms.IsValidIndex(RoomIndex))
    {
        return;
    }
    FZDRoom& Room = Rooms[RoomIndex];
    Room.State = 1;
    Room.WaveIndex = -1;
    // The boss delay takes precedence over the one for room 0, and all other rooms share the short
    // delay.
    Room.WaveTimer = Room.bBoss ? BossFirstWaveDelay : (RoomIndex == 0 ? FirstRoomFirstWaveDelay : FirstWaveDelay);
    AZDGameMode* GameMode = GetZDGameMode(GetWorld());
    if (Room.bLockdown)
    {
        SetRoomDoorsLocked(Room, true);
        PlaySfx(this, TEXT("SFX_Lockdown"), 0.7f, 0.0f, 1.0f);
        PlaySfx(this, TEXT("SFX_BruteStep"), 1.0f, 0.0f, 0.6f);
        if (AZDCharacter* Player = Cast<AZDCharacter>(UGameplayStatics::GetPlayerPawn(this, 0)))
        {
            Player->AddShake(LockdownShake);
        }
        // Floor one gets no banner from here, but its doors, sounds and shake still run.
        if (GameMode && !bFloorOne)
        {
            const FString Text =
                Room.bBoss ? FString(TEXT("!! BOSS INCOMING !!")) : FString::Printf(TEXT("LOCKDOWN: %s"), *Room.Name);
            GameMode->AddBanner(Text, ZDColors::Red, 2.5f, true);
        }
    }
    else if (!Room.bCorridor && GameMode)
    {
        GameMode->AddBanner(Room.Name, Room.Color, 1.6f, false);
    }
}

int32 AZDLevel::ScaledWaveCount(int32 Count, int32 InSector, float SizeScale)
{
    // Decimal halves (5 x 1.3, 2 x 1.75) must round up, so float error must not drop them below.
    const double Scaled = double(Count) * (1.0 + 0.15 * double(InSector - 1)) * double(SizeScale);
    // At least 1, so a small size scale can't empty an entry. Four enemies in sector 2 at scale 1
    // give 4.6, which rounds to 5.
    return FMath::Max(1, int32(FMath::FloorToDouble(Scaled + 0.5 + 1e-4)));
}

// Queues the room's current wave without spawning anything itself. Delay runs on across the
// entries: 5 Bitling and 2 Grunt in sector 1 at size scale 1 arrive from 0 to 1.08 s.
void AZDLevel::SpawnWave(int32 RoomIndex)
{
    if (!Rooms.IsValidIndex(RoomIndex) || !Rooms[RoomIndex].Waves.IsValidIndex(Rooms[RoomIndex].WaveIndex))
    {
        return;
    }
    const UZDGameInstance* GameInstance = GetZDGameInstance(this);
    const float SizeScale = GameInstance ? GameInstance->GetWaveSizeScale() : 1.0f;
    const FZDRoom& Room = Rooms[RoomIndex];
    const FZDWave& Wave = Room.Waves[Room.WaveIndex];
    float Delay = 0.0f;
    for (const FZDWaveEntry& Entry : Wave)
    {
        const bool bBossEntry = Entry.Kind == EZDEnemyKind::Boss;
        const int32 Count = bBossEntry ? 1 : ScaledWaveCount(Entry.Count, Sector, SizeScale);
        for (int32 Index = 0; Index < Count; ++Index)
        {
            // Places are chosen now and not when the enemy appears, so distance and view are
            // judged by where the player stands when the wave is queued.
            const FVector Location =
                bBossEntry ? FVector(double(Room.X0 + Room.X1) * 50.0, double(Room.Y0 + Room.Y1) * 50.0 + BossSpawnOffset, 0.0)
                           : RandomRoomPoint(RoomIndex, Room.bCorridor ? CorridorSpawnDistance : RoomSpawnDistance);
            QueueSpawn(Entry.Kind, Location, RoomIndex, Delay);
            Delay += SpawnInterval;
        }
    }
    if (Room.Waves.Num() > 1)
    {
        if (AZDGameMode* GameMode = GetZDGameMode(GetWorld()))
        {
            GameMode->AddBanner(FString::Printf(TEXT("WAVE %d / %d"), Room.WaveIndex + 1, Room.Waves.Num()), Room.Color,
                                1.5f, false);
        }
    }
}

// Ends the fight and picks the reward: a boss room leaves the key or the exit at its centre, a
// lockdown room a health pickup. A corridor without lockdown ends with no message.
void AZDLevel::OnRoomCleared(int32 RoomIndex)
{
    if (!Rooms.IsValidIndex(RoomIndex))
    {
        return;
    }
    FZDRoom& Room = Rooms[RoomIndex];
    // State 2 takes the room out of Tick's wave loop and keeps it from starting again.
    Room.State = 2;
    SetRoomDoorsLocked(Room, false);
    UWorld* World = GetWorld();
    AZDGameMode* GameMode = GetZDGameMode(World);
    if (Room.bBoss)
    {
        const double Cx = double(Room.X0 + Room.X1) * 50.0;
        const double Cy = double(Room.Y0 + Room.Y1) * 50.0;
        if (bFloorOne)
        {
            AZDPickup::SpawnPickup(World, EZDPickupKind::BlueKey, FVector(Cx, Cy, 60.0), 0);
        }
        else
        {
            AZDPickup::SpawnPickup(World, EZDPickupKind::Exit, FVector(Cx, Cy, 50.0), 0);
        }
        if (GameMode)
        {
            GameMode->AddBanner(bFloorOne ? TEXT("FOREMAN FAN-BOY POPPED!  GRAB THE BLUE KEY")
                                          : TEXT("BOSS DEREZZED!  Step on the exit pad"),
                                bFloorOne ? ZDColors::Cyan : ZDColors::Gold, 4.0f, true);
        }
        PlaySfx(this, TEXT("SFX_SectorClear"), 0.8f, 0.0f, 1.0f);
        return;
    }
    if (Room.bCorridor && !Room.bLockdown)
    {
        return;
    }
    if (GameMode)
    {
        GameMode->AddBanner(FString::Printf(TEXT("%s CLEARED!"), *Room.Name), ZDColors::Lime, 2.0f, Room.bLockdown);
    }
    PlaySfx(this, TEXT("SFX_RoomClear"), 0.6f, 0.0f, 1.0f);
    if (Room.bLockdown)
    {
        // A minimum distance of 0 lets every passable cell qualify, though points ahead of the
        // player are still preferred.
        AZDPickup::SpawnPickup(World, EZDPickupKind::Health, RandomRoomPoint(RoomIndex, 0.0f) + FVector(0.0, 0.0, 50.0),
                               0);
    }
}

void AZDLevel::SetRoomDoorsLocked(const FZDRoom& Room, bool bLocked)
{
    for (AZDDoor* Door : Room.Doors)
    {
        // Skips doors that were destroyed while the room still lists them.
        if (IsValid(Door))
        {
            Door->SetLocked(bLocked);
        }
    }
}

// The entry counts as alive for its room from this moment, which keeps the room from being cleared
// between two spawns.
void AZDLevel::QueueSpawn(EZDEnemyKind Kind, const FVector& Location, int32 RoomIndex, float Delay)
{
    FZDPendingSpawn& Spawn = PendingSpawns.AddDefaulted_GetRef();
    Spawn.Kind = Kind;
    Spawn.Location = Location;
    Spawn.RoomIndex = RoomIndex;
    Spawn.Delay = Delay;
}

void AZDLevel::TickPendingSpawns(float DeltaSeconds, float LevelOffset)
{
    // Runs backwards so that RemoveAt shifts only entries already handled. When several fall due
    // in one frame, the last queued appears first.
    for (int32 Index = PendingSpawns.Num() - 1; Index >= 0; --Index)
    {
        PendingSpawns[Index].Delay -= DeltaSeconds;
        if (PendingSpawns[Index].Delay > 0.0f)
        {
            continue;
        }
        // Taken out before spawning: whatever the spawn queues lands behind this loop, and the
        // record cannot move under us.
        const FZDPendingSpawn Spawn = PendingSpawns[Index];
        PendingSpawns.RemoveAt(Index);
        // Sector 3 with an offset of 2 gives level 4. If the spawn fails the entry is gone all the
        // same, so it can't hold the room open.
        if (AZDEnemy* Enemy = AZDEnemy::SpawnEnemy(GetWorld(), Spawn.Kind, Spawn.Location, float(Sector - 1) + LevelOffset))
        {
            // Ties the enemy to its room; CountAliveInRoom finds it by this index.
            Enemy->RoomIndex = Spawn.RoomIndex;
            PlaySfxAt(this, TEXT("SFX_SpawnIn"), Spawn.Location, 0.45f, 0.2f, 1.0f);
        }
    }
}

// Adds living enemies and queued spawns, so an enemy is counted without a break as it passes from
// one to the other. LifeState 2 no longer counts. Every call walks all enemies in the world.
int32 AZDLevel::CountAliveInRoom(int32 RoomIndex) const
{
    int32 Count = 0;
    for (TActorIterator<AZDEnemy> It(GetWorld()); It; ++It)
    {
        Count += It->RoomIndex == RoomIndex && It->LifeState != 2 ? 1 : 0;
    }
    for (const FZDPendingSpawn& Spawn : PendingSpawns)
    {
        Count += Spawn.RoomIndex == RoomIndex ? 1 : 0;
    }
    return Count;
}

namespace
{
// A cell of a span of N cells from First: min(N - 1, floor(rand / 32767 x N)), or First when empty.
int32 RandomCellIn(int32 First, int32 N)
{
    // The random value can be 1.0, which would give N; the minimum keeps the last cell. First =
    // -12 with N = 38 yields -12 to 25.
    return N >= 1 ? First + FMath::Min(N - 1, int32(ZDRandUnit() * float(N))) : First;
}
}

// Looks for a passable cell that is far enough from the player and in view. Failing that, it
// returns the first far point seen, then the last near one, and the room's centre if no try hit a
// passable cell.
FVector AZDLevel::RandomRoomPoint(int32 RoomIndex, float MinDistance) const
{
    if (!Rooms.IsValidIndex(RoomIndex))
    {
        return FVector::ZeroVector;
    }
    const FZDRoom& Room = Rooms[RoomIndex];
    const APawn* Player = UGameplayStatics::GetPlayerPawn(this, 0);
    FVector PlayerLocation = FVector::ZeroVector;
    FVector View = FVector::ZeroVector;
    if (Player)
    {
        PlayerLocation = Player->GetActorLocation();
        View = Player->GetControlRotation().Vector().GetSafeNormal2D();
    }
    // Rooms keep one cell away from the walls. Corridors are only a few cells wide and use their
    // full width.
    const int32 Inset = Room.bCorridor ? 0 : 1;
    FVector Fallback(double(Room.X0 + Room.X1) * 50.0, double(Room.Y0 + Room.Y1) * 50.0, 0.0);
    bool bSawFar = false;
    const double MinDistanceSquared = double(MinDistance) * double(MinDistance);
    for (int32 Try = 0; Try < RoomPointTries; ++Try)
    {
        const int32 Cx = RandomCellIn(Room.X0 + Inset, Room.X1 - Room.X0 - 2 * Inset);
        const int32 Cy = RandomCellIn(Room.Y0 + Inset, Room.Y1 - Room.Y0 - 2 * Inset);
        if (!IsPassable(Cx, Cy))
        {
            continue;
        }
        const FVector Candidate(Cx * 100.0 + 50.0, Cy * 100.0 + 50.0, 0.0);
        if (!Player || FVector::DistSquared2D(PlayerLocation, Candidate) >= MinDistanceSquared)
        {
            const FVector Toward = (Candidate - PlayerLocation).GetSafeNormal2D();
            // Tries 0 to 50 insist on a point ahead; the remaining 29 take any that is far enough.
            // Without a player the first passable cell is returned.
            if (!Player || FVector::DotProduct(Toward, View) > AheadDot || Try > LastViewTestTry)
            {
                return Candidate;
            }
            if (!bSawFar)
            {
                // Kept once and not replaced. bSawFar also stops later near points from
                // overwriting it.
                Fallback = Candidate;
                bSawFar = true;
            }
        }
        else if (!bSawFar)
        {
            Fallback = Candidate;
        }
    }
    return Fallback;
}
