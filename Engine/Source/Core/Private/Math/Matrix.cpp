/*
 * Inverts and decomposes 4x4 matrices, extracts frustum planes from them, and builds view,
 * rotation and perspective matrices. Points are treated as row vectors, so in a transform the X, Y
 * and Z axes are rows 0 to 2 and translation is row 3. The determinant and both inverses share one
 * set of precomputed 2x2 minors, and the frustum getters feed sums or differences of columns to
 * one plane builder.
 */
#include "Math/UnrealMath.h"

namespace
{
// The 2x2 minors of the top two rows (S) and bottom two rows (C) of a 4x4 matrix; the
// determinant and the adjugate are both sums of their products.
struct FMinors
{
    // Both arrays number the column pairs (0,1), (0,2), (0,3), (1,2), (1,3), (2,3) as 0 to 5, so
    // S[i] and C[5 - i] use complementary columns. The determinant and inverse formulas rely on
    // this numbering.
    double S[6];
    double C[6];

    explicit FMinors(const double (&A)[4][4])
    {
        S[0] = A[0][0] * A[1][1] - A[1][0] * A[0][1];
        S[1] = A[0][0] * A[1][2] - A[1][0] * A[0][2];
        S[2] = A[0][0] * A[1][3] - A[1][0] * A[0][3];
        S[3] = A[0][1] * A[1][2] - A[1][1] * A[0][2];
        S[4] = A[0][1] * A[1][3] - A[1][1] * A[0][3];
        S[5] = A[0][2] * A[1][3] - A[1][2] * A[0][3];
        C[5] = A[2][2] * A[3][3] - A[3][2] * A[2][3];
        C[4] = A[2][1] * A[3][3] - A[3][1] * A[2][3];
        C[3] = A[2][1] * A[3][2] - A[3][1] * A[2][2];
        C[2] = A[2][0] * A[3][3] - A[3][0] * A[2][3];
        C[1] = A[2][0] * A[3][2] - A[3][0] * A[2][2];
        C[0] = A[2][0] * A[3][1] - A[3][0] * A[2][1];
    }

    // Laplace expansion along the top two rows: each top minor multiplies the bottom minor of the
    // other two columns. For the identity only S[0] * C[5] survives, giving 1.
    double Determinant() const
    {
        return S[0] * C[5] - S[1] * C[4] + S[2] * C[3] + S[3] * C[2] - S[4] * C[1] + S[5] * C[0];
    }
};

// Adjugate over determinant. Minors and Det must come from this same Matrix, and Det is not tested
// here: zero would produce infinities or NaN.
FMatrix InverseWithMinors(const FMatrix& Matrix, const FMinors& Minors, double Det)
{
    const double(&A)[4][4] = Matrix.M;
    const double* S = Minors.S;
    const double* C = Minors.C;
    const double InvDet = 1.0 / Det;

    FMatrix R(ForceInit);
    R.M[0][0] = (A[1][1] * C[5] - A[1][2] * C[4] + A[1][3] * C[3]) * InvDet;
    R.M[0][1] = (-A[0][1] * C[5] + A[0][2] * C[4] - A[0][3] * C[3]) * InvDet;
    R.M[0][2] = (A[3][1] * S[5] - A[3][2] * S[4] + A[3][3] * S[3]) * InvDet;
    R.M[0][3] = (-A[2][1] * S[5] + A[2][2] * S[4] - A[2][3] * S[3]) * InvDet;
    R.M[1][0] = (-A[1][0] * C[5] + A[1][2] * C[2] - A[1][3] * C[1]) * InvDet;
    R.M[1][1] = (A[0][0] * C[5] - A[0][2] * C[2] + A[0][3] * C[1]) * InvDet;
    R.M[1][2] = (-A[3][0] * S[5] + A[3][2] * S[2] - A[3][3] * S[1]) * InvDet;
    R.M[1][3] = (A[2][0] * S[5] - A[2][2] * S[2] + A[2][3] * S[1]) * InvDet;
    R.M[2][0] = (A[1][0] * C[4] - A[1][1] * C[2] + A[1][3] * C[0]) * InvDet;
    R.M[2][1] = (-A[0][0] * C[4] + A[0][1] * C[2] - A[0][3] * C[0]) * InvDet;
    R.M[2][2] = (A[3][0] * S[4] - A[3][1] * S[2] + A[3][3] * S[0]) * InvDet;
    R.M[2][3] = (-A[2][0] * S[4] + A[2][1] * S[2] - A[2][3] * S[0]) * InvDet;
    R.M[3][0] = (-A[1][0] * C[3] + A[1][1] * C[1] - A[1][2] * C[0]) * InvDet;
    R.M[3][1] = (A[0][0] * C[3] - A[0][1] * C[1] + A[0][2] * C[0]) * InvDet;
    R.M[3][2] = (-A[3][0] * S[3] + A[3][1] * S[1] - A[3][2] * S[0]) * InvDet;
    R.M[3][3] = (A[2][0] * S[3] - A[2][1] * S[1] + A[2][2] * S[0]) * InvDet;
    return R;
}

// A plane (A, B, C, D) from a view-projection's columns, normalised and turned outward.
bool MakeFrustumPlane(double A, double B, double C, double D, FPlane& OutPlane)
{
    const double LengthSquared = A * A + B * B + C * C;
    // A direction this short is not normalised; the result is false and OutPlane keeps its old
    // contents.
    if (LengthSquared > UE_DELTA * UE_DELTA)
    {
        const double InvLength = FMath::InvSqrt(LengthSquared);
        // The inputs describe the inside as Ax + By + Cz + D >= 0, while FPlane stores N.P = W, so
        // only the normal is negated. A = 1, D = 5 gives normal (-1, 0, 0) and W = 5, which puts
        // the origin at distance -5, inside.
        OutPlane = FPlane(-A * InvLength, -B * InvLength, -C * InvLength, D * InvLength);
        return true;
    }
    return false;
}
}

