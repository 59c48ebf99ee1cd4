/*
 * Builds shape and query-parameter values and does the arithmetic for scaling a shape and for
 * sliding a blocked move. Each factory sets the fields its kind needs and leaves the rest at their
 * defaults, so a sphere keeps HalfHeight 0. Nothing here holds state; every function returns a new
 * value.
 */
#include "Physics/CollisionTypes.h"

#include <algorithm>
#include <cmath>

FPhysShape FPhysShape::MakeBox(const FVector& InHalfExtent)
{
    FPhysShape Shape;
    Shape.Type = EPhysShapeType::Box;
    Shape.HalfExtent = InHalfExtent;
    return Shape;
}

FPhysShape FPhysShape::MakeCapsule(float InRadius, float InHalfHeight)
{
    FPhysShape Shape;
    Shape.Type = EPhysShapeType::Capsule;
    Shape.Radius = InRadius;
    Shape.HalfHeight = InHalfHeight;
    return Shape;
}

FPhysShape FPhysShape::MakeSphere(float InRadius)
{
    FPhysShape Shape;
    Shape.Type = EPhysShapeType::Sphere;
    Shape.Radius = InRadius;
    return Shape;
}

FPhysShape FPhysShape::Scaled(const FVector& Scale) const
{
    const double AbsX = std::fabs(double(Scale.X));
    const double AbsY = std::fabs(double(Scale.Y));
    const double AbsZ = std::fabs(double(Scale.Z));
    FPhysShape Result = *this;
    if (Type == EPhysShapeType::Box)
    {
        Result.HalfExtent = FVector(HalfExtent.X * AbsX, HalfExtent.Y * AbsY, HalfExtent.Z * AbsZ);
        return Result;
    }
    // Scale (2, -0.5, 3) gives 0.5, so a capsule of radius 40 and half height 90 becomes 20 and
    // 45.
    const float Uniform = float(std::min({AbsX, AbsY, AbsZ}));
    Result.Radius = Radius * Uniform;
    Result.HalfHeight = HalfHeight * Uniform;
    return Result;
}

FPhysQueryParams FPhysQueryParams::ForTrace(EPhysChannel TraceChannel)
{
    FPhysQueryParams Params;
    Params.Channel = TraceChannel;
    return Params;
}

FPhysQueryParams FPhysQueryParams::ForObject(EPhysChannel ObjectType, const FPhysResponses& Responses)
{
    FPhysQueryParams Params;
    Params.Channel = ObjectType;
    Params.bObjectQuery = true;
    Params.ObjectResponses = Responses;
    return Params;
}

FVector PhysSlideDelta(const FVector& Delta, const FPhysHit& Hit)
{
    const double Remaining = 1.0 - double(Hit.Time);
    const FVector Rest(Delta.X * Remaining, Delta.Y * Remaining, Delta.Z * Remaining);
    const FVector& N = Hit.Normal;
    // Removing the normal part exactly needs a unit N. Delta (10, 0, -10) stopped at Time 0.5 by
    // normal (0, 0, 1) leaves Rest (5, 0, -5) and Into -5, so the slide is (5, 0, 0).
    const double Into = Rest.X * N.X + Rest.Y * N.Y + Rest.Z * N.Z;
    return FVector(Rest.X - N.X * Into, Rest.Y - N.Y * Into, Rest.Z - N.Z * Into);
}
