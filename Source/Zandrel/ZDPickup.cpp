/*
 * Spawns, animates and hands out the collectable models and the exit pad. SpawnPickup sets the
 * kind, weapon index and base point on a new actor, then builds its model from the cube tables or,
 * for a weapon, from the gun's own boxes. Tick spins and bobs the model, measures the player's
 * distance and either reports the sector as cleared or runs ApplyEffect. An effect that worked
 * leads to sound, level hook, banner, flash and destruction, in that order; a refused one only
 * sets RetryTimer, which holds back the next attempt.
 */
#include "ZDPickup.h"

#include "Components/SceneComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/World.h"
#include "Kismet/GameplayStatics.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "ZDCharacter.h"
#include "ZDFlash.h"
#include "ZDGameMode.h"
#include "ZDLevel.h"
#include "ZDWeapons.h"
#include "Zandrel.h"

#include <cmath>
#include <cstdlib>

namespace
{
constexpr float CubeEdgeGlow = 7.0f;
// The engine cube is 100 units on a side.
constexpr float CubeScale = 0.01f;
// Degrees per second: an ordinary pickup turns once in 360 / 120 = 3 s, the exit pad once in 12 s.
constexpr float SpinRate = 120.0f;
constexpr float ExitSpinRate = 30.0f;
// Radians per second inside the sine, so one full bob lasts 2 * pi / 3, about 2.1 s.
constexpr float BobSpeed = 3.0f;
// Amplitude either side of BaseLocation, so the model travels 20 units from lowest to highest
// point.
constexpr float BobHeight = 10.0f;

const FLinearColor White(1.0f, 1.0f, 1.0f, 1.0f);
const FLinearColor NearBlack(0.05f, 0.05f, 0.08f, 1.0f);
const FLinearColor GripBrown(0.15f, 0.12f, 0.1f, 1.0f);

struct FCubeSpec
{
    // Measured from the spinner's origin, which is also the pivot: an off-centre cube circles it
    // as the model turns.
    FVector Center;
    FVector Size;
    // A reference, so the tables copy no colour during static initialisation and the value is read
    // when a model is built. It must name an object that lives as long as the tables.
    const FLinearColor& Color;
    float FillGlow;
};

// A green cross with a white core.
const FCubeSpec HealthCubes[] = {
    {FVector(0, 0, 0), FVector(12, 36, 12), ZDColors::Lime, 0.5f},
    {FVector(0, 0, 0), FVector(12, 12, 36), ZDColors::Lime, 0.5f},
    {FVector(0, 0, 0), FVector(14, 14, 14), ZDColors::Ice, 0.8f},
};
// The small cross at 1.5 times its size (12 to 18, 36 to 54, 14 to 21). The core is again thicker
// than the arms, here 21 against 18, so it shows 1.5 units proud of them instead of vanishing
// inside.
const FCubeSpec BigHealthCubes[] = {
    {FVector(0, 0, 0), FVector(18, 54, 18), ZDColors::Lime, 0.5f},
    {FVector(0, 0, 0), FVector(18, 18, 54), ZDColors::Lime, 0.5f},
    {FVector(0, 0, 0), FVector(21, 21, 21), ZDColors::Ice, 0.8f},
};
// A gold crate with orange bands.
const FCubeSpec AmmoCubes[] = {
    {FVector(0, 0, 0), FVector(30, 22, 22), ZDColors::Gold, 0.3f},
    {FVector(0, 0, 12), FVector(32, 24, 4), ZDColors::Orange, 0.5f},
    {FVector(0, 0, -12), FVector(32, 24, 4), ZDColors::Orange, 0.5f},
};
// A glowing pad with a beam of light rising from it.
const FCubeSpec ExitCubes[] = {
    {FVector(0, 0, -45), FVector(220, 220, 6), ZDColors::Ice, 1.0f},
    {FVector(0, 0, -40), FVector(160, 160, 8), ZDColors::Cyan, 1.2f},
    {FVector(0, 0, 200), FVector(30, 30, 500), ZDColors::Cyan, 0.8f},
};
// Grip, guard, blade and plate.
const FCubeSpec SwordCubes[] = {
    {FVector(0, 0, 0), FVector(6, 6, 18), GripBrown, 0.1f},
    {FVector(0, 0, 12), FVector(6, 22, 5), ZDColors::Gold, 0.6f},
    {FVector(0, 0, 45), FVector(4, 8, 60), ZDColors::Cyan, 1.5f},
    {FVector(0, 0, -45), FVector(70, 70, 4), ZDColors::Cyan, 0.6f},
};
// Bow, shaft, two teeth and plate.
const FCubeSpec BlueKeyCubes[] = {
    {FVector(0, 0, 10), FVector(8, 30, 30), ZDColors::Cyan, 1.2f},
    {FVector(0, 0, -20), FVector(8, 8, 40), ZDColors::Cyan, 1.2f},
    {FVector(0, 8, -32), FVector(8, 12, 6), ZDColors::Cyan, 1.2f},
    {FVector(0, 8, -22), FVector(8, 10, 6), ZDColors::Cyan, 1.2f},
    {FVector(0, 0, -45), FVector(80, 80, 4), ZDColors::Cyan, 0.8f},
};

// N is deduced from the table, so adding or removing a cube there needs no count changed
// elsewhere.
template <int32 N>
void AddCubes(AZDPickup& Pickup, const FCubeSpec (&Specs)[N])
{
    for (const FCubeSpec& Spec : Specs)
    {
        Pickup.AddCube(Spec.Center, Spec.Size, Spec.Color, Spec.FillGlow);
    }
}

// What a collection gives the player to see and hear.
struct FCollection
{
    FString Message;
    // Health keeps this colour and the sound, volume and pitch below, setting only message and
    // jitter; the other kinds override what differs.
    FLinearColor Color = ZDColors::Lime;
    const TCHAR* Sound = TEXT("SFX_Pickup");
    float Volume = 0.6f;
    float Jitter = 0.0f;
    float Pitch = 1.0f;
};

// Applies the pickup's effect; false when it gave nothing and must stay.
bool ApplyEffect(const AZDPickup& Pickup, AZDCharacter& Player, FCollection& Out)
{
    switch (Pickup.Kind)
    {
    case EZDPickupKind::Health:
    case EZDPickupKind::BigHealth:
    {
        // At full health the pack is refused and stays for later. One missing point is enough to
        // use it up, and the message still names the full amount.
        if (!(Player.Health < Player.MaxHealth))
        {
            return false;
        }
        const int32 Amount = Pickup.Kind == EZDPickupKind::BigHealth ? 50 : 25;
        Player.Heal(float(Amount));
        Out.Message = FString::Printf(TEXT("+%d HEALTH"), Amount);
        Out.Jitter = 0.06f;
        return true;
    }
    case EZDPickupKind::Ammo:
        if (!Player.GiveAmmoAll())
        {
            return false;
        }
        Out.Message = TEXT("+AMMO");
        Out.Color = ZDColors::Gold;
        Out.Jitter = 0.05f;
        Out.Pitch = 0.8f;
        return true;
    case EZDPickupKind::Weapon:
    {
        // A weapon is accepted whatever the player already carries, so this branch always uses the
        // pickup up.
        const FZDWeaponDef& Def = GetWeaponDef(Pickup.WeaponIndex);
        Player.GiveWeapon(Pickup.WeaponIndex);
        Out.Message = FString::Printf(TEXT("%s!  %s"), Def.Name, Def.Blurb);
        Out.Color = Def.Color;
        Out.Sound = TEXT("SFX_WeaponPickup");
        Out.Volume = 0.8f;
        return true;
    }
    case EZDPickupKind::Sword:
        Player.GiveSword();
        Out.Message = TEXT("DIGITAL SWORD!");
        Out.Color = ZDColors::Cyan;
        Out.Sound = TEXT("SFX_WeaponPickup");
        Out.Volume = 0.8f;
        return true;
    case EZDPickupKind::BlueKey:
        // What the key opens is the story floor's business, through its pickup hook.
        Out.Message = TEXT("BLUE KEY!");
        Out.Color = ZDColors::Cyan;
        Out.Sound = TEXT("SFX_WeaponPickup");
        Out.Volume = 0.8f;
        Out.Pitch = 1.2f;
        return true;
    // Exit ends here too, but Tick deals with the pad before it would call this function.
    default:
        return false;
    }
}
}

