/*
 * Turns Euler angles in degrees into quaternions, axis vectors and rotated vectors. Vector work
 * goes through a rotation matrix, inversion through a quaternion.
 */
#include "Math/UnrealMath.h"

FRotator::FRotator(const FQuat& Quat)
{
    *this = Quat.Rotator();
}

// Roll about X, then pitch about Y, then yaw about Z, composed from half angles.
FQuat FRotator::Quaternion() const
{
    const double HalfDegToRad = UE_DOUBLE_PI / 180.0 / 2.0;
    double SP, CP, SY, CY, SR, CR;
    // Fmod drops whole turns and keeps the sign. Removing one turn shifts the half angle by 180
    // degrees, which may negate the quaternion but leaves the rotation the same.
    FMath::SinCos(&SP, &CP, FMath::Fmod(Pitch, 360.0) * HalfDegToRad);
    FMath::SinCos(&SY, &CY, FMath::Fmod(Yaw, 360.0) * HalfDegToRad);
    FMath::SinCos(&SR, &CR, FMath::Fmod(Roll, 360.0) * HalfDegToRad);

    return FQuat(CR * SP * SY - SR * CP * CY, -CR * SP * CY - SR * CP * SY, CR * CP * SY - SR * SP * CY,
                 CR * CP * CY + SR * SP * SY);
}

FVector FRotator::GetRightVector() const
{
    return FRotationMatrix(*this).GetScaledAxis(EAxis::Y);
}

FVector FRotator::GetUpVector() const
{
    return FRotationMatrix(*this).GetScaledAxis(EAxis::Z);
}

FVector FRotator::RotateVector(const FVector& V) const
{
    return FRotationMatrix(*this).TransformVector(V);
}

FVector FRotator::UnrotateVector(const FVector& V) const
{
    // A pure rotation matrix has its transpose as its inverse, so this undoes RotateVector.
    return FRotationMatrix(*this).GetTransposed().TransformVector(V);
}

FRotator FRotator::GetInverse() const
{
    // Negating the three angles would not undo a combined rotation, because the order of the turns
    // must be reversed as well.
    return Quaternion().Inverse().Rotator();
}

FString FRotator::ToString() const
{
    return FString::Printf(TEXT("P=%f Y=%f R=%f"), Pitch, Yaw, Roll);
}
