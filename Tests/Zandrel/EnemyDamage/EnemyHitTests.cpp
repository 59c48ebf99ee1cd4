// Damage on the body voxels: the shot hit test, multipliers, chips, knock and the rage.
#include "EnemyDamageTestKit.h"
#include "EnemyTestWorld.h"

#include "Components/SceneComponent.h"
#include "Engine/World.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "ZDDebrisSystem.h"
#include "Zandrel.h"

#include <algorithm>
#include <vector>

namespace
{
// Solid voxels whose cube a +X ray through Point crosses, nearest first.
std::vector<int32> VoxelsAlongX(const AZDEnemy& Enemy, const FVector& Point)
{
    std::vector<int32> Row;
    const double Half = Enemy.VoxelSize * 0.5;
    for (int32 Index = 0; Index < Enemy.Solid.Num(); ++Index)
    {
        const FVector Center = Enemy.EnemyVoxelWorldPoint(Index);
        // The cubes are compared along the world axes, so this holds only for a body that is not
        // turned. The strict limit keeps out a neighbouring row whose cubes merely touch the ray.
        if (Enemy.Solid[Index] && FMath::Abs(Center.Y - Point.Y) < Half && FMath::Abs(Center.Z - Point.Z) < Half)
        {
            Row.push_back(Index);
        }
    }
    // Ascending X is the order in which a ray travelling along +X meets the cubes, so Row[0] is
    // the one to be hit first.
    std::sort(Row.begin(), Row.end(), [&Enemy](int32 A, int32 B) {
        return Enemy.EnemyVoxelWorldPoint(A).X < Enemy.EnemyVoxelWorldPoint(B).X;
    });
    return Row;
}
}

class EnemyHit : public EnemyWorld
{
protected:
    // Active, facing +X, at the origin: body voxels lie on the world axes.
    AZDEnemy* SpawnSquare(EZDEnemyKind Kind)
    {
        AZDEnemy* Enemy = SpawnAwake(Kind);
        if (Enemy)
        {
            Enemy->SetActorRotation(FRotator::ZeroRotator);
        }
        return Enemy;
    }
};

TEST_F(EnemyHit, ShotFindsTheNearestVoxelThenTheOneBehindIt)
{
    AZDEnemy* Grunt = SpawnSquare(EZDEnemyKind::Grunt);
    ASSERT_NE(Grunt, nullptr);
    const int32 Target = FirstVoxelOfPart(*Grunt, ZDEnemyPart::Torso);
    ASSERT_NE(Target, INDEX_NONE);
    const FVector Through = Grunt->EnemyVoxelWorldPoint(Target);
    // Starts 500 units in front of the voxel on its own row, so the ray passes through the centres
    // of the cubes in Row.
    const FVector Start = Through - FVector(500.0, 0.0, 0.0);
    const FVector Dir(1.0, 0.0, 0.0);
    std::vector<int32> Row = VoxelsAlongX(*Grunt, Through);
    ASSERT_GE(Row.size(), 2u);

    const double Half = Grunt->VoxelSize * 0.5;
    for (int32 Shot = 0; Shot < 2; ++Shot)
    {
        SCOPED_TRACE(Shot);
        const int32 Expected = Row[Shot];
        // Values that no hit can give, so a result left unwritten would fail the checks below.
        float Distance = -1.0f;
        int32 Voxel = INDEX_NONE;
        ASSERT_TRUE(Grunt->EnemyShotHitTest(Start, Dir, 2000.0f, Distance, Voxel));
        EXPECT_EQ(Voxel, Expected);
        // The distance is measured to the face the ray enters, which lies half a voxel before the
        // centre.
        EXPECT_NEAR(Distance, Grunt->EnemyVoxelWorldPoint(Expected).X - Half - Start.X, 1e-3);
        // Chip the voxel hit: the next shot goes on to the one behind it.
        Grunt->Solid[Expected] = 0;
        // Solid was changed directly and not through EnemyTakeDamage, so the instances have to be
        // brought in line by hand.
        Grunt->RefreshEnemyInstances();
    }

    float Distance = 0.0f;
    int32 Voxel = INDEX_NONE;
    // Too short to reach the body, beside it, or from inside the row's end going away.
    EXPECT_FALSE(Grunt->EnemyShotHitTest(Start, Dir, 100.0f, Distance, Voxel));
    EXPECT_FALSE(Grunt->EnemyShotHitTest(Start + FVector(0.0, 400.0, 0.0), Dir, 2000.0f, Distance, Voxel));
    EXPECT_FALSE(Grunt->EnemyShotHitTest(Through + FVector(400.0, 0.0, 0.0), Dir, 2000.0f, Distance, Voxel));

    // A start inside a cube hits it at distance 0.
    const int32 Inside = Row[2 < Row.size() ? 2 : Row.size() - 1];
    ASSERT_TRUE(Grunt->EnemyShotHitTest(Grunt->EnemyVoxelWorldPoint(Inside), Dir, 2000.0f, Distance, Voxel));
    EXPECT_EQ(Voxel, Inside);
    // The face the ray would have entered lies half a voxel behind the start. The distance is held
    // at exactly 0 and does not go negative.
    EXPECT_EQ(Distance, 0.0f);

    // Assembling and dying bodies cannot be shot.
    for (const uint8 State : {uint8(0), uint8(2)})
    {
        // The ray is the one that hit before and the body still stands in its way, so the life
        // state alone makes the test refuse.
        Grunt->LifeState = State;
        EXPECT_FALSE(Grunt->EnemyShotHitTest(Start, Dir, 2000.0f, Distance, Voxel)) << int32(State);
    }
}