double FMatrix::Determinant() const
{
    return FMinors(M).Determinant();
}

double FMatrix::RotDeterminant() const
{
    return M[0][0] * (M[1][1] * M[2][2] - M[1][2] * M[2][1]) - M[1][0] * (M[0][1] * M[2][2] - M[0][2] * M[2][1]) +
           M[2][0] * (M[0][1] * M[1][2] - M[0][2] * M[1][1]);
}

FMatrix FMatrix::Inverse() const
{
    const FMinors Minors(M);
    const double Det = Minors.Determinant();
    // An exactly singular or overflowed matrix yields Identity; a nearly singular one is still
    // inverted, so its result can be very large.
    if (Det == 0.0 || !FMath::IsFinite(Det))
    {
        return Identity;
    }
    return InverseWithMinors(*this, Minors, Det);
}

// Skips the singularity test of Inverse, so the caller must know the determinant is non-zero and
// finite.
FMatrix FMatrix::InverseFast() const
{
    const FMinors Minors(M);
    return InverseWithMinors(*this, Minors, Minors.Determinant());
}

void FMatrix::RemoveScaling(double Tolerance)
{
    for (int32 Row = 0; Row < 3; ++Row)
    {
        const double SquareSum = M[Row][0] * M[Row][0] + M[Row][1] * M[Row][1] + M[Row][2] * M[Row][2];
        // Tolerance is compared with the squared length, so 1e-8 means a length of 1e-4. Rows at
        // or below it keep their values instead of being blown up by the division.
        const double Scale = SquareSum > Tolerance ? FMath::InvSqrt(SquareSum) : 1.0;
        M[Row][0] *= Scale;
        M[Row][1] *= Scale;
        M[Row][2] *= Scale;
    }
}

FVector FMatrix::ExtractScaling(double Tolerance)
{
    FVector Scale3D;
    for (int32 Row = 0; Row < 3; ++Row)
    {
        const double SquareSum = M[Row][0] * M[Row][0] + M[Row][1] * M[Row][1] + M[Row][2] * M[Row][2];
        if (SquareSum > Tolerance)
        {
            // The square root is positive, so a mirrored axis keeps its flip in the row: (0, 0,
            // -2) reports 2 and leaves (0, 0, -1).
            const double Scale = FMath::Sqrt(SquareSum);
            Scale3D[Row] = Scale;
            const double InvScale = 1.0 / Scale;
            M[Row][0] *= InvScale;
            M[Row][1] *= InvScale;
            M[Row][2] *= InvScale;
        }
    }
    return Scale3D;
}

