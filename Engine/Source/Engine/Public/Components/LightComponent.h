/*
 * Holds what lights have in common: brightness, colour, shadow casting and whether they affect the
 * world.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "LightComponent.generated.h"

enum class ELightUnits : uint8
{
    Unitless,
    Candelas,
    Lumens,
};

UCLASS(Abstract)
class ENGINE_API ULightComponent : public USceneComponent
{
    GENERATED_BODY()

public:
    ULightComponent();

    float Intensity = 5000.0f;
    // Stored with 8 bits per channel although the setter and getter use linear colour, so a colour
    // read back can differ slightly from the one set.
    FColor LightColor = FColor::White;
    uint8 CastShadows : 1 = true;
    uint8 bAffectsWorld : 1 = true;

    // Intensity is in IntensityUnits (candelas for the game's lights).
    ELightUnits IntensityUnits = ELightUnits::Unitless;
    // Changes the unit without converting the number: an Intensity of 5000 stays 5000.
    void SetIntensityUnits(ELightUnits NewIntensityUnits) { IntensityUnits = NewIntensityUnits; MarkRenderStateDirty(); }
    void SetIntensity(float NewIntensity);
    void SetLightColor(FLinearColor NewLightColor, bool bSRGB = true);
    FLinearColor GetLightColor() const;
    void SetCastShadows(bool bNewValue);
    void SetAffectWorld(bool bNewValue);
};
