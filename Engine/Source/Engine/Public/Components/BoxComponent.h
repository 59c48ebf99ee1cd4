/*
 * A box-shaped collision component that stores its extent unscaled and reports its shape through
 * GetCollisionShape.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/ShapeComponent.h"
#include "BoxComponent.generated.h"

UCLASS()
class ENGINE_API UBoxComponent : public UShapeComponent
{
    GENERATED_BODY()

public:
    UBoxComponent();

    void SetBoxExtent(FVector InBoxExtent, bool bUpdateOverlaps = true);
    /* Only writes the field, without touching overlaps or an existing collision object, so use
       SetBoxExtent after registration. */
    void InitBoxExtent(const FVector& InBoxExtent) { BoxExtent = InBoxExtent; }
    FVector GetUnscaledBoxExtent() const { return BoxExtent; }
    FVector GetScaledBoxExtent() const;

    bool GetCollisionShape(FCollisionShape& OutShape) const override;

protected:
    FVector BoxExtent = FVector(32.0, 32.0, 32.0);
};