TEST_F(EnemyHit, ShotFindsTheVoxelOfATurnedBody)
{
    AZDEnemy* Chonk = SpawnSquare(EZDEnemyKind::Chonk);
    ASSERT_NE(Chonk, nullptr);
    // A turn about the vertical axis leaves the cube columns upright, so a ray straight down stays
    // within one column whatever the angle.
    Chonk->SetActorRotation(FRotator(0.0f, 37.0f, 0.0f));
    const int32 Target = FirstVoxelOfPart(*Chonk, ZDEnemyPart::Head);
    ASSERT_NE(Target, INDEX_NONE);
    // Straight down onto the voxel's centre: only voxels above it can come first.
    const FVector Center = Chonk->EnemyVoxelWorldPoint(Target);
    float Distance = 0.0f;
    int32 Voxel = INDEX_NONE;
    ASSERT_TRUE(Chonk->EnemyShotHitTest(Center + FVector(0.0, 0.0, 600.0), FVector(0.0, 0.0, -1.0), 2000.0f, Distance,
                                        Voxel));
    // The voxel found may be the target or one above it. Both share the same X and Y, which is
    // what the next two checks rely on.
    const FVector HitCenter = Chonk->EnemyVoxelWorldPoint(Voxel);
    EXPECT_NEAR(HitCenter.X, Center.X, 1e-3);
    EXPECT_NEAR(HitCenter.Y, Center.Y, 1e-3);
    // From 600 above the target, take off how much higher the hit voxel lies and half a voxel for
    // its top face. One cube above the target, with voxel size s, that gives 600 - 1.5 * s.
    EXPECT_NEAR(Distance, 600.0 - (HitCenter.Z - Center.Z) - Chonk->VoxelSize * 0.5, 1e-3);
}

struct FDamageCase
{
    EZDEnemyKind Kind;
    // Part of the voxel hit; 255 for a hit given by point only (-1), 254 for an index past the body.
    uint8 Part;
    bool bOverheating;
    float Damage;
    // Health lost after the multiplier, not the damage passed in.
    float ExpectedLoss;
};

