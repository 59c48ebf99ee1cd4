/*
 * Finds the fraction of Delta at which a segment first enters a box, sphere or capsule. The box is
 * solved by clipping the segment against one slab per axis, the round shapes by a quadratic whose
 * smaller root is the entry. The sphere and capsule tests rule out a start inside before they call
 * EnterSphere, which relies on that. OutHit is written only when the result is true.
 */
#include "Physics/RayShapeTests.h"

#include <cmath>
#include <initializer_list>

namespace
{
// Below this a direction component counts as parallel to a slab.
constexpr btScalar ParallelEpsilon = btScalar(1e-12);

bool StartInside(FRayShapeHit& OutHit)
{
    OutHit.Time = 0;
    OutHit.Normal = btVector3(0, 0, 0);
    OutHit.bStartInside = true;
    return true;
}

// Entry time into a sphere for a start point outside it (Offset = From - Center).
bool EnterSphere(const btVector3& Offset, const btVector3& Delta, btScalar Radius, btScalar& OutTime)
{
    const btScalar A = Delta.length2();
    const btScalar B = Offset.dot(Delta);
    const btScalar C = Offset.length2() - Radius * Radius;
    // With the start outside, C is not negative, so the sphere can only be entered while moving
    // towards its centre, which is B < 0. A is a squared length, so this also keeps a zero Delta
    // from reaching the division below.
    if (A <= ParallelEpsilon || B >= 0)
    {
        return false;
    }
    const btScalar Discriminant = B * B - A * C;
    if (Discriminant < 0)
    {
        return false;
    }
    // Offset (-5, 0, 0), Delta (10, 0, 0) and Radius 1 give A 100, B -50, C 24 and discriminant
    // 100, so Time is (50 - 10) / 100 = 0.4, at x = -1.
    const btScalar Time = (-B - btSqrt(Discriminant)) / A;
    if (Time < 0 || Time > 1)
    {
        return false;
    }
    OutTime = Time;
    return true;
}
}

bool RayHitBox(const btVector3& From, const btVector3& Delta, const btVector3& HalfExtent, FRayShapeHit& OutHit)
{
    btScalar Enter = -BT_LARGE_FLOAT;
    btScalar Exit = BT_LARGE_FLOAT;
    int EnterAxis = -1;
    btScalar EnterSign = 0;
    for (int Axis = 0; Axis < 3; ++Axis)
    {
        const btScalar Origin = From[Axis];
        const btScalar Direction = Delta[Axis];
        const btScalar Extent = HalfExtent[Axis];
        if (std::fabs(Direction) <= ParallelEpsilon)
        {
            // A parallel segment is either outside this slab for its whole length or not limited
            // by it at all.
            if (Origin < -Extent || Origin > Extent)
            {
                return false;
            }
            continue;
        }
        const btScalar Inverse = btScalar(1) / Direction;
        btScalar Near = (-Extent - Origin) * Inverse;
        btScalar Far = (Extent - Origin) * Inverse;
        // Entering through the face the segment approaches: -X face when moving +X, and so on.
        btScalar Sign = -1;
        // Moving towards negative reaches the positive face first. Origin 5, Direction -10 and
        // Extent 1 give Near 0.6 and Far 0.4; after the swap the entry is 0.4 with normal +1.
        if (Near > Far)
        {
            const btScalar Swap = Near;
            Near = Far;
            Far = Swap;
            Sign = 1;
        }
        // The box is entered once the last slab is entered, so the largest Near wins. On a tie, at
        // an edge or corner, the lower axis keeps the normal.
        if (Near > Enter)
        {
            Enter = Near;
            EnterAxis = Axis;
            EnterSign = Sign;
        }
        if (Far < Exit)
        {
            Exit = Far;
        }
        if (Enter > Exit)
        {
            return false;
        }
    }
    // Exit 0 is a start on a face heading out, which misses. A start on a face heading in has
    // Enter 0 and is a normal hit at Time 0.
    if (Exit <= 0 || Enter > 1)
    {
        return false;
    }
    // No entry face or an entry before the start: the segment starts inside.
    if (EnterAxis < 0 || Enter < 0)
    {
        return StartInside(OutHit);
    }
    OutHit.bStartInside = false;
    OutHit.Time = Enter;
    OutHit.Normal = btVector3(0, 0, 0);
    OutHit.Normal[EnterAxis] = EnterSign;
    return true;
}

