// The story floor's rooms, grid, slabs, walls, lights, doors and lintels, and obstacle
// registration around them.
#include "StoryFloorTestKit.h"
#include "ZDDoor.h"
#include "ZDPropLibrary.h"
#include "Zandrel.h"

#include "Components/PointLightComponent.h"
#include "Engine/PointLight.h"

namespace
{
// X, Y, W and H are in cells of 100 units, Wall in voxels of 10. The far edges X + W and Y + H are
// exclusive: a room at 30 with width 4 holds cells 30 to 33.
struct FRoomRow
{
    const TCHAR* Name;
    int32 X, Y, W, H, Wall;
    uint8 Theme;
    bool bCorridor;
};

// A row's position is the room's index in the level, and the tests below use those indices for
// lights, doors and special rooms. Inserting a row shifts them all.
const FRoomRow RoomTable[] = {
    {TEXT("MINING HALL"), 0, 0, 36, 28, 70, 1, false},   {TEXT("SERVICE HALL"), 30, 28, 4, 10, 32, 2, true},
    {TEXT("SERVICE HALL"), 14, 38, 20, 4, 32, 2, true},  {TEXT("SECURITY OFFICE"), 5, 36, 9, 9, 34, 3, false},
    {TEXT("STAFF HALL"), 8, 45, 4, 7, 32, 2, true},      {TEXT("LOCKER ROOM"), 3, 52, 15, 11, 34, 4, false},
    {TEXT("STAFF HALL"), 18, 55, 8, 4, 32, 2, true},     {TEXT("BREAK ROOM"), 26, 50, 17, 13, 40, 5, false},
    {TEXT("PUMP ACCESS"), 36, 63, 4, 7, 32, 2, true},    {TEXT("COOLANT PUMPS"), 20, 70, 36, 26, 100, 6, false},
    {TEXT("SUPPLY HALL"), 56, 80, 4, 4, 32, 2, true},    {TEXT("SUPPLY CLOSET"), 60, 77, 8, 9, 32, 7, false},
    {TEXT("FAN ACCESS"), 36, 96, 4, 8, 32, 2, true},     {TEXT("FAN BAY"), 22, 104, 32, 26, 100, 8, false},
    {TEXT("ELEVATOR HALL"), 36, 130, 4, 5, 32, 2, true}, {TEXT("ELEVATOR"), 34, 135, 8, 7, 40, 9, false},
};

// Membership in this shared set is what separates walls, slabs and lintels from props; the volumes
// themselves are of the same class.
bool IsStructure(AZDVoxelVolume* Volume)
{
    return StructureVolumes.Contains(Volume);
}

class StoryFloorStructure : public StoryFloor
{
protected:
    // Starts from the bare voxel world instead of the parent's set-up, because the stale volume
    // has to be registered before the level is built.
    void SetUp() override
    {
        // A volume left over from an earlier floor must not survive the next build's reset.
        VoxelWorld::SetUp();
        // One voxel, placed far from the floor so that lookups by position can't run into it.
        Stale = SpawnVoxelShape(
            World(), FVector(-90000.0, -90000.0, 0.0), 1, 1, 1,
            [](int32, int32, int32) { return FloorSample(7, 0, 0); }, false, 10.0f);
        StructureVolumes.Add(Stale);
        Level = World()->SpawnActor<AZDLevel>(FVector::ZeroVector, FRotator::ZeroRotator);
        ASSERT_NE(Level, nullptr);
        Level->BuildFloorOne();
    }

    // The structure volumes whose box holds Point strictly inside.
    TArray<AZDVoxelVolume*> StructureAt(const FVector& Point) const
    {
        TArray<AZDVoxelVolume*> Found;
        for (AZDVoxelVolume* Volume : ActorsOf<AZDVoxelVolume>())
        {
            const FBox Box = Volume->GetBounds();
            // The comparisons are strict, so a point on the face where two volumes touch belongs
            // to neither. Probes on a wall line such as y 2800 work because the wall spans 2790 to
            // 2810 around it.
            if (IsStructure(Volume) && Point.X > Box.Min.X && Point.X < Box.Max.X && Point.Y > Box.Min.Y &&
                Point.Y < Box.Max.Y && Point.Z > Box.Min.Z && Point.Z < Box.Max.Z)
            {
                Found.Add(Volume);
            }
        }
        return Found;
    }

