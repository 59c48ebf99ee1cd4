/*
 * Holds light properties and tells the renderer when they change. Each setter stores its value and
 * then marks the render state dirty, so writing a field directly would skip that notice. Setters
 * do not compare with the old value, so setting the same one again still marks it dirty.
 */
#include "Components/LightComponent.h"
#include "Components/PointLightComponent.h"
#include "Engine/PointLight.h"

ULightComponent::ULightComponent()
{
}

void ULightComponent::SetIntensity(float NewIntensity)
{
    Intensity = NewIntensity;
    MarkRenderStateDirty();
}

void ULightComponent::SetLightColor(FLinearColor NewLightColor, bool bSRGB)
{
    // Stored as 8-bit channels: components above 1 are clamped to 255, and GetLightColor returns
    // the rounded colour.
    LightColor = NewLightColor.ToFColor(bSRGB);
    MarkRenderStateDirty();
}

FLinearColor ULightComponent::GetLightColor() const
{
    return FLinearColor(LightColor);
}

void ULightComponent::SetCastShadows(bool bNewValue)
{
    CastShadows = bNewValue;
    MarkRenderStateDirty();
}

void ULightComponent::SetAffectWorld(bool bNewValue)
{
    bAffectsWorld = bNewValue;
    MarkRenderStateDirty();
}

UPointLightComponent::UPointLightComponent()
{
}

void UPointLightComponent::SetAttenuationRadius(float NewRadius)
{
    AttenuationRadius = NewRadius;
    MarkRenderStateDirty();
}

void UPointLightComponent::SetLightFalloffExponent(float NewLightFalloffExponent)
{
    LightFalloffExponent = NewLightFalloffExponent;
    MarkRenderStateDirty();
}

APointLight::APointLight()
{
    PointLightComponent = CreateDefaultSubobject<UPointLightComponent>(TEXT("LightComponent0"));
    // As the root, the light component carries the actor's transform, so moving the actor moves
    // the light.
    RootComponent = PointLightComponent;
}

ULightComponent* APointLight::GetLightComponent() const
{
    return PointLightComponent;
}
