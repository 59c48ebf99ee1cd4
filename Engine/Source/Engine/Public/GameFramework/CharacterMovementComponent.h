#pragma once

#include "CoreMinimal.h"
#include "CollisionQueryParams.h"
#include "GameFramework/PawnMovementComponent.h"
#include "CharacterMovementComponent.generated.h"

class ACharacter;
class UCapsuleComponent;

// What is under the capsule: found by a downward sweep of the capsule (or a line trace from its
// centre when the sweep starts inside something).
struct FFindFloorResult
{
    uint8 bBlockingHit : 1 = false;
    uint8 bWalkableFloor : 1 = false;
    uint8 bLineTrace : 1 = false;
    // Gap between the capsule's bottom and the floor (negative inside it).
    float FloorDist = 0.0f;
    float LineDist = 0.0f;
    FHitResult HitResult;

    bool IsWalkableFloor() const { return bBlockingHit && bWalkableFloor; }
    float GetDistanceToFloor() const { return bLineTrace ? LineDist : FloorDist; }
    void Clear() { *this = FFindFloorResult(); }
    void SetFromSweep(const FHitResult& InHit, float InSweepFloorDist, bool bIsWalkableFloor);
    void SetFromLineTrace(const FHitResult& InHit, float InSweepFloorDist, float InLineDist, bool bIsWalkableFloor);
};

struct FStepDownResult
{
    uint8 bComputedFloor : 1 = false;
    FFindFloorResult FloorResult;
};

// Walks, falls and flies a character's capsule. Each tick, after the owner's: the jump request,
// the pawn's movement input as acceleration (length at most 1, scaling the max speed), pending
// impulses and launches, crouch state, then the physics of the movement mode in sub-steps of
// at most MaxSimulationTimeStep. Defaults are the engine's; the game tunes some of them.
UCLASS()
class ENGINE_API UCharacterMovementComponent : public UPawnMovementComponent
{
    GENERATED_BODY()

public:
    UCharacterMovementComponent();

    // Gravity and jumping.
    float GravityScale = 1.0f;
    float JumpZVelocity = 420.0f;
    float JumpOffJumpZFactor = 0.5f;

    // Walking.
    float MaxStepHeight = 45.0f;
    float GroundFriction = 8.0f;
    float MaxWalkSpeed = 600.0f;
    float MaxWalkSpeedCrouched = 300.0f;
    float MinAnalogWalkSpeed = 0.0f;
    float MaxAcceleration = 2048.0f;
    float BrakingDecelerationWalking = 2048.0f;
    float LedgeCheckThreshold = 4.0f;
    uint8 bMaintainHorizontalGroundVelocity : 1 = true;
    uint8 bCanWalkOffLedges : 1 = true;
    uint8 bCanWalkOffLedgesWhenCrouching : 1 = false;

    // Braking: friction x BrakingFrictionFactor plus the mode's deceleration, in sub-steps.
    float BrakingFrictionFactor = 2.0f;
    float BrakingFriction = 0.0f;
    float BrakingSubStepTime = 1.0f / 33.0f;
    uint8 bUseSeparateBrakingFriction : 1 = false;

    // Falling.
    float AirControl = 0.05f;
    float AirControlBoostMultiplier = 2.0f;
    float AirControlBoostVelocityThreshold = 25.0f;
    float FallingLateralFriction = 0.0f;
    float BrakingDecelerationFalling = 0.0f;

    // Flying.
    float MaxFlySpeed = 600.0f;
    float BrakingDecelerationFlying = 0.0f;

    // Crouching: the capsule's half height while crouched.
    float CrouchedHalfHeight = 40.0f;
    uint8 bWantsToCrouch : 1 = false;
    // Crouching and uncrouching keep the capsule's bottom in place (set while walking).
    uint8 bCrouchMaintainsBaseLocation : 1 = false;

    // Simulation.
    float MaxSimulationTimeStep = 0.05f;
    int32 MaxSimulationIterations = 8;
    float MaxDepenetrationWithGeometry = 500.0f;
    float MaxDepenetrationWithPawn = 100.0f;
    float Mass = 100.0f;
    uint8 bOrientRotationToMovement : 1 = false;
    uint8 bRunPhysicsWithNoController : 1 = false;
    uint8 bForceNextFloorCheck : 1 = false;