    // Returns the first structure volume found at the corner, passing over props that share it, or
    // null if there is none. Callers check for null before they read the volume.
    AZDVoxelVolume* OneStructureAt(const FVector& Corner) const
    {
        for (AZDVoxelVolume* Volume : VolumesAt(Corner))
        {
            if (IsStructure(Volume))
            {
                return Volume;
            }
        }
        return nullptr;
    }

    // Kept so that the grid test can look for it in the set after the build.
    AZDVoxelVolume* Stale = nullptr;
};
} // namespace

TEST_F(StoryFloorStructure, SixteenRoomsInTableOrderWithThemes)
{
    EXPECT_TRUE(Level->bFloorOne);
    EXPECT_TRUE(GSolidVoxelLook);
    ASSERT_EQ(Level->Rooms.Num(), 16);
    for (int32 Index = 0; Index < 16; ++Index)
    {
        const FRoomRow& Row = RoomTable[Index];
        const FZDRoom& Room = Level->Rooms[Index];
        EXPECT_EQ(Room.Name, FString(Row.Name)) << Index;
        EXPECT_EQ(Room.X0, Row.X) << Index;
        EXPECT_EQ(Room.Y0, Row.Y) << Index;
        EXPECT_EQ(Room.X1, Row.X + Row.W) << Index;
        EXPECT_EQ(Room.Y1, Row.Y + Row.H) << Index;
        EXPECT_EQ(Room.WallHeight, Row.Wall) << Index;
        EXPECT_EQ(Room.Theme, Row.Theme) << Index;
        EXPECT_EQ(Room.bCorridor, Row.bCorridor) << Index;
        EXPECT_EQ(Room.AlarmTimer, -1.0f) << Index;
        // The fan bay, index 13, is the exception and gets its own checks further down.
        if (Index != 13)
        {
            EXPECT_EQ(Room.State, 2) << Index;
            EXPECT_FALSE(Room.bLockdown || Room.bBoss) << Index;
            EXPECT_EQ(Room.Waves.Num(), 0) << Index;
        }
        if (Row.bCorridor)
        {
            EXPECT_EQ(Room.Color, ZDColors::Ice) << Index;
            EXPECT_EQ(Room.LightColor, FColor(220, 225, 235)) << Index;
        }
    }
    EXPECT_EQ(Level->MiningHallIndex, 0);
    EXPECT_EQ(Level->SecurityOfficeIndex, 3);
    EXPECT_EQ(Level->LockerRoomIndex, 5);
    EXPECT_EQ(Level->BreakRoomIndex, 7);
    EXPECT_EQ(Level->CoolantPumpsIndex, 9);
    EXPECT_EQ(Level->FanBayIndex, 13);
    EXPECT_EQ(Level->ElevatorIndex, 15);

    EXPECT_EQ(Level->Rooms[0].Color, ZDColors::Lime);
    EXPECT_EQ(Level->Rooms[5].Color, FLinearColor(0.0f, 1.0f, 0.65f, 1.0f));
    EXPECT_EQ(Level->Rooms[5].LightColor, FColor(235, 250, 255));
    EXPECT_EQ(Level->Rooms[11].Color, ZDColors::Orange);
    EXPECT_EQ(Level->Rooms[15].LightColor, FColor(255, 220, 150));

    // Only the fan bay fights: the fan boss behind a lockdown.
    const FZDRoom& FanBay = Level->Rooms[13];
    EXPECT_EQ(FanBay.State, 0);
    EXPECT_TRUE(FanBay.bLockdown);
    EXPECT_TRUE(FanBay.bBoss);
    ASSERT_EQ(FanBay.Waves.Num(), 1);
    ASSERT_EQ(FanBay.Waves[0].Num(), 1);
    EXPECT_EQ(FanBay.Waves[0][0].Kind, EZDEnemyKind::FanBoy);
    EXPECT_EQ(FanBay.Waves[0][0].Count, 1);

    EXPECT_EQ(Level->StartPoint, FVector(500.0, 470.0, 100.0));
    // The start at (500, 470) falls in cell (5, 4), well inside the mining hall's 36 by 28 cells.
    EXPECT_EQ(Level->RoomAt(Level->StartPoint), Level->MiningHallIndex);

    // The workers come last, among the props; the security office's guard is remembered.
    EXPECT_EQ(ActorsOf<AZDEnemy>().Num(), 31);
    // The guard is checked for validity first because the next line reads its location.
    ASSERT_TRUE(Level->SleepingGuard.IsValid());
    EXPECT_EQ(Level->RoomAt(Level->SleepingGuard->GetActorLocation()), Level->SecurityOfficeIndex);
}

