#include "Components/PrimitiveComponent.h"
#include "Engine/World.h"

// Placeholder bodies until the collision scene is wired in: no collision objects exist,
// moves never block.

void UPrimitiveComponent::RecreatePhysicsState()
{
}

void UPrimitiveComponent::UpdateCollisionSettings()
{
}

void UPrimitiveComponent::SendPhysicsTransform()
{
}

void UPrimitiveComponent::DestroyPhysicsState()
{
}

bool UPrimitiveComponent::MoveComponentImpl(const FVector& Delta, const FQuat& NewRotation, bool bSweep,
                                            FHitResult* OutHit, ETeleportType Teleport)
{
    return Super::MoveComponentImpl(Delta, NewRotation, false, OutHit, Teleport);
}
