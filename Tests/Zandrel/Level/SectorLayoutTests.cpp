// The sector's rooms, the walls and doors derived from them, its obstacles and its floors.
#include "LevelTestWorld.h"

#include "Components/StaticMeshComponent.h"
#include "Engine/HitResult.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "ZDDoor.h"
#include "ZDLevel.h"
#include "ZDPickup.h"
#include "ZDVoxelVolume.h"
#include "Zandrel.h"

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace
{
using FSectorLayout = LevelWorld;

// Collects every door's panel and frame pieces, four volumes a door, so that the tests can tell
// them apart from the sector's walls and blocks.
std::set<const AActor*> DoorParts(UWorld* World)
{
    std::set<const AActor*> Parts;
    for (TActorIterator<AZDDoor> It(World); It; ++It)
    {
        Parts.insert(It->GetPanel());
        for (const AActor* Piece : It->GetFrame())
        {
            Parts.insert(Piece);
        }
    }
    return Parts;
}

FIntVector VolumeSize(const AZDVoxelVolume& Volume)
{
    return FIntVector(Volume.Grid.SizeX, Volume.Grid.SizeY, Volume.Grid.SizeZ);
}

// Walls are the only floor-standing volumes two voxels thin; blocks and stair steps never are.
bool IsWall(const AZDVoxelVolume& Volume)
{
    // A door panel is two voxels thin and stands on the floor as well, so callers take out the
    // door parts before they rely on this.
    const FIntVector Size = VolumeSize(Volume);
    return (Size.X == 2 || Size.Y == 2) && Volume.GetActorLocation().Z == 0.0 && Volume.EdgeGlow == 6.0f;
}
}

TEST_F(FSectorLayout, GridBoundsRoomsAndColours)
{
    AZDLevel* Level = BuildSector(2);
    ASSERT_NE(Level, nullptr);
    // The grid keeps a margin of one roomless cell around the rooms. It covers x -31 to 45 and y
    // -1 to 142, which is why 46 and 143 are the first cells past it below.
    EXPECT_EQ(Level->GridMinX, -31);
    EXPECT_EQ(Level->GridMinY, -1);
    EXPECT_EQ(Level->GridWidth, 77);
    EXPECT_EQ(Level->GridHeight, 144);
    EXPECT_EQ(Level->RoomGrid.Num(), 77 * 144);
    EXPECT_EQ(Level->Sector, 2);
    // The offset is two steps for each sector after the first: 2 for sector 2, 10 for sector 6 and
    // -8 for sector -3.
    EXPECT_EQ(Level->PaletteOffset, 2);
    EXPECT_EQ(Level->StartPoint, FVector(700.0, 300.0, 100.0));
    ASSERT_EQ(Level->Rooms.Num(), 13);
    EXPECT_EQ(Level->Rooms[12].Name, TEXT("THE CORE"));
    EXPECT_TRUE(Level->Rooms[12].bBoss && Level->Rooms[12].bLockdown);
    EXPECT_EQ(Level->Rooms[2].Waves.Num(), 3);
    EXPECT_EQ(Level->Rooms[3].Waves.Num(), 0);
    EXPECT_EQ(Level->Rooms[2].Waves[1][2].Kind, EZDEnemyKind::Bitling);
    EXPECT_EQ(Level->Rooms[2].Waves[1][2].Count, 4);

    EXPECT_EQ(Level->Rooms[0].Color, ZDColors::Gold);
    EXPECT_EQ(Level->Rooms[1].Color, ZDColors::Pink);
    EXPECT_EQ(Level->Rooms[2].Color, ZDColors::Lime);

    // Cells just outside every side of the grid have no room; lookups never leave the arrays.
    EXPECT_FALSE(Level->IsCellInGrid(-32, 10));
    EXPECT_FALSE(Level->IsCellInGrid(46, 10));
    EXPECT_FALSE(Level->IsCellInGrid(0, -2));
    EXPECT_FALSE(Level->IsCellInGrid(0, 143));
    // This is the grid's own corner cell, inside the arrays but without a room. IsCellInGrid
    // therefore answers whether a cell belongs to a room, not just whether it can be indexed.
    EXPECT_FALSE(Level->IsCellInGrid(-31, -1));
    EXPECT_TRUE(Level->IsCellInGrid(0, 0));
    EXPECT_EQ(Level->RoomAt(FVector(-5000.0, 1e6, 0.0)), -1);
}

