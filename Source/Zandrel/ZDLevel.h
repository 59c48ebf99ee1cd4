#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "ZDEnemy.h"
#include "ZDPickup.h"
#include "ZDLevel.generated.h"

class AZDDoor;
class AZDVoxelVolume;
class ULightComponent;
class UWorld;

// One entry of a wave: a kind and its count before sector and difficulty scaling.
struct FZDWaveEntry
{
    EZDEnemyKind Kind = EZDEnemyKind::Bitling;
    int32 Count = 0;
};

using FZDWave = TArray<FZDWaveEntry>;

// A queued enemy spawn.
struct FZDPendingSpawn
{
    EZDEnemyKind Kind = EZDEnemyKind::Bitling;
    FVector Location = FVector::ZeroVector;
    int32 RoomIndex = -1;
    float Delay = 0.0f;
};

// A rectangle of cells [X0, X1) x [Y0, Y1) with its look, waves and run-time state.
struct FZDRoom
{
    FString Name;
    int32 X0 = 0;
    int32 Y0 = 0;
    int32 X1 = 0;
    int32 Y1 = 0;
    FLinearColor Color = FLinearColor(0.0f, 0.0f, 0.0f, 0.0f);
    int32 WallHeight = 30;
    bool bCorridor = false;
    bool bLockdown = false;
    bool bBoss = false;
    TArray<FZDWave> Waves;
    uint8 Theme = 0;
    FColor LightColor = FColor(255, 236, 205, 255);
    TArray<TWeakObjectPtr<ULightComponent>> Lights;
    float AlarmTimer = -1.0f;
    bool bVisited = false;
    // 0 idle, 1 active, 2 cleared.
    int32 State = 0;
    int32 WaveIndex = -1;
    float WaveTimer = 0.0f;
    TArray<AZDDoor*> Doors;
};

// The nine room colours; a room takes RoomPalette[(colour index + PaletteOffset) mod 9].
extern const FLinearColor RoomPalette[9];

// The story floor's slabs, ceilings, walls and lintels: emptied at each story-floor build and
// skipped by obstacle registration. Entries of an unloaded floor match nothing.
extern TSet<TWeakObjectPtr<AZDVoxelVolume>> StructureVolumes;

// Story-floor shapes; coordinates are voxels of the shaped volume (see ZDStoryFloor.cpp).
struct FZDVoxelSample;
FZDVoxelSample FloorSample(uint8 Theme, int32 X, int32 Y);
FZDVoxelSample ThemeWallSample(uint8 Theme, int32 U, int32 H, int32 WallHeight);
FZDVoxelSample RigShapeSample(int32 U, int32 V, int32 Z);
FZDVoxelSample CallPanelSample(int32 U, int32 V, int32 Z);

// The rooms of the current sector or floor and everything built from them. The game mode
// spawns one per level and asks it to build one of the story floor, a sector or the look test.
UCLASS()
class AZDLevel : public AActor
{
    GENERATED_BODY()

public:
    static constexpr float CellSize = 100.0f;

    AZDLevel();
    ~AZDLevel() override;

    void Tick(float DeltaSeconds) override;

    // The world's first level actor; null for a world without one (or no world).
    static AZDLevel* FindLevel(UWorld* World);

    void BuildSector(int32 InSector);
    void BuildFloorOne();
    void BuildLookTest();

