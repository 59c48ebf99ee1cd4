/*
 * Collects scalar maths as static functions of one struct, with the constants they use. Most
 * operations have a same-type form and a constrained overload that converts mixed argument types
 * and forwards to it, so behaviour is decided in the same-type form. The small macros stamp out
 * such sets around the C library and are undefined again at the end. Angle functions build on fmod
 * followed by one correction, and the easing functions reshape Alpha before handing it to Lerp.
 * The random helpers go through FRand, so the number and order of their calls determine later
 * results.
 */
#pragma once

// FMath: scalar maths, rounding, interpolation and random numbers in the engine's
// conventions. Functions taking vectors, rotators or colours are declared here and defined
// with their types (Private/Math/UnrealMath.cpp, HAL/Rand.cpp).
#include "CoreTypes.h"
#include "Math/MathFwd.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <type_traits>

// The f suffix makes these floats. In double arithmetic they bring float rounding with them, so
// use the UE_DOUBLE_ set where precision matters.
#define UE_PI (3.1415926535897932f)
#define UE_SMALL_NUMBER (1.e-8f)
#define UE_KINDA_SMALL_NUMBER (1.e-4f)
#define UE_BIG_NUMBER (3.4e+38f)
#define UE_EULERS_NUMBER (2.71828182845904523536f)
#define UE_GOLDEN_RATIO (1.6180339887498948482045868343656381f)
// This is 2 to the power 23: from this magnitude upward neighbouring floats are at least 1 apart,
// so no fraction can be stored.
#define UE_FLOAT_NON_FRACTIONAL (8388608.f)
#define UE_MAX_FLT (3.402823466e+38f)
#define UE_INV_PI (0.31830988618f)
#define UE_HALF_PI (1.57079632679f)
#define UE_TWO_PI (6.28318530717f)
#define UE_PI_SQUARED (9.86960440108f)
#define UE_DELTA (0.00001f)

#define UE_DOUBLE_PI (3.141592653589793238462643383279502884197169399)
#define UE_DOUBLE_SMALL_NUMBER (1.e-8)
#define UE_DOUBLE_KINDA_SMALL_NUMBER (1.e-4)
#define UE_DOUBLE_BIG_NUMBER (3.4e+38)
#define UE_DOUBLE_EULERS_NUMBER (2.7182818284590452353602874713527)
#define UE_DOUBLE_INV_PI (0.31830988618379067154)
#define UE_DOUBLE_HALF_PI (1.57079632679489661923)
#define UE_DOUBLE_TWO_PI (6.28318530717958647692)
#define UE_DOUBLE_DELTA (0.00001)

#define UE_FLOAT_NORMAL_THRESH (0.0001f)
#define UE_THRESH_POINT_ON_PLANE (0.10f)
#define UE_THRESH_POINTS_ARE_SAME (0.00002f)
#define UE_THRESH_POINTS_ARE_NEAR (0.015f)
#define UE_THRESH_NORMALS_ARE_PARALLEL (0.999845f)
#define UE_THRESH_NORMALS_ARE_ORTHOGONAL (0.017455f)
#define UE_THRESH_VECTOR_NORMALIZED (0.01f)
#define UE_THRESH_QUAT_NORMALIZED (0.01f)

// The older spellings the game may still use.
#ifndef PI
#define PI UE_PI
#endif
// These are macros, so they replace the bare word wherever it follows, including a variable or
// enumerator called DELTA or BIG_NUMBER.
#define SMALL_NUMBER UE_SMALL_NUMBER
#define KINDA_SMALL_NUMBER UE_KINDA_SMALL_NUMBER
#define BIG_NUMBER UE_BIG_NUMBER
#define EULERS_NUMBER UE_EULERS_NUMBER
#define MAX_FLT UE_MAX_FLT
#define INV_PI UE_INV_PI
#define HALF_PI UE_HALF_PI
#define TWO_PI UE_TWO_PI
#define DELTA UE_DELTA
#define DOUBLE_PI UE_DOUBLE_PI
#define DOUBLE_SMALL_NUMBER UE_DOUBLE_SMALL_NUMBER
#define DOUBLE_KINDA_SMALL_NUMBER UE_DOUBLE_KINDA_SMALL_NUMBER
#define DOUBLE_BIG_NUMBER UE_DOUBLE_BIG_NUMBER
#define DOUBLE_HALF_PI UE_DOUBLE_HALF_PI
#define DOUBLE_TWO_PI UE_DOUBLE_TWO_PI
#define FLOAT_NORMAL_THRESH UE_FLOAT_NORMAL_THRESH
#define THRESH_POINT_ON_PLANE UE_THRESH_POINT_ON_PLANE
#define THRESH_POINTS_ARE_SAME UE_THRESH_POINTS_ARE_SAME
#define THRESH_POINTS_ARE_NEAR UE_THRESH_POINTS_ARE_NEAR
#define THRESH_NORMALS_ARE_PARALLEL UE_THRESH_NORMALS_ARE_PARALLEL
#define THRESH_NORMALS_ARE_ORTHOGONAL UE_THRESH_NORMALS_ARE_ORTHOGONAL
#define THRESH_VECTOR_NORMALIZED UE_THRESH_VECTOR_NORMALIZED
#define THRESH_QUAT_NORMALIZED UE_THRESH_QUAT_NORMALIZED

// rand() is the MSVC-compatible generator defined in HAL/Rand.cpp, whatever the C library's
// RAND_MAX says. Never use the RAND_MAX macro: these are its values.
inline constexpr int32 UE_RAND_MAX = 32767;
// A second name for the same value; change UE_RAND_MAX and both follow.
inline constexpr int32 ZD_RAND_MAX = UE_RAND_MAX;

// Reseeds rand() (the game never does; tests do). ZDSeedRand(1) restores the start state.
void ZDSeedRand(uint32 Seed);

namespace UE::Math::Private
{
// Requiring different types keeps the converting overloads from competing with the same-type
// templates: Max(1, 2.5f) matches here, Max(1, 2) does not.
template <typename A, typename B>
concept MixedArithmetic2 = std::is_arithmetic_v<A> && std::is_arithmetic_v<B> && !std::is_same_v<A, B>;

// True as soon as one of the three types differs, so Clamp(Value, 0, 1) with a float Value is
// accepted.
template <typename A, typename B, typename C>
concept MixedArithmetic3 = std::is_arithmetic_v<A> && std::is_arithmetic_v<B> && std::is_arithmetic_v<C> &&
                           !(std::is_same_v<A, B> && std::is_same_v<B, C>);

// Picks the default tolerance by computation type, so comparisons in double do not use the float
// constant.
template <typename T>
inline constexpr T SmallNumber = std::is_same_v<T, float> ? T(UE_SMALL_NUMBER) : T(UE_DOUBLE_SMALL_NUMBER);
}

