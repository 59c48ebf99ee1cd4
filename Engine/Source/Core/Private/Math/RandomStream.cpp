/*
 * Draws random unit vectors from the stream's own fractions, over the whole sphere or inside a
 * cone, through the shared direction helpers.
 */
#include "Math/RandomStream.h"

#include "Math/RandomDirections.h"

FVector FRandomStream::VRand() const
{
    return ZDRandomDirections::UnitVector([this] { return GetFraction(); });
}

FVector FRandomStream::VRandCone(const FVector& Dir, float ConeHalfAngleRad) const
{
    if (ConeHalfAngleRad <= 0.f)
    {
        return Dir.GetSafeNormal();
    }
    // Named locals fix the order of the draws, because C++ leaves the evaluation order of call
    // arguments unspecified.
    const float RandU = GetFraction();
    const float RandV = GetFraction();
    return ZDRandomDirections::CircularCone(Dir, ConeHalfAngleRad, RandU, RandV);
}
