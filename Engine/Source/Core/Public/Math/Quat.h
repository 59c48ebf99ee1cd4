/*
 * Builds, combines, blends and applies rotations held as four doubles. Most methods assume unit
 * length without checking: RotateVector, Inverse, GetAngle and AngularDistance are wrong for other
 * lengths, while sums, scaling and FastLerp can produce them, so Normalize belongs between the
 * two. Q and -Q are the same rotation, which is why comparison and blending look at the sign of
 * the dot product. The definitions at the end belong to TVector and FMath and sit here because
 * they need the complete FQuat.
 */
#pragma once

// Unit quaternions (X, Y, Z, W). A * B applies B first, then A.
#include "Math/Rotator.h"
#include "Math/Vector.h"

struct alignas(16) FQuat
{
    using FReal = double;

    // For a turn by an angle about a unit axis, (X, Y, Z) is the axis times the sine of half the
    // angle and W is the cosine of that half. A quarter turn about Z is (0, 0, 0.7071, 0.7071).
    double X = 0;
    double Y = 0;
    double Z = 0;
    double W = 1;

    static const FQuat Identity;

    // Identity (the engine leaves it uninitialised; an identity is the safe reading).
    constexpr FQuat() = default;
    // ForceInitToZero gives four zeros, which is not a rotation but suits accumulating a sum;
    // another tag gives the identity.
    constexpr explicit FQuat(EForceInit ZeroOrNot) : W(ZeroOrNot == ForceInitToZero ? 0.0 : 1.0) {}
    explicit FQuat(ENoInit) {}
    constexpr FQuat(double InX, double InY, double InZ, double InW) : X(InX), Y(InY), Z(InZ), W(InW) {}
    explicit FQuat(const FRotator& R);
    // The rotation part of M, scale removed.
    explicit FQuat(const FMatrix& M);
    // A turn of AngleRad about the unit Axis.
    FQuat(const FVector& Axis, double AngleRad)
    {
        double S, C;
        // Axis is not normalised here, so a longer one yields a quaternion that is not unit
        // length.
        FMath::SinCos(&S, &C, 0.5 * AngleRad);
        X = S * Axis.X;
        Y = S * Axis.Y;
        Z = S * Axis.Z;
        W = C;
    }

    // ---- Arithmetic ----

    constexpr FQuat operator*(const FQuat& Q) const
    {
        // The order is the reverse of FMatrix, where A * B applies A first. The product of unit
        // quaternions is unit up to rounding, so long chains should be renormalised now and then.
        return FQuat(W * Q.X + X * Q.W + Y * Q.Z - Z * Q.Y, W * Q.Y - X * Q.Z + Y * Q.W + Z * Q.X,
                     W * Q.Z + X * Q.Y - Y * Q.X + Z * Q.W, W * Q.W - X * Q.X - Y * Q.Y - Z * Q.Z);
    }
    // Q goes on the right, so it acts before the rotation already held.
    constexpr FQuat& operator*=(const FQuat& Q) { return *this = *this * Q; }
    FVector operator*(const FVector& V) const { return RotateVector(V); }
    constexpr FQuat operator+(const FQuat& Q) const { return {X + Q.X, Y + Q.Y, Z + Q.Z, W + Q.W}; }
    constexpr FQuat operator-(const FQuat& Q) const { return {X - Q.X, Y - Q.Y, Z - Q.Z, W - Q.W}; }
    // The same rotation with the opposite sign, not the reverse turn; Inverse gives that.
    constexpr FQuat operator-() const { return {-X, -Y, -Z, -W}; }
    constexpr FQuat& operator+=(const FQuat& Q) { return *this = *this + Q; }
    constexpr FQuat& operator-=(const FQuat& Q) { return *this = *this - Q; }
    // The constraint keeps this template to plain numbers, leaving quaternion and vector operands
    // to the overloads above.
    template <typename FArg>
        requires std::is_arithmetic_v<FArg>
    constexpr FQuat operator*(FArg Scale) const
    {
        return {X * double(Scale), Y * double(Scale), Z * double(Scale), W * double(Scale)};
    }
    template <typename FArg>
        requires std::is_arithmetic_v<FArg>
    constexpr FQuat& operator*=(FArg Scale)
    {
        return *this = *this * Scale;
    }
    template <typename FArg>
        requires std::is_arithmetic_v<FArg>
    constexpr FQuat operator/(FArg Scale) const
    {
        const double Recip = 1.0 / double(Scale);
        return *this * Recip;
    }
    template <typename FArg>
        requires std::is_arithmetic_v<FArg>
    constexpr FQuat& operator/=(FArg Scale)
    {
        return *this = *this / Scale;
    }
    // For unit quaternions this is the cosine of half the angle between them; a negative value
    // means the blend would go the long way round.
    constexpr double operator|(const FQuat& Q) const { return X * Q.X + Y * Q.Y + Z * Q.Z + W * Q.W; }
    constexpr bool operator==(const FQuat& Q) const { return X == Q.X && Y == Q.Y && Z == Q.Z && W == Q.W; }
    constexpr bool operator!=(const FQuat& Q) const { return !(*this == Q); }

