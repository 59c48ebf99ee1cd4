#pragma once

// A seeded random stream of its own, independent of rand(): the same seed gives the same
// sequence on every run.
#include "Math/Box.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

struct FRandomStream
{
    constexpr FRandomStream() = default;
    constexpr explicit FRandomStream(int32 InSeed) : InitialSeed(InSeed), Seed(uint32(InSeed)) {}

    constexpr void Initialize(int32 InSeed)
    {
        InitialSeed = InSeed;
        Seed = uint32(InSeed);
    }
    // Back to the start of the sequence.
    constexpr void Reset() { Seed = uint32(InitialSeed); }
    constexpr int32 GetInitialSeed() const { return InitialSeed; }
    constexpr int32 GetCurrentSeed() const { return int32(Seed); }

    // In [0, 1): 23 random mantissa bits under an exponent of 1, minus 1.
    float GetFraction() const
    {
        MutateSeed();
        return std::bit_cast<float>(0x3F800000U | (Seed >> 9)) - 1.0f;
    }
    float FRand() const { return GetFraction(); }
    uint32 GetUnsignedInt() const
    {
        MutateSeed();
        return Seed;
    }
    bool RandBool() const { return GetFraction() >= 0.5f; }
    // In [0, A - 1]; 0 when A is not positive.
    int32 RandHelper(int32 A) const { return A > 0 ? FMath::Min(FMath::TruncToInt(GetFraction() * float(A)), A - 1) : 0; }
    int32 RandRange(int32 Min, int32 Max) const { return Min + RandHelper(Max - Min + 1); }
    float FRandRange(float InMin, float InMax) const { return InMin + (InMax - InMin) * GetFraction(); }
    double FRandRange(double InMin, double InMax) const { return InMin + (InMax - InMin) * double(GetFraction()); }
    float RandRange(float InMin, float InMax) const { return FRandRange(InMin, InMax); }
    // A uniformly distributed unit vector.
    FVector VRand() const;
    // A unit vector inside the cone of the given half angle around Dir (two draws when the
    // angle is above 0).
    FVector VRandCone(const FVector& Dir, float ConeHalfAngleRad) const;
    // X, Y and Z drawn in that order.
    FVector RandPointInBox(const FBox& Box) const
    {
        FVector Point;
        Point.X = FRandRange(Box.Min.X, Box.Max.X);
        Point.Y = FRandRange(Box.Min.Y, Box.Max.Y);
        Point.Z = FRandRange(Box.Min.Z, Box.Max.Z);
        return Point;
    }
    void GenerateNewSeed() { Initialize(int32(GetUnsignedInt())); }

private:
    // The sequence advances even through const accessors, as in the engine.
    constexpr void MutateSeed() const { Seed = Seed * 196314165U + 907633515U; }

    int32 InitialSeed = 0;
    mutable uint32 Seed = 0;
};
