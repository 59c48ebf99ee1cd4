/*
 * Implements a two-component vector template as a plain value type built in layers: binary
 * operators return new values, compound assignments go through them, and named helpers such as
 * dot, cross and the component min and max forward to operators or to FMath. Exact comparisons sit
 * beside ones that take a tolerance. GetSafeNormal and Normalize test the squared length before
 * scaling, so a vector too short to have a direction becomes zero instead of blowing up.
 */
#pragma once

// 2D vectors: FVector2D (double) and FVector2f (float).
#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Math/IntPoint.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"
#include "Templates/TypeHash.h"

namespace UE::Math
{
template <typename T>
struct TVector2
{
    static_assert(std::is_floating_point_v<T>, "TVector2 holds float or double");
    using FReal = T;

    // The default and EForceInit constructors name no member, so these initialisers are what make
    // both give (0, 0).
    T X = 0;
    T Y = 0;

    static const TVector2 ZeroVector;
    static const TVector2 UnitVector;
    static const TVector2 Unit45Deg;

    static TVector2 Zero() { return ZeroVector; }
    static TVector2 One() { return UnitVector; }
    static TVector2 UnitX() { return TVector2(1, 0); }
    static TVector2 UnitY() { return TVector2(0, 1); }

    constexpr TVector2() = default;
    constexpr TVector2(T InX, T InY) : X(InX), Y(InY) {}
    // Explicit, so a bare number never turns into a vector silently; TVector2(3) is (3, 3).
    constexpr explicit TVector2(T InF) : X(InF), Y(InF) {}
    constexpr explicit TVector2(EForceInit) {}
    explicit TVector2(ENoInit) {}
    // Implicit, so integer points can be passed where a vector is expected. With float,
    // coordinates beyond 2^24 may round: 16777217 becomes 16777216.
    constexpr TVector2(FIntPoint InPos) : X(T(InPos.X)), Y(T(InPos.Y)) {}
    // Drops Z.
    explicit TVector2(const TVector<T>& V);
    // Converts between precisions only. Explicit because going from double to float can lose
    // digits.
    template <typename U>
        requires(!std::is_same_v<T, U>)
    constexpr explicit TVector2(const TVector2<U>& V) : X(T(V.X)), Y(T(V.Y))
    {
    }

    constexpr TVector2 operator+(const TVector2& V) const { return {X + V.X, Y + V.Y}; }
    constexpr TVector2 operator-(const TVector2& V) const { return {X - V.X, Y - V.Y}; }
    constexpr TVector2 operator*(const TVector2& V) const { return {X * V.X, Y * V.Y}; }
    constexpr TVector2 operator/(const TVector2& V) const { return {X / V.X, Y / V.Y}; }
    template <typename FArg>
        requires std::is_arithmetic_v<FArg>
    constexpr TVector2 operator*(FArg Scale) const
    {
        // Scale is cast first because a double factor on a float vector would otherwise be a
        // narrowing conversion inside the braces, which does not compile.
        return {X * T(Scale), Y * T(Scale)};
    }
    template <typename FArg>
        requires std::is_arithmetic_v<FArg>
    constexpr TVector2 operator/(FArg Scale) const
    {
        // One division and two multiplications replace two divisions, so the last bit can differ
        // from X / Scale. For (8, 2) / 4, RScale is 0.25 and the result (2, 0.5). Scale must not
        // be zero.
        const T RScale = T(1) / T(Scale);
        return {X * RScale, Y * RScale};
    }
    template <typename FArg>
        requires std::is_arithmetic_v<FArg>
    constexpr TVector2 operator+(FArg A) const
    {
        return {X + T(A), Y + T(A)};
    }
    template <typename FArg>
        requires std::is_arithmetic_v<FArg>
    constexpr TVector2 operator-(FArg A) const
    {
        return {X - T(A), Y - T(A)};
    }
    constexpr TVector2 operator-() const { return {-X, -Y}; }

    // The right side is computed in full before the assignment, so V may be this same vector, as
    // in A /= A.
    constexpr TVector2& operator+=(const TVector2& V) { return *this = *this + V; }
    constexpr TVector2& operator-=(const TVector2& V) { return *this = *this - V; }
    constexpr TVector2& operator*=(const TVector2& V) { return *this = *this * V; }
    constexpr TVector2& operator/=(const TVector2& V) { return *this = *this / V; }
    template <typename FArg>
        requires std::is_arithmetic_v<FArg>
    constexpr TVector2& operator*=(FArg Scale)
    {
        return *this = *this * Scale;
    }
    template <typename FArg>
        requires std::is_arithmetic_v<FArg>
    constexpr TVector2& operator/=(FArg Scale)
    {
        return *this = *this / Scale;
    }

