/*
 * Provides the 3D vector value type and its maths for float and double. The named products,
 * projections, plane distances and angle tests are built on two operators, ^ for cross and | for
 * dot, while length tests mostly work on squared sums so that a square root is taken only when a
 * result needs it. Functions that take a normal or an axis use it as given, so the caller must
 * supply unit length. Code after the struct fills in what needs the complete type: the constants,
 * the scalar-first product, the hash and the conversions to other vector types.
 */
#pragma once

// 3D vectors: FVector (double) and FVector3f (float). Left-handed, Z up: X forward, Y right.
#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Math/Axis.h"
#include "Math/IntPoint.h"
#include "Math/IntVector.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector2D.h"
#include "Templates/TypeHash.h"

namespace UE::Math
{
// A plain value with no owned resources. Arithmetic returns new vectors, while the compound
// assignments, the setters and Normalize write to the object itself.
template <typename T>
struct TVector
{
    // Later code divides by T(1) / Scale and stores unit vectors, which would truncate to 0 in an
    // integer type.
    static_assert(std::is_floating_point_v<T>, "TVector holds float or double");
    using FReal = T;

    // The default, EForceInit and ENoInit constructors name no members, so these initialisers are
    // what they produce: a zero vector in all three cases.
    T X = 0;
    T Y = 0;
    T Z = 0;

    // Declared const here because the struct is still incomplete at this point; the constexpr
    // definitions follow the closing brace.
    static const TVector ZeroVector;
    static const TVector OneVector;
    static const TVector UpVector;
    static const TVector DownVector;
    static const TVector ForwardVector;
    static const TVector BackwardVector;
    static const TVector RightVector;
    static const TVector LeftVector;
    static const TVector XAxisVector;
    static const TVector YAxisVector;
    static const TVector ZAxisVector;

    static TVector Zero() { return ZeroVector; }
    static TVector One() { return OneVector; }
    static TVector UnitX() { return XAxisVector; }
    static TVector UnitY() { return YAxisVector; }
    static TVector UnitZ() { return ZAxisVector; }

    constexpr TVector() = default;
    // Explicit, so a bare number never turns into a vector unnoticed. Scalar arithmetic goes
    // through the FArg templates below instead.
    constexpr explicit TVector(T InF) : X(InF), Y(InF), Z(InF) {}
    constexpr TVector(T InX, T InY, T InZ) : X(InX), Y(InY), Z(InZ) {}
    constexpr explicit TVector(EForceInit) {}
    explicit TVector(ENoInit) {}
    constexpr TVector(const TVector2<T>& V, T InZ) : X(V.X), Y(V.Y), Z(InZ) {}
    constexpr explicit TVector(const FIntVector& V) : X(T(V.X)), Y(T(V.Y)), Z(T(V.Z)) {}
    constexpr explicit TVector(FIntPoint P) : X(T(P.X)), Y(T(P.Y)), Z(0) {}
    // Drops W.
    constexpr TVector(const TVector4<T>& V);
    // R, G, B as X, Y, Z (Color.h).
    explicit TVector(const FLinearColor& InColor);
    // Converts between float and double vectors. Explicit because going from double to float loses
    // precision, and that should be visible at the call.
    template <typename U>
        requires(!std::is_same_v<T, U>)
    constexpr explicit TVector(const TVector<U>& V) : X(T(V.X)), Y(T(V.Y)), Z(T(V.Z))
    {
    }

    // ---- Operators ----

