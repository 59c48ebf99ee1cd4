/*
 * Composes, inverts and takes apart 4x4 transforms and applies them to points and directions.
 * Points go in with W = 1 and directions with W = 0, both through TransformFVector4, so row 3
 * moves points but not directions. The axis and origin accessors read and write the first three
 * columns and leave the W column alone, which matters for projections. The look-at types only add
 * constructors that fill the inherited cells, so copying one into a plain FMatrix loses nothing.
 * FMatrix44f is the narrowed copy made at the end.
 */
#pragma once

// 4x4 double matrices in the row-vector convention: a point transforms as P * M, rows 0..2
// are the images of the X, Y and Z axes and row 3 is the translation. A * B applies A first.
#include "Math/Axis.h"
#include "Math/Plane.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"
#include "Math/Vector4.h"

struct alignas(16) FMatrix
{
    using FReal = double;

    // The identity default is relied on by derived matrices: FOrthoMatrix, for instance, writes
    // four cells and leaves the rest, including M[3][3] = 1, as set here.
    double M[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static const FMatrix Identity;

    // Identity (the engine leaves it uninitialised).
    constexpr FMatrix() = default;
    // M{} replaces the identity default with zeros. The operators below start from this and then
    // fill every cell.
    constexpr explicit FMatrix(EForceInit) : M{} {}
    // The tag does not suppress the member initialiser, so this also yields the identity.
    explicit FMatrix(ENoInit) {}
    // From rows.
    constexpr FMatrix(const FPlane& InX, const FPlane& InY, const FPlane& InZ, const FPlane& InW)
        : M{{InX.X, InX.Y, InX.Z, InX.W},
            {InY.X, InY.Y, InY.Z, InY.W},
            {InZ.X, InZ.Y, InZ.Z, InZ.W},
            {InW.X, InW.Y, InW.Z, InW.W}}
    {
    }
    // Axis rows and an origin row, with the last column (0, 0, 0, 1).
    constexpr FMatrix(const FVector& InX, const FVector& InY, const FVector& InZ, const FVector& InW)
        : M{{InX.X, InX.Y, InX.Z, 0}, {InY.X, InY.Y, InY.Z, 0}, {InZ.X, InZ.Y, InZ.Z, 0}, {InW.X, InW.Y, InW.Z, 1}}
    {
    }

    void SetIdentity() { *this = FMatrix(); }

    constexpr FMatrix operator*(const FMatrix& Other) const
    {
        FMatrix Result(ForceInit);
        for (int32 Row = 0; Row < 4; ++Row)
        {
            for (int32 Col = 0; Col < 4; ++Col)
            {
                // Each cell is a row of this matrix dotted with a column of Other. A translation
                // by (1, 0, 0) times a uniform scale of 2 has the last row (2, 0, 0, 1): the point
                // is moved first and the move is then scaled.
                Result.M[Row][Col] = M[Row][0] * Other.M[0][Col] + M[Row][1] * Other.M[1][Col] +
                                     M[Row][2] * Other.M[2][Col] + M[Row][3] * Other.M[3][Col];
            }
        }
        return Result;
    }
    // Appends Other after the current transform. The product is built in a separate matrix before
    // assignment, so M *= M works.
    constexpr FMatrix& operator*=(const FMatrix& Other) { return *this = *this * Other; }
    constexpr FMatrix operator+(const FMatrix& Other) const
    {
        FMatrix Result(ForceInit);
        for (int32 Row = 0; Row < 4; ++Row)
        {
            for (int32 Col = 0; Col < 4; ++Col)
            {
                Result.M[Row][Col] = M[Row][Col] + Other.M[Row][Col];
            }
        }
        return Result;
    }
    constexpr FMatrix& operator+=(const FMatrix& Other) { return *this = *this + Other; }
    // Scales all sixteen cells, M[3][3] included, so Identity * 2 turns W = 1 into W = 2. Use
    // ApplyScale to scale a transform.
    constexpr FMatrix operator*(double Other) const
    {
        FMatrix Result(ForceInit);
        for (int32 Row = 0; Row < 4; ++Row)
        {
            for (int32 Col = 0; Col < 4; ++Col)
            {
                Result.M[Row][Col] = M[Row][Col] * Other;
            }
        }
        return Result;
    }
    constexpr FMatrix& operator*=(double Other) { return *this = *this * Other; }
    // Exact comparison; a matrix holding a NaN does not even equal itself.
    constexpr bool operator==(const FMatrix& Other) const
    {
        for (int32 Row = 0; Row < 4; ++Row)
        {
            for (int32 Col = 0; Col < 4; ++Col)
            {
                if (M[Row][Col] != Other.M[Row][Col])
                {
                    return false;
                }
            }
        }
        return true;
    }
    constexpr bool operator!=(const FMatrix& Other) const { return !(*this == Other); }
    // The tolerance is absolute and the same for each cell, so a large translation is held to the
    // same error as a unit axis.
    bool Equals(const FMatrix& Other, double Tolerance = UE_KINDA_SMALL_NUMBER) const
    {
        for (int32 Row = 0; Row < 4; ++Row)
        {
            for (int32 Col = 0; Col < 4; ++Col)
            {
                if (FMath::Abs(M[Row][Col] - Other.M[Row][Col]) > Tolerance)
                {
                    return false;
                }
            }
        }
        return true;
    }
    bool ContainsNaN() const
    {
        for (int32 Row = 0; Row < 4; ++Row)
        {
            for (int32 Col = 0; Col < 4; ++Col)
            {
                // Infinities count too, not just NaNs.
                if (!FMath::IsFinite(M[Row][Col]))
                {
                    return true;
                }
            }
        }
        return false;
    }

    // ---- Transforming ----

    constexpr FVector4 TransformFVector4(const FVector4& P) const
    {
        // The point is a row vector, so each output component uses one column. With a last column
        // of (0, 0, 0, 1) the input W passes through unchanged; a projection puts something else
        // there, and the caller must divide by W.
        return FVector4(P.X * M[0][0] + P.Y * M[1][0] + P.Z * M[2][0] + P.W * M[3][0],
                        P.X * M[0][1] + P.Y * M[1][1] + P.Z * M[2][1] + P.W * M[3][1],
                        P.X * M[0][2] + P.Y * M[1][2] + P.Z * M[2][2] + P.W * M[3][2],
                        P.X * M[0][3] + P.Y * M[1][3] + P.Z * M[2][3] + P.W * M[3][3]);
    }
    // A point: rotated, scaled and translated; no divide by W.
    constexpr FVector TransformPosition(const FVector& V) const { return FVector(TransformFVector4(FVector4(V, 1))); }
    // A direction: no translation.
    constexpr FVector TransformVector(const FVector& V) const { return FVector(TransformFVector4(FVector4(V, 0))); }
    // Computes the inverse on each call and skips the singularity check, so the matrix must be
    // invertible. For many points, keep the result of InverseFast() and reuse it.
    FVector InverseTransformPosition(const FVector& V) const { return InverseFast().TransformPosition(V); }
    FVector InverseTransformVector(const FVector& V) const { return InverseFast().TransformVector(V); }

    // ---- Whole-matrix operations (Private/Math/Matrix.cpp) ----

    constexpr FMatrix GetTransposed() const
    {
        // Equals the inverse only for a pure rotation, which is what FInverseRotationMatrix relies
        // on; scale or translation breaks that.
        FMatrix Result(ForceInit);
        for (int32 Row = 0; Row < 4; ++Row)
        {
            for (int32 Col = 0; Col < 4; ++Col)
            {
                Result.M[Row][Col] = M[Col][Row];
            }
        }
        return Result;
    }
    double Determinant() const;
    // Determinant of the 3x3 rotation-and-scale part; negative for a mirroring matrix.
    double RotDeterminant() const;
    // The inverse; a singular or non-finite matrix gives the identity.
    FMatrix Inverse() const;
    // The inverse without the singularity check.
    FMatrix InverseFast() const;

    // ---- Axes, origin, scale ----

    constexpr FVector GetOrigin() const { return FVector(M[3][0], M[3][1], M[3][2]); }
    constexpr void SetOrigin(const FVector& NewOrigin)
    {
        M[3][0] = NewOrigin.X;
        M[3][1] = NewOrigin.Y;
        M[3][2] = NewOrigin.Z;
    }
    constexpr FVector GetScaledAxis(EAxis::Type Axis) const
    {
        // A value other than Y or Z falls back to row 0, the X axis.
        const int32 Row = Axis == EAxis::Y ? 1 : Axis == EAxis::Z ? 2 : 0;
        return FVector(M[Row][0], M[Row][1], M[Row][2]);
    }
    void GetScaledAxes(FVector& X, FVector& Y, FVector& Z) const
    {
        X = GetScaledAxis(EAxis::X);
        Y = GetScaledAxis(EAxis::Y);
        Z = GetScaledAxis(EAxis::Z);
    }
    FVector GetUnitAxis(EAxis::Type Axis) const { return GetScaledAxis(Axis).GetSafeNormal(); }
    void GetUnitAxes(FVector& X, FVector& Y, FVector& Z) const
    {
        X = GetUnitAxis(EAxis::X);
        Y = GetUnitAxis(EAxis::Y);
        Z = GetUnitAxis(EAxis::Z);
    }
    // Index is not checked. 0 to 2 are the axes and 3 would overwrite the translation; the W cell
    // of the row is kept.
    constexpr void SetAxis(int32 Index, const FVector& Axis)
    {
        M[Index][0] = Axis.X;
        M[Index][1] = Axis.Y;
        M[Index][2] = Axis.Z;
    }
    // A null pointer leaves its row as it was, so a caller can replace just some of the rows.
    constexpr void SetAxes(const FVector* Axis0, const FVector* Axis1 = nullptr, const FVector* Axis2 = nullptr,
                           const FVector* Origin = nullptr)
    {
        if (Axis0)
        {
            SetAxis(0, *Axis0);
        }
        if (Axis1)
        {
            SetAxis(1, *Axis1);
        }
        if (Axis2)
        {
            SetAxis(2, *Axis2);
        }
        if (Origin)
        {
            SetOrigin(*Origin);
        }
    }
    // Takes one component from each axis row and skips row 3. For a pure rotation, column 0 is
    // therefore world X expressed in the local frame.
    constexpr FVector GetColumn(int32 Index) const { return FVector(M[0][Index], M[1][Index], M[2][Index]); }
    constexpr void SetColumn(int32 Index, const FVector& Value)
    {
        M[0][Index] = Value.X;
        M[1][Index] = Value.Y;
        M[2][Index] = Value.Z;
    }

    // Normalises the axis rows in place (rows shorter than sqrt(Tolerance) are left).
    void RemoveScaling(double Tolerance = UE_SMALL_NUMBER);
    FMatrix GetMatrixWithoutScale(double Tolerance = UE_SMALL_NUMBER) const
    {
        FMatrix Result = *this;
        Result.RemoveScaling(Tolerance);
        return Result;
    }
    // Returns the axis lengths and normalises the axes; a degenerate axis reports 0.
    FVector ExtractScaling(double Tolerance = UE_SMALL_NUMBER);
    FVector GetScaleVector(double Tolerance = UE_SMALL_NUMBER) const;
    double GetMaximumAxisScale() const;
    void ApplyScale(double Scale);
    // Overloads differ only in const: a non-const matrix picks the in-place version that returns
    // nothing, a const one gets this scaled copy. Result is non-const, so the call inside reaches
    // the in-place version instead of recursing.
    FMatrix ApplyScale(double Scale) const
    {
        FMatrix Result = *this;
        Result.ApplyScale(Scale);
        return Result;
    }
    FMatrix RemoveTranslation() const
    {
        FMatrix Result = *this;
        Result.SetOrigin(FVector::ZeroVector);
        return Result;
    }
    FMatrix ConcatTranslation(const FVector& Translation) const
    {
        FMatrix Result = *this;
        // Adding to row 3 applies the translation after the existing transform, so it is neither
        // rotated nor scaled by it. An origin of (1, 0, 0) plus (0, 5, 0) gives (1, 5, 0) whatever
        // the axes are.
        Result.SetOrigin(GetOrigin() + Translation);
        return Result;
    }
    // Changes where the origin lies but not the axes, so objects move apart without growing.
    void ScaleTranslation(const FVector& Scale3D)
    {
        M[3][0] *= Scale3D.X;
        M[3][1] *= Scale3D.Y;
        M[3][2] *= Scale3D.Z;
    }

    FRotator Rotator() const;
    FQuat ToQuat() const;

    // ---- Frustum planes of a view-projection with [0, 1] forward depth; normals point out ----

    bool GetFrustumNearPlane(FPlane& OutPlane) const;
    bool GetFrustumFarPlane(FPlane& OutPlane) const;
    bool GetFrustumLeftPlane(FPlane& OutPlane) const;
    bool GetFrustumRightPlane(FPlane& OutPlane) const;
    bool GetFrustumTopPlane(FPlane& OutPlane) const;
    bool GetFrustumBottomPlane(FPlane& OutPlane) const;
};

// Empty braces run the default constructor, so the values come from the initialiser of M.
inline constexpr FMatrix FMatrix::Identity{};

// A float copy for uploading to the GPU.
struct alignas(16) FMatrix44f
{
    float M[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    constexpr FMatrix44f() = default;
    constexpr explicit FMatrix44f(const FMatrix& Matrix)
    {
        for (int32 Row = 0; Row < 4; ++Row)
        {
            for (int32 Col = 0; Col < 4; ++Col)
            {
                // A float keeps about seven significant digits: a translation of 16777217 becomes
                // 16777216. Do large-coordinate arithmetic in FMatrix before converting.
                M[Row][Col] = float(Matrix.M[Row][Col]);
            }
        }
    }
};

// A view matrix: world to a camera space of X right, Y up, Z forward (looking along +Z).
struct FLookFromMatrix : FMatrix
{
    // LookDirection can arrive with any length, since FLookAtMatrix passes a plain difference of
    // positions.
    FLookFromMatrix(const FVector& EyePosition, const FVector& LookDirection, const FVector& UpVector);
};

struct FLookAtMatrix : FLookFromMatrix
{
    // An eye at (0, 0, 0) and a target at (100, 0, 0) pass on the direction (100, 0, 0). The two
    // positions must differ, or there is no direction to look along.
    FLookAtMatrix(const FVector& EyePosition, const FVector& LookAtPosition, const FVector& UpVector)
        : FLookFromMatrix(EyePosition, LookAtPosition - EyePosition, UpVector)
    {
    }
};
