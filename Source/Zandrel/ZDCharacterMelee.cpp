/*
 * Resolves the player's melee swings, builds the baton or sword from coloured cubes and carries
 * out the explosion shared by other weapons. A swing picks its figures by bHasSword, strikes the
 * active enemies within reach, view cone and clear sight, and then separately traces for a voxel
 * wall to carve. Both swings and explosions first gather enemies as weak pointers, because damage
 * can change the set of living enemies while the list is being worked through. The model reads
 * bHasSword when it is built, so it has to be rebuilt after that flag changes.
 */
#include "ZDCharacter.h"

#include "Camera/CameraComponent.h"
#include "CollisionQueryParams.h"
#include "Components/SceneComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/HitResult.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "Kismet/GameplayStatics.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "ZDDebrisSystem.h"
#include "ZDEnemy.h"
#include "ZDFlash.h"
#include "ZDGameMode.h"
#include "ZDLevel.h"
#include "ZDVoxelVolume.h"
#include "Zandrel.h"

#include <cstdlib>

namespace
{
// One set of numbers per melee weapon, so MeleeAttack runs the same steps for both. Distances are
// in world units, Cooldown is in seconds, and the two pitches belong to the swing sound and the
// wall hit sound.
struct FZDMeleeFigures
{
    float Cooldown;
    float Reach;
    float SwingPitch;
    float Damage;
    float Knock;
    float CarveRadius;
    float WallPitch;
};

constexpr FZDMeleeFigures BatonFigures{0.5f, 180.0f, 1.2f, 1.0f, 16.0f, 17.0f, 2.6f};
constexpr FZDMeleeFigures SwordFigures{0.38f, 210.0f, 1.8f, 2.5f, 26.0f, 22.0f, 1.6f};

constexpr float SneakDamage = 99999.0f;
constexpr float SneakKnock = 30.0f;
// Cosine of the widest angle off the view a swing still reaches.
constexpr float SwingConeCos = 0.45f;

// A cube of the model, placed by its centre relative to MeleeRoot with its full size in units. The
// parts are laid out along X: the sword's blade spans 30 - 22 to 30 + 22, so 8 to 52, and the tip
// starts at 52.
struct FZDMeleeBox
{
    FVector Location;
    FVector Size;
    FLinearColor Color;
    float EdgeGlow;
};

const FZDMeleeBox BatonBoxes[] = {
    {FVector(0.0, 0.0, 0.0), FVector(12.0, 4.0, 4.0), FLinearColor(0.22f, 0.22f, 0.26f, 1.0f), 1.0f},
    {FVector(28.0, 0.0, 0.0), FVector(44.0, 4.5, 4.5), FLinearColor(0.05f, 0.05f, 0.07f, 1.0f), 2.0f},
    {FVector(51.0, 0.0, 0.0), FVector(2.0, 5.0, 5.0), FLinearColor(0.7f, 0.72f, 0.78f, 1.0f), 3.0f},
    {FVector(14.0, 0.0, 0.0), FVector(1.5, 5.0, 5.0), ZDColors::Gold, 3.0f},
};

const FZDMeleeBox SwordBoxes[] = {
    {FVector(0.0, 0.0, 0.0), FVector(10.0, 4.0, 4.0), FLinearColor(0.15f, 0.12f, 0.1f, 1.0f), 1.0f},
    {FVector(6.0, 0.0, 0.0), FVector(3.0, 14.0, 5.0), ZDColors::Gold, 4.0f},
    {FVector(30.0, 0.0, 0.0), FVector(44.0, 3.0, 6.0), ZDColors::Cyan, 14.0f},
    {FVector(54.0, 0.0, 0.0), FVector(4.0, 2.0, 3.0), ZDColors::Ice, 14.0f},
};

// A draw in [A, B] from rand() masked to 0..32767.
float MaskedRandRange(float A, float B)
{
    return A + float(std::rand() & 0x7fff) * (B - A) / 32767.0f;
}

// The active enemies of the world, gathered before any is hurt: a hurt enemy may pop and set off
// more explosions and spawns while the caller works through the list.
TArray<TWeakObjectPtr<AZDEnemy>> GatherActiveEnemies(UWorld* World, const AActor* Spare)
{
    TArray<TWeakObjectPtr<AZDEnemy>> Found;
    for (TActorIterator<AZDEnemy> It(World); It; ++It)
    {
        // A null Spare leaves nobody out, as no iterated actor equals null.
        if (It->LifeState == 1 && *It != Spare)
        {
            Found.Add(*It);
        }
    }
    return Found;
}
}

