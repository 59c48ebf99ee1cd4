/*
 * Flies a cube-shaped shot through the level and resolves what it strikes. SpawnProjectile creates
 * the actor and then fills in its record, velocity, spin and material; from there Tick does the
 * work each frame: age, gravity, a trace ahead of the cube, and the move if nothing was struck.
 * Player shots trace through AZDCharacter and may bounce, while enemy shots use a line trace for
 * walls and a separate closest-point test for the player. Apart from a bounce, a strike or the end
 * of the lifetime goes to ProjectileEnd, which shows the effect and destroys the actor, so Tick
 * returns right after it.
 */
#include "ZDProjectile.h"

#include "CollisionQueryParams.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/HitResult.h"
#include "Engine/World.h"
#include "Kismet/GameplayStatics.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "ZDCharacter.h"
#include "ZDDebrisSystem.h"
#include "ZDEnemy.h"
#include "ZDFlash.h"
#include "ZDVoxelVolume.h"
#include "Zandrel.h"

#include <cmath>
#include <cstdlib>

namespace
{
// Longest time one Tick simulates. A 0.2 s hitch advances the shot by 0.05 s, so it slows down
// instead of leaping ahead.
constexpr float MaxStep = 0.05f;
// Seconds between trail flashes. The timer restarts from this value, so the real gap is rounded up
// to whole frames.
constexpr float TrailInterval = 0.03f;
// Speed kept by a bounce, and the share of the impact that carves the bounced-off wall.
constexpr float BounceDamping = 0.8f;
constexpr float BounceImpactScale = 0.6f;
// The player test of an enemy projectile: a cylinder around the player's root.
constexpr float PlayerHitRadius = 40.0f;
constexpr float PlayerHitHalfHeight = 95.0f;
// What a splash projectile the player fired does to the player.
constexpr float OwnSplashPlayerDamage = 12.0f;

// rand() masked to 0..32767, as a float.
float MaskedRand()
{
    // RAND_MAX differs between platforms; the mask gives callers one fixed range to divide by
    // 32767.
    return float(std::rand() & 0x7fff);
}
}

AZDProjectile::AZDProjectile()
{
    PrimaryActorTick.bCanEverTick = true;
    Mesh = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("Mesh"));
    // Hits come from the traces in Tick, so the cube itself must not block them or push anything.
    Mesh->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    Mesh->SetCastShadow(false);
    RootComponent = Mesh;
}

AZDProjectile::~AZDProjectile() = default;

// Fields not set here keep the defaults of FZDProjectileParams.
FZDProjectileParams MakeEnemyShot(const FLinearColor& Color, float Size, float Damage, float Impact, float Gravity)
{
    FZDProjectileParams Params;
    Params.Color = Color;
    Params.Size = Size;
    Params.Damage = Damage;
    Params.Impact = Impact;
    Params.Gravity = Gravity;
    return Params;
}

AZDProjectile* AZDProjectile::SpawnProjectile(UWorld* World, const FZDProjectileParams& InParams,
                                              const FVector& Location, const FVector& InVelocity,
                                              AActor* InInstigator)
{
    if (!World)
    {
        return nullptr;
    }
    FActorSpawnParameters SpawnParams;
    // A shot fired right against a wall must still appear, so overlap at the spawn point may not
    // cancel it.
    SpawnParams.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
    AZDProjectile* Projectile =
        World->SpawnActor<AZDProjectile>(Location, InVelocity.Rotation(), SpawnParams);
    if (!Projectile)
    {
        return nullptr;
    }
    Projectile->Params = InParams;
    Projectile->Velocity = InVelocity;
    Projectile->Instigator = InInstigator;
    // Drawn one after another: pitch, yaw, roll.
    Projectile->SpinRate.Pitch = MaskedRand() * 800.0f / 32767.0f - 400.0f;
    // Each draw maps 0..32767 onto -400..400 degrees per second.
    Projectile->SpinRate.Yaw = MaskedRand() * 800.0f / 32767.0f - 400.0f;
    Projectile->SpinRate.Roll = MaskedRand() * 800.0f / 32767.0f - 400.0f;

    UStaticMeshComponent* Mesh = Projectile->Mesh;
    Mesh->SetStaticMesh(GetCubeMesh());
    Projectile->MID = MakeVoxelMaterial(Projectile, InParams.Color, 9.0f);
    if (Projectile->MID)
    {
        Projectile->MID->SetScalarParameterValue(TEXT("FillGlow"), 0.6f);
        Mesh->SetMaterial(0, Projectile->MID);
    }
    // The scale takes the mesh as 100 units wide: Size 20 gives 0.2.
    Mesh->SetWorldScale3D(FVector(InParams.Size / 100.0f));
    return Projectile;
}