// Declares a one-argument function for float, double, and integers (computed as double).
#define ZD_MATH_UNARY(Name, Expr)                                                                    \
    static float Name(float Value) { return Expr; }                                                  \
    static double Name(double Value) { return Expr; }                                                \
    template <typename TInt>                                                                         \
        requires std::is_integral_v<TInt>                                                            \
    static double Name(TInt Value)                                                                   \
    {                                                                                                \
        return Name(double(Value));                                                                  \
    }

// Declares a two-argument function for float, double, and mixed arithmetic types.
#define ZD_MATH_BINARY(Name, Expr)                                                                   \
    static float Name(float A, float B) { return Expr; }                                             \
    static double Name(double A, double B) { return Expr; }                                          \
    template <typename TA, typename TB>                                                              \
        requires UE::Math::Private::MixedArithmetic2<TA, TB>                                         \
    static auto Name(TA InA, TB InB)                                                                 \
    {                                                                                                \
        using TCommon = std::conditional_t<std::is_same_v<std::common_type_t<TA, TB, float>, float>, \
                                           float, double>;                                           \
        return Name(TCommon(InA), TCommon(InB));                                                     \
    }

struct FMath
{
    // ---- Random numbers, all drawn from the C runtime's rand() (HAL/Rand.cpp) ----

    static int32 Rand();
    static void RandInit(int32 Seed);
    // rand() / 32767 in [0, 1): a draw of 32767 gives the largest float below 1.
    static float FRand();
    // A generator of its own, for code that must not disturb rand()'s sequence.
    static void SRandInit(int32 Seed);
    static int32 GetRandSeed();
    static float SRand();

    // FRand stays below 1, so A = 6 gives 0 to 5. float(A) can round upward once A passes 2^24,
    // and Min keeps the result at A - 1 or less. A count of 0 or less gives 0 without drawing.
    // FRand has at most 32768 distinct results, so a larger A leaves some values unreachable.
    static int32 RandHelper(int32 A) { return A > 0 ? Min(TruncToInt(FRand() * float(A)), A - 1) : 0; }
    // Multiplies in double to keep large counts accurate, but the fraction is still FRand's float,
    // with no more distinct values than in RandHelper.
    static int64 RandHelper64(int64 A) { return A > 0 ? Min<int64>(TruncToInt64(double(FRand()) * double(A)), A - 1) : 0; }
    // Both ends are included: 3 to 5 asks RandHelper for 3 values and gets offsets 0 to 2. If
    // InMax is below InMin the count is not positive, so InMin comes back and nothing is drawn.
    // The count InMax - InMin + 1 must fit in the integer type.
    static int32 RandRange(int32 InMin, int32 InMax) { return InMin + RandHelper(InMax - InMin + 1); }
    static int64 RandRange(int64 InMin, int64 InMax) { return InMin + RandHelper64(InMax - InMin + 1); }
    static float RandRange(float InMin, float InMax) { return FRandRange(InMin, InMax); }
    static double RandRange(double InMin, double InMax) { return FRandRange(InMin, InMax); }
    // InMin can occur; InMax can be reached only through rounding in the final sum. Reversed
    // bounds work too and run downward from InMin.
    static float FRandRange(float InMin, float InMax) { return InMin + (InMax - InMin) * FRand(); }
    // The range is computed in double while the random fraction remains a float, so the number of
    // distinct results does not grow.
    static double FRandRange(double InMin, double InMax) { return InMin + (InMax - InMin) * double(FRand()); }
    // The range of two values makes this true when FRand() gives 0.5 or more.
    static bool RandBool() { return RandRange(0, 1) == 1; }

    // A uniformly distributed unit vector (rejection sampling in the unit ball).
    static FVector VRand();
    // A unit vector inside the cone of the given half angle around Dir; exactly two draws
    // when the angle is above 0, none otherwise.
    static FVector VRandCone(const FVector& Dir, float ConeHalfAngleRad);
    // As above with an elliptical cone: horizontal and vertical half angles.
    static FVector VRandCone(const FVector& Dir, float HorizontalConeHalfAngleRad, float VerticalConeHalfAngleRad);
    static FVector2D RandPointInCircle(float CircleRadius);
    static FVector RandPointInBox(const FBox& Box);

    // ---- Basic arithmetic ----

    template <typename T>
    static constexpr T Abs(const T A)
    {
        if constexpr (std::is_floating_point_v<T>)
        {
            // fabs also turns -0.0 into 0.0, which the comparison used for integers would leave
            // negative.
            return std::fabs(A);
        }
        else
        {
            // The lowest value of a signed type has no positive counterpart, so callers must keep
            // it out.
            return A < T(0) ? -A : A;
        }
    }

    template <typename T>
    static constexpr T Sign(const T A)
    {
        // Zero of either sign gives 0, and so does NaN, because both comparisons fail.
        return A > T(0) ? T(1) : (A < T(0) ? T(-1) : T(0));
    }

    template <typename T>
    static constexpr T Max(const T A, const T B)
    {
        // A comparison with NaN is false and selects B, so the argument order matters: Max(NaN, 0)
        // gives 0 while Max(0, NaN) gives NaN.
        return A >= B ? A : B;
    }
    template <typename TA, typename TB>
        requires UE::Math::Private::MixedArithmetic2<TA, TB>
    static constexpr auto Max(const TA A, const TB B)
    {
        using T = std::common_type_t<TA, TB>;
        // The common type follows the usual C++ conversions. With int32 and uint32 that is
        // unsigned, so -1 turns into a huge value before the comparison.
        return Max<T>(T(A), T(B));
    }

    template <typename T>
    static constexpr T Min(const T A, const T B)
    {
        // NaN on either side selects B, as in Max.
        return A <= B ? A : B;
    }
    template <typename TA, typename TB>
        requires UE::Math::Private::MixedArithmetic2<TA, TB>
    static constexpr auto Min(const TA A, const TB B)
    {
        using T = std::common_type_t<TA, TB>;
        return Min<T>(T(A), T(B));
    }

    template <typename T>
    static constexpr T Max3(const T A, const T B, const T C)
    {
        return Max(Max(A, B), C);
    }
    template <typename T>
    static constexpr T Min3(const T A, const T B, const T C)
    {
        return Min(Min(A, B), C);
    }

    // NaN fails both comparisons and comes out as InMax.
    template <typename T>
    static constexpr T Clamp(const T X, const T InMin, const T InMax)
    {
        // Expects InMin <= InMax. With reversed bounds the result is one of the two bounds, never
        // X itself.
        return X < InMin ? InMin : X < InMax ? X : InMax;
    }
    template <typename TX, typename TMin, typename TMax>
        requires UE::Math::Private::MixedArithmetic3<TX, TMin, TMax>
    static constexpr auto Clamp(const TX X, const TMin InMin, const TMax InMax)
    {
        using T = std::common_type_t<TX, TMin, TMax>;
        // All three values are converted before comparing, so integer limits around a float value
        // give a float result.
        return Clamp<T>(T(X), T(InMin), T(InMax));
    }

    template <typename T>
    static constexpr T Square(const T A)
    {
        // The product has type T and can overflow: 50000 squared does not fit in an int32.
        return A * A;
    }
    template <typename T>
    static constexpr T Cube(const T A)
    {
        return A * A * A;
    }

