// Projectiles: the spawn, flight under gravity with spin, wobble and trail, the enemies' look-ahead
// against the world and the player's cylinder, and the two ways of ending. Each test ticks its
// projectile by hand, so nothing else in the world moves.
#include "CombatWorld.h"

#include "AudioDevice/RecordingAudioDevice.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/World.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "ZDCharacter.h"
#include "ZDFlash.h"
#include "ZDProjectile.h"
#include "ZDVoxelVolume.h"

namespace
{
constexpr float Frame = 1.0f / 60.0f;
const FLinearColor BoltColor(1.0f, 0.2f, 0.1f, 1.0f);

// Fields not set here, such as gravity, wobble, splash radius, bounces and lifetime, keep the
// defaults of FZDProjectileParams. A test that depends on one of them sets it on the returned
// copy.
FZDProjectileParams Bolt(float Size = 10.0f, float Damage = 8.0f)
{
    FZDProjectileParams Params;
    Params.Color = BoltColor;
    Params.Size = Size;
    Params.Damage = Damage;
    Params.Impact = 15.0f;
    return Params;
}

// A projectile that ends destroys itself, so its pointer must not be read before this check.
// IsValid also covers null and comes first, so the second question is put to a usable object.
bool Ended(const AZDProjectile* Projectile)
{
    return !IsValid(Projectile) || Projectile->IsActorBeingDestroyed();
}

class Projectiles : public CombatWorld
{
protected:
    // The player hovering at (0, 0, 500), clear of the floor, so bolts may pass above and below.
    void SpawnAirbornePlayer()
    {
        ASSERT_NE(SpawnPlayer(), nullptr);
        Player->SetActorLocation(FVector(0.0, 0.0, 500.0));
        // Starting from 100 lets the tests read the damage taken as 100 minus the health left.
        Player->Health = 100.0f;
    }

    // Trail flashes are told from others by their end size, a tenth of the projectile's size. For
    // size 10 that is 1, while the pop at the end of such a bolt grows to 30 and is not counted.
    int32 CountTrailFlashes(float Size) const
    {
        int32 Count = 0;
        for (const AZDFlash* Flash : Flashes())
        {
            Count += FMath::Abs(Flash->EndSize - Size * 0.1f) < 1e-4f ? 1 : 0;
        }
        return Count;
    }
};
}

TEST_F(Projectiles, ASpawnTakesItsRecordAndPointsAlongItsVelocity)
{
    // Without a world the spawn returns null.
    EXPECT_EQ(AZDProjectile::SpawnProjectile(nullptr, Bolt(), FVector::ZeroVector, FVector(1.0, 0.0, 0.0), nullptr),
              nullptr);

    ASSERT_NE(SpawnPlayer(), nullptr);
    FZDProjectileParams Params = Bolt(20.0f);
    Params.Bounces = 2;
    Params.bPlayerOwned = true;
    // Equal parts along Y and Z, so the projectile must turn sideways and pitch up 45 degrees. A
    // heading taken from the yaw alone would fail the check on the forward vector.
    const FVector Velocity(0.0, 1000.0, 1000.0);
    AZDProjectile* Projectile =
        AZDProjectile::SpawnProjectile(World(), Params, FVector(100.0, 200.0, 300.0), Velocity, Player);
    ASSERT_NE(Projectile, nullptr);

    EXPECT_EQ(Projectile->GetActorLocation(), FVector(100.0, 200.0, 300.0));
    EXPECT_TRUE(Projectile->GetActorForwardVector().Equals(Velocity.GetSafeNormal(), 1e-5));
    EXPECT_EQ(Projectile->Velocity, Velocity);
    EXPECT_EQ(Projectile->Instigator.Get(), Player);
    EXPECT_EQ(Projectile->Params.Bounces, 2);
    EXPECT_TRUE(Projectile->Params.bPlayerOwned);
    EXPECT_FLOAT_EQ(Projectile->Age, 0.0f);
    // The spin is random, so its range is checked and not its value. Pitch and yaw differing shows
    // that the axes do not share one number.
    for (const double Rate : {Projectile->SpinRate.Pitch, Projectile->SpinRate.Yaw, Projectile->SpinRate.Roll})
    {
        EXPECT_GE(Rate, -400.0);
        EXPECT_LE(Rate, 400.0);
    }
    EXPECT_NE(Projectile->SpinRate.Pitch, Projectile->SpinRate.Yaw);

    UStaticMeshComponent* Mesh = Projectile->GetMesh();
    EXPECT_EQ(Projectile->GetRootComponent(), Mesh);
    // The mesh takes no part in collision. Hits come from the projectile's own look-ahead in Tick.
    EXPECT_FALSE(Mesh->IsCollisionEnabled());
    // Scale is size / 100, so size 20 gives 0.2.
    EXPECT_TRUE(Mesh->GetComponentScale().Equals(FVector(0.2), 1e-6));
    UMaterialInstanceDynamic* MID = Projectile->GetMID();
    ASSERT_NE(MID, nullptr);
    EXPECT_EQ(Mesh->GetMaterial(0), MID);
    // Both start at 0, so a glow parameter missing from the material fails the checks below.
    float Fill = 0.0f;
    float Edge = 0.0f;
    MID->GetScalarParameterValue(FName(TEXT("FillGlow")), Fill);
    MID->GetScalarParameterValue(FName(TEXT("EdgeGlow")), Edge);
    EXPECT_FLOAT_EQ(Fill, 0.6f);
    EXPECT_FLOAT_EQ(Edge, 9.0f);
}

