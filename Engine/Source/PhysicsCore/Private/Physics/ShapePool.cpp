/*
 * Reduces shapes to size keys and keeps one Bullet shape per distinct key. Acquire and Release
 * count the objects using an entry, while Borrow hands out the shape uncounted. NumUnused follows
 * the entries whose count is 0, including ones just created for Borrow, and Release drops them all
 * once there are too many. A borrowed pointer must therefore not be kept across a Release.
 */
#include "Physics/ShapePool.h"

#include <algorithm>
#include <bit>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

namespace
{
// Unused shapes are kept for reuse (a rebuild destroys and recreates boxes of the same sizes)
// until there are this many.
constexpr int32 MaxUnusedShapes = 1024;

// Bullet's default box margin, kept inside the extent; thinner boxes get a thinner margin.
constexpr float BoxMargin = 0.04f;

std::unique_ptr<btConvexShape> MakeBulletShape(const FShapeKey& Key)
{
    switch (Key.Type)
    {
    case EPhysShapeType::Box:
    {
        auto Box = std::make_unique<btBoxShape>(btVector3(Key.A, Key.B, Key.C));
        Box->setMargin(std::min({BoxMargin, Key.A, Key.B, Key.C}));
        return Box;
    }
    case EPhysShapeType::Capsule:
        // Bullet takes the distance between the cap centres, not the full height: radius 30 and
        // half height 90 give 120.
        return std::make_unique<btCapsuleShapeZ>(Key.A, 2.0f * (Key.B - Key.A));
    case EPhysShapeType::Sphere:
        return std::make_unique<btSphereShape>(Key.A);
    }
    return nullptr;
}
}

FShapeKey FShapeKey::FromShape(const FPhysShape& Shape)
{
    FShapeKey Key;
    Key.Type = Shape.Type;
    switch (Shape.Type)
    {
    case EPhysShapeType::Box:
        Key.A = std::max(float(Shape.HalfExtent.X), 0.0f);
        Key.B = std::max(float(Shape.HalfExtent.Y), 0.0f);
        Key.C = std::max(float(Shape.HalfExtent.Z), 0.0f);
        break;
    case EPhysShapeType::Capsule:
        Key.A = std::max(Shape.Radius, 0.0f);
        // Keeps the cylinder length from going negative in MakeBulletShape; a half height below
        // the radius yields a sphere-like capsule.
        Key.B = std::max(Shape.HalfHeight, Key.A);
        break;
    case EPhysShapeType::Sphere:
        Key.A = std::max(Shape.Radius, 0.0f);
        break;
    }
    // One key for +0 and -0.
    Key.A += 0.0f;
    Key.B += 0.0f;
    Key.C += 0.0f;
    return Key;
}

namespace
{
uint64 MixBits(uint64 Value)
{
    Value = (Value ^ (Value >> 30)) * 0xBF58476D1CE4E5B9ull;
    Value = (Value ^ (Value >> 27)) * 0x94D049BB133111EBull;
    return Value ^ (Value >> 31);
}
}

size_t FShapeKeyHash::operator()(const FShapeKey& Key) const
{
    // Hashes the raw float bits, whereas operator== treats +0 and -0 as equal, so keys need the
    // zero clean-up done in FromShape.
    const uint64 First = uint64(std::bit_cast<uint32>(Key.A)) | (uint64(std::bit_cast<uint32>(Key.B)) << 32);
    const uint64 Second = uint64(std::bit_cast<uint32>(Key.C)) | (uint64(Key.Type) << 32);
    return size_t(MixBits(First ^ MixBits(Second)));
}

FShapePool::FEntry& FShapePool::FindOrCreate(const FShapeKey& Key)
{
    auto [It, bInserted] = Shapes.try_emplace(Key);
    if (bInserted)
    {
        It->second.Shape = MakeBulletShape(Key);
        // A new entry starts with RefCount 0 and counts as unused until Acquire takes it.
        ++NumUnused;
    }
    return It->second;
}

FPooledShape* FShapePool::Acquire(const FShapeKey& Key)
{
    FEntry& Entry = FindOrCreate(Key);
    if (Entry.RefCount++ == 0)
    {
        --NumUnused;
    }
    return &Entry;
}

void FShapePool::Release(FPooledShape* Entry)
{
    if (!Entry || Entry->RefCount <= 0)
    {
        return;
    }
    // NumUnused grows only when the last user leaves. The trim can free the entry just released,
    // so the caller must drop its pointer.
    if (--Entry->RefCount == 0 && ++NumUnused > MaxUnusedShapes)
    {
        TrimUnused();
    }
}

btConvexShape* FShapePool::Borrow(const FShapeKey& Key)
{
    return FindOrCreate(Key).Shape.get();
}

void FShapePool::TrimUnused()
{
    std::erase_if(Shapes, [](const auto& Pair) { return Pair.second.RefCount == 0; });
    NumUnused = 0;
}