    template <typename T>
    static constexpr bool IsPowerOfTwo(T Value)
    {
        // Clearing the lowest set bit leaves nothing when there was only one: 8 & 7 is 0, while 12
        // & 11 is 8. Zero passes as well, so test for it separately where it matters.
        return (Value & (Value - 1)) == T(0);
    }

    template <typename T>
    static constexpr T DivideAndRoundUp(T Dividend, T Divisor)
    {
        // For a non-negative dividend and a positive divisor: 10 by 4 becomes 13 / 4 = 3, and 8 by
        // 4 becomes 11 / 4 = 2. The sum before the division must fit in T.
        return (Dividend + Divisor - 1) / Divisor;
    }
    template <typename T>
    static constexpr T DivideAndRoundDown(T Dividend, T Divisor)
    {
        return Dividend / Divisor;
    }
    template <typename T>
    static constexpr T DivideAndRoundNearest(T Dividend, T Divisor)
    {
        // For a non-negative dividend, adding half the divisor makes the truncating division
        // round: 10 by 4 becomes 12 / 4 = 3.
        return (Dividend >= 0) ? (Dividend + Divisor / 2) / Divisor : (Dividend - Divisor / 2 + 1) / Divisor;
    }

    // The index of the highest set bit: 10 has 28 leading zeros, so 31 - 28 = 3. Zero has no
    // logarithm and is given 0, the same answer as for 1.
    static constexpr uint32 FloorLog2(uint32 Value) { return Value == 0 ? 0 : 31 - uint32(std::countl_zero(Value)); }
    static constexpr uint64 FloorLog2_64(uint64 Value) { return Value == 0 ? 0 : 63 - uint64(std::countl_zero(Value)); }
    static constexpr uint32 CountLeadingZeros(uint32 Value) { return uint32(std::countl_zero(Value)); }
    static constexpr uint32 CountTrailingZeros(uint32 Value) { return Value == 0 ? 32 : uint32(std::countr_zero(Value)); }
    // Subtracting 1 first keeps exact powers in place: 8 goes through FloorLog2(7) + 1 = 3, and 5
    // through FloorLog2(4) + 1 = 3. Values 0 and 1 give 0, which also keeps the subtraction from
    // wrapping.
    static constexpr uint32 CeilLogTwo(uint32 Value) { return Value <= 1 ? 0 : FloorLog2(Value - 1) + 1; }
    // 5 becomes 8, 8 stays 8 and 0 becomes 1. Value must not exceed 2^31, since the next power
    // needs a shift by 32, which a uint32 does not allow.
    static constexpr uint32 RoundUpToPowerOfTwo(uint32 Value) { return uint32(1) << CeilLogTwo(Value); }

    template <typename T>
    static constexpr bool IsWithin(const T& TestValue, const T& MinValue, const T& MaxValue)
    {
        // The upper end is excluded, as for array indices; IsWithinInclusive accepts it.
        return TestValue >= MinValue && TestValue < MaxValue;
    }
    template <typename T>
    static constexpr bool IsWithinInclusive(const T& TestValue, const T& MinValue, const T& MaxValue)
    {
        return TestValue >= MinValue && TestValue <= MaxValue;
    }

    static constexpr float FloatSelect(float Comparand, float ValueGEZero, float ValueLTZero)
    {
        // -0.0 counts as zero and selects the first value, while NaN selects the second. Both
        // values are ordinary arguments and are evaluated whichever is chosen.
        return Comparand >= 0.f ? ValueGEZero : ValueLTZero;
    }
    static constexpr double FloatSelect(double Comparand, double ValueGEZero, double ValueLTZero)
    {
        return Comparand >= 0.0 ? ValueGEZero : ValueLTZero;
    }

    // ---- Roots, powers, trigonometry (the C library's, never approximations) ----

    ZD_MATH_UNARY(Sqrt, std::sqrt(Value))
    ZD_MATH_UNARY(InvSqrt, 1 / std::sqrt(Value))
    ZD_MATH_UNARY(InvSqrtEst, 1 / std::sqrt(Value))
    ZD_MATH_UNARY(Sin, std::sin(Value))
    ZD_MATH_UNARY(Cos, std::cos(Value))
    ZD_MATH_UNARY(Tan, std::tan(Value))
    ZD_MATH_UNARY(Asin, std::asin(Value < -1 ? decltype(Value)(-1) : Value < 1 ? Value : decltype(Value)(1)))
    ZD_MATH_UNARY(Acos, std::acos(Value < -1 ? decltype(Value)(-1) : Value < 1 ? Value : decltype(Value)(1)))
    ZD_MATH_UNARY(Atan, std::atan(Value))
    ZD_MATH_UNARY(Sinh, std::sinh(Value))
    ZD_MATH_UNARY(Exp, std::exp(Value))
    ZD_MATH_UNARY(Exp2, std::exp2(Value))
    ZD_MATH_UNARY(Loge, std::log(Value))
    ZD_MATH_UNARY(Log2, std::log2(Value))
    ZD_MATH_BINARY(Atan2, std::atan2(A, B))
    ZD_MATH_BINARY(Pow, std::pow(A, B))

    static float LogX(float Base, float Value) { return Loge(Value) / Loge(Base); }
    // Change of base by dividing logarithms: base 2 and value 8 give about 3, subject to rounding,
    // so do not truncate the result directly. Base 1 has a logarithm of 0 and divides by it.
    static double LogX(double Base, double Value) { return Loge(Value) / Loge(Base); }

    static void SinCos(float* ScalarSin, float* ScalarCos, float Value)
    {
        *ScalarSin = std::sin(Value);
        *ScalarCos = std::cos(Value);
    }
    static void SinCos(double* ScalarSin, double* ScalarCos, double Value)
    {
        *ScalarSin = std::sin(Value);
        *ScalarCos = std::cos(Value);
    }

    // The remainder with the dividend's sign; a divisor this close to zero gives 0.
    static float Fmod(float X, float Y) { return std::fabs(Y) <= UE_SMALL_NUMBER ? 0.f : std::fmod(X, Y); }
    static double Fmod(double X, double Y) { return std::fabs(Y) <= UE_DOUBLE_SMALL_NUMBER ? 0.0 : std::fmod(X, Y); }
    // Integers mixed with a float, or two different integer types, are computed in float, which is
    // exact for integers only up to 2^24. A double on either side makes it double.
    template <typename TA, typename TB>
        requires UE::Math::Private::MixedArithmetic2<TA, TB>
    static auto Fmod(TA X, TB Y)
    {
        using T = std::conditional_t<std::is_same_v<std::common_type_t<TA, TB, float>, float>, float, double>;
        return Fmod(T(X), T(Y));
    }

    // Both parts carry the sign of the input: -2.5 returns -0.5 and stores -2. The output pointer
    // is written on each call and must be valid.
    static float Modf(float InValue, float* OutIntPart) { return std::modf(InValue, OutIntPart); }
    static double Modf(double InValue, double* OutIntPart) { return std::modf(InValue, OutIntPart); }

