// Shots against enemy voxel bodies: the nearest body wins, the skip list, pierce through a line
// of enemies into a wall, and the hit marker.
#include "ShotTestWorld.h"

#include "Camera/CameraComponent.h"
#include "Engine/World.h"
#include "ZDCharacter.h"
#include "ZDEnemy.h"
#include "ZDFlash.h"
#include "ZDVoxelVolume.h"

namespace
{
using FShotEnemies = ShotWorld;

// Shots and rows of targets run along this axis, so a hit's distance is a plain difference in X
// and a front face has the normal -East.
const FVector East(1.0, 0.0, 0.0);

// Returns null when the spawn fails, so callers assert the result before they use it.
AZDEnemy* SpawnAwakeEnemy(UWorld* World, EZDEnemyKind Kind, const FVector& FloorPoint)
{
    AZDEnemy* Enemy = AZDEnemy::SpawnEnemy(World, Kind, FloorPoint, 0.0f);
    if (Enemy)
    {
        Enemy->WakeEnemy();
    }
    return Enemy;
}
}

TEST_F(FShotEnemies, TraceMeetsTheNearestBodySkipsListedOnesAndStopsAtTheWorldHit)
{
    AZDEnemy* Near = SpawnAwakeEnemy(World(), EZDEnemyKind::Chonk, FVector(200.0, 0.0, 0.0));
    AZDEnemy* Far = SpawnAwakeEnemy(World(), EZDEnemyKind::Chonk, FVector(500.0, 0.0, 0.0));
    ASSERT_NE(Near, nullptr);
    ASSERT_NE(Far, nullptr);
    AZDVoxelVolume* Wall = SpawnWall(FVector(800.0, -200.0, 0.0));
    const FVector Start(-300.0, 0.0, 60.0);

    // With no skip list both bodies are candidates, and Near at X 200 has to win over Far at 500
    // and the wall at 800.
    const FZDShotHit First = AZDCharacter::ShotTrace(World(), Start, East, 20000.0f, nullptr, nullptr);
    ASSERT_TRUE(First.bHit);
    EXPECT_EQ(First.HitEnemy, Near);
    EXPECT_EQ(First.HitActor, nullptr);
    EXPECT_GE(First.VoxelIndex, 0);
    EXPECT_EQ(First.Normal, -East);
    // The body's front lies before its floor point. A hit at X 150, for example, would be 450 from
    // the start at X -300.
    EXPECT_LT(First.Location.X, 200.0);
    EXPECT_NEAR(First.Distance, First.Location.X - Start.X, 1e-3);

    // The list is passed by pointer and grows between traces: {Near} uncovers Far, {Near, Far}
    // uncovers the wall. A wall hit fills HitActor and leaves HitEnemy null and VoxelIndex at -1,
    // the reverse of an enemy hit.
    TArray<AZDEnemy*> Skip = {Near};
    const FZDShotHit Second = AZDCharacter::ShotTrace(World(), Start, East, 20000.0f, nullptr, &Skip);
    EXPECT_EQ(Second.HitEnemy, Far);
    Skip.Add(Far);
    const FZDShotHit Third = AZDCharacter::ShotTrace(World(), Start, East, 20000.0f, nullptr, &Skip);
    EXPECT_EQ(Third.HitActor, Wall);
    EXPECT_EQ(Third.HitEnemy, nullptr);
    EXPECT_EQ(Third.VoxelIndex, -1);

    // A body behind the world hit is never reached.
    SpawnWall(FVector(0.0, -200.0, 0.0));
    // The new wall at X 0 stands before both bodies, so the trace has to stop there although
    // nothing is skipped.
    const FZDShotHit Blocked = AZDCharacter::ShotTrace(World(), Start, East, 20000.0f, nullptr, nullptr);
    EXPECT_EQ(Blocked.HitEnemy, nullptr);
    EXPECT_NEAR(Blocked.Location.X, 0.0, 0.01);
}

TEST_F(FShotEnemies, NoodlePiercesALineOfThreeEnemiesOnceEachAndCarvesTheWallBehind)
{
    std::vector<AZDEnemy*> Line;
    for (const double X : {200.0, 450.0, 700.0})
    {
        Line.push_back(SpawnAwakeEnemy(World(), EZDEnemyKind::Chonk, FVector(X, 0.0, 0.0)));
        ASSERT_NE(Line.back(), nullptr);
    }
    // Thirty voxels of 10 units reach from X 1000 to 1300, deep enough for the traces left over
    // after the three bodies to end inside.
    AZDVoxelVolume* Wall = SpawnWall(FVector(1000.0, -200.0, 0.0), FIntVector(30, 40, 30));
    AZDCharacter* Shooter = SpawnShooter(FVector(-300.0, 0.0, 0.0));
    // Bit n of the mask owns weapon n, so 0b1001 owns weapons 0 and 3. Ammo uses the same index,
    // which puts the five rounds in slot 3.
    Shooter->OwnedWeapons = 0b1001;
    Shooter->CurrentWeapon = 3;
    Shooter->Ammo = {0, 0, 0, 5, 0};
    Shooter->AimAlpha = 1.0f;
    const int32 DingsBefore = CountPlaysOf(TEXT("SFX_Pickup"));

    Shooter->FireWeapon();

    for (AZDEnemy* Enemy : Line)
    {
        // Exactly 7 lost means one hit per body. If a later trace met the same enemy again, it
        // would lose 14.
        EXPECT_FLOAT_EQ(Enemy->Health, Enemy->MaxHealth - 7.0f);
    }
    EXPECT_LT(Wall->VoxelCount, Wall->InitialCount);
    EXPECT_EQ(Shooter->HitMarker, 1.0f);
    // Three enemies are hit, yet the whole shot plays the pickup sound once.
    EXPECT_EQ(CountPlaysOf(TEXT("SFX_Pickup")) - DingsBefore, 1);
    // The beam ends where the last of the six traces stopped, inside the wall's bite.
    const std::vector<FBeam> Beams = ReadBeams(World());
    ASSERT_FALSE(Beams.empty());
    // The 12 units of slack cover the beam's wiggle, which can swing its end a little off the true
    // hit.
    EXPECT_GE(Beams.back().End.X, 1000.0 - 12.0);
    EXPECT_LE(Beams.back().End.X, 1300.0);
}

TEST_F(FShotEnemies, CannonPelletsAtAnEnemyDealHalfAPointEach)
{
    AZDEnemy* Target = SpawnAwakeEnemy(World(), EZDEnemyKind::Chonk, FVector(0.0, 0.0, 0.0));
    ASSERT_NE(Target, nullptr);
    AZDCharacter* Shooter = SpawnShooter(FVector(-250.0, 0.0, 0.0));
    Shooter->OwnedWeapons = 0b101;
    Shooter->CurrentWeapon = 2;
    Shooter->Ammo = {0, 0, 5, 0, 0};

    Shooter->FireWeapon();

    const float Lost = Target->MaxHealth - Target->Health;
    // Adding 0.5 before the cut to an integer rounds to the nearest pellet: 4.5 lost gives 9.5, so
    // 9. The next check then proves that the loss is a whole number of half points.
    const int32 Pellets = int32(Lost / 0.5f + 0.5f);
    EXPECT_FLOAT_EQ(Lost, 0.5f * Pellets);
    // The spread is random, so the count is a range: at least half of the twelve pellets have to
    // strike the body.
    EXPECT_GE(Pellets, 6);
    EXPECT_LE(Pellets, 12);
    EXPECT_EQ(Shooter->HitMarker, 1.0f);
}
