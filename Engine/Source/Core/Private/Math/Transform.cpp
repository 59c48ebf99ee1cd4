#include "Math/UnrealMath.h"

void FTransform::SetFromMatrix(const FMatrix& InMatrix)
{
    FMatrix M = InMatrix;
    Scale3D = M.ExtractScaling();

    // A mirror cannot live in a quaternion: move it into the X scale.
    if (InMatrix.RotDeterminant() < 0.0)
    {
        Scale3D.X *= -1.0;
        M.SetAxis(0, -M.GetScaledAxis(EAxis::X));
    }

    Rotation = FQuat(M);
    Rotation.Normalize();
    Translation = InMatrix.GetOrigin();
}

FString FTransform::ToString() const
{
    const FRotator R = Rotator();
    return FString::Printf(TEXT("%f,%f,%f|%f,%f,%f|%f,%f,%f"), Translation.X, Translation.Y, Translation.Z, R.Pitch,
                           R.Yaw, R.Roll, Scale3D.X, Scale3D.Y, Scale3D.Z);
}
