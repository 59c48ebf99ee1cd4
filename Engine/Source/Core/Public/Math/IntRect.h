/*
 * Describes a pixel or cell area by two integer corners, where the far corner lies just outside.
 * Sizes are therefore plain differences, and neighbouring rectangles can share an edge without
 * sharing a cell. Clip, Union and InflateRect change the rectangle in place, while the offset
 * operators return a new one.
 */
#pragma once

// An integer rectangle: Min inclusive, Max exclusive.
#include "Math/IntPoint.h"

struct FIntRect
{
    // Both corners default to (0,0), which makes an empty rectangle.
    FIntPoint Min;
    FIntPoint Max;

    constexpr FIntRect() = default;
    // Corners are stored unsorted; a Max at or below Min on either axis counts as empty.
    constexpr FIntRect(int32 X0, int32 Y0, int32 X1, int32 Y1) : Min(X0, Y0), Max(X1, Y1) {}
    constexpr FIntRect(FIntPoint InMin, FIntPoint InMax) : Min(InMin), Max(InMax) {}

    constexpr bool operator==(const FIntRect& Other) const { return Min == Other.Min && Max == Other.Max; }
    constexpr bool operator!=(const FIntRect& Other) const { return !(*this == Other); }
    constexpr FIntRect operator+(const FIntPoint& Point) const { return {Min + Point, Max + Point}; }
    constexpr FIntRect operator-(const FIntPoint& Point) const { return {Min - Point, Max - Point}; }

    // No + 1 is needed because Max is exclusive: columns 2 to 5 are stored as 2 and 6, giving 4.
    constexpr int32 Width() const { return Max.X - Min.X; }
    constexpr int32 Height() const { return Max.Y - Min.Y; }
    // Check IsEmpty first, because two negative sides multiply to a positive area.
    constexpr int32 Area() const { return Width() * Height(); }
    constexpr FIntPoint Size() const { return {Width(), Height()}; }
    constexpr bool IsEmpty() const { return Width() <= 0 || Height() <= 0; }
    constexpr bool Contains(FIntPoint P) const { return P.X >= Min.X && P.X < Max.X && P.Y >= Min.Y && P.Y < Max.Y; }
    constexpr bool Intersect(const FIntRect& Other) const
    {
        // Strict comparisons, so rectangles that share just an edge do not intersect, unlike FBox.
        return Min.X < Other.Max.X && Other.Min.X < Max.X && Min.Y < Other.Max.Y && Other.Min.Y < Max.Y;
    }
    // Shrinks this rectangle to its overlap with Other; empty when they do not overlap.
    constexpr void Clip(const FIntRect& Other)
    {
        Min = Min.ComponentMax(Other.Min);
        Max = Max.ComponentMin(Other.Max);
        // Must come last. Clipping (0,0,4,4) to (10,0,12,4) leaves Min (10,0) and Max (4,4);
        // raising Max to (10,4) turns the negative width into 0.
        Max = Max.ComponentMax(Min);
    }
    constexpr void Union(const FIntRect& Other)
    {
        // Takes the corners of Other as they are, even when it is empty, so a default rectangle
        // extends the result to the origin.
        Min = Min.ComponentMin(Other.Min);
        Max = Max.ComponentMax(Other.Max);
    }
    constexpr void InflateRect(int32 Amount)
    {
        // Both sides move, so width and height grow by 2 * Amount. A negative Amount shrinks the
        // rectangle and may carry Min past Max, which IsEmpty reports as empty.
        Min -= FIntPoint(Amount, Amount);
        Max += FIntPoint(Amount, Amount);
    }
};
