/*
 * Keeps a 3D box as two corners plus a validity flag and answers containment, overlap and distance
 * questions about it. Bounds are usually grown from an empty box with +=, where the first point or
 * valid box replaces the zero corners and later ones widen them. The queries read the corners
 * without looking at the flag, so callers that may hold an empty box check IsValid first.
 * Operations that move, grow or transform a box return a new one and leave the original as it was.
 */
#pragma once

// An axis-aligned box. An invalid box is empty: adding a point makes it that point.
#include "Math/Matrix.h"
#include "Math/Transform.h"
#include "Math/Vector.h"

#include <iterator>

struct FBox
{
    using FReal = double;

    // The zero corners are placeholders while IsValid is 0 and do not mean that the box contains
    // the origin.
    FVector Min = FVector::ZeroVector;
    FVector Max = FVector::ZeroVector;
    uint8 IsValid = 0;

    // Empty (the engine leaves it uninitialised).
    constexpr FBox() = default;
    constexpr explicit FBox(EForceInit) {}
    // The corners are stored as given and not sorted, so InMin must not exceed InMax in any
    // component. The result is marked valid even when both corners are the same point.
    constexpr FBox(const FVector& InMin, const FVector& InMax) : Min(InMin), Max(InMax), IsValid(1) {}
    // The bounds of Count points; empty for none.
    FBox(const FVector* Points, int32 Count)
    {
        // A Count of zero or less skips the loop, so Points is not read and the box stays empty.
        // The points (1,5,0) and (3,2,4) give Min (1,2,0) and Max (3,5,4).
        for (int32 Index = 0; Index < Count; ++Index)
        {
            *this += Points[Index];
        }
    }
    // The bounds of any range of FVector (a TArray, an initializer list).
    template <typename TRange>
        requires requires(const TRange& Range) { FVector(*std::begin(Range)); }
    // The constraint removes this constructor from overload resolution for types that cannot be
    // iterated or whose elements cannot make an FVector, so it does not compete with the other
    // constructors.
    explicit FBox(const TRange& Points)
    {
        for (const FVector& Point : Points)
        {
            *this += Point;
        }
    }

    // Extent is the half size. Origin (5,5,5) with Extent (1,2,3) gives Min (4,3,2) and Max
    // (6,7,8).
    static FBox BuildAABB(const FVector& Origin, const FVector& Extent) { return FBox(Origin - Extent, Origin + Extent); }

    // Equal corners; validity is not compared.
    constexpr bool operator==(const FBox& Other) const { return Min == Other.Min && Max == Other.Max; }
    constexpr bool operator!=(const FBox& Other) const { return !(*this == Other); }
    // Compares corners alone, leaving validity out as operator== does.
    bool Equals(const FBox& Other, double Tolerance = UE_KINDA_SMALL_NUMBER) const
    {
        return Min.Equals(Other.Min, Tolerance) && Max.Equals(Other.Max, Tolerance);
    }

    FBox& operator+=(const FVector& Other)
    {
        // The flag has to be tested first: merging the point (5,5,5) into the zero corners would
        // stretch the box back to the origin.
        if (IsValid)
        {
            Min = Min.ComponentMin(Other);
            Max = Max.ComponentMax(Other);
        }
        else
        {
            Min = Max = Other;
            IsValid = 1;
        }
        return *this;
    }
    FBox operator+(const FVector& Other) const { return FBox(*this) += Other; }
    FBox& operator+=(const FBox& Other)
    {
        // Merging needs two valid boxes. If just Other is valid it is copied whole, flag included,
        // and if Other is empty this box is unchanged.
        if (IsValid && Other.IsValid)
        {
            Min = Min.ComponentMin(Other.Min);
            Max = Max.ComponentMax(Other.Max);
        }
        else if (Other.IsValid)
        {
            *this = Other;
        }
        return *this;
    }
    FBox operator+(const FBox& Other) const { return FBox(*this) += Other; }
    // Index 0 is Min and any other value is Max; there is no range check.
    FVector& operator[](int32 Index) { return Index == 0 ? Min : Max; }
    const FVector& operator[](int32 Index) const { return Index == 0 ? Min : Max; }

    void Init() { *this = FBox(); }

    FVector GetCenter() const { return (Min + Max) * 0.5; }
    // Half the size, measured from the centre to a face, which is the form BuildAABB takes back.
    FVector GetExtent() const { return (Max - Min) * 0.5; }
    FVector GetSize() const { return Max - Min; }
    double GetVolume() const { return (Max.X - Min.X) * (Max.Y - Min.Y) * (Max.Z - Min.Z); }
    void GetCenterAndExtents(FVector& Center, FVector& Extents) const
    {
        // Extents is written first because the centre is derived from it, so the two references
        // must name different variables.
        Extents = GetExtent();
        Center = Min + Extents;
    }