    constexpr TVector operator^(const TVector& V) const
    {
        // The order of operands sets the sign: (1,0,0) ^ (0,1,0) gives (0,0,1), and swapping them
        // gives (0,0,-1). Parallel inputs give zero. In C++ this operator binds more loosely than
        // +, - and ==, so mixed expressions need parentheses.
        return {Y * V.Z - Z * V.Y, Z * V.X - X * V.Z, X * V.Y - Y * V.X};
    }
    // Binds more loosely than == and ^, so A | B == 0 parses as A | (B == 0). Put the product in
    // parentheses before comparing it.
    constexpr T operator|(const TVector& V) const { return X * V.X + Y * V.Y + Z * V.Z; }
    static constexpr TVector CrossProduct(const TVector& A, const TVector& B) { return A ^ B; }
    static constexpr T DotProduct(const TVector& A, const TVector& B) { return A | B; }
    constexpr TVector Cross(const TVector& V) const { return *this ^ V; }
    constexpr T Dot(const TVector& V) const { return *this | V; }

    constexpr TVector operator+(const TVector& V) const { return {X + V.X, Y + V.Y, Z + V.Z}; }
    constexpr TVector operator-(const TVector& V) const { return {X - V.X, Y - V.Y, Z - V.Z}; }
    constexpr TVector operator*(const TVector& V) const { return {X * V.X, Y * V.Y, Z * V.Z}; }
    // No component is checked for zero; a zero divisor gives infinity, or NaN when the numerator
    // is zero as well.
    constexpr TVector operator/(const TVector& V) const { return {X / V.X, Y / V.Y, Z / V.Z}; }
    // Takes any arithmetic type and casts it to T first, so an int or double argument works on a
    // float vector without changing the result type.
    template <typename FArg>
        requires std::is_arithmetic_v<FArg>
    constexpr TVector operator+(FArg Bias) const
    {
        return {X + T(Bias), Y + T(Bias), Z + T(Bias)};
    }
    template <typename FArg>
        requires std::is_arithmetic_v<FArg>
    constexpr TVector operator-(FArg Bias) const
    {
        return {X - T(Bias), Y - T(Bias), Z - T(Bias)};
    }
    template <typename FArg>
        requires std::is_arithmetic_v<FArg>
    constexpr TVector operator*(FArg Scale) const
    {
        return {X * T(Scale), Y * T(Scale), Z * T(Scale)};
    }
    // Multiplies by the reciprocal, as the engine does.
    template <typename FArg>
        requires std::is_arithmetic_v<FArg>
    constexpr TVector operator/(FArg Scale) const
    {
        // The cast comes before the division, so an int Scale of 2 gives 0.5 and not 0. Rounding
        // twice can differ in the last bit from dividing each component. A zero Scale makes this
        // infinite, and zero components then become NaN.
        const T RScale = T(1) / T(Scale);
        return {X * RScale, Y * RScale, Z * RScale};
    }
    constexpr TVector operator-() const { return {-X, -Y, -Z}; }

    // The compound forms build the whole result before assigning it, so V may be the same object
    // as the left side.
    constexpr TVector& operator+=(const TVector& V) { return *this = *this + V; }
    constexpr TVector& operator-=(const TVector& V) { return *this = *this - V; }
    constexpr TVector& operator*=(const TVector& V) { return *this = *this * V; }
    constexpr TVector& operator/=(const TVector& V) { return *this = *this / V; }
    template <typename FArg>
        requires std::is_arithmetic_v<FArg>
    constexpr TVector& operator*=(FArg Scale)
    {
        return *this = *this * Scale;
    }
    template <typename FArg>
        requires std::is_arithmetic_v<FArg>
    constexpr TVector& operator/=(FArg Scale)
    {
        return *this = *this / Scale;
    }

    // Exact comparison: a vector holding NaN is not equal even to itself. Use Equals for computed
    // values.
    constexpr bool operator==(const TVector& V) const { return X == V.X && Y == V.Y && Z == V.Z; }
    constexpr bool operator!=(const TVector& V) const { return !(*this == V); }

    // 0 is X, 1 is Y and every other index lands on Z, with no range check, so callers must keep
    // Index within 0 to 2.
    constexpr T& operator[](int32 Index) { return Index == 0 ? X : Index == 1 ? Y : Z; }
    constexpr const T& operator[](int32 Index) const { return Index == 0 ? X : Index == 1 ? Y : Z; }
    constexpr T& Component(int32 Index) { return (*this)[Index]; }
    constexpr const T& Component(int32 Index) const { return (*this)[Index]; }

