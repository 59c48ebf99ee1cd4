/*
 * Containment and overlap tests compare squared distances, which avoids a square root but needs
 * radius sums checked for sign before squaring.
 */
#pragma once

// A sphere: Center and radius W.
#include "Math/Transform.h"
#include "Math/Vector.h"

struct FSphere
{
    using FReal = double;

    FVector Center = FVector::ZeroVector;
    double W = 0;

    constexpr FSphere() = default;
    constexpr explicit FSphere(EForceInit) {}
    constexpr FSphere(const FVector& InCenter, double InRadius) : Center(InCenter), W(InRadius) {}

    bool Equals(const FSphere& Sphere, double Tolerance = UE_KINDA_SMALL_NUMBER) const
    {
        return Center.Equals(Sphere.Center, Tolerance) && FMath::Abs(W - Sphere.W) <= Tolerance;
    }
    bool IsInside(const FVector& In, double Tolerance = UE_KINDA_SMALL_NUMBER) const
    {
        return (Center - In).SizeSquared() <= FMath::Square(W + Tolerance);
    }
    bool IsInside(const FSphere& Other, double Tolerance = UE_KINDA_SMALL_NUMBER) const
    {
        // Must come first: with W 1 and Other.W 5 the difference -4 would square to 16 and let a
        // larger sphere pass as contained.
        if (W < Other.W - Tolerance)
        {
            return false;
        }
        // Other fits when its centre is no farther away than the difference of the radii.
        return (Other.Center - Center).SizeSquared() <= FMath::Square(W - Other.W + Tolerance);
    }
    bool Intersects(const FSphere& Other, double Tolerance = UE_KINDA_SMALL_NUMBER) const
    {
        // Max stops a negative sum of radii from squaring into a positive reach.
        return (Center - Other.Center).SizeSquared() <= FMath::Square(FMath::Max(0.0, Other.W + W + Tolerance));
    }
    double GetVolume() const { return (4.0 / 3.0) * UE_DOUBLE_PI * (W * W * W); }
    // The centre transformed, the radius scaled by the largest axis scale.
    FSphere TransformBy(const FTransform& M) const
    {
        return FSphere(M.TransformPosition(Center), M.GetMaximumAxisScale() * W);
    }
};