TEST_F(Projectiles, InFlightItFallsSpinsWobblesAndLeavesATrail)
{
    FZDProjectileParams Params = Bolt(10.0f);
    Params.Gravity = 600.0f;
    Params.Wobble = 0.2f;
    const FVector Start(0.0, 0.0, 1500.0);
    AZDProjectile* Projectile = AZDProjectile::SpawnProjectile(World(), Params, Start, FVector(600.0, 0.0, 0.0), nullptr);
    ASSERT_NE(Projectile, nullptr);
    // Kept from before the first tick, because the spin is random and the test can only ask that
    // the rotation has changed.
    const FQuat Spun = Projectile->GetActorQuat();

    Projectile->Tick(Frame);
    // Gravity first, then the move with the new velocity.
    const double Fall = Frame * 600.0f;
    EXPECT_NEAR(Projectile->Velocity.Z, -Fall, 1e-4);
    EXPECT_TRUE(Projectile->GetActorLocation().Equals(Start + FVector(600.0, 0.0, -Fall) * Frame, 1e-4));
    EXPECT_FALSE(Projectile->GetActorQuat().Equals(Spun, 1e-6));
    // The wobble uses the age after this tick: the sine of 0.3 is about 0.296, so W is about
    // 0.059. The mesh stretches along X to about 0.106, narrows along Y to 0.094 and grows half as
    // much along Z, to 0.103.
    const float W = std::sin(18.0f * Frame) * 0.2f;
    EXPECT_TRUE(Projectile->GetMesh()->GetComponentScale().Equals(0.1 * FVector(1.0 + W, 1.0 - W, 1.0 + W / 2.0), 1e-5));
    // The first frame leaves its trail flash where the projectile was spawned, dim.
    ASSERT_EQ(CountTrailFlashes(10.0f), 1);
    // The trail runs from 0.6 of the size down to 0.1, here 6 to 1.
    const AZDFlash* Trail = FlashEndingAt(1.0f);
    ASSERT_NE(Trail, nullptr);
    EXPECT_EQ(Trail->GetActorLocation(), Start);
    EXPECT_FLOAT_EQ(Trail->StartSize, 6.0f);
    EXPECT_FLOAT_EQ(Trail->Lifetime, 0.25f);
    EXPECT_LT(Trail->Glow, 1.0f);

    // Every 0.03 s after that: none at 1/60 s since, one at 2/60 s.
    Projectile->Tick(Frame);
    EXPECT_EQ(CountTrailFlashes(10.0f), 1);
    Projectile->Tick(Frame);
    EXPECT_EQ(CountTrailFlashes(10.0f), 2);

    // A long frame counts as 0.05 s.
    const FVector Before = Projectile->GetActorLocation();
    const FVector VelocityBefore = Projectile->Velocity;
    // Uncapped, this frame would carry the projectile 300 along X and add 300 of falling speed.
    // Capped, it is 30 for each, so a hitch cannot throw it far ahead.
    Projectile->Tick(0.5f);
    EXPECT_NEAR(Projectile->Age, 3.0f * Frame + 0.05f, 1e-6);
    EXPECT_NEAR(Projectile->Velocity.Z, VelocityBefore.Z - 0.05 * 600.0, 1e-3);
    EXPECT_NEAR(Projectile->GetActorLocation().X - Before.X, 600.0 * 0.05, 1e-3);
}