    // An axis value other than X, Y or Z reads as 0, and SetComponentForAxis ignores such a value,
    // so neither touches an unrelated component.
    constexpr T GetComponentForAxis(EAxis::Type Axis) const
    {
        return Axis == EAxis::X ? X : Axis == EAxis::Y ? Y : Axis == EAxis::Z ? Z : T(0);
    }
    constexpr void SetComponentForAxis(EAxis::Type Axis, T Component)
    {
        if (Axis == EAxis::X)
        {
            X = Component;
        }
        else if (Axis == EAxis::Y)
        {
            Y = Component;
        }
        else if (Axis == EAxis::Z)
        {
            Z = Component;
        }
    }

    constexpr void Set(T InX, T InY, T InZ)
    {
        X = InX;
        Y = InY;
        Z = InZ;
    }

    // ---- Comparisons ----

    bool Equals(const TVector& V, T Tolerance = UE_KINDA_SMALL_NUMBER) const
    {
        // Tests each component separately and includes the limit. With Tolerance 1, (0,0,0) and
        // (1,1,1) count as equal although they are about 1.73 apart.
        return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance &&
               FMath::Abs(Z - V.Z) <= Tolerance;
    }
    bool AllComponentsEqual(T Tolerance = UE_KINDA_SMALL_NUMBER) const
    {
        // All three pairs are needed because closeness does not carry over. With Tolerance 1,
        // (1,0,2) passes X-Y and X-Z, but Y and Z differ by 2, so the result is false.
        return FMath::Abs(X - Y) <= Tolerance && FMath::Abs(X - Z) <= Tolerance && FMath::Abs(Y - Z) <= Tolerance;
    }
    bool IsNearlyZero(T Tolerance = UE_KINDA_SMALL_NUMBER) const
    {
        return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance && FMath::Abs(Z) <= Tolerance;
    }
    constexpr bool IsZero() const { return X == 0 && Y == 0 && Z == 0; }
    bool IsUnit(T LengthSquaredTolerance = UE_KINDA_SMALL_NUMBER) const
    {
        // The tolerance applies to the squared length. Near 1 a length error of e shows up as
        // about 2e, so the length itself is held to roughly half the tolerance.
        return FMath::Abs(T(1) - SizeSquared()) < LengthSquaredTolerance;
    }
    bool IsNormalized() const { return FMath::Abs(T(1) - SizeSquared()) < T(UE_THRESH_VECTOR_NORMALIZED); }
    bool IsUniform(T Tolerance = UE_KINDA_SMALL_NUMBER) const { return AllComponentsEqual(Tolerance); }
    // Also true for infinite components, not just NaN.
    bool ContainsNaN() const { return !FMath::IsFinite(X) || !FMath::IsFinite(Y) || !FMath::IsFinite(Z); }

    // ---- Components ----

