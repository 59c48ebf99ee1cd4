#pragma once

// Projection matrices for a camera space of X right, Y up, Z forward: FLookFromMatrix, or
// FInverseRotationMatrix(ViewRotation) followed by the swap sending world X (forward) to Z,
// Y (right) to X and Z (up) to Y: FMatrix(FPlane(0,0,1,0), FPlane(1,0,0,0), FPlane(0,1,0,0),
// FPlane(0,0,0,1)).
// Clip W is the view depth. Depth follows the [0, 1] convention of clip-control "zero to one":
//  - FPerspectiveMatrix: z/w is 0 at MinZ and 1 at MaxZ (1 at infinity when MaxZ equals MinZ).
//  - FReversedZPerspectiveMatrix: z/w is 1 at MinZ and falls to 0 at MaxZ; with MaxZ equal to
//    MinZ (or the constructor without MaxZ) the far plane is at infinity: z/w = MinZ / depth.
// A GL backend without clip control maps it with z_gl = 2 z - w.
#include "Math/Matrix.h"

struct FPerspectiveMatrix : FMatrix
{
    // HalfFOVX/Y in radians; MultFOVX/Y scale the two axes (usually 1 and width / height).
    FPerspectiveMatrix(double HalfFOVX, double HalfFOVY, double MultFOVX, double MultFOVY, double MinZ, double MaxZ);
    // HalfFOV is the horizontal half angle in radians.
    FPerspectiveMatrix(double HalfFOV, double Width, double Height, double MinZ, double MaxZ);
};

struct FReversedZPerspectiveMatrix : FMatrix
{
    FReversedZPerspectiveMatrix(double HalfFOVX, double HalfFOVY, double MultFOVX, double MultFOVY, double MinZ,
                                double MaxZ);
    FReversedZPerspectiveMatrix(double HalfFOV, double Width, double Height, double MinZ, double MaxZ);
    FReversedZPerspectiveMatrix(double HalfFOV, double Width, double Height, double MinZ);
};
