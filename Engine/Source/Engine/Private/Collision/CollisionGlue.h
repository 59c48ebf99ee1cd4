#pragma once

// Between the engine's collision types and the collision scene's, shared by the primitive and
// world glue. Channels, responses and enable states are numbered alike, so they convert by value.

#include "CoreMinimal.h"
#include "CollisionQueryParams.h"
#include "Engine/HitResult.h"
#include "Physics/CollisionScene.h"
#include "WorldCollision.h"

class AActor;
class UPrimitiveComponent;

namespace CollisionGlue
{
// UPrimitiveComponent::CollisionHandle packs the scene handle; 0 (serial 0) names nothing.
inline FPhysObjectHandle ToPhysHandle(uint64 CollisionHandle)
{
    return FPhysObjectHandle{uint32(CollisionHandle & 0xFFFFFFFFull), uint32(CollisionHandle >> 32)};
}

inline uint64 ToCollisionHandle(FPhysObjectHandle Handle)
{
    return uint64(Handle.Index) | (uint64(Handle.Serial) << 32);
}

inline EPhysChannel ToPhysChannel(ECollisionChannel Channel)
{
    return static_cast<EPhysChannel>(uint8(Channel));
}

inline EPhysEnabled ToPhysEnabled(ECollisionEnabled::Type Enabled)
{
    return static_cast<EPhysEnabled>(uint8(Enabled));
}

FPhysResponses ToPhysResponses(const FCollisionResponseContainer& Responses);
FPhysShape ToPhysShape(const FCollisionShape& Shape);

// Objects carry their actor as the owner id, so ignoring an actor is ignoring an owner.
inline uint64 OwnerIdOf(const AActor* Actor)
{
    return uint64(reinterpret_cast<uintptr_t>(Actor));
}

// A query by channel: the objects' responses to Channel, limited by the query's own responses
// to each object type (all Block unless the caller says otherwise).
FPhysQueryParams MakeQueryParams(ECollisionChannel Channel, const FCollisionQueryParams& Params,
                                 const FCollisionResponseParams& ResponseParam);

// The scene's hit as the engine reports it; Actor and Component come from the object's user data.
void ToHitResult(const FPhysHit& Hit, const FVector& TraceStart, const FVector& TraceEnd, FHitResult& OutHit);

// A swept shape that meets a box at an edge or corner reports, as its impact normal, the face
// there that most opposes the sweep: a capsule stepping down onto a step's edge stands on its
// top, one walking into the edge meets its side.
void SetSweepImpactNormal(const FCollisionScene& Scene, const FPhysHit& Hit, const FVector& SweepDelta,
                          FHitResult& OutHit);

// Where the primitive's collision shape is centred for a component transform (a mesh's box
// may sit off its origin).
FVector CollisionCenterAt(const UPrimitiveComponent& Primitive, const FTransform& ComponentTransform);

// Makes the primitive's collision object now, from its current shape, transform and settings.
void CreateCollisionObject(UPrimitiveComponent& Primitive, FCollisionScene& Scene);

// Whether the primitive takes part in its world's queries: query collision on, the owner's
// actor collision on and the owner not being destroyed (a destroyed actor stops colliding at
// once, though it is freed at the frame's end).
bool CollidesInWorld(const UPrimitiveComponent& Primitive);
}