TEST_F(FSectorLayout, PaletteRotatesTwoStepsPerSectorForAnySector)
{
    AZDLevel* Six = BuildSector(6);
    ASSERT_NE(Six, nullptr);
    EXPECT_EQ(Six->PaletteOffset, 10);
    EXPECT_EQ(Six->Rooms[0].Color, ZDColors::Magenta);

    // Offsets below zero still land in the table: -8 for sector -3.
    AZDLevel* Low = SpawnLevel();
    // Set by hand on a level without rooms, since the colour lookup needs only the offset and the
    // index.
    Low->PaletteOffset = -8;
    // The sum of offset and index wraps around a table of nine: -8 becomes 1, -9 becomes 0 and -38
    // becomes 7. A plain remainder would be negative here and index before the table.
    EXPECT_EQ(Low->PaletteColor(0), RoomPalette[1]);
    EXPECT_EQ(Low->PaletteColor(-1), RoomPalette[0]);
    EXPECT_EQ(Low->PaletteColor(-30), RoomPalette[7]);
}

TEST_F(FSectorLayout, TenDoorsFillTheCorridorBoundaries)
{
    AZDLevel* Level = BuildSector(2);
    ASSERT_NE(Level, nullptr);
    using FDoorRow = std::tuple<std::string, int, int, int, int, int, int>;
    // Each row holds the owning room's name, the panel's low corner and its size in voxels. A
    // 38-voxel panel from x 510 ends at 890, which leaves 10 units free at each end of the four
    // cells from 500 to 900.
    const std::vector<FDoorRow> Expected = {
        {"SPAWN BAY", 510, 1190, 0, 38, 2, 30},      {"GRID ARENA", 510, 2790, 0, 38, 2, 30},
        {"GRID ARENA", 2690, 4110, 0, 2, 38, 30},    {"PARTY ROOM", 3190, 4110, 0, 2, 38, 30},
        {"GRID ARENA", -1310, 4410, 0, 2, 28, 30},   {"SNACK BAR", -1810, 4410, 0, 2, 28, 30},
        {"GRID ARENA", 610, 5790, 0, 28, 2, 30},     {"PILLAR FOREST", 1910, 7690, 0, 28, 2, 30},
        {"PILLAR FOREST", 1910, 9690, 0, 38, 2, 30}, {"THE CORE", 1910, 10890, 0, 38, 2, 30},
    };
    std::vector<FDoorRow> Found;
    int32 InRoomLists = 0;
    for (TActorIterator<AZDDoor> It(World()); It; ++It)
    {
        AZDDoor* Door = *It;
        // Checked before the index is used on the next line; a door without a valid room would
        // read outside the array.
        ASSERT_TRUE(Level->Rooms.IsValidIndex(Door->RoomIndex));
        const FZDRoom& Owner = Level->Rooms[Door->RoomIndex];
        // A door between a room and a corridor belongs to the room and takes its colour, never the
        // corridor's.
        EXPECT_FALSE(Owner.bCorridor);
        EXPECT_EQ(Door->Color, Owner.Color);
        ASSERT_NE(Door->GetPanel(), nullptr);
        const FIntVector Size = VolumeSize(*Door->GetPanel());
        Found.emplace_back(Owner.Name.ToUtf8(), int(Door->BaseLocation.X), int(Door->BaseLocation.Y),
                           int(Door->BaseLocation.Z), Size.X, Size.Y, Size.Z);
        // The link has to hold both ways: the door names its room, and that room's list contains
        // the door.
        InRoomLists += Owner.Doors.Contains(Door) ? 1 : 0;
    }
    std::vector<FDoorRow> Sorted = Expected;
    // Both lists are sorted, so the comparison does not depend on the order in which the doors
    // were spawned or are iterated.
    std::sort(Sorted.begin(), Sorted.end());
    std::sort(Found.begin(), Found.end());
    EXPECT_EQ(Found, Sorted);
    EXPECT_EQ(InRoomLists, 10);
    // Corridors own none; the middle zigzag piece meets only corridors.
    for (const FZDRoom& Room : Level->Rooms)
    {
        if (Room.bCorridor)
        {
            EXPECT_EQ(Room.Doors.Num(), 0) << Room.Name.ToUtf8();
        }
    }
}