// Only the two scene components exist after construction. The cubes depend on Kind, which is not
// known until SpawnPickup sets it.
AZDPickup::AZDPickup()
{
    PrimaryActorTick.bCanEverTick = true;
    RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
    Spinner = CreateDefaultSubobject<USceneComponent>(TEXT("Spinner"));
    Spinner->SetupAttachment(RootComponent);
}

AZDPickup::~AZDPickup() = default;

AZDPickup* AZDPickup::SpawnPickup(UWorld* World, EZDPickupKind InKind, const FVector& Location, int32 InWeaponIndex)
{
    if (!World)
    {
        return nullptr;
    }
    FActorSpawnParameters Params;
    Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
    AZDPickup* Pickup = World->SpawnActor<AZDPickup>(Location, FRotator::ZeroRotator, Params);
    if (!Pickup)
    {
        return nullptr;
    }
    Pickup->Kind = InKind;
    Pickup->WeaponIndex = InWeaponIndex;
    // Tick rewrites the actor's location from this point every frame; left at zero, the pickup
    // would jump to the world origin.
    Pickup->BaseLocation = Location;
    // Neighbouring pickups must not spin and bob in step.
    Pickup->Age = float(rand() & 0x7FFF) * 5.0f / 32767.0f;
    // Must follow the assignments above: it reads Kind and WeaponIndex, and before them every
    // pickup would look like a small health pack.
    Pickup->BuildModel();
    AZDFlash::Spawn(World, Location, White, 10.0f, 80.0f, 0.3f, false);
    return Pickup;
}

