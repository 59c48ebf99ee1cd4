#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "ZDWeapons.h"
#include "ZDProjectile.generated.h"

class UMaterialInstanceDynamic;
class UStaticMeshComponent;
class UWorld;

// An enemy's bolt or rocket: no splash, bounce or wobble, and the record's four seconds of flight.
FZDProjectileParams MakeEnemyShot(const FLinearColor& Color, float Size, float Damage, float Impact,
                                  float Gravity = 0.0f);

// A flying cube: the player's bubbles and balloons and the enemies' bolts and rockets.
UCLASS()
class AZDProjectile : public AActor
{
    GENERATED_BODY()

public:
    AZDProjectile();
    ~AZDProjectile() override;

    // Null without a world or when nothing spawned.
    static AZDProjectile* SpawnProjectile(UWorld* World, const FZDProjectileParams& InParams, const FVector& Location,
                                          const FVector& InVelocity, AActor* InInstigator);

    void Tick(float DeltaSeconds) override;

    // Ends the projectile at Point on a surface facing Normal.
    void ProjectileEnd(const FVector& Point, const FVector& Normal);

    UStaticMeshComponent* GetMesh() const { return Mesh; }
    UMaterialInstanceDynamic* GetMID() const { return MID; }

private:
    UPROPERTY(VisibleAnywhere)
    TObjectPtr<UStaticMeshComponent> Mesh;

    UPROPERTY()
    TObjectPtr<UMaterialInstanceDynamic> MID;

public:
    TWeakObjectPtr<AActor> Instigator;
    FZDProjectileParams Params;
    FVector Velocity = FVector::ZeroVector;
    float Age = 0.0f;
    // Zero, so the first frame leaves a trail flash.
    float TrailTimer = 0.0f;
    // Degrees per second.
    FRotator SpinRate = FRotator::ZeroRotator;
};