void AZDProjectile::Tick(float DeltaSeconds)
{
    AActor::Tick(DeltaSeconds);
    UWorld* World = GetWorld();
    if (!World)
    {
        return;
    }
    const float Dt = FMath::Min(DeltaSeconds, MaxStep);

    Age += Dt;
    if (Age > Params.Lifetime)
    {
        const FVector Heading = Velocity.Size() < 0.0001 ? FVector::ZeroVector : Velocity.GetSafeNormal();
        // Ending in mid-air has no surface, so the reversed heading stands in for its normal; a
        // shot at rest passes a zero normal.
        ProjectileEnd(Mesh->GetComponentLocation(), -Heading);
        return;
    }

    // Gravity changes the velocity before the step is taken: with Gravity 980 and Dt 0.05 this
    // frame already moves 49 units per second slower upward.
    Velocity.Z -= Dt * Params.Gravity;
    const FVector Start = GetActorLocation();
    const FVector Step = Velocity * Dt;
    const double StepLength = Step.Size();
    // The lower bound keeps a motionless shot from dividing by zero; Dir is then simply zero.
    const FVector Dir = Step / FMath::Max(StepLength, 0.001);
    // The trace starts at the cube's centre, so half the cube is added to reach its front: Size 20
    // and a 20-unit step look 30 units ahead.
    const float LookAhead = Params.Size / 2.0f + float(StepLength);

    if (Params.bPlayerOwned)
    {
        const FZDShotHit Hit = AZDCharacter::ShotTrace(World, Start, Dir, LookAhead, Instigator.Get(), nullptr);
        if (Hit.bHit)
        {
            if (!Hit.HitEnemy && Params.Bounces > 0)
            {
                --Params.Bounces;
                // Mirrored and damped: (100, 0, -50) on a floor with normal (0, 0, 1) leaves as
                // (80, 0, 40).
                Velocity = Velocity.MirrorByVector(Hit.Normal) * BounceDamping;
                // Two units off the surface, so that the next trace does not begin inside the wall
                // just struck.
                SetActorLocation(Hit.Location + 2.0 * Hit.Normal);
                // Zero damage with reduced impact: a bounce marks the wall and leaves the
                // projectile alive.
                AZDCharacter::ApplyShotHit(World, Hit, Dir, 0.0f, Params.Impact * BounceImpactScale);
                PlaySfxAt(this, TEXT("SFX_Pop"), Hit.Location, 0.25f, 0.2f, 2.2f);
                return;
            }
            // A splash projectile does all its harm through the explosion.
            if (Params.SplashRadius <= 0.0f)
            {
                AZDCharacter::ApplyShotHit(World, Hit, Dir, Params.Damage, Params.Impact);
            }
            ProjectileEnd(Hit.Location, Hit.Normal);
            return;
        }
    }
    else
    {
        FHitResult Hit;
        // Ignoring the instigator keeps a bolt that starts inside its shooter from striking it at
        // once.
        const FCollisionQueryParams TraceParams(FName(TEXT("ZDBolt")), false, Instigator.Get());
        const bool bHit =
            World->LineTraceSingleByChannel(Hit, Start, Start + Dir * LookAhead, ECC_Visibility, TraceParams);
        // With no wall ahead the player test covers just this frame's step, not the extra half
        // cube of the trace.
        const double Reach = bHit ? double(Hit.Distance) : StepLength;

        // The player counts only up to the wall the bolt strikes.
        if (AZDCharacter* Player = Cast<AZDCharacter>(UGameplayStatics::GetPlayerPawn(World, 0)))
        {
            const FVector PlayerPoint = Player->GetRootComponent()->GetComponentLocation();
            // Testing the whole segment rather than its end catches a fast bolt that would pass
            // the player within one frame.
            const FVector Closest = FMath::ClosestPointOnSegment(PlayerPoint, Start, Start + Dir * Reach);
            // Horizontal distance and height are tested apart: a bolt of Size 20 hits within 50
            // units sideways and 95 up or down.
            if ((Closest - PlayerPoint).Size2D() < Params.Size / 2.0f + PlayerHitRadius &&
                FMath::Abs(Closest.Z - PlayerPoint.Z) < PlayerHitHalfHeight)
            {
                Player->PlayerTakeHit(Params.Damage, Start);
                ProjectileEnd(Closest, -Dir);
                return;
            }
        }
        if (bHit)
        {
            if (AZDVoxelVolume* Volume = Cast<AZDVoxelVolume>(Hit.GetActor()))
            {
                // The carve is centred 4 units beyond the surface along the flight, inside the
                // voxels rather than on their face.
                Volume->Carve(Hit.ImpactPoint + 4.0 * Dir, Params.Impact, Dir, 20);
            }
            ProjectileEnd(Hit.ImpactPoint, Hit.ImpactNormal);
            return;
        }
    }

    SetActorLocation(Start + Step);
    AddActorWorldRotation(SpinRate * Dt);

    if (Params.Wobble > 0.0f)
    {
        const float Wobble = std::sin(18.0f * Age) * Params.Wobble;
        // X and Z swell while Y shrinks, and the reverse half a wave later: at a sine of 1 and
        // Wobble 0.1 the factors are 1.1, 0.9 and 1.05.
        Mesh->SetWorldScale3D(Params.Size / 100.0f * FVector(1.0f + Wobble, 1.0f - Wobble, 1.0f + Wobble / 2.0f));
    }

    TrailTimer -= Dt;
    if (TrailTimer <= 0.0f)
    {
        TrailTimer = TrailInterval;
        AZDFlash::Spawn(World, Start, Params.Color, Params.Size * 0.6f, Params.Size * 0.1f, 0.25f, false);
    }
}

