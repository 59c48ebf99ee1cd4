/*
 * Pairs a box and a sphere around one shared centre, so a caller can use whichever is cheaper or
 * tighter. Where bounds are built from a box, transformed or combined, the box is worked out
 * first, its corner distance gives a radius, and a smaller radius replaces it if the known sphere
 * allows one.
 */
#pragma once

// Bounds kept as a box (Origin +- BoxExtent) and a sphere (Origin, SphereRadius) together.
#include "Math/Box.h"
#include "Math/Sphere.h"

struct FBoxSphereBounds
{
    FVector Origin = FVector::ZeroVector;
    FVector BoxExtent = FVector::ZeroVector;
    double SphereRadius = 0;

    constexpr FBoxSphereBounds() = default;
    constexpr explicit FBoxSphereBounds(EForceInit) {}
    constexpr FBoxSphereBounds(const FVector& InOrigin, const FVector& InBoxExtent, double InSphereRadius)
        : Origin(InOrigin), BoxExtent(InBoxExtent), SphereRadius(InSphereRadius)
    {
    }
    explicit FBoxSphereBounds(const FBox& Box)
    {
        Box.GetCenterAndExtents(Origin, BoxExtent);
        // The distance from the centre to a corner, so the sphere encloses the whole box: an
        // extent of (3,4,12) gives 13.
        SphereRadius = BoxExtent.Size();
    }
    FBoxSphereBounds(const FBox& Box, const FSphere& Sphere)
    {
        Box.GetCenterAndExtents(Origin, BoxExtent);
        // The given sphere may have another centre, so the offset is added to its radius to
        // enclose it from Origin. With a corner distance of 13, a sphere of radius 8 whose centre
        // is 1 away gives min(13, 9) = 9. The contents must lie within both shapes for the smaller
        // value to hold.
        SphereRadius = FMath::Min(BoxExtent.Size(), (Sphere.Center - Origin).Size() + Sphere.W);
    }

    FBox GetBox() const { return FBox(Origin - BoxExtent, Origin + BoxExtent); }
    FSphere GetSphere() const { return FSphere(Origin, SphereRadius); }
    // Zero selects the minimum corner and any other value the maximum.
    FVector GetBoxExtrema(uint32 Extrema) const { return Extrema ? Origin + BoxExtent : Origin - BoxExtent; }
    FBoxSphereBounds ExpandBy(double ExpandAmount) const
    {
        return FBoxSphereBounds(Origin, BoxExtent + FVector(ExpandAmount), SphereRadius + ExpandAmount);
    }
    // The box transformed as FBox::TransformBy; the sphere radius scaled by the largest axis scale.
    FBoxSphereBounds TransformBy(const FTransform& M) const
    {
        const FBox NewBox = GetBox().TransformBy(M);
        FBoxSphereBounds Result(NewBox);
        // Rotation can enlarge the axis-aligned box and with it the corner radius, so the scaled
        // old radius is kept when it is smaller.
        Result.SphereRadius = FMath::Min(Result.SphereRadius, SphereRadius * M.GetMaximumAxisScale());
        return Result;
    }
    FBoxSphereBounds operator+(const FBoxSphereBounds& Other) const
    {
        FBox Box = GetBox();
        Box += Other.GetBox();
        FBoxSphereBounds Result(Box);
        // Each radius reaches from the new centre to the far side of one old sphere, and the
        // larger covers both. For centres at x = 0 and x = 10, with extents (1,1,1) and radii of
        // 1, the new centre is x = 5 and both reach 6, which beats the corner distance of about
        // 6.16.
        const double RadiusA = (Origin - Result.Origin).Size() + SphereRadius;
        const double RadiusB = (Other.Origin - Result.Origin).Size() + Other.SphereRadius;
        Result.SphereRadius = FMath::Min(Result.SphereRadius, FMath::Max(RadiusA, RadiusB));
        return Result;
    }
};
