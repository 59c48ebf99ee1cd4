#pragma once

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "Engine/HitResult.h"
#include "MovementComponent.generated.h"

class USceneComponent;
class UPrimitiveComponent;

// Moves one scene component (by default the owner's root) with swept moves: sliding along what
// it hits and pushing itself out of what it starts inside.
UCLASS(Abstract)
class ENGINE_API UMovementComponent : public UActorComponent
{
    GENERATED_BODY()

public:
    UMovementComponent();

    UPROPERTY()
    TObjectPtr<USceneComponent> UpdatedComponent;

    // UpdatedComponent when it is a primitive (the shape that is swept).
    UPROPERTY()
    TObjectPtr<UPrimitiveComponent> UpdatedPrimitive;

    FVector Velocity = FVector::ZeroVector;

    // Takes the owner's root when nothing was set before registration.
    uint8 bAutoRegisterUpdatedComponent : 1 = true;

    virtual void SetUpdatedComponent(USceneComponent* NewUpdatedComponent);
    void OnRegister() override;

    virtual float GetMaxSpeed() const { return 0.0f; }
    // World gravity (-980) along Z.
    virtual float GetGravityZ() const;
    virtual void StopMovementImmediately();
    virtual bool IsFalling() const { return false; }
    virtual bool IsMovingOnGround() const { return false; }
    virtual bool IsFlying() const { return false; }

    // Publishes Velocity as the updated component's velocity (AActor::GetVelocity).
    virtual void UpdateComponentVelocity();

    bool MoveUpdatedComponent(const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult* OutHit = nullptr,
                              ETeleportType Teleport = ETeleportType::None);
    // As MoveUpdatedComponent, and when the move starts inside something, pushes out and retries.
    bool SafeMoveUpdatedComponent(const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult& OutHit,
                                  ETeleportType Teleport = ETeleportType::None);

    // How far to move to get out of a start penetration.
    virtual FVector GetPenetrationAdjustment(const FHitResult& Hit) const;
    // Moves by Adjustment (unswept when the spot is free, else as far as a sweep allows);
    // true when the component moved.
    virtual bool ResolvePenetration(const FVector& Adjustment, const FHitResult& Hit, const FQuat& NewRotation);

    virtual FVector ComputeSlideVector(const FVector& Delta, float Time, const FVector& Normal,
                                       const FHitResult& Hit) const;
    // Moves the rest of Delta (the fraction Time) along the surface hit; returns the fraction
    // of Time actually applied.
    virtual float SlideAlongSurface(const FVector& Delta, float Time, const FVector& Normal, FHitResult& Hit,
                                    bool bHandleImpact = false);
    // The slide after hitting a second surface: along the crease of both when they meet at
    // 90 degrees or less, else along the new one.
    virtual void TwoWallAdjust(FVector& Delta, const FHitResult& Hit, const FVector& OldHitNormal) const;
    virtual void HandleImpact(const FHitResult& Hit, float TimeSlice = 0.0f, const FVector& MoveDelta = FVector::ZeroVector)
    {
    }

    // Whether the updated component's shape at Location overlaps something it is blocked by.
    bool OverlapTest(const FVector& Location, const FQuat& RotationQuat, float Inflation = 0.0f) const;

protected:
    // Set when the last move was a teleport rather than travel (velocity is not derived from it).
    bool bJustTeleported = false;
};
