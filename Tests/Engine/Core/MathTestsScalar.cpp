/*
 * Pins the numeric contract of the scalar and vector maths helpers with inputs whose answers can
 * be worked out by hand. The rounding and angle tests walk tables of cases, so a new edge case is
 * one more row; the other tests assert single values. EXPECT_EQ demands the exact result, while
 * EXPECT_NEAR and VectorsNear leave room for rounding error. The static_asserts fix return types
 * at compile time, because a float result silently widened to double would still pass a value
 * check. The tests share no state and can run in any order.
 */
#include "MathTestsCommon.h"

#include <limits>
#include <type_traits>

TEST(CoreMathScalar, RoundingOfNegativesAndHalves)
{
    struct FCase
    {
        double Value;
        // Halves go towards positive infinity, as in floor(x + 0.5): -2.5 gives floor(-2.0) = -2,
        // while 2.5 gives 3.
        int64 Round;
        int64 Floor;
        int64 Ceil;
        int64 Trunc;
        // This differs from HalfToZero just on exact halves: 2.5 gives 3 here and 2 there, but
        // -2.6 gives -3 in both.
        double HalfFromZero;
        double HalfToZero;
    };
    const FCase Cases[] = {
        {-2.5, -2, -3, -2, -2, -3, -2}, {-1.5, -1, -2, -1, -1, -2, -1}, {-0.5, 0, -1, 0, 0, -1, 0},
        {0.5, 1, 0, 1, 0, 1, 0},        {1.5, 2, 1, 2, 1, 2, 1},        {2.5, 3, 2, 3, 2, 3, 2},
        {-2.4, -2, -3, -2, -2, -2, -2}, {-2.6, -3, -3, -2, -2, -3, -3}, {2.6, 3, 2, 3, 2, 3, 3},
        {-0.0, 0, 0, 0, 0, 0, 0},       {7.0, 7, 7, 7, 7, 7, 7},        {-7.0, -7, -7, -7, -7, -7, -7},
    };
    for (const FCase& Case : Cases)
    {
        // The halves are exact in float. Values such as 2.6 are not, but their nearest float stays
        // on the same side of the half, so both overloads share one expected result.
        const float F = float(Case.Value);
        SCOPED_TRACE(Case.Value);
        EXPECT_EQ(FMath::RoundToInt(Case.Value), Case.Round);
        EXPECT_EQ(FMath::RoundToInt(F), Case.Round);
        EXPECT_EQ(FMath::FloorToInt(Case.Value), Case.Floor);
        EXPECT_EQ(FMath::FloorToInt(F), Case.Floor);
        EXPECT_EQ(FMath::CeilToInt(Case.Value), Case.Ceil);
        EXPECT_EQ(FMath::CeilToInt(F), Case.Ceil);
        EXPECT_EQ(FMath::TruncToInt(Case.Value), Case.Trunc);
        EXPECT_EQ(FMath::TruncToInt(F), Case.Trunc);
        // Equality treats -0.0 and 0.0 as the same, so the sign of a zero result for -0.5 is not
        // checked.
        EXPECT_EQ(FMath::RoundToFloat(F), float(Case.Round));
        EXPECT_EQ(FMath::RoundHalfFromZero(Case.Value), Case.HalfFromZero);
        EXPECT_EQ(FMath::RoundHalfToZero(Case.Value), Case.HalfToZero);
    }

    // Float overloads stay float and 32-bit; double ones are 64-bit.
    static_assert(std::is_same_v<decltype(FMath::RoundToInt(1.0f)), int32>);
    static_assert(std::is_same_v<decltype(FMath::FloorToInt(1.0)), int64>);
    // Frac measures up from the floor, -1.25 - (-2) = 0.75, whereas Fractional measures from the
    // truncated value, -1.25 - (-1) = -0.25.
    EXPECT_EQ(FMath::Frac(-1.25), 0.75);
    EXPECT_EQ(FMath::Fractional(-1.25), -0.25);
}