    constexpr T GetMax() const { return FMath::Max(FMath::Max(X, Y), Z); }
    constexpr T GetMin() const { return FMath::Min(FMath::Min(X, Y), Z); }
    // Compares magnitudes: (-7,2,3) gives 7 here, whereas GetMax gives 3.
    T GetAbsMax() const { return FMath::Max(FMath::Max(FMath::Abs(X), FMath::Abs(Y)), FMath::Abs(Z)); }
    T GetAbsMin() const { return FMath::Min(FMath::Min(FMath::Abs(X), FMath::Abs(Y)), FMath::Abs(Z)); }
    TVector GetAbs() const { return {FMath::Abs(X), FMath::Abs(Y), FMath::Abs(Z)}; }
    // Works per component, so the result can differ from both inputs: (1,5,0) and (2,3,0) give
    // (1,3,0). Folding points through this and ComponentMax yields the corners of their bounding
    // box.
    constexpr TVector ComponentMin(const TVector& Other) const
    {
        return {FMath::Min(X, Other.X), FMath::Min(Y, Other.Y), FMath::Min(Z, Other.Z)};
    }
    constexpr TVector ComponentMax(const TVector& Other) const
    {
        return {FMath::Max(X, Other.X), FMath::Max(Y, Other.Y), FMath::Max(Z, Other.Z)};
    }
    static constexpr TVector Min(const TVector& A, const TVector& B) { return A.ComponentMin(B); }
    static constexpr TVector Max(const TVector& A, const TVector& B) { return A.ComponentMax(B); }
    static constexpr TVector Min3(const TVector& A, const TVector& B, const TVector& C) { return Min(Min(A, B), C); }
    static constexpr TVector Max3(const TVector& A, const TVector& B, const TVector& C) { return Max(Max(A, B), C); }
    // +1 for components at or above zero, -1 below.
    constexpr TVector GetSignVector() const
    {
        return {X >= 0 ? T(1) : T(-1), Y >= 0 ? T(1) : T(-1), Z >= 0 ? T(1) : T(-1)};
    }
    // Zero components become BIG_NUMBER.
    constexpr TVector Reciprocal() const
    {
        return {X != 0 ? T(1) / X : T(UE_BIG_NUMBER), Y != 0 ? T(1) / Y : T(UE_BIG_NUMBER),
                Z != 0 ? T(1) / Z : T(UE_BIG_NUMBER)};
    }
    // (X / Z, Y / Z, 1).
    constexpr TVector Projection() const
    {
        // Z must not be zero, as there is no check before the division.
        const T RZ = T(1) / Z;
        return {X * RZ, Y * RZ, 1};
    }

    // ---- Length and direction ----

    T Size() const { return FMath::Sqrt(X * X + Y * Y + Z * Z); }
    T Length() const { return Size(); }
    // Avoids the square root. Compare it with a squared limit, for instance 100 to test for a
    // length of 10.
    constexpr T SizeSquared() const { return X * X + Y * Y + Z * Z; }
    constexpr T SquaredLength() const { return SizeSquared(); }
    T Size2D() const { return FMath::Sqrt(X * X + Y * Y); }
    constexpr T SizeSquared2D() const { return X * X + Y * Y; }

    // Normalises in place when longer than sqrt(Tolerance); otherwise leaves it and says no.
    bool Normalize(T Tolerance = UE_SMALL_NUMBER)
    {
        // Kept squared for the test, so Tolerance is a squared length too. A NaN sum fails the
        // comparison, which leaves the vector as it was and returns false.
        const T SquareSum = X * X + Y * Y + Z * Z;
        if (SquareSum > Tolerance)
        {
            const T Scale = FMath::InvSqrt(SquareSum);
            X *= Scale;
            Y *= Scale;
            Z *= Scale;
            return true;
        }
        return false;
    }
    // Skips the length check, so it is for vectors already known not to be zero. GetSafeNormal
    // covers the rest.
    TVector GetUnsafeNormal() const
    {
        const T Scale = FMath::InvSqrt(X * X + Y * Y + Z * Z);
        return {X * Scale, Y * Scale, Z * Scale};
    }
    TVector GetUnsafeNormal2D() const
    {
        const T Scale = FMath::InvSqrt(X * X + Y * Y);
        return {X * Scale, Y * Scale, 0};
    }
    // The unit vector, or zero when the squared length is below Tolerance.
    TVector GetSafeNormal(T Tolerance = UE_SMALL_NUMBER) const
    {
        const T SquareSum = X * X + Y * Y + Z * Z;
        // A sum of exactly 1 returns the vector unchanged, which saves the root and keeps repeated
        // calls from adding rounding error.
        if (SquareSum == T(1))
        {
            return *this;
        }
        // NaN does not compare below Tolerance, so unlike in Normalize it gets past this test and
        // ends up in the result.
        if (SquareSum < Tolerance)
        {
            return ZeroVector;
        }
        const T Scale = FMath::InvSqrt(SquareSum);
        return {X * Scale, Y * Scale, Z * Scale};
    }
    // The unit vector of the XY part (Z = 0), or zero when it is too short.
    TVector GetSafeNormal2D(T Tolerance = UE_SMALL_NUMBER) const
    {
        const T SquareSum = X * X + Y * Y;
        if (SquareSum == T(1))
        {
            // The XY part is already unit length, but Z still has to be cleared unless it is zero.
            return Z == 0 ? *this : TVector(X, Y, 0);
        }
        if (SquareSum < Tolerance)
        {
            return ZeroVector;
        }
        const T Scale = FMath::InvSqrt(SquareSum);
        return {X * Scale, Y * Scale, 0};
    }
    // Splits the vector so that OutDir * OutLength rebuilds it: (3,4,0) gives (0.6,0.8,0) and 5.
    // For a tiny vector OutDir is zero, yet OutLength still holds the measured length. The
    // threshold here is on the length, not its square.
    void ToDirectionAndLength(TVector& OutDir, T& OutLength) const
    {
        OutLength = Size();
        if (OutLength > T(UE_SMALL_NUMBER))
        {
            const T OneOverLength = T(1) / OutLength;
            OutDir = TVector(X * OneOverLength, Y * OneOverLength, Z * OneOverLength);
        }
        else
        {
            OutDir = ZeroVector;
        }
    }