FVector FMatrix::GetScaleVector(double Tolerance) const
{
    FVector Scale3D;
    for (int32 Row = 0; Row < 3; ++Row)
    {
        const double SquareSum = M[Row][0] * M[Row][0] + M[Row][1] * M[Row][1] + M[Row][2] * M[Row][2];
        Scale3D[Row] = SquareSum > Tolerance ? FMath::Sqrt(SquareSum) : 0.0;
    }
    return Scale3D;
}

double FMatrix::GetMaximumAxisScale() const
{
    const double MaxRowScaleSquared = FMath::Max(GetScaledAxis(EAxis::X).SizeSquared(),
                                                 FMath::Max(GetScaledAxis(EAxis::Y).SizeSquared(),
                                                            GetScaledAxis(EAxis::Z).SizeSquared()));
    return FMath::Sqrt(MaxRowScaleSquared);
}

void FMatrix::ApplyScale(double Scale)
{
    for (int32 Row = 0; Row < 3; ++Row)
    {
        for (int32 Col = 0; Col < 3; ++Col)
        {
            M[Row][Col] *= Scale;
        }
    }
}

// Pitch and yaw from the X axis, then roll from where the Y and Z axes sit against the Y
// axis that pitch and yaw alone would give. Y and Z are normalised first so that a
// non-uniform scale does not skew the roll.
FRotator FMatrix::Rotator() const
{
    const FVector XAxis = GetScaledAxis(EAxis::X);
    const FVector YAxis = GetUnitAxis(EAxis::Y);
    const FVector ZAxis = GetUnitAxis(EAxis::Z);
    const double RadToDeg = 180.0 / UE_DOUBLE_PI;

    // Scale cancels in both Atan2 ratios, so X needs no normalising. Roll starts at 0 because the
    // next step needs the Y axis of pitch and yaw alone.
    FRotator Rotator(FMath::Atan2(XAxis.Z, FMath::Sqrt(FMath::Square(XAxis.X) + FMath::Square(XAxis.Y))) * RadToDeg,
                     FMath::Atan2(XAxis.Y, XAxis.X) * RadToDeg, 0.0);
    const FVector SYAxis = FRotationMatrix(Rotator).GetScaledAxis(EAxis::Y);
    // With Y and Z turned by roll r about X, these dot products are sin r and cos r, so Atan2
    // recovers r over the full circle.
    Rotator.Roll = FMath::Atan2(ZAxis | SYAxis, YAxis | SYAxis) * RadToDeg;
    return Rotator;
}

FQuat FMatrix::ToQuat() const
{
    return FQuat(*this);
}

// Inside is clip z >= 0, so column 2 alone gives the plane. With reversed Z that boundary lies at
// MaxZ, and if the far distance is then infinite the normal is zero and this returns false.
bool FMatrix::GetFrustumNearPlane(FPlane& OutPlane) const
{
    return MakeFrustumPlane(M[0][2], M[1][2], M[2][2], M[3][2], OutPlane);
}

bool FMatrix::GetFrustumFarPlane(FPlane& OutPlane) const
{
    return MakeFrustumPlane(M[0][3] - M[0][2], M[1][3] - M[1][2], M[2][3] - M[2][2], M[3][3] - M[3][2], OutPlane);
}

bool FMatrix::GetFrustumLeftPlane(FPlane& OutPlane) const
{
    // The side planes come from -w <= x <= w and -w <= y <= w. Left is w + x >= 0, so column 0 is
    // added here and subtracted for the right plane; bottom and top do the same with column 1.
    return MakeFrustumPlane(M[0][3] + M[0][0], M[1][3] + M[1][0], M[2][3] + M[2][0], M[3][3] + M[3][0], OutPlane);
}