// The grid starts one cell before the lowest room edge and runs through one cell past the highest
// exclusive edge. The rooms end at x 68 and y 142, so the columns are -1 to 69, which makes 71,
// and the rows -1 to 143, which makes 145.
TEST_F(StoryFloorStructure, GridHasOneEmptyCellAroundTheRooms)
{
    EXPECT_EQ(Level->GridMinX, -1);
    EXPECT_EQ(Level->GridMinY, -1);
    EXPECT_EQ(Level->GridWidth, 71);
    EXPECT_EQ(Level->GridHeight, 145);
    EXPECT_EQ(Level->RoomOfCell(-1, -1), -1);
    EXPECT_EQ(Level->RoomOfCell(0, 0), 0);
    // Cell (67, 85) is the last one of the supply closet, which spans x 60 to 67 and y 77 to 85.
    // One step further in x belongs to no room.
    EXPECT_EQ(Level->RoomOfCell(67, 85), 11);
    EXPECT_EQ(Level->RoomOfCell(68, 85), -1);
    EXPECT_EQ(Level->RoomOfCell(41, 141), 15);
    EXPECT_EQ(Level->RoomOfCell(20, 60), -1);
    EXPECT_FALSE(StructureVolumes.Contains(Stale));
}

// Slabs use voxels of 50 units, so 36 by 28 cells become 72 by 56 voxels. The floor's top is at z
// 0 and the ceiling's underside at 10 times the wall height, 700 here. Panels are ceiling voxels
// near a light, told from the rest by their colour and glow.
TEST_F(StoryFloorStructure, SlabsCeilingsAndCeilingPanels)
{
    AZDVoxelVolume* Floor = OneStructureAt(FVector(0.0, 0.0, -50.0));
    ASSERT_NE(Floor, nullptr);
    EXPECT_EQ(SizeOf(*Floor), FIntVector(72, 56, 1));
    EXPECT_EQ(Floor->VoxelSize, 50.0f);
    // Voxel (0, 0) samples the mining hall's floor at (2, 2): inside the stripe band.
    EXPECT_TRUE(HasColor(*Floor, 0, 0, 0, FColor(40, 40, 44)));
    // Voxel 1 has its centre at 75 units, so it samples step 7 and lands outside the band.
    EXPECT_TRUE(HasColor(*Floor, 1, 1, 0, FColor(84, 92, 100)));

    AZDVoxelVolume* Ceiling = OneStructureAt(FVector(0.0, 0.0, 700.0));
    ASSERT_NE(Ceiling, nullptr);
    EXPECT_EQ(SizeOf(*Ceiling), FIntVector(72, 56, 1));
    // This voxel's centre is at (375, 325), close to the room's first light at (360, 350).
    EXPECT_TRUE(HasColor(*Ceiling, 7, 6, 0, FColor(255, 246, 225)));
    EXPECT_EQ(Ceiling->VoxelValues[CellIndex(*Ceiling, 7, 6, 0)], 3.0f);
    EXPECT_TRUE(HasColor(*Ceiling, 0, 5, 0, FColor(60, 60, 66)));
    EXPECT_TRUE(HasColor(*Ceiling, 1, 1, 0, FColor(34, 36, 40)));

    // The break room's light spot at x 30.25: a voxel centre a whole cell away is no panel.
    AZDVoxelVolume* BreakCeiling = OneStructureAt(FVector(2600.0, 5000.0, 400.0));
    ASSERT_NE(BreakCeiling, nullptr);
    // Voxel 6 has its centre at 26 + 6.5 * 0.5 = 29.25, exactly 1 from the spot, while voxel 7 at
    // 29.75 is half a cell away. The limit must therefore be exclusive.
    EXPECT_TRUE(HasColor(*BreakCeiling, 6, 6, 0, FColor(58, 58, 68)));
    EXPECT_TRUE(HasColor(*BreakCeiling, 7, 6, 0, FColor(255, 246, 225)));

    // A corridor's panels are one cell wide: SERVICE HALL 1's spot is at x 32.
    AZDVoxelVolume* HallCeiling = OneStructureAt(FVector(3000.0, 2800.0, 320.0));
    ASSERT_NE(HallCeiling, nullptr);
    // Voxel 3 is centred at x 31.75, a quarter cell from the spot; voxel 2 at 31.25 is three
    // quarters away and outside the half-cell reach.
    EXPECT_TRUE(HasColor(*HallCeiling, 3, 4, 0, FColor(255, 246, 225)));
    EXPECT_TRUE(HasColor(*HallCeiling, 2, 4, 0, FColor(58, 58, 68)));
}