    TVector GetClampedToSize(T InMin, T InMax) const
    {
        T VecSize = Size();
        // A vector too short to have a direction gets zero here, so the result stays zero even
        // when InMin is positive. Otherwise (3,4,0) with limits 10 and 20 has direction
        // (0.6,0.8,0) and becomes (6,8,0).
        const TVector VecDir = VecSize > T(UE_SMALL_NUMBER) ? (*this / VecSize) : ZeroVector;
        VecSize = FMath::Clamp(VecSize, InMin, InMax);
        return VecDir * VecSize;
    }
    TVector GetClampedToSize2D(T InMin, T InMax) const
    {
        T VecSize2D = Size2D();
        const TVector VecDir = VecSize2D > T(UE_SMALL_NUMBER) ? (*this / VecSize2D) : ZeroVector;
        VecSize2D = FMath::Clamp(VecSize2D, InMin, InMax);
        // VecDir.Z was divided by the XY length as well and is not used; the original Z is
        // returned.
        return {VecSize2D * VecDir.X, VecSize2D * VecDir.Y, Z};
    }
    TVector GetClampedToMaxSize(T MaxSize) const
    {
        // Also catches negative limits. Without this, -5 would square to 25 below and the negative
        // Scale would flip the vector.
        if (MaxSize < T(UE_KINDA_SMALL_NUMBER))
        {
            return ZeroVector;
        }
        const T VSq = SizeSquared();
        if (VSq > FMath::Square(MaxSize))
        {
            // For (6,8,0) and MaxSize 5, VSq is 100, above 25, so Scale is 5 * 0.1 = 0.5 and the
            // result is (3,4,0).
            const T Scale = MaxSize * FMath::InvSqrt(VSq);
            return {X * Scale, Y * Scale, Z * Scale};
        }
        return *this;
    }
    // Limits the XY length; Z is kept.
    TVector GetClampedToMaxSize2D(T MaxSize) const
    {
        if (MaxSize < T(UE_KINDA_SMALL_NUMBER))
        {
            return {0, 0, Z};
        }
        const T VSq2D = SizeSquared2D();
        if (VSq2D > FMath::Square(MaxSize))
        {
            const T Scale = MaxSize * FMath::InvSqrt(VSq2D);
            return {X * Scale, Y * Scale, Z};
        }
        return *this;
    }
    // Each component is clamped alone, so the direction can change: (10,1,0) with Radius 5 becomes
    // (5,1,0). Radius must not be negative, or the limits cross.
    TVector BoundToCube(T Radius) const
    {
        return {FMath::Clamp(X, -Radius, Radius), FMath::Clamp(Y, -Radius, Radius), FMath::Clamp(Z, -Radius, Radius)};
    }
    TVector BoundToBox(const TVector& InMin, const TVector& InMax) const
    {
        return {FMath::Clamp(X, InMin.X, InMax.X), FMath::Clamp(Y, InMin.Y, InMax.Y),
                FMath::Clamp(Z, InMin.Z, InMax.Z)};
    }

