/*
 * Scales along the axes by writing the first three diagonal entries; the others stay as FMatrix's
 * default constructor sets them.
 */
#pragma once

#include "Math/Matrix.h"

struct FScaleMatrix : FMatrix
{
    explicit FScaleMatrix(double Scale) : FScaleMatrix(FVector(Scale)) {}
    explicit FScaleMatrix(const FVector& Scale)
    {
        M[0][0] = Scale.X;
        M[1][1] = Scale.Y;
        M[2][2] = Scale.Z;
    }

    static FMatrix Make(double Scale) { return FScaleMatrix(Scale); }
    static FMatrix Make(const FVector& Scale) { return FScaleMatrix(Scale); }
};
