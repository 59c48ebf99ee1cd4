/*
 * Implements a 16-byte-aligned four-component vector template in which elementwise arithmetic
 * covers W, while a separate group of methods measures or normalises XYZ alone. W starts at 1, so
 * three coordinates make a homogeneous point, and the methods that produce directions set it to 0.
 * After the struct come the free dot products, also exported to the global namespace, and the
 * TVector constructor that converts back by dropping W.
 */
#pragma once

// 4D vectors: FVector4 (double) and FVector4f (float); homogeneous points and clip coordinates.
#include "Math/Vector.h"

namespace UE::Math
{
// The float form fills exactly 16 bytes. The double form takes 32 but is still only guaranteed
// 16-byte alignment, so do not assume 32-byte aligned loads.
template <typename T>
struct alignas(16) TVector4
{
    static_assert(std::is_floating_point_v<T>, "TVector4 holds float or double");
    using FReal = T;

    T X = 0;
    T Y = 0;
    T Z = 0;
    // A default-constructed value is therefore (0, 0, 0, 1), not zero; use EForceInit for all
    // zeros.
    T W = 1;

    constexpr TVector4() = default;
    constexpr TVector4(T InX, T InY, T InZ, T InW = 1) : X(InX), Y(InY), Z(InZ), W(InW) {}
    // Implicit, with W = 1 unless given; pass 0 for a direction so that a translation does not
    // move it. Adding a TVector to a TVector4 converts it this way and so also adds 1 to W.
    constexpr TVector4(const TVector<T>& V, T InW = 1) : X(V.X), Y(V.Y), Z(V.Z), W(InW) {}
    constexpr TVector4(const TVector2<T>& XY, const TVector2<T>& ZW) : X(XY.X), Y(XY.Y), Z(ZW.X), W(ZW.Y) {}
    constexpr explicit TVector4(EForceInit) : W(0) {}
    explicit TVector4(const FLinearColor& InColor);
    template <typename U>
        requires(!std::is_same_v<T, U>)
    constexpr explicit TVector4(const TVector4<U>& V) : X(T(V.X)), Y(T(V.Y)), Z(T(V.Z)), W(T(V.W))
    {
    }

    // No range check: every index other than 0, 1 and 2 selects W.
    constexpr T& operator[](int32 Index) { return Index == 0 ? X : Index == 1 ? Y : Index == 2 ? Z : W; }
    constexpr const T& operator[](int32 Index) const { return Index == 0 ? X : Index == 1 ? Y : Index == 2 ? Z : W; }
    constexpr T& Component(int32 Index) { return (*this)[Index]; }
    constexpr const T& Component(int32 Index) const { return (*this)[Index]; }

    constexpr TVector4 operator+(const TVector4& V) const { return {X + V.X, Y + V.Y, Z + V.Z, W + V.W}; }
    // W is subtracted too, so the difference of two points with W = 1 has W = 0, which is a
    // direction.
    constexpr TVector4 operator-(const TVector4& V) const { return {X - V.X, Y - V.Y, Z - V.Z, W - V.W}; }
    constexpr TVector4 operator*(const TVector4& V) const { return {X * V.X, Y * V.Y, Z * V.Z, W * V.W}; }
    constexpr TVector4 operator/(const TVector4& V) const { return {X / V.X, Y / V.Y, Z / V.Z, W / V.W}; }
    constexpr TVector4 operator-() const { return {-X, -Y, -Z, -W}; }
    template <typename FArg>
        requires std::is_arithmetic_v<FArg>
    constexpr TVector4 operator*(FArg Scale) const
    {
        return {X * T(Scale), Y * T(Scale), Z * T(Scale), W * T(Scale)};
    }
    template <typename FArg>
        requires std::is_arithmetic_v<FArg>
    constexpr TVector4 operator/(FArg Scale) const
    {
        // W is scaled as well, so V / V.W performs the homogeneous divide: (4, 8, 2, 2) / 2 gives
        // (2, 4, 1, 1). Scale must not be zero.
        const T RScale = T(1) / T(Scale);
        return {X * RScale, Y * RScale, Z * RScale, W * RScale};
    }
    constexpr TVector4& operator+=(const TVector4& V) { return *this = *this + V; }
    constexpr TVector4& operator-=(const TVector4& V) { return *this = *this - V; }
    constexpr TVector4& operator*=(const TVector4& V) { return *this = *this * V; }
    constexpr TVector4& operator/=(const TVector4& V) { return *this = *this / V; }
    template <typename FArg>
        requires std::is_arithmetic_v<FArg>
    constexpr TVector4& operator*=(FArg Scale)
    {
        return *this = *this * Scale;
    }
    template <typename FArg>
        requires std::is_arithmetic_v<FArg>
    constexpr TVector4& operator/=(FArg Scale)
    {
        return *this = *this / Scale;
    }
    // Cross product of the XYZ parts; W is 0.
    constexpr TVector4 operator^(const TVector4& V) const
    {
        // The W of both inputs is ignored. (1, 0, 0) ^ (0, 1, 0) gives (0, 0, 1), and swapping the
        // operands flips the sign.
        return {Y * V.Z - Z * V.Y, Z * V.X - X * V.Z, X * V.Y - Y * V.X, 0};
    }
    // Compares the raw components, so (1, 1, 1, 1) and (2, 2, 2, 2) differ even though they stand
    // for the same homogeneous point.
    constexpr bool operator==(const TVector4& V) const { return X == V.X && Y == V.Y && Z == V.Z && W == V.W; }
    constexpr bool operator!=(const TVector4& V) const { return !(*this == V); }