    // Same rotation within Tolerance per component (Q and -Q count as equal).
    bool Equals(const FQuat& Q, double Tolerance = UE_KINDA_SMALL_NUMBER) const
    {
        return (FMath::Abs(X - Q.X) <= Tolerance && FMath::Abs(Y - Q.Y) <= Tolerance &&
                FMath::Abs(Z - Q.Z) <= Tolerance && FMath::Abs(W - Q.W) <= Tolerance) ||
               (FMath::Abs(X + Q.X) <= Tolerance && FMath::Abs(Y + Q.Y) <= Tolerance &&
                FMath::Abs(Z + Q.Z) <= Tolerance && FMath::Abs(W + Q.W) <= Tolerance);
    }
    // Equals ignores the overall sign, so (0, 0, 0, -1) is an identity too.
    bool IsIdentity(double Tolerance = UE_SMALL_NUMBER) const { return Equals(Identity, Tolerance); }
    bool ContainsNaN() const
    {
        return !FMath::IsFinite(X) || !FMath::IsFinite(Y) || !FMath::IsFinite(Z) || !FMath::IsFinite(W);
    }

    // ---- Length ----

    double Size() const { return FMath::Sqrt(X * X + Y * Y + Z * Z + W * W); }
    constexpr double SizeSquared() const { return X * X + Y * Y + Z * Z + W * W; }
    bool IsNormalized() const { return FMath::Abs(1.0 - SizeSquared()) < UE_THRESH_QUAT_NORMALIZED; }
    // Too short to normalise becomes the identity.
    void Normalize(double Tolerance = UE_SMALL_NUMBER)
    {
        // Tolerance is compared with the squared length, not the length.
        const double SquareSum = X * X + Y * Y + Z * Z + W * W;
        if (SquareSum >= Tolerance)
        {
            const double Scale = FMath::InvSqrt(SquareSum);
            X *= Scale;
            Y *= Scale;
            Z *= Scale;
            W *= Scale;
        }
        else
        {
            *this = Identity;
        }
    }
    FQuat GetNormalized(double Tolerance = UE_SMALL_NUMBER) const
    {
        FQuat Result(*this);
        Result.Normalize(Tolerance);
        return Result;
    }

    // ---- Rotation ----

    // The inverse of a unit quaternion.
    constexpr FQuat Inverse() const { return {-X, -Y, -Z, W}; }
    FVector RotateVector(const FVector& V) const
    {
        const FVector Q(X, Y, Z);
        // Gives the same result as Q * V * Q inverse with two cross products. For a quarter turn
        // about Z and V = (1, 0, 0), TT is (0, 1.4142, 0), W * TT is (0, 1, 0) and the last term
        // is (-1, 0, 0), which sums to (0, 1, 0).
        const FVector TT = 2.0 * FVector::CrossProduct(Q, V);
        return V + (W * TT) + FVector::CrossProduct(Q, TT);
    }
    FVector UnrotateVector(const FVector& V) const
    {
        // Negating the vector part inverts a unit quaternion, so this undoes RotateVector.
        const FVector Q(-X, -Y, -Z);
        const FVector TT = 2.0 * FVector::CrossProduct(Q, V);
        return V + (W * TT) + FVector::CrossProduct(Q, TT);
    }
    FVector GetAxisX() const { return RotateVector(FVector(1, 0, 0)); }
    FVector GetAxisY() const { return RotateVector(FVector(0, 1, 0)); }
    FVector GetAxisZ() const { return RotateVector(FVector(0, 0, 1)); }
    FVector GetForwardVector() const { return GetAxisX(); }
    FVector GetRightVector() const { return GetAxisY(); }
    FVector GetUpVector() const { return GetAxisZ(); }
    FVector Vector() const { return GetAxisX(); }

    FRotator Rotator() const;
    FVector Euler() const { return Rotator().Euler(); }
    static FQuat MakeFromEuler(const FVector& Euler) { return FRotator::MakeFromEuler(Euler).Quaternion(); }
    static FQuat MakeFromRotator(const FRotator& R) { return R.Quaternion(); }