void AZDProjectile::ProjectileEnd(const FVector& Point, const FVector& Normal)
{
    UWorld* World = GetWorld();
    if (Params.SplashRadius > 0.0f)
    {
        // An enemy's splash hurts the player by its full damage; the player's own is held to the
        // fixed smaller amount.
        const float PlayerDamage = Params.bPlayerOwned ? OwnSplashPlayerDamage : Params.Damage;
        AZDCharacter::Explode(World, Point + 10.0 * Normal, Params.SplashRadius, Params.Damage, Params.Color,
                              PlayerDamage, Instigator.Get());
        PlaySfxAt(this, TEXT("SFX_Pop"), Point, 1.0f, 0.1f, 0.5f);
    }
    else
    {
        AZDFlash::Spawn(World, Point, Params.Color, Params.Size, 3.0f * Params.Size, 0.12f, true);
        if (AZDDebrisSystem* Debris = World ? AZDDebrisSystem::Get(World) : nullptr)
        {
            for (int32 Piece = 0; Piece < 6; ++Piece)
            {
                const FVector Spread = RandomUnitVector();
                const float Speed = MaskedRand() * 250.0f / 32767.0f + 150.0f;
                // With a unit normal the 0.8 factor keeps at least 0.2 of the push away from the
                // surface, so no piece heads into the wall; speeds run from 150 to 400.
                Debris->Spawn(Point + 5.0 * Normal, (0.8 * Spread + Normal) * Speed, 5.0f, Params.Color);
            }
        }
    }
    Destroy();
}
