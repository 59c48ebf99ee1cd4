// The real game mode reloading into sector 2 the way continue and the console's "sector" do.
#include "GameFlowTestKit.h"

#include "EngineUtils.h"
#include "Kismet/GameplayStatics.h"
#include "ZDDoor.h"
#include "ZDGameInstance.h"
#include "ZDGameMode.h"
#include "ZDLevel.h"
#include "ZDVoxelVolume.h"

#include <gtest/gtest.h>

TEST(SectorBoot, TheGameModeBuildsSectorTwoOnAResumedReload)
{
    FGameFlowRun Run;
    ASSERT_TRUE(Run.Start());
    ASSERT_EQ(Run.StepFrames(2), 2);
    UZDGameInstance* Instance = Run.Instance();
    ASSERT_NE(Instance, nullptr);
    Instance->Sector = 2;
    Instance->bResume = true;
    Instance->bIntroSeen = true;
    ASSERT_TRUE(Run.ReloadBy([&Run] { UGameplayStatics::OpenLevel(Run.Mode(), TEXT("Main")); }));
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
