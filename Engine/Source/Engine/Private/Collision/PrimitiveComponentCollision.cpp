#include "Components/PrimitiveComponent.h"
#include "Collision/CollisionGlue.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"

// A primitive is one object of its world's collision scene while it is registered, has a
// shape and collides (CollidesInWorld). The object holds the shape in world units (scale
// applied, unit object scale), the owner actor as owner id and the component as user data.

using namespace CollisionGlue;

namespace
{
// The scene of the primitive's world; without bCreate, null until the world has one.
FCollisionScene* SceneOf(const UPrimitiveComponent& Primitive, bool bCreate)
{
    UWorld* World = Primitive.GetWorld();
    if (!World || (!bCreate && !World->HasCollisionScene()))
    {
        return nullptr;
    }
    return &World->GetCollisionScene();
}

bool WantsCollisionObject(const UPrimitiveComponent& Primitive, FCollisionShape& OutShape)
{
    return Primitive.IsRegistered() && CollidesInWorld(Primitive) && Primitive.GetCollisionShape(OutShape) &&
           !OutShape.IsLine();
}

// The primitive's live collision object, or an unset handle.
FPhysObjectHandle ObjectOf(const UPrimitiveComponent& Primitive, FCollisionScene*& OutScene)
{
    OutScene = Primitive.CollisionHandle != 0 ? SceneOf(Primitive, false) : nullptr;
    const FPhysObjectHandle Handle = ToPhysHandle(Primitive.CollisionHandle);
    return OutScene && OutScene->IsValid(Handle) ? Handle : FPhysObjectHandle();
}
}

namespace CollisionGlue
{
FVector CollisionCenterAt(const UPrimitiveComponent& Primitive, const FTransform& ComponentTransform)
{
    if (const UStaticMeshComponent* MeshComponent = Cast<UStaticMeshComponent>(&Primitive))
    {
        if (const UStaticMesh* Mesh = MeshComponent->GetStaticMesh())
        {
            return ComponentTransform.TransformPosition(Mesh->GetBoundingBox().GetCenter());
        }
    }
    return ComponentTransform.GetLocation();
}

void CreateCollisionObject(UPrimitiveComponent& Primitive, FCollisionScene& Scene)
{
    FCollisionShape Shape;
    if (!WantsCollisionObject(Primitive, Shape))
    {
        return;
    }
    FPhysObjectDesc Desc;
    Desc.Shape = ToPhysShape(Shape);
    Desc.Location = CollisionCenterAt(Primitive, Primitive.GetComponentTransform());
    Desc.Rotation = Primitive.GetComponentQuat();
    Desc.ObjectType = ToPhysChannel(Primitive.GetCollisionObjectType());
    Desc.Responses = ToPhysResponses(Primitive.GetCollisionResponseToChannels());
    Desc.Enabled = ToPhysEnabled(Primitive.GetCollisionEnabled());
    Desc.OwnerId = OwnerIdOf(Primitive.GetOwner());
    Desc.UserData = &Primitive;
    Primitive.CollisionHandle = ToCollisionHandle(Scene.CreateObject(Desc));
}

bool CollidesInWorld(const UPrimitiveComponent& Primitive)
{
    // ShouldCollideInWorld with the owner looked up once: every collider registration, resize
    // and collision object creation asks this.
    if (!Primitive.IsQueryCollisionEnabled())
    {
        return false;
    }
    const AActor* OwnerActor = Primitive.GetOwner();
    return !OwnerActor || (OwnerActor->GetActorEnableCollision() && !OwnerActor->IsActorBeingDestroyed());
}
}