    // Layout builders. Offsets are in cells from the room's X0, Y0; sizes in voxels; a colour
    // index of -1 means the room's own colour.
    int32 AddRoom(const FString& InName, int32 X, int32 Y, int32 W, int32 H, int32 ColorIndex, int32 InWallHeight,
                  bool bInCorridor);
    void SetRoomWaves(int32 RoomIndex, const TArray<FZDWave>& InWaves);
    void BuildGeometry();
    // The room grid over all rooms with a one-cell margin: room of every cell, nothing blocked,
    // no flow yet.
    void BuildRoomGrid();
    // Every place a corridor meets a room along a shared line, corridors in room order and for
    // each the rooms in order: the two rooms, whether the line runs along x, the line and the
    // first cell and length of the shared stretch (in cells, length above 0).
    void ForEachCorridorJoin(TFunctionRef<void(int32 CorridorIndex, int32 RoomIndex, bool bAlongX, int32 Line, int32 Start, int32 Length)> Visit) const;
    // The room owning the edge between two cells: the covered side when exactly one side is covered.
    static int32 EdgeOwner(int32 RoomA, int32 RoomB)
    {
        if ((RoomA >= 0) == (RoomB >= 0))
        {
            return -1;
        }
        return RoomA >= 0 ? RoomA : RoomB;
    }
    void AddBlock(int32 RoomIndex, float Fx, float Fy, int32 Sx, int32 Sy, int32 Sz, int32 ColorIndex);
    void AddStairs(int32 RoomIndex, float Fx, float Fy, int32 Width, int32 Steps, int32 DirX, int32 DirY,
                   int32 ColorIndex);
    void AddCeilingBeam(int32 RoomIndex, float Offset);
    void AddWallTrims();
    // A pickup at an offset in units from the room's minimum corner.
    void AddPickup(int32 RoomIndex, const FVector& Offset, EZDPickupKind Kind, int32 WeaponIndex = 0);

    // Navigation over the room grid.
    void UpdateFlowField(const FVector& PlayerLocation);
    FVector GetFlowDirection(const FVector& Location) const;
    int32 RoomAt(const FVector& Location) const;
    void MarkBlocked(const FBox2D& Rect);
    bool IsCellInGrid(int32 Cx, int32 Cy) const;
    bool IsPassable(int32 Cx, int32 Cy) const;
    // The flat index of a cell, or INDEX_NONE outside the grid.
    int32 CellIndex(int32 Cx, int32 Cy) const;
    // The room covering a cell; -1 outside the grid or where no room lies.
    int32 RoomOfCell(int32 Cx, int32 Cy) const;
    int32 FlowDistanceAt(int32 Cx, int32 Cy) const;
    static int32 CellOf(double Coordinate) { return int32(FMath::FloorToDouble(Coordinate / CellSize)); }

    // Room encounters.
    void StartRoom(int32 RoomIndex);
    void SpawnWave(int32 RoomIndex);
    void OnRoomCleared(int32 RoomIndex);
    void QueueSpawn(EZDEnemyKind Kind, const FVector& Location, int32 RoomIndex, float Delay);
    int32 CountAliveInRoom(int32 RoomIndex) const;
    FVector RandomRoomPoint(int32 RoomIndex, float MinDistance) const;
    // Enemies a wave entry of Count gives in a sector at a difficulty's size scale, at least 1.
    static int32 ScaledWaveCount(int32 Count, int32 InSector, float SizeScale);

    // Story floor.
    int32 AddFloorRoom(const FString& InName, int32 X, int32 Y, int32 W, int32 H, int32 InWallHeight, uint8 InTheme,
                       bool bInCorridor);
    void BuildFloorOneStructure();
    void AddThemedBox(const FVector& Location, const FIntVector& Dims, int32 RoomIndex, bool bAlongX, int32 ZOffset);
    void RegisterObstacles();
    AZDVoxelVolume* AddRig(int32 X, int32 Y, int32 Facing);
    // The floor's furniture, posters, signs, rigs, spills and pickups.
    void BuildFloorOneProps();
    // The story floor's reaction to a collected pickup; nothing outside the story floor.
    void OnFloorPickup(EZDPickupKind Kind, int32 WeaponIndex);

    // An unaware enemy turned alert and called its room (-1: none) to arms.
    void OnRoomSpotted(int32 RoomIndex);

    TArray<FZDRoom> Rooms;
    int32 GridMinX = 0;
    int32 GridMinY = 0;
    int32 GridWidth = 0;
    int32 GridHeight = 0;
    TArray<int16> RoomGrid;
    TArray<uint8> Blocked;
    TArray<int32> FlowDistance;
    float FlowTimer = 0.0f;
    bool bFloorOne = false;