    // ---- Geometry ----

    // Reflected about the plane with this normal.
    constexpr TVector MirrorByVector(const TVector& MirrorNormal) const
    {
        // Subtracts the part along the normal twice: once reaches the plane, twice the far side.
        // (1,0,-1) with normal (0,0,1) has dot -1 and becomes (1,0,1). Negating the normal changes
        // nothing, but a normal that is not unit length gives a wrong distance.
        return *this - MirrorNormal * (T(2) * (*this | MirrorNormal));
    }
    TVector MirrorByPlane(const FPlane& Plane) const;

    // Turned by AngleDeg degrees about the unit Axis; about +Z, +X turns toward +Y.
    TVector RotateAngleAxis(T AngleDeg, const TVector& Axis) const
    {
        return RotateAngleAxisRad(FMath::DegreesToRadians(AngleDeg), Axis);
    }
    TVector RotateAngleAxisRad(T AngleRad, const TVector& Axis) const
    {
        T S, C;
        FMath::SinCos(&S, &C, AngleRad);

        const T XX = Axis.X * Axis.X;
        const T YY = Axis.Y * Axis.Y;
        const T ZZ = Axis.Z * Axis.Z;
        const T XY = Axis.X * Axis.Y;
        const T YZ = Axis.Y * Axis.Z;
        const T ZX = Axis.Z * Axis.X;
        const T XS = Axis.X * S;
        const T YS = Axis.Y * S;
        const T ZS = Axis.Z * S;
        // One minus cosine weights the part of the vector along the axis, which the rotation must
        // leave unchanged.
        const T OMC = T(1) - C;

        // Each line is one row of the rotation matrix times this vector. For Axis (0,0,1) and 90
        // degrees, S is 1, C is 0 and OMC is 1, so (1,0,0) becomes (0,1,0). The matrix is a pure
        // rotation only when Axis has unit length.
        return {(OMC * XX + C) * X + (OMC * XY - ZS) * Y + (OMC * ZX + YS) * Z,
                (OMC * XY + ZS) * X + (OMC * YY + C) * Y + (OMC * YZ - XS) * Z,
                (OMC * ZX - YS) * X + (OMC * YZ + XS) * Y + (OMC * ZZ + C) * Z};
    }

    // Dividing by A | A lets A have any length but zero: (3,4,0) onto (2,0,0) is 6 / 4 = 1.5 times
    // A, or (3,0,0). ProjectOnToNormal omits the division and so needs a unit vector.
    TVector ProjectOnTo(const TVector& A) const { return A * ((*this | A) / (A | A)); }
    TVector ProjectOnToNormal(const TVector& Normal) const { return Normal * (*this | Normal); }

    // Cosine of the angle between the XY parts of this and B.
    T CosineAngle2D(TVector B) const
    {
        TVector A(*this);
        // Z is cleared before normalising, so that the XY parts themselves become unit length. B
        // is passed by value because it is edited too. If either vector is purely vertical, its XY
        // part stays zero and the result is 0.
        A.Z = 0;
        B.Z = 0;
        A.Normalize();
        B.Normalize();
        return A | B;
    }
    // Angle in radians of the XY direction from +X, positive toward +Y.
    T HeadingAngle() const
    {
        TVector PlaneDir = *this;
        PlaneDir.Z = 0;
        PlaneDir = PlaneDir.GetSafeNormal();
        // Acos covers only 0 to pi, so the sign of Y picks the half: (0,-1,5) flattens to
        // (0,-1,0), gives pi/2, and is negated to -pi/2. A vector with no XY part is zero here and
        // yields pi/2.
        T Angle = FMath::Acos(PlaneDir.X);
        if (PlaneDir.Y < 0)
        {
            Angle *= T(-1);
        }
        return Angle;
    }

