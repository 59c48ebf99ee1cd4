/*
 * A capsule-shaped collision component that stores its radius and half height unscaled and offers
 * scaled versions for use in world units.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/ShapeComponent.h"
#include "CapsuleComponent.generated.h"

// An upright capsule; the half height includes the hemispherical caps.
UCLASS()
class ENGINE_API UCapsuleComponent : public UShapeComponent
{
    GENERATED_BODY()

public:
    UCapsuleComponent();

    void SetCapsuleSize(float InRadius, float InHalfHeight, bool bUpdateOverlaps = true);
    void SetCapsuleRadius(float Radius, bool bUpdateOverlaps = true);
    void SetCapsuleHalfHeight(float HalfHeight, bool bUpdateOverlaps = true);
    void InitCapsuleSize(float InRadius, float InHalfHeight);
    // The unscaled getters return the stored sizes, so they do not change when the component's
    // scale does.
    float GetUnscaledCapsuleRadius() const { return CapsuleRadius; }
    float GetUnscaledCapsuleHalfHeight() const { return CapsuleHalfHeight; }
    float GetScaledCapsuleRadius() const;
    float GetScaledCapsuleHalfHeight() const;
    void GetScaledCapsuleSize(float& OutRadius, float& OutHalfHeight) const;
    float GetShapeScale() const;

    bool GetCollisionShape(FCollisionShape& OutShape) const override;

protected:
    // With the default sizes the capsule is 88 tall: a straight part of 2 * (44 - 22) = 44 plus
    // two caps of 22.
    float CapsuleHalfHeight = 44.0f;
    float CapsuleRadius = 22.0f;
};
