// The alert enemy's frame: sight, path, the kind's way of closing in, keeping apart, sliding
// moves, hover height and facing, then the melee wind-up or the bolt.
#include "ZDEnemy.h"

#include "CollisionQueryParams.h"
#include "Engine/HitResult.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "Kismet/GameplayStatics.h"
#include "ZDCharacter.h"
#include "ZDFlash.h"
#include "ZDLevel.h"
#include "ZDProjectile.h"
#include "Zandrel.h"

namespace
{
// Closer than this in sight, the enemy heads straight at the player instead of along the flow.
constexpr float DirectChaseRange = 900.0f;
constexpr float ChirpRange = 1500.0f;
constexpr float FirstSightRange = 2500.0f;
constexpr float SeparationMargin = 15.0f;
constexpr float SeparationWeight = 1.5f;
// Knockback fades by exp(-6t), so about 5 percent of a shove is left after half a second.
constexpr float KnockDecayRate = 6.0f;
constexpr float HeightRate = 6.0f;
constexpr float TurnRate = 8.0f;
constexpr float WindUpSlowdown = 0.2f;
constexpr float HeavyStepInterval = 0.55f;

// The ordinary kinds' attack timings; Range is used by the ranged kinds (melee ones use MeleeRange).
struct FAttackTiming
{
    float WindUp;
    // Counted from the start of the wind-up, because AttackTimer keeps draining while WindUp runs:
    // a Chonk strikes after 0.45 s and can wind up again 1.15 s later.
    float Recovery;
    // Added uniform [0, RecoveryJitter].
    float RecoveryJitter;
    float Range;
};

// EnemyThinkActive sends Boss and FanBoy to attacks of their own, so they have no row here. Melee
// rows leave Range at zero because EnemyAttack reads it only when MeleeRange is zero.
FAttackTiming AttackTimingOf(EZDEnemyKind Kind)
{
    switch (Kind)
    {
    case EZDEnemyKind::Bitling:
        return {0.25f, 1.2f, 0.0f, 0.0f};
    case EZDEnemyKind::Chonk:
        return {0.45f, 1.6f, 0.0f, 0.0f};
    case EZDEnemyKind::Zapper:
        return {0.45f, 1.6f, 1.0f, 2600.0f};
    case EZDEnemyKind::Zipper:
        return {0.3f, 2.2f, 1.0f, 2000.0f};
    default:
        return {0.25f, 0.95f, 0.0f, 0.0f};
    }
}

struct FBolt
{
    float Speed;
    FZDProjectileParams Params;
};

FBolt BoltOf(EZDEnemyKind Kind, const FLinearColor& Color)
{
    const bool bZapper = Kind == EZDEnemyKind::Zapper;
    FBolt Bolt;
    Bolt.Speed = bZapper ? 1500.0f : 1300.0f;
    Bolt.Params = MakeEnemyShot(Color, bZapper ? 20.0f : 14.0f, bZapper ? 8.0f : 5.0f, 14.0f);
    return Bolt;
}

// Vectors too short to have a direction give zero instead of a huge or undefined quotient; callers
// multiply the result by a speed, so zero means standing still.
FVector NormalOrZero(const FVector& V)
{
    const double Length = V.Size();
    return Length < 0.0001 ? FVector::ZeroVector : V / Length;
}

bool IsNonZero(const FVector& V)
{
    return FMath::Abs(V.X) > 0.0001 || FMath::Abs(V.Y) > 0.0001 || FMath::Abs(V.Z) > 0.0001;
}

// A missing pawn, a pawn of another class and a dead player all come back as null, so callers test
// one pointer.
AZDCharacter* FindPresentPlayer(const UObject* WorldContext)
{
    AZDCharacter* Player = Cast<AZDCharacter>(UGameplayStatics::GetPlayerPawn(WorldContext, 0));
    return Player && Player->Health > 0.0f ? Player : nullptr;
}
}

