// Shot traces against world geometry and the resolution of a hit into carving.
#include "ShotTestWorld.h"

#include "Engine/World.h"
#include "ZDCharacter.h"
#include "ZDDoor.h"
#include "ZDVoxelVolume.h"

namespace
{
using FShotTrace = ShotWorld;
using FShotHitResolution = ShotWorld;

// The default wall is thin along x and its near face lies at the corner's x, so a shot along +x
// meets that face head on.
const FVector East(1.0, 0.0, 0.0);
}

TEST_F(FShotTrace, NoWorldOrNothingInTheWayReportsNoHit)
{
    // A null world must give the same result as a clean miss: no actor and a voxel index of -1,
    // since 0 could name a real voxel.
    const FZDShotHit NoWorld = AZDCharacter::ShotTrace(nullptr, FVector::ZeroVector, East, 20000.0f, nullptr, nullptr);
    EXPECT_FALSE(NoWorld.bHit);
    EXPECT_EQ(NoWorld.HitActor, nullptr);
    EXPECT_EQ(NoWorld.VoxelIndex, -1);

    const FZDShotHit Empty =
        AZDCharacter::ShotTrace(World(), FVector(0.0, 0.0, 150.0), East, 20000.0f, nullptr, nullptr);
    EXPECT_FALSE(Empty.bHit);
}

// The crate spans x -300 to -250, between the start at x -500 and the wall face at x 0, and the
// ray at y 200, z 150 crosses both. The first trace therefore stops after 200 units and the second
// after 500. The last one ends at x -100, short of the wall, with the crate still ignored.
TEST_F(FShotTrace, WorldHitGivesPointNormalDistanceAndActorAndSkipsTheIgnoredActor)
{
    AZDVoxelVolume* Wall = SpawnWall(FVector::ZeroVector);
    AActor* Crate = SpawnBlocker(FVector(-300.0, 100.0, 100.0), FVector(-250.0, 300.0, 200.0));
    const FVector Start(-500.0, 200.0, 150.0);

    const FZDShotHit Blocked = AZDCharacter::ShotTrace(World(), Start, East, 20000.0f, nullptr, nullptr);
    ASSERT_TRUE(Blocked.bHit);
    EXPECT_EQ(Blocked.HitActor, Crate);
    EXPECT_NEAR(Blocked.Location.X, -300.0, 0.01);
    EXPECT_NEAR(Blocked.Distance, 200.0, 0.01);
    EXPECT_NEAR(Blocked.Normal.X, -1.0, 1e-4);
    EXPECT_EQ(Blocked.HitEnemy, nullptr);

    const FZDShotHit Past = AZDCharacter::ShotTrace(World(), Start, East, 20000.0f, Crate, nullptr);
    ASSERT_TRUE(Past.bHit);
    EXPECT_EQ(Past.HitActor, Wall);
    EXPECT_NEAR(Past.Location.X, 0.0, 0.01);
    EXPECT_NEAR(Past.Location.Y, 200.0, 0.01);
    EXPECT_NEAR(Past.Distance, 500.0, 0.01);

    // The length limits the trace.
    EXPECT_FALSE(AZDCharacter::ShotTrace(World(), Start, East, 400.0f, Crate, nullptr).bHit);
}

TEST_F(FShotHitResolution, CarvesAtFourUnitsInWithTheImpactRadiusAndABudgetOfSeventy)
{
    // A shot on one wall must carve exactly what a direct carve does on its twin.
    struct FCase
    {
        float Impact;
        uint32 Seed;
    };
    const FCase Cases[] = {{11.0f, 7}, {20.0f, 99}, {30.0f, 12345}, {60.0f, 3}};
    double Lane = 0.0;
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Impact);
        AZDVoxelVolume* Shot = SpawnWall(FVector(0.0, Lane, 0.0));
        // The twin stands 600 further along y, which leaves a gap of 200 between the two 400-wide
        // walls. The lane step of 1500 keeps the pairs of different cases apart as well.
        AZDVoxelVolume* Twin = SpawnWall(FVector(0.0, Lane + 600.0, 0.0));
        const FVector Start(-200.0, Lane + 200.0, 150.0);
        const FZDShotHit Hit = AZDCharacter::ShotTrace(World(), Start, East, 20000.0f, nullptr, nullptr);
        ASSERT_EQ(Hit.HitActor, Shot);

        // Debris from earlier cases may still be around, so the count is taken as a difference.
        const int32 DebrisBefore = CountDebrisPieces();
        // Both carves start from the same seed, so that random choices made while carving fall
        // alike on the two walls.
        ZDSeedRand(Case.Seed);
        AZDCharacter::ApplyShotHit(World(), Hit, East, 5.0f, Case.Impact);
        const int32 Removed = Shot->InitialCount - Shot->VoxelCount;
        EXPECT_GT(Removed, 0);
        // The budget caps the debris, not the carving: 40 removed voxels give 40 pieces, 200 give
        // 70.
        EXPECT_EQ(CountDebrisPieces() - DebrisBefore, FMath::Min(Removed, 70));

        ZDSeedRand(Case.Seed);
        // The offset moves the hit 4 units along the shot, into the first 10-unit voxel, and 600
        // along y onto the twin. Comparing the cells afterwards proves that the same voxels went,
        // not just as many.
        EXPECT_EQ(Twin->Carve(Hit.Location + FVector(4.0, 600.0, 0.0), Case.Impact, East, 70), Removed);
        EXPECT_EQ(Shot->Grid.Cells, Twin->Grid.Cells);
        Lane += 1500.0;
    }
}