    // yaw = atan2(Y, X), pitch = atan2(Z, |XY|), roll 0, in degrees (Rotator.h).
    FRotator Rotation() const;
    FRotator ToOrientationRotator() const;
    FQuat ToOrientationQuat() const;

    static T Dist(const TVector& V1, const TVector& V2) { return FMath::Sqrt(DistSquared(V1, V2)); }
    static T Distance(const TVector& V1, const TVector& V2) { return Dist(V1, V2); }
    static constexpr T DistSquared(const TVector& V1, const TVector& V2)
    {
        return FMath::Square(V2.X - V1.X) + FMath::Square(V2.Y - V1.Y) + FMath::Square(V2.Z - V1.Z);
    }
    static T DistXY(const TVector& V1, const TVector& V2) { return FMath::Sqrt(DistSquaredXY(V1, V2)); }
    static T Dist2D(const TVector& V1, const TVector& V2) { return DistXY(V1, V2); }
    static constexpr T DistSquaredXY(const TVector& V1, const TVector& V2)
    {
        return FMath::Square(V2.X - V1.X) + FMath::Square(V2.Y - V1.Y);
    }
    static constexpr T DistSquared2D(const TVector& V1, const TVector& V2) { return DistSquaredXY(V1, V2); }

    // Signed: positive on the side the normal points to. Point (0,0,5), base (7,7,2) and normal
    // (0,0,1) give 3. The result is a true distance only for a unit normal.
    static constexpr T PointPlaneDist(const TVector& Point, const TVector& PlaneBase, const TVector& PlaneNormal)
    {
        return (Point - PlaneBase) | PlaneNormal;
    }
    static constexpr TVector PointPlaneProject(const TVector& Point, const TVector& PlaneBase,
                                               const TVector& PlaneNormal)
    {
        // Steps back along the normal by the signed distance, which works from either side: the
        // point (0,0,5) with base (7,7,2) and normal (0,0,1) lands on (0,0,2).
        return Point - PlaneNormal * PointPlaneDist(Point, PlaneBase, PlaneNormal);
    }
    // Treats V as a direction, with the plane through the origin: it removes the part that
    // ProjectOnToNormal would return.
    static constexpr TVector VectorPlaneProject(const TVector& V, const TVector& PlaneNormal)
    {
        return V - PlaneNormal * (V | PlaneNormal);
    }
    static bool PointsAreSame(const TVector& P, const TVector& Q)
    {
        return (P - Q).IsNearlyZero(T(UE_THRESH_POINTS_ARE_SAME));
    }
    // A box test rather than a true distance, and a difference of exactly Dist fails.
    static bool PointsAreNear(const TVector& Point1, const TVector& Point2, T Dist)
    {
        return FMath::Abs(Point1.X - Point2.X) < Dist && FMath::Abs(Point1.Y - Point2.Y) < Dist &&
               FMath::Abs(Point1.Z - Point2.Z) < Dist;
    }
    // The absolute value accepts opposite normals as well; Coincident drops it and accepts the
    // same direction only. The thresholds are cosines, so both inputs must be unit length.
    static bool Parallel(const TVector& Normal1, const TVector& Normal2,
                         T ParallelCosineThreshold = UE_THRESH_NORMALS_ARE_PARALLEL)
    {
        return FMath::Abs(Normal1 | Normal2) >= ParallelCosineThreshold;
    }
    static bool Coincident(const TVector& Normal1, const TVector& Normal2,
                           T ParallelCosineThreshold = UE_THRESH_NORMALS_ARE_PARALLEL)
    {
        return (Normal1 | Normal2) >= ParallelCosineThreshold;
    }
    static bool Orthogonal(const TVector& Normal1, const TVector& Normal2,
                           T OrthogonalCosineThreshold = UE_THRESH_NORMALS_ARE_ORTHOGONAL)
    {
        return FMath::Abs(Normal1 | Normal2) <= OrthogonalCosineThreshold;
    }
    // The signed volume spanned by the three vectors: 1 for the X, Y and Z axes in that order,
    // negated when two are swapped, and 0 when they lie in one plane. The parameters hide the
    // members of the same names.
    static constexpr T Triple(const TVector& X, const TVector& Y, const TVector& Z) { return X | (Y ^ Z); }
    // "X=1.000 Y=2.000 Z=3.000".
    FString ToString() const;

