/*
 * Keeps the normal in the inherited FVector and the offset in W, which PlaneDot subtracts.
 * Constructors given a normal store it as it is; the three-point one normalises. PlaneDot,
 * GetOrigin and MirrorByPlane measure true distances only with a unit normal, so call Normalize
 * first when in doubt.
 */
#pragma once

// A plane: the points P with (X, Y, Z) | P == W, normal (X, Y, Z).
#include "Math/Vector.h"
#include "Math/Vector4.h"

struct alignas(16) FPlane : public FVector
{
    double W = 0;

    constexpr FPlane() = default;
    constexpr FPlane(double InX, double InY, double InZ, double InW) : FVector(InX, InY, InZ), W(InW) {}
    constexpr FPlane(const FVector4& V) : FVector(V.X, V.Y, V.Z), W(V.W) {}
    constexpr FPlane(const FVector& InNormal, double InW) : FVector(InNormal), W(InW) {}
    // Through InBase with the given normal.
    constexpr FPlane(const FVector& InBase, const FVector& InNormal) : FVector(InNormal), W(InBase | InNormal) {}
    // Through three points; the normal is (B - A) ^ (C - A), normalised.
    FPlane(const FVector& A, const FVector& B, const FVector& C) : FVector(((B - A) ^ (C - A)).GetSafeNormal())
    {
        // The base initialiser has already set the normal. A = (0, 0, 5), B = (1, 0, 5), C = (0,
        // 1, 5) give the normal (0, 0, 1) and W = 5.
        W = A | FVector(*this);
    }
    constexpr explicit FPlane(EForceInit) {}

    // Signed distance from the plane when the normal is unit length.
    constexpr double PlaneDot(const FVector& P) const { return X * P.X + Y * P.Y + Z * P.Z - W; }
    constexpr FVector GetNormal() const { return FVector(X, Y, Z); }
    constexpr FVector GetOrigin() const { return GetNormal() * W; }
    // Negating W as well keeps the same points and only swaps the sides.
    constexpr FPlane Flip() const { return FPlane(-X, -Y, -Z, -W); }
    bool IsValid() const { return !GetNormal().IsNearlyZero(); }
    bool Normalize(double Tolerance = UE_SMALL_NUMBER)
    {
        const double SquareSum = X * X + Y * Y + Z * Z;
        if (SquareSum > Tolerance)
        {
            const double Scale = FMath::InvSqrt(SquareSum);
            X *= Scale;
            Y *= Scale;
            Z *= Scale;
            // W must shrink with the normal to keep the same points: (0, 0, 2, 10) becomes (0, 0,
            // 1, 5).
            W *= Scale;
            return true;
        }
        return false;
    }

    using FVector::operator|;

    constexpr bool operator==(const FPlane& V) const { return X == V.X && Y == V.Y && Z == V.Z && W == V.W; }
    constexpr bool operator!=(const FPlane& V) const { return !(*this == V); }
    // Includes W, unlike the vector overload brought in above.
    constexpr double operator|(const FPlane& V) const { return X * V.X + Y * V.Y + Z * V.Z + W * V.W; }
    bool Equals(const FPlane& V, double Tolerance = UE_KINDA_SMALL_NUMBER) const
    {
        return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance &&
               FMath::Abs(Z - V.Z) <= Tolerance && FMath::Abs(W - V.W) <= Tolerance;
    }
};

template <typename T>
UE::Math::TVector<T> UE::Math::TVector<T>::MirrorByPlane(const FPlane& Plane) const
{
    // Steps back twice the signed distance: (1, 2, 7) across z = 5 has distance 2 and lands on (1,
    // 2, 3).
    return *this - TVector<T>(Plane) * (T(2) * T(Plane.PlaneDot(FVector(*this))));
}
