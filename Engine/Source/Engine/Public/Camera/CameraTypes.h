#pragma once

#include "CoreMinimal.h"

// The point of view a camera or actor offers to the player's camera.
struct FMinimalViewInfo
{
    FVector Location = FVector::ZeroVector;
    FRotator Rotation = FRotator::ZeroRotator;
    // Horizontal field of view in degrees.
    float FOV = 90.0f;
    float AspectRatio = 1.777778f;
    bool bConstrainAspectRatio = false;

    void BlendViewInfo(const FMinimalViewInfo& Other, float OtherWeight);
};
