// The real game mode reloading into sector 2 the way continue and the console's "sector" do.
#include "GameFlowTestKit.h"

#include "EngineUtils.h"
#include "Kismet/GameplayStatics.h"
#include "ZDDoor.h"
#include "ZDEnemy.h"
#include "ZDGameInstance.h"
#include "ZDGameMode.h"
#include "ZDLevel.h"
#include "ZDVoxelVolume.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(SectorBoot, TheGameModeBuildsSectorTwoOnAResumedReload)
{
    FGameFlowRun Run;
    ASSERT_TRUE(Run.ResumeInSector(2));
    ASSERT_EQ(Run.StepFrames(1), 1);

    UWorld* World = Run.Harness.GetWorld();
    AZDLevel* Level = AZDLevel::FindLevel(World);
    ASSERT_NE(Level, nullptr);
    EXPECT_EQ(Level->Sector, 2);
    EXPECT_EQ(Level->Rooms.Num(), 13);
    int32 Volumes = 0;
    for (TActorIterator<AZDVoxelVolume> It(World); It; ++It)
    {
        ++Volumes;
    }
    int32 Doors = 0;
    for (TActorIterator<AZDDoor> It(World); It; ++It)
    {
        ++Doors;
    }
    EXPECT_EQ(Volumes, 180);
    EXPECT_EQ(Doors, 10);
    // The player starts at the level's start point, in the spawn bay.
    ASSERT_NE(Run.Harness.GetPlayerPawn(), nullptr);
    EXPECT_EQ(Level->RoomAt(Run.Harness.GetPlayerPawn()->GetActorLocation()), 0);
}

TEST(SectorBoot, EnemiesSpawnedInSectorTwoAssembleAndStandInItsRooms)
{
    FGameFlowRun Run;
    ASSERT_TRUE(Run.ResumeInSector(2));
    ASSERT_EQ(Run.StepFrames(1), 1);

    UWorld* World = Run.Harness.GetWorld();
    AZDLevel* Level = AZDLevel::FindLevel(World);
    ASSERT_NE(Level, nullptr);
    ASSERT_GE(Level->Rooms.Num(), 8);
    TArray<AZDEnemy*> Enemies;
    TArray<int32> RoomsOfEnemies;
    // The spots are drawn from a fixed start, so the story floor's draws before them (its
    // workers, pickups) do not move them.
    srand(1);
    for (int32 Kind = 0; Kind < 7; ++Kind)
    {
        // One kind a room, away from the spawn bay the player stands in.
        const int32 Room = Kind + 1;
        const FVector Floor = Level->RandomRoomPoint(Room, 0.0f);
        Enemies.Add(AZDEnemy::SpawnEnemy(World, EZDEnemyKind(Kind), Floor, 0));
        ASSERT_NE(Enemies.Last(), nullptr);
        // Kept from chasing and bobbing once active, so only the assembly and the stand show.
        Enemies.Last()->bInert = true;
        RoomsOfEnemies.Add(Room);
    }
    Run.Harness.StepSeconds(2.0);
    TArray<double> Heights;
    for (const AZDEnemy* Enemy : Enemies)
    {
        Heights.Add(Enemy->GetActorLocation().Z);
    }
    Run.Harness.StepSeconds(0.5);
    for (int32 Index = 0; Index < Enemies.Num(); ++Index)
    {
        SCOPED_TRACE(testing::Message() << "kind " << Index);
        const AZDEnemy* Enemy = Enemies[Index];
        ASSERT_TRUE(IsValid(Enemy));
        EXPECT_EQ(Enemy->LifeState, 1);
        EXPECT_EQ(Level->RoomAt(Enemy->GetActorLocation()), RoomsOfEnemies[Index]);
        // Standing in the room: at least its hover height above the floor (z 0; a spawn spot
        // taken by a block pushes it on top) and no longer moving.
        EXPECT_GE(Enemy->GetActorLocation().Z, Enemy->HoverHeight + Enemy->HalfHeight + 1.0 - 1.0);
        EXPECT_NEAR(Enemy->GetActorLocation().Z, Heights[Index], 0.5);
    }
}
