/*
 * A collision shape kept as one unscaled radius, readable raw or scaled.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/ShapeComponent.h"
#include "SphereComponent.generated.h"

UCLASS()
class ENGINE_API USphereComponent : public UShapeComponent
{
    GENERATED_BODY()

public:
    USphereComponent();

    void SetSphereRadius(float InSphereRadius, bool bUpdateOverlaps = true);
    /* Stores the radius and does nothing more, unlike SetSphereRadius, which takes an overlap
       option. */
    void InitSphereRadius(float InSphereRadius) { SphereRadius = InSphereRadius; }
    float GetUnscaledSphereRadius() const { return SphereRadius; }
    float GetScaledSphereRadius() const;

    bool GetCollisionShape(FCollisionShape& OutShape) const override;

protected:
    float SphereRadius = 32.0f;
};