bool FMatrix::GetFrustumRightPlane(FPlane& OutPlane) const
{
    return MakeFrustumPlane(M[0][3] - M[0][0], M[1][3] - M[1][0], M[2][3] - M[2][0], M[3][3] - M[3][0], OutPlane);
}

bool FMatrix::GetFrustumTopPlane(FPlane& OutPlane) const
{
    return MakeFrustumPlane(M[0][3] - M[0][1], M[1][3] - M[1][1], M[2][3] - M[2][1], M[3][3] - M[3][1], OutPlane);
}

bool FMatrix::GetFrustumBottomPlane(FPlane& OutPlane) const
{
    return MakeFrustumPlane(M[0][3] + M[0][1], M[1][3] + M[1][1], M[2][3] + M[2][1], M[3][3] + M[3][1], OutPlane);
}

// A view matrix: the camera axes go into columns because the transpose of a rotation is its
// inverse, and row 3 moves EyePosition to the origin. UpVector need not be perpendicular to
// LookDirection but must not be parallel to it, or the cross product for X vanishes.
FLookFromMatrix::FLookFromMatrix(const FVector& EyePosition, const FVector& LookDirection, const FVector& UpVector)
{
    const FVector ZAxis = LookDirection.GetSafeNormal();
    const FVector XAxis = (UpVector ^ ZAxis).GetSafeNormal();
    const FVector YAxis = ZAxis ^ XAxis;

    for (int32 Row = 0; Row < 3; ++Row)
    {
        M[Row][0] = XAxis[Row];
        M[Row][1] = YAxis[Row];
        M[Row][2] = ZAxis[Row];
        M[Row][3] = 0.0;
    }
    M[3][0] = -EyePosition | XAxis;
    M[3][1] = -EyePosition | YAxis;
    M[3][2] = -EyePosition | ZAxis;
    M[3][3] = 1.0;
}

// Angles are in degrees. Row 0 depends on pitch and yaw alone; roll only mixes rows 1 and 2. A yaw
// of 90 gives X = (0, 1, 0) and Y = (-1, 0, 0).
FRotationTranslationMatrix::FRotationTranslationMatrix(const FRotator& Rot, const FVector& Origin)
{
    double SP, CP, SY, CY, SR, CR;
    FMath::SinCos(&SP, &CP, FMath::DegreesToRadians(Rot.Pitch));
    FMath::SinCos(&SY, &CY, FMath::DegreesToRadians(Rot.Yaw));
    FMath::SinCos(&SR, &CR, FMath::DegreesToRadians(Rot.Roll));

    M[0][0] = CP * CY;
    M[0][1] = CP * SY;
    M[0][2] = SP;
    M[0][3] = 0.0;

    M[1][0] = SR * SP * CY - CR * SY;
    M[1][1] = SR * SP * SY + CR * CY;
    M[1][2] = -SR * CP;
    M[1][3] = 0.0;

    M[2][0] = -(CR * SP * CY + SR * SY);
    M[2][1] = CY * SR - CR * SP * SY;
    M[2][2] = CR * CP;
    M[2][3] = 0.0;

    M[3][0] = Origin.X;
    M[3][1] = Origin.Y;
    M[3][2] = Origin.Z;
    M[3][3] = 1.0;
}

// Expects a unit quaternion, since the diagonal terms assume length 1; other lengths distort the
// axes. Z = W = 0.7071 gives ZZ = WZ = 1, so row 0 is (0, 1, 0), matching a yaw of 90 in the
// rotator version.
FQuatRotationTranslationMatrix::FQuatRotationTranslationMatrix(const FQuat& Q, const FVector& Origin)
{
    const double X2 = Q.X + Q.X;
    const double Y2 = Q.Y + Q.Y;
    const double Z2 = Q.Z + Q.Z;
    const double XX = Q.X * X2;
    const double XY = Q.X * Y2;
    const double XZ = Q.X * Z2;
    const double YY = Q.Y * Y2;
    const double YZ = Q.Y * Z2;
    const double ZZ = Q.Z * Z2;
    const double WX = Q.W * X2;
    const double WY = Q.W * Y2;
    const double WZ = Q.W * Z2;

    M[0][0] = 1.0 - (YY + ZZ);
    M[0][1] = XY + WZ;
    M[0][2] = XZ - WY;
    M[0][3] = 0.0;

    M[1][0] = XY - WZ;
    M[1][1] = 1.0 - (XX + ZZ);
    M[1][2] = YZ + WX;
    M[1][3] = 0.0;

    M[2][0] = XZ + WY;
    M[2][1] = YZ - WX;
    M[2][2] = 1.0 - (XX + YY);
    M[2][3] = 0.0;

    M[3][0] = Origin.X;
    M[3][1] = Origin.Y;
    M[3][2] = Origin.Z;
    M[3][3] = 1.0;
}

