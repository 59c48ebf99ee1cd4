/*
 * Holds the larger FMath routines: stepping values towards a target, mapping between ranges,
 * closest-point and intersection tests, and the cone sampling used for random directions. Vector
 * interpolation and segment projection are templates shared by the 2D and 3D entry points. Most
 * geometry functions reduce to a parameter along a line, and they differ in whether it is clamped.
 * The functions keep no state between calls, so an interpolation advances only when the caller
 * feeds the result back in as Current.
 */
#include "Math/UnrealMath.h"

#include "Math/RandomDirections.h"

namespace
{
// The 2D and 3D vector interpolations share these.
template <typename TVec>
TVec InterpTo(const TVec& Current, const TVec& Target, float DeltaTime, float InterpSpeed)
{
    // A speed of zero or less means no smoothing: jump straight to the target.
    if (InterpSpeed <= 0.f)
    {
        return Target;
    }
    const TVec Dist = Target - Current;
    // Each step covers a fraction of what is left, so without this snap the value would keep
    // creeping towards Target.
    if (Dist.SizeSquared() < UE_KINDA_SMALL_NUMBER)
    {
        return Target;
    }
    // With DeltaTime 0.1 and speed 5 the step is half the gap: 0 towards 10 gives 5, then 7.5. The
    // clamp stops a long frame from overshooting.
    const TVec DeltaMove = Dist * FMath::Clamp<float>(DeltaTime * InterpSpeed, 0.f, 1.f);
    return Current + DeltaMove;
}

// Moves at a fixed speed in units per second instead of easing out. Speed 100 over 0.1 s moves 10
// units, or lands on Target if it is no farther than that. Zero speed holds Current, where
// InterpTo would jump.
template <typename TVec>
TVec InterpConstantTo(const TVec& Current, const TVec& Target, float DeltaTime, float InterpSpeed)
{
    const TVec Delta = Target - Current;
    const double DeltaM = Delta.Size();
    const double MaxStep = InterpSpeed * DeltaTime;
    if (DeltaM > MaxStep)
    {
        if (MaxStep > 0.0)
        {
            // DeltaM is greater than a positive MaxStep here, so the division cannot be by zero.
            const TVec DeltaN = Delta / DeltaM;
            return Current + DeltaN * MaxStep;
        }
        return Current;
    }
    return Target;
}

// Projects the point on the segment and compares dot products before dividing. For (0, 0) to (10,
// 0) and point (3, 4), Dot1 is 30 and Dot2 is 100, which gives (3, 0).
template <typename TVec>
TVec ClosestPointOnSegmentOf(const TVec& Point, const TVec& StartPoint, const TVec& EndPoint)
{
    const TVec Segment = EndPoint - StartPoint;
    const TVec VectToPoint = Point - StartPoint;

    const double Dot1 = VectToPoint | Segment;
    // Also catches a segment of zero length, whose Dot1 is 0, so the division further down has a
    // positive divisor.
    if (Dot1 <= 0)
    {
        return StartPoint;
    }
    const double Dot2 = Segment | Segment;
    if (Dot2 <= Dot1)
    {
        return EndPoint;
    }
    return StartPoint + Segment * (Dot1 / Dot2);
}
}

// ---- Interpolation ----

FVector FMath::VInterpTo(const FVector& Current, const FVector& Target, float DeltaTime, float InterpSpeed)
{
    return InterpTo(Current, Target, DeltaTime, InterpSpeed);
}

FVector FMath::VInterpConstantTo(const FVector& Current, const FVector& Target, float DeltaTime, float InterpSpeed)
{
    return InterpConstantTo(Current, Target, DeltaTime, InterpSpeed);
}

FVector2D FMath::Vector2DInterpTo(const FVector2D& Current, const FVector2D& Target, float DeltaTime,
                                  float InterpSpeed)
{
    return InterpTo(Current, Target, DeltaTime, InterpSpeed);
}

FVector2D FMath::Vector2DInterpConstantTo(const FVector2D& Current, const FVector2D& Target, float DeltaTime,
                                          float InterpSpeed)
{
    return InterpConstantTo(Current, Target, DeltaTime, InterpSpeed);
}

