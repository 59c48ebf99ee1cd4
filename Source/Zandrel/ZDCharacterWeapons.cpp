/*
 * Fires the current gun, handles weapon switch requests, dresses the gun model and supplies the
 * trace and hit steps that other shot code can share. FireWeapon spends ammunition, then for each
 * pellet either launches a projectile or alternates ShotTrace and ApplyShotHit until the shot is
 * used up, and finally adds noise, sound, kick and recoil. ShotTrace finds the nearest thing hit
 * without changing it, while ApplyShotHit does the damage or carving. The caller keeps the firing
 * rate: FireWeapon sets FireCooldown but does not test it.
 */
#include "ZDCharacter.h"

#include "Camera/CameraComponent.h"
#include "CollisionQueryParams.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "ZDDebrisSystem.h"
#include "ZDEnemy.h"
#include "ZDFlash.h"
#include "ZDProjectile.h"
#include "ZDTracer.h"
#include "ZDVoxelVolume.h"
#include "ZDWeapons.h"
#include "Zandrel.h"

#include <cmath>
#include <cstdlib>

namespace
{
constexpr float ShotRange = 20000.0f;
constexpr int32 CarveDebrisBudget = 70;
constexpr int32 ConfettiPieces = 26;
constexpr float DegToRad = 0.017453292f;
constexpr int32 ConfettiColorCount = UE_ARRAY_COUNT(ConfettiPalette);

float RandIn(float A, float B)
{
    const int32 R = rand() & 32767;
    return A + float(R) * (B - A) / 32767.0f;
}

// The top draw of 32767 scales to N itself, one past the last index, so Min folds it back: with N
// = 7 it yields 6.
int32 RandIndexBelow(int32 N)
{
    const int32 R = rand() & 32767;
    return FMath::Min(int32(float(R) * float(N) / 32767.0f), N - 1);
}

// The static name is built on the first call and reused by later traces.
const FName& ShotTraceTag()
{
    static const FName Tag(TEXT("ZDShot"));
    return Tag;
}

// Furthest forward point of the gun model, never behind the gun root.
float GunFront(const FZDWeaponDef& Weapon)
{
    float Front = 0.0f;
    for (const FZDGunBox& Box : Weapon.Shape)
    {
        // The centre plus half the length is a box's front face: a box at X 20 with length 30 ends
        // at 35.
        Front = FMath::Max(Front, float(Box.Center.X + Box.Size.X * 0.5));
    }
    return Front;
}

// Slots 0 and 1 follow the weapon's own colours; 3 and any unlisted value fall through to the near
// black.
FLinearColor SlotColor(const FZDWeaponDef& Weapon, uint8 Slot)
{
    switch (Slot)
    {
    case 0:
        return Weapon.Color;
    case 1:
        return Weapon.AccentColor;
    case 2:
        return ZDColors::Ice;
    default:
        return FLinearColor(0.05f, 0.05f, 0.08f, 1.0f);
    }
}

// The first owned weapon, searching down from the last, that can still fire; -1 when none.
int32 FindLoadedWeapon(int32 OwnedWeapons, const TArray<int32>& Ammo)
{
    // OwnedWeapons holds one bit per weapon: a value of 5 means weapons 0 and 2, and 2 is tried
    // first. A negative MaxAmmo marks a gun that needs no ammunition.
    for (int32 Index = ZDWeaponCount - 1; Index >= 0; --Index)
    {
        if ((OwnedWeapons & (1 << Index)) == 0)
        {
            continue;
        }
        const bool bUnlimited = GetWeaponDef(Index).MaxAmmo < 0;
        if (bUnlimited || (Index < Ammo.Num() && Ammo[Index] > 0))
        {
            return Index;
        }
    }
    return -1;
}
}

void SpawnNoodleTracer(UWorld* World, const FVector& Muzzle, const FVector& End, const FVector& Dir,
                       const FLinearColor& Color)
{
    const FVector Span = End - Muzzle;
    const float Length = float(Span.Size());
    // About one segment per 60 units, rounded: 600 units give 10, while 100 would give 2 and is
    // raised to 4.
    const int32 Segments = FMath::Clamp(int32(std::floor(Length / 60.0f + 0.5f)), 4, 60);
    // For a shot straight up or down the cross product is zero, and GetSafeNormal keeps it zero.
    // Lift is then zero as well, and the beam is drawn straight.
    const FVector Side = FVector::CrossProduct(Dir, FVector(0.0, 0.0, 1.0)).GetSafeNormal();
    const FVector Lift = FVector::CrossProduct(Side, Dir);
    FVector Previous = Muzzle;
    for (int32 K = 1; K <= Segments; ++K)
    {
        const float T = float(K) / float(Segments);
        const float Fade = FMath::Min(8.0f * T, 1.0f);
        // The waves run on T * Length, the distance travelled, so their length in units is the
        // same for short and long beams. Fade is zero at the muzzle, which cancels the cosine's
        // offset there.
        const FVector Point = Muzzle + Span * T + Side * (10.0f * Fade * std::sin(T * Length / 90.0f)) +
                              Lift * (6.0f * Fade * std::cos(T * Length / 140.0f));
        AZDTracer::Spawn(World, Previous, Point, Color, 4.0f, 0.3f);
        Previous = Point;
    }
}

