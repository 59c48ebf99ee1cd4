/*
 * Keeps three raw degree values and leaves wrapping to the caller: arithmetic and construction
 * preserve whole turns, so 370 and 10 are stored as different values. Comparisons with a tolerance
 * and the normalising calls go through ClampAxis and NormalizeAxis, which forward to FMath.
 * Directions come from sine and cosine of pitch and yaw, and the vector templates near the end do
 * the reverse with Atan2. The FMath::Lerp overload is defined here because it needs the complete
 * type.
 */
#pragma once

// Orientation as pitch, yaw and roll in degrees, applied roll first, then pitch, then yaw.
// Yaw turns +X toward +Y (about Z); positive pitch lifts +X toward +Z; positive roll turns
// about X so that +Z leans toward +Y and +Y dips toward -Z (a bank to the right).
#include "Math/Vector.h"

struct FRotator
{
    using FReal = double;

    double Pitch = 0;
    double Yaw = 0;
    double Roll = 0;

    static const FRotator ZeroRotator;

    constexpr FRotator() = default;
    constexpr explicit FRotator(double InF) : Pitch(InF), Yaw(InF), Roll(InF) {}
    constexpr FRotator(double InPitch, double InYaw, double InRoll) : Pitch(InPitch), Yaw(InYaw), Roll(InRoll) {}
    constexpr explicit FRotator(EForceInit) {}
    // The member initialisers still run here, so the angles start at zero as with the default
    // constructor.
    explicit FRotator(ENoInit) {}
    explicit FRotator(const FQuat& Quat);

    constexpr FRotator operator+(const FRotator& R) const { return {Pitch + R.Pitch, Yaw + R.Yaw, Roll + R.Roll}; }
    constexpr FRotator operator-(const FRotator& R) const { return {Pitch - R.Pitch, Yaw - R.Yaw, Roll - R.Roll}; }
    constexpr FRotator operator-() const { return {-Pitch, -Yaw, -Roll}; }
    template <typename FArg>
        requires std::is_arithmetic_v<FArg>
    constexpr FRotator operator*(FArg Scale) const
    {
        return {Pitch * double(Scale), Yaw * double(Scale), Roll * double(Scale)};
    }
    template <typename FArg>
        requires std::is_arithmetic_v<FArg>
    constexpr FRotator& operator*=(FArg Scale)
    {
        return *this = *this * Scale;
    }
    constexpr FRotator& operator+=(const FRotator& R) { return *this = *this + R; }
    constexpr FRotator& operator-=(const FRotator& R) { return *this = *this - R; }
    // Exact and without wrapping: a yaw of 0 and a yaw of 360 differ here although Equals accepts
    // them.
    constexpr bool operator==(const FRotator& R) const { return Pitch == R.Pitch && Yaw == R.Yaw && Roll == R.Roll; }
    constexpr bool operator!=(const FRotator& R) const { return !(*this == R); }

    // Compares each axis modulo 360.
    bool Equals(const FRotator& R, double Tolerance = UE_KINDA_SMALL_NUMBER) const
    {
        // Normalising the difference rather than each operand handles the seam: 359.99 against 0
        // gives -0.01, not 359.99. Axes are compared one by one, so a rotator and its
        // GetEquivalentRotator form count as different. A NaN fails the comparison and gives
        // false.
        return FMath::Abs(NormalizeAxis(Pitch - R.Pitch)) <= Tolerance &&
               FMath::Abs(NormalizeAxis(Yaw - R.Yaw)) <= Tolerance &&
               FMath::Abs(NormalizeAxis(Roll - R.Roll)) <= Tolerance;
    }
    bool IsNearlyZero(double Tolerance = UE_KINDA_SMALL_NUMBER) const
    {
        return FMath::Abs(NormalizeAxis(Pitch)) <= Tolerance && FMath::Abs(NormalizeAxis(Yaw)) <= Tolerance &&
               FMath::Abs(NormalizeAxis(Roll)) <= Tolerance;
    }
    // No tolerance, but whole turns count as zero: 720 clamps to 0.
    bool IsZero() const { return ClampAxis(Pitch) == 0 && ClampAxis(Yaw) == 0 && ClampAxis(Roll) == 0; }
    bool ContainsNaN() const
    {
        return !FMath::IsFinite(Pitch) || !FMath::IsFinite(Yaw) || !FMath::IsFinite(Roll);
    }

    // Changes this rotator in place and returns a copy of the result; altering the returned value
    // does not reach the original.
    constexpr FRotator Add(double DeltaPitch, double DeltaYaw, double DeltaRoll)
    {
        Pitch += DeltaPitch;
        Yaw += DeltaYaw;
        Roll += DeltaRoll;
        return *this;
    }

