/*
 * Stores edges rather than a position and size, which lets intersection work by comparing edges.
 * Constructors keep the edges as given, even when reversed, so GetSize can be negative.
 */
#pragma once

// An axis-aligned rectangle given by its edges.
#include "CoreMinimal.h"
#include "Math/Vector2D.h"

class FSlateRect
{
public:
    float Left = 0.0f;
    float Top = 0.0f;
    float Right = 0.0f;
    float Bottom = 0.0f;

    FSlateRect() = default;
    FSlateRect(float InLeft, float InTop, float InRight, float InBottom) : Left(InLeft), Top(InTop), Right(InRight), Bottom(InBottom) {}
    // Narrows the vector's components to float, so very large coordinates can lose fractional
    // precision.
    FSlateRect(const FVector2D& TopLeft, const FVector2D& BottomRight)
        : Left(float(TopLeft.X)), Top(float(TopLeft.Y)), Right(float(BottomRight.X)), Bottom(float(BottomRight.Y))
    {
    }

    FVector2D GetTopLeft() const { return FVector2D(Left, Top); }
    FVector2D GetBottomRight() const { return FVector2D(Right, Bottom); }
    FVector2D GetSize() const { return FVector2D(Right - Left, Bottom - Top); }
    FVector2D GetCenter() const { return FVector2D((Left + Right) * 0.5f, (Top + Bottom) * 0.5f); }
    // Counts reversed edges as empty as well as zero width or height. ContainsPoint is false for
    // such a rectangle.
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }

    // Edges inclusive on the top-left, exclusive on the bottom-right.
    bool ContainsPoint(const FVector2D& Point) const
    {
        return Point.X >= Left && Point.X < Right && Point.Y >= Top && Point.Y < Bottom;
    }

    // Takes the inner edge on each side. For (0, 0, 10, 10) and (20, 5, 30, 15) that gives left 20
    // and right 10, so right is pulled up to 20 and the result (20, 5, 20, 10) is empty, not
    // reversed.
    FSlateRect IntersectionWith(const FSlateRect& Other) const
    {
        FSlateRect Result(Left > Other.Left ? Left : Other.Left, Top > Other.Top ? Top : Other.Top,
                          Right < Other.Right ? Right : Other.Right, Bottom < Other.Bottom ? Bottom : Other.Bottom);
        if (Result.Right < Result.Left)
        {
            Result.Right = Result.Left;
        }
        if (Result.Bottom < Result.Top)
        {
            Result.Bottom = Result.Top;
        }
        return Result;
    }

    bool operator==(const FSlateRect& Other) const
    {
        return Left == Other.Left && Top == Other.Top && Right == Other.Right && Bottom == Other.Bottom;
    }
};