bool RayHitSphere(const btVector3& From, const btVector3& Delta, const btVector3& Center, btScalar Radius, FRayShapeHit& OutHit)
{
    const btVector3 Offset = From - Center;
    // The strict comparison leaves a start exactly on the surface to EnterSphere, which reports
    // Time 0 when heading in.
    if (Offset.length2() < Radius * Radius)
    {
        return StartInside(OutHit);
    }
    btScalar Time = 0;
    if (!EnterSphere(Offset, Delta, Radius, Time))
    {
        return false;
    }
    OutHit.bStartInside = false;
    OutHit.Time = Time;
    OutHit.Normal = (Offset + Delta * Time) / Radius;
    return true;
}

bool RayHitCapsule(const btVector3& From, const btVector3& Delta, btScalar Radius, btScalar HalfSegment, FRayShapeHit& OutHit)
{
    // The nearest point on the capsule's core segment; the start is inside when it is closer to
    // that point than Radius.
    const btScalar Clamped = From.z() < -HalfSegment ? -HalfSegment : (From.z() > HalfSegment ? HalfSegment : From.z());
    if ((From - btVector3(0, 0, Clamped)).length2() < Radius * Radius)
    {
        return StartInside(OutHit);
    }

    // Starting outside the capsule, its first entry is the earliest entry into one of its parts:
    // the side of the cylinder between the caps, or either end sphere.
    bool bHit = false;
    btScalar BestTime = BT_LARGE_FLOAT;
    btVector3 BestNormal(0, 0, 0);

    const btScalar A = Delta.x() * Delta.x() + Delta.y() * Delta.y();
    const btScalar B = From.x() * Delta.x() + From.y() * Delta.y();
    const btScalar C = From.x() * From.x() + From.y() * From.y() - Radius * Radius;
    // The side is solved in XY alone. A segment along Z has A near 0 and can enter only through a
    // cap.
    if (A > ParallelEpsilon && B < 0)
    {
        const btScalar Discriminant = B * B - A * C;
        if (Discriminant >= 0)
        {
            const btScalar Time = (-B - btSqrt(Discriminant)) / A;
            const btScalar Z = From.z() + Delta.z() * Time;
            // The quadratic describes an endless cylinder, so an entry beyond the cap centres is
            // dropped and left to the end spheres.
            if (Time >= 0 && Time <= 1 && Z >= -HalfSegment && Z <= HalfSegment)
            {
                bHit = true;
                BestTime = Time;
                const btVector3 Point = From + Delta * Time;
                BestNormal = btVector3(Point.x(), Point.y(), 0) / Radius;
            }
        }
    }
    for (const btScalar CapZ : {-HalfSegment, HalfSegment})
    {
        const btVector3 Center(0, 0, CapZ);
        const btVector3 Offset = From - Center;
        btScalar Time = 0;
        // A sphere surface buried in the body cannot win wrongly: the segment has to enter the
        // capsule before reaching it, so the earliest time is the true entry.
        if (EnterSphere(Offset, Delta, Radius, Time) && Time < BestTime)
        {
            bHit = true;
            BestTime = Time;
            BestNormal = (Offset + Delta * Time) / Radius;
        }
    }
    if (!bHit)
    {
        return false;
    }
    OutHit.bStartInside = false;
    OutHit.Time = BestTime;
    OutHit.Normal = BestNormal;
    return true;
}