    static bool IsNaN(float A) { return std::isnan(A); }
    static bool IsNaN(double A) { return std::isnan(A); }
    static bool IsFinite(float A) { return std::isfinite(A); }
    static bool IsFinite(double A) { return std::isfinite(A); }
    // Reads the sign bit, so it tells -0.0 from 0.0, which a comparison with zero cannot do.
    static bool IsNegativeOrNegativeZero(float A) { return std::signbit(A); }
    static bool IsNegativeOrNegativeZero(double A) { return std::signbit(A); }

    // ---- Rounding. RoundToInt is floor(x + 0.5), so halves go up: -2.5 gives -2 ----

    static constexpr int32 TruncToInt32(float F) { return int32(F); }
    // The cast cuts toward zero, so -2.7 gives -2. A value outside the integer's range, or NaN,
    // makes the cast undefined; this holds for the other conversions to integer here too.
    static constexpr int32 TruncToInt32(double F) { return int32(F); }
    static constexpr int64 TruncToInt64(double F) { return int64(F); }
    // Without a size in the name, the result width follows the argument: float gives int32 and
    // double gives int64. Changing a variable from float to double therefore changes the type of
    // the result.
    static constexpr int32 TruncToInt(float F) { return int32(F); }
    static constexpr int64 TruncToInt(double F) { return int64(F); }
    static float TruncToFloat(float F) { return std::trunc(F); }
    static double TruncToFloat(double F) { return std::trunc(F); }
    static double TruncToDouble(double F) { return std::trunc(F); }

    // Flooring before the cast makes negatives go down: -2.5 gives -3, where TruncToInt gives -2.
    static int32 FloorToInt32(float F) { return int32(std::floor(F)); }
    static int32 FloorToInt32(double F) { return int32(std::floor(F)); }
    static int64 FloorToInt64(double F) { return int64(std::floor(F)); }
    static int32 FloorToInt(float F) { return int32(std::floor(F)); }
    static int64 FloorToInt(double F) { return int64(std::floor(F)); }
    static float FloorToFloat(float F) { return std::floor(F); }
    static double FloorToFloat(double F) { return std::floor(F); }
    static double FloorToDouble(double F) { return std::floor(F); }

    // Halves are not symmetric about zero: 2.5 gives 3 but -2.5 gives -2. Use RoundHalfFromZero
    // where both signs must round alike.
    static int32 RoundToInt32(float F) { return FloorToInt32(F + 0.5f); }
    static int32 RoundToInt32(double F) { return FloorToInt32(F + 0.5); }
    static int64 RoundToInt64(double F) { return FloorToInt64(F + 0.5); }
    static int32 RoundToInt(float F) { return FloorToInt(F + 0.5f); }
    static int64 RoundToInt(double F) { return FloorToInt(F + 0.5); }
    static float RoundToFloat(float F) { return FloorToFloat(F + 0.5f); }
    static double RoundToFloat(double F) { return FloorToDouble(F + 0.5); }
    static double RoundToDouble(double F) { return FloorToDouble(F + 0.5); }

    // Rounds toward positive infinity before the cast: 2.1 gives 3 and -2.9 gives -2.
    static int32 CeilToInt32(float F) { return int32(std::ceil(F)); }
    static int32 CeilToInt32(double F) { return int32(std::ceil(F)); }
    static int64 CeilToInt64(double F) { return int64(std::ceil(F)); }
    static int32 CeilToInt(float F) { return int32(std::ceil(F)); }
    static int64 CeilToInt(double F) { return int64(std::ceil(F)); }
    static float CeilToFloat(float F) { return std::ceil(F); }
    static double CeilToFloat(double F) { return std::ceil(F); }
    static double CeilToDouble(double F) { return std::ceil(F); }

    template <typename T>
        requires std::is_floating_point_v<T>
    static T RoundHalfFromZero(T F)
    {
        T Integral;
        // The fraction has the sign of F, so each sign needs its own test. 2.5 gives 3 and -2.5
        // gives -3; working from the fraction avoids adding 0.5 to F, which could itself round.
        const T Fraction = std::modf(F, &Integral);
        if (F >= T(0))
        {
            return Fraction >= T(0.5) ? Integral + T(1) : Integral;
        }
        return Fraction <= T(-0.5) ? Integral - T(1) : Integral;
    }
    template <typename T>
        requires std::is_floating_point_v<T>
    static T RoundHalfToZero(T F)
    {
        T Integral;
        const T Fraction = std::modf(F, &Integral);
        if (F >= T(0))
        {
            // The strict comparison is the difference from RoundHalfFromZero: 2.5 stays at 2 and
            // -2.5 at -2, while 2.6 still goes to 3.
            return Fraction > T(0.5) ? Integral + T(1) : Integral;
        }
        return Fraction < T(-0.5) ? Integral - T(1) : Integral;
    }
    template <typename T>
        requires std::is_floating_point_v<T>
    static T RoundFromZero(T F)
    {
        // Moves any fraction outward: 2.1 gives 3 and -2.1 gives -3. Whole numbers stay.
        return F < T(0) ? std::floor(F) : std::ceil(F);
    }
    template <typename T>
        requires std::is_floating_point_v<T>
    static T RoundToZero(T F)
    {
        // Drops the fraction for either sign: 2.9 gives 2 and -2.9 gives -2.
        return F < T(0) ? std::ceil(F) : std::floor(F);
    }
    template <typename T>
        requires std::is_floating_point_v<T>
    static T RoundToNegativeInfinity(T F)
    {
        return std::floor(F);
    }
    template <typename T>
        requires std::is_floating_point_v<T>
    static T RoundToPositiveInfinity(T F)
    {
        return std::ceil(F);
    }

    // Measured from the floor, so negative input gives a non-negative part: -1.25 gives 0.75. A
    // tiny negative input can round up to 1.
    static float Frac(float F) { return F - FloorToFloat(F); }
    static double Frac(double F) { return F - FloorToDouble(F); }
    // Measured from the truncated value, so the sign is kept: -1.25 gives -0.25, unlike Frac.
    static float Fractional(float F) { return F - TruncToFloat(F); }
    static double Fractional(double F) { return F - TruncToDouble(F); }

    // ---- Comparisons with a tolerance ----

