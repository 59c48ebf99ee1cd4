/*
 * Hands out the hit's actor and component as raw pointers from its stored handles.
 */
#include "Engine/HitResult.h"
#include "GameFramework/Actor.h"
#include "Components/PrimitiveComponent.h"

AActor* FHitResult::GetActor() const
{
    return HitActor.Get();
}

UPrimitiveComponent* FHitResult::GetComponent() const
{
    return Component.Get();
}