TEST_F(Projectiles, AnEnemyBoltHitsThePlayerWithinItsCylinderAndMissesByAUnitOutside)
{
    SpawnAirbornePlayer();
    const FVector P = Player->GetActorLocation();
    struct FCase
    {
        const char* Name;
        float Size;
        double Side;
        double Height;
        bool bHit;
    };
    // Hit when the closest point of the path is less than size / 2 + 40 aside and 95 up or down.
    const FCase Cases[] = {
        {"44 aside, size 10", 10.0f, 44.0, 0.0, true},
        {"46 aside, size 10", 10.0f, 46.0, 0.0, false},
        {"54 aside, size 30", 30.0f, -54.0, 0.0, true},
        {"56 aside, size 30", 30.0f, -56.0, 0.0, false},
        {"94 above", 10.0f, 0.0, 94.0, true},
        {"96 above", 10.0f, 0.0, 96.0, false},
        {"94 below", 10.0f, 0.0, -94.0, true},
        {"96 below", 10.0f, 0.0, -96.0, false},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Player->Health = 100.0f;
        // Flies along +X and crosses the player's x within this frame.
        const FVector Start = P + FVector(-10.0, Case.Side, Case.Height);
        AZDProjectile* Projectile =
            AZDProjectile::SpawnProjectile(World(), Bolt(Case.Size), Start, FVector(1200.0, 0.0, 0.0), nullptr);
        ASSERT_NE(Projectile, nullptr);

        Projectile->Tick(Frame);

        EXPECT_FLOAT_EQ(100.0f - Player->Health, Case.bHit ? 8.0f : 0.0f);
        EXPECT_EQ(Ended(Projectile), Case.bHit);
        if (Case.bHit)
        {
            // The pop at the path's closest point, with no splash.
            const AZDFlash* Pop = FlashEndingAt(3.0f * Case.Size);
            ASSERT_NE(Pop, nullptr);
            // The pop lies at the player's x but keeps the bolt's own side and height. It marks
            // the point on the path and not the player's centre.
            EXPECT_TRUE(Pop->GetActorLocation().Equals(FVector(P.X, Start.Y, Start.Z), 1e-3));
        }
        else
        {
            EXPECT_TRUE(Projectile->GetActorLocation().Equals(Start + FVector(20.0, 0.0, 0.0), 1e-4));
            // A bolt that missed is still alive and is removed before the next row.
            Projectile->Destroy();
        }
    }
}

TEST_F(Projectiles, AWallStopsAnEnemyBoltBeforeThePlayerAndIsCarved)
{
    SpawnAirbornePlayer();
    const FVector P = Player->GetActorLocation();
    // A voxel wall whose face is 50 short of the player, across the bolt's path.
    AZDVoxelVolume* Wall = AddVoxelBlock(P + FVector(-50.0, -50.0, -50.0), FIntVector(3, 10, 10));
    ASSERT_NE(Wall, nullptr);
    // This frame's path would end 5 short of the player if nothing were in the way.
    AZDProjectile* Projectile =
        AZDProjectile::SpawnProjectile(World(), Bolt(10.0f), P + FVector(-60.0, 0.0, 0.0), FVector(3000.0, 0.0, 0.0), nullptr);
    ASSERT_NE(Projectile, nullptr);

    Projectile->Tick(Frame);

    EXPECT_FLOAT_EQ(Player->Health, 100.0f);
    EXPECT_TRUE(Ended(Projectile));
    // InitialCount keeps the number of voxels the wall began with, so a lower VoxelCount means
    // some were carved away.
    EXPECT_LT(Wall->VoxelCount, Wall->InitialCount);
    const AZDFlash* Pop = FlashEndingAt(30.0f);
    ASSERT_NE(Pop, nullptr);
    EXPECT_NEAR(Pop->GetActorLocation().X, P.X - 50.0, 1e-3);
}

