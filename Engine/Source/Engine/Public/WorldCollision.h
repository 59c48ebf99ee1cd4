/*
 * A tagged value that describes the shape of a collision query. The Make functions set the tag and
 * just the sizes that shape uses, leaving the others at zero, and GetExtent reads them back by the
 * tag. A default-constructed shape is a line.
 */
#pragma once

#include "CoreMinimal.h"

namespace ECollisionShape
{
enum Type : uint8
{
    Line,
    Box,
    Sphere,
    Capsule,
};
}

// A query shape in world units. A capsule's half height includes its caps.
struct FCollisionShape
{
    ECollisionShape::Type ShapeType = ECollisionShape::Line;
    FVector HalfExtent = FVector::ZeroVector;
    float Radius = 0.0f;
    float HalfHeight = 0.0f;

    static FCollisionShape MakeBox(const FVector& BoxHalfExtent)
    {
        FCollisionShape Shape;
        Shape.ShapeType = ECollisionShape::Box;
        Shape.HalfExtent = BoxHalfExtent;
        return Shape;
    }
    static FCollisionShape MakeSphere(float SphereRadius)
    {
        FCollisionShape Shape;
        Shape.ShapeType = ECollisionShape::Sphere;
        Shape.Radius = SphereRadius;
        return Shape;
    }
    static FCollisionShape MakeCapsule(float CapsuleRadius, float CapsuleHalfHeight)
    {
        FCollisionShape Shape;
        Shape.ShapeType = ECollisionShape::Capsule;
        Shape.Radius = CapsuleRadius;
        Shape.HalfHeight = CapsuleHalfHeight;
        return Shape;
    }
    bool IsLine() const { return ShapeType == ECollisionShape::Line; }
    bool IsBox() const { return ShapeType == ECollisionShape::Box; }
    bool IsSphere() const { return ShapeType == ECollisionShape::Sphere; }
    bool IsCapsule() const { return ShapeType == ECollisionShape::Capsule; }
    // Half size of the box around the unrotated shape. A capsule of radius 30 and half height 90
    // gives (30, 30, 90), so its long axis is Z; a line gives zero.
    FVector GetExtent() const
    {
        switch (ShapeType)
        {
        case ECollisionShape::Box: return HalfExtent;
        case ECollisionShape::Sphere: return FVector(Radius, Radius, Radius);
        case ECollisionShape::Capsule: return FVector(Radius, Radius, HalfHeight);
        default: return FVector::ZeroVector;
        }
    }
    // True for a line whatever its other fields hold. A box that is flat in one axis only is not
    // nearly zero.
    bool IsNearlyZero() const { return GetExtent().IsNearlyZero(); }
};