// The ray stops on the slab's top at z 10 and the voxel block's top is at z 0, well within the
// impact radius of 60. The block stays whole only if carving depends on the actor that was hit.
TEST_F(FShotHitResolution, AFloorSlabOrCrateHitCarvesNothingEvenWithAWallInReach)
{
    // The slab lies on a voxel block; carving around the hit point would bite into the block.
    AActor* Slab = SpawnBlocker(FVector(-200.0, -200.0, 0.0), FVector(200.0, 200.0, 10.0));
    AZDVoxelVolume* Under = SpawnWall(FVector(-100.0, -100.0, -50.0), FIntVector(20, 20, 5));
    const FVector Down(0.0, 0.0, -1.0);
    const FZDShotHit Hit =
        AZDCharacter::ShotTrace(World(), FVector(0.0, 0.0, 200.0), Down, 20000.0f, nullptr, nullptr);
    ASSERT_TRUE(Hit.bHit);
    ASSERT_EQ(Hit.HitActor, Slab);

    AZDCharacter::ApplyShotHit(World(), Hit, Down, 7.0f, 60.0f);
    EXPECT_EQ(Under->VoxelCount, Under->InitialCount);
    EXPECT_EQ(CountDebrisPieces(), 0);

    // A miss does nothing either.
    AZDCharacter::ApplyShotHit(World(), FZDShotHit(), Down, 7.0f, 60.0f);
    EXPECT_EQ(Under->VoxelCount, Under->InitialCount);
}

TEST_F(FShotHitResolution, ShotsCarveADoorPanel)
{
    AZDDoor* Door = World()->SpawnActor<AZDDoor>(FVector::ZeroVector, FRotator::ZeroRotator);
    ASSERT_NE(Door, nullptr);
    Door->Setup(FVector(0.0, -100.0, 0.0), FIntVector(2, 20, 30), FLinearColor(0.0f, 1.0f, 0.65f, 1.0f), 0);
    AZDVoxelVolume* Panel = Door->GetPanel();
    ASSERT_NE(Panel, nullptr);

    const FZDShotHit Hit =
        AZDCharacter::ShotTrace(World(), FVector(-400.0, 0.0, 150.0), East, 20000.0f, nullptr, nullptr);
    // The trace reports the panel, a voxel volume of its own, and not the door that holds it.
    ASSERT_EQ(Hit.HitActor, Panel);
    AZDCharacter::ApplyShotHit(World(), Hit, East, 1.4f, 20.0f);
    EXPECT_LT(Panel->VoxelCount, Panel->InitialCount);
}

TEST_F(FShotHitResolution, CrumbleSoundOnAboutAThirdOfTheCarvingHits)
{
    // The wall is 60 voxels deep, and the 100 shots land 55 apart along y and 27 along z, so
    // craters of radius 12 don't meet and each shot still finds the wall.
    AZDVoxelVolume* Wall = SpawnWall(FVector(0.0, -300.0, 0.0), FIntVector(60, 60, 30));
    int32 Shots = 0;
    for (int32 Row = 0; Row < 10; ++Row)
    {
        for (int32 Column = 0; Column < 10; ++Column)
        {
            const FVector Start(-200.0, -250.0 + 55.0 * Column, 25.0 + 27.0 * Row);
            const FZDShotHit Hit = AZDCharacter::ShotTrace(World(), Start, East, 20000.0f, nullptr, nullptr);
            ASSERT_EQ(Hit.HitActor, Wall);
            AZDCharacter::ApplyShotHit(World(), Hit, East, 1.0f, 12.0f);
            ++Shots;
        }
    }
    const int32 Crumbles = CountPlaysOf(TEXT("SFX_Crumble"));
    // With 100 shots the count must lie strictly between 15 and 55, a wide band because the test
    // sets no seed.
    EXPECT_GT(Crumbles, Shots * 15 / 100);
    EXPECT_LT(Crumbles, Shots * 55 / 100);
}