TEST_F(FSectorLayout, VolumeCountsByKind)
{
    ASSERT_NE(BuildSector(2), nullptr);
    const std::set<const AActor*> Parts = DoorParts(World());
    int32 Walls = 0;
    int32 Blocks = 0;
    int32 Beams = 0;
    int32 Trims = 0;
    int32 Total = 0;
    for (TActorIterator<AZDVoxelVolume> It(World()); It; ++It)
    {
        ++Total;
        const AZDVoxelVolume& Volume = **It;
        // Door parts have to leave first. The last branch takes whatever is left, so frame pieces
        // would otherwise be counted among the blocks.
        if (Parts.count(&Volume))
        {
            continue;
        }
        // Trims, beams and walls are told apart by their exact edge glow of 14, 9 and 6; these
        // values act as the kind of a volume here.
        if (Volume.EdgeGlow == 14.0f)
        {
            ++Trims;
        }
        else if (Volume.EdgeGlow == 9.0f)
        {
            ++Beams;
        }
        else if (IsWall(Volume))
        {
            ++Walls;
        }
        else
        {
            ++Blocks;
        }
    }
    // The kinds add up to the total: 40 door parts, 68 blocks and steps, 16 beams, 6 trims and 50
    // walls make 180.
    EXPECT_EQ(Total, 180);
    EXPECT_EQ(int32(Parts.size()), 40);
    // 52 blocks and 16 stair steps.
    EXPECT_EQ(Blocks, 68);
    EXPECT_EQ(Beams, 16);
    EXPECT_EQ(Trims, 6);
    EXPECT_EQ(Walls, 50);
    EXPECT_EQ(CountActors<AZDDoor>(World()), 10);
}