// A zero time step changes nothing (the frame's value is already set); otherwise each axis
// moves along its normalised difference, so 170 -> -170 goes through 180.
FRotator FMath::RInterpTo(const FRotator& Current, const FRotator& Target, float DeltaTime, float InterpSpeed)
{
    // Tested before the speed, so a zero time step holds Current even when the speed asks for a
    // jump.
    if (DeltaTime == 0.f || Current == Target)
    {
        return Current;
    }
    if (InterpSpeed <= 0.f)
    {
        return Target;
    }
    // From yaw 170 to -170 the raw difference is -340, which normalises to 20, the short way.
    const FRotator Delta = (Target - Current).GetNormalized();
    if (Delta.IsNearlyZero())
    {
        return Target;
    }
    const FRotator DeltaMove = Delta * FMath::Clamp<float>(DeltaTime * InterpSpeed, 0.f, 1.f);
    return (Current + DeltaMove).GetNormalized();
}

// Each axis is limited on its own, so axes with different distances arrive at different times. At
// speed 90 and 0.1 s the limit is 9 degrees: yaw 170 towards -170 goes to 179, then -172, then
// -170.
FRotator FMath::RInterpConstantTo(const FRotator& Current, const FRotator& Target, float DeltaTime,
                                  float InterpSpeed)
{
    if (DeltaTime == 0.f || Current == Target)
    {
        return Current;
    }
    if (InterpSpeed <= 0.f)
    {
        return Target;
    }
    const float DeltaInterpSpeed = InterpSpeed * DeltaTime;
    const FRotator DeltaMove = (Target - Current).GetNormalized();
    FRotator Result = Current;
    Result.Pitch += FMath::Clamp<double>(DeltaMove.Pitch, -DeltaInterpSpeed, DeltaInterpSpeed);
    Result.Yaw += FMath::Clamp<double>(DeltaMove.Yaw, -DeltaInterpSpeed, DeltaInterpSpeed);
    Result.Roll += FMath::Clamp<double>(DeltaMove.Roll, -DeltaInterpSpeed, DeltaInterpSpeed);
    return Result.GetNormalized();
}

// Blends along the rotation's arc by the clamped fraction rather than axis by axis. Unlike
// RInterpTo, a speed of zero or less returns Target even when DeltaTime is 0.
FQuat FMath::QInterpTo(const FQuat& Current, const FQuat& Target, float DeltaTime, float InterpSpeed)
{
    if (InterpSpeed <= 0.f || Current.Equals(Target))
    {
        return Target;
    }
    return FQuat::Slerp(Current, Target, FMath::Clamp<float>(InterpSpeed * DeltaTime, 0.f, 1.f));
}

FLinearColor FMath::CInterpTo(const FLinearColor& Current, const FLinearColor& Target, float DeltaTime,
                              float InterpSpeed)
{
    if (InterpSpeed <= 0.f)
    {
        return Target;
    }
    // The same easing as InterpTo, but here FLinearColor::Dist decides when to snap to Target.
    if (FLinearColor::Dist(Target, Current) < UE_KINDA_SMALL_NUMBER)
    {
        return Target;
    }
    const FLinearColor DeltaMove = (Target - Current) * FMath::Clamp<float>(DeltaTime * InterpSpeed, 0.f, 1.f);
    return Current + DeltaMove;
}

// Turns by at most DeltaRate degrees per call, with no time scaling, along the shorter way round.
// From 350 to 10 at rate 15, the way up is 20 degrees, so the result is 365, returned as 5.
float FMath::FixedTurn(float InCurrent, float InDesired, float DeltaRate)
{
    if (DeltaRate == 0.f)
    {
        return ClampAxis(InCurrent);
    }
    if (DeltaRate >= 360.f)
    {
        return ClampAxis(InDesired);
    }

    float Result = ClampAxis(InCurrent);
    InCurrent = Result;
    InDesired = ClampAxis(InDesired);
    // Only the size of the rate counts; the direction comes from the two angles.
    const float Rate = Abs(DeltaRate);
    if (InCurrent > InDesired)
    {
        // At exactly 180 degrees apart this test fails and the turn goes through the wrap: 180 to
        // 0 climbs through 270, and 0 to 180 descends through it.
        if (InCurrent - InDesired < 180.f)
        {
            Result -= Min(InCurrent - InDesired, Rate);
        }
        else
        {
            Result += Min(InDesired + 360.f - InCurrent, Rate);
        }
    }
    else
    {
        if (InDesired - InCurrent < 180.f)
        {
            Result += Min(InDesired - InCurrent, Rate);
        }
        else
        {
            Result -= Min(InCurrent + 360.f - InDesired, Rate);
        }
    }
    return ClampAxis(Result);
}

// ---- Ranges ----

double FMath::GetRangePct(const FVector2D& Range, double Value)
{
    return GetRangePct(Range.X, Range.Y, Value);
}

