/*
 * Moves a component through the world and deals with what blocks it. Position changes go through
 * MoveUpdatedComponent; SafeMoveUpdatedComponent adds a push out of geometry and one retry, and
 * SlideAlongSurface spends what a blocked move has left along the wall, using TwoWallAdjust when
 * it meets a second one. UpdatedComponent is what moves, while UpdatedPrimitive, the same object
 * seen as a primitive, supplies the collision shape; SetUpdatedComponent must set both. The pawn
 * variant keeps no input itself and passes requests on to PawnOwner.
 */
#include "GameFramework/MovementComponent.h"
#include "Components/PrimitiveComponent.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "GameFramework/Controller.h"
#include "GameFramework/NavMovementComponent.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PawnMovementComponent.h"
#include "WorldCollision.h"

namespace
{
// The world's gravity; the engine's default physics setting.
constexpr float WorldGravityZ = -980.0f;
// A depenetration moves this much beyond the overlap, and the free-spot check before an
// unswept push-out uses a shape grown by the inflation, so the result is clear of the surface.
constexpr float PenetrationPullbackDistance = 0.125f;
constexpr float PenetrationOverlapCheckInflation = 0.1f;

// Grows a shape on all sides: a capsule of radius 34 and half height 88 becomes 34.1 and 88.1 for
// 0.1. Shapes without a case here come back at their old size.
FCollisionShape Inflated(const FCollisionShape& Shape, float Inflation)
{
    switch (Shape.ShapeType)
    {
    case ECollisionShape::Box: return FCollisionShape::MakeBox(Shape.HalfExtent + double(Inflation));
    case ECollisionShape::Sphere: return FCollisionShape::MakeSphere(Shape.Radius + Inflation);
    case ECollisionShape::Capsule: return FCollisionShape::MakeCapsule(Shape.Radius + Inflation, Shape.HalfHeight + Inflation);
    default: return Shape;
    }
}
}

UMovementComponent::UMovementComponent()
{
    PrimaryComponentTick.bCanEverTick = true;
}

// The cast gives null for a component that is not a primitive. Such a component can still be
// moved, but ResolvePenetration then gives up at once.
void UMovementComponent::SetUpdatedComponent(USceneComponent* NewUpdatedComponent)
{
    UpdatedComponent = NewUpdatedComponent;
    UpdatedPrimitive = Cast<UPrimitiveComponent>(NewUpdatedComponent);
}

void UMovementComponent::OnRegister()
{
    Super::OnRegister();
    // A component assigned before registration is kept; the owner's root is only the fallback.
    if (!UpdatedComponent && bAutoRegisterUpdatedComponent)
    {
        if (AActor* OwnerActor = GetOwner())
        {
            SetUpdatedComponent(OwnerActor->GetRootComponent());
        }
    }
}

float UMovementComponent::GetGravityZ() const
{
    return WorldGravityZ;
}

void UMovementComponent::StopMovementImmediately()
{
    Velocity = FVector::ZeroVector;
    // Must follow the reset, since it copies Velocity to the component that others read.
    UpdateComponentVelocity();
}

void UMovementComponent::UpdateComponentVelocity()
{
    if (UpdatedComponent)
    {
        UpdatedComponent->ComponentVelocity = Velocity;
    }
}

bool UMovementComponent::MoveUpdatedComponent(const FVector& Delta, const FQuat& NewRotation, bool bSweep,
                                              FHitResult* OutHit, ETeleportType Teleport)
{
    // With nothing to move, the hit is still filled in as a full, unblocked move (Time 1), so
    // callers can read it without checking the component first.
    if (!UpdatedComponent)
    {
        if (OutHit)
        {
            *OutHit = FHitResult(1.0f);
        }
        return false;
    }
    return UpdatedComponent->MoveComponent(Delta, NewRotation, bSweep, OutHit, MOVECOMP_NoFlags, Teleport);
}

bool UMovementComponent::SafeMoveUpdatedComponent(const FVector& Delta, const FQuat& NewRotation, bool bSweep,
                                                  FHitResult& OutHit, ETeleportType Teleport)
{
    bool bMoved = MoveUpdatedComponent(Delta, NewRotation, bSweep, &OutHit, Teleport);
    // The first attempt fills OutHit, which supplies both the push direction and the trace ends
    // for ResolvePenetration. The retry overwrites it, so the caller sees the hit of the last
    // attempt. There is one retry only, and none when the push-out failed.
    if (OutHit.bStartPenetrating && ResolvePenetration(GetPenetrationAdjustment(OutHit), OutHit, NewRotation))
    {
        bMoved = MoveUpdatedComponent(Delta, NewRotation, bSweep, &OutHit, Teleport);
    }
    return bMoved;
}

