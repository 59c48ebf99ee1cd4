#pragma once

// Orthographic projections for the same camera space as PerspectiveMatrix.h: X in
// [-Width, Width] and Y in [-Height, Height] map to [-1, 1]; z' = (z + ZOffset) * ZScale.
#include "Math/Matrix.h"

struct FOrthoMatrix : FMatrix
{
    FOrthoMatrix(double Width, double Height, double ZScale, double ZOffset)
    {
        M[0][0] = Width != 0 ? 1.0 / Width : 1.0;
        M[1][1] = Height != 0 ? 1.0 / Height : 1.0;
        M[2][2] = ZScale;
        M[3][2] = ZOffset * ZScale;
    }
};

// Depth 1 at z = -ZOffset falling toward 0 farther out.
struct FReversedZOrthoMatrix : FMatrix
{
    FReversedZOrthoMatrix(double Width, double Height, double ZScale, double ZOffset)
    {
        M[0][0] = Width != 0 ? 1.0 / Width : 1.0;
        M[1][1] = Height != 0 ? 1.0 / Height : 1.0;
        M[2][2] = -ZScale;
        M[3][2] = 1.0 - ZOffset * ZScale;
    }
};