void UPrimitiveComponent::RecreatePhysicsState()
{
    FCollisionShape Shape;
    if (!WantsCollisionObject(*this, Shape))
    {
        DestroyPhysicsState();
        return;
    }
    FCollisionScene* Scene = nullptr;
    const FPhysObjectHandle Existing = ObjectOf(*this, Scene);
    if (!Existing.IsSet())
    {
        // Made before the next query, by then at its final place and size.
        if (UWorld* World = GetWorld())
        {
            World->QueueCollisionObject(this);
        }
        return;
    }
    Scene->SetShape(Existing, ToPhysShape(Shape));
    Scene->SetLocationAndRotation(Existing, CollisionCenterAt(*this, ComponentToWorld), GetComponentQuat());
    Scene->SetObjectType(Existing, ToPhysChannel(ObjectType));
    Scene->SetResponses(Existing, ToPhysResponses(Responses));
    Scene->SetEnabled(Existing, ToPhysEnabled(CollisionEnabled));
}

void UPrimitiveComponent::UpdateCollisionSettings()
{
    if (bRegistered)
    {
        RecreatePhysicsState();
    }
}

void UPrimitiveComponent::SendPhysicsTransform()
{
    FCollisionScene* Scene = nullptr;
    const FPhysObjectHandle Handle = ObjectOf(*this, Scene);
    if (!Handle.IsSet())
    {
        return;
    }
    // A scale change resizes the shape; an unchanged shape keeps its pooled one.
    FCollisionShape Shape;
    if (GetCollisionShape(Shape))
    {
        Scene->SetShape(Handle, ToPhysShape(Shape));
    }
    Scene->SetLocationAndRotation(Handle, CollisionCenterAt(*this, ComponentToWorld), GetComponentQuat());
}

void UPrimitiveComponent::DestroyPhysicsState()
{
    if (PendingCollisionIndex != INDEX_NONE)
    {
        if (UWorld* World = GetWorld())
        {
            World->CancelCollisionObject(this);
        }
    }
    if (CollisionHandle == 0)
    {
        return;
    }
    if (FCollisionScene* Scene = SceneOf(*this, false))
    {
        Scene->DestroyObject(ToPhysHandle(CollisionHandle));
    }
    CollisionHandle = 0;
}

// Sweeps this primitive's own shape, ignoring its owner's components; attached children
// follow without being swept.
bool UPrimitiveComponent::MoveComponentImpl(const FVector& Delta, const FQuat& NewRotation, bool bSweep,
                                            FHitResult* OutHit, ETeleportType Teleport)
{
    if (bSweep)
    {
        if (const UWorld* World = GetWorld())
        {
            World->FlushCollisionObjects();
        }
    }
    FCollisionScene* Scene = nullptr;
    const FPhysObjectHandle Handle = bSweep ? ObjectOf(*this, Scene) : FPhysObjectHandle();
    if (!Handle.IsSet() || Delta.IsZero())
    {
        return Super::MoveComponentImpl(Delta, NewRotation, false, OutHit, Teleport);
    }
    const FVector TraceStart = GetComponentLocation();
    const FVector ShapeStart = Scene->GetLocation(Handle);
    FPhysQueryParams Params = Scene->MakeObjectQueryParams(Handle);
    if (const AActor* OwnerActor = GetOwner())
    {
        Params.AddIgnoredOwner(OwnerIdOf(OwnerActor));
    }
    const FPhysMoveResult Result = Scene->SweepMove(Scene->GetScaledShape(Handle), NewRotation, ShapeStart, Delta, Params);
    const FVector Moved = Result.Location - ShapeStart;
    Super::MoveComponentImpl(Moved, NewRotation, false, nullptr, Teleport);
    if (OutHit)
    {
        if (Result.bBlocked)
        {
            ToHitResult(Result.Hit, TraceStart, TraceStart + Delta, *OutHit);
            SetSweepImpactNormal(*Scene, Result.Hit, Delta, *OutHit);
            OutHit->Location = TraceStart + Moved;
        }
        else
        {
            *OutHit = FHitResult(TraceStart, TraceStart + Delta);
        }
    }
    return !(Result.bBlocked && Moved.IsZero());
}