    // Dot product. Both | and ^ bind more loosely than == and +, so write (A | B) == 0 with the
    // parentheses.
    constexpr T operator|(const TVector2& V) const { return X * V.X + Y * V.Y; }
    // Z part of the 3D cross product: positive when V is turned from this vector in the +X to +Y
    // sense, so (1, 0) ^ (0, 1) is 1.
    constexpr T operator^(const TVector2& V) const { return X * V.Y - Y * V.X; }
    constexpr bool operator==(const TVector2& V) const { return X == V.X && Y == V.Y; }
    constexpr bool operator!=(const TVector2& V) const { return !(*this == V); }
    // The four relational operators need both axes to agree and so give no total order: for (1, 5)
    // and (2, 3) all of them are false. Do not sort with them or replace !(A < B) by A >= B.
    constexpr bool operator<(const TVector2& Other) const { return X < Other.X && Y < Other.Y; }
    constexpr bool operator>(const TVector2& Other) const { return X > Other.X && Y > Other.Y; }
    constexpr bool operator<=(const TVector2& Other) const { return X <= Other.X && Y <= Other.Y; }
    constexpr bool operator>=(const TVector2& Other) const { return X >= Other.X && Y >= Other.Y; }

    // No range check: every index other than 0 selects Y.
    constexpr T& operator[](int32 Index) { return Index == 0 ? X : Y; }
    constexpr const T& operator[](int32 Index) const { return Index == 0 ? X : Y; }
    constexpr T& Component(int32 Index) { return (*this)[Index]; }
    constexpr const T& Component(int32 Index) const { return (*this)[Index]; }

    static constexpr T DotProduct(const TVector2& A, const TVector2& B) { return A | B; }
    static constexpr T CrossProduct(const TVector2& A, const TVector2& B) { return A ^ B; }
    // Skips the square root, so compare the result with a squared radius. From (1, 2) to (4, 6) it
    // is 9 + 16 = 25, and Distance gives 5.
    static constexpr T DistSquared(const TVector2& A, const TVector2& B)
    {
        return FMath::Square(B.X - A.X) + FMath::Square(B.Y - A.Y);
    }
    static T Distance(const TVector2& A, const TVector2& B) { return FMath::Sqrt(DistSquared(A, B)); }
    static constexpr TVector2 Max(const TVector2& A, const TVector2& B)
    {
        return {FMath::Max(A.X, B.X), FMath::Max(A.Y, B.Y)};
    }
    static constexpr TVector2 Min(const TVector2& A, const TVector2& B)
    {
        return {FMath::Min(A.X, B.X), FMath::Min(A.Y, B.Y)};
    }

    constexpr void Set(T InX, T InY)
    {
        X = InX;
        Y = InY;
    }
    constexpr T GetMax() const { return FMath::Max(X, Y); }
    constexpr T GetMin() const { return FMath::Min(X, Y); }
    // Compares magnitudes, unlike GetMax: (-5, 3) gives 5 here and 3 there.
    T GetAbsMax() const { return FMath::Max(FMath::Abs(X), FMath::Abs(Y)); }
    T GetAbsMin() const { return FMath::Min(FMath::Abs(X), FMath::Abs(Y)); }
    TVector2 GetAbs() const { return {FMath::Abs(X), FMath::Abs(Y)}; }
    constexpr TVector2 ComponentMin(const TVector2& Other) const { return Min(*this, Other); }
    constexpr TVector2 ComponentMax(const TVector2& Other) const { return Max(*this, Other); }
    // Zero counts as positive, so no component of the result is ever 0: (0, -2) gives (1, -1).
    constexpr TVector2 GetSignVector() const { return {X >= 0 ? T(1) : T(-1), Y >= 0 ? T(1) : T(-1)}; }
    // Each axis is limited on its own, which can change the direction: (10, 1) clamped to 0..5 is
    // (5, 1).
    constexpr TVector2 ClampAxes(T MinAxisVal, T MaxAxisVal) const
    {
        return {FMath::Clamp(X, MinAxisVal, MaxAxisVal), FMath::Clamp(Y, MinAxisVal, MaxAxisVal)};
    }
    TVector2 RoundToVector() const { return {FMath::RoundToFloat(X), FMath::RoundToFloat(Y)}; }
    // Rounds to nearest instead of truncating, so (1.6, 2.2) becomes (2, 2). Rounded values must
    // fit in int32.
    FIntPoint IntPoint() const { return FIntPoint(int32(FMath::RoundToInt(X)), int32(FMath::RoundToInt(Y))); }

