#include "ZDPickup.h"

#include "Components/SceneComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/World.h"

#include <cstdlib>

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
    Pickup->BaseLocation = Location;
    // Neighbouring pickups must not spin and bob in step.
    Pickup->Age = float(rand() & 0x7FFF) * 5.0f / 32767.0f;
    return Pickup;
}