TEST_F(Projectiles, AnEnemyBoltFliesThroughEnemies)
{
    ASSERT_NE(SpawnPlayer(), nullptr);
    // The bolt starts where the shooter stands and moves 20 in the frame, past the grunt's centre
    // 15 ahead. Neither of them may stop it.
    const FVector Start(-2000.0, -2000.0, 90.0);
    AZDEnemy* Shooter = PlaceEnemy(EZDEnemyKind::Zapper, Start);
    AZDEnemy* InTheWay = PlaceEnemy(EZDEnemyKind::Grunt, Start + FVector(15.0, 0.0, 0.0));
    ASSERT_TRUE(Shooter && InTheWay);
    AZDProjectile* Projectile =
        AZDProjectile::SpawnProjectile(World(), Bolt(), Start, FVector(1200.0, 0.0, 0.0), Shooter);
    ASSERT_NE(Projectile, nullptr);

    Projectile->Tick(Frame);

    EXPECT_FALSE(Ended(Projectile));
    // 1000 is the health the enemies start with here, so an equal value means no damage.
    EXPECT_FLOAT_EQ(InTheWay->Health, 1000.0f);
}

TEST_F(Projectiles, AtTheEndOfItsLifeABalloonExplodesAndABubblePops)
{
    SpawnAirbornePlayer();
    const FVector P = Player->GetActorLocation();
    struct FCase
    {
        const char* Name;
        float Splash;
        bool bPlayerOwned;
        // Before the difficulty scale (normal: 1).
        float PlayerLoss;
    };
    // The end point lies 10 short of the explosion centre, which is 50 from the player.
    const float Falloff = 1.0f - 50.0f / 330.0f;
    const FCase Cases[] = {
        {"the player's balloon: 12 to the player", 330.0f, true, 12.0f * Falloff},
        {"an enemy rocket: its own damage to the player", 330.0f, false, 30.0f * Falloff},
        {"a bubble: a pop only", 0.0f, true, 0.0f},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Player->Health = 100.0f;
        // Sounds are cleared for each row and debris is compared with a count taken beforehand, so
        // the leftovers of one row do not enter the checks of the next.
        Audio->ClearRecords();
        const int32 DebrisBefore = CountDebrisPieces();
        FZDProjectileParams Params = Bolt(12.0f, 30.0f);
        Params.SplashRadius = Case.Splash;
        Params.bPlayerOwned = Case.bPlayerOwned;
        Params.Lifetime = 0.5f;
        // Moving along -Y: the end's normal is +Y, so the explosion sits 10 toward the player.
        const FVector End = P + FVector(0.0, -60.0, 0.0);
        AZDProjectile* Projectile =
            AZDProjectile::SpawnProjectile(World(), Params, End, FVector(0.0, -500.0, 0.0), nullptr);
        ASSERT_NE(Projectile, nullptr);
        // The tick brings the age to about 0.507, past the lifetime of 0.5. The end is expected
        // exactly at the starting point and not 8.3 further on, so running out of life is settled
        // before the move.
        Projectile->Age = 0.49f;

        Projectile->Tick(Frame);

        EXPECT_TRUE(Ended(Projectile));
        EXPECT_NEAR(100.0f - Player->Health, Case.PlayerLoss, 1e-3f);
        if (Case.Splash > 0.0f)
        {
            // The blast flash grows to 1.3 times the splash radius, here 429.
            const AZDFlash* Blast = FlashEndingAt(1.3f * 330.0f);
            ASSERT_NE(Blast, nullptr);
            EXPECT_TRUE(Blast->GetActorLocation().Equals(End + FVector(0.0, 10.0, 0.0), 1e-3));
            EXPECT_EQ(CountPlaysOf(TEXT("SFX_Explosion")), 1);
            const auto Pops = Audio->GetPlaysOf(TEXT("SFX_Pop"));
            ASSERT_EQ(Pops.size(), 1u);
            // The pitch varies at random by up to a tenth of 0.5 either way.
            EXPECT_NEAR(Pops[0].Pitch, 0.5f, 0.5f * 0.1f + 1e-4f);
        }
        else
        {
            // With no splash it ends like a bolt that struck something: a pop of three times its
            // size, 36 for size 12, right at the end point and not pushed off along the normal.
            const AZDFlash* Pop = FlashEndingAt(36.0f);
            ASSERT_NE(Pop, nullptr);
            EXPECT_EQ(Pop->GetActorLocation(), End);
            EXPECT_EQ(CountDebrisPieces() - DebrisBefore, 6);
            EXPECT_EQ(CountPlaysOf(TEXT("SFX_Explosion")), 0);
        }
        // The first two rows blast at the same size, so a flash left behind could be mistaken for
        // the next row's.
        for (AZDFlash* Flash : Flashes())
        {
            Flash->Destroy();
        }
    }
}