    template <typename T>
        requires std::is_arithmetic_v<T>
    static constexpr bool IsNearlyZero(T Value)
    {
        // The limit itself counts as nearly zero. For integers the tolerance is a double far below
        // 1, so only 0 passes.
        return Abs(Value) <= UE::Math::Private::SmallNumber<std::conditional_t<std::is_same_v<T, float>, float, double>>;
    }
    template <typename T, typename TTol>
        requires std::is_arithmetic_v<T> && std::is_arithmetic_v<TTol>
    static constexpr bool IsNearlyZero(T Value, TTol ErrorTolerance)
    {
        using TC = std::conditional_t<std::is_same_v<std::common_type_t<T, TTol, float>, float>, float, double>;
        // Value and tolerance meet in one type, double if either needs it, so a float tolerance
        // constant does not pull a double value down to float.
        return Abs(TC(Value)) <= TC(ErrorTolerance);
    }
    template <typename TA, typename TB>
        requires std::is_arithmetic_v<TA> && std::is_arithmetic_v<TB>
    static constexpr bool IsNearlyEqual(TA A, TB B)
    {
        using TC = std::conditional_t<std::is_same_v<std::common_type_t<TA, TB, float>, float>, float, double>;
        // Converting before subtracting keeps unsigned operands from wrapping: 3u and 5u differ by
        // -2. Integers are compared as float unless a double takes part, which is exact only up to
        // 2^24.
        return Abs(TC(A) - TC(B)) <= UE::Math::Private::SmallNumber<TC>;
    }
    template <typename TA, typename TB, typename TTol>
        requires std::is_arithmetic_v<TA> && std::is_arithmetic_v<TB> && std::is_arithmetic_v<TTol>
    static constexpr bool IsNearlyEqual(TA A, TB B, TTol ErrorTolerance)
    {
        using TC = std::conditional_t<std::is_same_v<std::common_type_t<TA, TB, TTol, float>, float>, float, double>;
        // The tolerance is absolute. For large floats neighbouring values can lie farther apart
        // than a small tolerance, so it then amounts to an exact comparison.
        return Abs(TC(A) - TC(B)) <= TC(ErrorTolerance);
    }

    // ---- Angles ----

    static constexpr float DegreesToRadians(float DegVal) { return DegVal * (UE_PI / 180.f); }
    static constexpr double DegreesToRadians(double DegVal) { return DegVal * (UE_DOUBLE_PI / 180.0); }
    static constexpr float RadiansToDegrees(float RadVal) { return RadVal * (180.f / UE_PI); }
    static constexpr double RadiansToDegrees(double RadVal) { return RadVal * (180.0 / UE_DOUBLE_PI); }
    template <typename T>
        requires(!std::is_floating_point_v<T>)
    static T DegreesToRadians(const T& DegVal)
    {
        // For types such as vectors, where one factor scales the whole value. T needs a product
        // with a double that converts back to T.
        return DegVal * (UE_DOUBLE_PI / 180.0);
    }
    template <typename T>
        requires(!std::is_floating_point_v<T>)
    static T RadiansToDegrees(const T& RadVal)
    {
        return RadVal * (180.0 / UE_DOUBLE_PI);
    }

    // Into [-180, 180].
    template <typename T>
        requires std::is_floating_point_v<T>
    static T UnwindDegrees(T A)
    {
        // fmod leaves a value strictly between -360 and 360 with the sign of the input, so one
        // correction is enough: 190 gives -170 and 550 gives 190, then -170. Both 180 and -180
        // stay as they are, whereas NormalizeAxis turns -180 into 180.
        A = std::fmod(A, T(360));
        if (A > T(180))
        {
            A -= T(360);
        }
        else if (A < T(-180))
        {
            A += T(360);
        }
        return A;
    }
    template <typename T>
        requires std::is_floating_point_v<T>
    static T UnwindRadians(T A)
    {
        // The constants are rounded to T once, so the comparison and the correction use the same
        // values. The steps mirror UnwindDegrees.
        const T TwoPi = T(UE_DOUBLE_TWO_PI);
        const T Pi = T(UE_DOUBLE_PI);
        A = std::fmod(A, TwoPi);
        if (A > Pi)
        {
            A -= TwoPi;
        }
        else if (A < -Pi)
        {
            A += TwoPi;
        }
        return A;
    }

    // The signed turn from A1 to A2 the short way, for angles at most one turn apart.
    template <typename T>
        requires std::is_floating_point_v<T>
    static T FindDeltaAngleDegrees(T A1, T A2)
    {
        // From 350 to 10 the difference -340 becomes 20. Only one turn is corrected, so unwind the
        // inputs first if they may have wound up farther. Exactly half a turn keeps its sign.
        T Delta = A2 - A1;
        if (Delta > T(180))
        {
            Delta -= T(360);
        }
        else if (Delta < T(-180))
        {
            Delta += T(360);
        }
        return Delta;
    }
    template <typename T>
        requires std::is_floating_point_v<T>
    static T FindDeltaAngleRadians(T A1, T A2)
    {
        // As in degrees, with a single correction of one turn.
        T Delta = A2 - A1;
        if (Delta > T(UE_DOUBLE_PI))
        {
            Delta -= T(UE_DOUBLE_TWO_PI);
        }
        else if (Delta < T(-UE_DOUBLE_PI))
        {
            Delta += T(UE_DOUBLE_TWO_PI);
        }
        return Delta;
    }

    // Axis helpers shared with FRotator: ClampAxis into [0, 360), NormalizeAxis into (-180, 180].
    template <typename T>
        requires std::is_floating_point_v<T>
    static T ClampAxis(T Angle)
    {
        // fmod keeps the sign of its input, so a negative remainder needs a turn added: -450 gives
        // -90 and then 270.
        Angle = std::fmod(Angle, T(360));
        if (Angle < T(0))
        {
            Angle += T(360);
        }
        return Angle;
    }
    template <typename T>
        requires std::is_floating_point_v<T>
    static T NormalizeAxis(T Angle)
    {
        // Starting from ClampAxis leaves only the upper half to move down: 270 gives -90. The
        // strict comparison keeps 180, so -180 also comes out as 180.
        Angle = ClampAxis(Angle);
        if (Angle > T(180))
        {
            Angle -= T(360);
        }
        return Angle;
    }

    // Clamps an angle into the arc from MinAngleDeg clockwise to MaxAngleDeg; (-180, 180].
    template <typename T>
        requires std::is_floating_point_v<T>
    static T ClampAngle(T AngleDeg, T MinAngleDeg, T MaxAngleDeg)
    {
        // Half the width of the arc; ClampAxis lets it cross the seam. From 170 to -170 the width
        // is 20, so this is 10 and the centre is 180. The arc must be narrower than a full turn,
        // because 0 to 360 gives a width of 0.
        const T MaxDelta = ClampAxis(MaxAngleDeg - MinAngleDeg) * T(0.5);
        const T RangeCenter = ClampAxis(MinAngleDeg + MaxDelta);
        // Measuring from the centre turns the test into a symmetric one and picks the nearer end.
        // With the range -45 to 45 the centre is 0, and an angle of 90 exceeds 45 and returns 45.
        const T DeltaFromCenter = NormalizeAxis(AngleDeg - RangeCenter);
        if (DeltaFromCenter > MaxDelta)
        {
            return NormalizeAxis(RangeCenter + MaxDelta);
        }
        if (DeltaFromCenter < -MaxDelta)
        {
            return NormalizeAxis(RangeCenter - MaxDelta);
        }
        return NormalizeAxis(AngleDeg);
    }
    template <typename TA, typename TB, typename TC>
        requires UE::Math::Private::MixedArithmetic3<TA, TB, TC>
    static auto ClampAngle(TA AngleDeg, TB MinAngleDeg, TC MaxAngleDeg)
    {
        using T = std::conditional_t<std::is_same_v<std::common_type_t<TA, TB, TC, float>, float>, float, double>;
        // Naming T explicitly selects the same-type form, with double used if any argument needs
        // it.
        return ClampAngle<T>(T(AngleDeg), T(MinAngleDeg), T(MaxAngleDeg));
    }

