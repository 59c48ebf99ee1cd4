/*
 * Holds four independent edge distances and adds, subtracts, scales and sums them; edges are not
 * clamped, so subtracting a larger margin yields negative values.
 */
#pragma once

// Space around a widget, in Slate units.
#include "CoreMinimal.h"
#include "Math/Vector2D.h"
#include "Types/SlateEnums.h"

struct FMargin
{
    float Left = 0.0f;
    float Top = 0.0f;
    float Right = 0.0f;
    float Bottom = 0.0f;

    FMargin() = default;
    // Not explicit, so a plain number can be passed where a margin is expected: 4 becomes 4 on
    // each edge.
    FMargin(float UniformMargin) : Left(UniformMargin), Top(UniformMargin), Right(UniformMargin), Bottom(UniformMargin) {}
    FMargin(float Horizontal, float Vertical) : Left(Horizontal), Top(Vertical), Right(Horizontal), Bottom(Vertical) {}
    FMargin(float InLeft, float InTop, float InRight, float InBottom) : Left(InLeft), Top(InTop), Right(InRight), Bottom(InBottom) {}

    FMargin operator*(float Scale) const { return FMargin(Left * Scale, Top * Scale, Right * Scale, Bottom * Scale); }
    FMargin operator+(const FMargin& Other) const
    {
        return FMargin(Left + Other.Left, Top + Other.Top, Right + Other.Right, Bottom + Other.Bottom);
    }
    FMargin operator-(const FMargin& Other) const
    {
        return FMargin(Left - Other.Left, Top - Other.Top, Right - Other.Right, Bottom - Other.Bottom);
    }
    bool operator==(const FMargin& Other) const
    {
        return Left == Other.Left && Top == Other.Top && Right == Other.Right && Bottom == Other.Bottom;
    }

    // The room the margin itself uses on both axes: FMargin(4, 2) gives (8, 4).
    FVector2D GetDesiredSize() const { return FVector2D(Left + Right, Top + Bottom); }
    FVector2D GetTopLeft() const { return FVector2D(Left, Top); }

    // The axis is a template argument, fixed at compile time. For FMargin(1, 2, 3, 4), horizontal
    // gives 4 and a vertical orientation gives 6.
    template <EOrientation Orientation>
    float GetTotalSpaceAlong() const
    {
        return Orientation == Orient_Horizontal ? Left + Right : Top + Bottom;
    }
};
