#pragma once

// Bullet shapes shared by extent: every box of one size uses one shape, so creating and
// resizing objects costs a lookup, not an allocation.

#include <memory>
#include <unordered_map>

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>

#include "Physics/CollisionTypes.h"

struct FShapeKey
{
    EPhysShapeType Type = EPhysShapeType::Box;
    float A = 0.0f;
    float B = 0.0f;
    float C = 0.0f;

    static FShapeKey FromShape(const FPhysShape& Shape);
    bool operator==(const FShapeKey& Other) const = default;
};

struct FShapeKeyHash
{
    size_t operator()(const FShapeKey& Key) const;
};

// One pooled shape and the number of objects using it.
struct FPooledShape
{
    std::unique_ptr<btConvexShape> Shape;
    int32 RefCount = 0;
};

class FShapePool
{
public:
    // A shape for an object: counted until Release. The entry stays put until released.
    FPooledShape* Acquire(const FShapeKey& Key);
    void Release(FPooledShape* Entry);

    // A shape for the duration of a query: not counted, kept until unused shapes are trimmed.
    btConvexShape* Borrow(const FShapeKey& Key);

    int32 NumShapes() const { return int32(Shapes.size()); }

private:
    using FEntry = FPooledShape;

    FEntry& FindOrCreate(const FShapeKey& Key);
    void TrimUnused();

    std::unordered_map<FShapeKey, FEntry, FShapeKeyHash> Shapes;
    int32 NumUnused = 0;
};