TEST_F(Projectiles, ARocketsExplosionSparesTheEnemyThatFiredIt)
{
    // Both enemies stand 40 from the centre, well inside the radius of 200. Having fired the
    // rocket is what spares one of them, and the neighbour is hurt although it is an enemy too.
    const FVector Center(800.0, 800.0, 90.0);
    AZDEnemy* Shooter = PlaceEnemy(EZDEnemyKind::FanBoy, Center + FVector(40.0, 0.0, 0.0));
    AZDEnemy* Neighbour = PlaceEnemy(EZDEnemyKind::Grunt, Center + FVector(-40.0, 0.0, 0.0));
    ASSERT_TRUE(Shooter && Neighbour);
    FZDProjectileParams Params = Bolt(12.0f, 30.0f);
    Params.SplashRadius = 200.0f;
    AZDProjectile* Projectile =
        AZDProjectile::SpawnProjectile(World(), Params, Center, FVector(0.0, 0.0, -400.0), Shooter);
    ASSERT_NE(Projectile, nullptr);

    // Ended by hand, so the test depends on neither flight nor a hit.
    Projectile->ProjectileEnd(Center, FVector(0.0, 0.0, 1.0));

    EXPECT_TRUE(Ended(Projectile));
    EXPECT_FLOAT_EQ(Shooter->Health, 1000.0f);
    EXPECT_LT(Neighbour->Health, 1000.0f);
}