// Each row hits a fresh enemy once and compares the health lost. The other effects of a hit that
// doesn't kill are checked on the way: flash, squash, fear and the one voxel knocked out.
TEST_F(EnemyHit, HeadBonksDoubleAndTheOverheatingFanTriples)
{
    using K = EZDEnemyKind;
    constexpr uint8 ByPoint = 255;
    constexpr uint8 PastBody = 254;
    // Head and top count double for the grunt, so 1.4 becomes 2.8; its torso counts once. The
    // fan's head and top count triple while it overheats, 2 becoming 6, but its torso stays at 2
    // even then. The damage is kept small enough that no enemy dies.
    const FDamageCase Cases[] = {
        {K::Grunt, ZDEnemyPart::Head, false, 1.4f, 2.8f},   {K::Grunt, ZDEnemyPart::Top, false, 1.4f, 2.8f},
        {K::Grunt, ZDEnemyPart::Torso, false, 1.4f, 1.4f},  {K::Grunt, ByPoint, false, 1.4f, 1.4f},
        {K::Grunt, PastBody, false, 1.4f, 1.4f},            {K::Zapper, ZDEnemyPart::Head, false, 1.0f, 2.0f},
        {K::Boss, ZDEnemyPart::Head, false, 3.0f, 6.0f},    {K::Boss, ZDEnemyPart::LeftArm, false, 3.0f, 3.0f},
        // The body of these is its head part: no bonk.
        {K::Bitling, ZDEnemyPart::Head, false, 0.5f, 0.5f}, {K::Chonk, ZDEnemyPart::Head, false, 1.0f, 1.0f},
        {K::FanBoy, ZDEnemyPart::Head, true, 2.0f, 6.0f},   {K::FanBoy, ZDEnemyPart::Top, true, 2.0f, 6.0f},
        {K::FanBoy, ZDEnemyPart::Head, false, 2.0f, 2.0f},  {K::FanBoy, ZDEnemyPart::Torso, true, 2.0f, 2.0f},
    };
    for (const FDamageCase& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << "kind " << int32(Case.Kind) << " part " << int32(Case.Part)
                                        << (Case.bOverheating ? " overheating" : ""));
        AZDEnemy* Enemy = SpawnSquare(Case.Kind);
        ASSERT_NE(Enemy, nullptr);
        Enemy->OverheatTime = Case.bOverheating ? 2.0f : 0.0f;
        // Solid.Num() is the first index past the end. The hit has to treat it like INDEX_NONE:
        // single damage, no voxel taken and no read outside the array.
        const int32 Voxel = Case.Part == ByPoint    ? INDEX_NONE
                            : Case.Part == PastBody ? Enemy->Solid.Num()
                                                    : FirstVoxelOfPart(*Enemy, Case.Part);
        // Both markers are at least PastBody and pass. For a real part this makes sure the body
        // has such a voxel, as the row would otherwise turn into a hit by point.
        ASSERT_TRUE(Case.Part >= PastBody || Voxel != INDEX_NONE);
        const int32 SolidBefore = CountSolidVoxels(*Enemy);
        const float HealthBefore = Enemy->Health;
        // Far from the body when given by point, so nothing is chipped.
        const FVector HitPoint = Enemy->Solid.IsValidIndex(Voxel) ? Enemy->EnemyVoxelWorldPoint(Voxel)
                                                                  : Enemy->EnemyLocation() + FVector(0.0, 0.0, 5000.0);
        Enemy->EnemyTakeDamage(HitPoint, FVector(1.0, 0.0, 0.0), Case.Damage, 0.0f, Voxel);
        EXPECT_NEAR(HealthBefore - Enemy->Health, Case.ExpectedLoss, 1e-5);
        EXPECT_EQ(Enemy->LifeState, 1);
        EXPECT_EQ(Enemy->Flash, 1.0f);
        EXPECT_EQ(Enemy->Squash, 1.0f);
        EXPECT_GE(Enemy->FearTime, 0.7f);
        // An impact of 0 still takes the voxel hit, and only that one.
        EXPECT_EQ(SolidBefore - CountSolidVoxels(*Enemy), Enemy->Solid.IsValidIndex(Voxel) ? 1 : 0);
        // Every row spawns at the same place, so the enemy must go before the next one arrives.
        Enemy->Destroy();
    }
}

