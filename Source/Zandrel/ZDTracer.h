#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "ZDTracer.generated.h"

class UStaticMeshComponent;
class UWorld;

// A short-lived glowing beam between two points that keeps its length and thins out.
UCLASS()
class AZDTracer : public AActor
{
    GENERATED_BODY()

public:
    AZDTracer();
    ~AZDTracer() override;

    // Width in units. Does nothing without a world.
    static void Spawn(UWorld* World, const FVector& Start, const FVector& End, const FLinearColor& Color, float Width,
                      float Lifetime);

    void Tick(float DeltaSeconds) override;

    UStaticMeshComponent* GetBeam() const { return Beam; }

private:
    UPROPERTY(VisibleAnywhere)
    TObjectPtr<UStaticMeshComponent> Beam;

public:
    float Age = 0.0f;
    // The cube's x scale: beam length / 100.
    float Length = 0.0f;
    // The cube's y and z scale: beam width / 100.
    float Width = 0.02f;
    float Lifetime = 0.09f;
};