FVector UMovementComponent::GetPenetrationAdjustment(const FHitResult& Hit) const
{
    if (!Hit.bStartPenetrating)
    {
        return FVector::ZeroVector;
    }
    // A start in penetration can report no depth; the pullback then stands in for it, so the push
    // is never just zero length for that reason. Depth 2 gives 2.125 along the normal, depth 0
    // gives 0.25.
    const float Depth = Hit.PenetrationDepth > 0.0f ? Hit.PenetrationDepth : PenetrationPullbackDistance;
    return Hit.Normal * double(Depth + PenetrationPullbackDistance);
}

// Tries the cheapest way out first and returns true as soon as one attempt has moved the
// component. Hit is the caller's blocked move and is left unchanged here, because the last attempt
// needs its trace ends.
bool UMovementComponent::ResolvePenetration(const FVector& Adjustment, const FHitResult& Hit, const FQuat& NewRotation)
{
    if (Adjustment.IsZero() || !UpdatedPrimitive)
    {
        return false;
    }
    // Tests the place where the push would end, with the rotation the move wants, so the unswept
    // move below does not land in other geometry.
    if (!OverlapTest(Hit.TraceStart + Adjustment, NewRotation, PenetrationOverlapCheckInflation))
    {
        MoveUpdatedComponent(Adjustment, NewRotation, false, nullptr, ETeleportType::TeleportPhysics);
        bJustTeleported = true;
        return true;
    }
    // Not free there: sweep out as far as possible, then try the combined way out of two
    // surfaces, then the adjustment plus the attempted move.
    FHitResult SweepOutHit(1.0f);
    bool bMoved = MoveUpdatedComponent(Adjustment, NewRotation, true, &SweepOutHit, ETeleportType::TeleportPhysics);
    if (!bMoved && SweepOutHit.bStartPenetrating)
    {
        const FVector SecondAdjustment = GetPenetrationAdjustment(SweepOutHit);
        const FVector Combined = Adjustment + SecondAdjustment;
        // An equal second adjustment means the same surface again, and adding it would only double
        // the push. Two different ones, such as (0.25, 0, 0) and (0, 0, 0.25), combine to (0.25,
        // 0, 0.25), which leads out of both.
        if (SecondAdjustment != Adjustment && !Combined.IsZero())
        {
            bMoved = MoveUpdatedComponent(Combined, NewRotation, true, nullptr, ETeleportType::TeleportPhysics);
        }
    }
    if (!bMoved)
    {
        const FVector MoveDelta = Hit.TraceEnd - Hit.TraceStart;
        if (!MoveDelta.IsZero())
        {
            bMoved = MoveUpdatedComponent(Adjustment + MoveDelta, NewRotation, true, nullptr,
                                          ETeleportType::TeleportPhysics);
        }
    }
    // Or-ed in, so a failed attempt does not clear a flag set earlier.
    bJustTeleported |= bMoved;
    return bMoved;
}

// True means something blocks at Location. False also comes back when there is no world, primitive
// or shape to test, and ResolvePenetration takes that as room to move.
bool UMovementComponent::OverlapTest(const FVector& Location, const FQuat& RotationQuat, float Inflation) const
{
    FCollisionShape Shape;
    const UWorld* World = GetWorld();
    if (!World || !UpdatedPrimitive || !UpdatedPrimitive->GetCollisionShape(Shape))
    {
        return false;
    }
    static const FName OverlapTag(TEXT("MovementOverlap"));
    // The owner is ignored, or the actor's own components could block it. The primitive's channel
    // and responses are passed along so that the test agrees with what it collides with.
    const FCollisionQueryParams Params(OverlapTag, false, GetOwner());
    FCollisionResponseParams Response;
    Response.CollisionResponse = UpdatedPrimitive->GetCollisionResponseToChannels();
    return World->OverlapBlockingTestByChannel(Location, RotationQuat, UpdatedPrimitive->GetCollisionObjectType(),
                                               Inflated(Shape, Inflation), Params, Response);
}

FVector UMovementComponent::ComputeSlideVector(const FVector& Delta, float Time, const FVector& Normal,
                                               const FHitResult& Hit) const
{
    // Removes the part of Delta that goes into the surface and scales the rest. On a floor with
    // normal (0, 0, 1), Delta (10, 0, -10) and Time 0.5 give (5, 0, 0).
    return FVector::VectorPlaneProject(Delta, Normal) * double(Time);
}

