/*
 * Stores a pair of int32 coordinates with component-wise arithmetic, comparison and rounding
 * helpers. Operators return new points, and the compound forms are built on them, so both follow
 * the same rules. The arithmetic is plain int32 with no overflow checks, except in Size, which
 * widens first.
 */
#pragma once

// A 2D integer point: pixel coordinates, viewport sizes, grid cells.
#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"
#include "Templates/TypeHash.h"

struct FIntPoint
{
    using IntType = int32;

    int32 X = 0;
    int32 Y = 0;

    static const FIntPoint ZeroValue;
    static const FIntPoint NoneValue;

    constexpr FIntPoint() = default;
    constexpr FIntPoint(int32 InX, int32 InY) : X(InX), Y(InY) {}
    // Explicit, so that a lone integer does not silently turn into a point with two equal
    // coordinates.
    constexpr explicit FIntPoint(int32 InXY) : X(InXY), Y(InXY) {}
    constexpr explicit FIntPoint(EForceInit) {}

    // Index 0 is X and any other index is Y, without a range check.
    constexpr const int32& operator[](int32 Index) const { return Index == 0 ? X : Y; }
    constexpr int32& operator[](int32 Index) { return Index == 0 ? X : Y; }

    constexpr bool operator==(const FIntPoint& Other) const { return X == Other.X && Y == Other.Y; }
    constexpr bool operator!=(const FIntPoint& Other) const { return !(*this == Other); }

    // Results must fit in int32, since signed overflow is undefined in C++; this applies to the
    // other operators too.
    constexpr FIntPoint operator+(const FIntPoint& Other) const { return {X + Other.X, Y + Other.Y}; }
    constexpr FIntPoint operator-(const FIntPoint& Other) const { return {X - Other.X, Y - Other.Y}; }
    constexpr FIntPoint operator*(const FIntPoint& Other) const { return {X * Other.X, Y * Other.Y}; }
    // Integer division truncates toward zero, so -7 / 2 gives -3. Both components of Other must be
    // non-zero.
    constexpr FIntPoint operator/(const FIntPoint& Other) const { return {X / Other.X, Y / Other.Y}; }
    constexpr FIntPoint operator*(int32 Scale) const { return {X * Scale, Y * Scale}; }
    constexpr FIntPoint operator/(int32 Divisor) const { return {X / Divisor, Y / Divisor}; }
    constexpr FIntPoint operator-() const { return {-X, -Y}; }
    constexpr FIntPoint& operator+=(const FIntPoint& Other) { return *this = *this + Other; }
    constexpr FIntPoint& operator-=(const FIntPoint& Other) { return *this = *this - Other; }
    constexpr FIntPoint& operator*=(int32 Scale) { return *this = *this * Scale; }
    constexpr FIntPoint& operator/=(int32 Divisor) { return *this = *this / Divisor; }

    constexpr FIntPoint ComponentMin(const FIntPoint& Other) const
    {
        // Each axis is chosen on its own, so the result may equal neither input: (1,8) and (5,2)
        // give (1,2). FIntRect builds its clipping and union on this.
        return {FMath::Min(X, Other.X), FMath::Min(Y, Other.Y)};
    }
    constexpr FIntPoint ComponentMax(const FIntPoint& Other) const
    {
        return {FMath::Max(X, Other.X), FMath::Max(Y, Other.Y)};
    }
    constexpr int32 GetMax() const { return FMath::Max(X, Y); }
    constexpr int32 GetMin() const { return FMath::Min(X, Y); }
    // Computed in int32, so the sum has to stay at or below 2147483647. It suits comparing short
    // lengths without a square root.
    constexpr int32 SizeSquared() const { return X * X + Y * Y; }
    // Widening to int64 before multiplying keeps large coordinates from overflowing. The fraction
    // is dropped: (3,4) gives 5, and (2,2) gives 2 from about 2.83.
    int32 Size() const { return int32(std::sqrt(double(int64(X) * X + int64(Y) * Y))); }

    // "X=1 Y=2".
    FString ToString() const;

    static constexpr FIntPoint DivideAndRoundUp(FIntPoint Lhs, int32 Divisor)
    {
        // Useful for counting tiles that must cover a whole area: (1921,1081) divided by 2 gives
        // (961,541), where rounding down gives (960,540).
        return {FMath::DivideAndRoundUp(Lhs.X, Divisor), FMath::DivideAndRoundUp(Lhs.Y, Divisor)};
    }
    static constexpr FIntPoint DivideAndRoundDown(FIntPoint Lhs, int32 Divisor)
    {
        return {FMath::DivideAndRoundDown(Lhs.X, Divisor), FMath::DivideAndRoundDown(Lhs.Y, Divisor)};
    }
};

inline constexpr FIntPoint FIntPoint::ZeroValue{0, 0};
// A marker for "no point", distinct from ZeroValue, which is a real coordinate.
inline constexpr FIntPoint FIntPoint::NoneValue{INDEX_NONE, INDEX_NONE};

inline constexpr uint32 GetTypeHash(const FIntPoint& Point)
{
    // Hashes the same two fields that operator== compares, so equal points hash alike.
    return HashCombine(GetTypeHash(Point.X), GetTypeHash(Point.Y));
}