// Every edge between a room cell and a roomless cell has exactly one wall across its middle at
// knee height; edges between two rooms have none.
TEST_F(FSectorLayout, WallsCoverExactlyTheRoomBoundaries)
{
    AZDLevel* Level = BuildSector(2);
    ASSERT_NE(Level, nullptr);
    const std::set<const AActor*> Parts = DoorParts(World());
    // Only walls go in. An edge under a door lies between two rooms and must count zero, so the
    // door's panel and frame may not cover it.
    std::vector<FBox> Boxes;
    for (TActorIterator<AZDVoxelVolume> It(World()); It; ++It)
    {
        if (!Parts.count(*It) && IsWall(**It))
        {
            Boxes.push_back(It->GetBounds());
        }
    }
    // Counts the walls that contain a point. The comparisons are strict, so a wall that merely
    // touches the point with a face does not count.
    auto Covering = [&Boxes](const FVector& P)
    {
        int32 Count = 0;
        for (const FBox& Box : Boxes)
        {
            Count += P.X > Box.Min.X && P.X < Box.Max.X && P.Y > Box.Min.Y && P.Y < Box.Max.Y && P.Z > Box.Min.Z &&
                             P.Z < Box.Max.Z
                         ? 1
                         : 0;
        }
        return Count;
    };
    int32 Boundary = 0;
    int32 Inner = 0;
    // One past the last column, and the loop includes it: with columns up to 45, the edge between
    // 45 and 46 is seen only from cell 46.
    const int32 MaxX = Level->GridMinX + Level->GridWidth;
    const int32 MaxY = Level->GridMinY + Level->GridHeight;
    for (int32 Cy = Level->GridMinY; Cy <= MaxY; ++Cy)
    {
        for (int32 Cx = Level->GridMinX; Cx <= MaxX; ++Cx)
        {
            const int32 Here = Level->RoomOfCell(Cx, Cy);
            // Row edge below the cell, column edge left of it.
            const int32 Below = Level->RoomOfCell(Cx, Cy - 1);
            // Each cell looks only at its lower and left edge, so an edge shared by two cells is
            // visited once.
            const int32 Left = Level->RoomOfCell(Cx - 1, Cy);
            const struct
            {
                int32 Other;
                // The wall is centred on the cell boundary, so the middle of the edge lies inside
                // it: for the wall on y = 12, y 1200 is between 1190 and 1210, and z 5 is within
                // the lowest voxel.
                FVector Middle;
            } Edges[2] = {{Below, FVector(Cx * 100.0 + 50.0, Cy * 100.0, 5.0)},
                          {Left, FVector(Cx * 100.0, Cy * 100.0 + 50.0, 5.0)}};
            for (const auto& Edge : Edges)
            {
                const bool bHere = Here >= 0;
                const bool bOther = Edge.Other >= 0;
                if (!bHere && !bOther)
                {
                    continue;
                }
                const int32 Count = Covering(Edge.Middle);
                // A boundary has a room on exactly one side. A count of 0 would be a gap in the
                // wall and 2 would be overlapping runs.
                if (bHere != bOther)
                {
                    ++Boundary;
                    EXPECT_EQ(Count, 1) << "boundary edge at " << Edge.Middle.X << ", " << Edge.Middle.Y;
                }
                else
                {
                    ++Inner;
                    EXPECT_EQ(Count, 0) << "inner edge at " << Edge.Middle.X << ", " << Edge.Middle.Y;
                }
            }
        }
    }
    // Without these lower limits an empty grid would skip every edge and still pass.
    EXPECT_GT(Boundary, 400);
    EXPECT_GT(Inner, 5000);

    // The spawn bay's wall on y = 12 is two runs around the hallway's door.
    int32 SpawnBayRuns = 0;
    for (TActorIterator<AZDVoxelVolume> It(World()); It; ++It)
    {
        if (!Parts.count(*It) && It->GetActorLocation().Y == 1190.0 && It->GetActorLocation().Z == 0.0)
        {
            const double X = It->GetActorLocation().X;
            // Each run is 520 units long, x -10 to 510 and x 890 to 1410. They end where the door
            // panel begins and stops, so wall and door close the line together.
            EXPECT_TRUE((X == -10.0 && It->Grid.SizeX == 52) || (X == 890.0 && It->Grid.SizeX == 52)) << X;
            ++SpawnBayRuns;
        }
    }
    EXPECT_EQ(SpawnBayRuns, 2);
}

TEST_F(FSectorLayout, BlocksSixVoxelsHighAndStairStepsBlockCells)
{
    AZDLevel* Level = BuildSector(2);
    ASSERT_NE(Level, nullptr);
    // Roomless cells are not passable either, so the first test is needed to single out room cells
    // that an obstacle has blocked.
    auto IsBlocked = [Level](int32 Cx, int32 Cy) { return Level->IsCellInGrid(Cx, Cy) && !Level->IsPassable(Cx, Cy); };
    // The spawn bay's 6-voxel block blocks its one cell; the 5-voxel block and the 4-voxel
    // block on it do not.
    EXPECT_TRUE(IsBlocked(2, 7));
    EXPECT_FALSE(IsBlocked(1, 7));
    EXPECT_FALSE(IsBlocked(3, 8));
    EXPECT_FALSE(IsBlocked(11, 9));
    // The 8-voxel block at (11, 6) reaches within 25 units of four cell centres.
    EXPECT_TRUE(IsBlocked(10, 5) && IsBlocked(11, 5) && IsBlocked(10, 6) && IsBlocked(11, 6));
    // The grid arena's +x stairs: steps 0 and 1 over cell -7, 3 over -6, 5 and 6 over -5; the
    // last step stops short of -4.
    for (const int32 Cy : {40, 41})
    {
        EXPECT_TRUE(IsBlocked(-8, Cy));
        EXPECT_TRUE(IsBlocked(-7, Cy));
        EXPECT_TRUE(IsBlocked(-6, Cy));
        EXPECT_TRUE(IsBlocked(-5, Cy));
        EXPECT_FALSE(IsBlocked(-4, Cy));
    }
    // Row 39 next to the stairs stays free, so the marking does not spill over sideways.
    EXPECT_FALSE(IsBlocked(-7, 39));
    // Cells outside the rooms are never marked.
    EXPECT_FALSE(IsBlocked(-14, 40));
}

