/*
 * Adds reach, source size and falloff settings to the common light, for a light that shines from a
 * point.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/LightComponent.h"
#include "PointLightComponent.generated.h"

// A light radiating from a point, inverse-square falloff windowed to the attenuation radius.
UCLASS()
class ENGINE_API UPointLightComponent : public ULightComponent
{
    GENERATED_BODY()

public:
    UPointLightComponent();

    float AttenuationRadius = 1000.0f;
    float SourceRadius = 0.0f;
    float SoftSourceRadius = 0.0f;
    float SourceLength = 0.0f;
    uint8 bUseInverseSquaredFalloff : 1 = true;
    float LightFalloffExponent = 8.0f;

    void SetAttenuationRadius(float NewRadius);
    // Marks the render state dirty so that the renderer can notice the change; assigning the
    // public field directly would skip that.
    void SetSourceRadius(float NewValue) { SourceRadius = NewValue; MarkRenderStateDirty(); }
    void SetSoftSourceRadius(float NewValue) { SoftSourceRadius = NewValue; MarkRenderStateDirty(); }
    void SetLightFalloffExponent(float NewLightFalloffExponent);
};