void AZDCharacter::FireWeapon()
{
    // Refused during the first part of a swap, before ammunition or cooldown is touched.
    if (SwapAlpha > 0.5f)
    {
        return;
    }
    const FZDWeaponDef& W = GetWeaponDef(CurrentWeapon);
    if (W.MaxAmmo >= 0)
    {
        if (!Ammo.IsValidIndex(CurrentWeapon) || Ammo[CurrentWeapon] <= 0)
        {
            PlaySfx(this, TEXT("SFX_Empty"), 0.6f, 0.06f, 1.0f);
            // The short cooldown spaces out the empty clicks for callers that wait on it. The gun
            // found next cannot be the current one, as that has no rounds left.
            FireCooldown = 0.25f;
            const int32 Loaded = FindLoadedWeapon(OwnedWeapons, Ammo);
            if (Loaded >= 0)
            {
                SwitchWeapon(Loaded);
            }
            return;
        }
        // One round pays for the whole shot, however many pellets it has.
        --Ammo[CurrentWeapon];
    }
    FireCooldown = W.FireInterval;
    bFireQueued = false;

    UWorld* World = GetWorld();
    const FVector Eye = Camera->GetComponentLocation();
    const FVector Forward = Camera->GetForwardVector();
    // Past half aim the effects start just below the middle of the view; from the hip they start
    // at the front of the gun model, which moves with GunRoot. Hitscan traces start at the eye in
    // either case.
    const FVector Muzzle = AimAlpha > 0.5f
                               ? Eye + 40.0 * Forward - 6.0 * Camera->GetUpVector()
                               : GunRoot->GetComponentTransform().TransformPosition(FVector(GunFront(W), 0.0, 1.0));
    const FVector Velocity = GetVelocity();

    bool bHitEnemy = false;
    for (int32 Pellet = 0; Pellet < W.Pellets; ++Pellet)
    {
        // Aiming removes the hip share of the spread: with HipSpread 4 and SpreadDeg 1 the cone is
        // 5 degrees from the hip, 3 at half aim and 1 at full aim.
        const float ConeDeg = (1.0f - AimAlpha) * W.HipSpread + W.SpreadDeg;
        const FVector Dir = ConeDeg > 0.0f ? FMath::VRandCone(Forward, ConeDeg * DegToRad) : Forward;

        if (W.bProjectile)
        {
            // The muzzle sits off the line of sight, so the eye's trace first finds the point
            // under the crosshair and the projectile is launched from the muzzle toward it. With
            // nothing hit, a point at full range serves instead.
            const FZDShotHit Aim = ShotTrace(World, Eye, Dir, ShotRange, this, nullptr);
            const FVector AimPoint = Aim.bHit ? Aim.Location : Eye + ShotRange * Dir;
            const FVector ToAim = AimPoint - Muzzle;
            const FVector Launch = ToAim.Size() < 0.0001 ? FVector::ZeroVector : ToAim.GetUnsafeNormal();
            AZDProjectile::SpawnProjectile(World, W.Projectile, Muzzle, Launch * W.ProjectileSpeed + 0.25 * Velocity,
                                           this);
            continue;
        }

        FVector End = Eye + ShotRange * Dir;
        FVector Start = Eye;
        TArray<AZDEnemy*> Skip;
        // Pierce counts the extra traces after the first: a Pierce of 2 allows three hits. Walls
        // use up a pass just as enemies do.
        for (int32 Pass = 0; Pass <= W.Pierce; ++Pass)
        {
            const FZDShotHit Hit = ShotTrace(World, Start, Dir, ShotRange, this, &Skip);
            if (!Hit.bHit)
            {
                break;
            }
            End = Hit.Location;
            ApplyShotHit(World, Hit, Dir, W.Damage, W.Impact);
            if (Hit.HitEnemy)
            {
                // Without this entry the next pass could strike the same enemy again from inside
                // its body.
                Skip.Add(Hit.HitEnemy);
                bHitEnemy = true;
            }
            AZDFlash::Spawn(World, Hit.Location, W.Color, 6.0f, 1.2f * W.Impact, 0.1f, true);
            // Starts the next trace 2 units beyond the point just hit, rather than on that same
            // surface.
            Start = Hit.Location + 2.0 * Dir;
            if (W.Pierce == 0)
            {
                break;
            }
        }
        // A piercing beam stopped right in front of the eye is drawn full length instead.
        if (W.Pierce > 0 && FVector::Dist(End, Eye) <= 100.0)
        {
            End = Eye + ShotRange * Dir;
        }

        if (W.Pellets > 1)
        {
            AZDTracer::Spawn(World, Muzzle, End, ConfettiPalette[RandIndexBelow(ConfettiColorCount)], 1.2f, 0.08f);
        }
        else if (W.Pierce > 0)
        {
            SpawnNoodleTracer(World, Muzzle, End, Dir, W.Color);
        }
        else
        {
            AZDTracer::Spawn(World, Muzzle, End, W.Color, 3.0f, 0.07f);
        }
    }

    if (W.Pellets > 1)
    {
        if (AZDDebrisSystem* Debris = AZDDebrisSystem::Get(World))
        {
            for (int32 Piece = 0; Piece < ConfettiPieces; ++Piece)
            {
                const FVector Dir = FMath::VRandCone(Forward, 0.35f);
                const float Speed = RandIn(500.0f, 1300.0f);
                // Adding the player's velocity keeps the burst moving along with a running player.
                const FVector PieceVelocity = Dir * Speed + Velocity;
                const FLinearColor& PieceColor = ConfettiPalette[RandIndexBelow(ConfettiColorCount)];
                const float Size = RandIn(2.5f, 4.5f);
                Debris->Spawn(Muzzle, PieceVelocity, Size, PieceColor);
            }
        }
    }

    if (bHitEnemy)
    {
        HitMarker = 1.0f;
        PlaySfx(this, TEXT("SFX_Pickup"), 0.25f, 0.05f, 2.4f);
    }
    AZDFlash::Spawn(World, Muzzle, W.Color, 4.0f, 6.0f * W.Kick + 22.0f, 0.06f, true);
    const USceneComponent* Root = GetRootComponent();
    // Enemies hear the shot from the player's position, not from where it lands, and a miss is as
    // loud as a hit. The clamp keeps the index inside the table of five radii.
    AZDEnemy::EnemyHearNoise(World, Root ? Root->GetComponentLocation() : GetActorLocation(),
                             GunfireNoiseRadius[FMath::Clamp(CurrentWeapon, 0, 4)]);
    PlaySfx(this, W.FireSound, 0.55f, 0.07f, W.SoundPitch);

    // The cap keeps quick fire from piling up kick without end.
    GunKick = FMath::Min(GunKick + W.Kick, 3.0f);
    AddShake(W.Shake);
    // Full aim leaves a fifth of the recoil, half aim 0.6. Pitch draws share one sign, while yaw
    // can go to either side.
    const float RecoilScale = 1.0f - 0.8f * AimAlpha;
    RecoilPitch += RandIn(0.7f, 1.0f) * W.Recoil * RecoilScale;
    RecoilYaw += RandIn(-0.3f, 0.3f) * W.Recoil * RecoilScale;
}