// Time is the share of Delta still to be spent, usually 1 minus the time of the hit. The result is
// the share of the slide that was made, from 0 to 1, not a distance.
float UMovementComponent::SlideAlongSurface(const FVector& Delta, float Time, const FVector& Normal, FHitResult& Hit,
                                            bool bHandleImpact)
{
    if (!Hit.bBlockingHit)
    {
        return 0.0f;
    }
    // Copied because Normal may refer to Hit.Normal, which the next move overwrites.
    const FVector OldHitNormal = Normal;
    FVector SlideDelta = ComputeSlideVector(Delta, Time, Normal, Hit);
    // A move straight into the surface leaves no slide, so nothing is applied.
    if ((SlideDelta | Delta) <= 0.0)
    {
        return 0.0f;
    }
    const FQuat Rotation = UpdatedComponent->GetComponentQuat();
    SafeMoveUpdatedComponent(SlideDelta, Rotation, true, Hit);
    const float FirstHitPercent = Hit.Time;
    float PercentTimeApplied = FirstHitPercent;
    if (Hit.IsValidBlockingHit())
    {
        if (bHandleImpact)
        {
            // Reported before TwoWallAdjust rewrites SlideDelta, so the handler gets the slide
            // that hit.
            HandleImpact(Hit, FirstHitPercent * Time, SlideDelta);
        }
        TwoWallAdjust(SlideDelta, Hit, OldHitNormal);
        // Only a second move of some length that does not turn back.
        if (!SlideDelta.IsNearlyZero(1e-3) && (SlideDelta | Delta) > 0.0)
        {
            SafeMoveUpdatedComponent(SlideDelta, Rotation, true, Hit);
            // The second move covers only what the first left. A first hit at 0.4 and a second at
            // 0.5 give 0.5 * 0.6 = 0.3, so 0.7 in all.
            const float SecondHitPercent = Hit.Time * (1.0f - FirstHitPercent);
            PercentTimeApplied += SecondHitPercent;
            if (bHandleImpact && Hit.bBlockingHit)
            {
                HandleImpact(Hit, SecondHitPercent * Time, SlideDelta);
            }
        }
    }
    return FMath::Clamp(PercentTimeApplied, 0.0f, 1.0f);
}

// Takes the slide that was blocked and replaces it with what is left of it, already scaled by 1 -
// Hit.Time. The caller must not scale it again.
void UMovementComponent::TwoWallAdjust(FVector& OutDelta, const FHitResult& Hit, const FVector& OldHitNormal) const
{
    const FVector DesiredDir = OutDelta;
    const FVector HitNormal = Hit.Normal;
    if ((OldHitNormal | HitNormal) <= 0.0)
    {
        // A corner of 90 degrees or less: along the crease.
        const FVector CreaseDir = (HitNormal ^ OldHitNormal).GetSafeNormal();
        // With normals (1, 0, 0) and (0, 1, 0), a slide of (0, -6, 8) hit at 0.25 keeps its Z part
        // times 0.75: (0, 0, 6). Directly opposed walls have no crease; the direction is then zero
        // and so is the result, which ends the slide.
        OutDelta = CreaseDir * ((OutDelta | CreaseDir) * (1.0 - double(Hit.Time)));
        if ((DesiredDir | OutDelta) < 0.0)
        {
            OutDelta = -OutDelta;
        }
        return;
    }
    OutDelta = ComputeSlideVector(OutDelta, 1.0f - Hit.Time, HitNormal, Hit);
    // Turning back would make the mover jitter between the walls, so it stops instead.
    if ((OutDelta | DesiredDir) <= 0.0)
    {
        OutDelta = FVector::ZeroVector;
    }
    else if (FMath::Abs((HitNormal | OldHitNormal) - 1.0) < UE_KINDA_SMALL_NUMBER)
    {
        // The same wall again after sliding along it (float noise): nudge off it.
        OutDelta += HitNormal * 0.01;
    }
}

UNavMovementComponent::UNavMovementComponent()
{
}

UPawnMovementComponent::UPawnMovementComponent()
{
}

void UPawnMovementComponent::SetUpdatedComponent(USceneComponent* NewUpdatedComponent)
{
    // Runs first so the base pointers are set. PawnOwner becomes null for a null component or an
    // owner that is not a pawn, and the input methods below then do nothing or return zero.
    Super::SetUpdatedComponent(NewUpdatedComponent);
    PawnOwner = NewUpdatedComponent ? Cast<APawn>(NewUpdatedComponent->GetOwner()) : nullptr;
}

void UPawnMovementComponent::AddInputVector(FVector WorldVector, bool bForce)
{
    if (PawnOwner)
    {
        PawnOwner->AddMovementInput(WorldVector, 1.0f, bForce);
    }
}

FVector UPawnMovementComponent::GetPendingInputVector() const
{
    return PawnOwner ? PawnOwner->GetPendingMovementInputVector() : FVector::ZeroVector;
}

FVector UPawnMovementComponent::GetLastInputVector() const
{
    return PawnOwner ? PawnOwner->GetLastMovementInputVector() : FVector::ZeroVector;
}

// Empties the pawn's pending input, so a second call without new input in between returns zero;
// GetPendingInputVector reads without clearing.
FVector UPawnMovementComponent::ConsumeInputVector()
{
    return PawnOwner ? PawnOwner->ConsumeMovementInputVector() : FVector::ZeroVector;
}

bool UPawnMovementComponent::IsMoveInputIgnored() const
{
    const AController* Controller = PawnOwner ? PawnOwner->GetController() : nullptr;
    return Controller && Controller->IsMoveInputIgnored();
}