FScaleRotationTranslationMatrix::FScaleRotationTranslationMatrix(const FVector& Scale, const FRotator& Rot,
                                                                 const FVector& Origin)
    : FMatrix(FRotationTranslationMatrix(Rot, Origin))
{
    // Scaling rows rather than columns applies the scale along the local axes before the rotation;
    // row 3 is skipped so Origin stays as given.
    for (int32 Col = 0; Col < 3; ++Col)
    {
        M[0][Col] *= Scale.X;
        M[1][Col] *= Scale.Y;
        M[2][Col] *= Scale.Z;
    }
}

namespace
{
// Up for a single given axis: world Z, unless the axis is itself nearly vertical.
FVector ReferenceUp(const FVector& Axis)
{
    return FMath::Abs(Axis.Z) < (1.0 - UE_KINDA_SMALL_NUMBER) ? FVector(0, 0, 1) : FVector(1, 0, 0);
}
}

// The named axis keeps its direction and the others are built around it. The order of each cross
// product, here and in the builders below, keeps X ^ Y = Z.
FMatrix FRotationMatrix::MakeFromX(const FVector& XAxis)
{
    const FVector NewX = XAxis.GetSafeNormal();
    const FVector NewY = (ReferenceUp(NewX) ^ NewX).GetSafeNormal();
    const FVector NewZ = NewX ^ NewY;
    return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}

FMatrix FRotationMatrix::MakeFromY(const FVector& YAxis)
{
    const FVector NewY = YAxis.GetSafeNormal();
    const FVector NewX = (NewY ^ ReferenceUp(NewY)).GetSafeNormal();
    const FVector NewZ = NewX ^ NewY;
    return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}

FMatrix FRotationMatrix::MakeFromZ(const FVector& ZAxis)
{
    const FVector NewZ = ZAxis.GetSafeNormal();
    const FVector NewY = (NewZ ^ ReferenceUp(NewZ)).GetSafeNormal();
    const FVector NewX = NewY ^ NewZ;
    return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}

// In the two-axis builders the first named axis keeps its direction and the second only fixes the
// plane, then is rebuilt perpendicular: X = (1, 0, 0) with Y = (1, 1, 0) gives Z = (0, 0, 1) and Y
// = (0, 1, 0). The inputs must not be parallel, or their cross product is zero.
FMatrix FRotationMatrix::MakeFromXY(const FVector& XAxis, const FVector& YAxis)
{
    const FVector NewX = XAxis.GetSafeNormal();
    const FVector NewZ = (NewX ^ YAxis.GetSafeNormal()).GetSafeNormal();
    const FVector NewY = NewZ ^ NewX;
    return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}

FMatrix FRotationMatrix::MakeFromXZ(const FVector& XAxis, const FVector& ZAxis)
{
    const FVector NewX = XAxis.GetSafeNormal();
    const FVector NewY = (ZAxis.GetSafeNormal() ^ NewX).GetSafeNormal();
    const FVector NewZ = NewX ^ NewY;
    return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}

FMatrix FRotationMatrix::MakeFromYX(const FVector& YAxis, const FVector& XAxis)
{
    const FVector NewY = YAxis.GetSafeNormal();
    const FVector NewZ = (XAxis.GetSafeNormal() ^ NewY).GetSafeNormal();
    const FVector NewX = NewY ^ NewZ;
    return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}

FMatrix FRotationMatrix::MakeFromYZ(const FVector& YAxis, const FVector& ZAxis)
{
    const FVector NewY = YAxis.GetSafeNormal();
    const FVector NewX = (NewY ^ ZAxis.GetSafeNormal()).GetSafeNormal();
    const FVector NewZ = NewX ^ NewY;
    return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}