    EMovementMode MovementMode = MOVE_None;
    uint8 CustomMovementMode = 0;
    EMovementMode DefaultLandMovementMode = MOVE_Walking;

    FFindFloorResult CurrentFloor;

    void SetMovementMode(EMovementMode NewMovementMode, uint8 NewCustomMode = 0);
    bool IsMovingOnGround() const override;
    bool IsFalling() const override;
    bool IsFlying() const override;
    bool IsWalking() const { return IsMovingOnGround(); }
    bool IsCrouching() const override;

    float GetMaxSpeed() const override;
    float GetGravityZ() const override;
    virtual float GetMaxAcceleration() const { return MaxAcceleration; }
    virtual float GetMaxBrakingDeceleration() const;
    virtual float GetMinAnalogSpeed() const;
    FVector GetCurrentAcceleration() const { return Acceleration; }
    float GetAnalogInputModifier() const { return AnalogInputModifier; }

    void SetWalkableFloorAngle(float InWalkableFloorAngle);
    void SetWalkableFloorZ(float InWalkableFloorZ);
    float GetWalkableFloorAngle() const { return WalkableFloorAngle; }
    float GetWalkableFloorZ() const { return WalkableFloorZ; }
    void SetCrouchedHalfHeight(float NewValue) { CrouchedHalfHeight = NewValue; }
    float GetCrouchedHalfHeight() const { return CrouchedHalfHeight; }

    // Velocity changes applied at the next update: a velocity change adds exactly Impulse,
    // otherwise Impulse / Mass.
    virtual void AddImpulse(FVector Impulse, bool bVelocityChange = false);
    virtual void AddForce(FVector Force);
    // Replaces the velocity at the next update and starts falling.
    virtual void Launch(const FVector& LaunchVel);
    virtual bool HandlePendingLaunch();

    virtual bool DoJump(bool bReplayingMoves);
    virtual bool CanAttemptJump() const;

    virtual void Crouch(bool bClientSimulation = false);
    virtual void UnCrouch(bool bClientSimulation = false);
    virtual bool CanCrouchInCurrentState() const;

    void StopMovementImmediately() override;
    void SetUpdatedComponent(USceneComponent* NewUpdatedComponent) override;
    void OnRegister() override;
    void BeginPlay() override;
    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

    ACharacter* GetCharacterOwner() const { return CharacterOwner; }

    // Floor queries.
    virtual void FindFloor(const FVector& CapsuleLocation, FFindFloorResult& OutFloorResult) const;
    // Sweeps a capsule shortened a little (then also narrowed, when it catches a side or starts
    // inside something) down by SweepDistance; falls back to a line trace of LineDistance.
    virtual void ComputeFloorDist(const FVector& CapsuleLocation, float LineDistance, float SweepDistance,
                                  FFindFloorResult& OutFloorResult, float SweepRadius) const;
    virtual bool IsWalkable(const FHitResult& Hit) const;
    virtual bool IsValidLandingSpot(const FVector& CapsuleLocation, const FHitResult& Hit) const;
    bool IsWithinEdgeTolerance(const FVector& CapsuleLocation, const FVector& TestImpactPoint, float CapsuleRadius) const;

    // Velocity from acceleration, friction and braking over DeltaTime.
    virtual void CalcVelocity(float DeltaTime, float Friction, bool bFluid, float BrakingDeceleration);
    virtual void ApplyVelocityBraking(float DeltaTime, float Friction, float BrakingDeceleration);

    FVector ComputeSlideVector(const FVector& Delta, float Time, const FVector& Normal,
                               const FHitResult& Hit) const override;
    float SlideAlongSurface(const FVector& Delta, float Time, const FVector& Normal, FHitResult& Hit,
                            bool bHandleImpact = false) override;
    void TwoWallAdjust(FVector& Delta, const FHitResult& Hit, const FVector& OldHitNormal) const override;
    FVector GetPenetrationAdjustment(const FHitResult& Hit) const override;

protected:
    // One update: jump input, acceleration from the input, then PerformMovement.
    virtual void ControlledCharacterMove(const FVector& InputVector, float DeltaSeconds);
    virtual void PerformMovement(float DeltaSeconds);
    virtual void StartNewPhysics(float DeltaTime, int32 Iterations);
    virtual void PhysWalking(float DeltaTime, int32 Iterations);
    virtual void PhysFalling(float DeltaTime, int32 Iterations);
    virtual void PhysFlying(float DeltaTime, int32 Iterations);
    virtual void OnMovementModeChanged(EMovementMode PreviousMovementMode, uint8 PreviousCustomMode);