void AZDPickup::AddCube(const FVector& Location, const FVector& Size, const FLinearColor& Color, float FillGlow)
{
    UStaticMeshComponent* Cube = NewObject<UStaticMeshComponent>(this);
    Cube->SetStaticMesh(GetCubeMesh());
    Cube->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    Cube->SetCastShadow(false);
    Cube->SetupAttachment(Spinner);
    Cube->SetRelativeLocation(Location);
    // A size of 36 becomes a scale of 0.36, which brings the 100-unit mesh to 36 units.
    Cube->SetRelativeScale3D(Size * CubeScale);
    UMaterialInstanceDynamic* Material = MakeVoxelMaterial(Cube, Color, CubeEdgeGlow);
    if (Material)
    {
        Material->SetScalarParameterValue(FName(TEXT("FillGlow")), FillGlow);
    }
    Cube->SetMaterial(0, Material);
    // Components created outside the constructor do not render until registered. Mesh, attachment,
    // transform and material are set first, so the cube enters the scene complete.
    Cube->RegisterComponent();
    Cubes.Add(Cube);
}

void AZDPickup::BuildModel()
{
    switch (Kind)
    {
    case EZDPickupKind::Health:
        AddCubes(*this, HealthCubes);
        break;
    case EZDPickupKind::BigHealth:
        AddCubes(*this, BigHealthCubes);
        break;
    case EZDPickupKind::Ammo:
        AddCubes(*this, AmmoCubes);
        break;
    case EZDPickupKind::Weapon:
    {
        // The gun model at twice its size, on a plate of the gun's colour.
        const FZDWeaponDef& Def = GetWeaponDef(WeaponIndex);
        for (const FZDGunBox& Box : Def.Shape)
        {
            // Slots 0, 1 and 2 pick the gun's colour, its accent and ice; any other slot is near
            // black. Slot 3 also gets almost no fill glow, 0.02 against 0.35, so dark parts stay
            // dark.
            const FLinearColor& Color = Box.ColorSlot == 0   ? Def.Color
                                        : Box.ColorSlot == 1 ? Def.AccentColor
                                        : Box.ColorSlot == 2 ? ZDColors::Ice
                                                             : NearBlack;
            // Centres and sizes are doubled together, which keeps the boxes joined as they are on
            // the gun.
            AddCube(Box.Center * 2.0, Box.Size * 2.0, Color, Box.ColorSlot == 3 ? 0.02f : 0.35f);
        }
        AddCube(FVector(0, 0, -45), FVector(70, 70, 4), Def.Color, 0.6f);
        break;
    }
    case EZDPickupKind::Exit:
        AddCubes(*this, ExitCubes);
        break;
    case EZDPickupKind::Sword:
        AddCubes(*this, SwordCubes);
        break;
    case EZDPickupKind::BlueKey:
        AddCubes(*this, BlueKeyCubes);
        break;
    default:
        break;
    }
}