FMatrix FRotationMatrix::MakeFromZX(const FVector& ZAxis, const FVector& XAxis)
{
    const FVector NewZ = ZAxis.GetSafeNormal();
    const FVector NewY = (NewZ ^ XAxis.GetSafeNormal()).GetSafeNormal();
    const FVector NewX = NewY ^ NewZ;
    return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}

FMatrix FRotationMatrix::MakeFromZY(const FVector& ZAxis, const FVector& YAxis)
{
    const FVector NewZ = ZAxis.GetSafeNormal();
    const FVector NewX = (YAxis.GetSafeNormal() ^ NewZ).GetSafeNormal();
    const FVector NewY = NewZ ^ NewX;
    return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}

namespace
{
// Depth rows shared by the perspective matrices: clip z = Depth * ZScale + ZOffset, clip w = Depth.
void SetPerspective(FMatrix& Out, double ScaleX, double ScaleY, double ZScale, double ZOffset)
{
    // Zeroing first matters because M[3][3] must be 0 for w to be the depth alone.
    Out = FMatrix(ForceInit);
    Out.M[0][0] = ScaleX;
    Out.M[1][1] = ScaleY;
    Out.M[2][2] = ZScale;
    Out.M[2][3] = 1.0;
    Out.M[3][2] = ZOffset;
}

}

FPerspectiveMatrix::FPerspectiveMatrix(double HalfFOVX, double HalfFOVY, double MultFOVX, double MultFOVY,
                                       double MinZ, double MaxZ)
{
    // After division by w, depth runs from 0 at MinZ to 1 at MaxZ: with 10 and 110, z = 1.1 *
    // Depth - 11, giving 0 / 10 and 110 / 110. Equal distances select an infinite far plane, where
    // z / w = 1 - MinZ / Depth approaches 1.
    SetPerspective(*this, MultFOVX / FMath::Tan(HalfFOVX), MultFOVY / FMath::Tan(HalfFOVY),
                   MinZ == MaxZ ? 1.0 : MaxZ / (MaxZ - MinZ), MinZ == MaxZ ? -MinZ : -MaxZ * MinZ / (MaxZ - MinZ));
}

FPerspectiveMatrix::FPerspectiveMatrix(double HalfFOV, double Width, double Height, double MinZ, double MaxZ)
    : FPerspectiveMatrix(HalfFOV, HalfFOV, 1.0, Width / Height, MinZ, MaxZ)
{
}

FReversedZPerspectiveMatrix::FReversedZPerspectiveMatrix(double HalfFOVX, double HalfFOVY, double MultFOVX,
                                                         double MultFOVY, double MinZ, double MaxZ)
{
    // Reverses the mapping to 1 at MinZ and 0 at MaxZ: with 10 and 110, z = -0.1 * Depth + 11.
    // Floating-point values are finest near 0, which offsets the crowding of distant depths. Equal
    // distances mean an infinite far plane with z = MinZ, so z / w falls towards 0.
    SetPerspective(*this, MultFOVX / FMath::Tan(HalfFOVX), MultFOVY / FMath::Tan(HalfFOVY),
                   MinZ == MaxZ ? 0.0 : MinZ / (MinZ - MaxZ), MinZ == MaxZ ? MinZ : -MaxZ * MinZ / (MinZ - MaxZ));
}

FReversedZPerspectiveMatrix::FReversedZPerspectiveMatrix(double HalfFOV, double Width, double Height, double MinZ,
                                                         double MaxZ)
    : FReversedZPerspectiveMatrix(HalfFOV, HalfFOV, 1.0, Width / Height, MinZ, MaxZ)
{
}

// Passing MinZ twice selects the infinite far plane case of the six-argument constructor.
FReversedZPerspectiveMatrix::FReversedZPerspectiveMatrix(double HalfFOV, double Width, double Height, double MinZ)
    : FReversedZPerspectiveMatrix(HalfFOV, HalfFOV, 1.0, Width / Height, MinZ, MinZ)
{
}