// Lights sit in the middle of equal shares of the room, 45 below the ceiling. The mining hall has
// 5 by 4 of them: 3600 / 5 = 720 puts the first at x 360, 2800 / 4 = 700 puts it at y 350, and 700
// - 45 gives z 655.
TEST_F(StoryFloorStructure, LightsPerRoom)
{
    struct FLightRow
    {
        int32 Room;
        int32 Count;
        FVector First;
        float Intensity;
        float Radius;
    };
    const FLightRow Rows[] = {
        {0, 20, FVector(360.0, 350.0, 655.0), 170.0f, 1280.0f},
        {2, 3, FVector(1400.0 + 2000.0 / 6.0, 4000.0, 275.0), 45.0f, 960.0f},
        {3, 1, FVector(950.0, 4050.0, 295.0), 95.0f, 1280.0f},
        {9, 15, FVector(2360.0, 7000.0 + 2600.0 / 6.0, 955.0), 170.0f, 1800.0f},
    };
    for (const FLightRow& Row : Rows)
    {
        const FZDRoom& Room = Level->Rooms[Row.Room];
        ASSERT_EQ(Room.Lights.Num(), Row.Count) << Row.Room;
        for (int32 Index = 0; Index < Room.Lights.Num(); ++Index)
        {
            const UPointLightComponent* Light = Cast<UPointLightComponent>(Room.Lights[Index].Get());
            ASSERT_NE(Light, nullptr);
            EXPECT_EQ(Light->Intensity, Row.Intensity) << Row.Room;
            EXPECT_EQ(Light->AttenuationRadius, Row.Radius) << Row.Room;
            // The component holds the colour after conversion to linear without encoding it back,
            // so the expected value takes the same route.
            EXPECT_EQ(Light->LightColor, FLinearColor(Room.LightColor).ToFColor(false)) << Row.Room;
            // Just the first two lights of a room that isn't a corridor cast shadows, so the order
            // of the light list matters.
            EXPECT_EQ(Light->CastShadows, !Room.bCorridor && Index < 2) << Row.Room << " light " << Index;
        }
        const FVector First = Room.Lights[0]->GetOwner()->GetActorLocation();
        // Shares such as 2000 / 6 have no exact binary form, so the location is compared with a
        // small tolerance.
        EXPECT_TRUE(First.Equals(Row.First, 1e-6)) << Row.Room << ": " << First.ToString().ToUtf8();
    }
}