    bool Equals(const TVector4& V, T Tolerance = UE_KINDA_SMALL_NUMBER) const
    {
        return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance &&
               FMath::Abs(Z - V.Z) <= Tolerance && FMath::Abs(W - V.W) <= Tolerance;
    }
    // Ignores W, so the default value (0, 0, 0, 1) counts as nearly zero.
    bool IsNearlyZero3(T Tolerance = UE_KINDA_SMALL_NUMBER) const
    {
        return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance && FMath::Abs(Z) <= Tolerance;
    }
    bool ContainsNaN() const
    {
        return !FMath::IsFinite(X) || !FMath::IsFinite(Y) || !FMath::IsFinite(Z) || !FMath::IsFinite(W);
    }
    constexpr void Set(T InX, T InY, T InZ, T InW)
    {
        X = InX;
        Y = InY;
        Z = InZ;
        W = InW;
    }

    // Leaves W out, unlike Size: for (2, 3, 6, 1) this is 7, while Size is the root of 50.
    T Size3() const { return FMath::Sqrt(X * X + Y * Y + Z * Z); }
    constexpr T SizeSquared3() const { return X * X + Y * Y + Z * Z; }
    T Size() const { return FMath::Sqrt(X * X + Y * Y + Z * Z + W * W); }
    constexpr T SizeSquared() const { return X * X + Y * Y + Z * Z + W * W; }
    // The unit XYZ direction with W 0, or zero when too short.
    TVector4 GetSafeNormal(T Tolerance = UE_SMALL_NUMBER) const
    {
        // Tolerance is compared with the squared XYZ length. (0, 3, 4, 1) sums to 25, so Scale is
        // about 0.2 and the result about (0, 0.6, 0.8, 0).
        const T SquareSum = X * X + Y * Y + Z * Z;
        if (SquareSum > Tolerance)
        {
            const T Scale = FMath::InvSqrt(SquareSum);
            return {X * Scale, Y * Scale, Z * Scale, 0};
        }
        return {0, 0, 0, 0};
    }
    // Skips the length test of GetSafeNormal, so the caller must ensure that XYZ is not zero.
    TVector4 GetUnsafeNormal3() const
    {
        const T Scale = FMath::InvSqrt(X * X + Y * Y + Z * Z);
        return {X * Scale, Y * Scale, Z * Scale, 0};
    }
};

template <typename T, typename FArg>
    requires std::is_arithmetic_v<FArg>
constexpr TVector4<T> operator*(FArg Scale, const TVector4<T>& V)
{
    return V * Scale;
}

template <typename T>
constexpr T Dot3(const TVector4<T>& V1, const TVector4<T>& V2)
{
    return V1.X * V2.X + V1.Y * V2.Y + V1.Z * V2.Z;
}
// With a plane stored as its unit normal and negated distance, this gives a point's signed
// distance: (0, 0, 1, -5) with (2, 3, 7, 1) is 7 - 5 = 2. Dot3 would leave out the offset.
template <typename T>
constexpr T Dot4(const TVector4<T>& V1, const TVector4<T>& V2)
{
    return V1.X * V2.X + V1.Y * V2.Y + V1.Z * V2.Z + V1.W * V2.W;
}

// Defined here because it reads members of TVector4, which must be complete. It does not divide by
// W, so do that first for a projected point.
template <typename T>
constexpr TVector<T>::TVector(const TVector4<T>& V) : X(V.X), Y(V.Y), Z(V.Z)
{
}
}

using UE::Math::Dot3;
using UE::Math::Dot4;

// These stop including files from implicitly instantiating the two forms; one source file must
// hold the matching explicit instantiations.
extern template struct UE::Math::TVector4<float>;
extern template struct UE::Math::TVector4<double>;