TEST(CoreMathScalar, ClampSendsNaNToTheUpperBound)
{
    const float NaNf = std::numeric_limits<float>::quiet_NaN();
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    // Every ordered comparison with NaN is false, so the result depends on how Clamp arranges its
    // comparisons. Swapping operands there could return NaN or the lower bound instead.
    EXPECT_EQ(FMath::Clamp(NaNf, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(FMath::Clamp(NaN, -5.0, 5.0), 5.0);
    EXPECT_EQ(FMath::Clamp(-2, 0, 10), 0);
    EXPECT_EQ(FMath::Clamp(12, 0, 10), 10);
    EXPECT_EQ(FMath::Clamp(0.25f, 0.0f, 1.0f), 0.25f);
    // Mixed float and double arguments compute in double.
    static_assert(std::is_same_v<decltype(FMath::Clamp(0.5f, 0.0, 1.0)), double>);
    // The int is promoted to double; a result typed after the first argument would be cut to 7.
    EXPECT_EQ(FMath::Max(2, 7.5), 7.5);
}

TEST(CoreMathScalar, FmodKeepsTheDividendsSignAndIgnoresTinyDivisors)
{
    // The quotient is truncated towards zero: -7 = -2 * 3 - 1, and below 7 = -2 * -3 + 1.
    EXPECT_EQ(FMath::Fmod(-7.0, 3.0), -1.0);
    EXPECT_EQ(FMath::Fmod(7.0, -3.0), 1.0);
    EXPECT_EQ(FMath::Fmod(7.5f, 2.0f), 1.5f);
    // The standard fmod gives NaN for a zero divisor. Here a zero or near-zero divisor must give a
    // plain 0.
    EXPECT_EQ(FMath::Fmod(5.5, 0.0), 0.0);
    EXPECT_EQ(FMath::Fmod(5.5f, 1e-9f), 0.0f);
}

TEST(CoreMathScalar, AnglesWrapIntoTheirRanges)
{
    struct FCase
    {
        double Angle;
        // Range (-180, 180]: -180 is reported as 180.
        double Normalized;
        // Range [0, 360): -90 becomes 270.
        double Clamped;
        // Range [-180, 180]: both ends stay as they are, so -180 is not turned into 180 as
        // NormalizeAxis does.
        double Unwound;
    };
    const FCase Cases[] = {
        {0, 0, 0, 0},          {180, 180, 180, 180},   {-180, 180, 180, -180}, {190, -170, 190, -170},
        {-190, 170, 170, 170}, {540, 180, 180, 180},   {-90, -90, 270, -90},   {720.5, 0.5, 0.5, 0.5},
        {359, -1, 359, -1},    {-359, 1, 1, 1},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Angle);
        EXPECT_NEAR(FRotator::NormalizeAxis(Case.Angle), Case.Normalized, 1e-12);
        EXPECT_NEAR(FRotator::ClampAxis(Case.Angle), Case.Clamped, 1e-12);
        EXPECT_NEAR(FMath::UnwindDegrees(Case.Angle), Case.Unwound, 1e-12);
    }
    // The result is the shorter signed turn from the first angle to the second: -170 - 170 = -340,
    // plus a full turn is 20.
    EXPECT_EQ(FMath::FindDeltaAngleDegrees(170.0, -170.0), 20.0);
    EXPECT_EQ(FMath::FindDeltaAngleDegrees(-170.0, 170.0), -20.0);
    EXPECT_NEAR(FMath::UnwindRadians(3.0 * UE_DOUBLE_PI), UE_DOUBLE_PI, 1e-12);

    // The arc from 350 clockwise to 10 contains 0 but not 180.
    EXPECT_NEAR(FMath::ClampAngle(5.0, 350.0, 10.0), 5.0, 1e-12);
    // -20 is the same heading as 340, which lies 10 degrees from 350 and 30 from 10. It snaps to
    // 350, reported as -10.
    EXPECT_NEAR(FMath::ClampAngle(-20.0, 350.0, 10.0), -10.0, 1e-12);
    EXPECT_NEAR(FMath::ClampAngle(30.0, 350.0, 10.0), 10.0, 1e-12);
    EXPECT_NEAR(FMath::ClampAngle(100.0, -45.0, 45.0), 45.0, 1e-12);
}

TEST(CoreMathScalar, FInterpToJumpsAtZeroSpeedAndNeverOvershoots)
{
    // A speed of zero or less means no smoothing, so the target is returned at once.
    EXPECT_EQ(FMath::FInterpTo(0.0f, 10.0f, 0.1f, 0.0f), 10.0f);
    EXPECT_EQ(FMath::FInterpTo(0.0f, 10.0f, 0.1f, -3.0f), 10.0f);
    // Time times speed is 500; the blend factor has to be capped at 1 or the value would shoot far
    // past 10.
    EXPECT_EQ(FMath::FInterpTo(0.0f, 10.0f, 100.0f, 5.0f), 10.0f);
    EXPECT_EQ(FMath::FInterpTo(0.0f, 10.0f, 0.1f, 2.0f), 2.0f);
    // A gap this small snaps to the target. The ordinary step would cover just 0.1 * 2 = 20% of
    // it.
    EXPECT_EQ(FMath::FInterpTo(1.0f, 1.00005f, 0.1f, 2.0f), 1.00005f);
    // A negative time step must not push the value away from the target; the factor -2 is held at
    // 0.
    EXPECT_EQ(FMath::FInterpTo(10.0f, 0.0f, -1.0f, 2.0f), 10.0f);
    static_assert(std::is_same_v<decltype(FMath::FInterpTo(0.f, 1.f, 0.1f, 1.f)), float>);
    static_assert(std::is_same_v<decltype(FMath::FInterpTo(0.0, 1.0, 0.1f, 1.f)), double>);

    // The constant form moves by speed times time, 4 * 0.5 = 2, whatever the distance, and stops
    // at the target when less than that remains.
    EXPECT_EQ(FMath::FInterpConstantTo(0.0f, 10.0f, 0.5f, 4.0f), 2.0f);
    EXPECT_EQ(FMath::FInterpConstantTo(9.0f, 10.0f, 0.5f, 4.0f), 10.0f);
    EXPECT_EQ(FMath::FInterpConstantTo(0.0f, -10.0f, 0.5f, 4.0f), -2.0f);
}

TEST(CoreMathScalar, VInterpToJumpsAtZeroSpeedAndNeverOvershoots)
{
    const FVector From(0, 0, 0);
    const FVector To(10, -20, 5);
    EXPECT_EQ(FMath::VInterpTo(From, To, 0.1f, 0.0f), To);
    EXPECT_EQ(FMath::VInterpTo(From, To, 50.0f, 3.0f), To);
    // The factor is 0.25 * 2 = 0.5, hence half way.
    EXPECT_TRUE(VectorsNear(FMath::VInterpTo(From, To, 0.25f, 2.0f), To * 0.5));
    // The target is 50 away in direction (0.6, 0.8, 0), so a step of length 5 gives (3, 4, 0).
    // Limiting the axes separately would bend the path.
    EXPECT_TRUE(VectorsNear(FMath::VInterpConstantTo(From, FVector(30, 40, 0), 1.0f, 5.0f), FVector(3, 4, 0)));
    EXPECT_EQ(FMath::VInterpConstantTo(From, FVector(3, 4, 0), 1.0f, 10.0f), FVector(3, 4, 0));
    // Zero speed stands still here, unlike VInterpTo, where it jumps to the target.
    EXPECT_EQ(FMath::VInterpConstantTo(From, FVector(3, 4, 0), 1.0f, 0.0f), From);
}

TEST(CoreMathScalar, RangesMapAndClamp)
{
    EXPECT_DOUBLE_EQ(FMath::GetMappedRangeValueClamped(FVector2D(0, 10), FVector2D(100, 200), 5.0), 150.0);
    EXPECT_DOUBLE_EQ(FMath::GetMappedRangeValueClamped(FVector2D(0, 10), FVector2D(100, 200), 20.0), 200.0);
    // The output range may run downwards; -5 is held at the input start and so maps to 1.
    EXPECT_DOUBLE_EQ(FMath::GetMappedRangeValueClamped(FVector2D(0, 10), FVector2D(1, 0), -5.0), 1.0);
    // Unclamped, 20 is 200% of the input range: 100 + 2 * 100 = 300.
    EXPECT_DOUBLE_EQ(FMath::GetMappedRangeValueUnclamped(FVector2D(0, 10), FVector2D(100, 200), 20.0), 300.0);
    // An empty input range is a step at its value.
    EXPECT_DOUBLE_EQ(FMath::GetRangePct(3.0, 3.0, 2.0), 0.0);
    EXPECT_DOUBLE_EQ(FMath::GetRangePct(3.0, 3.0, 3.0), 1.0);

    EXPECT_EQ(FMath::Wrap(12, 0, 10), 2);
    EXPECT_EQ(FMath::Wrap(-3, 0, 10), 7);
    // The upper bound is kept rather than wrapped to 0, so both ends belong to the range.
    EXPECT_EQ(FMath::Wrap(10, 0, 10), 10);
    EXPECT_DOUBLE_EQ(FMath::Wrap(370.0, 0.0, 360.0), 10.0);
    // This is nearly 2.8 billion turns away, so subtracting one turn at a time would be
    // impractical. The remainder is -280, and adding 360 gives 80.
    EXPECT_DOUBLE_EQ(FMath::Wrap(-1e12, 0.0, 360.0), 80.0);

    EXPECT_EQ(FMath::GridSnap(149.0, 100.0), 100.0);
    EXPECT_EQ(FMath::GridSnap(151.0, 100.0), 200.0);
    EXPECT_EQ(FMath::GridSnap(-149.0, 100.0), -100.0);
    // A zero grid means no snapping, which also avoids dividing by zero.
    EXPECT_EQ(FMath::GridSnap(7.0, 0.0), 7.0);

    EXPECT_EQ(FMath::SmoothStep(0.0, 1.0, -1.0), 0.0);
    EXPECT_EQ(FMath::SmoothStep(0.0, 1.0, 0.5), 0.5);
    EXPECT_EQ(FMath::SmoothStep(0.0, 1.0, 1.0), 1.0);
    EXPECT_EQ(FMath::DivideAndRoundUp(10, 3), 4);
    EXPECT_TRUE(FMath::IsPowerOfTwo(64u));
    EXPECT_FALSE(FMath::IsPowerOfTwo(65u));
}

TEST(CoreMathScalar, LinesSegmentsPlanesAndBoxesMeetWhereExpected)
{
    const FVector A(0, 0, 0);
    const FVector B(10, 0, 0);
    // The projection falls before A and is held there. The point comes first in this call but last
    // in ClosestPointOnLine, where the result may lie beyond B.
    EXPECT_EQ(FMath::ClosestPointOnSegment(FVector(-5, 3, 0), A, B), A);
    EXPECT_EQ(FMath::ClosestPointOnSegment(FVector(15, 3, 0), A, B), B);
    EXPECT_TRUE(VectorsNear(FMath::ClosestPointOnSegment(FVector(4, 3, 0), A, B), FVector(4, 0, 0)));
    EXPECT_TRUE(VectorsNear(FMath::ClosestPointOnLine(A, B, FVector(15, 3, 0)), FVector(15, 0, 0)));
    EXPECT_DOUBLE_EQ(FMath::PointDistToSegment(FVector(13, 4, 0), A, B), 5.0);
    FVector Closest;
    // The direction has length 5, so it has to be normalised before projecting. The nearest point
    // comes back through the last argument.
    EXPECT_DOUBLE_EQ(FMath::PointDistToLine(FVector(-3, 0, 4), FVector(5, 0, 0), A, Closest), 4.0);
    EXPECT_TRUE(VectorsNear(Closest, FVector(-3, 0, 0)));

    const FPlane Floor(FVector(0, 0, 50), FVector(0, 0, 1));
    // Z falls from 100 to 0 and the plane is at 50, so the hit is the midpoint.
    EXPECT_TRUE(VectorsNear(FMath::LinePlaneIntersection(FVector(0, 0, 100), FVector(10, 20, 0), Floor),
                            FVector(5, 10, 50)));
    EXPECT_TRUE(VectorsNear(FMath::RayPlaneIntersection(FVector(1, 2, 150), FVector(0, 0, -1), Floor),
                            FVector(1, 2, 50)));

    const FBox Box(FVector(-1, -1, -1), FVector(1, 1, 1));
    // The last argument is End - Start, not a unit vector; keep the three in step when adding
    // cases.
    EXPECT_TRUE(FMath::LineBoxIntersection(Box, FVector(-5, 0, 0), FVector(5, 0, 0), FVector(10, 0, 0)));
    EXPECT_FALSE(FMath::LineBoxIntersection(Box, FVector(-5, 2, 0), FVector(5, 2, 0), FVector(10, 0, 0)));
    EXPECT_FALSE(FMath::LineBoxIntersection(Box, FVector(-5, 0, 0), FVector(-3, 0, 0), FVector(2, 0, 0)));
    // A segment that starts inside the box counts as a hit.
    EXPECT_TRUE(FMath::LineBoxIntersection(Box, FVector(0, 0, 0), FVector(0, 0, 9), FVector(0, 0, 9)));
    EXPECT_TRUE(FMath::LineBoxIntersection(Box, FVector(-3, -3, 0), FVector(3, 3, 0), FVector(6, 6, 0)));
    // The segment's own bounds overlap the box, but along it Y = X + 3, so at X = -1 it is already
    // at Y = 2. A test of bounds alone would report a hit.
    EXPECT_FALSE(FMath::LineBoxIntersection(Box, FVector(-3, 0, 0), FVector(1, 4, 0), FVector(4, 4, 0)));

    // Touching counts: the nearest box point (1, 0, 0) is exactly one radius away.
    EXPECT_TRUE(FMath::SphereAABBIntersection(FVector(2, 0, 0), 1.0, Box));
    // The nearest edge is about 1.414 away, more than radius 1 but less than the 1.5 used next.
    EXPECT_FALSE(FMath::SphereAABBIntersection(FVector(2, 2, 0), 1.0, Box));
    EXPECT_TRUE(FMath::SphereAABBIntersection(FSphere(FVector(2, 2, 0), 1.5), Box));
    EXPECT_TRUE(FMath::LineSphereIntersection(FVector(-10, 0, 0), FVector(1, 0, 0), 20.0, FVector(0, 0, 0), 2.0));
    // The sphere's near side is 8 units along the line, beyond this length of 5.
    EXPECT_FALSE(FMath::LineSphereIntersection(FVector(-10, 0, 0), FVector(1, 0, 0), 5.0, FVector(0, 0, 0), 2.0));
}

TEST(CoreMathScalar, VectorHelpersHandleShortAndDegenerateVectors)
{
    // Too short to give a reliable direction, so the result is zero instead of a division by a
    // tiny length.
    EXPECT_EQ(FVector(1e-5, 0, 0).GetSafeNormal(), FVector::ZeroVector);
    EXPECT_TRUE(VectorsNear(FVector(0, 3, 4).GetSafeNormal(), FVector(0, 0.6, 0.8)));
    EXPECT_TRUE(VectorsNear(FVector(3, 4, 9).GetSafeNormal2D(), FVector(0.6, 0.8, 0)));
    FVector Tiny(1e-6, 0, 0);
    // Failure is reported through the return value and the vector keeps its contents.
    EXPECT_FALSE(Tiny.Normalize());
    EXPECT_EQ(Tiny, FVector(1e-6, 0, 0));
    EXPECT_TRUE(FVector(1e-5, -1e-5, 0).IsNearlyZero());
    EXPECT_FALSE(FVector(2e-4, 0, 0).IsNearlyZero());

    EXPECT_TRUE(VectorsNear(FVector(30, 40, 0).GetClampedToMaxSize(10), FVector(6, 8, 0)));
    EXPECT_EQ(FVector(3, 4, 0).GetClampedToMaxSize(10), FVector(3, 4, 0));
    EXPECT_TRUE(VectorsNear(FVector(30, 40, 99).GetClampedToMaxSize2D(10), FVector(6, 8, 99)));
    EXPECT_TRUE(VectorsNear(FVector(3, 4, 0).GetClampedToSize(10, 20), FVector(6, 8, 0)));
    // A zero vector has no direction to stretch along, so the minimum size cannot be applied.
    EXPECT_EQ(FVector(0, 0, 0).GetClampedToSize(10, 20), FVector::ZeroVector);

    // Reflection is V - 2 * (V . N) * N: the dot product is -2, so Y becomes -2 + 4 = 2.
    EXPECT_EQ(FVector(1, -2, 3).MirrorByVector(FVector(0, 1, 0)), FVector(1, 2, 3));
    EXPECT_TRUE(VectorsNear(FVector(2, 2, 0).ProjectOnTo(FVector(3, 0, 0)), FVector(2, 0, 0)));
    EXPECT_TRUE(VectorsNear(FVector::VectorPlaneProject(FVector(1, 2, 3), FVector(0, 0, 1)), FVector(1, 2, 0)));
    EXPECT_DOUBLE_EQ(FVector::PointPlaneDist(FVector(0, 0, 7), FVector(0, 0, 2), FVector(0, 0, 1)), 5.0);
    EXPECT_NEAR(FVector(0, -1, 0).HeadingAngle(), -UE_DOUBLE_HALF_PI, 1e-12);
    // Z is ignored; with it the dot product would be -5 rather than 0.
    EXPECT_NEAR(FVector(1, 0, 5).CosineAngle2D(FVector(0, 2, -1)), 0.0, 1e-12);
    EXPECT_TRUE(VectorsNear(FVector(1, 0, 0).RotateAngleAxis(90, FVector(0, 0, 1)), FVector(0, 1, 0)));
    // A zero component counts as positive.
    EXPECT_EQ(FVector(-1, 0, 2).GetSignVector(), FVector(-1, 1, 1));
    EXPECT_EQ(FVector(-9, 4, 2).BoundToCube(5), FVector(-5, 4, 2));
    // Infinity is reported too, despite the name.
    EXPECT_TRUE(FVector(0, std::numeric_limits<double>::infinity(), 0).ContainsNaN());
    EXPECT_EQ(FVector::Dist2D(FVector(0, 0, 100), FVector(3, 4, -100)), 5.0);
    EXPECT_TRUE(VectorsNear(FVector(FVector2D(1, 2), 3) ^ FVector(0, 0, 1), FVector(2, -1, 0)));

    EXPECT_TRUE(FVector2D(3, 4).GetRotated(90).Equals(FVector2D(-4, 3), 1e-12));
    EXPECT_EQ(FVector2D(3, 4).Size(), 5.0);
    EXPECT_EQ(FVector2D(1e-5, 0).GetSafeNormal(), FVector2D::ZeroVector);
}

TEST(CoreMathScalar, HashesFollowEquality)
{
    // 0.0 and -0.0 compare equal, so they must hash alike or map lookups would miss. Hashing the
    // raw bits would break this.
    EXPECT_EQ(GetTypeHash(FVector(0.0, 1, 2)), GetTypeHash(FVector(-0.0, 1, 2)));
    EXPECT_NE(GetTypeHash(FVector(1, 2, 3)), GetTypeHash(FVector(3, 2, 1)));
    EXPECT_EQ(GetTypeHash(FIntVector(4, 5, 6)), GetTypeHash(FIntVector(4, 5, 6)));
    EXPECT_NE(GetTypeHash(FIntVector(4, 5, 6)), GetTypeHash(FIntVector(6, 5, 4)));
    EXPECT_NE(GetTypeHash(FIntVector(1, 0, 0)), GetTypeHash(FIntVector(0, 1, 0)));
    EXPECT_NE(GetTypeHash(FIntPoint(1, 2)), GetTypeHash(FIntPoint(2, 1)));
    EXPECT_EQ(FIntVector(7, -3, 2) * 2 - FIntVector(1, 1, 1), FIntVector(13, -7, 3));
    // Integer division truncates towards zero, so -7 / 2 is -3, not -4.
    EXPECT_EQ(FIntVector(-7, 7, 0) / 2, FIntVector(-3, 3, 0));
    EXPECT_EQ(FVector(FIntVector(1, -2, 3)), FVector(1, -2, 3));
}