// Walls have a fine lower part in 10-unit voxels up to z 300 and a coarse upper part in 50-unit
// voxels. The lower part reaches 10 past each corner: 3600 + 20 gives 362 voxels. The upper part
// rounds up, 3620 / 50 to 73, and its extra thickness goes outward: from y -40 it ends at y 10,
// flush with the wall below.
TEST_F(StoryFloorStructure, MiningHallWallsOnItsOuterLines)
{
    // Line y = 0: the room lies toward +y, so the coarse wall sits 30 further out.
    AZDVoxelVolume* Lower = OneStructureAt(FVector(-10.0, -10.0, 0.0));
    ASSERT_NE(Lower, nullptr);
    EXPECT_EQ(SizeOf(*Lower), FIntVector(362, 2, 30));
    EXPECT_EQ(Lower->VoxelSize, 10.0f);
    // Its first voxel is at u = -1: horizontal amber lines, yet no window or vertical line.
    EXPECT_TRUE(HasColor(*Lower, 0, 0, 4, FColor(210, 140, 70)));
    EXPECT_EQ(Lower->VoxelValues[CellIndex(*Lower, 0, 0, 4)], 0.15f);
    EXPECT_TRUE(HasColor(*Lower, 0, 1, 15, FColor(32, 110, 60)));
    // Voxel 13 is at u 12, since the wall begins at u -1. That is the window of the shape tests,
    // just as voxel 9 below is their vertical line at u 8.
    EXPECT_TRUE(HasColor(*Lower, 13, 0, 15, FColor(26, 26, 30)));
    EXPECT_TRUE(HasColor(*Lower, 9, 0, 6, FColor(210, 140, 70)));

    AZDVoxelVolume* Upper = OneStructureAt(FVector(-10.0, -40.0, 300.0));
    ASSERT_NE(Upper, nullptr);
    EXPECT_EQ(SizeOf(*Upper), FIntVector(73, 1, 9));
    EXPECT_EQ(Upper->VoxelSize, 50.0f);

    // Line y = 28 is broken by SERVICE HALL 1 (x 30..33); the room lies toward -y there.
    AZDVoxelVolume* West = OneStructureAt(FVector(-10.0, 2790.0, 0.0));
    ASSERT_NE(West, nullptr);
    // From x -10 to 3010 is 3020 units: 302 fine voxels, or 61 coarse ones after rounding up. The
    // piece beyond the opening runs from 3390 to 3610, which makes 22.
    EXPECT_EQ(SizeOf(*West), FIntVector(302, 2, 30));
    AZDVoxelVolume* WestUpper = OneStructureAt(FVector(-10.0, 2790.0, 300.0));
    ASSERT_NE(WestUpper, nullptr);
    EXPECT_EQ(SizeOf(*WestUpper), FIntVector(61, 1, 9));
    AZDVoxelVolume* East = OneStructureAt(FVector(3390.0, 2790.0, 0.0));
    ASSERT_NE(East, nullptr);
    EXPECT_EQ(SizeOf(*East), FIntVector(22, 2, 30));

    // Along y the walls fit between the x walls; on x = 36 the room lies toward -x.
    AZDVoxelVolume* Side = OneStructureAt(FVector(3590.0, 10.0, 0.0));
    ASSERT_NE(Side, nullptr);
    // The walls along x already fill the corners, so this one runs from y 10 to 2790, which is 278
    // voxels. Starting at 0 would overlap them.
    EXPECT_EQ(SizeOf(*Side), FIntVector(2, 278, 30));
    AZDVoxelVolume* SideUpper = OneStructureAt(FVector(3590.0, 10.0, 300.0));
    ASSERT_NE(SideUpper, nullptr);
    EXPECT_EQ(SizeOf(*SideUpper), FIntVector(1, 56, 9));
    AZDVoxelVolume* Left = OneStructureAt(FVector(-40.0, 10.0, 300.0));
    ASSERT_NE(Left, nullptr);
    EXPECT_EQ(SizeOf(*Left), FIntVector(1, 56, 9));
}