void AZDEnemy::EnemyThinkActive(float DeltaTime)
{
    AZDCharacter* Player = FindPresentPlayer(this);
    if (bUnaware)
    {
        if (Player)
        {
            EnemyThinkUnaware(DeltaTime, Player);
        }
        else
        {
            AnimateEnemy(DeltaTime, 0.0f);
        }
        return;
    }
    UWorld* World = GetWorld();
    // These frames return before SideTimer, WindUp and AttackTimer are touched, so a wind-up under
    // way is held and goes on once the player can be hunted again.
    if (!Player || Player->bInvisible || bInert || !World)
    {
        AnimateEnemy(DeltaTime, 0.0f);
        return;
    }

    const float Now = World->GetTimeSeconds();
    const FVector Here = GetActorLocation();
    const FVector PlayerLocation = Player->GetActorLocation();
    const FVector Flat(PlayerLocation.X - Here.X, PlayerLocation.Y - Here.Y, 0.0);
    const float E = float(Flat.Size());
    // Within one unit the direction is meaningless, so +X stands in; T and the Perp built from it
    // therefore keep unit length.
    const FVector T = E < 1.0f ? FVector(1.0, 0.0, 0.0) : Flat / double(E);

    static const FName SightTag(TEXT("ZDEnemyLOS"));
    // Both ends of the line are ignored, so any blocking hit is something standing between enemy
    // and player.
    FCollisionQueryParams SightParams(SightTag, false, this);
    SightParams.AddIgnoredActor(Player);
    FHitResult SightHit;
    const bool bInSight = !World->LineTraceSingleByChannel(SightHit, Here + FVector(0.0, 0.0, 0.5 * HalfHeight),
                                                           Player->GetPawnViewLocation(), ECC_Visibility, SightParams);

    if (bInSight)
    {
        if (ChirpTimer <= 0.0f && E < ChirpRange && ZDRandUnit() < 0.01f)
        {
            ChirpTimer = RandomInRange(4.0f, 8.0f);
            PlaySfxAt(this, TEXT("SFX_Chirp"), Here, 0.4f, 0.25f, Kind == EZDEnemyKind::Chonk ? 0.6f : 1.2f);
        }
        // The flag latches for every kind, Bitling included, so the first-sight bark can be tried
        // only once.
        if (!bSeenPlayer && E < FirstSightRange)
        {
            bSeenPlayer = true;
            if (Kind == EZDEnemyKind::Boss)
            {
                EnemySayBark(BarksBossTaunt, 1.0f);
            }
            else if (Kind != EZDEnemyKind::Bitling)
            {
                EnemySayBark(BarksSpot, 0.45f);
            }
        }
    }

    const AZDLevel* Level = AZDLevel::FindLevel(World);
    const FVector Flow = Level ? Level->GetFlowDirection(Here) : T;
    // The flow is followed when the player is hidden or at least 900 units off. A zero flow falls
    // back to T, so the enemy always has a heading.
    const FVector P = (!bInSight || E >= DirectChaseRange) && IsNonZero(Flow) ? Flow : T;

    SideTimer -= DeltaTime;
    if (SideTimer <= 0.0f)
    {
        SideTimer = RandomInRange(1.2f, 2.8f);
        Side = -Side;
    }

    const FVector Perp(-T.Y, T.X, 0.0);
    float K = 1.0f;
    FVector D = P;
    switch (Kind)
    {
    case EZDEnemyKind::Bitling:
        // Weaves across the heading about once a second; at the peak the sideways part is half the
        // forward one, roughly 27 degrees off course when P equals T.
        D = NormalOrZero(P + 0.5 * FMath::Sin(6.0f * Now + Side) * Perp);
        break;
    case EZDEnemyKind::Zapper:
        if (bInSight)
        {
            // Holds a band of distance: straight in beyond 1500, strafing at 60 percent speed from
            // 700 to 1500, and backing off at a slant below 700. Out of sight it keeps to P.
            if (E > 1500.0f)
            {
                D = T;
            }
            else if (E >= 700.0f)
            {
                D = double(Side) * Perp;
                K = 0.6f;
            }
            else
            {
                D = NormalOrZero(-T + 0.5 * Side * Perp);
            }
        }
        break;
    case EZDEnemyKind::Zipper:
        if (bInSight && E < 1000.0f)
        {
            // Circles with a slight pull toward the 600-unit ring: inward when outside it, outward
            // when inside.
            const double Inward = E > 600.0f ? 0.4 : -0.4;
            D = NormalOrZero(Inward * T + double(Side) * Perp);
        }
        break;
    default:
        break;
    }
    // A negative WindUp means no attack is being prepared, so zero still counts as winding up. A
    // strafing Zapper drops to 0.6 * 0.2 = 0.12 of its speed.
    if (WindUp >= 0.0f && Kind != EZDEnemyKind::Zipper)
    {
        K *= WindUpSlowdown;
    }
    if (Kind == EZDEnemyKind::FanBoy)
    {
        if (WindTime > 0.0f || WindUp >= 0.0f || OverheatTime > 0.0f)
        {
            K = 0.0f;
        }
        else if (bInSight && E < 700.0f)
        {
            D = NormalOrZero(-T + double(Side) * Perp);
        }
    }
    // Must come after the kind and wind-up rules, because it replaces both heading and pace: even
    // a FanBoy rooted by K = 0 runs at 1.3.
    if (PanicTime > 0.0f)
    {
        D = NormalOrZero(-T + 0.7 * FMath::Sin(9.0f * Now) * Perp);
        K = 1.3f;
    }

    FVector Separation = FVector::ZeroVector;
    for (TActorIterator<AZDEnemy> It(World); It; ++It)
    {
        const AZDEnemy* Other = *It;
        if (Other == this)
        {
            continue;
        }
        const FVector Away(Here.X - Other->GetActorLocation().X, Here.Y - Other->GetActorLocation().Y, 0.0);
        const double N = Away.Size();
        const double R = double(Radius) + Other->Radius + SeparationMargin;
        // The push falls linearly from nearly 1 at the same spot to 0 at R. Two enemies of radius
        // 40 have R = 95, so at 47.5 apart each gets 0.5. Below one unit there is no usable
        // direction to push in.
        if (N > 1.0 && N < R)
        {
            Separation += Away / N * (1.0 - N / R);
        }
    }

    // Separation and knockback stay outside K, so an enemy that has stopped walking can still be
    // pushed aside or shoved.
    FVector V = double(Speed) * (double(K) * D + SeparationWeight * Separation) + KnockVelocity;
    V.Z = 0.0;
    // The exponential makes the decay independent of frame rate: two steps of 1/60 s shrink it as
    // much as one of 1/30 s.
    KnockVelocity *= FMath::Exp(-KnockDecayRate * DeltaTime);

    EnemySweepMove(V * DeltaTime);

    // Heights are measured from a floor at Z = 0 to the body's middle. A Zipper has HalfHeight 24,
    // so it aims for 24 + 1 + 170 = 195 and bobs 30 either way.
    float TargetZ = HalfHeight + 1.0f + HoverHeight;
    if (Kind == EZDEnemyKind::Zipper)
    {
        TargetZ += 30.0f * FMath::Sin(2.3f * Now + Side);
    }
    FVector Moved = GetActorLocation();
    Moved.Z = InterpFloatTo(float(Moved.Z), TargetZ, DeltaTime, HeightRate);
    SetActorLocation(Moved);

    const bool bMoving = FMath::Abs(V.X) >= 0.0001 || FMath::Abs(V.Y) >= 0.0001;
    // Out of sight the enemy looks where it walks; otherwise it keeps facing the player, even
    // while strafing or retreating.
    TurnYawToward(!bInSight && bMoving ? V : T, DeltaTime, TurnRate);

    if (Kind == EZDEnemyKind::Boss)
    {
        BossAttack(DeltaTime, Player, E, bInSight);
    }
    else if (Kind == EZDEnemyKind::FanBoy)
    {
        FanBoyAttack(DeltaTime, Player, E, bInSight);
    }
    else if (PanicTime > 0.0f)
    {
        // Panic drops a begun wind-up instead of pausing it, and AttackTimer does not drain while
        // EnemyAttack is skipped.
        WindUp = -1.0f;
    }
    else
    {
        // Height counts for 30 percent: a player 100 units higher seems 30 units further away,
        // which matters for the short melee ranges.
        EnemyAttack(DeltaTime, Player, E + 0.3f * float(FMath::Abs(PlayerLocation.Z - Moved.Z)), bInSight);
    }

    const float MoveSpeed = float(V.Size());
    AnimateEnemy(DeltaTime, FMath::Clamp(MoveSpeed / FMath::Max(Speed, 1.0f), 0.0f, 1.5f));

    if (Kind == EZDEnemyKind::Chonk || Kind == EZDEnemyKind::Boss)
    {
        StepTimer -= DeltaTime;
        // The timer runs on below zero while standing, so the first step after a long enough halt
        // sounds at once.
        if (StepTimer <= 0.0f && MoveSpeed > 50.0f)
        {
            StepTimer = HeavyStepInterval;
            PlaySfxAt(this, TEXT("SFX_BruteStep"), GetActorLocation(), 0.5f, 0.15f, 1.0f);
        }
    }
}