// Only records the request in PendingWeapon; CurrentWeapon stays as it is here. The range checks
// come before the shift, so the bit test does not shift by a negative index.
void AZDCharacter::SwitchWeapon(int32 Index)
{
    if (Index < 0 || Index >= ZDWeaponCount || (OwnedWeapons & (1 << Index)) == 0 || Index == CurrentWeapon ||
        Health <= 0.0f)
    {
        return;
    }
    PendingWeapon = Index;
    PlaySfx(this, TEXT("SFX_WeaponSwap"), 0.5f, 0.06f, 1.0f);
}

// Reuses the existing components: part N takes box N of the Shape, and parts without a box are
// hidden. Boxes beyond the number of GunParts are not shown, so GunParts has to cover the longest
// Shape.
void AZDCharacter::ApplyWeaponModel()
{
    const FZDWeaponDef& W = GetWeaponDef(CurrentWeapon);
    for (int32 Index = 0; Index < GunParts.Num(); ++Index)
    {
        UStaticMeshComponent* Part = GunParts[Index];
        if (!Part)
        {
            continue;
        }
        if (!W.Shape.IsValidIndex(Index))
        {
            Part->SetVisibility(false);
            continue;
        }
        const FZDGunBox& Box = W.Shape[Index];
        const bool bDark = Box.ColorSlot == 3;
        // The part may have been hidden by a gun with fewer boxes, so it has to be shown again.
        Part->SetVisibility(true);
        Part->SetRelativeLocation(Box.Center);
        // The engine cube is 100 units on a side.
        Part->SetRelativeScale3D(Box.Size * 0.01);
        UMaterialInstanceDynamic* Material =
            MakeVoxelMaterial(this, SlotColor(W, Box.ColorSlot), bDark ? 1.0f : 4.0f);
        if (Material)
        {
            Material->SetScalarParameterValue(FName(TEXT("FillGlow")), bDark ? 0.02f : 0.25f);
            Part->SetMaterial(0, Material);
        }
    }
}