void AZDPickup::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    Age += DeltaSeconds;
    RetryTimer -= DeltaSeconds;

    const bool bExit = Kind == EZDPickupKind::Exit;
    if (Spinner)
    {
        // Yaw is computed from the total age, not added per frame: at 1.5 s an ordinary pickup
        // stands at 180 degrees. Only the spinner turns, never the actor.
        Spinner->SetRelativeRotation(FRotator(0.0f, Age * (bExit ? ExitSpinRate : SpinRate), 0.0f));
    }
    const float Bob = bExit ? 0.0f : std::sin(BobSpeed * Age) * BobHeight;
    // Set from the fixed base point each frame, so the bob cannot drift; no sweep is made.
    SetActorLocation(BaseLocation + FVector(0.0, 0.0, Bob), false);

    AZDCharacter* Player = Cast<AZDCharacter>(UGameplayStatics::GetPlayerPawn(this, 0));
    // A dead player collects nothing, and a running timer skips the distance test altogether.
    if (!Player || Player->Health <= 0.0f || RetryTimer > 0.0f)
    {
        return;
    }
    const USceneComponent* PlayerRoot = Player->GetRootComponent();
    const FVector P = PlayerRoot ? PlayerRoot->GetComponentLocation() : FVector::ZeroVector;
    const double Dx = P.X - BaseLocation.X;
    const double Dy = P.Y - BaseLocation.Y;
    const double ReachHere = bExit ? ExitReach : Reach;
    // Squared distances avoid a square root. A player 70 units off on both axes gives 9800: beyond
    // the 8100 of an ordinary pickup, within the 14400 of the exit pad. The bob does not affect
    // reach.
    if (Dx * Dx + Dy * Dy > ReachHere * ReachHere || FMath::Abs(P.Z - BaseLocation.Z) > ReachHeight)
    {
        return;
    }

    UWorld* World = GetWorld();
    AZDGameMode* Mode = GetZDGameMode(World);
    if (bExit)
    {
        if (Mode)
        {
            Mode->OnSectorCleared();
        }
        // The pad stays in the world; it only must not fire again.
        RetryTimer = ExitRefusal;
        return;
    }

    FCollection Collection;
    // A player waiting on a refused pickup is asked again every half second, so a health pack
    // works soon after a hit without stepping away and back.
    if (!ApplyEffect(*this, *Player, Collection))
    {
        RetryTimer = RetryDelay;
        return;
    }
    PlaySfx(this, Collection.Sound, Collection.Volume, Collection.Jitter, Collection.Pitch);
    if (AZDLevel* Level = AZDLevel::FindLevel(World))
    {
        // Runs for every kind that was accepted, and is the only effect a blue key has beyond its
        // message, sound and flash.
        Level->OnFloorPickup(Kind, WeaponIndex);
    }
    if (Mode)
    {
        const bool bWeapon = Kind == EZDPickupKind::Weapon;
        Mode->AddBanner(Collection.Message, Collection.Color, bWeapon ? 3.0f : 1.5f, bWeapon);
    }
    AZDFlash::Spawn(World, BaseLocation, Collection.Color, 20.0f, 120.0f, 0.25f, false);
    // Last, because the steps above still read this actor's fields and pass it as context.
    Destroy();
}