TEST_F(FSectorLayout, StairsOfNoStepsBuildNothing)
{
    AZDLevel* Level = SpawnLevel();
    Level->AddRoom(TEXT("A"), 0, 0, 6, 6, 0, 30, false);
    Level->BuildGeometry();
    // Taken after BuildGeometry, because the room's own walls are volumes too and would otherwise
    // be counted as steps.
    const int32 Before = CountActors<AZDVoxelVolume>(World());
    // The fifth argument is the number of steps, zero here, and the two after it give the
    // direction. No volume may appear for an empty flight.
    Level->AddStairs(0, 3.0f, 3.0f, 10, 0, 0, 1, -1);
    EXPECT_EQ(CountActors<AZDVoxelVolume>(World()), Before);
    // Along y: three steps going -y from row 3, tallest first.
    Level->AddStairs(0, 3.0f, 3.0f, 10, 3, 0, -1, -1);
    // Each step is one volume of its own, so three steps add exactly three.
    EXPECT_EQ(CountActors<AZDVoxelVolume>(World()), Before + 3);
    EXPECT_TRUE(!Level->IsPassable(3, 2));
    EXPECT_TRUE(Level->IsPassable(3, 4));
}

TEST_F(FSectorLayout, FloorsSitAtTheirHeightsAndStopADownwardTrace)
{
    AZDLevel* Level = BuildSector(2);
    ASSERT_NE(Level, nullptr);
    Harness.StepFrames(1);
    for (int32 I = 0; I < Level->Rooms.Num(); ++I)
    {
        const FZDRoom& Room = Level->Rooms[I];
        SCOPED_TRACE(Room.Name.ToUtf8());
        // The middle of a room is half the sum of its bounds times 100. The last term lowers each
        // floor by another 0.05, so room 12 sits 0.6 below room 0 and every floor has a height of
        // its own.
        const FVector Centre((Room.X0 + Room.X1) * 50.0, (Room.Y0 + Room.Y1) * 50.0, -10.0 - 0.05 * I);
        AStaticMeshActor* Floor = nullptr;
        for (TActorIterator<AStaticMeshActor> It(World()); It; ++It)
        {
            if (It->GetActorLocation().Equals(Centre, 1e-6))
            {
                Floor = *It;
            }
        }
        ASSERT_NE(Floor, nullptr);
        // The cube mesh is 100 units wide, the same as a cell, so the scale is the room's size in
        // cells. A thickness of 0.2 is 20 units, which puts the top 10 above the actor's centre.
        EXPECT_EQ(Floor->GetActorScale3D(), FVector(Room.X1 - Room.X0, Room.Y1 - Room.Y0, 0.2));
        FHitResult Hit;
        // Starts 30 units in from the room's low corner, clear of the walls, which reach 10 units
        // inside. The ray runs from z 50 to -50 and so crosses the floor's top face.
        const FVector Start(Room.X0 * 100.0 + 30.0, Room.Y0 * 100.0 + 30.0, 50.0);
        ASSERT_TRUE(World()->LineTraceSingleByChannel(Hit, Start, Start - FVector(0.0, 0.0, 100.0), ECC_Visibility));
        EXPECT_EQ(Hit.GetActor(), Floor);
        EXPECT_NEAR(Hit.ImpactPoint.Z, -0.05 * I, 1e-3);
    }
    // The match above finds one floor for each room; this total shows that no further mesh actors
    // are left in the sector.
    EXPECT_EQ(CountActors<AStaticMeshActor>(World()), 13);
}

