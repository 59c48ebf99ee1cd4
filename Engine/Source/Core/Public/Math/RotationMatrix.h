#pragma once

// Pure rotations, and rotation frames built from one or two given axes.
#include "Math/QuatRotationTranslationMatrix.h"
#include "Math/RotationTranslationMatrix.h"

struct FRotationMatrix : FRotationTranslationMatrix
{
    explicit FRotationMatrix(const FRotator& Rot) : FRotationTranslationMatrix(Rot, FVector::ZeroVector) {}

    static FMatrix Make(const FRotator& Rot) { return FRotationMatrix(Rot); }
    static FMatrix Make(const FQuat& Rot) { return FQuatRotationTranslationMatrix(Rot, FVector::ZeroVector); }

    // Frames whose first named axis points exactly along the given direction. The single-axis
    // forms pick the second axis from world up (or world X when the axis is vertical); the
    // two-axis forms keep the second given axis as close as an orthonormal frame allows.
    static FMatrix MakeFromX(const FVector& XAxis);
    static FMatrix MakeFromY(const FVector& YAxis);
    static FMatrix MakeFromZ(const FVector& ZAxis);
    static FMatrix MakeFromXY(const FVector& XAxis, const FVector& YAxis);
    static FMatrix MakeFromXZ(const FVector& XAxis, const FVector& ZAxis);
    static FMatrix MakeFromYX(const FVector& YAxis, const FVector& XAxis);
    static FMatrix MakeFromYZ(const FVector& YAxis, const FVector& ZAxis);
    static FMatrix MakeFromZX(const FVector& ZAxis, const FVector& XAxis);
    static FMatrix MakeFromZY(const FVector& ZAxis, const FVector& YAxis);
};