    // Turns Current toward Desired by at most DeltaRate degrees; result in [0, 360).
    static float FixedTurn(float InCurrent, float InDesired, float DeltaRate);

    // ---- Interpolation ----

    template <typename T, typename U>
    static constexpr T Lerp(const T& A, const T& B, const U& Alpha)
    {
        // Alpha is not clamped, so values outside 0 to 1 extrapolate. The result is converted to
        // T, so integers lose their fraction: 10 to 20 at 0.25f gives 12. At Alpha 1, rounding can
        // miss B slightly; LerpStable avoids that. Unsigned types need B >= A, or the difference
        // wraps.
        return T(A + Alpha * (B - A));
    }
    template <typename TA, typename TB, typename U>
        requires UE::Math::Private::MixedArithmetic2<TA, TB> && std::is_arithmetic_v<U>
    static constexpr auto Lerp(const TA& A, const TB& B, const U& Alpha)
    {
        using T = std::common_type_t<TA, TB>;
        // Only the end points are brought to a common type; Alpha keeps its own type and does not
        // influence the type of the result.
        return Lerp<T, U>(T(A), T(B), Alpha);
    }
    // Rotators take the short way round (Rotator.h); quaternions slerp (Quat.h).
    template <typename U>
    static FRotator Lerp(const FRotator& A, const FRotator& B, const U& Alpha);
    template <typename U>
    static FQuat Lerp(const FQuat& A, const FQuat& B, const U& Alpha);

    template <typename T, typename U>
    static constexpr T LerpStable(const T& A, const T& B, U Alpha)
    {
        // Weighting both ends makes finite end points exact: at Alpha 0 B's weight is 0, and at
        // Alpha 1 A's is.
        return T((A * (U(1) - Alpha)) + (B * Alpha));
    }

    template <typename T, typename U>
    static T BiLerp(const T& P00, const T& P10, const T& P01, const T& P11, const U& FracX, const U& FracY)
    {
        // The first digit of each corner belongs to FracX and the second to FracY, so P10 is
        // reached at FracX 1, FracY 0. X is blended along both edges before Y.
        return Lerp(Lerp(P00, P10, FracX), Lerp(P01, P11, FracX), FracY);
    }

    // Hermite curve from P0 (tangent T0) to P1 (tangent T1).
    template <typename T, typename U>
    static T CubicInterp(const T& P0, const T& T0, const T& P1, const T& T1, const U& A)
    {
        const U A2 = A * A;
        const U A3 = A2 * A;
        // At A = 0 the weights are 1, 0, 0, 0, which gives P0; at A = 1 only the weight of P1 is
        // left, at -2 + 3 = 1. Tangents are per unit of A, so scale them by the segment's duration
        // if they are velocities over time.
        return T((((2 * A3) - (3 * A2) + 1) * P0) + ((A3 - (2 * A2) + A) * T0) + ((A3 - A2) * T1) +
                 (((-2 * A3) + (3 * A2)) * P1));
    }
    template <typename T, typename U>
    static T CubicInterpDerivative(const T& P0, const T& T0, const T& P1, const T& T1, const U& A)
    {
        // Coefficients of the derivative of CubicInterp with respect to A, so both must change
        // together. At A = 0 only T0 remains, and at A = 1 the sum a + b + c reduces to T1.
        const T a = 6.f * P0 + 3.f * T0 + 3.f * T1 - 6.f * P1;
        const T b = -6.f * P0 - 4.f * T0 - 2.f * T1 + 6.f * P1;
        const T c = T0;
        const U A2 = A * A;
        return T((a * A2) + (b * A) + c);
    }

