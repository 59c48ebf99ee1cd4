/*
 * An actor built around a point light component, with an accessor typed as the more general light
 * component.
 */
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "PointLight.generated.h"

class UPointLightComponent;
class ULightComponent;

UCLASS()
class ENGINE_API APointLight : public AActor
{
    GENERATED_BODY()

public:
    APointLight();

    UPROPERTY()
    TObjectPtr<UPointLightComponent> PointLightComponent;

    ULightComponent* GetLightComponent() const;
};
