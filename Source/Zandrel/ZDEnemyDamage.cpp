/*
 * Takes an enemy from a shot to its disappearance. EnemyShotHitTest finds the nearest drawn cube
 * on a ray and returns its voxel index, the same kind of index EnemyTakeDamage uses to spot head
 * hits and to place the chip it knocks out of the body. When health runs out, EnemyDie sets
 * LifeState from 1 to 2, which shuts both of those methods, and alarms others nearby.
 * EnemyDyingTick then plays the death by StateTime, which it reads but doesn't advance, and ends
 * in EnemyPop, which throws the remaining voxels as debris and destroys the actor.
 */
#include "ZDEnemy.h"

#include "CollisionQueryParams.h"
#include "Components/CapsuleComponent.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Components/SceneComponent.h"
#include "Engine/HitResult.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "Kismet/GameplayStatics.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "ZDCharacter.h"
#include "ZDDebrisSystem.h"
#include "ZDFlash.h"
#include "ZDGameMode.h"
#include "ZDWeapons.h"
#include "Zandrel.h"

#include <cstdlib>

namespace
{
// A chip takes at least the voxel hit.
constexpr float MinChipRadius = 0.6f;
constexpr float KnockBase = 250.0f;
constexpr float KnockPerHealth = 600.0f;
constexpr float KnockMax = 900.0f;
// The bosses barely budge.
constexpr float BossKnockScale = 0.12f;
constexpr float RageSpeedScale = 1.35f;
constexpr float PainFearTime = 0.7f;
constexpr float CorpseFearTime = 1.2f;
constexpr double CorpseReactRadius = 1100.0;
constexpr float CorpseSuspicion = 0.75f;
constexpr float DeathDirMinLength = 0.0001f;
// Slab test: the inverse of a direction component too small to divide by.
constexpr double SlabInfinity = 3.4e38;
constexpr double SlabMinComponent = 0.0001;

struct FPainVoice
{
    const TCHAR* Base;
    int32 Count;
    float Pitch;
    float Volume;
    float Length;
};

// The explosion and hit-stop fields are read for the three big kinds, so they stay zero elsewhere.
// SwellTime is a divisor in the default branch of EnemyDyingTick: a kind that lands there needs a
// value above zero.
struct FKindDamage
{
    // Null Base: the kind makes no pain sound.
    FPainVoice Pain;
    float PainCooldown;
    const FZDBarkTable* PainLines;
    float PainLineChance;
    // Death animation length for the swelling kinds.
    float SwellTime;
    float ExplosionRadius;
    float ExplosionSelfDamage;
    float PopHitStop;
};

const FKindDamage& KindDamage(EZDEnemyKind Kind)
{
    // Indexed by the enum's value, so the rows must keep the enum's order. Values past FanBoy use
    // the last row. PainLines must not be null even for a kind with no voice, as EnemyTakeDamage
    // dereferences it.
    static const FKindDamage Table[] = {
        /* Bitling */ {{TEXT("SFX_Eep"), 4, 1.0f, 0.7f, 0.12f}, 0.35f, &BarksSmallHurt, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f},
        /* Grunt */ {{TEXT("SFX_Yelp"), 8, 0.95f, 0.9f, 0.4f}, 0.35f, &BarksHurt, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        /* Zapper */ {{TEXT("SFX_Yelp"), 8, 1.25f, 0.9f, 0.4f}, 0.35f, &BarksHurt, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        /* Chonk */
        {{TEXT("SFX_Yelp"), 8, 0.6f, 1.0f, 0.4f}, 0.35f, &BarksChonkHurt, 1.0f, 0.75f, 260.0f, 8.0f, 0.08f},
        /* Zipper */ {{TEXT("SFX_Yelp"), 8, 1.6f, 0.8f, 0.4f}, 0.35f, &BarksZipperHurt, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        /* Boss */ {{TEXT("SFX_Yelp"), 8, 0.42f, 1.0f, 0.8f}, 1.2f, &BarksBossHurt, 0.6f, 1.6f, 550.0f, 0.0f, 0.25f},
        /* FanBoy */ {{nullptr, 0, 0.0f, 0.0f, 0.0f}, 0.0f, &BarksHurt, 1.0f, 1.6f, 550.0f, 0.0f, 0.25f},
    };
    return Table[FMath::Min(uint8(Kind), uint8(EZDEnemyKind::FanBoy))];
}

bool IsBigKind(EZDEnemyKind Kind)
{
    return Kind == EZDEnemyKind::Chonk || Kind == EZDEnemyKind::Boss || Kind == EZDEnemyKind::FanBoy;
}

bool IsBossKind(EZDEnemyKind Kind)
{
    return Kind == EZDEnemyKind::Boss || Kind == EZDEnemyKind::FanBoy;
}

bool IsHeadPart(uint8 Part)
{
    return Part == ZDEnemyPart::Head || Part == ZDEnemyPart::Top;
}

FLinearColor MaterialColor(const UMaterialInstanceDynamic* Material)
{
    FLinearColor Color(1.0f, 1.0f, 1.0f, 1.0f);
    if (Material)
    {
        Material->GetVectorParameterValue(FName(TEXT("Color")), Color);
    }
    return Color;
}

// Index into a list of N by a draw, as min(floor(rand() x N / 32767), N - 1).
int32 RandomIndex(int32 N)
{
    // With N of 5 a draw of 16384 gives 2.5, so 2; a draw of 32767 gives 5 and is held to 4. N
    // must be above zero, as zero gives -1.
    return FMath::Min(int32(float(rand()) * float(N) / 32767.0f), N - 1);
}
}

// Applies one hit: Damage goes to health and knockback, while Impact, in world units, sets how
// wide a hole is chipped. HitVoxel may be out of range, such as -1, when no particular voxel was
// hit; no head bonus applies then, and HitPoint places the chip.
void AZDEnemy::EnemyTakeDamage(const FVector& HitPoint, const FVector& Direction, float Damage, float Impact,
                               int32 HitVoxel)
{
    if (LifeState != 1)
    {
        return;
    }
    UWorld* World = GetWorld();
    AZDGameMode* GameMode = GetZDGameMode(World);
    const bool bOnBody = HitVoxel >= 0 && HitVoxel < Solid.Num();
    const bool bHeadHit = bOnBody && IsHeadPart(VoxelPart[HitVoxel]);

    // The kinds in this test and the next don't overlap, so the triple and the double damage never
    // multiply together.
    if (Kind == EZDEnemyKind::FanBoy && OverheatTime > 0.0f && bHeadHit)
    {
        Damage *= 3.0f;
        if (GameMode)
        {
            GameMode->AddPopup(TEXT("WEAK SPOT!"), HitPoint, ZDColors::Red, 1.1f, true);
        }
    }
    if ((Kind == EZDEnemyKind::Grunt || Kind == EZDEnemyKind::Zapper || Kind == EZDEnemyKind::Boss) && bHeadHit)
    {
        Damage *= 2.0f;
        const USceneComponent* HeadPivot = Pivots.IsValidIndex(ZDEnemyPart::Head) ? Pivots[ZDEnemyPart::Head].Get() : nullptr;
        const FVector Bonk =
            (HeadPivot ? HeadPivot->GetComponentLocation() : GetActorLocation()) + FVector(0.0, 0.0, 8.0 * VoxelSize);
        if (GameMode)
        {
            GameMode->AddPopup(TEXT("BONK!"), Bonk, ZDColors::Gold, 1.3f, true);
        }
        for (int32 Star = 0; Star < 5; ++Star)
        {
            const double Angle = FMath::DegreesToRadians(72.0 * Star);
            AZDFlash::Spawn(World, Bonk + FVector(30.0 * FMath::Cos(Angle), 30.0 * FMath::Sin(Angle), 0.0),
                            ZDColors::Gold, 8.0f, 2.0f, 0.6f, true);
        }
        PlaySfxAt(this, TEXT("SFX_Boing"), Bonk, 0.7f, 0.1f, 1.8f);
    }

    // The hit in voxel units of the body grid.
    FVector Q;
    if (bOnBody)
    {
        const FIntVector Cell = GetVoxelCoords(HitVoxel);
        Q = FVector(Cell.X + 0.5, Cell.Y + 0.5, Cell.Z + 0.5);
    }
    else
    {
        const FVector Local = BodyRoot ? BodyRoot->GetComponentTransform().InverseTransformPosition(HitPoint) : HitPoint;
        // Undoes the body's layout: X and Y are centred on BodyRoot while Z starts at its foot, so
        // a local point of zero becomes the middle of the grid's bottom face.
        Q = Local / double(VoxelSize) + FVector(DimX * 0.5, DimY * 0.5, 0.0);
    }

    // At the minimum of 0.6 a chip centred on a cell takes just that cell, since the centres next
    // to it are 1 away. Larger impacts take a ball of cells.
    const double ChipRadius = FMath::Max(Impact / VoxelSize, MinChipRadius);
    const double ChipRadiusSquared = ChipRadius * ChipRadius;
    const FVector Travel = Direction.GetSafeNormal();
    AZDDebrisSystem* Debris = AZDDebrisSystem::Get(World);
    bool bChipped = false;
    bool bAnyLeft = false;
    for (int32 Index = 0; Index < Solid.Num(); ++Index)
    {
        if (!Solid[Index])
        {
            continue;
        }
        const FIntVector Cell = GetVoxelCoords(Index);
        if (FVector::DistSquared(FVector(Cell.X + 0.5, Cell.Y + 0.5, Cell.Z + 0.5), Q) > ChipRadiusSquared)
        {
            bAnyLeft = true;
            continue;
        }
        if (Debris)
        {
            // Drawn in this order: the scatter, then the speed along the hit.
            const FVector Scatter = RandomUnitVector() * 160.0;
            const double Along = RandomInRange(200.0f, 500.0f);
            const FVector Velocity = Scatter + Travel * Along + FVector(0.0, 0.0, 250.0);
            const UMaterialInstanceDynamic* Material = Mats.IsValidIndex(VoxelSlot[Index]) ? Mats[VoxelSlot[Index]].Get() : nullptr;
            Debris->Spawn(EnemyVoxelWorldPoint(Index), Velocity, VoxelSize, MaterialColor(Material));
        }
        Solid[Index] = 0;
        bChipped = true;
    }
    if (bChipped)
    {
        RefreshEnemyInstances();
    }

    Flash = 1.0f;
    Squash = 1.0f;
    Health -= Damage;
    // bChipped matters here: a body whose grid was empty before the hit also leaves bAnyLeft
    // false, and then health alone decides.
    if (bChipped && !bAnyLeft)
    {
        // Nothing left to stand on: a body chipped to its last voxel is dead whatever its health.
        Health = FMath::Min(Health, 0.0f);
    }

    if (bUnaware && Health > 0.0f)
    {
        EnemyBecomeAlert(true);
    }

    // Damage already carries the head multiplier. A hit of 10 against 40 full health gives 150 +
    // 250 = 400, or 48 for a boss, whose scale is applied after the cap.
    const float Knock = FMath::Min(Damage * KnockPerHealth / MaxHealth + KnockBase, KnockMax) *
                        (IsBossKind(Kind) ? BossKnockScale : 1.0f);
    KnockVelocity += Direction.GetSafeNormal2D() * double(Knock);

    // bEnraged makes this happen once, which matters because Speed is multiplied in place. The
    // test for health above zero keeps a killing blow from announcing a fury. The fan boss has its
    // own switch in FanBoyAttack.
    if (Kind == EZDEnemyKind::Boss && !bEnraged && Health < MaxHealth * 0.5f && Health > 0.0f)
    {
        bEnraged = true;
        Speed *= RageSpeedScale;
        if (Mats.IsValidIndex(ZDEnemySlot::Accent) && Mats[ZDEnemySlot::Accent])
        {
            Mats[ZDEnemySlot::Accent]->SetVectorParameterValue(TEXT("Color"), ZDColors::Ice);
        }
        if (GameMode)
        {
            GameMode->AddBanner(TEXT("THE OVERLORD IS FURIOUS!"), ZDColors::Red, 2.5f, true);
        }
        PlayVoiceVariant(this, TEXT("SFX_Scream"), 5, GetActorLocation(), 0.45f, 1.0f, 1.5f);
    }

    if (Health <= 0.0f)
    {
        EnemyDie(Travel);
        return;
    }

    FearTime = FMath::Max(FearTime, PainFearTime);
    const FKindDamage& Data = KindDamage(Kind);
    EnemySayBark(*Data.PainLines, Data.PainLineChance);
    if (VoiceCooldown <= 0.0f && Data.Pain.Base)
    {
        VoiceCooldown = Data.PainCooldown;
        PlayVoiceVariant(this, Data.Pain.Base, Data.Pain.Count, GetActorLocation(), Data.Pain.Pitch, Data.Pain.Volume,
                         Data.Pain.Length);
    }
}

// Starts the death without destroying anything yet. LifeState changes first, StateTime restarts
// because EnemyDyingTick measures its stages from it, and DeathDir keeps the direction of the
// killing hit for the debris and for the Zipper's drift.
void AZDEnemy::EnemyDie(const FVector& Direction)
{
    LifeState = 2;
    StateTime = 0.0f;
    DeathDir = Direction.Size() < DeathDirMinLength ? FVector::ZeroVector : Direction.GetSafeNormal();
    if (Capsule)
    {
        // Shots and the player pass through the dying body.
        Capsule->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    }
    UWorld* World = GetWorld();
    const FVector Body = EnemyLocation();
    if (AZDGameMode* GameMode = GetZDGameMode(World))
    {
        GameMode->AddScore(Points, Body);
    }

    for (TActorIterator<AZDEnemy> It(World); It; ++It)
    {
        AZDEnemy* Other = *It;
        if (Other == this || Other->LifeState != 1 || FVector::Dist(Other->EnemyLocation(), Body) > CorpseReactRadius)
        {
            continue;
        }
        // An unaware enemy reacts if it has a clear line to the body: it grows suspicious of that
        // spot but isn't alerted outright. The alert ones, handled below, take fright with no
        // sight test.
        if (Other->bUnaware)
        {
            FHitResult Hit;
            const FCollisionQueryParams Params(TEXT("ZDCorpse"), false, this);
            if (!World->LineTraceSingleByChannel(Hit, Other->EnemyLocation(), Body, ECC_Visibility, Params))
            {
                Other->Suspicion = FMath::Max(Other->Suspicion, CorpseSuspicion);
                Other->FocusPoint = Body;
                Other->BarkCooldown = 0.0f;
                Other->EnemySayBark(BarksSuspicious, 1.0f);
            }
            continue;
        }
        Other->FearTime = FMath::Max(Other->FearTime, CorpseFearTime);
        // Grunts always panic, and each Zapper decides by its own draw. The others, along with
        // Zappers that stay, may at most say a line.
        const bool bFlees =
            Other->Kind == EZDEnemyKind::Grunt || (Other->Kind == EZDEnemyKind::Zapper && rand() >= 16384);
        if (bFlees)
        {
            Other->BarkCooldown = 0.0f;
            Other->PanicTime = RandomInRange(1.8f, 3.0f);
            Other->EnemySayBark(BarksPanic, 1.0f);
        }
        else if (Other->Kind == EZDEnemyKind::Bitling)
        {
            Other->EnemySayBark(BarksSmallHurt, 0.3f);
        }
        else if (Other->Kind != EZDEnemyKind::Boss)
        {
            Other->EnemySayBark(BarksPanic, 0.4f);
        }
    }

    switch (Kind)
    {
    case EZDEnemyKind::Bitling:
        PlayVoiceVariant(this, TEXT("SFX_Eep"), 4, Body, 1.2f, 0.8f, 0.12f);
        break;
    case EZDEnemyKind::Grunt:
    case EZDEnemyKind::Zapper:
        PlayVoiceVariant(this, TEXT("SFX_Scream"), 5, Body, Kind == EZDEnemyKind::Grunt ? 1.0f : 1.2f, 1.0f, 0.7f);
        if (AZDGameMode* GameMode = GetZDGameMode(World))
        {
            GameMode->HitStop(0.05f);
        }
        break;
    case EZDEnemyKind::Chonk:
        PlaySfxAt(this, TEXT("SFX_Inflate"), Body, 1.0f, 0.05f, 1.0f);
        break;
    case EZDEnemyKind::Zipper:
        PlaySfxAt(this, TEXT("SFX_Deflate"), Body, 0.9f, 0.08f, 1.0f);
        break;
    case EZDEnemyKind::Boss:
    case EZDEnemyKind::FanBoy:
        PlaySfxAt(this, TEXT("SFX_Inflate"), Body, 1.0f, 0.0f, 0.5f);
        PlayVoiceVariant(this, TEXT("SFX_Scream"), 5, Body, 0.4f, 1.0f, 2.0f);
        break;
    }
}

void AZDEnemy::EnemyDyingTick(float DeltaTime)
{
    const float S = StateTime;
    switch (Kind)
    {
    case EZDEnemyKind::Bitling:
        if (S > 0.04f)
        {
            EnemyPop();
        }
        return;
    case EZDEnemyKind::Grunt:
    case EZDEnemyKind::Zapper:
        if (S < 0.22f)
        {
            if (BodyRoot)
            {
                BodyRoot->SetRelativeScale3D(S < 0.1f ? FVector(1.35, 1.35, 0.6) : FVector(0.75, 0.75, 1.45));
            }
            return;
        }
        EnemyPop();
        return;
    case EZDEnemyKind::Zipper:
    {
        const double Swirl = 14.0 * S;
        // The 650 part turns at 14 radians a second, which makes loops of about 46 units radius
        // (650 / 14), while the body drifts 200 a second along DeathDir and sinks 160 on top of
        // that. It moves without a sweep, so walls don't stop it.
        AddActorWorldOffset(DeltaTime * FVector(200.0 * DeathDir.X + 650.0 * FMath::Cos(Swirl),
                                                200.0 * DeathDir.Y + 650.0 * FMath::Sin(Swirl),
                                                200.0 * DeathDir.Z - 160.0),
                            false);
        AddActorWorldRotation(FRotator(0.0f, 900.0f * DeltaTime, 0.0f));
        if (Pivots.IsValidIndex(ZDEnemyPart::Top) && Pivots[ZDEnemyPart::Top])
        {
            Pivots[ZDEnemyPart::Top]->AddLocalRotation(FRotator(0.0f, 2500.0f * DeltaTime, 0.0f));
        }
        // Down on the floor, or out of time.
        if (S > 1.0f || GetActorLocation().Z < HalfHeight)
        {
            EnemyPop();
        }
        return;
    }
    default:
    {
        const float K = FMath::Clamp(S / KindDamage(Kind).SwellTime, 0.0f, 1.0f);
        const float C = FMath::Sin(40.0f * S);
        if (BodyRoot)
        {
            // Growth goes with the square of K and the wobble with K, opposite in X and Y so the
            // body jiggles. Halfway through, each axis is about 1.19 with a wobble of at most
            // 0.03; at the end it is 1.75 with up to 0.06.
            BodyRoot->SetRelativeScale3D(FVector(1.0f + K * (0.75f * K + 0.06f * C), 1.0f + K * (0.75f * K - 0.06f * C),
                                                 1.0f + K * (0.75f * K + 0.03f * C)));
        }
        Flash = K;
        if (K >= 1.0f)
        {
            EnemyPop();
        }
        return;
    }
    }
}

void AZDEnemy::EnemyPop()
{
    UWorld* World = GetWorld();
    const bool bBig = IsBigKind(Kind);
    const FVector L = EnemyLocation();

    if (AZDDebrisSystem* Debris = AZDDebrisSystem::Get(World))
    {
        // The Grunt's cap flies off in one piece.
        const bool bCapFlies = Kind == EZDEnemyKind::Grunt;
        // One draw for the whole cap, made before the loop: with a draw per voxel its cubes would
        // drift apart.
        const double CapA = bCapFlies ? RandomInRange(-150.0f, 150.0f) : 0.0;
        const double CapB = bCapFlies ? RandomInRange(-150.0f, 150.0f) : 0.0;
        const double M = bBig ? 1.8 : 1.0;
        for (int32 Index = 0; Index < Solid.Num(); ++Index)
        {
            if (!Solid[Index])
            {
                continue;
            }
            const FVector Point = EnemyVoxelWorldPoint(Index);
            FVector Velocity;
            if (bCapFlies && VoxelPart[Index] == ZDEnemyPart::Top)
            {
                Velocity = FVector(250.0 * DeathDir.X + CapA, 250.0 * DeathDir.Y + CapB, 250.0 * DeathDir.Z + 950.0);
            }
            else
            {
                const double Along = RandomInRange(100.0f, 400.0f);
                const double Out = RandomInRange(150.0f, 550.0f);
                const double Up = RandomInRange(250.0f, 650.0f);
                // M strengthens the burst of the big kinds but not the random lift, so 150 to 550
                // outward becomes 270 to 990. DeathDir may be zero, and then the burst has no
                // preferred side.
                Velocity = M * (Along * DeathDir + Out * (Point - L).GetSafeNormal()) + FVector(0.0, 0.0, Up);
            }
            const UMaterialInstanceDynamic* Material = Mats.IsValidIndex(VoxelSlot[Index]) ? Mats[VoxelSlot[Index]].Get() : nullptr;
            Debris->Spawn(Point, Velocity, VoxelSize, MaterialColor(Material));
        }
    }

    PlaySfxAt(this, TEXT("SFX_Pop"), L, 1.0f, 0.15f, bBig ? 0.6f : (Kind == EZDEnemyKind::Bitling ? 1.5f : 1.0f));
    PlaySfxAt(this, TEXT("SFX_Crumble"), L, 0.7f, 0.15f, 1.0f);
    AZDFlash::Spawn(World, L, BodyColor, 20.0f, bBig ? 320.0f : 140.0f, bBig ? 0.35f : 0.22f, true);

    const FKindDamage& Data = KindDamage(Kind);
    if (AZDGameMode* GameMode = GetZDGameMode(World))
    {
        FString Word = PopWords[RandomIndex(NumPopWords)];
        if (const AZDCharacter* Player = Cast<AZDCharacter>(UGameplayStatics::GetPlayerPawn(this, 0)))
        {
            // Uses the weapon held at the moment of the pop, which may differ from the one that
            // killed. If it has callouts, one replaces the general word when the draw falls below
            // 0.65; otherwise that word stays.
            const TArray<const TCHAR*>& Callouts = GetWeaponDef(Player->CurrentWeapon).Callouts;
            if (Callouts.Num() > 0 && ZDRandUnit() < 0.65f)
            {
                Word = Callouts[RandomIndex(Callouts.Num())];
            }
        }
        GameMode->AddPopup(Word, L + FVector(0.0, 0.0, HalfHeight), BodyColor, bBig ? 1.5f : 1.0f, true);
        if (bBig)
        {
            GameMode->HitStop(Data.PopHitStop);
        }
    }
    if (bBig)
    {
        // LifeState is already 2, so if this blast reaches the enemy itself, EnemyTakeDamage
        // ignores it. It comes before Destroy because the actor is passed along.
        AZDCharacter::Explode(World, L, Data.ExplosionRadius, 3.0f, BodyColor, Data.ExplosionSelfDamage, this);
    }
    Destroy();
}

// Tests a shot against the cubes as they are posed, not against the capsule. Dir must have length
// 1, so that distances along it are world units. The two outputs are written on a hit and left
// alone otherwise.
bool AZDEnemy::EnemyShotHitTest(const FVector& Start, const FVector& Dir, float MaxDistance, float& OutDistance,
                                int32& OutVoxelIndex) const
{
    if (LifeState != 1)
    {
        return false;
    }
    const FVector Center = EnemyLocation();
    const double Along = FVector::DotProduct(Center - Start, Dir);
    // Cheap rejection by a sphere round the enemy: with BoundRadius 100, a ray that passes the
    // centre at 120 is dropped before the cubes are looked at. BoundRadius must therefore cover
    // the parts in their poses, or shots at what sticks out miss.
    if (Along < -BoundRadius || Along > BoundRadius + MaxDistance ||
        FVector::Dist(Center, Start + Along * Dir) > BoundRadius)
    {
        return false;
    }

    const double Half = VoxelSize * 0.5;
    double Best = MaxDistance;
    int32 BestIndex = INDEX_NONE;
    for (const FZDEnemyPart& Group : Parts)
    {
        if (!Group.Component)
        {
            continue;
        }
        // With the scale kept in the direction, the ray parameter means world units still.
        const FTransform& ToWorld = Group.Component->GetComponentTransform();
        const FVector Origin = ToWorld.InverseTransformPosition(Start);
        const FVector Local = ToWorld.InverseTransformVector(Dir);
        FVector Inverse;
        for (int32 Axis = 0; Axis < 3; ++Axis)
        {
            // For a ray parallel to a pair of faces the huge value decides by sign. An origin
            // between the faces gives one hugely negative and one hugely positive parameter, so
            // the axis sets no limit; an origin outside gives two of the same sign, and the cube
            // is missed.
            Inverse[Axis] = FMath::Abs(Local[Axis]) <= SlabMinComponent ? SlabInfinity : 1.0 / Local[Axis];
        }
        for (int32 Instance = 0; Instance < Group.LocalPositions.Num(); ++Instance)
        {
            const FVector& Cube = Group.LocalPositions[Instance];
            double Entry = -SlabInfinity;
            double Exit = SlabInfinity;
            for (int32 Axis = 0; Axis < 3; ++Axis)
            {
                const double T0 = (Cube[Axis] - Half - Origin[Axis]) * Inverse[Axis];
                const double T1 = (Cube[Axis] + Half - Origin[Axis]) * Inverse[Axis];
                Entry = FMath::Max(Entry, FMath::Min(T0, T1));
                Exit = FMath::Min(Exit, FMath::Max(T0, T1));
            }
            // Passes when the ray is inside all three slabs at once, the cube isn't wholly behind
            // the start, and it is entered nearer than the best so far. Best starts at
            // MaxDistance, which also sets the range limit. A start inside a cube counts as
            // distance 0.
            if (Exit >= FMath::Max(Entry, 0.0) && Entry < Best)
            {
                Best = FMath::Max(Entry, 0.0);
                // LocalPositions and VoxelIndices run in parallel; this turns the drawn cube back
                // into an index into the body grid.
                BestIndex = Group.VoxelIndices[Instance];
            }
        }
    }
    if (BestIndex == INDEX_NONE)
    {
        return false;
    }
    OutDistance = float(Best);
    OutVoxelIndex = BestIndex;
    return true;
}

FVector AZDEnemy::EnemyLocation() const
{
    const USceneComponent* Root = GetRootComponent();
    return Root ? Root->GetComponentLocation() : FVector::ZeroVector;
}
