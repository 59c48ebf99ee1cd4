/*
 * Does in two dimensions what FBox does in three: two corners and a validity flag, grown from
 * empty by adding points or other boxes. The first addition sets both corners and later ones widen
 * them. Containment, overlap and distance are computed from the corners alone, so the flag must be
 * checked by callers that may hold an empty box.
 */
#pragma once

// An axis-aligned rectangle. An invalid box is empty: adding a point makes it that point.
#include "Math/Vector2D.h"

struct FBox2D
{
    using FReal = double;

    FVector2D Min = FVector2D::ZeroVector;
    FVector2D Max = FVector2D::ZeroVector;
    // Set by the corner constructor and by the first addition, and cleared by Init. While it is
    // false the corners are placeholders.
    bool bIsValid = false;

    constexpr FBox2D() = default;
    constexpr explicit FBox2D(EForceInit) {}
    // Does not reorder the corners; InMin must be at or below InMax on both axes.
    constexpr FBox2D(const FVector2D& InMin, const FVector2D& InMax) : Min(InMin), Max(InMax), bIsValid(true) {}
    FBox2D(const FVector2D* Points, int32 Count)
    {
        // With a Count of zero or less, Points is not touched and the box remains empty.
        for (int32 Index = 0; Index < Count; ++Index)
        {
            *this += Points[Index];
        }
    }

    // Compares corners and ignores bIsValid.
    constexpr bool operator==(const FBox2D& Other) const { return Min == Other.Min && Max == Other.Max; }
    constexpr bool operator!=(const FBox2D& Other) const { return !(*this == Other); }

    FBox2D& operator+=(const FVector2D& Other)
    {
        if (bIsValid)
        {
            Min = Min.ComponentMin(Other);
            Max = Max.ComponentMax(Other);
        }
        else
        {
            // The first point becomes both corners, giving a valid box of zero area.
            Min = Max = Other;
            bIsValid = true;
        }
        return *this;
    }
    FBox2D operator+(const FVector2D& Other) const { return FBox2D(*this) += Other; }
    FBox2D& operator+=(const FBox2D& Other)
    {
        // An empty box adds nothing: the valid operand wins, and two empty boxes stay empty.
        if (bIsValid && Other.bIsValid)
        {
            Min = Min.ComponentMin(Other.Min);
            Max = Max.ComponentMax(Other.Max);
        }
        else if (Other.bIsValid)
        {
            *this = Other;
        }
        return *this;
    }
    FBox2D operator+(const FBox2D& Other) const { return FBox2D(*this) += Other; }

    void Init() { *this = FBox2D(); }

    FVector2D GetCenter() const { return (Min + Max) * 0.5; }
    // Half the width and height, so a 10 by 4 box gives (5,2).
    FVector2D GetExtent() const { return (Max - Min) * 0.5; }
    FVector2D GetSize() const { return Max - Min; }
    double GetArea() const { return (Max.X - Min.X) * (Max.Y - Min.Y); }
    void GetCenterAndExtents(FVector2D& Center, FVector2D& Extents) const
    {
        // The centre below is built from this value, so Center and Extents must not be the same
        // variable.
        Extents = GetExtent();
        Center = Min + Extents;
    }

    // Moves each side outward by W, so both dimensions grow by 2 * W; a negative W shrinks them.
    FBox2D ExpandBy(double W) const { return FBox2D(Min - FVector2D(W, W), Max + FVector2D(W, W)); }
    FBox2D ExpandBy(const FVector2D& V) const { return FBox2D(Min - V, Max + V); }
    FBox2D ShiftBy(const FVector2D& Offset) const { return FBox2D(Min + Offset, Max + Offset); }
    FBox2D MoveTo(const FVector2D& Destination) const
    {
        // Places the centre, not the Min corner, at Destination while keeping the size.
        const FVector2D Offset = Destination - GetCenter();
        return FBox2D(Min + Offset, Max + Offset);
    }

    // Strictly inside.
    bool IsInside(const FVector2D& In) const { return In.X > Min.X && In.X < Max.X && In.Y > Min.Y && In.Y < Max.Y; }
    bool IsInsideOrOn(const FVector2D& In) const
    {
        return In.X >= Min.X && In.X <= Max.X && In.Y >= Min.Y && In.Y <= Max.Y;
    }
    // Strict on both corners, so a box touching this one's edge from within does not count as
    // inside.
    bool IsInside(const FBox2D& Other) const { return IsInside(Other.Min) && IsInside(Other.Max); }
    // Overlapping or touching.
    bool Intersect(const FBox2D& Other) const
    {
        // Looks for a gap on either axis; with none, the boxes meet. Ranges 0 to 5 and 5 to 9 on
        // an axis have no gap, because 5 > 5 is false.
        return !(Min.X > Other.Max.X || Other.Min.X > Max.X || Min.Y > Other.Max.Y || Other.Min.Y > Max.Y);
    }
    FBox2D Overlap(const FBox2D& Other) const
    {
        // Boxes that are apart must return here, or the corners computed below would be reversed.
        if (!Intersect(Other))
        {
            return FBox2D();
        }
        // Ranges 0 to 10 and 4 to 20 on an axis overlap from 4 to 10.
        return FBox2D(Min.ComponentMax(Other.Min), Max.ComponentMin(Other.Max));
    }
    FVector2D GetClosestPointTo(const FVector2D& Point) const
    {
        return FVector2D(FMath::Clamp(Point.X, Min.X, Max.X), FMath::Clamp(Point.Y, Min.Y, Max.Y));
    }
    double ComputeSquaredDistanceToPoint(const FVector2D& Point) const
    {
        // Zero for a point inside or on the edge, because clamping returns the point itself. For a
        // box from (0,0) to (2,2), the point (5,6) clamps to (2,2) and gives 9 + 16 = 25.
        return FVector2D::DistSquared(GetClosestPointTo(Point), Point);
    }
};