    static TVector RadiansToDegrees(const TVector& RadVector) { return RadVector * (T(180) / T(UE_DOUBLE_PI)); }
    static TVector DegreesToRadians(const TVector& DegVector) { return DegVector * (T(UE_DOUBLE_PI) / T(180)); }
};

// Inline lets this header be included in many source files without duplicate definitions, and
// constexpr means the constants are ready before any run-time initialisation of globals.
template <typename T>
inline constexpr TVector<T> TVector<T>::ZeroVector{0, 0, 0};
template <typename T>
inline constexpr TVector<T> TVector<T>::OneVector{1, 1, 1};
template <typename T>
inline constexpr TVector<T> TVector<T>::UpVector{0, 0, 1};
template <typename T>
inline constexpr TVector<T> TVector<T>::DownVector{0, 0, -1};
template <typename T>
inline constexpr TVector<T> TVector<T>::ForwardVector{1, 0, 0};
template <typename T>
inline constexpr TVector<T> TVector<T>::BackwardVector{-1, 0, 0};
template <typename T>
inline constexpr TVector<T> TVector<T>::RightVector{0, 1, 0};
template <typename T>
inline constexpr TVector<T> TVector<T>::LeftVector{0, -1, 0};
template <typename T>
inline constexpr TVector<T> TVector<T>::XAxisVector{1, 0, 0};
template <typename T>
inline constexpr TVector<T> TVector<T>::YAxisVector{0, 1, 0};
template <typename T>
inline constexpr TVector<T> TVector<T>::ZAxisVector{0, 0, 1};

// Allows 2 * V as well as V * 2. A member operator can only have the vector on the left.
template <typename T, typename FArg>
    requires std::is_arithmetic_v<FArg>
constexpr TVector<T> operator*(FArg Scale, const TVector<T>& V)
{
    return V * Scale;
}

template <typename T>
uint32 GetTypeHash(const TVector<T>& V)
{
    // The leading :: is required: inside this namespace the plain name would find this template
    // first and hide the global overloads for float and double. Vectors that are merely close may
    // hash differently, so keyed lookups must rely on exact equality.
    return HashCombine(HashCombine(::GetTypeHash(V.X), ::GetTypeHash(V.Y)), ::GetTypeHash(V.Z));
}

// Drops Z. Defined here because it reads members of TVector, which must be complete by then.
template <typename T>
TVector2<T>::TVector2(const TVector<T>& V) : X(V.X), Y(V.Y)
{
}
}

// The casts cut toward zero, so 1.9 becomes 1 and -1.9 becomes -1. Values must fit in int32, since
// C++ leaves the conversion undefined otherwise.
inline FIntVector::FIntVector(const FVector& InVector)
    : X(int32(InVector.X)), Y(int32(InVector.Y)), Z(int32(InVector.Z))
{
}

// The bridges between types (FVector::Rotation, ToOrientationQuat, FVector(FLinearColor), ...)
// are defined with the later type and instantiated for float and double in Vector.cpp.
extern template struct UE::Math::TVector<float>;
// These declarations keep each including file from generating its own copies of the members that
// are not inline, which saves build time but requires linking against the explicit instantiations.
extern template struct UE::Math::TVector<double>;
extern template struct UE::Math::TVector2<float>;
extern template struct UE::Math::TVector2<double>;