    // Each axis into [0, 360).
    FRotator Clamp() const { return {ClampAxis(Pitch), ClampAxis(Yaw), ClampAxis(Roll)}; }
    FRotator GetDenormalized() const { return Clamp(); }
    // Each axis into (-180, 180].
    FRotator GetNormalized() const
    {
        FRotator Rot = *this;
        Rot.Normalize();
        return Rot;
    }
    void Normalize()
    {
        Pitch = NormalizeAxis(Pitch);
        Yaw = NormalizeAxis(Yaw);
        Roll = NormalizeAxis(Roll);
    }
    // The same orientation reached the other way over the top.
    constexpr FRotator GetEquivalentRotator() const { return {180.0 - Pitch, Yaw + 180.0, Roll + 180.0}; }
    // Each axis has its own grid, and a grid of 0 leaves that axis as it is. Yaw 50 on a grid of
    // 45 becomes floor(72.5 / 45) * 45 = 45.
    FRotator GridSnap(const FRotator& RotGrid) const
    {
        return {FMath::GridSnap(Pitch, RotGrid.Pitch), FMath::GridSnap(Yaw, RotGrid.Yaw),
                FMath::GridSnap(Roll, RotGrid.Roll)};
    }
    // Splits into whole turns and the normalised rest.
    void GetWindingAndRemainder(FRotator& Winding, FRotator& Remainder) const
    {
        // Yaw 450 splits into remainder 90 and winding 360. The winding is in degrees, not a count
        // of turns, and the two add up to the input.
        Remainder = GetNormalized();
        Winding = *this - Remainder;
    }
    double GetManhattanDistance(const FRotator& R) const
    {
        // Uses the raw differences without wrapping, so yaws of 350 and 10 are 340 apart here, not
        // 20.
        return FMath::Abs(Yaw - R.Yaw) + FMath::Abs(Pitch - R.Pitch) + FMath::Abs(Roll - R.Roll);
    }
    double GetComponentForAxis(EAxis::Type Axis) const
    {
        // Each axis maps to the angle that turns about it: X to roll, Y to pitch, Z to yaw. Other
        // values give 0, and SetComponentForAxis ignores them.
        return Axis == EAxis::X ? Roll : Axis == EAxis::Y ? Pitch : Axis == EAxis::Z ? Yaw : 0.0;
    }
    void SetComponentForAxis(EAxis::Type Axis, double Component)
    {
        if (Axis == EAxis::X)
        {
            Roll = Component;
        }
        else if (Axis == EAxis::Y)
        {
            Pitch = Component;
        }
        else if (Axis == EAxis::Z)
        {
            Yaw = Component;
        }
    }

    // The facing direction: (cos p cos y, cos p sin y, sin p).
    FVector Vector() const
    {
        double SP, CP, SY, CY;
        // Whole turns are removed before the conversion to radians, which keeps the argument small
        // and the result accurate for angles that have wound up. Roll is not used, since turning
        // about the facing axis does not move it.
        FMath::SinCos(&SP, &CP, FMath::DegreesToRadians(FMath::Fmod(Pitch, 360.0)));
        FMath::SinCos(&SY, &CY, FMath::DegreesToRadians(FMath::Fmod(Yaw, 360.0)));
        return FVector(CP * CY, CP * SY, SP);
    }
    FVector GetForwardVector() const { return Vector(); }
    FVector GetRightVector() const;
    FVector GetUpVector() const;
    FQuat Quaternion() const;
    // (Roll, Pitch, Yaw): rotations about X, Y and Z.
    constexpr FVector Euler() const { return FVector(Roll, Pitch, Yaw); }
    // The inverse of Euler(): X is roll, Y is pitch and Z is yaw, so the arguments are reordered
    // for the pitch, yaw, roll constructor.
    static constexpr FRotator MakeFromEuler(const FVector& Euler) { return FRotator(Euler.Y, Euler.Z, Euler.X); }
    FVector RotateVector(const FVector& V) const;
    FVector UnrotateVector(const FVector& V) const;
    FRotator GetInverse() const;

    // "P=.. Y=.. R=..".
    FString ToString() const;

    static double ClampAxis(double Angle) { return FMath::ClampAxis(Angle); }
    static double NormalizeAxis(double Angle) { return FMath::NormalizeAxis(Angle); }
    // One step is 360 / 256 = 1.40625 degrees. The mask wraps instead of saturating: 360 gives 256
    // and so 0, and -90 gives -64 and so 192, which decompresses to 270.
    static uint8 CompressAxisToByte(double Angle) { return uint8(FMath::RoundToInt(Angle * 256.0 / 360.0) & 0xFF); }
    static double DecompressAxisFromByte(uint8 Angle) { return Angle * 360.0 / 256.0; }
    static uint16 CompressAxisToShort(double Angle)
    {
        // Same scheme with 65536 steps, about 0.0055 degrees each; negative angles come back as
        // their equivalent in [0, 360).
        return uint16(FMath::RoundToInt(Angle * 65536.0 / 360.0) & 0xFFFF);
    }
    static double DecompressAxisFromShort(uint16 Angle) { return Angle * 360.0 / 65536.0; }
};

// Defined after the struct because a constexpr object of this type needs the type to be complete.
inline constexpr FRotator FRotator::ZeroRotator{0, 0, 0};

template <typename FArg>
    requires std::is_arithmetic_v<FArg>
constexpr FRotator operator*(FArg Scale, const FRotator& R)
{
    return R * Scale;
}

template <typename T>
FRotator UE::Math::TVector<T>::ToOrientationRotator() const
{
    const T RadToDeg = T(180) / T(UE_DOUBLE_PI);
    FRotator R;
    R.Yaw = FMath::Atan2(Y, X) * RadToDeg;
    // Measuring against the horizontal length keeps pitch within [-90, 90]. Straight up gives yaw
    // 0 and pitch 90, and a zero vector gives all zeros. The length of the vector does not matter,
    // and a direction alone cannot determine roll, so it is 0.
    R.Pitch = FMath::Atan2(Z, FMath::Sqrt(X * X + Y * Y)) * RadToDeg;
    R.Roll = 0;
    return R;
}

template <typename T>
FRotator UE::Math::TVector<T>::Rotation() const
{
    return ToOrientationRotator();
}

// The short way round: each axis of the difference is normalised first.
template <typename U>
FRotator FMath::Lerp(const FRotator& A, const FRotator& B, const U& Alpha)
{
    // From yaw 350 to 10 the difference -340 normalises to 20, so halfway gives 360 rather than
    // 180. The result is not normalised again. An exact half turn goes in the positive direction.
    return A + (B - A).GetNormalized() * Alpha;
}
