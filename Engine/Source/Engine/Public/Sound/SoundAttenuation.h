#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "SoundAttenuation.generated.h"

namespace EAttenuationShape
{
enum Type : int
{
    Sphere,
    Capsule,
    Box,
    Cone,
};
}

enum class EAttenuationDistanceModel : uint8
{
    Linear,
    Logarithmic,
    Inverse,
    LogReverse,
    NaturalSound,
    Custom,
};

// How a located sound fades with the distance to the listener. The platform plays every
// shape as a sphere of radius AttenuationShapeExtents.X and every distance model as linear:
// full volume up to the radius, falling linearly to silence at radius + FalloffDistance.
struct FSoundAttenuationSettings
{
    // Volume falls with distance.
    uint8 bAttenuate : 1 = true;
    // Panned toward its location; off, the sound plays centred.
    uint8 bSpatialize : 1 = true;
    TEnumAsByte<EAttenuationShape::Type> AttenuationShape = EAttenuationShape::Sphere;
    FVector AttenuationShapeExtents = FVector(400.0, 0.0, 0.0);
    float FalloffDistance = 3600.0f;
    EAttenuationDistanceModel DistanceAlgorithm = EAttenuationDistanceModel::Linear;
    float dBAttenuationAtMax = -60.0f;

    float GetInnerRadius() const { return float(AttenuationShapeExtents.X); }
    float GetMaxDimension() const { return GetInnerRadius() + FalloffDistance; }
};

// Attenuation settings shared by the sounds that name them.
UCLASS()
class ENGINE_API USoundAttenuation : public UObject
{
    GENERATED_BODY()

public:
    USoundAttenuation();

    FSoundAttenuationSettings Attenuation;
};