TEST_F(EnemyHit, ChipsMatchTheVoxelsWithinTheImpactRadius)
{
    AZDEnemy* Grunt = SpawnSquare(EZDEnemyKind::Grunt);
    ASSERT_NE(Grunt, nullptr);
    // Adding DimX * DimY moves the index on by one layer of the grid, so this cell lies two layers
    // on from the first torso voxel. It need not be solid, since only its position is used.
    const int32 Target = FirstVoxelOfPart(*Grunt, ZDEnemyPart::Torso) + Grunt->DimX * Grunt->DimY * 2;
    ASSERT_TRUE(Grunt->Solid.IsValidIndex(Target));
    // Off the voxel grid's centres, so no voxel lies exactly on the radius.
    const FVector HitPoint = Grunt->EnemyVoxelWorldPoint(Target) + FVector(1.3, -2.1, 0.7);
    const float Impact = 20.0f;
    // Worked out before the hit, while Solid still holds the whole body. A voxel counts when its
    // centre lies within the radius, not when its cube merely touches it.
    TArray<int32> Expected;
    for (int32 Index = 0; Index < Grunt->Solid.Num(); ++Index)
    {
        if (Grunt->Solid[Index] && FVector::Dist(Grunt->EnemyVoxelWorldPoint(Index), HitPoint) <= Impact)
        {
            Expected.Add(Index);
        }
    }
    // Makes sure the radius covers a real cluster, so the comparison below says something about
    // its shape.
    ASSERT_GT(Expected.Num(), 8);
    // A copy, because the hit changes Solid in place.
    const TArray<uint8> Before = Grunt->Solid;
    const int32 DebrisBefore = CountDebrisPieces(World());

    // The damage of 0.5 leaves the grunt alive, so no burst adds debris of its own. INDEX_NONE
    // keeps the chips to those found by radius.
    Grunt->EnemyTakeDamage(HitPoint, FVector(0.0, 1.0, 0.0), 0.5f, Impact, INDEX_NONE);

    TArray<int32> Removed;
    for (int32 Index = 0; Index < Before.Num(); ++Index)
    {
        if (Before[Index] && !Grunt->Solid[Index])
        {
            Removed.Add(Index);
        }
    }
    // Both lists were filled in ascending index order, so they can be compared directly.
    EXPECT_EQ(Removed, Expected);
    EXPECT_EQ(CountDebrisPieces(World()) - DebrisBefore, Expected.Num());
    // What is drawn must follow Solid: one instance for each voxel left.
    EXPECT_EQ(CountInstances(*Grunt), CountSolidVoxels(*Grunt));
    EXPECT_EQ(Grunt->LifeState, 1);
}

TEST_F(EnemyHit, ABodyChippedToNothingDies)
{
    AZDEnemy* Bitling = SpawnSquare(EZDEnemyKind::Bitling);
    ASSERT_NE(Bitling, nullptr);
    // A small chip with no damage leaves it standing.
    Bitling->EnemyTakeDamage(Bitling->EnemyLocation(), FVector(1.0, 0.0, 0.0), 0.0f, 12.0f, INDEX_NONE);
    EXPECT_EQ(Bitling->LifeState, 1);
    EXPECT_GT(CountSolidVoxels(*Bitling), 0);
    // Then the rest of it, still without damage.
    Bitling->EnemyTakeDamage(Bitling->EnemyLocation(), FVector(1.0, 0.0, 0.0), 0.0f, 1000.0f, INDEX_NONE);
    EXPECT_EQ(CountSolidVoxels(*Bitling), 0);
    EXPECT_EQ(Bitling->LifeState, 2);
}