// Moves until something blocks, then spends the unused part along the surface. With Delta (10, 0)
// stopped at Time 0.4 by a wall whose normal is (-0.707, 0.707), 6 units remain and the slide is
// (3, 3).
void AZDEnemy::EnemySweepMove(const FVector& Delta)
{
    if (Delta.IsZero())
    {
        return;
    }
    FHitResult Hit;
    AddActorWorldOffset(Delta, true, &Hit);
    if (!Hit.bBlockingHit)
    {
        return;
    }
    // Flattening keeps slopes from lifting the enemy. A purely vertical normal becomes zero, and
    // then the whole remainder is tried again.
    const FVector Normal = FVector(Hit.Normal.X, Hit.Normal.Y, 0.0).GetSafeNormal();
    const FVector Rest = Delta * (1.0 - Hit.Time);
    FVector Slide = Rest - FVector::DotProduct(Rest, Normal) * Normal;
    Slide.Z = 0.0;
    if (!Slide.IsNearlyZero())
    {
        // Swept as well, so a second wall in a corner simply ends the move.
        AddActorWorldOffset(Slide, true);
    }
}

// Runs one attack at a time: AttackTimer must expire, WindUp then counts down, and the blow or
// bolt is released in the frame WindUp drops below zero.
void AZDEnemy::EnemyAttack(float DeltaTime, AZDCharacter* Player, float Distance, bool bInSight)
{
    AttackTimer -= DeltaTime;
    bWindingUp = false;
    const bool bMelee = MeleeRange > 0.0f;
    if (WindUp >= 0.0f)
    {
        bWindingUp = true;
        WindUp -= DeltaTime;
        if (WindUp >= 0.0f)
        {
            return;
        }
        if (!bMelee)
        {
            // Sight is not checked again, so stepping behind cover during the wind-up does not
            // cancel the shot.
            EnemyShoot(Player);
        }
        else if (Distance < 1.4f * MeleeRange)
        {
            // Lands whether or not the player is still in sight.
            Player->PlayerTakeHit(MeleeDamage, GetActorLocation());
        }
        return;
    }
    if (AttackTimer > 0.0f)
    {
        return;
    }
    const FAttackTiming Timing = AttackTimingOf(Kind);
    // Melee needs no line of sight, only nearness; ranged kinds need both.
    if (bMelee && Distance < MeleeRange)
    {
        WindUp = Timing.WindUp;
        AttackTimer = Timing.Recovery;
    }
    else if (!bMelee && bInSight && Distance < Timing.Range)
    {
        WindUp = Timing.WindUp;
        AttackTimer = Timing.Recovery + RandomInRange(0.0f, Timing.RecoveryJitter);
        PlaySfxAt(this, TEXT("SFX_Chirp"), GetActorLocation(), 0.35f, 0.2f, 1.4f);
    }
}