    template <typename T>
    static T InterpEaseIn(const T& A, const T& B, float Alpha, float Exp)
    {
        // With Exp above 1 the start is slow: Alpha 0.5 and Exp 2 give 0.25. Alpha should be 0 or
        // more, since a negative base with a fractional exponent gives NaN.
        const float ModifiedAlpha = Pow(Alpha, Exp);
        return Lerp<T>(A, B, ModifiedAlpha);
    }
    template <typename T>
    static T InterpEaseOut(const T& A, const T& B, float Alpha, float Exp)
    {
        // The ease-in curve turned around, so the end is slow: Alpha 0.5 and Exp 2 give 1 - 0.25 =
        // 0.75. Here Alpha should not exceed 1.
        const float ModifiedAlpha = 1.f - Pow(1.f - Alpha, Exp);
        return Lerp<T>(A, B, ModifiedAlpha);
    }
    template <typename T>
    static T InterpEaseInOut(const T& A, const T& B, float Alpha, float Exp)
    {
        // Each half runs its own full curve at half height, and the two meet at 0.5. Alpha 0.25
        // with Exp 2 becomes 0.5 in the first half, then 0.25 * 0.5 = 0.125.
        const float ModifiedAlpha = Alpha < 0.5f ? InterpEaseIn(0.f, 1.f, Alpha * 2.f, Exp) * 0.5f
                                                 : InterpEaseOut(0.f, 1.f, Alpha * 2.f - 1.f, Exp) * 0.5f + 0.5f;
        return Lerp<T>(A, B, ModifiedAlpha);
    }
    template <typename T>
    static T InterpStep(const T& A, const T& B, float Alpha, int32 Steps)
    {
        // Returning for a single step also keeps NumIntervals from being 0 in the division below.
        if (Steps <= 1 || Alpha <= 0)
        {
            return A;
        }
        // Without this, Alpha 1 with 4 steps would compute 4 / 3 and overshoot B.
        if (Alpha >= 1)
        {
            return B;
        }
        const float StepsAsFloat = float(Steps);
        const float NumIntervals = StepsAsFloat - 1.f;
        // Gives Steps distinct levels with both ends included. With 4 steps they are 0, 1/3, 2/3
        // and 1, and Alpha 0.5 gives floor(2) / 3 = 2/3.
        const float ModifiedAlpha = FloorToFloat(Alpha * StepsAsFloat) / NumIntervals;
        return Lerp<T>(A, B, ModifiedAlpha);
    }
    template <typename T>
    static T InterpSinIn(const T& A, const T& B, float Alpha)
    {
        // One minus a quarter cosine wave: flat at the start, and about 0.293 at Alpha 0.5.
        const float ModifiedAlpha = -1.f * Cos(Alpha * UE_HALF_PI) + 1.f;
        return Lerp<T>(A, B, ModifiedAlpha);
    }
    template <typename T>
    static T InterpSinOut(const T& A, const T& B, float Alpha)
    {
        // A quarter sine wave: steep at the start and flat at the end, about 0.707 at Alpha 0.5.
        const float ModifiedAlpha = Sin(Alpha * UE_HALF_PI);
        return Lerp<T>(A, B, ModifiedAlpha);
    }
    template <typename T>
    static T InterpSinInOut(const T& A, const T& B, float Alpha)
    {
        // The lower half uses the ease-in curve and the upper half the ease-out, each at half
        // height, so the slope is gentle at both ends and the curve passes through 0.5.
        return Lerp<T>(A, B, Alpha < 0.5f ? InterpSinIn(0.f, 1.f, Alpha * 2.f) * 0.5f
                                          : InterpSinOut(0.f, 1.f, Alpha * 2.f - 1.f) * 0.5f + 0.5f);
    }
    template <typename T>
    static T InterpExpoIn(const T& A, const T& B, float Alpha)
    {
        // The power alone would give 2^-10, about 0.001, at Alpha 0, so the start is set exactly.
        // At Alpha 1 the exponent is 0 and the result is 1.
        const float ModifiedAlpha = Alpha == 0.f ? 0.f : Pow(2.f, 10.f * (Alpha - 1.f));
        return Lerp<T>(A, B, ModifiedAlpha);
    }
    template <typename T>
    static T InterpExpoOut(const T& A, const T& B, float Alpha)
    {
        // The power alone would stop about 0.001 short of the end, hence the exact case for 1.
        // Rounding that leaves Alpha just under 1 misses this case.
        const float ModifiedAlpha = Alpha == 1.f ? 1.f : -Pow(2.f, -10.f * Alpha) + 1.f;
        return Lerp<T>(A, B, ModifiedAlpha);
    }
    template <typename T>
    static T InterpExpoInOut(const T& A, const T& B, float Alpha)
    {
        // The halves join at 0.5: the upper one starts with -1 + 1 = 0 plus the offset 0.5.
        return Lerp<T>(A, B, Alpha < 0.5f ? InterpExpoIn(0.f, 1.f, Alpha * 2.f) * 0.5f
                                          : InterpExpoOut(0.f, 1.f, Alpha * 2.f - 1.f) * 0.5f + 0.5f);
    }
    template <typename T>
    static T InterpCircularIn(const T& A, const T& B, float Alpha)
    {
        // Follows a quarter circle: Alpha 0.6 gives 1 - 0.8 = 0.2. Alpha must stay within -1 to 1,
        // as beyond that the root is taken of a negative number and gives NaN.
        const float ModifiedAlpha = -1.f * (Sqrt(1.f - Alpha * Alpha) - 1.f);
        return Lerp<T>(A, B, ModifiedAlpha);
    }
    template <typename T>
    static T InterpCircularOut(const T& A, const T& B, float Alpha)
    {
        // Shifts the circle so that its flat top falls at the end: Alpha 0.4 becomes -0.6 and
        // gives 0.8. Alpha is a by-value parameter, so the caller's value is unaffected.
        Alpha -= 1.f;
        const float ModifiedAlpha = Sqrt(1.f - Alpha * Alpha);
        return Lerp<T>(A, B, ModifiedAlpha);
    }
    template <typename T>
    static T InterpCircularInOut(const T& A, const T& B, float Alpha)
    {
        // Alpha is remapped to 0 to 1 within each half, which keeps both roots in their domain
        // while Alpha itself is between 0 and 1.
        return Lerp<T>(A, B, Alpha < 0.5f ? InterpCircularIn(0.f, 1.f, Alpha * 2.f) * 0.5f
                                          : InterpCircularOut(0.f, 1.f, Alpha * 2.f - 1.f) * 0.5f + 0.5f);
    }

    // 0 below A, 1 from B on, a smooth cubic between.
    template <typename T>
    static T SmoothStep(T A, T B, T X)
    {
        if (X < A)
        {
            return T(0);
        }
        // Together with the test above this also covers A == B: one of the two returns, so the
        // division by B - A is not reached with a zero divisor.
        if (X >= B)
        {
            return T(1);
        }
        const T InterpFraction = (X - A) / (B - A);
        // The slope is 0 at both ends. A quarter of the way gives 0.0625 * 2.5 = 0.15625, and
        // halfway gives 0.5.
        return InterpFraction * InterpFraction * (T(3) - T(2) * InterpFraction);
    }

    // Moves Current toward Target by the fraction clamp(DeltaTime * InterpSpeed, 0, 1);
    // a speed of 0 or less jumps to the target.
    template <typename T1, typename T2 = T1, typename T3 = T2, typename T4 = T3>
    static auto FInterpTo(T1 Current, T2 Target, T3 DeltaTime, T4 InterpSpeed)
    {
        using RetType = decltype(T1() * T2() * T3() * T4());
        if (InterpSpeed <= 0)
        {
            return RetType(Target);
        }
        const RetType Dist = Target - Current;
        // The approach shrinks with the distance and would otherwise trail on for many steps, so a
        // distance below 0.0001 snaps to the target. The limit applies to the square.
        if (Square(Dist) < UE_SMALL_NUMBER)
        {
            return RetType(Target);
        }
        // From 0 to 10 at speed 5 over 0.1 the fraction is 0.5 and the move 5. The upper clamp
        // prevents overshoot on a long step, and the lower one prevents moving away on a negative
        // time. The path depends on the step size: two steps of 0.05 reach 4.375 instead of 5.
        const RetType DeltaMove = Dist * Clamp<RetType>(DeltaTime * InterpSpeed, 0, 1);
        return RetType(Current + DeltaMove);
    }

    // Moves Current toward Target by at most DeltaTime * InterpSpeed.
    template <typename T1, typename T2 = T1, typename T3 = T2, typename T4 = T3>
    static auto FInterpConstantTo(T1 Current, T2 Target, T3 DeltaTime, T4 InterpSpeed)
    {
        using RetType = decltype(T1() * T2() * T3() * T4());
        const RetType Dist = Target - Current;
        // Returns the target itself, so later exact comparisons with it can succeed when the types
        // allow.
        if (Square(Dist) < UE_SMALL_NUMBER)
        {
            return RetType(Target);
        }
        // From 0 to 10 at speed 5 over 0.1 the step is 0.5. A speed of 0 leaves Current where it
        // is, unlike FInterpTo, which jumps. The product must not be negative, or the clamp bounds
        // below are reversed.
        const RetType Step = InterpSpeed * DeltaTime;
        return RetType(Current + Clamp<RetType>(Dist, -Step, Step));
    }