// Hits each enemy that passes the tests, not just the nearest, and can carve a wall in the same
// swing. The caller gets no result; hits show through HitMarker and the shake.
void AZDCharacter::MeleeAttack()
{
    if (Health <= 0.0f || MeleeCooldown > 0.0f)
    {
        return;
    }
    const FZDMeleeFigures& Figures = bHasSword ? SwordFigures : BatonFigures;
    // Cooldown and swing start before anything is hit, so a miss costs as much time as a hit.
    MeleeCooldown = Figures.Cooldown;
    SwingAlpha = 1.0f;

    UWorld* World = GetWorld();
    const FVector Eye = Camera->GetComponentLocation();
    const FVector Forward = Camera->GetForwardVector();
    PlaySfx(this, TEXT("SFX_WeaponSwap"), 0.6f, 0.1f, Figures.SwingPitch);
    if (!World)
    {
        return;
    }

    bool bHitEnemy = false;
    for (const TWeakObjectPtr<AZDEnemy>& Weak : GatherActiveEnemies(World, nullptr))
    {
        AZDEnemy* Enemy = Weak.Get();
        // A hit earlier in this loop may have popped this enemy since the list was made, so its
        // state is read again.
        if (!Enemy || Enemy->LifeState != 1)
        {
            continue;
        }
        const FVector Target = Enemy->EnemyLocation();
        const FVector ToTarget = Target - Eye;
        // Part of the body's radius extends the reach: with the baton's 180 and a BoundRadius of
        // 50, a centre up to 200 units away is struck. The cosine of 0.45 allows about 63 degrees
        // to either side of the view.
        if (float(ToTarget.Size()) - 0.4f * Enemy->BoundRadius > Figures.Reach ||
            FVector::DotProduct(ToTarget.GetSafeNormal(), Forward) < SwingConeCos)
        {
            continue;
        }
        // Player and target are both ignored, so whatever still blocks the line stands between
        // them.
        FCollisionQueryParams SightParams(FName(TEXT("ZDMelee")), false, this);
        SightParams.AddIgnoredActor(Enemy);
        if (World->LineTraceTestByChannel(Eye, Target, ECC_Visibility, SightParams))
        {
            continue;
        }

        const bool bSneakable = Enemy->Kind != EZDEnemyKind::Boss && Enemy->Kind != EZDEnemyKind::FanBoy;
        // A sneak hit needs the sword and an enemy that is unaware or has its back to the player.
        // Boss and FanBoy are excluded and take the normal sword damage.
        if (bHasSword && bSneakable && (Enemy->bUnaware || Enemy->IsBehindEnemy(GetActorLocation())))
        {
            Enemy->EnemyTakeDamage(Target, Forward, SneakDamage, SneakKnock, -1);
            if (AZDGameMode* Mode = GetZDGameMode(World))
            {
                Mode->AddPopup(TEXT("SILENT POP!"), Target + FVector(0.0, 0.0, 80.0), ZDColors::Cyan, 1.1f, true);
            }
            if (AZDLevel* Level = AZDLevel::FindLevel(World))
            {
                ++Level->SilentPops;
            }
        }
        else
        {
            // The damage point is pulled 20 units from the enemy's centre back toward the eye,
            // which puts it on the player's side of the body.
            Enemy->EnemyTakeDamage(Target - 20.0 * ToTarget.GetSafeNormal(), Forward, Figures.Damage, Figures.Knock,
                                   -1);
        }
        bHitEnemy = true;
    }

    FHitResult Wall;
    const FCollisionQueryParams WallParams(FName(TEXT("ZDMeleeWall")), false, this);
    const bool bWallHit =
        World->LineTraceSingleByChannel(Wall, Eye, Eye + Figures.Reach * Forward, ECC_Visibility, WallParams);
    // Cast gives null for an actor that is no voxel volume, so other surfaces in reach are neither
    // carved nor counted as a hit.
    AZDVoxelVolume* Volume = bWallHit ? Cast<AZDVoxelVolume>(Wall.GetActor()) : nullptr;
    if (Volume)
    {
        const FVector Point = Wall.ImpactPoint;
        // The carve is centred 6 units past the surface, so more of the sphere lies inside the
        // wall than in front of it.
        Volume->Carve(Point + 6.0 * Forward, Figures.CarveRadius, Forward, 25);
        PlaySfxAt(this, TEXT("SFX_Pickup"), Point, 0.45f, 0.1f, Figures.WallPitch);
        AZDFlash::Spawn(World, Point, FLinearColor(1.0f, 0.85f, 0.3f, 1.0f), 4.0f, 20.0f, 0.1f, true);
        if (AZDLevel* Level = AZDLevel::FindLevel(World))
        {
            Level->OnBlockWhacked(Volume, Point);
        }
    }
    if (Volume || bHitEnemy)
    {
        HitMarker = 1.0f;
        AddShake(0.12f);
    }
}