// A door belongs to the room, not to the corridor that leads to it. Its panel of 38 voxels fills
// the 380 units left between the wall ends, from 3010 to 3390 for the mining hall.
TEST_F(StoryFloorStructure, FourteenDoorsWhereCorridorsMeetRooms)
{
    struct FDoorRow
    {
        int32 Room;
        FVector Corner;
        FIntVector Panel;
    };
    const FIntVector AlongX(38, 2, 26);
    const FIntVector AlongY(2, 38, 26);
    const FDoorRow Expected[] = {
        {0, FVector(3010, 2790, 0), AlongX},   {3, FVector(1390, 3810, 0), AlongY},
        {3, FVector(810, 4490, 0), AlongX},    {5, FVector(810, 5190, 0), AlongX},
        {5, FVector(1790, 5510, 0), AlongY},   {7, FVector(2590, 5510, 0), AlongY},
        {7, FVector(3610, 6290, 0), AlongX},   {9, FVector(3610, 6990, 0), AlongX},
        {9, FVector(5590, 8010, 0), AlongY},   {9, FVector(3610, 9590, 0), AlongX},
        {11, FVector(5990, 8010, 0), AlongY},  {13, FVector(3610, 10390, 0), AlongX},
        {13, FVector(3610, 12990, 0), AlongX}, {15, FVector(3610, 13490, 0), AlongX},
    };
    // Rows are crossed off as their doors turn up, so the order doesn't matter here, and a second
    // door at the same place finds no row and fails.
    TArray<const FDoorRow*> Unmatched;
    for (const FDoorRow& Row : Expected)
    {
        Unmatched.Add(&Row);
    }
    int32 Doors = 0;
    for (int32 RoomIndex = 0; RoomIndex < Level->Rooms.Num(); ++RoomIndex)
    {
        for (AZDDoor* Door : Level->Rooms[RoomIndex].Doors)
        {
            ++Doors;
            ASSERT_NE(Door, nullptr);
            ASSERT_NE(Door->GetPanel(), nullptr);
            EXPECT_EQ(Door->RoomIndex, RoomIndex);
            EXPECT_EQ(Door->Color, Level->Rooms[RoomIndex].Color);
            // The elevator's door is the one that starts locked.
            EXPECT_EQ(Door->bLocked, RoomIndex == Level->ElevatorIndex) << RoomIndex;
            const int32 Found = Unmatched.IndexOfByPredicate([&](const FDoorRow* Row) {
                return Row->Room == RoomIndex && Row->Corner == Door->BaseLocation &&
                       Row->Panel == SizeOf(*Door->GetPanel());
            });
            EXPECT_NE(Found, INDEX_NONE) << RoomIndex << " at " << Door->BaseLocation.ToString().ToUtf8();
            if (Found != INDEX_NONE)
            {
                Unmatched.RemoveAt(Found);
            }
        }
    }
    EXPECT_EQ(Doors, 14);
    EXPECT_EQ(Unmatched.Num(), 0);
    // Counting the actors as well catches a door that was spawned but is in no room's list.
    EXPECT_EQ(ActorsOf<AZDDoor>().Num(), 14);

    // Room doors come in list order of their corridors: the locker room's two.
    ASSERT_EQ(Level->Rooms[5].Doors.Num(), 2);
    EXPECT_EQ(Level->Rooms[5].Doors[0]->BaseLocation, FVector(810, 5190, 0));

    ASSERT_EQ(Level->Rooms[15].Doors.Num(), 1);
    EXPECT_EQ(Level->ElevatorDoor.Get(), Level->Rooms[15].Doors[0]);
    EXPECT_TRUE(Level->ElevatorDoor->bLocked);
}

