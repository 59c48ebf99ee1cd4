/*
 * Converts rotations between quaternion, matrix and Euler form, finds the rotation that carries
 * one direction onto another, and blends two quaternions. The constructors go through
 * FRotator::Quaternion or the matrix's scale-free axes, and Rotator makes the way back to angles.
 * Both direction-to-direction functions share one helper and differ only in how they supply the
 * product of the lengths.
 */
#include "Math/UnrealMath.h"

FQuat::FQuat(const FRotator& R)
{
    *this = R.Quaternion();
}

FQuat::FQuat(const FMatrix& InMatrix)
{
    // An axis of near-zero length has no direction left once scale is removed, so such a matrix
    // gives the identity.
    if (InMatrix.GetScaledAxis(EAxis::X).IsNearlyZero() || InMatrix.GetScaledAxis(EAxis::Y).IsNearlyZero() ||
        InMatrix.GetScaledAxis(EAxis::Z).IsNearlyZero())
    {
        *this = Identity;
        return;
    }

    const FMatrix R = InMatrix.GetMatrixWithoutScale();
    const double Trace = R.M[0][0] + R.M[1][1] + R.M[2][2];
    // The trace is 4W² - 1, so a positive one means W is large enough to divide by. The identity
    // has trace 3: InvS is 0.5 and W is 0.5 * 2 = 1.
    if (Trace > 0.0)
    {
        const double InvS = FMath::InvSqrt(Trace + 1.0);
        const double S = 0.5 * InvS;
        W = 0.5 * (1.0 / InvS);
        X = (R.M[1][2] - R.M[2][1]) * S;
        Y = (R.M[2][0] - R.M[0][2]) * S;
        Z = (R.M[0][1] - R.M[1][0]) * S;
    }
    else
    {
        // Build from the largest diagonal element for precision.
        int32 I = 0;
        if (R.M[1][1] > R.M[0][0])
        {
            I = 1;
        }
        if (R.M[2][2] > R.M[I][I])
        {
            I = 2;
        }
        static constexpr int32 Next[3] = {1, 2, 0};
        const int32 J = Next[I];
        const int32 K = Next[J];

        const double InvS = FMath::InvSqrt(R.M[I][I] - R.M[J][J] - R.M[K][K] + 1.0);
        const double S = 0.5 * InvS;
        double Q[4];
        Q[I] = 0.5 * (1.0 / InvS);
        Q[3] = (R.M[J][K] - R.M[K][J]) * S;
        Q[J] = (R.M[I][J] + R.M[J][I]) * S;
        Q[K] = (R.M[I][K] + R.M[K][I]) * S;
        X = Q[0];
        Y = Q[1];
        Z = Q[2];
        W = Q[3];
    }
}

// Pitch from the forward vector's height; near straight up or down, yaw and roll share one
// degree of freedom and roll takes what yaw does not.
FRotator FQuat::Rotator() const
{
    // For a unit quaternion this is half the sine of the pitch, so it runs from -0.5 to 0.5. The
    // threshold is passed within about 0.08 degrees of vertical, which also keeps Asin's argument
    // inside its domain.
    const double SingularityTest = Z * X - W * Y;
    const double YawY = 2.0 * (W * Z + X * Y);
    const double YawX = 1.0 - 2.0 * (FMath::Square(Y) + FMath::Square(Z));
    const double SingularityThreshold = 0.4999995;
    const double RadToDeg = 180.0 / UE_DOUBLE_PI;

    FRotator Result;
    Result.Yaw = FMath::Atan2(YawY, YawX) * RadToDeg;
    if (SingularityTest < -SingularityThreshold)
    {
        Result.Pitch = -90.0;
        Result.Roll = FRotator::NormalizeAxis(-Result.Yaw - 2.0 * FMath::Atan2(X, W) * RadToDeg);
    }
    else if (SingularityTest > SingularityThreshold)
    {
        Result.Pitch = 90.0;
        Result.Roll = FRotator::NormalizeAxis(Result.Yaw - 2.0 * FMath::Atan2(X, W) * RadToDeg);
    }
    else
    {
        Result.Pitch = FMath::Asin(2.0 * SingularityTest) * RadToDeg;
        Result.Roll = FMath::Atan2(-2.0 * (W * X + Y * Z), 1.0 - 2.0 * (FMath::Square(X) + FMath::Square(Y))) * RadToDeg;
    }
    return Result;
}

namespace
{
// NormAB is |A| |B|; the half-angle quaternion is (A ^ B, NormAB + A | B), normalised.
FQuat FindBetweenHelper(const FVector& A, const FVector& B, double NormAB)
{
    // Equals |A| |B| (1 + cos angle), which falls to 0 as the directions become opposite. The test
    // below scales with NormAB so that vector length does not affect it.
    double W = NormAB + FVector::DotProduct(A, B);
    FQuat Result;
    if (W >= 1e-6 * NormAB)
    {
        Result = FQuat(A.Y * B.Z - A.Z * B.Y, A.Z * B.X - A.X * B.Z, A.X * B.Y - A.Y * B.X, W);
    }
    else
    {
        // Opposite directions: half a turn about any axis perpendicular to A.
        W = 0.0;
        // Both choices have a zero dot product with A. For A = (1, 0, 0) the first gives (0, 0, 1,
        // 0), a half turn about Z.
        Result = FMath::Abs(A.X) > FMath::Abs(A.Y) ? FQuat(-A.Z, 0.0, A.X, W) : FQuat(0.0, -A.Z, A.Y, W);
    }
    Result.Normalize();
    return Result;
}
}

FQuat FQuat::FindBetweenNormals(const FVector& NormalA, const FVector& NormalB)
{
    // Both inputs must have unit length, since 1.0 stands for the product of their lengths.
    return FindBetweenHelper(NormalA, NormalB, 1.0);
}

FQuat FQuat::FindBetweenVectors(const FVector& A, const FVector& B)
{
    return FindBetweenHelper(A, B, FMath::Sqrt(A.SizeSquared() * B.SizeSquared()));
}

FQuat FQuat::Slerp_NotNormalized(const FQuat& Quat1, const FQuat& Quat2, double Slerp)
{
    const double RawCosom = Quat1 | Quat2;
    // A quaternion and its negation are the same rotation, so the angle is measured from the
    // absolute dot product.
    const double Cosom = FMath::FloatSelect(RawCosom, RawCosom, -RawCosom);

    double Scale0;
    double Scale1;
    if (Cosom < 0.9999)
    {
        const double Omega = FMath::Acos(Cosom);
        const double InvSin = 1.0 / FMath::Sin(Omega);
        Scale0 = FMath::Sin((1.0 - Slerp) * Omega) * InvSin;
        Scale1 = FMath::Sin(Slerp * Omega) * InvSin;
    }
    else
    {
        // Nearly the same rotation: a linear blend is exact enough and avoids dividing by ~0.
        Scale0 = 1.0 - Slerp;
        // These weights cut the chord rather than follow the arc, so the result can be slightly
        // shorter than unit length and the caller has to normalise it.
        Scale1 = Slerp;
    }
    // Take the short way round.
    Scale1 = FMath::FloatSelect(RawCosom, Scale1, -Scale1);

    return FQuat(Scale0 * Quat1.X + Scale1 * Quat2.X, Scale0 * Quat1.Y + Scale1 * Quat2.Y,
                 Scale0 * Quat1.Z + Scale1 * Quat2.Z, Scale0 * Quat1.W + Scale1 * Quat2.W);
}

FString FQuat::ToString() const
{
    return FString::Printf(TEXT("X=%.9f Y=%.9f Z=%.9f W=%.9f"), X, Y, Z, W);
}