    float GetSimulationTimeStep(float RemainingTime, int32 Iterations) const;
    FVector ConstrainInputAcceleration(const FVector& InputAcceleration) const;
    FVector ScaleInputAcceleration(const FVector& InputAcceleration) const;
    float ComputeAnalogInputModifier() const;
    bool IsExceedingMaxSpeed(float MaxSpeed) const;
    void ApplyAccumulatedForces(float DeltaSeconds);
    void ClearAccumulatedForces();
    void UpdateCharacterStateBeforeMovement(float DeltaSeconds);
    void UpdateCharacterStateAfterMovement(float DeltaSeconds);
    void MaintainHorizontalGroundVelocity();

    // Walking.
    void MoveAlongFloor(const FVector& InVelocity, float DeltaSeconds, FStepDownResult* OutStepDownResult);
    FVector ComputeGroundMovementDelta(const FVector& Delta, const FHitResult& RampHit, bool bHitFromLineTrace) const;
    virtual bool CanStepUp(const FHitResult& Hit) const;
    virtual bool StepUp(const FVector& GravDir, const FVector& Delta, const FHitResult& Hit,
                        FStepDownResult* OutStepDownResult = nullptr);
    void AdjustFloorHeight();
    bool CanWalkOffLedges() const;
    FVector GetLedgeMove(const FVector& OldLocation, const FVector& Delta) const;
    bool CheckLedgeDirection(const FVector& OldLocation, const FVector& SideStep) const;
    bool CheckFall(const FVector& Delta, const FVector& OldLocation, float RemainingTime, float TimeTick,
                   int32 Iterations, bool bMustJump);
    void StartFalling(int32 Iterations, float RemainingTime, float TimeTick, const FVector& Delta,
                      const FVector& SubLocation);
    void RevertMove(const FVector& OldLocation, const FFindFloorResult& OldFloor, bool bFailMove);

    // Falling.
    FVector GetFallingLateralAcceleration(float DeltaTime) const;
    float BoostAirControl(float TickAirControl) const;
    FVector LimitAirControl(const FVector& FallAcceleration, const FHitResult& HitResult) const;
    FVector NewFallVelocity(const FVector& InitialVelocity, const FVector& Gravity, float DeltaTime) const;
    FVector HandleSlopeBoosting(const FVector& SlideResult, const FVector& Delta, float Time, const FVector& Normal) const;
    void ProcessLanded(const FHitResult& Hit, float RemainingTime, int32 Iterations);

    // Pushes the capsule out of whatever moved into it since the last update.
    void ResolveStartingPenetration();
    // Kills a character that fell below the world.
    bool CheckStillInWorld();

    bool GetCapsuleSize(float& OutRadius, float& OutHalfHeight) const;
    void MakeQueryParams(FCollisionQueryParams& OutParams, FCollisionResponseParams& OutResponse) const;
    bool FloorSweepTest(FHitResult& OutHit, const FVector& Start, const FVector& End, float Radius,
                        float HalfHeight) const;

    UPROPERTY()
    TObjectPtr<ACharacter> CharacterOwner;

    float WalkableFloorAngle = 44.765f;
    float WalkableFloorZ = 0.71f;
    FVector Acceleration = FVector::ZeroVector;
    float AnalogInputModifier = 0.0f;
    FVector PendingImpulseToApply = FVector::ZeroVector;
    FVector PendingForceToApply = FVector::ZeroVector;
    FVector PendingLaunchVelocity = FVector::ZeroVector;
    // Where the last update left the capsule; anything else means it was teleported since.
    FVector LastUpdateLocation = FVector::ZeroVector;
    bool bHasLastUpdateLocation = false;
};
