// The C runtime's rand() and srand() as the game's home platform implements them. Core is
// linked statically, so these definitions replace the C library's for all of the program's
// own code (Core's link options also name rand as undefined so this object is always pulled
// in). They are hidden from the dynamic symbol table: shared libraries loaded at run time
// (the software GL driver calls rand and srand) keep the C library's generator and can
// neither reseed nor draw from the game's sequence.
#include "Math/RandomStream.h"
#include "Math/UnrealMath.h"

#include "Math/RandomDirections.h"

#include <cstdlib>

namespace
{
constexpr uint32 RandMultiplier = 214013u;
constexpr uint32 RandIncrement = 2531011u;
constexpr uint32 RandInitialState = 1u;

// The generator state shared by rand(), FMath::Rand* and everything drawing on them.
uint32 GRandState = RandInitialState;

// The stream behind FMath::SRand, kept apart from rand().
FRandomStream GSRandStream;

// rand() / 32767 reaches 1.0 for the top draw; FRand promises [0, 1).
constexpr float LargestFloatBelowOne = 0x1.fffffep-1f;
}

extern "C" __attribute__((visibility("hidden"))) int rand(void) noexcept
{
    GRandState = GRandState * RandMultiplier + RandIncrement;
    return int((GRandState >> 16) & 0x7FFF);
}

extern "C" __attribute__((visibility("hidden"))) void srand(unsigned int Seed) noexcept
{
    GRandState = Seed;
}

void ZDSeedRand(uint32 Seed)
{
    srand(Seed);
}

int32 FMath::Rand()
{
    return rand();
}

void FMath::RandInit(int32 Seed)
{
    srand(uint32(Seed));
}

float FMath::FRand()
{
    return Min(float(rand()) / float(UE_RAND_MAX), LargestFloatBelowOne);
}

void FMath::SRandInit(int32 Seed)
{
    GSRandStream.Initialize(Seed);
}

int32 FMath::GetRandSeed()
{
    return GSRandStream.GetCurrentSeed();
}

float FMath::SRand()
{
    return GSRandStream.GetFraction();
}

FVector FMath::VRand()
{
    return ZDRandomDirections::UnitVector([] { return FRand(); });
}

FVector FMath::VRandCone(const FVector& Dir, float ConeHalfAngleRad)
{
    if (ConeHalfAngleRad > 0.f)
    {
        const float RandU = FRand();
        const float RandV = FRand();
        return ZDRandomDirections::CircularCone(Dir, ConeHalfAngleRad, RandU, RandV);
    }
    return Dir.GetSafeNormal();
}

FVector FMath::VRandCone(const FVector& Dir, float HorizontalConeHalfAngleRad, float VerticalConeHalfAngleRad)
{
    if (VerticalConeHalfAngleRad > 0.f && HorizontalConeHalfAngleRad > 0.f)
    {
        const float RandU = FRand();
        const float RandV = FRand();
        return ZDRandomDirections::EllipticalCone(Dir, HorizontalConeHalfAngleRad, VerticalConeHalfAngleRad, RandU,
                                                  RandV);
    }
    return Dir.GetSafeNormal();
}

FVector2D FMath::RandPointInCircle(float CircleRadius)
{
    FVector2D Point;
    double L;
    do
    {
        Point.X = FRand() * 2.f - 1.f;
        Point.Y = FRand() * 2.f - 1.f;
        L = Point.SizeSquared();
    } while (L > 1.0);
    return Point * CircleRadius;
}

FVector FMath::RandPointInBox(const FBox& Box)
{
    FVector Point;
    Point.X = FRandRange(Box.Min.X, Box.Max.X);
    Point.Y = FRandRange(Box.Min.Y, Box.Max.Y);
    Point.Z = FRandRange(Box.Min.Z, Box.Max.Z);
    return Point;
}
