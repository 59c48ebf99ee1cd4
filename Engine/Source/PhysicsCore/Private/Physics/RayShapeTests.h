#pragma once

// Exact segment tests against the scene's primitives, in the primitive's frame.
// A segment From + t Delta (t in 0..1) hits a shape when it enters it (Time, entry normal), or
// when it starts inside it (bStartInside, Time 0, no normal). A segment that starts on the
// surface heading out does not hit it.

#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

struct FRayShapeHit
{
    btScalar Time = 1;
    btVector3 Normal = btVector3(0, 0, 0);
    bool bStartInside = false;
};

bool RayHitBox(const btVector3& From, const btVector3& Delta, const btVector3& HalfExtent, FRayShapeHit& OutHit);
bool RayHitSphere(const btVector3& From, const btVector3& Delta, const btVector3& Center, btScalar Radius, FRayShapeHit& OutHit);
// Capsule along Z, segment half length HalfSegment (half height minus radius).
bool RayHitCapsule(const btVector3& From, const btVector3& Delta, btScalar Radius, btScalar HalfSegment, FRayShapeHit& OutHit);