// Returns the nearest hit of world or enemy, or a result with bHit false when nothing is met or
// World is null. Dir has to be a unit vector, because distances are multiplied straight onto it.
FZDShotHit AZDCharacter::ShotTrace(UWorld* World, const FVector& Start, const FVector& Dir, float Length,
                                   const AActor* Ignore, const TArray<AZDEnemy*>* Skip)
{
    FZDShotHit Result;
    if (!World)
    {
        return Result;
    }

    FCollisionQueryParams Params(ShotTraceTag(), false, Ignore);
    FHitResult WorldHit;
    float Limit = Length;
    if (World->LineTraceSingleByChannel(WorldHit, Start, Start + Dir * Length, ECC_Visibility, Params) &&
        WorldHit.bBlockingHit)
    {
        Result.bHit = true;
        Result.Location = WorldHit.ImpactPoint;
        Result.Normal = WorldHit.ImpactNormal;
        Result.Distance = WorldHit.Distance;
        Result.HitActor = WorldHit.GetActor();
        // The wall's distance becomes the limit for the enemy tests, so an enemy behind it is not
        // hit.
        Limit = WorldHit.Distance;
    }

    // Enemy capsules ignore visibility; shots meet their voxel bodies instead, the nearest first.
    for (TActorIterator<AZDEnemy> It(World); It; ++It)
    {
        AZDEnemy* Enemy = *It;
        if (!Enemy || (Skip && Skip->Contains(Enemy)))
        {
            continue;
        }
        float Distance = 0.0f;
        int32 Voxel = -1;
        if (Enemy->EnemyShotHitTest(Start, Dir, Limit, Distance, Voxel))
        {
            Result.bHit = true;
            Result.HitEnemy = Enemy;
            // Clears the wall found earlier, so that at most one of HitActor and HitEnemy is set
            // and ApplyShotHit can tell the cases apart.
            Result.HitActor = nullptr;
            Result.VoxelIndex = Voxel;
            Result.Normal = -Dir;
            Result.Distance = Distance;
            Result.Location = Start + Dir * Distance;
            // Each success overwrites Result without comparing distances, so the limit must
            // shrink: after a hit at 650 units, a later enemy counts if it is hit within 650.
            Limit = Distance;
        }
    }
    return Result;
}

// An enemy takes the damage and a voxel volume is carved with Impact as the radius; any other
// actor is left alone. Damage plays no part in the carving.
void AZDCharacter::ApplyShotHit(UWorld* World, const FZDShotHit& Hit, const FVector& Dir, float Damage, float Impact)
{
    if (!Hit.bHit)
    {
        return;
    }
    if (Hit.HitEnemy)
    {
        Hit.HitEnemy->EnemyTakeDamage(Hit.Location, Dir, Damage, Impact, Hit.VoxelIndex);
        return;
    }
    // Door panels are voxel volumes too, so shots carve them like walls.
    AZDVoxelVolume* Volume = Cast<AZDVoxelVolume>(Hit.HitActor);
    if (!Volume)
    {
        return;
    }
    // Centred 4 units along the shot, past the surface. The crumble sound needs something to have
    // been removed, and even then plays for about a third of hits, so quick fire does not stack
    // it.
    const int32 Removed = Volume->Carve(Hit.Location + 4.0 * Dir, Impact, Dir, CarveDebrisBudget);
    if (Removed > 0 && ZDRandUnit() < 0.35f)
    {
        PlaySfxAt(World, TEXT("SFX_Crumble"), Hit.Location, 0.35f, 0.2f, 1.0f);
    }
}
