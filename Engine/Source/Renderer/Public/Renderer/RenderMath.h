/*
 * Small float vector, affine, projection and box types, with inline code only and no shared state.
 * Points go through an affine map for placement and then through a 4x4 matrix to homogeneous
 * coordinates, while boxes are grown from points and carried through the same affine maps. The two
 * matrix types differ in storage: the affine one is indexed row first, the 4x4 one is a flat array
 * with columns together, so their raw floats can't be swapped. Both multiply column vectors, so in
 * A * B the right-hand map acts first.
 */
#pragma once

// Float maths for the GL side: GL wants floats, and camera-relative positions keep them precise.
#include <cmath>
#include <cstdint>

struct FVec3f
{
    float X = 0, Y = 0, Z = 0;

    FVec3f() = default;
    constexpr FVec3f(float InX, float InY, float InZ) : X(InX), Y(InY), Z(InZ) {}

    FVec3f operator+(const FVec3f& O) const { return {X + O.X, Y + O.Y, Z + O.Z}; }
    FVec3f operator-(const FVec3f& O) const { return {X - O.X, Y - O.Y, Z - O.Z}; }
    FVec3f operator*(float S) const { return {X * S, Y * S, Z * S}; }
    FVec3f operator-() const { return {-X, -Y, -Z}; }
    // No range check: 0 is X, 1 is Y and every other index reads Z.
    float operator[](int I) const { return I == 0 ? X : (I == 1 ? Y : Z); }
    float& operator[](int I) { return I == 0 ? X : (I == 1 ? Y : Z); }
};

inline float Dot(const FVec3f& A, const FVec3f& B) { return A.X * B.X + A.Y * B.Y + A.Z * B.Z; }
inline FVec3f Cross(const FVec3f& A, const FVec3f& B)
{
    return {A.Y * B.Z - A.Z * B.Y, A.Z * B.X - A.X * B.Z, A.X * B.Y - A.Y * B.X};
}
inline float Length(const FVec3f& A) { return std::sqrt(Dot(A, A)); }
// fmin and fmax return the other operand when one is NaN, so a NaN component never replaces a
// number in the result.
inline FVec3f Min(const FVec3f& A, const FVec3f& B) { return {std::fmin(A.X, B.X), std::fmin(A.Y, B.Y), std::fmin(A.Z, B.Z)}; }
inline FVec3f Max(const FVec3f& A, const FVec3f& B) { return {std::fmax(A.X, B.X), std::fmax(A.Y, B.Y), std::fmax(A.Z, B.Z)}; }