    // A negative W shrinks the box. The corner constructor marks the result valid whatever this
    // box was, so check IsValid beforehand if it may be empty; the same holds for the shifts and
    // moves below.
    FBox ExpandBy(double W) const { return FBox(Min - FVector(W), Max + FVector(W)); }
    FBox ExpandBy(const FVector& V) const { return FBox(Min - V, Max + V); }
    FBox ExpandBy(const FVector& Neg, const FVector& Pos) const { return FBox(Min - Neg, Max + Pos); }
    FBox ShiftBy(const FVector& Offset) const { return FBox(Min + Offset, Max + Offset); }
    FBox MoveTo(const FVector& Destination) const
    {
        // Destination is where the centre ends up, not Min. A box from 0 to 10 on an axis moved to
        // 20 gets an offset of 15 and runs from 15 to 25.
        const FVector Offset = Destination - GetCenter();
        return FBox(Min + Offset, Max + Offset);
    }

    // Strictly inside.
    bool IsInside(const FVector& In) const
    {
        return In.X > Min.X && In.X < Max.X && In.Y > Min.Y && In.Y < Max.Y && In.Z > Min.Z && In.Z < Max.Z;
    }
    bool IsInsideOrOn(const FVector& In) const
    {
        return In.X >= Min.X && In.X <= Max.X && In.Y >= Min.Y && In.Y <= Max.Y && In.Z >= Min.Z && In.Z <= Max.Z;
    }
    // Testing both corners is enough for an axis-aligned box. The test is strict, so a box that
    // shares a face with this one, or equals it, is not inside.
    bool IsInside(const FBox& Other) const { return IsInside(Other.Min) && IsInside(Other.Max); }
    bool IsInsideXY(const FVector& In) const { return In.X > Min.X && In.X < Max.X && In.Y > Min.Y && In.Y < Max.Y; }
    bool IsInsideOrOnXY(const FVector& In) const
    {
        return In.X >= Min.X && In.X <= Max.X && In.Y >= Min.Y && In.Y <= Max.Y;
    }

    // Overlapping or touching.
    bool Intersect(const FBox& Other) const
    {
        // Two boxes are apart exactly when there is a gap along some axis, so the test looks for a
        // gap in either direction and negates it. The strict comparison makes shared faces count
        // as meeting.
        return !(Min.X > Other.Max.X || Other.Min.X > Max.X || Min.Y > Other.Max.Y || Other.Min.Y > Max.Y ||
                 Min.Z > Other.Max.Z || Other.Min.Z > Max.Z);
    }
    bool IntersectXY(const FBox& Other) const
    {
        return !(Min.X > Other.Max.X || Other.Min.X > Max.X || Min.Y > Other.Max.Y || Other.Min.Y > Max.Y);
    }
    // The common part; an empty box when they do not meet.
    FBox Overlap(const FBox& Other) const
    {
        // Without this check, boxes that are apart would yield a Min beyond Max in a box marked
        // valid.
        if (!Intersect(Other))
        {
            return FBox();
        }
        // The larger Min and the smaller Max bound the common part: 0 to 10 and 5 to 15 give 5 to
        // 10. Boxes that merely touch give a valid box with zero thickness.
        return FBox(Min.ComponentMax(Other.Min), Max.ComponentMin(Other.Max));
    }

    FVector GetClosestPointTo(const FVector& Point) const
    {
        // Clamping each axis separately gives the nearest point, and a point already inside comes
        // back unchanged.
        return FVector(FMath::Clamp(Point.X, Min.X, Max.X), FMath::Clamp(Point.Y, Min.Y, Max.Y),
                       FMath::Clamp(Point.Z, Min.Z, Max.Z));
    }
    // Zero for points inside.
    double ComputeSquaredDistanceToPoint(const FVector& Point) const
    {
        return FMath::ComputeSquaredDistanceFromBoxToPoint(Min, Max, Point);
    }

    // "IsValid=true, Min=(X=.. Y=.. Z=..), Max=(X=.. Y=.. Z=..)".
    FString ToString() const;

    // The axis-aligned bounds of the transformed box; an empty box stays empty.
    FBox TransformBy(const FMatrix& M) const;
    // Goes through the matrix form with scale included, so both overloads share one
    // implementation.
    FBox TransformBy(const FTransform& M) const { return TransformBy(M.ToMatrixWithScale()); }
    FBox InverseTransformBy(const FTransform& M) const;
};

inline uint32 GetTypeHash(const FBox& Box)
{
    // Validity is left out to agree with operator==, since boxes that compare equal must hash
    // alike.
    return HashCombine(GetTypeHash(Box.Min), GetTypeHash(Box.Max));
}
