/*
 * Does componentwise arithmetic, comparison and hashing on three int32 values, nearly all of it
 * constexpr. The compound assignments go through the binary operators, so each pair shares one
 * definition of the arithmetic. The operators check neither for int32 overflow nor for a zero
 * divisor, so callers must keep values in range. Equality and GetTypeHash read the same three
 * components, so equal vectors hash alike.
 */
#pragma once

// A 3D integer vector: voxel coordinates and sizes.
#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"
#include "Templates/TypeHash.h"

struct FIntVector
{
    using IntType = int32;

    int32 X = 0;
    int32 Y = 0;
    int32 Z = 0;

    // Declared here but defined after the struct, because a constexpr object of this type needs
    // the complete class.
    static const FIntVector ZeroValue;
    static const FIntVector NoneValue;

    constexpr FIntVector() = default;
    constexpr FIntVector(int32 InX, int32 InY, int32 InZ) : X(InX), Y(InY), Z(InZ) {}
    // Explicit, so a scalar does not silently become a vector: V + 1 does not compile, V +
    // FIntVector(1) does.
    constexpr explicit FIntVector(int32 InValue) : X(InValue), Y(InValue), Z(InValue) {}
    constexpr explicit FIntVector(EForceInit) {}
    // Truncates toward zero.
    explicit FIntVector(const FVector& InVector);

    // There is no range check: an index other than 0 or 1, such as 3 or -1, reads Z.
    constexpr const int32& operator[](int32 Index) const { return Index == 0 ? X : Index == 1 ? Y : Z; }
    constexpr int32& operator[](int32 Index) { return Index == 0 ? X : Index == 1 ? Y : Z; }

    constexpr bool operator==(const FIntVector& Other) const { return X == Other.X && Y == Other.Y && Z == Other.Z; }
    constexpr bool operator!=(const FIntVector& Other) const { return !(*this == Other); }

    constexpr FIntVector operator+(const FIntVector& Other) const { return {X + Other.X, Y + Other.Y, Z + Other.Z}; }
    constexpr FIntVector operator-(const FIntVector& Other) const { return {X - Other.X, Y - Other.Y, Z - Other.Z}; }
    constexpr FIntVector operator*(const FIntVector& Other) const { return {X * Other.X, Y * Other.Y, Z * Other.Z}; }
    // Integer division truncates toward zero: (-7, 7, 8) / (2, 2, 2) is (-3, 3, 4).
    constexpr FIntVector operator/(const FIntVector& Other) const { return {X / Other.X, Y / Other.Y, Z / Other.Z}; }
    constexpr FIntVector operator*(int32 Scale) const { return {X * Scale, Y * Scale, Z * Scale}; }
    constexpr FIntVector operator/(int32 Divisor) const { return {X / Divisor, Y / Divisor, Z / Divisor}; }
    constexpr FIntVector operator-() const { return {-X, -Y, -Z}; }
    constexpr FIntVector& operator+=(const FIntVector& Other) { return *this = *this + Other; }
    constexpr FIntVector& operator-=(const FIntVector& Other) { return *this = *this - Other; }
    constexpr FIntVector& operator*=(int32 Scale) { return *this = *this * Scale; }
    constexpr FIntVector& operator/=(int32 Divisor) { return *this = *this / Divisor; }

    constexpr int32 GetMax() const { return FMath::Max(FMath::Max(X, Y), Z); }
    constexpr int32 GetMin() const { return FMath::Min(FMath::Min(X, Y), Z); }
    constexpr FIntVector ComponentMin(const FIntVector& Other) const
    {
        return {FMath::Min(X, Other.X), FMath::Min(Y, Other.Y), FMath::Min(Z, Other.Z)};
    }
    constexpr FIntVector ComponentMax(const FIntVector& Other) const
    {
        return {FMath::Max(X, Other.X), FMath::Max(Y, Other.Y), FMath::Max(Z, Other.Z)};
    }
    constexpr bool IsZero() const { return *this == ZeroValue; }
    // Widening to int64 before multiplying matters: 50000 * 50000 already exceeds int32. The root
    // is truncated, so (1, 1, 1) has size 1.
    int32 Size() const { return int32(std::sqrt(double(int64(X) * X + int64(Y) * Y + int64(Z) * Z))); }

    // "X=1 Y=2 Z=3".
    FString ToString() const;

    // Counts the blocks needed to cover a size: (17, 16, 1) with a divisor of 8 gives (3, 2, 1).
    static constexpr FIntVector DivideAndRoundUp(FIntVector Lhs, int32 Divisor)
    {
        return {FMath::DivideAndRoundUp(Lhs.X, Divisor), FMath::DivideAndRoundUp(Lhs.Y, Divisor),
                FMath::DivideAndRoundUp(Lhs.Z, Divisor)};
    }
};

inline constexpr FIntVector FIntVector::ZeroValue{0, 0, 0};
inline constexpr FIntVector FIntVector::NoneValue{INDEX_NONE, INDEX_NONE, INDEX_NONE};

inline constexpr uint32 GetTypeHash(const FIntVector& Vector)
{
    return HashCombine(HashCombine(GetTypeHash(Vector.X), GetTypeHash(Vector.Y)), GetTypeHash(Vector.Z));
}