// An affine map stored as three rows [m00 m01 m02 t0]: the layout the shaders read.
struct FAffine3x4
{
    float R[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

    FVec3f Column(int C) const { return {R[0][C], R[1][C], R[2][C]}; }
    FVec3f Translation() const { return Column(3); }
    FVec3f TransformPoint(const FVec3f& P) const
    {
        return {R[0][0] * P.X + R[0][1] * P.Y + R[0][2] * P.Z + R[0][3],
                R[1][0] * P.X + R[1][1] * P.Y + R[1][2] * P.Z + R[1][3],
                R[2][0] * P.X + R[2][1] * P.Y + R[2][2] * P.Z + R[2][3]};
    }
    FVec3f TransformVector(const FVec3f& V) const
    {
        return {R[0][0] * V.X + R[0][1] * V.Y + R[0][2] * V.Z,
                R[1][0] * V.X + R[1][1] * V.Y + R[1][2] * V.Z,
                R[2][0] * V.X + R[2][1] * V.Y + R[2][2] * V.Z};
    }
    // Triple product of the three axis columns; negative when the map mirrors, and translation
    // plays no part.
    float Determinant() const { return Dot(Column(0), Cross(Column(1), Column(2))); }

    // This map applied after Inner.
    FAffine3x4 operator*(const FAffine3x4& Inner) const
    {
        FAffine3x4 Out;
        for (int Row = 0; Row < 3; ++Row)
        {
            for (int C = 0; C < 4; ++C)
            {
                float Sum = R[Row][0] * Inner.R[0][C] + R[Row][1] * Inner.R[1][C] + R[Row][2] * Inner.R[2][C];
                // The fourth row is taken as 0 0 0 1, so only the last column picks up this map's
                // own translation. Scale 2 with offset 1, applied after an offset of 3, gives 2 *
                // 3 + 1 = 7.
                Out.R[Row][C] = C == 3 ? Sum + R[Row][3] : Sum;
            }
        }
        return Out;
    }

    // Inverse of a non-degenerate map; false (identity out) when singular.
    bool Inverse(FAffine3x4& Out) const
    {
        const FVec3f C0 = Column(0), C1 = Column(1), C2 = Column(2);
        const float Det = Dot(C0, Cross(C1, C2));
        // Written as a negated comparison so that a NaN determinant is rejected too.
        if (!(std::fabs(Det) > 1e-30f) || !std::isfinite(Det))
        {
            Out = FAffine3x4();
            return false;
        }
        const float InvDet = 1.0f / Det;
        // Rows of the inverse are the cofactor columns over the determinant.
        const FVec3f Rows[3] = {Cross(C1, C2) * InvDet, Cross(C2, C0) * InvDet, Cross(C0, C1) * InvDet};
        // Everything read from this map is copied before the first write, so Out may be this same
        // object.
        const FVec3f T = Translation();
        for (int Row = 0; Row < 3; ++Row)
        {
            Out.R[Row][0] = Rows[Row].X;
            Out.R[Row][1] = Rows[Row].Y;
            Out.R[Row][2] = Rows[Row].Z;
            // Undoes the translation in the inverted axes: scale 2 with offset 6 gives a row of
            // 0.5 and an offset of -3.
            Out.R[Row][3] = -Dot(Rows[Row], T);
        }
        return true;
    }
};

// Column-major 4x4 as GL takes it: M[Column * 4 + Row].
struct FMat4f
{
    float M[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& At(int Row, int Col) { return M[Col * 4 + Row]; }
    float At(int Row, int Col) const { return M[Col * 4 + Row]; }
    // Treats P as having w = 1 and leaves Out undivided; the caller does the divide by Out[3].
    void Transform(const FVec3f& P, float Out[4]) const
    {
        for (int Row = 0; Row < 4; ++Row)
        {
            Out[Row] = At(Row, 0) * P.X + At(Row, 1) * P.Y + At(Row, 2) * P.Z + At(Row, 3);
        }
    }
    FMat4f operator*(const FMat4f& B) const
    {
        FMat4f Out;
        for (int Row = 0; Row < 4; ++Row)
        {
            for (int Col = 0; Col < 4; ++Col)
            {
                Out.At(Row, Col) = At(Row, 0) * B.At(0, Col) + At(Row, 1) * B.At(1, Col) + At(Row, 2) * B.At(2, Col) +
                                   At(Row, 3) * B.At(3, Col);
            }
        }
        return Out;
    }
};

struct FBox3f
{
    // Starts inside out, so the first point added becomes both corners and adding an empty box
    // changes nothing.
    FVec3f Min{INFINITY, INFINITY, INFINITY};
    FVec3f Max{-INFINITY, -INFINITY, -INFINITY};

    // A single point or a flat box counts as valid.
    bool IsValid() const { return Min.X <= Max.X && Min.Y <= Max.Y && Min.Z <= Max.Z; }
    void Add(const FVec3f& P)
    {
        Min = ::Min(Min, P);
        Max = ::Max(Max, P);
    }
    void Add(const FBox3f& B)
    {
        Min = ::Min(Min, B.Min);
        Max = ::Max(Max, B.Max);
    }
    FVec3f Center() const { return (Min + Max) * 0.5f; }
    FVec3f Extent() const { return (Max - Min) * 0.5f; }

    // The axis-aligned box around this box mapped through M.
    FBox3f Transformed(const FAffine3x4& M) const
    {
        FBox3f Out;
        // An empty box has infinite corners whose centre would be NaN, so it stays empty instead.
        if (!IsValid())
        {
            return Out;
        }
        const FVec3f C = M.TransformPoint(Center());
        const FVec3f E = Extent();
        FVec3f R;
        for (int Row = 0; Row < 3; ++Row)
        {
            // Absolute values give the furthest reach along each axis whatever the signs: a
            // quarter turn about Z takes half-sizes (3, 1, 2) to (1, 3, 2).
            R[Row] = std::fabs(M.R[Row][0]) * E.X + std::fabs(M.R[Row][1]) * E.Y + std::fabs(M.R[Row][2]) * E.Z;
        }
        Out.Min = C - R;
        Out.Max = C + R;
        return Out;
    }
};

inline float SquaredDistancePointBox(const FVec3f& P, const FBox3f& B)
{
    float D2 = 0;
    for (int I = 0; I < 3; ++I)
    {
        // Zero while P lies between the faces on this axis, so a point inside gives 0. With a
        // maximum of 2, a coordinate of 5 adds 3 * 3 = 9.
        const float V = P[I] < B.Min[I] ? B.Min[I] - P[I] : (P[I] > B.Max[I] ? P[I] - B.Max[I] : 0.0f);
        D2 += V * V;
    }
    return D2;
}
