#pragma once

// Random directions shared by FMath (drawing on rand()) and FRandomStream.
#include "Math/Vector.h"

namespace ZDRandomDirections
{
// Rejection sampling in the unit ball, then normalised; Draw returns floats in [0, 1).
template <typename TDraw>
FVector UnitVector(TDraw&& Draw)
{
    FVector Result;
    double L;
    do
    {
        Result.X = Draw() * 2.f - 1.f;
        Result.Y = Draw() * 2.f - 1.f;
        Result.Z = Draw() * 2.f - 1.f;
        L = Result.SizeSquared();
    } while (L > 1.0 || L < UE_KINDA_SMALL_NUMBER);
    return Result * (1.0 / FMath::Sqrt(L));
}

// Dir tilted by Phi away from itself, then turned by Theta about itself (radians), normalised.
FVector ConeDirection(const FVector& Dir, float Theta, float Phi);

// Theta = 2 pi RandU; Phi = acos(2 RandV - 1) folded into [0, ConeHalfAngleRad) by fmod.
FVector CircularCone(const FVector& Dir, float ConeHalfAngleRad, float RandU, float RandV);

// As CircularCone with the half angle of an ellipse at angle Theta.
FVector EllipticalCone(const FVector& Dir, float HorizontalConeHalfAngleRad, float VerticalConeHalfAngleRad,
                       float RandU, float RandV);
}