// Destroys the old parts before emptying the array, since dropping the pointers alone would leave
// the registered components in the scene.
void AZDCharacter::BuildMeleeModel()
{
    for (UStaticMeshComponent* Part : MeleeParts)
    {
        if (Part)
        {
            Part->DestroyComponent();
        }
    }
    MeleeParts.Empty();
    for (const FZDMeleeBox& Box : bHasSword ? SwordBoxes : BatonBoxes)
    {
        AddMeleeBox(Box.Location, Box.Size, Box.Color, Box.EdgeGlow);
    }
}

void AZDCharacter::AddMeleeBox(const FVector& Location, const FVector& Size, const FLinearColor& Color, float EdgeGlow)
{
    UStaticMeshComponent* Part = NewObject<UStaticMeshComponent>(this);
    Part->SetStaticMesh(GetCubeMesh());
    Part->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    Part->SetCastShadow(false);
    Part->SetOnlyOwnerSee(true);
    Part->SetupAttachment(MeleeRoot);
    Part->SetRelativeLocation(Location);
    // The cube mesh is 100 units on a side, so a size of 44 becomes a scale of 0.44.
    Part->SetRelativeScale3D(Size * 0.01);
    if (UMaterialInstanceDynamic* Material = MakeVoxelMaterial(this, Color, EdgeGlow))
    {
        // Only the sword's blade and tip light up.
        Material->SetScalarParameterValue(TEXT("FillGlow"), EdgeGlow > 5.0f ? 1.2f : 0.15f);
        Part->SetMaterial(0, Material);
    }
    // Registration comes last because SetupAttachment is meant for components that are not yet
    // registered.
    Part->RegisterComponent();
    MeleeParts.Add(Part);
}