// The expected speeds follow 600 * damage / health + 250, capped at 900, along the horizontal
// direction. For the grunt with 4 health, 1 damage gives 150 + 250 = 400.
TEST_F(EnemyHit, KnockGrowsWithDamageAgainstHealthUpToItsCap)
{
    struct FKnockCase
    {
        EZDEnemyKind Kind;
        float Damage;
        FVector Direction;
        FVector Expected;
    };
    // The boss takes 0.12 of the normal knock: (5.45 + 250) * 0.12 is about 30.7. The fan has the
    // same factor, applied after the cap, as its 108 is 900 * 0.12.
    const float BossKnock = (600.0f / 110.0f + 250.0f) * 0.12f;
    // Directions are deliberately not unit vectors: their length must not change the knock. In the
    // chonk's diagonal row the capped 900 is shared out as about 636 on each axis. A purely
    // vertical direction has no horizontal part left to normalise and must give zero.
    const FKnockCase Cases[] = {
        // Vertical parts of the direction never knock.
        {EZDEnemyKind::Bitling, 0.5f, FVector(2.0, 0.0, 5.0), FVector(550.0, 0.0, 0.0)},
        {EZDEnemyKind::Grunt, 1.0f, FVector(0.0, -3.0, 0.0), FVector(0.0, -400.0, 0.0)},
        {EZDEnemyKind::Chonk, 20.0f, FVector(1.0, 1.0, 0.0), FVector(900.0 / FMath::Sqrt(2.0), 900.0 / FMath::Sqrt(2.0), 0.0)},
        {EZDEnemyKind::Boss, 1.0f, FVector(1.0, 0.0, 0.0), FVector(BossKnock, 0.0, 0.0)},
        {EZDEnemyKind::FanBoy, 100.0f, FVector(-1.0, 0.0, 0.0), FVector(-108.0, 0.0, 0.0)},
        {EZDEnemyKind::Grunt, 1.0f, FVector(0.0, 0.0, -1.0), FVector::ZeroVector},
    };
    for (const FKnockCase& Case : Cases)
    {
        SCOPED_TRACE(int32(Case.Kind));
        AZDEnemy* Enemy = SpawnSquare(Case.Kind);
        ASSERT_NE(Enemy, nullptr);
        Enemy->EnemyTakeDamage(Enemy->EnemyLocation() + FVector(0.0, 0.0, 5000.0), Case.Direction, Case.Damage, 0.0f,
                               INDEX_NONE);
        EXPECT_NEAR(Enemy->KnockVelocity.X, Case.Expected.X, 1e-3);
        EXPECT_NEAR(Enemy->KnockVelocity.Y, Case.Expected.Y, 1e-3);
        // Compared exactly: the knock must not lift or press down the body at all.
        EXPECT_EQ(Enemy->KnockVelocity.Z, 0.0);
        Enemy->Destroy();
    }
}

