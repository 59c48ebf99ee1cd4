#pragma once

// Conversions between engine maths and Bullet's (single precision) maths.

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "Math/Quat.h"
#include "Math/Vector.h"

inline btVector3 ToBt(const FVector& V)
{
    return btVector3(btScalar(V.X), btScalar(V.Y), btScalar(V.Z));
}

inline btQuaternion ToBt(const FQuat& Q)
{
    btQuaternion Result(btScalar(Q.X), btScalar(Q.Y), btScalar(Q.Z), btScalar(Q.W));
    const btScalar LengthSquared = Result.length2();
    // Callers pass unit rotations; a zero quaternion (unset) means no rotation.
    if (LengthSquared < btScalar(1e-12))
    {
        return btQuaternion::getIdentity();
    }
    return Result / btSqrt(LengthSquared);
}

inline FVector ToEngine(const btVector3& V)
{
    return FVector(V.x(), V.y(), V.z());
}

inline FQuat ToEngine(const btQuaternion& Q)
{
    return FQuat(Q.x(), Q.y(), Q.z(), Q.w());
}
