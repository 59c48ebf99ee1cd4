#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "ZDFlash.generated.h"

class UMaterialInstanceDynamic;
class UStaticMeshComponent;
class UWorld;

// A short-lived glowing cube that grows with an ease-out, tumbles and fades; destroyed by its
// life span.
UCLASS()
class AZDFlash : public AActor
{
    GENERATED_BODY()

public:
    AZDFlash();
    ~AZDFlash() override;

    // Bright flashes fill with glow 2.5, others barely (0.05). Null without a world.
    static AZDFlash* Spawn(UWorld* World, const FVector& Location, const FLinearColor& Color, float StartSize,
                           float EndSize, float Lifetime, bool bBright);

    void Tick(float DeltaSeconds) override;

    UStaticMeshComponent* GetMesh() const { return Mesh; }
    UMaterialInstanceDynamic* GetMID() const { return MID; }

private:
    UPROPERTY(VisibleAnywhere)
    TObjectPtr<UStaticMeshComponent> Mesh;

    UPROPERTY()
    TObjectPtr<UMaterialInstanceDynamic> MID;

public:
    float Age = 0.0f;
    float Lifetime = 0.2f;
    float StartSize = 10.0f;
    float EndSize = 100.0f;
    float Glow = 2.0f;
    // Degrees per second.
    FRotator SpinRate = FRotator::ZeroRotator;
};
