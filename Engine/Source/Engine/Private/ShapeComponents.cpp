/*
 * Stores the unscaled sizes of box, sphere and capsule components and turns them into collision
 * shapes at the component's scale. The setters store a size and rebuild the physics state if the
 * component is registered. Scale is applied on each query, so the stored sizes stay independent of
 * it.
 */
#include "Components/BoxComponent.h"
#include "Components/CapsuleComponent.h"
#include "Components/SphereComponent.h"
#include "Components/ShapeComponent.h"
#include "WorldCollision.h"

UShapeComponent::UShapeComponent()
{
    CastShadow = false;
    bHiddenInGame = true;
}

UBoxComponent::UBoxComponent()
{
}

void UBoxComponent::SetBoxExtent(FVector InBoxExtent, bool bUpdateOverlaps)
{
    BoxExtent = InBoxExtent;
    if (bRegistered)
    {
        RecreatePhysicsState();
    }
}

FVector UBoxComponent::GetScaledBoxExtent() const
{
    // The absolute value keeps extents positive under a mirrored scale: extent (10, 10, 10) at
    // scale (-2, 1, 1) gives (20, 10, 10).
    return BoxExtent * GetComponentScale().GetAbs();
}

bool UBoxComponent::GetCollisionShape(FCollisionShape& OutShape) const
{
    OutShape = FCollisionShape::MakeBox(GetScaledBoxExtent());
    return true;
}

USphereComponent::USphereComponent()
{
}

void USphereComponent::SetSphereRadius(float InSphereRadius, bool bUpdateOverlaps)
{
    SphereRadius = InSphereRadius;
    if (bRegistered)
    {
        RecreatePhysicsState();
    }
}

float USphereComponent::GetScaledSphereRadius() const
{
    // A sphere cannot stretch, so the smallest absolute axis decides: radius 50 at scale (2, -1,
    // 3) stays 50.
    return SphereRadius * float(GetComponentScale().GetAbs().GetMin());
}

bool USphereComponent::GetCollisionShape(FCollisionShape& OutShape) const
{
    OutShape = FCollisionShape::MakeSphere(GetScaledSphereRadius());
    return true;
}

UCapsuleComponent::UCapsuleComponent()
{
}

void UCapsuleComponent::SetCapsuleSize(float InRadius, float InHalfHeight, bool bUpdateOverlaps)
{
    CapsuleRadius = FMath::Max(0.0f, InRadius);
    // Must follow the radius clamp, because the half height may not be less than the final radius:
    // radius 50 with half height 30 stores 50 and 50.
    CapsuleHalfHeight = FMath::Max(CapsuleRadius, InHalfHeight);
    if (bRegistered)
    {
        RecreatePhysicsState();
    }
}

void UCapsuleComponent::SetCapsuleRadius(float Radius, bool bUpdateOverlaps)
{
    // The stored half height can grow here but does not shrink back: with half height 50, radius
    // 80 raises it to 80, and a later radius of 20 leaves it at 80.
    SetCapsuleSize(Radius, CapsuleHalfHeight, bUpdateOverlaps);
}

void UCapsuleComponent::SetCapsuleHalfHeight(float HalfHeight, bool bUpdateOverlaps)
{
    SetCapsuleSize(CapsuleRadius, HalfHeight, bUpdateOverlaps);
}

// Applies the same clamps as SetCapsuleSize but leaves the physics state alone, even on a
// registered component.
void UCapsuleComponent::InitCapsuleSize(float InRadius, float InHalfHeight)
{
    CapsuleRadius = FMath::Max(0.0f, InRadius);
    CapsuleHalfHeight = FMath::Max(CapsuleRadius, InHalfHeight);
}

float UCapsuleComponent::GetShapeScale() const
{
    return float(GetComponentScale().GetAbs().GetMin());
}

float UCapsuleComponent::GetScaledCapsuleRadius() const
{
    return CapsuleRadius * GetShapeScale();
}

float UCapsuleComponent::GetScaledCapsuleHalfHeight() const
{
    return CapsuleHalfHeight * GetShapeScale();
}

void UCapsuleComponent::GetScaledCapsuleSize(float& OutRadius, float& OutHalfHeight) const
{
    OutRadius = GetScaledCapsuleRadius();
    OutHalfHeight = GetScaledCapsuleHalfHeight();
}

bool UCapsuleComponent::GetCollisionShape(FCollisionShape& OutShape) const
{
    OutShape = FCollisionShape::MakeCapsule(GetScaledCapsuleRadius(), GetScaledCapsuleHalfHeight());
    return true;
}
