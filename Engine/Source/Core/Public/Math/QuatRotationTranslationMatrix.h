/*
 * Turns a quaternion and an origin into a matrix, with the rotation-only type delegating to the
 * general one.
 */
#pragma once

// The rotation of a quaternion followed by a translation.
#include "Math/Matrix.h"

struct FQuatRotationTranslationMatrix : FMatrix
{
    FQuatRotationTranslationMatrix(const FQuat& Q, const FVector& Origin);

    // Returns a plain FMatrix; the derived type adds no data to lose.
    static FMatrix Make(const FQuat& Q, const FVector& Origin) { return FQuatRotationTranslationMatrix(Q, Origin); }
};

struct FQuatRotationMatrix : FQuatRotationTranslationMatrix
{
    explicit FQuatRotationMatrix(const FQuat& Q) : FQuatRotationTranslationMatrix(Q, FVector::ZeroVector) {}

    static FMatrix Make(const FQuat& Q) { return FQuatRotationMatrix(Q); }
};