TEST_F(EnemyHit, TheBossEnragesOnceBelowHalfButNotWhenKilled)
{
    const FVector Away(0.0, 0.0, 5000.0);
    AZDEnemy* Boss = SpawnSquare(EZDEnemyKind::Boss);
    ASSERT_NE(Boss, nullptr);
    const float BaseSpeed = Boss->Speed;
    ASSERT_FLOAT_EQ(Boss->MaxHealth, 110.0f);
    // Takes 110 to exactly 55. The next hit, of 1, leaves 54 and is the first to bring the boss
    // below half.
    Boss->EnemyTakeDamage(Boss->EnemyLocation() + Away, FVector(1.0, 0.0, 0.0), 55.0f, 0.0f, INDEX_NONE);
    EXPECT_FALSE(Boss->bEnraged) << "exactly half is not below half";
    Boss->EnemyTakeDamage(Boss->EnemyLocation() + Away, FVector(1.0, 0.0, 0.0), 1.0f, 0.0f, INDEX_NONE);
    EXPECT_TRUE(Boss->bEnraged);
    EXPECT_FLOAT_EQ(Boss->Speed, BaseSpeed * 1.35f);
    FLinearColor Accent;
    // Reads the colour back from the accent material, so the rage is checked where it shows and
    // not just in the flag.
    ASSERT_TRUE(Boss->GetMats()[ZDEnemySlot::Accent]->GetVectorParameterValue(FName(TEXT("Color")), Accent));
    EXPECT_EQ(Accent, ZDColors::Ice);
    Boss->EnemyTakeDamage(Boss->EnemyLocation() + Away, FVector(1.0, 0.0, 0.0), 1.0f, 0.0f, INDEX_NONE);
    // A second rage would multiply the speed again, to about 1.82 times the base.
    EXPECT_FLOAT_EQ(Boss->Speed, BaseSpeed * 1.35f) << "the rage comes once";

    AZDEnemy* Second = SpawnSquare(EZDEnemyKind::Boss);
    ASSERT_NE(Second, nullptr);
    // One hit of 200 takes the boss from full health past half and past zero. Death comes first,
    // so neither the flag nor the speed may change.
    Second->EnemyTakeDamage(Second->EnemyLocation() + Away, FVector(1.0, 0.0, 0.0), 200.0f, 0.0f, INDEX_NONE);
    EXPECT_EQ(Second->LifeState, 2);
    EXPECT_FALSE(Second->bEnraged);
    EXPECT_FLOAT_EQ(Second->Speed, BaseSpeed);
}

TEST_F(EnemyHit, OnlyActiveEnemiesTakeDamageAndHitsWakeTheUnaware)
{
    AZDEnemy* Assembling = Spawn(EZDEnemyKind::Grunt);
    ASSERT_NE(Assembling, nullptr);
    ASSERT_EQ(Assembling->LifeState, 0);
    // Aimed at the body with a radius of 30, this could both hurt and chip an active grunt. On an
    // assembling one the health must stay full.
    Assembling->EnemyTakeDamage(Assembling->EnemyLocation(), FVector(1.0, 0.0, 0.0), 1.0f, 30.0f, INDEX_NONE);
    EXPECT_EQ(Assembling->Health, Assembling->MaxHealth);
    EXPECT_EQ(CountSolidVoxels(*Assembling), CountInstances(*Assembling));

    AZDEnemy* Worker = SpawnSquare(EZDEnemyKind::Grunt);
    ASSERT_NE(Worker, nullptr);
    Worker->SetUnawareActivity(1, {}, FVector::ZeroVector);
    ASSERT_TRUE(Worker->bUnaware);
    // With 1 damage out of 4 health the worker survives, and surviving the hit is what wakes it.
    Worker->EnemyTakeDamage(Worker->EnemyLocation() + FVector(0.0, 0.0, 5000.0), FVector(1.0, 0.0, 0.0), 1.0f, 0.0f,
                            INDEX_NONE);
    EXPECT_FALSE(Worker->bUnaware);

    // Killed with one hit, it dies unaware, never turning alert first.
    AZDEnemy* Sleeper = SpawnSquare(EZDEnemyKind::Grunt);
    ASSERT_NE(Sleeper, nullptr);
    Sleeper->SetUnawareActivity(1, {}, FVector::ZeroVector);
    // Here 10 damage against 4 health kills at once, so the waking seen above must not happen.
    Sleeper->EnemyTakeDamage(Sleeper->EnemyLocation(), FVector(1.0, 0.0, 0.0), 10.0f, 0.0f, INDEX_NONE);
    EXPECT_EQ(Sleeper->LifeState, 2);
    EXPECT_TRUE(Sleeper->bUnaware);
    // Health is kept as it stood after the fatal hit, so that a second subtraction would show.
    const float HealthAtDeath = Sleeper->Health;
    Sleeper->EnemyTakeDamage(Sleeper->EnemyLocation(), FVector(1.0, 0.0, 0.0), 10.0f, 0.0f, INDEX_NONE);
    EXPECT_EQ(Sleeper->Health, HealthAtDeath) << "a dying body takes no more damage";
}
