#pragma once

#include "CoreMinimal.h"
#include "Components/PrimitiveComponent.h"
#include "ShapeComponent.generated.h"

// A simple collision shape; drawn only in debug views.
UCLASS(Abstract)
class ENGINE_API UShapeComponent : public UPrimitiveComponent
{
    GENERATED_BODY()

public:
    UShapeComponent();

    FColor ShapeColor = FColor(223, 149, 157, 255);
};