    T Size() const { return FMath::Sqrt(X * X + Y * Y); }
    T Length() const { return Size(); }
    constexpr T SizeSquared() const { return X * X + Y * Y; }
    constexpr T SquaredLength() const { return SizeSquared(); }

    TVector2 GetSafeNormal(T Tolerance = UE_SMALL_NUMBER) const
    {
        // Tolerance is held against the squared length: 0.01 rejects lengths up to 0.1. For (3, 4)
        // the sum is 25, Scale about 0.2 and the result about (0.6, 0.8). A NaN sum fails the test
        // and also gives zero.
        const T SquareSum = X * X + Y * Y;
        if (SquareSum > Tolerance)
        {
            const T Scale = FMath::InvSqrt(SquareSum);
            return {X * Scale, Y * Scale};
        }
        return ZeroVector;
    }
    // Normalises in place; a vector too short to normalise becomes zero.
    bool Normalize(T Tolerance = UE_SMALL_NUMBER)
    {
        const T SquareSum = X * X + Y * Y;
        // Same threshold as GetSafeNormal; the return value tells the caller whether a direction
        // was left.
        if (SquareSum > Tolerance)
        {
            const T Scale = FMath::InvSqrt(SquareSum);
            X *= Scale;
            Y *= Scale;
            return true;
        }
        X = 0;
        Y = 0;
        return false;
    }
    void ToDirectionAndLength(TVector2& OutDir, T& OutLength) const
    {
        // Written before X and Y are read again, so OutLength must not refer to a component of
        // this vector. OutDir may be the vector itself, since its new value is built first.
        OutLength = Size();
        // This threshold applies to the length itself, not its square as in GetSafeNormal.
        // OutLength keeps the true small length even when OutDir is zero.
        if (OutLength > T(UE_SMALL_NUMBER))
        {
            const T OneOverLength = T(1) / OutLength;
            OutDir = TVector2(X * OneOverLength, Y * OneOverLength);
        }
        else
        {
            OutDir = ZeroVector;
        }
    }

    bool IsNearlyZero(T Tolerance = UE_KINDA_SMALL_NUMBER) const
    {
        // Tests a square, not a circle: (Tolerance, Tolerance) passes although its length is about
        // 1.41 times Tolerance.
        return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance;
    }
    constexpr bool IsZero() const { return X == 0 && Y == 0; }
    // Not transitive: with tolerance 0.1, X values 0 and 0.08 match, as do 0.08 and 0.16, but 0
    // and 0.16 do not.
    bool Equals(const TVector2& V, T Tolerance = UE_KINDA_SMALL_NUMBER) const
    {
        return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance;
    }
    // Also true for infinities, since it tests for finite values.
    bool ContainsNaN() const { return !FMath::IsFinite(X) || !FMath::IsFinite(Y); }

    // "X=1.000 Y=2.000".
    FString ToString() const;

    // Turned by AngleDeg degrees, +X toward +Y.
    TVector2 GetRotated(T AngleDeg) const
    {
        T S, C;
        // SinCos takes radians. Turning (1, 0) by 90 gives S = 1 and C near 0, so the result is
        // about (0, 1).
        FMath::SinCos(&S, &C, FMath::DegreesToRadians(AngleDeg));
        return {C * X - S * Y, S * X + C * Y};
    }
};

// The constants are defined out here because TVector2 is still incomplete inside its own body.
template <typename T>
inline constexpr TVector2<T> TVector2<T>::ZeroVector{0, 0};
template <typename T>
inline constexpr TVector2<T> TVector2<T>::UnitVector{1, 1};
template <typename T>
inline constexpr TVector2<T> TVector2<T>::Unit45Deg{T(0.70710678118654752440), T(0.70710678118654752440)};

template <typename T, typename FArg>
    requires std::is_arithmetic_v<FArg>
constexpr TVector2<T> operator*(FArg Scale, const TVector2<T>& V)
{
    return V * Scale;
}

template <typename T>
uint32 GetTypeHash(const TVector2<T>& V)
{
    // The leading :: is required: an unqualified call would find the overload in this namespace
    // and stop, and float or double arguments bring no other namespace into the lookup.
    return HashCombine(::GetTypeHash(V.X), ::GetTypeHash(V.Y));
}
}