TEST_F(StoryFloorStructure, LintelsOverDoorsAndOpenJoins)
{
    // The mining hall's lintel rises to 10 x 70 + 20 in the mining hall's wall pattern.
    AZDVoxelVolume* Lintel = OneStructureAt(FVector(3000.0, 2790.0, 290.0));
    ASSERT_NE(Lintel, nullptr);
    EXPECT_EQ(SizeOf(*Lintel), FIntVector(40, 2, 43));
    EXPECT_EQ(Lintel->GetBounds().Max.Z, 720.0);
    // The lintel continues the wall's pattern: x 3000 is u 300 and z 290 is h 29, so the lintel's
    // first voxel must match the wall sample there. Starting the pattern anew would show a seam.
    const FZDVoxelSample First = ThemeWallSample(1, 300, 29, 70);
    EXPECT_TRUE(HasColor(*Lintel, 0, 0, 0, First.Color));
    // Along y: the security office's lintel, as tall as its 34-voxel walls allow.
    AZDVoxelVolume* Side = OneStructureAt(FVector(1390.0, 3800.0, 290.0));
    ASSERT_NE(Side, nullptr);
    // The top is at 10 * 34 + 20 = 360, and 360 - 290 leaves 7 voxels.
    EXPECT_EQ(SizeOf(*Side), FIntVector(2, 40, 7));

    int32 Lintels = 0;
    for (AZDVoxelVolume* Volume : ActorsOf<AZDVoxelVolume>())
    {
        // Lintels are recognised by their underside at z 290, a height at which no other structure
        // volume may start. There is one for each of the 14 doors.
        Lintels += IsStructure(Volume) && Volume->GetActorLocation().Z == 290.0 ? 1 : 0;
    }
    EXPECT_EQ(Lintels, 14);

    // The doorway below a lintel is open; where the two service halls join nothing stands.
    EXPECT_EQ(StructureAt(FVector(3200.0, 2800.0, 100.0)).Num(), 0);
    // The same spot is probed at two heights: z 100 is in the doorway, z 400 inside the lintel
    // that spans 290 to 720.
    EXPECT_EQ(StructureAt(FVector(3200.0, 2800.0, 400.0)).Num(), 1);
    EXPECT_EQ(StructureAt(FVector(3200.0, 3800.0, 100.0)).Num(), 0);
    EXPECT_EQ(StructureAt(FVector(3200.0, 3800.0, 400.0)).Num(), 0);
    // ...but the second hall's own wall runs on along the same line.
    EXPECT_EQ(StructureAt(FVector(2000.0, 3800.0, 100.0)).Num(), 1);
    // The locker room's far wall on y = 63 is whole: the pump access meets that line only
    // beyond the room's end, where the break room's door is.
    EXPECT_EQ(StructureAt(FVector(1000.0, 6300.0, 100.0)).Num(), 1);
    EXPECT_EQ(StructureAt(FVector(3800.0, 6300.0, 100.0)).Num(), 0);
}

TEST_F(StoryFloorStructure, PropsBlockTheirCellsAndDoorwaysStayPassable)
{
    // The first pump tank covers cells 24..28 x 76..80.
    EXPECT_FALSE(Level->IsPassable(24, 76));
    EXPECT_FALSE(Level->IsPassable(28, 80));
    EXPECT_TRUE(Level->IsPassable(29, 78));
    // Rows 27 and 28 lie on either side of the wall line at y 2800, so these cells are the way
    // from the hall into the corridor. They would be blocked if the door's panel or the lintel
    // counted as furniture.
    for (int32 Cx = 30; Cx < 34; ++Cx)
    {
        EXPECT_TRUE(Level->IsPassable(Cx, 27)) << Cx;
        EXPECT_TRUE(Level->IsPassable(Cx, 28)) << Cx;
    }
    EXPECT_TRUE(Level->IsPassable(AZDLevel::CellOf(500.0), AZDLevel::CellOf(470.0)));
}

namespace
{
// One plain room built as a story-floor room, for obstacle registration against known volumes.
class StoryFloorObstacles : public VoxelWorld
{
protected:
    // The room is added before the structure is built from the room list. It is also named as the
    // elevator, so that a later test can show what happens when that room has no door.
    void SetUp() override
    {
        VoxelWorld::SetUp();
        Level = World()->SpawnActor<AZDLevel>(FVector::ZeroVector, FRotator::ZeroRotator);
        ASSERT_NE(Level, nullptr);
        Level->ElevatorIndex = Level->AddFloorRoom(TEXT("TEST"), 0, 0, 30, 30, 32, 2, false);
        Level->BuildFloorOneStructure();
    }

    // Size counts voxels of 10 units. The block's colour plays no part in these tests.
    AZDVoxelVolume* SpawnBlock(const FVector& Corner, const FIntVector& Size)
    {
        return SpawnVoxelShape(
            World(), Corner, Size.X, Size.Y, Size.Z, [](int32, int32, int32) { return FloorSample(7, 0, 0); }, true,
            10.0f);
    }

    AZDLevel* Level = nullptr;
};
} // namespace