    static FVector VInterpTo(const FVector& Current, const FVector& Target, float DeltaTime, float InterpSpeed);
    static FVector VInterpConstantTo(const FVector& Current, const FVector& Target, float DeltaTime, float InterpSpeed);
    static FVector2D Vector2DInterpTo(const FVector2D& Current, const FVector2D& Target, float DeltaTime,
                                      float InterpSpeed);
    static FVector2D Vector2DInterpConstantTo(const FVector2D& Current, const FVector2D& Target, float DeltaTime,
                                              float InterpSpeed);
    // Turns along the shortest path, across the +-180 wrap when that is shorter.
    static FRotator RInterpTo(const FRotator& Current, const FRotator& Target, float DeltaTime, float InterpSpeed);
    static FRotator RInterpConstantTo(const FRotator& Current, const FRotator& Target, float DeltaTime,
                                      float InterpSpeed);
    static FQuat QInterpTo(const FQuat& Current, const FQuat& Target, float DeltaTime, float InterpSpeed);
    static FLinearColor CInterpTo(const FLinearColor& Current, const FLinearColor& Target, float DeltaTime,
                                  float InterpSpeed);

    // ---- Ranges ----

    template <typename T>
        requires std::is_floating_point_v<T>
    static T GetRangePct(T MinValue, T MaxValue, T Value)
    {
        const T Divisor = MaxValue - MinValue;
        // An empty range has no fraction, so it acts as a threshold at MaxValue and avoids
        // dividing by zero.
        if (IsNearlyZero(Divisor))
        {
            return Value >= MaxValue ? T(1) : T(0);
        }
        // Not clamped: 25 in the range 10 to 20 gives 1.5. A reversed range works as well: 15
        // between 20 and 10 gives 0.5.
        return (Value - MinValue) / Divisor;
    }
    static double GetRangePct(const FVector2D& Range, double Value);
    static float GetRangePct(const FVector2f& Range, float Value);
    static double GetRangeValue(const FVector2D& Range, double Pct);
    static float GetRangeValue(const FVector2f& Range, float Pct);
    static double GetMappedRangeValueClamped(const FVector2D& InputRange, const FVector2D& OutputRange, double Value);
    static float GetMappedRangeValueClamped(const FVector2f& InputRange, const FVector2f& OutputRange, float Value);
    static double GetMappedRangeValueUnclamped(const FVector2D& InputRange, const FVector2D& OutputRange,
                                               double Value);
    static float GetMappedRangeValueUnclamped(const FVector2f& InputRange, const FVector2f& OutputRange,
                                              float Value);

    // Wraps X into [Min, Max]: from below it lands in [Min, Max), from above in (Min, Max].
    template <typename T>
    static T Wrap(const T X, const T InMin, const T InMax)
    {
        const T Size = InMax - InMin;
        // A range of zero width has one possible result, and returning here avoids the divisions
        // by Size below.
        if (Size == T(0))
        {
            return InMax;
        }
        if (Size < T(0))
        {
            // Reversed bounds are swapped, and since Size is then positive the call recurses only
            // once.
            return Wrap(X, InMax, InMin);
        }
        if (X < InMin)
        {
            if constexpr (std::is_integral_v<T>)
            {
                // An integer division rounded up, which counts the periods needed to reach InMin
                // without going through floating point. For the range 0 to 10, -3 needs (3 + 9) /
                // 10 = 1 and gives 7. The period is InMax - InMin, so both ends stand for the same
                // place.
                const T Steps = (InMin - X + Size - 1) / Size;
                return X + Steps * Size;
            }
            else
            {
                return X + std::ceil((InMin - X) / Size) * Size;
            }
        }
        if (X > InMax)
        {
            if constexpr (std::is_integral_v<T>)
            {
                // Mirrors the case above and stops as soon as X is at or below InMax: in 0 to 10,
                // 23 takes two steps and gives 3, while 20 takes one and gives 10 rather than 0.
                const T Steps = (X - InMax + Size - 1) / Size;
                return X - Steps * Size;
            }
            else
            {
                return X - std::ceil((X - InMax) / Size) * Size;
            }
        }
        return X;
    }

    static float GridSnap(float Location, float Grid)
    {
        // Snaps to the nearest multiple, with halves going up: on a grid of 10, 15 gives 20 and
        // -15 gives -10. A grid of 0 turns snapping off and avoids the division.
        return Grid == 0.f ? Location : FloorToFloat((Location + 0.5f * Grid) / Grid) * Grid;
    }
    static double GridSnap(double Location, double Grid)
    {
        return Grid == 0.0 ? Location : FloorToDouble((Location + 0.5 * Grid) / Grid) * Grid;
    }

    // ---- Geometry (Private/Math/UnrealMath.cpp) ----

    static double PointDistToLine(const FVector& Point, const FVector& Direction, const FVector& Origin,
                                  FVector& OutClosestPoint);
    static double PointDistToLine(const FVector& Point, const FVector& Direction, const FVector& Origin);
    static FVector ClosestPointOnSegment(const FVector& Point, const FVector& StartPoint, const FVector& EndPoint);
    static FVector2D ClosestPointOnSegment2D(const FVector2D& Point, const FVector2D& StartPoint,
                                             const FVector2D& EndPoint);
    static double PointDistToSegment(const FVector& Point, const FVector& StartPoint, const FVector& EndPoint);
    static double PointDistToSegmentSquared(const FVector& Point, const FVector& StartPoint, const FVector& EndPoint);
    // The closest point on the infinite line through LineStart and LineEnd.
    static FVector ClosestPointOnLine(const FVector& LineStart, const FVector& LineEnd, const FVector& Point);
    static FVector ClosestPointOnInfiniteLine(const FVector& LineStart, const FVector& LineEnd, const FVector& Point);
    static FVector LinePlaneIntersection(const FVector& Point1, const FVector& Point2, const FVector& PlaneOrigin,
                                         const FVector& PlaneNormal);
    static FVector LinePlaneIntersection(const FVector& Point1, const FVector& Point2, const FPlane& Plane);
    static FVector RayPlaneIntersection(const FVector& RayOrigin, const FVector& RayDirection, const FPlane& Plane);
    static double RayPlaneIntersectionParam(const FVector& RayOrigin, const FVector& RayDirection,
                                            const FPlane& Plane);
    // Whether the segment Start..End meets the box (a start inside counts).
    static bool LineBoxIntersection(const FBox& Box, const FVector& Start, const FVector& End,
                                    const FVector& StartToEnd);
    static bool LineBoxIntersection(const FBox& Box, const FVector& Start, const FVector& End,
                                    const FVector& StartToEnd, const FVector& OneOverStartToEnd);
    // Whether the segment from Start along the unit Dir for Length enters the sphere.
    static bool LineSphereIntersection(const FVector& Start, const FVector& Dir, double Length,
                                       const FVector& Origin, double Radius);
    static double ComputeSquaredDistanceFromBoxToPoint(const FVector& Mins, const FVector& Maxs,
                                                       const FVector& Point);
    static bool SphereAABBIntersection(const FVector& SphereCenter, double RadiusSquared, const FBox& AABB);
    static bool SphereAABBIntersection(const FSphere& Sphere, const FBox& AABB);
    static bool PointBoxIntersection(const FVector& Point, const FBox& Box);
    static FVector GetReflectionVector(const FVector& Direction, const FVector& SurfaceNormal);
};

#undef ZD_MATH_UNARY
#undef ZD_MATH_BINARY