    // The turn in radians, 0..2 pi.
    double GetAngle() const { return 2.0 * FMath::Acos(W); }
    // The unit axis; +X when the turn is too small to have one.
    FVector GetRotationAxis() const
    {
        // This is the sine of half the angle. Rounding can push W slightly past 1, and Max keeps
        // the root from going negative.
        const double S = FMath::Sqrt(FMath::Max(1.0 - W * W, 0.0));
        if (S >= 0.0001)
        {
            return FVector(X / S, Y / S, Z / S);
        }
        return FVector(1, 0, 0);
    }
    void ToAxisAndAngle(FVector& Axis, double& Angle) const
    {
        Angle = GetAngle();
        Axis = GetRotationAxis();
    }
    void ToAxisAndAngle(FVector& Axis, float& Angle) const
    {
        Angle = float(GetAngle());
        Axis = GetRotationAxis();
    }
    // The smallest angle in radians that turns this onto Q.
    double AngularDistance(const FQuat& Q) const
    {
        const double InnerProd = X * Q.X + Y * Q.Y + Z * Q.Z + W * Q.W;
        // Doubles the half angle through cos 2a = 2 cos² a - 1. A dot product of 0.7071 gives 0,
        // so a quarter turn; squaring makes Q and -Q equally far.
        return FMath::Acos((2 * InnerProd * InnerProd) - 1.0);
    }
    // Flips the sign, when needed, so that interpolating to Other takes the short way.
    void EnforceShortestArcWith(const FQuat& Other)
    {
        // A dot product of exactly 0 counts as positive and leaves the sign alone.
        const double Bias = FMath::FloatSelect(*this | Other, 1.0, -1.0);
        X *= Bias;
        Y *= Bias;
        Z *= Bias;
        W *= Bias;
    }

    // "X=.. Y=.. Z=.. W=..".
    FString ToString() const;

    // The rotation taking direction A onto direction B by the shortest arc.
    static FQuat FindBetween(const FVector& A, const FVector& B) { return FindBetweenVectors(A, B); }
    static FQuat FindBetweenNormals(const FVector& NormalA, const FVector& NormalB);
    static FQuat FindBetweenVectors(const FVector& A, const FVector& B);

    // Normalised linear blend along the short way.
    static FQuat FastLerp(const FQuat& A, const FQuat& B, double Alpha)
    {
        const double Bias = FMath::FloatSelect(A | B, 1.0, -1.0);
        // Flipping A rather than B makes the result end at B exactly when Alpha is 1. The blend is
        // shorter than unit length in between: halfway from the identity to a quarter turn it is
        // about 0.92, so normalise before rotating with it.
        return (B * Alpha) + (A * (Bias * (1.0 - Alpha)));
    }
    static FQuat Slerp_NotNormalized(const FQuat& Quat1, const FQuat& Quat2, double Slerp);
    static FQuat Slerp(const FQuat& Quat1, const FQuat& Quat2, double Slerp)
    {
        return Slerp_NotNormalized(Quat1, Quat2, Slerp).GetNormalized();
    }
};

inline constexpr FQuat FQuat::Identity{0, 0, 0, 1};

template <typename FArg>
    requires std::is_arithmetic_v<FArg>
constexpr FQuat operator*(FArg Scale, const FQuat& Q)
{
    return Q * Scale;
}

template <typename T>
FQuat UE::Math::TVector<T>::ToOrientationQuat() const
{
    // Only the direction matters, not the length. A zero vector gives yaw and pitch of 0, hence
    // the identity.
    const double YawRad = FMath::Atan2(double(Y), double(X));
    const double PitchRad = FMath::Atan2(double(Z), FMath::Sqrt(double(X) * X + double(Y) * Y));
    double SP, CP, SY, CY;
    FMath::SinCos(&SP, &CP, PitchRad * 0.5);
    FMath::SinCos(&SY, &CY, YawRad * 0.5);
    // This is the yaw turn about Z times the pitch turn about Y, multiplied out, with no roll. For
    // (0, 0, 1) it is (0, -0.7071, 0, 0.7071), which takes +X to +Z.
    return FQuat(SP * SY, -SP * CY, CP * SY, CP * CY);
}

template <typename U>
FQuat FMath::Lerp(const FQuat& A, const FQuat& B, const U& Alpha)
{
    // Alpha is passed on without clamping.
    return FQuat::Slerp(A, B, double(Alpha));
}