// The cases bracket each limit. Furniture must rise above 50 and begin below 40 to block a cell,
// and a piece of 1500 units or longer along x or y is left out. Structure volumes never block,
// even with the size of a piece that does.
TEST_F(StoryFloorObstacles, OnlyFloorStandingFurnitureBlocks)
{
    struct FCase
    {
        const char* What;
        int32 Cx;
        int32 Cy;
        int32 Z;
        FIntVector Size;
        bool bStructure;
        bool bBlocks;
    };
    const FCase Cases[] = {
        {"on the floor, 60 tall", 2, 2, 0, FIntVector(2, 2, 6), false, true},
        {"top at 50", 4, 2, 0, FIntVector(2, 2, 5), false, false},
        {"bottom at 40", 6, 2, 4, FIntVector(2, 2, 3), false, false},
        {"bottom at 30", 8, 2, 3, FIntVector(2, 2, 3), false, true},
        {"a structure volume", 10, 2, 0, FIntVector(2, 2, 6), true, false},
        {"1500 along x", 1, 10, 0, FIntVector(150, 2, 6), false, false},
        {"1490 along x", 1, 14, 0, FIntVector(149, 2, 6), false, true},
        {"1500 along y", 20, 1, 0, FIntVector(2, 150, 6), false, false},
        {"1490 along y", 24, 1, 0, FIntVector(2, 149, 6), false, true},
    };
    for (const FCase& Case : Cases)
    {
        // The offset of 40 puts a 20-unit block at 40 to 60 within its cell, right over the centre
        // at 50, so the cell depends on the rule under test and not on a near miss.
        AZDVoxelVolume* Volume =
            SpawnBlock(FVector(Case.Cx * 100.0 + 40.0, Case.Cy * 100.0 + 40.0, Case.Z * 10.0), Case.Size);
        ASSERT_NE(Volume, nullptr);
        if (Case.bStructure)
        {
            // The mark has to be set before the obstacles are registered below, or the volume
            // would count as furniture.
            StructureVolumes.Add(Volume);
        }
    }
    Level->RegisterObstacles();
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(Level->IsPassable(Case.Cx, Case.Cy), !Case.bBlocks) << Case.What;
    }
    // A long piece blocks every cell centre it spans.
    for (int32 Cx = 1; Cx <= 15; ++Cx)
    {
        // The 1490 piece spans x 140 to 1630 and so covers the centres 150 to 1550, cells 1 to 15.
        // The 1500 piece in row 10 covers the same centres but leaves them open.
        EXPECT_FALSE(Level->IsPassable(Cx, 14)) << Cx;
        EXPECT_TRUE(Level->IsPassable(Cx, 10)) << Cx;
    }
    // The room's own walls, slab and ceiling block nothing.
    EXPECT_TRUE(Level->IsPassable(0, 0));
    // These are the room's corner cells, next to the walls and above the slab.
    EXPECT_TRUE(Level->IsPassable(29, 29));
}

// Although the elevator index names a real room, there is no corridor to put a door on, so the
// elevator door stays unset and nothing gets locked.
TEST_F(StoryFloorObstacles, RoomWithoutCorridorsGetsNoDoorsAndNoLock)
{
    EXPECT_EQ(Level->Rooms[0].Doors.Num(), 0);
    EXPECT_FALSE(Level->ElevatorDoor.IsValid());
    EXPECT_EQ(Level->Rooms[0].Lights.Num(), 16);
    EXPECT_EQ(Level->Rooms[0].State, 2);

    // A themed box with nothing to build spawns nothing.
    const int32 Before = VolumesOf(World()).Num();
    // A size of zero and a negative one must both be ignored, even though the other two dimensions
    // are valid. Counting the volumes before and after proves that no empty actor is left behind.
    Level->AddThemedBox(FVector(0.0, 0.0, 290.0), FIntVector(0, 2, 5), 0, true, 29);
    Level->AddThemedBox(FVector(0.0, 0.0, 290.0), FIntVector(40, 2, -1), 0, true, 29);
    EXPECT_EQ(VolumesOf(World()).Num(), Before);
}
