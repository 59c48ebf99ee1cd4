// The projectile guns: launched from the muzzle toward what the eye's trace found, with a
// quarter of the player's velocity.
#include "ShotTestWorld.h"

#include "Camera/CameraComponent.h"
#include "Engine/World.h"
#include "Components/SceneComponent.h"
#include "ZDCharacter.h"
#include "ZDFlash.h"
#include "ZDProjectile.h"
#include "ZDTracer.h"
#include "ZDWeapons.h"

namespace
{
using FProjectileGuns = ShotWorld;
}

TEST_F(FProjectileGuns, LaunchFromTheMuzzleTowardTheEyesAimPointWithAQuarterOfTheRunnersVelocity)
{
    struct FCase
    {
        const char* Name;
        int32 Weapon;
        FVector RunVelocity;
        // Cone half-angle of the eye's shot, degrees.
        double Cone;
    };
    const FCase Cases[] = {
        {"bubble smg, running", 1, FVector(300.0, 200.0, 0.0), 2.8},
        {"bubble smg, standing", 1, FVector::ZeroVector, 2.8},
        {"balloon launcher, strafing", 4, FVector(0.0, -500.0, 0.0), 0.0},
    };
    SpawnWall(FVector(0.0, -1000.0, -500.0), FIntVector(3, 200, 150));
    double Lane = 0.0;
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        for (AZDProjectile* Old : ActorsOf<AZDProjectile>(World()))
        {
            Old->Destroy();
        }
        for (AZDFlash* Old : ActorsOf<AZDFlash>(World()))
        {
            Old->Destroy();
        }
        AZDCharacter* Shooter = SpawnShooter(FVector(-1000.0, Lane, 92.0));
        Shooter->OwnedWeapons = 0b10011;
        Shooter->CurrentWeapon = Case.Weapon;
        Shooter->Ammo = {0, 10, 0, 0, 10};
        // What the movement publishes as the actor's velocity.
        Shooter->GetRootComponent()->ComponentVelocity = Case.RunVelocity;
        const FVector Eye = Shooter->GetCamera()->GetComponentLocation();
        const FZDWeaponDef& Def = GetWeaponDef(Case.Weapon);

        Shooter->FireWeapon();

        const std::vector<AZDProjectile*> Shots = ActorsOf<AZDProjectile>(World());
        ASSERT_EQ(Shots.size(), 1u);
        const AZDProjectile* Shot = Shots[0];
        EXPECT_EQ(Shot->Instigator.Get(), Shooter);
        EXPECT_EQ(Shot->Params.bPlayerOwned, true);
        EXPECT_FLOAT_EQ(Shot->Params.Size, Def.Projectile.Size);
        // No tracer and no impact flash, the muzzle flash it starts from.
        EXPECT_TRUE(ReadBeams(World()).empty());
        std::vector<FVector> MuzzleFlashes;
        for (const AZDFlash* Flash : ActorsOf<AZDFlash>(World()))
        {
            EXPECT_NE(Flash->StartSize, 6.0f) << "an impact flash";
            if (Flash->StartSize == 4.0f && Flash->Lifetime == 0.06f)
            {
                MuzzleFlashes.push_back(Flash->GetActorLocation());
            }
        }
        ASSERT_EQ(MuzzleFlashes.size(), 1u);
        const FVector Muzzle = MuzzleFlashes[0];
        EXPECT_LE(FVector::Dist(Shot->GetActorLocation(), Muzzle), 1.0);

        const FVector Launch = Shot->Velocity - 0.25 * Case.RunVelocity;
        EXPECT_NEAR(Launch.Size(), Def.ProjectileSpeed, 0.05);
        // Followed from the muzzle, the launch meets the wall where the eye's shot did.
        const double T = (0.0 - Muzzle.X) / Launch.X;
        const FVector OnWall = Muzzle + Launch * T;
        EXPECT_LE(AngleDeg(OnWall - Eye, FVector(1.0, 0.0, 0.0)), Case.Cone + 1e-3);
        Shooter->Destroy();
        Lane += 200.0;
    }
}
