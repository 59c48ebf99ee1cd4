#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "ZDPickup.generated.h"

class USceneComponent;
class UStaticMeshComponent;
class UWorld;

UENUM()
enum class EZDPickupKind : uint8
{
    Health,
    BigHealth,
    Ammo,
    Weapon,
    Exit,
    Sword,
    BlueKey,
};

// A floating model of glowing cubes the player collects by walking up to it.
UCLASS()
class AZDPickup : public AActor
{
    GENERATED_BODY()

public:
    AZDPickup();
    ~AZDPickup() override;

    // Spawns a pickup of the kind at the location whatever it overlaps; null without a world.
    static AZDPickup* SpawnPickup(UWorld* World, EZDPickupKind InKind, const FVector& Location, int32 InWeaponIndex);

private:
    UPROPERTY(Instanced)
    TObjectPtr<USceneComponent> Spinner;

    UPROPERTY(Instanced)
    TArray<TObjectPtr<UStaticMeshComponent>> Cubes;

public:
    EZDPickupKind Kind = EZDPickupKind::Health;
    int32 WeaponIndex = 0;
    FVector BaseLocation = FVector::ZeroVector;
    float Age = 0.0f;
    float RetryTimer = 0.0f;
};
