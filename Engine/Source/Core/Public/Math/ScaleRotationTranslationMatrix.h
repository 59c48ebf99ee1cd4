#pragma once

// Per-axis scale, then a rotator's rotation, then a translation.
#include "Math/Matrix.h"

struct FScaleRotationTranslationMatrix : FMatrix
{
    FScaleRotationTranslationMatrix(const FVector& Scale, const FRotator& Rot, const FVector& Origin);
};