    int32 MiningHallIndex = -1;
    int32 SecurityOfficeIndex = -1;
    int32 LockerRoomIndex = -1;
    int32 BreakRoomIndex = -1;
    int32 CoolantPumpsIndex = -1;
    int32 FanBayIndex = -1;
    int32 ElevatorIndex = -1;
    TWeakObjectPtr<AZDDoor> ElevatorDoor;
    TArray<TWeakObjectPtr<AZDVoxelVolume>> Rigs;
    // The ore block labelled 7F3 that wakes DOT.
    TWeakObjectPtr<AZDVoxelVolume> WhackBlock;
    // Spilled coolant that hurts the player.
    TArray<FBox> HazardBoxes;

    // Story-floor state the floor script keeps and the HUD reads.
    float Coolant = 80.0f;
    bool bCoolantDraining = false;
    bool bHasBlueKey = false;
    // 1 once DOT has woken up.
    int32 bAwake = 0;
    int32 SilentPops = 0;
    int32 TimesSpotted = 0;
    // Seconds of floor play, not counting the intro.
    float FloorTime = 0.0f;
    // Baton hits on the whack block while DOT sleeps.
    int32 WhackCount = 0;
    // Seconds to the next announcer line; it runs down while DOT sleeps as well.
    float AnnouncerTimer = 40.0f;
    // Seconds before a spotted alarm may show its banner again.
    float SpottedCooldown = 0.0f;
    // The SECURITY OFFICE guard, woken when the player takes the zap pistol off his desk.
    TWeakObjectPtr<AZDEnemy> SleepingGuard;

    TArray<FZDPendingSpawn> PendingSpawns;
    // Where the player starts; the game mode puts its player start here.
    FVector StartPoint = FVector::ZeroVector;
    int32 Sector = 1;
    int32 CurrentRoom = -1;
    int32 PaletteOffset = 0;

    const FLinearColor& PaletteColor(int32 ColorIndex) const;

    // The story floor's script (ZDStoryFloorScript.cpp).
    // Per frame on the story floor: prompts, coolant, rigs, hazards, alarm lights and the announcer.
    void FloorOneTick(float DeltaSeconds);
    // A voxel volume the melee whacked, on any level; only the whack block counts, while DOT sleeps.
    void OnBlockWhacked(AZDVoxelVolume* HitVolume, const FVector& HitLocation);
    // The floor's thirty-one workers; the last step of the floor's build.
    void PlaceFloorOneWorkers();
    // An active, unaware worker at cell (X, Y); patrol and focus points in cells, a zero focus for
    // none. Null when the spawn fails.
    AZDEnemy* PlaceWorker(EZDEnemyKind Kind, float X, float Y, uint8 InActivity, const TArray<FVector>& InPatrolPoints,
                          const FVector& InFocus);

private:
    // A room record over cells [X, X + W) x [Y, Y + H), the defaults otherwise.
    FZDRoom& AddRoomRecord(const FString& InName, int32 X, int32 Y, int32 W, int32 H, int32 InWallHeight,
                           bool bInCorridor);
    AZDVoxelVolume* SpawnSolidVolume(const FVector& Corner, const FIntVector& Size, const FLinearColor& InColor,
                                     float InEdgeGlow);
    void BuildFloors();
    void BuildWalls(bool bRows);
    void BuildDoors();
    void SpawnDoor(int32 RoomIndex, const FVector& Corner, const FIntVector& PanelSize);
    void SetRoomDoorsLocked(const FZDRoom& Room, bool bLocked);
    void TickPendingSpawns(float DeltaSeconds, float LevelOffset);
    // The story floor's doors and lintels where corridors meet rooms.
    void BuildFloorOneDoors();
    // Flow-field scratch, kept so a rebuild does not allocate.
    TArray<int32> FlowQueue;
};

// The story floor's announcer lines, in the order the draws index them.
extern const TCHAR* const AnnouncerLines[6];