float FMath::GetRangePct(const FVector2f& Range, float Value)
{
    return GetRangePct(Range.X, Range.Y, Value);
}

double FMath::GetRangeValue(const FVector2D& Range, double Pct)
{
    // Pct is not limited here, so values outside 0 to 1 extrapolate beyond the range.
    return Lerp(Range.X, Range.Y, Pct);
}

float FMath::GetRangeValue(const FVector2f& Range, float Pct)
{
    return Lerp(Range.X, Range.Y, Pct);
}

double FMath::GetMappedRangeValueClamped(const FVector2D& InputRange, const FVector2D& OutputRange, double Value)
{
    // Clamping the fraction rather than the output lets OutputRange run downwards. Mapping 15 from
    // 0..10 to 100..200 gives a fraction of 1.5, clamped to 1, hence 200.
    const double ClampedPct = Clamp(GetRangePct(InputRange, Value), 0.0, 1.0);
    return GetRangeValue(OutputRange, ClampedPct);
}

float FMath::GetMappedRangeValueClamped(const FVector2f& InputRange, const FVector2f& OutputRange, float Value)
{
    const float ClampedPct = Clamp(GetRangePct(InputRange, Value), 0.0f, 1.0f);
    return GetRangeValue(OutputRange, ClampedPct);
}

double FMath::GetMappedRangeValueUnclamped(const FVector2D& InputRange, const FVector2D& OutputRange, double Value)
{
    // Without the clamp, 15 mapped from 0..10 to 100..200 gives 250.
    return GetRangeValue(OutputRange, GetRangePct(InputRange, Value));
}

float FMath::GetMappedRangeValueUnclamped(const FVector2f& InputRange, const FVector2f& OutputRange, float Value)
{
    return GetRangeValue(OutputRange, GetRangePct(InputRange, Value));
}

// ---- Geometry ----

double FMath::PointDistToLine(const FVector& Point, const FVector& Direction, const FVector& Origin,
                              FVector& OutClosestPoint)
{
    // Direction may have any length. A zero one gives a zero SafeDir, so the closest point becomes
    // Origin and the result is the distance to it.
    const FVector SafeDir = Direction.GetSafeNormal();
    OutClosestPoint = Origin + (SafeDir * ((Point - Origin) | SafeDir));
    return (OutClosestPoint - Point).Size();
}

double FMath::PointDistToLine(const FVector& Point, const FVector& Direction, const FVector& Origin)
{
    FVector ClosestPoint;
    return PointDistToLine(Point, Direction, Origin, ClosestPoint);
}

FVector FMath::ClosestPointOnSegment(const FVector& Point, const FVector& StartPoint, const FVector& EndPoint)
{
    return ClosestPointOnSegmentOf(Point, StartPoint, EndPoint);
}

FVector2D FMath::ClosestPointOnSegment2D(const FVector2D& Point, const FVector2D& StartPoint,
                                         const FVector2D& EndPoint)
{
    return ClosestPointOnSegmentOf(Point, StartPoint, EndPoint);
}

double FMath::PointDistToSegmentSquared(const FVector& Point, const FVector& StartPoint, const FVector& EndPoint)
{
    // Leaves out the square root, which is enough for comparing distances; compare against a
    // squared limit.
    return (Point - ClosestPointOnSegment(Point, StartPoint, EndPoint)).SizeSquared();
}

double FMath::PointDistToSegment(const FVector& Point, const FVector& StartPoint, const FVector& EndPoint)
{
    return Sqrt(PointDistToSegmentSquared(Point, StartPoint, EndPoint));
}

FVector FMath::ClosestPointOnLine(const FVector& LineStart, const FVector& LineEnd, const FVector& Point)
{
    const FVector LineDir = LineEnd - LineStart;
    const double LengthSquared = LineDir.SizeSquared();
    // The two points coincide, so there is no direction to project on and the divisor would be
    // about zero.
    if (LengthSquared < UE_SMALL_NUMBER)
    {
        return LineStart;
    }
    // T is not clamped, so the answer can lie beyond either end. For a line from 0 to 10 on X and
    // a point at X = 15, T is 1.5 and the result stays at 15, where ClosestPointOnSegment would
    // stop at 10.
    const double T = ((Point - LineStart) | LineDir) / LengthSquared;
    return LineStart + LineDir * T;
}

FVector FMath::ClosestPointOnInfiniteLine(const FVector& LineStart, const FVector& LineEnd, const FVector& Point)
{
    return ClosestPointOnLine(LineStart, LineEnd, Point);
}