TEST_F(FSectorLayout, PickupsStandAtTheirPlaces)
{
    ASSERT_NE(BuildSector(2), nullptr);
    int32 ByKind[7] = {};
    std::set<int32> Guns;
    std::vector<std::tuple<int, int, int, int>> Raised;
    for (TActorIterator<AZDPickup> It(World()); It; ++It)
    {
        const AZDPickup& Pickup = **It;
        ++ByKind[int32(Pickup.Kind)];
        // No frame has been stepped since the build, so the pickup must still be exactly at its
        // base.
        EXPECT_EQ(Pickup.GetActorLocation(), Pickup.BaseLocation);
        if (Pickup.Kind == EZDPickupKind::Weapon)
        {
            Guns.insert(Pickup.WeaponIndex);
        }
        // Leaves out what lies on the floor, so the list holds just the pickups raised onto
        // something.
        if (Pickup.BaseLocation.Z > 50.0)
        {
            Raised.emplace_back(int(Pickup.BaseLocation.X), int(Pickup.BaseLocation.Y), int(Pickup.BaseLocation.Z),
                                int(Pickup.Kind));
        }
    }
    EXPECT_EQ(ByKind[int32(EZDPickupKind::Health)], 2);
    EXPECT_EQ(ByKind[int32(EZDPickupKind::BigHealth)], 5);
    EXPECT_EQ(ByKind[int32(EZDPickupKind::Ammo)], 8);
    EXPECT_EQ(ByKind[int32(EZDPickupKind::Weapon)], 4);
    // Four weapons and four different indices together mean that each gun appears exactly once.
    EXPECT_EQ(Guns, (std::set<int32>{1, 2, 3, 4}));
    // On the two platforms and on the party-room stage.
    std::sort(Raised.begin(), Raised.end());
    const std::vector<std::tuple<int, int, int, int>> Expected = {
        {-950, 4100, 290, int(EZDPickupKind::BigHealth)},
        {2350, 4100, 290, int(EZDPickupKind::Ammo)},
        {3800, 4300, 90, int(EZDPickupKind::Weapon)},
    };
    EXPECT_EQ(Raised, Expected);
}

// Following the directions cell by cell from the spawn bay reaches the player in the grid arena
// through the hallway, never through a blocked cell or diagonally past a corner.
TEST_F(FSectorLayout, FlowDirectionsLeadThroughTheHallwayDoor)
{
    AZDLevel* Level = BuildSector(2);
    ASSERT_NE(Level, nullptr);
    const FIntPoint Player(-6, 30);
    // Aims at the middle of the player's cell: (-6, 30) becomes x -550, y 3050.
    Level->UpdateFlowField(FVector(Player.X * 100.0 + 50.0, Player.Y * 100.0 + 50.0, 90.0));
    FIntPoint Cell(12, 2);
    bool bThroughHallway = false;
    // The step limit ends the walk if the directions ever run in a circle; the check after the
    // loop then fails.
    for (int32 Step = 0; Step < 500 && Cell != Player; ++Step)
    {
        const FVector Direction = Level->GetFlowDirection(FVector(Cell.X * 100.0 + 50.0, Cell.Y * 100.0 + 50.0, 0.0));
        ASSERT_FALSE(Direction.IsZero()) << Cell.X << ", " << Cell.Y;
        // From a cell's centre the direction points at the neighbour's centre, so the signs of x
        // and y name the next cell. The small tolerance keeps rounding noise on a straight move
        // from turning it into a diagonal.
        const FIntPoint Next(Cell.X + (Direction.X > 1e-6 ? 1 : (Direction.X < -1e-6 ? -1 : 0)),
                             Cell.Y + (Direction.Y > 1e-6 ? 1 : (Direction.Y < -1e-6 ? -1 : 0)));
        ASSERT_TRUE(Level->IsPassable(Next.X, Next.Y));
        if (Next.X != Cell.X && Next.Y != Cell.Y)
        {
            // A diagonal step needs both cells beside it free, or the walker would clip the corner
            // of a block.
            ASSERT_TRUE(Level->IsPassable(Next.X, Cell.Y) && Level->IsPassable(Cell.X, Next.Y));
        }
        // The distance has to fall with every step, so no cell can be entered twice.
        ASSERT_LT(Level->FlowDistanceAt(Next.X, Next.Y), Level->FlowDistanceAt(Cell.X, Cell.Y));
        bThroughHallway |= Level->RoomOfCell(Next.X, Next.Y) == 1;
        Cell = Next;
    }
    EXPECT_EQ(Cell, Player);
    EXPECT_TRUE(bThroughHallway);
    // The point lies off the centre on purpose: anywhere within the player's own cell the
    // direction is zero, not only in its middle.
    EXPECT_EQ(Level->GetFlowDirection(FVector(Player.X * 100.0 + 10.0, Player.Y * 100.0 + 90.0, 0.0)),
              FVector::ZeroVector);
}