void AZDEnemy::EnemyShoot(AZDCharacter* Player)
{
    UWorld* World = GetWorld();
    if (!World || !Player)
    {
        return;
    }
    FVector Muzzle = GetActorLocation() + GetActorForwardVector() * double(Radius + 20.0f);
    if (Kind == EZDEnemyKind::Zapper)
    {
        Muzzle.Z += 0.4 * HalfHeight;
    }
    // Leads by a fixed quarter second whatever the distance: a player running at 600 is aimed at
    // 150 units ahead. The random 40 units spread the shots, and the last term lowers the aim
    // below eye level.
    const FVector Aim =
        Player->GetPawnViewLocation() + 0.25 * Player->GetVelocity() + 40.0 * RandomUnitVector() - FVector(0.0, 0.0, 25.0);
    const FBolt Bolt = BoltOf(Kind, BodyColor);
    AZDProjectile::SpawnProjectile(World, Bolt.Params, Muzzle, NormalOrZero(Aim - Muzzle) * double(Bolt.Speed), this);
    PlaySfxAt(this, TEXT("SFX_EnemyShoot"), Muzzle, 0.7f, 0.1f, Kind == EZDEnemyKind::Zipper ? 1.4f : 1.0f);
    AZDFlash::Spawn(World, Muzzle, BodyColor, 10.0f, 45.0f, 0.12f, true);
}