FVector FMath::LinePlaneIntersection(const FVector& Point1, const FVector& Point2, const FVector& PlaneOrigin,
                                     const FVector& PlaneNormal)
{
    // The normal's length cancels out, so it need not be a unit vector, but the line must not be
    // parallel to the plane or the divisor is 0. From Z = 10 to Z = 0 with the plane at Z = 4, the
    // factor is -6 / -10 = 0.6. It is not limited to the span between the points.
    return Point1 + (Point2 - Point1) * (((PlaneOrigin - Point1) | PlaneNormal) / ((Point2 - Point1) | PlaneNormal));
}

FVector FMath::LinePlaneIntersection(const FVector& Point1, const FVector& Point2, const FPlane& Plane)
{
    // The same ratio, with Plane.W as the dot product of the normal and a point on the plane.
    return Point1 + (Point2 - Point1) * ((Plane.W - (Point1 | Plane.GetNormal())) / ((Point2 - Point1) | Plane.GetNormal()));
}

double FMath::RayPlaneIntersectionParam(const FVector& RayOrigin, const FVector& RayDirection, const FPlane& Plane)
{
    const FVector PlaneNormal = Plane.GetNormal();
    // This point lies on the plane only when the normal has unit length.
    const FVector PlaneOrigin = PlaneNormal * Plane.W;
    // Measured in multiples of RayDirection, so it is a distance only for a unit direction. A
    // negative value means the plane lies behind the origin.
    return ((PlaneOrigin - RayOrigin) | PlaneNormal) / (RayDirection | PlaneNormal);
}

FVector FMath::RayPlaneIntersection(const FVector& RayOrigin, const FVector& RayDirection, const FPlane& Plane)
{
    return RayOrigin + RayDirection * RayPlaneIntersectionParam(RayOrigin, RayDirection, Plane);
}

bool FMath::LineBoxIntersection(const FBox& Box, const FVector& Start, const FVector& End, const FVector& StartToEnd)
{
    // Callers testing one segment against many boxes can compute the reciprocal once and use the
    // other overload.
    return LineBoxIntersection(Box, Start, End, StartToEnd, StartToEnd.Reciprocal());
}

// Slab test: the segment's parameter interval [0, 1] clipped against each axis's slab.
bool FMath::LineBoxIntersection(const FBox& Box, const FVector& Start, const FVector& End, const FVector& StartToEnd,
                                const FVector& OneOverStartToEnd)
{
    // Starting from 0 and 1 limits the test to the segment itself, and a segment that begins
    // inside the box counts as a hit.
    double TEnter = 0.0;
    double TExit = 1.0;
    for (int32 Axis = 0; Axis < 3; ++Axis)
    {
        const double S = Start[Axis];
        // With no movement on this axis there is nothing to divide by: the segment is either
        // outside the slab throughout or not limited by it.
        if (StartToEnd[Axis] == 0.0)
        {
            if (S < Box.Min[Axis] || S > Box.Max[Axis])
            {
                return false;
            }
            continue;
        }
        double T0 = (Box.Min[Axis] - S) * OneOverStartToEnd[Axis];
        double T1 = (Box.Max[Axis] - S) * OneOverStartToEnd[Axis];
        // Moving in the negative direction meets Max first. From 10 with a delta of -10 against a
        // slab of 2..4, T0 is 0.8 and T1 is 0.6, so they trade places.
        if (T0 > T1)
        {
            std::swap(T0, T1);
        }
        TEnter = Max(TEnter, T0);
        TExit = Min(TExit, T1);
        // Strictly greater, so a segment that only touches a corner or face still counts.
        if (TEnter > TExit)
        {
            return false;
        }
    }
    return true;
}

bool FMath::LineSphereIntersection(const FVector& Start, const FVector& Dir, double Length, const FVector& Origin,
                                   double Radius)
{
    const FVector EO = Start - Origin;
    // Dir must have unit length: V is then the distance along it to the point nearest the centre,
    // and Disc is the squared radius less the squared miss distance.
    const double V = Dir | (Origin - Start);
    const double Disc = Radius * Radius - ((EO | EO) - V * V);
    if (Disc >= 0.0)
    {
        // Only the nearer crossing is tested, so a start inside the sphere returns false. With the
        // centre 10 ahead and radius 2 the crossing is at 8: Length 8 gives 1 and hits, Length 5
        // gives 1.6 and misses.
        const double Time = (V - Sqrt(Disc)) / Length;
        return Time >= 0.0 && Time <= 1.0;
    }
    return false;
}