// Terrain is carved before enemies are gathered and hurt; the player, flashes, debris and sound
// follow. The carved radius is less than half the damage radius: 400 units of blast carve 180.
void AZDCharacter::Explode(UWorld* World, const FVector& Center, float Radius, float Damage, const FLinearColor& Color,
                           float PlayerDamage, const AActor* Spare)
{
    // A sphere without size reaches nothing; the falloffs below would divide by it.
    if (!World || !(Radius > 0.0f))
    {
        return;
    }
    AZDVoxelVolume::CarveInRadius(World, Center, 0.45f * Radius, FVector(0.0, 0.0, -1.0), 140);

    TArray<TWeakObjectPtr<AZDEnemy>> Targets = GatherActiveEnemies(World, Spare);
    // Range is settled for the whole list before anyone is hurt, so knockback from one hit cannot
    // change who is included. Half the body radius counts as reach: a Radius of 300 and a
    // BoundRadius of 60 include centres nearer than 330.
    Targets.RemoveAll(
        [&Center, Radius](const TWeakObjectPtr<AZDEnemy>& Weak)
        {
            const AZDEnemy* Enemy = Weak.Get();
            return float((Enemy->EnemyLocation() - Center).Size()) >= Radius + 0.5f * Enemy->BoundRadius;
        });
    for (const TWeakObjectPtr<AZDEnemy>& Weak : Targets)
    {
        AZDEnemy* Enemy = Weak.Get();
        // An enemy destroyed as a result of an earlier hit in this loop reads as null here.
        if (!Enemy)
        {
            continue;
        }
        const FVector Location = Enemy->EnemyLocation();
        const FVector Offset = Location - Center;
        const float Distance = float(Offset.Size());
        // Damage and knock fade with distance but keep at least a quarter: with a Radius of 300,
        // 175 units away gives 1 - 175 / 350 = 0.5.
        const float Falloff = FMath::Clamp(1.0f - Distance / (Radius + 50.0f), 0.25f, 1.0f);
        // An enemy right at the centre has no direction to be thrown in. The zero vector avoids
        // the division, and the upward 0.3 added below then throws it straight up.
        const FVector Away = Distance < 0.0001f ? FVector::ZeroVector : Offset / double(Distance);
        Enemy->EnemyTakeDamage(Location - 30.0 * Away, (Away + FVector(0.0, 0.0, 0.3)).GetSafeNormal(),
                               Damage * Falloff, 30.0f * Falloff, -1);
    }

    if (AZDCharacter* Player = Cast<AZDCharacter>(UGameplayStatics::GetPlayerPawn(World, 0)))
    {
        const float Distance = float((Player->GetActorLocation() - Center).Size());
        // The player's body size does not extend the range. Inside it at least 0.3 of PlayerDamage
        // lands: 100 units from a blast of 400 gives 0.75. Zero PlayerDamage skips the hit but not
        // the shake.
        if (Distance < Radius && PlayerDamage > 0.0f)
        {
            Player->PlayerTakeHit(FMath::Clamp(1.0f - Distance / Radius, 0.3f, 1.0f) * PlayerDamage, Center);
        }
        // Shake reaches beyond the damage: it is full up to 1.6 radii and fades to nothing at 5.6
        // radii.
        Player->AddShake(FMath::Clamp(1.4f - 0.25f * Distance / Radius, 0.0f, 1.0f));
    }

    AZDFlash::Spawn(World, Center, Color, 30.0f, 1.3f * Radius, 0.3f, true);
    AZDFlash::Spawn(World, Center, FLinearColor(1.0f, 1.0f, 1.0f, 1.0f), 20.0f, 0.6f * Radius, 0.12f, true);

    if (AZDDebrisSystem* Debris = AZDDebrisSystem::Get(World))
    {
        const FLinearColor Spark(1.0f, 0.9f, 0.4f, 1.0f);
        for (int32 Piece = 0; Piece < 40; ++Piece)
        {
            // Integer division makes an even coin toss: draws up to 16383 give 0, higher ones give
            // 1, and the single draw of 32767 gives 2, which Min brings back to 1.
            const bool bOwnColor = FMath::Min((std::rand() & 0x7fff) * 2 / 32767, 1) == 1;
            const float Size = MaskedRandRange(5.0f, 10.0f);
            const FVector Direction = RandomUnitVector();
            const float Speed = MaskedRandRange(300.0f, 900.0f);
            Debris->Spawn(Center, Direction * Speed + FVector(0.0, 0.0, 300.0), Size, bOwnColor ? Color : Spark);
        }
    }

    PlaySfxAt(World, TEXT("SFX_Explosion"), Center, 1.0f, 0.1f, 1.0f);
}
