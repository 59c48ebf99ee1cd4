// The script on the floor as its build makes it.
#include "StoryScriptWorld.h"

#include "ZDCharacter.h"
#include "ZDDoor.h"
#include "ZDEnemy.h"
#include "ZDGameMode.h"
#include "ZDLevel.h"
#include "ZDPickup.h"
#include "ZDVoxelVolume.h"

// Checks the story script on the floor its build produces, by reading the handles the build leaves
// in the level and then driving the script through them. One test follows the room indices, walks
// the player into the office and hands over the key. The other takes the stored guard and block
// and whacks the block awake. Neither test places a room, door or worker itself, so a failure can
// come from the build as well as from the script.
class StoryBuiltFloor : public StoryScript
{
protected:
    // GoogleTest constructs the fixture before it calls SetUp, so the flag is already in place
    // when SetUp runs. A test body would set it too late.
    StoryBuiltFloor() { bTestLayout = false; }
};

TEST_F(StoryBuiltFloor, TheBuiltFloorAnnouncesItsRoomsAndTheKeyOpensItsElevator)
{
    struct FCase
    {
        // A pointer to the member, so each row names a field and its index is read from this
        // test's Level.
        int32 AZDLevel::*Index;
        const TCHAR* Name;
    };
    const FCase Rooms[] = {
        {&AZDLevel::MiningHallIndex, TEXT("MINING HALL")},       {&AZDLevel::SecurityOfficeIndex, TEXT("SECURITY OFFICE")},
        {&AZDLevel::LockerRoomIndex, TEXT("LOCKER ROOM")},       {&AZDLevel::BreakRoomIndex, TEXT("BREAK ROOM")},
        {&AZDLevel::CoolantPumpsIndex, TEXT("COOLANT PUMPS")},   {&AZDLevel::FanBayIndex, TEXT("FAN BAY")},
        {&AZDLevel::ElevatorIndex, TEXT("ELEVATOR")},
    };
    ASSERT_TRUE(Level->bFloorOne);
    for (const FCase& Case : Rooms)
    {
        // Fatal, because the next line indexes the array with the same value.
        ASSERT_TRUE(Level->Rooms.IsValidIndex(Level->*Case.Index)) << FString(Case.Name).ToUtf8();
        EXPECT_EQ(Level->Rooms[Level->*Case.Index].Name, Case.Name);
    }

    // Walked into with nothing owned, the office greets with its banner and the pistol prompt.
    Player->bGodMode = true;
    Player->OwnedWeapons = 0;
    Level->FloorTime = 5.0f;
    ClearFeedback();
    PutPlayer(RoomMiddle(Level->SecurityOfficeIndex));
    Step(2);
    EXPECT_EQ(Level->CurrentRoom, Level->SecurityOfficeIndex);
    EXPECT_NE(FindBanner(TEXT("SECURITY OFFICE")), nullptr);
    EXPECT_EQ(Mode()->CenterText,
              TEXT("THE GUARD IS ASLEEP. SNEAK IN (HOLD C) AND GRAB HIS ZAP PISTOL OFF THE DESK."));

    AZDDoor* Door = Level->ElevatorDoor.Get();
    ASSERT_NE(Door, nullptr);
    EXPECT_TRUE(Door->bLocked);
    Level->OnFloorPickup(EZDPickupKind::BlueKey, 0);
    EXPECT_TRUE(Level->bHasBlueKey);
    EXPECT_FALSE(Door->bLocked);
}

TEST_F(StoryBuiltFloor, TheBuiltFloorHandsTheScriptItsBlockGuardRigsAndPuddles)
{
    AZDEnemy* Guard = Level->SleepingGuard.Get();
    ASSERT_NE(Guard, nullptr);
    EXPECT_EQ(Guard->Activity, 3);
    EXPECT_EQ(Level->RoomAt(Guard->GetActorLocation()), Level->SecurityOfficeIndex);
    EXPECT_FALSE(Level->Rigs.IsEmpty());
    EXPECT_EQ(Level->HazardBoxes.Num(), 4);

    AZDVoxelVolume* Block = Level->WhackBlock.Get();
    ASSERT_NE(Block, nullptr);
    const FVector Hit = Block->GetBounds().GetCenter();
    for (int32 Whack = 0; Whack < 3; ++Whack)
    {
        Level->OnBlockWhacked(Block, Hit);
    }
    EXPECT_EQ(Level->bAwake, 1);
    EXPECT_TRUE(Level->bCoolantDraining);
}