// Adds up the squared overshoot per axis; an axis within its bounds adds nothing, so a point
// inside gives 0. For a box of 0..1 and point (2, -3, 0.5) the sum is 1 + 9 = 10.
double FMath::ComputeSquaredDistanceFromBoxToPoint(const FVector& Mins, const FVector& Maxs, const FVector& Point)
{
    double DistSquared = 0.0;
    for (int32 Axis = 0; Axis < 3; ++Axis)
    {
        if (Point[Axis] < Mins[Axis])
        {
            DistSquared += Square(Point[Axis] - Mins[Axis]);
        }
        else if (Point[Axis] > Maxs[Axis])
        {
            DistSquared += Square(Point[Axis] - Maxs[Axis]);
        }
    }
    return DistSquared;
}

bool FMath::SphereAABBIntersection(const FVector& SphereCenter, double RadiusSquared, const FBox& AABB)
{
    // Takes the radius already squared, and a sphere that just touches the box counts as
    // intersecting.
    return ComputeSquaredDistanceFromBoxToPoint(AABB.Min, AABB.Max, SphereCenter) <= RadiusSquared;
}

bool FMath::SphereAABBIntersection(const FSphere& Sphere, const FBox& AABB)
{
    return SphereAABBIntersection(Sphere.Center, Square(Sphere.W), AABB);
}

bool FMath::PointBoxIntersection(const FVector& Point, const FBox& Box)
{
    return Box.IsInsideOrOn(Point);
}

FVector FMath::GetReflectionVector(const FVector& Direction, const FVector& SurfaceNormal)
{
    // Normalised because the formula needs a unit normal; a zero normal leaves Direction
    // unchanged. (1, 0, -1) off a surface facing up becomes (1, 0, 1).
    const FVector SafeNormal = SurfaceNormal.GetSafeNormal();
    return Direction - 2.0 * (Direction | SafeNormal) * SafeNormal;
}

// ---- Random directions ----

FVector ZDRandomDirections::ConeDirection(const FVector& Dir, float Theta, float Phi)
{
    // The cone's own frame: its X axis along Dir, Y perpendicular to it.
    const FMatrix DirMat = FRotationMatrix(Dir.Rotation());
    const FVector DirZ = DirMat.GetScaledAxis(EAxis::X);
    const FVector DirY = DirMat.GetScaledAxis(EAxis::Y);

    // RotateAngleAxis takes degrees, hence the conversion. The tilt must come first: turning Dir
    // about itself changes nothing, so in the other order Theta would be lost.
    FVector Result = Dir.RotateAngleAxis(Phi * 180.f / UE_PI, DirY);
    Result = Result.RotateAngleAxis(Theta * 180.f / UE_PI, DirZ);
    return Result.GetSafeNormal();
}

FVector ZDRandomDirections::CircularCone(const FVector& Dir, float ConeHalfAngleRad, float RandU, float RandV)
{
    const float Theta = 2.f * UE_PI * RandU;
    float Phi = FMath::Acos((2.f * RandV) - 1.f);
    // The half angle must be above zero, which VRandCone checks before calling. RandV 0.5 gives
    // Phi 1.571; with a half angle of 0.5 the remainder is about 0.071.
    Phi = FMath::Fmod(Phi, ConeHalfAngleRad);
    return ConeDirection(Dir, Theta, Phi);
}

FVector ZDRandomDirections::EllipticalCone(const FVector& Dir, float HorizontalConeHalfAngleRad,
                                           float VerticalConeHalfAngleRad, float RandU, float RandV)
{
    const float Theta = 2.f * UE_PI * RandU;
    float Phi = FMath::Acos((2.f * RandV) - 1.f);
    // The ellipse's radius at angle Theta, Theta 0 being the vertical half axis.
    const float InvRadiusSquared = FMath::Square(FMath::Cos(Theta) / VerticalConeHalfAngleRad) +
                                   FMath::Square(FMath::Sin(Theta) / HorizontalConeHalfAngleRad);
    // Theta 0 gives the vertical half angle and a quarter turn the horizontal one. When the two
    // are equal the result matches CircularCone. Both are divisors above, so neither may be zero.
    const float ConeHalfAngleRad = FMath::Sqrt(1.f / InvRadiusSquared);
    Phi = FMath::Fmod(Phi, ConeHalfAngleRad);
    return ConeDirection(Dir, Theta, Phi);
}
