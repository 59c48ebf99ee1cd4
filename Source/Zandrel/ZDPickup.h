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

// A floating model of glowing cubes the player collects by walking up to it. It has no
// collision: every frame it measures the player's distance from where it was spawned.
UCLASS()
class AZDPickup : public AActor
{
    GENERATED_BODY()

public:
    // Horizontal reach from BaseLocation, and the vertical window either way.
    static constexpr float Reach = 90.0f;
    static constexpr float ExitReach = 120.0f;
    static constexpr float ReachHeight = 160.0f;
    // A pickup that could give nothing tries again this much later.
    static constexpr float RetryDelay = 0.5f;
    // The exit pad refuses this long once it fired; the level is reloaded long before.
    static constexpr float ExitRefusal = 99.0f;

    AZDPickup();
    ~AZDPickup() override;

    // Spawns a pickup of the kind at the location whatever it overlaps; null without a world.
    static AZDPickup* SpawnPickup(UWorld* World, EZDPickupKind InKind, const FVector& Location, int32 InWeaponIndex);

    void Tick(float DeltaSeconds) override;

    // The cubes of Kind (of WeaponIndex's gun for a weapon); none for an unknown kind.
    void BuildModel();
    // A cube of edge lengths Size centred at Location on the spinner.
    void AddCube(const FVector& Location, const FVector& Size, const FLinearColor& Color, float FillGlow);

    USceneComponent* GetSpinner() const { return Spinner; }
    const TArray<TObjectPtr<UStaticMeshComponent>>& GetCubes() const { return Cubes; }

private:
    UPROPERTY(Instanced)
    TObjectPtr<USceneComponent> Spinner;

    UPROPERTY(Instanced)
    TArray<TObjectPtr<UStaticMeshComponent>> Cubes;

public:
    EZDPickupKind Kind = EZDPickupKind::Health;
    // Read only by weapon pickups.
    int32 WeaponIndex = 0;
    // The pickup bobs about this point; reach and the collection flash use it too.
    FVector BaseLocation = FVector::ZeroVector;
    float Age = 0.0f;
    // Collection is refused while above 0.
    float RetryTimer = 0.0f;
};
