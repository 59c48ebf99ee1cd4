#pragma once

// The inverse (transpose) of FRotationMatrix(Rot): world axes into the rotator's frame.
#include "Math/RotationMatrix.h"

struct FInverseRotationMatrix : FMatrix
{
    explicit FInverseRotationMatrix(const FRotator& Rot) : FMatrix(FRotationMatrix(Rot).GetTransposed()) {}
};