TEST_F(Projectiles, APlayersBalloonBouncesOffAWallSlowedAndExplodesAtTheEndOfItsLife)
{
    ASSERT_NE(SpawnPlayer(), nullptr);
    // A voxel wall facing -X at x 1000.
    AZDVoxelVolume* Wall = AddVoxelBlock(FVector(1000.0, -200.0, 0.0), FIntVector(5, 40, 30));
    ASSERT_NE(Wall, nullptr);
    FZDProjectileParams Params = Bolt(12.0f, 20.0f);
    Params.bPlayerOwned = true;
    Params.SplashRadius = 150.0f;
    Params.Impact = 25.0f;
    Params.Bounces = 1;
    Params.Lifetime = 0.3f;
    const FVector Start(990.0, 0.0, 150.0);
    AZDProjectile* Projectile =
        AZDProjectile::SpawnProjectile(World(), Params, Start, FVector(600.0, 300.0, 0.0), Player);
    ASSERT_NE(Projectile, nullptr);

    // 600 a second along X is 10 in this frame, which brings the balloon just to the wall's face.
    Projectile->Tick(Frame);

    ASSERT_FALSE(Ended(Projectile));
    EXPECT_EQ(Projectile->Params.Bounces, 0);
    // The bounce turns the speed into the wall around and keeps 0.8 of both parts: 600 becomes
    // -480 and 300 becomes 240.
    EXPECT_TRUE(Projectile->Velocity.Equals(FVector(-480.0, 240.0, 0.0), 1e-3));
    // The balloon is set 2 off the face, so the next frame does not begin inside the wall.
    EXPECT_NEAR(Projectile->GetActorLocation().X, 998.0, 1e-3);
    // 0.6 of the impact carves the wall; the bounce is a soft, high pop and no blast.
    const int32 Carved = Wall->InitialCount - Wall->VoxelCount;
    EXPECT_GT(Carved, 0);
    const auto Pops = Audio->GetPlaysOf(TEXT("SFX_Pop"));
    ASSERT_EQ(Pops.size(), 1u);
    // The pitch may vary by a fifth of 2.2 either way.
    EXPECT_NEAR(Pops[0].Pitch, 2.2f, 2.2f * 0.2f + 1e-4f);
    EXPECT_EQ(CountPlaysOf(TEXT("SFX_Explosion")), 0);

    // Away from the wall it flies on until its life runs out, then explodes there.
    for (int32 Step = 0; Step < 30 && !Ended(Projectile); ++Step)
    {
        // Saved before the tick, because the projectile may not be read once it has ended. The end
        // happens at this point, and the blast lies 10 back along the path, against the velocity
        // left after the bounce.
        const FVector Last = Projectile->GetActorLocation();
        Projectile->Tick(Frame);
        if (Ended(Projectile))
        {
            const AZDFlash* Blast = FlashEndingAt(1.3f * 150.0f);
            ASSERT_NE(Blast, nullptr);
            EXPECT_TRUE(Blast->GetActorLocation().Equals(Last - 10.0 * FVector(-480.0, 240.0, 0.0).GetSafeNormal(), 1e-3));
        }
    }
    EXPECT_TRUE(Ended(Projectile));
    EXPECT_EQ(CountPlaysOf(TEXT("SFX_Explosion")), 1);
}

TEST_F(Projectiles, APlayersBubbleNeverBouncesOffAnEnemyAndCarvesAWallItCannotBounceOff)
{
    ASSERT_NE(SpawnPlayer(), nullptr);
    AZDEnemy* Enemy = PlaceEnemy(EZDEnemyKind::Grunt, FVector(800.0, -800.0, 90.0));
    ASSERT_NE(Enemy, nullptr);
    FZDProjectileParams Params = Bolt(10.0f, 4.0f);
    Params.bPlayerOwned = true;
    // Bounces are left on purpose: the enemy must end the bubble all the same and take its damage.
    Params.Bounces = 3;
    AZDProjectile* AtEnemy = AZDProjectile::SpawnProjectile(World(), Params, Enemy->EnemyLocation() - FVector(40.0, 0.0, 0.0),
                                                            FVector(1500.0, 0.0, 0.0), Player);
    ASSERT_NE(AtEnemy, nullptr);

    AtEnemy->Tick(Frame);

    EXPECT_TRUE(Ended(AtEnemy));
    EXPECT_LT(Enemy->Health, 1000.0f);
    // A bounce would have played this sound, as in the test before, so silence confirms there was
    // none.
    EXPECT_EQ(CountPlaysOf(TEXT("SFX_Pop")), 0);

    // With no bounce left a wall ends it: the full impact carves, and it pops where it struck.
    AZDVoxelVolume* Wall = AddVoxelBlock(FVector(1000.0, 500.0, 0.0), FIntVector(5, 20, 20));
    ASSERT_NE(Wall, nullptr);
    Params.Bounces = 0;
    AZDProjectile* AtWall =
        AZDProjectile::SpawnProjectile(World(), Params, FVector(990.0, 600.0, 100.0), FVector(900.0, 0.0, 0.0), Player);
    ASSERT_NE(AtWall, nullptr);

    AtWall->Tick(Frame);

    EXPECT_TRUE(Ended(AtWall));
    EXPECT_LT(Wall->VoxelCount, Wall->InitialCount);
    const AZDFlash* Pop = FlashEndingAt(30.0f);
    ASSERT_NE(Pop, nullptr);
    EXPECT_NEAR(Pop->GetActorLocation().X, 1000.0, 1e-3);
}
