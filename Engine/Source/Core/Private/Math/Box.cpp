/*
 * Carries an axis-aligned box through a transform and returns the axis-aligned box around the
 * result, or prints it. The forward path works from centre and half-size, the inverse path from
 * the eight corners, and both return a default box when IsValid is unset.
 */
#include "Math/UnrealMath.h"

// Transforms centre and extent: each new half-size is the absolute axis images weighted by
// the old half-sizes, which bounds all eight corners exactly.
FBox FBox::TransformBy(const FMatrix& M) const
{
    if (!IsValid)
    {
        return FBox();
    }
    const FVector Origin = (Max + Min) * 0.5;
    const FVector Extent = (Max - Min) * 0.5;
    const FVector NewOrigin = M.TransformPosition(Origin);
    const FVector NewExtent = M.GetScaledAxis(EAxis::X).GetAbs() * Extent.X +
                              M.GetScaledAxis(EAxis::Y).GetAbs() * Extent.Y +
                              M.GetScaledAxis(EAxis::Z).GetAbs() * Extent.Z;
    return FBox(NewOrigin - NewExtent, NewOrigin + NewExtent);
}

FBox FBox::InverseTransformBy(const FTransform& M) const
{
    if (!IsValid)
    {
        return FBox();
    }
    FBox Result;
    // Bits 0, 1 and 2 of Corner choose Max over Min on X, Y and Z, so corner 5 is (Max.X, Min.Y,
    // Max.Z).
    for (int32 Corner = 0; Corner < 8; ++Corner)
    {
        const FVector Point((Corner & 1) ? Max.X : Min.X, (Corner & 2) ? Max.Y : Min.Y, (Corner & 4) ? Max.Z : Min.Z);
        Result += M.InverseTransformPosition(Point);
    }
    return Result;
}

FString FBox::ToString() const
{
    return FString::Printf(TEXT("IsValid=%s, Min=(%s), Max=(%s)"), IsValid ? TEXT("true") : TEXT("false"),
                           *Min.ToString(), *Max.ToString());
}
