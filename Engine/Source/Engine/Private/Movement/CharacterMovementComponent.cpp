/*
 * Moves a character's capsule according to its movement mode, input, forces and requests.
 * TickComponent turns input into acceleration and passes control to PerformMovement, which settles
 * overlaps, forces, crouching and launches before StartNewPhysics picks the routine for the mode.
 * Mode changes go through SetMovementMode, which refreshes the floor data and then tells the
 * character. Impulses, forces, launches and the crouch wish wait in members until the next update,
 * so the order of steps there decides which one wins. CalcVelocity and ApplyVelocityBraking work
 * on the shared Velocity, using Acceleration and AnalogInputModifier set earlier in the tick.
 */
#include "GameFramework/CharacterMovementComponent.h"
#include "Components/CapsuleComponent.h"
#include "Engine/World.h"
#include "GameFramework/Character.h"
#include "GameFramework/Controller.h"
#include "Movement/CharacterMovementConstants.h"
#include "WorldCollision.h"

using namespace CharacterMovementConstants;

void FFindFloorResult::SetFromSweep(const FHitResult& InHit, float InSweepFloorDist, bool bIsWalkableFloor)
{
    bBlockingHit = InHit.IsValidBlockingHit();
    bWalkableFloor = bIsWalkableFloor;
    bLineTrace = false;
    FloorDist = InSweepFloorDist;
    LineDist = 0.0f;
    HitResult = InHit;
}

void FFindFloorResult::SetFromLineTrace(const FHitResult& InHit, float InSweepFloorDist, float InLineDist,
                                        bool bIsWalkableFloor)
{
    // The line trace result is kept in the sweep's hit, so sweep-specific data are not lost.
    if (HitResult.bBlockingHit && InHit.bBlockingHit)
    {
        const FHitResult OldHit(HitResult);
        HitResult = InHit;
        // Time, positions and trace ends come from the sweep; the remaining hit data, such as the
        // normals, come from the line trace.
        HitResult.Time = OldHit.Time;
        HitResult.ImpactPoint = OldHit.ImpactPoint;
        HitResult.Location = OldHit.Location;
        HitResult.TraceStart = OldHit.TraceStart;
        HitResult.TraceEnd = OldHit.TraceEnd;
        bLineTrace = true;
        FloorDist = InSweepFloorDist;
        LineDist = InLineDist;
        bWalkableFloor = bIsWalkableFloor;
    }
}

UCharacterMovementComponent::UCharacterMovementComponent()
{
    NavAgentProps.bCanJump = true;
    NavAgentProps.bCanWalk = true;
    NavAgentProps.bCanFly = true;
}

void UCharacterMovementComponent::SetUpdatedComponent(USceneComponent* NewUpdatedComponent)
{
    Super::SetUpdatedComponent(NewUpdatedComponent);
    // The cast gives null when the pawn is not an ACharacter, which is why later code tests
    // CharacterOwner.
    CharacterOwner = Cast<ACharacter>(PawnOwner);
}

void UCharacterMovementComponent::OnRegister()
{
    Super::OnRegister();
    // Repeats the assignment at registration if the earlier one found no character.
    if (!CharacterOwner && UpdatedComponent)
    {
        SetUpdatedComponent(UpdatedComponent);
    }
}

void UCharacterMovementComponent::BeginPlay()
{
    Super::BeginPlay();
    // A mode chosen before play begins is kept; only MOVE_None is replaced by the default.
    if (MovementMode == MOVE_None && CharacterOwner)
    {
        SetMovementMode(DefaultLandMovementMode);
    }
}

// -- Modes -------------------------------------------------------------------------------------

void UCharacterMovementComponent::SetMovementMode(EMovementMode NewMovementMode, uint8 NewCustomMode)
{
    // The custom number counts only for MOVE_Custom. Zeroing it first lets the comparison below
    // treat walking with a leftover number as plain walking, so no false change is announced.
    if (NewMovementMode != MOVE_Custom)
    {
        NewCustomMode = 0;
    }
    if (MovementMode == NewMovementMode && CustomMovementMode == NewCustomMode)
    {
        return;
    }
    const EMovementMode PreviousMovementMode = MovementMode;
    const uint8 PreviousCustomMode = CustomMovementMode;
    // The new mode is stored before the notification, because handlers such as the character's
    // ResetJumpState ask IsFalling and must see the new answer.
    MovementMode = NewMovementMode;
    CustomMovementMode = NewCustomMode;
    OnMovementModeChanged(PreviousMovementMode, PreviousCustomMode);
}

void UCharacterMovementComponent::OnMovementModeChanged(EMovementMode PreviousMovementMode, uint8 PreviousCustomMode)
{
    if (MovementMode == MOVE_Walking || MovementMode == MOVE_NavWalking)
    {
        // Walking keeps horizontal velocity and starts from the floor under it.
        Velocity.Z = 0.0;
        // Tells Crouch and UnCrouch to keep the capsule's bottom in place. Off the ground they
        // keep its centre instead.
        bCrouchMaintainsBaseLocation = true;
        if (UpdatedComponent)
        {
            FindFloor(UpdatedComponent->GetComponentLocation(), CurrentFloor);
            AdjustFloorHeight();
        }
    }
    else
    {
        CurrentFloor.Clear();
        bCrouchMaintainsBaseLocation = false;
        if (MovementMode == MOVE_Falling && CharacterOwner)
        {
            CharacterOwner->Falling();
        }
    }
    if (CharacterOwner)
    {
        // Comes last, so the character sees the velocity and floor data already matched to the new
        // mode.
        CharacterOwner->OnMovementModeChanged(PreviousMovementMode, PreviousCustomMode);
    }
}

bool UCharacterMovementComponent::IsMovingOnGround() const
{
    return (MovementMode == MOVE_Walking || MovementMode == MOVE_NavWalking) && UpdatedComponent;
}

bool UCharacterMovementComponent::IsFalling() const
{
    return MovementMode == MOVE_Falling && UpdatedComponent;
}

bool UCharacterMovementComponent::IsFlying() const
{
    return MovementMode == MOVE_Flying && UpdatedComponent;
}

bool UCharacterMovementComponent::IsCrouching() const
{
    return CharacterOwner && CharacterOwner->bIsCrouched;
}

float UCharacterMovementComponent::GetMaxSpeed() const
{
    switch (MovementMode)
    {
    case MOVE_Walking:
    case MOVE_NavWalking: return IsCrouching() ? MaxWalkSpeedCrouched : MaxWalkSpeed;
    // Falling uses the full walking speed even while crouched.
    case MOVE_Falling: return MaxWalkSpeed;
    case MOVE_Flying: return MaxFlySpeed;
    default: return 0.0f;
    }
}

float UCharacterMovementComponent::GetGravityZ() const
{
    return Super::GetGravityZ() * GravityScale;
}

float UCharacterMovementComponent::GetMaxBrakingDeceleration() const
{
    switch (MovementMode)
    {
    case MOVE_Walking:
    case MOVE_NavWalking: return BrakingDecelerationWalking;
    case MOVE_Falling: return BrakingDecelerationFalling;
    case MOVE_Flying: return BrakingDecelerationFlying;
    default: return 0.0f;
    }
}

float UCharacterMovementComponent::GetMinAnalogSpeed() const
{
    return IsMovingOnGround() ? MinAnalogWalkSpeed : 0.0f;
}

void UCharacterMovementComponent::SetWalkableFloorAngle(float InWalkableFloorAngle)
{
    // The angle and its cosine are two forms of one limit and must change together. An angle of 60
    // degrees gives a Z of 0.5, and a steeper limit gives a smaller Z.
    WalkableFloorAngle = FMath::Clamp(InWalkableFloorAngle, 0.0f, 90.0f);
    WalkableFloorZ = FMath::Cos(FMath::DegreesToRadians(WalkableFloorAngle));
}

void UCharacterMovementComponent::SetWalkableFloorZ(float InWalkableFloorZ)
{
    // The clamp keeps the value inside the range that Acos accepts; 0.5 turns back into 60
    // degrees.
    WalkableFloorZ = FMath::Clamp(InWalkableFloorZ, 0.0f, 1.0f);
    WalkableFloorAngle = FMath::RadiansToDegrees(FMath::Acos(WalkableFloorZ));
}

// -- Requests ----------------------------------------------------------------------------------

void UCharacterMovementComponent::AddImpulse(FVector Impulse, bool bVelocityChange)
{
    if (Impulse.IsZero())
    {
        return;
    }
    if (bVelocityChange)
    {
        // A velocity change ignores mass. Otherwise an impulse of 1000 on a mass of 100 adds 10 to
        // the velocity, and a mass near zero drops the impulse instead of dividing by it.
        PendingImpulseToApply += Impulse;
    }
    else if (Mass > UE_SMALL_NUMBER)
    {
        PendingImpulseToApply += Impulse / double(Mass);
    }
}

void UCharacterMovementComponent::AddForce(FVector Force)
{
    if (!Force.IsZero() && Mass > UE_SMALL_NUMBER)
    {
        // Stored as acceleration; ApplyAccumulatedForces multiplies it by the step time.
        PendingForceToApply += Force / double(Mass);
    }
}

void UCharacterMovementComponent::Launch(const FVector& LaunchVel)
{
    if (MovementMode != MOVE_None)
    {
        // A later launch before the next update replaces an earlier one; they do not add up.
        PendingLaunchVelocity = LaunchVel;
    }
}

bool UCharacterMovementComponent::HandlePendingLaunch()
{
    // A zero vector stands for no launch pending.
    if (PendingLaunchVelocity.IsZero())
    {
        return false;
    }
    // Replaces the velocity outright, including forces and impulses applied earlier in the same
    // update. LaunchCharacter has already mixed in the current velocity where that was wanted.
    Velocity = PendingLaunchVelocity;
    SetMovementMode(MOVE_Falling);
    PendingLaunchVelocity = FVector::ZeroVector;
    // The next floor check must not rely on what was known before the launch.
    bForceNextFloorCheck = true;
    return true;
}

bool UCharacterMovementComponent::CanAttemptJump() const
{
    // A pending crouch wish blocks jumping even before the capsule has shrunk, and flying allows
    // no jump.
    return IsJumpAllowed() && !bWantsToCrouch && (IsMovingOnGround() || IsFalling());
}

bool UCharacterMovementComponent::DoJump(bool bReplayingMoves)
{
    if (!CharacterOwner || !CharacterOwner->CanJump())
    {
        return false;
    }
    // Sets a minimum rise and does not add to it. With JumpZVelocity 420, a fall of -300 becomes
    // 420 and a rise of 600 stays 600. Repeated calls while the key is held restore the rise that
    // gravity took.
    Velocity.Z = FMath::Max(Velocity.Z, double(JumpZVelocity));
    SetMovementMode(MOVE_Falling);
    return true;
}

void UCharacterMovementComponent::StopMovementImmediately()
{
    Super::StopMovementImmediately();
    Acceleration = FVector::ZeroVector;
}

bool UCharacterMovementComponent::CanCrouchInCurrentState() const
{
    return CanEverCrouch() && (IsFalling() || IsMovingOnGround()) && UpdatedComponent;
}

void UCharacterMovementComponent::Crouch(bool bClientSimulation)
{
    if (!CharacterOwner || !CanCrouchInCurrentState())
    {
        return;
    }
    UCapsuleComponent* Capsule = CharacterOwner->GetCapsuleComponent();
    // The capsule already has the crouched size, so only the state changes. bIsCrouched is set
    // before the callback because the eye height calculation reads it.
    if (Capsule->GetUnscaledCapsuleHalfHeight() == CrouchedHalfHeight)
    {
        CharacterOwner->bIsCrouched = true;
        CharacterOwner->OnStartCrouch(0.0f, 0.0f);
        return;
    }
    const float ComponentScale = Capsule->GetShapeScale();
    const float OldUnscaledHalfHeight = Capsule->GetUnscaledCapsuleHalfHeight();
    const float Radius = Capsule->GetUnscaledCapsuleRadius();
    // The half height may not be below the radius.
    const float ClampedCrouchedHalfHeight = FMath::Max(Radius, CrouchedHalfHeight);
    Capsule->SetCapsuleSize(Radius, ClampedCrouchedHalfHeight);
    // With a standing half height of 88 and a crouched one of 40 the loss is 48. The unscaled loss
    // serves the capsule size, the scaled one the move in the world.
    const float HalfHeightAdjust = OldUnscaledHalfHeight - ClampedCrouchedHalfHeight;
    const float ScaledHalfHeightAdjust = HalfHeightAdjust * ComponentScale;
    if (!bClientSimulation)
    {
        if (bCrouchMaintainsBaseLocation)
        {
            // Down by what the capsule lost, so its bottom stays where it was.
            UpdatedComponent->MoveComponent(FVector(0.0, 0.0, -ScaledHalfHeightAdjust), UpdatedComponent->GetComponentQuat(),
                                            true, nullptr, MOVECOMP_NoFlags, ETeleportType::TeleportPhysics);
        }
        CharacterOwner->bIsCrouched = true;
    }
    // The capsule has changed size, so the stored floor result no longer fits it.
    bForceNextFloorCheck = true;
    CharacterOwner->OnStartCrouch(HalfHeightAdjust, ScaledHalfHeightAdjust);
}

void UCharacterMovementComponent::UnCrouch(bool bClientSimulation)
{
    if (!CharacterOwner || !UpdatedComponent)
    {
        return;
    }
    UCapsuleComponent* Capsule = CharacterOwner->GetCapsuleComponent();
    // Must be read before OnEndCrouch, which clears the saved standing height.
    const float StandingHalfHeight = CharacterOwner->GetDefaultHalfHeight();
    const float CurrentCrouchedHalfHeight = Capsule->GetScaledCapsuleHalfHeight();
    const float HalfHeightAdjust = StandingHalfHeight - Capsule->GetUnscaledCapsuleHalfHeight();
    const float ScaledHalfHeightAdjust = HalfHeightAdjust * Capsule->GetShapeScale();
    const FVector PawnLocation = UpdatedComponent->GetComponentLocation();
    if (!bClientSimulation)
    {
        // The standing capsule, a hair taller so that touching the floor does not count.
        constexpr float SweepInflation = UE_KINDA_SMALL_NUMBER * 10.0f;
        // The current half height is already scaled, so only the scaled growth is added: 40 +
        // 0.001 + 48 = 88.001 at scale 1.
        const FCollisionShape StandingShape = FCollisionShape::MakeCapsule(
            Capsule->GetScaledCapsuleRadius(), CurrentCrouchedHalfHeight + SweepInflation + ScaledHalfHeightAdjust);
        FCollisionQueryParams Params;
        FCollisionResponseParams Response;
        MakeQueryParams(Params, Response);
        const ECollisionChannel Channel = UpdatedPrimitive->GetCollisionObjectType();
        const UWorld* World = GetWorld();
        auto Encroached = [&](const FVector& Location) {
            return World->OverlapBlockingTestByChannel(Location, FQuat::Identity, Channel, StandingShape, Params, Response);
        };
        // Starts out as blocked, so standing up depends on an overlap test that comes back clear.
        bool bEncroached = true;
        if (!bCrouchMaintainsBaseLocation)
        {
            // Grow in place (in the air).
            bEncroached = Encroached(PawnLocation);
        }
        else
        {
            // Grow upward from the bottom; something just overhead may leave room when the
            // capsule drops onto the floor.
            FVector StandingLocation = PawnLocation + FVector(0.0, 0.0, StandingShape.HalfHeight - CurrentCrouchedHalfHeight);
            bEncroached = Encroached(StandingLocation);
            constexpr float LowestFloorDist = UE_KINDA_SMALL_NUMBER * 10.0f;
            // The drop keeps a gap of 0.001. With the floor 2 units below, the test position goes
            // down by 1.999 and is tried once more.
            if (bEncroached && IsMovingOnGround() && CurrentFloor.bBlockingHit && CurrentFloor.FloorDist > LowestFloorDist)
            {
                StandingLocation.Z -= CurrentFloor.FloorDist - LowestFloorDist;
                bEncroached = Encroached(StandingLocation);
            }
            if (!bEncroached)
            {
                // Not swept, because the whole standing capsule has just been tested at this
                // place.
                UpdatedComponent->MoveComponent(StandingLocation - PawnLocation, UpdatedComponent->GetComponentQuat(), false,
                                                nullptr, MOVECOMP_NoFlags, ETeleportType::TeleportPhysics);
                bForceNextFloorCheck = true;
            }
        }
        if (bEncroached)
        {
            // Still crouched at this point, so while the crouch wish stays off,
            // UpdateCharacterStateBeforeMovement tries again in the next update until there is
            // room.
            return;
        }
        CharacterOwner->bIsCrouched = false;
    }
    // Grows only after the move above, so the larger capsule fills the space that was tested.
    Capsule->SetCapsuleSize(Capsule->GetUnscaledCapsuleRadius(), StandingHalfHeight, true);
    CharacterOwner->OnEndCrouch(HalfHeightAdjust, ScaledHalfHeightAdjust);
}

// -- The update ------------------------------------------------------------------------------

void UCharacterMovementComponent::TickComponent(float DeltaTime, ELevelTick TickType,
                                                FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    // Consumed before the checks, so input from skipped ticks does not pile up and arrive later
    // all at once.
    const FVector InputVector = ConsumeInputVector();
    if (!IsValid(CharacterOwner) || !UpdatedComponent || !UpdatedPrimitive || DeltaTime < MinTickTime)
    {
        return;
    }
    if (CharacterOwner->GetController() || bRunPhysicsWithNoController)
    {
        ControlledCharacterMove(InputVector, DeltaTime);
    }
    CheckStillInWorld();
}

void UCharacterMovementComponent::ControlledCharacterMove(const FVector& InputVector, float DeltaSeconds)
{
    // The jump first, so the acceleration below already sees the falling state.
    CharacterOwner->CheckJumpInput(DeltaSeconds);
    // Vertical input goes before the length is limited. On the ground an input of (1, 0, 1)
    // becomes (1, 0, 0) and keeps full strength; the other order would shorten it to about 0.71.
    Acceleration = ScaleInputAcceleration(ConstrainInputAcceleration(InputVector));
    // Reads the Acceleration set in the line above, so the two cannot be swapped.
    AnalogInputModifier = ComputeAnalogInputModifier();
    PerformMovement(DeltaSeconds);
}

void UCharacterMovementComponent::PerformMovement(float DeltaSeconds)
{
    if (MovementMode == MOVE_None || UpdatedComponent->Mobility != EComponentMobility::Movable)
    {
        // Jump input still ages here, so a press made while movement is off can run out.
        CharacterOwner->ClearJumpInput(DeltaSeconds);
        return;
    }
    // Moved from outside since the last update (a teleport): the floor is looked for afresh.
    if (bHasLastUpdateLocation && UpdatedComponent->GetComponentLocation() != LastUpdateLocation)
    {
        bForceNextFloorCheck = true;
    }
    // Overlaps are resolved before the velocity changes, so the physics step starts from the
    // corrected position.
    ResolveStartingPenetration();
    ApplyAccumulatedForces(DeltaSeconds);
    // Follows the forces because they can switch the mode to falling, and the mode decides whether
    // crouching moves the capsule's base or its centre.
    UpdateCharacterStateBeforeMovement(DeltaSeconds);
    HandlePendingLaunch();
    // Clears what ApplyAccumulatedForces has used; left in place, it would be applied again in the
    // next update.
    ClearAccumulatedForces();
    // Cleared before the physics, so a landing may ask for the next jump.
    CharacterOwner->ClearJumpInput(DeltaSeconds);
    StartNewPhysics(DeltaSeconds, 0);
    // The owner or the component may be gone after the physics step, so both are tested again
    // before use.
    if (!IsValid(CharacterOwner) || !UpdatedComponent)
    {
        return;
    }
    UpdateCharacterStateAfterMovement(DeltaSeconds);
    UpdateComponentVelocity();
    // Taken after the component's own moves, so a difference at the next update means something
    // else moved it.
    LastUpdateLocation = UpdatedComponent->GetComponentLocation();
    bHasLastUpdateLocation = true;
}

void UCharacterMovementComponent::StartNewPhysics(float DeltaTime, int32 Iterations)
{
    // The iteration limit bounds the work done for one frame; time still left when it is reached
    // is not simulated.
    if (DeltaTime < MinTickTime || Iterations >= MaxSimulationIterations || !UpdatedComponent ||
        !IsValid(CharacterOwner))
    {
        return;
    }
    switch (MovementMode)
    {
    case MOVE_Walking:
    case MOVE_NavWalking: PhysWalking(DeltaTime, Iterations); break;
    case MOVE_Falling: PhysFalling(DeltaTime, Iterations); break;
    case MOVE_Flying: PhysFlying(DeltaTime, Iterations); break;
    default: break;
    }
}

float UCharacterMovementComponent::GetSimulationTimeStep(float RemainingTime, int32 Iterations) const
{
    // Halves long frames down to the maximum step, keeping the last iterations for the rest.
    if (RemainingTime > MaxSimulationTimeStep && Iterations < MaxSimulationIterations)
    {
        // With a maximum step of 0.05, a remaining 0.12 gives 0.05, while 0.07 gives 0.035 twice.
        // This avoids a full step followed by a very short one.
        RemainingTime = FMath::Min(MaxSimulationTimeStep, RemainingTime * 0.5f);
    }
    // Once the iterations are used up, the remaining time is returned whole. The lower bound can
    // return slightly more time than remains.
    return FMath::Max(MinTickTime, RemainingTime);
}

FVector UCharacterMovementComponent::ConstrainInputAcceleration(const FVector& InputAcceleration) const
{
    // Walking and falling take no vertical input.
    if (InputAcceleration.Z != 0.0 && (IsMovingOnGround() || IsFalling()))
    {
        return FVector(InputAcceleration.X, InputAcceleration.Y, 0.0);
    }
    return InputAcceleration;
}

FVector UCharacterMovementComponent::ScaleInputAcceleration(const FVector& InputAcceleration) const
{
    // Limiting the length keeps diagonal input of (1, 1, 0) from accelerating harder than straight
    // input. Input of 0.5 with a maximum of 2048 gives 1024.
    return InputAcceleration.GetClampedToMaxSize(1.0) * double(GetMaxAcceleration());
}

float UCharacterMovementComponent::ComputeAnalogInputModifier() const
{
    const float MaxAccel = GetMaxAcceleration();
    if (Acceleration.SizeSquared() > 0.0 && MaxAccel > UE_SMALL_NUMBER)
    {
        // Recovers the share of full input from the acceleration: 1024 of 2048 gives 0.5, with
        // which CalcVelocity scales the speed aimed for.
        return FMath::Clamp(float(Acceleration.Size()) / MaxAccel, 0.0f, 1.0f);
    }
    return 0.0f;
}

bool UCharacterMovementComponent::IsExceedingMaxSpeed(float MaxSpeed) const
{
    // 1% over counts as at it, for float noise.
    constexpr double OverVelocityPercent = 1.01;
    const double Max = FMath::Max(0.0f, MaxSpeed);
    // The margin applies to the squared speed, so in speed it is about half a percent: with a
    // maximum of 600, the test turns true just above 603.
    return Velocity.SizeSquared() > Max * Max * OverVelocityPercent;
}

void UCharacterMovementComponent::ApplyAccumulatedForces(float DeltaSeconds)
{
    if (PendingImpulseToApply.Z != 0.0 || PendingForceToApply.Z != 0.0)
    {
        // Leaves the ground when the upward change beats this step's gravity.
        const double UpwardChange =
            PendingImpulseToApply.Z + (PendingForceToApply.Z + GetGravityZ()) * double(DeltaSeconds);
        if (IsMovingOnGround() && UpwardChange > UE_SMALL_NUMBER)
        {
            SetMovementMode(MOVE_Falling);
        }
    }
    // An impulse counts once in full, while a force counts in proportion to the step time.
    Velocity += PendingImpulseToApply + PendingForceToApply * double(DeltaSeconds);
}

void UCharacterMovementComponent::ClearAccumulatedForces()
{
    PendingImpulseToApply = FVector::ZeroVector;
    PendingForceToApply = FVector::ZeroVector;
}

void UCharacterMovementComponent::UpdateCharacterStateBeforeMovement(float DeltaSeconds)
{
    const bool bIsCrouching = IsCrouching();
    // Compares the wish with the actual state. A crouched character also stands up when its mode
    // no longer allows crouching, even if the wish remains.
    if (bIsCrouching && (!bWantsToCrouch || !CanCrouchInCurrentState()))
    {
        UnCrouch(false);
    }
    else if (!bIsCrouching && bWantsToCrouch && CanCrouchInCurrentState())
    {
        Crouch(false);
    }
}

void UCharacterMovementComponent::UpdateCharacterStateAfterMovement(float DeltaSeconds)
{
    // The physics may have changed the mode, so the permission to crouch is tested again.
    if (IsCrouching() && !CanCrouchInCurrentState())
    {
        UnCrouch(false);
    }
}

// -- Velocity --------------------------------------------------------------------------------

void UCharacterMovementComponent::CalcVelocity(float DeltaTime, float Friction, bool bFluid, float BrakingDeceleration)
{
    if (DeltaTime < MinTickTime)
    {
        return;
    }
    Friction = FMath::Max(0.0f, Friction);
    // Analog input scales the speed aimed for.
    const float MaxInputSpeed = FMath::Max(GetMaxSpeed() * AnalogInputModifier, GetMinAnalogSpeed());
    const bool bZeroAcceleration = Acceleration.IsZero();
    const bool bVelocityOverMax = IsExceedingMaxSpeed(MaxInputSpeed);

    // Braking when there is no input, or to come down to the max speed.
    if (bZeroAcceleration || bVelocityOverMax)
    {
        const FVector OldVelocity = Velocity;
        const float ActualBrakingFriction = bUseSeparateBrakingFriction ? BrakingFriction : Friction;
        ApplyVelocityBraking(DeltaTime, ActualBrakingFriction, BrakingDeceleration);
        // Braking does not take a speed that started above the max below it while accelerating on.
        if (bVelocityOverMax && Velocity.SizeSquared() < double(MaxInputSpeed) * MaxInputSpeed &&
            (Acceleration | OldVelocity) > 0.0)
        {
            Velocity = OldVelocity.GetSafeNormal() * double(MaxInputSpeed);
        }
    }
    else
    {
        // Friction takes away the part of the velocity off the input's direction.
        const FVector AccelDir = Acceleration.GetSafeNormal();
        const double Speed = Velocity.Size();
        // Turns the velocity toward the input. With friction 8 and a step of 0.025, a fifth of the
        // difference goes: velocity (0, 600) with input along X becomes (120, 480). The limit of 1
        // prevents overshooting at long steps.
        Velocity = Velocity - (Velocity - AccelDir * Speed) * double(FMath::Min(DeltaTime * Friction, 1.0f));
    }

    if (bFluid)
    {
        // Drag acts on the whole velocity, whatever the input. Friction times step of 0.1 leaves
        // 90 percent, and the limit of 1 prevents a reversal.
        Velocity = Velocity * double(1.0f - FMath::Min(Friction * DeltaTime, 1.0f));
    }

    if (!bZeroAcceleration)
    {
        // Input may not raise a speed that is already over the max.
        const double NewMaxInputSpeed = IsExceedingMaxSpeed(MaxInputSpeed) ? Velocity.Size() : double(MaxInputSpeed);
        Velocity += Acceleration * double(DeltaTime);
        Velocity = Velocity.GetClampedToMaxSize(NewMaxInputSpeed);
    }
}

void UCharacterMovementComponent::ApplyVelocityBraking(float DeltaTime, float Friction, float BrakingDeceleration)
{
    if (Velocity.IsZero() || DeltaTime < MinTickTime)
    {
        return;
    }
    // Negative settings count as zero, so braking cannot speed the character up.
    Friction = FMath::Max(0.0f, Friction * FMath::Max(0.0f, BrakingFrictionFactor));
    BrakingDeceleration = FMath::Max(0.0f, BrakingDeceleration);
    const bool bZeroFriction = Friction == 0.0f;
    const bool bZeroBraking = BrakingDeceleration == 0.0f;
    if (bZeroFriction && bZeroBraking)
    {
        return;
    }
    const FVector OldVelocity = Velocity;
    // Sub-steps keep the result close to the same at low frame rates.
    const float MaxTimeStep = FMath::Clamp(BrakingSubStepTime, 1.0f / 75.0f, 1.0f / 20.0f);
    // The direction is fixed at the start. That holds throughout the loop, since friction and
    // deceleration act along the same line.
    const FVector RevAccel = bZeroBraking ? FVector::ZeroVector : Velocity.GetSafeNormal() * double(-BrakingDeceleration);
    float RemainingTime = DeltaTime;
    while (RemainingTime >= MinTickTime)
    {
        // Constant deceleration alone needs no sub-steps.
        const float Step = (RemainingTime > MaxTimeStep && !bZeroFriction) ? FMath::Min(MaxTimeStep, RemainingTime * 0.5f)
                                                                            : RemainingTime;
        RemainingTime -= Step;
        Velocity = Velocity + (Velocity * double(-Friction) + RevAccel) * double(Step);
        // Braking never reverses the direction.
        if ((Velocity | OldVelocity) <= 0.0)
        {
            Velocity = FVector::ZeroVector;
            return;
        }
    }
    const double SpeedSquared = Velocity.SizeSquared();
    // Friction alone only approaches zero, so a tiny remainder is cut off. The larger
    // BrakeToStopVelocity threshold applies only when there is a braking deceleration.
    if (SpeedSquared <= UE_KINDA_SMALL_NUMBER ||
        (!bZeroBraking && SpeedSquared <= double(BrakeToStopVelocity) * BrakeToStopVelocity))
    {
        Velocity = FVector::ZeroVector;
    }
}

void UCharacterMovementComponent::MaintainHorizontalGroundVelocity()
{
    if (Velocity.Z == 0.0)
    {
        return;
    }
    // The setting decides what becomes of the vertical part. From (300, 0, 400), the first branch
    // leaves (300, 0, 0), and the second turns the full speed level, giving (500, 0, 0).
    if (bMaintainHorizontalGroundVelocity)
    {
        Velocity.Z = 0.0;
    }
    else
    {
        Velocity = Velocity.GetSafeNormal2D() * Velocity.Size();
    }
}

// -- Collision helpers -----------------------------------------------------------------------

bool UCharacterMovementComponent::GetCapsuleSize(float& OutRadius, float& OutHalfHeight) const
{
    const UCapsuleComponent* Capsule = CharacterOwner ? CharacterOwner->GetCapsuleComponent() : nullptr;
    if (!Capsule)
    {
        // Both sizes are defined even on failure, so a caller does not read leftover values.
        OutRadius = 0.0f;
        OutHalfHeight = 0.0f;
        return false;
    }
    // These are world sizes with scale included, unlike the unscaled sizes that SetCapsuleSize
    // takes in Crouch and UnCrouch.
    Capsule->GetScaledCapsuleSize(OutRadius, OutHalfHeight);
    return true;
}

void UCharacterMovementComponent::MakeQueryParams(FCollisionQueryParams& OutParams,
                                                  FCollisionResponseParams& OutResponse) const
{
    static const FName MovementTag(TEXT("CharacterMovement"));
    // Passing the owner makes the queries ignore the character itself; otherwise its own capsule
    // could count as an obstacle.
    OutParams = FCollisionQueryParams(MovementTag, false, CharacterOwner);
    OutResponse = FCollisionResponseParams();
    if (UpdatedPrimitive)
    {
        // Uses the moving component's own channel responses, so a query is blocked by the same
        // kinds of object as the component.
        OutResponse.CollisionResponse = UpdatedPrimitive->GetCollisionResponseToChannels();
    }
}

FVector UCharacterMovementComponent::GetPenetrationAdjustment(const FHitResult& Hit) const
{
    const FVector Result = Super::GetPenetrationAdjustment(Hit);
    // Limits how far one correction may push, with a separate limit for overlaps with pawns. With
    // a limit of 50, a needed push of 120 moves 50 now, and later updates can continue because the
    // overlap is looked for again.
    const float MaxDistance = Cast<APawn>(Hit.GetActor()) ? MaxDepenetrationWithPawn : MaxDepenetrationWithGeometry;
    return Result.GetClampedToMaxSize(MaxDistance);
}

void UCharacterMovementComponent::ResolveStartingPenetration()
{
    // A component that does not collide with the world has no overlap to settle.
    if (!UpdatedPrimitive->ShouldCollideInWorld())
    {
        return;
    }
    FCollisionShape Shape;
    // Without a shape there is nothing to sweep, so the step is skipped.
    if (!UpdatedPrimitive->GetCollisionShape(Shape))
    {
        return;
    }
    // A sweep of no length reports the deepest overlap at the start.
    FCollisionQueryParams Params;
    FCollisionResponseParams Response;
    MakeQueryParams(Params, Response);
    const FVector Location = UpdatedComponent->GetComponentLocation();
    const FQuat Rotation = UpdatedComponent->GetComponentQuat();
    FHitResult Hit;
    // Both conditions matter: the sweep must report a block, and that block must be an overlap at
    // the start, not mere contact.
    if (GetWorld()->SweepSingleByChannel(Hit, Location, Location, Rotation, UpdatedPrimitive->GetCollisionObjectType(),
                                         Shape, Params, Response) &&
        Hit.bStartPenetrating)
    {
        ResolvePenetration(GetPenetrationAdjustment(Hit), Hit, Rotation);
    }
}

bool UCharacterMovementComponent::CheckStillInWorld()
{
    // The height limit itself still counts as inside. An owner that is already invalid also
    // returns true, which prevents a second Destroy.
    if (!IsValid(CharacterOwner) || UpdatedComponent->GetComponentLocation().Z >= KillZ)
    {
        return true;
    }
    if (AController* Controller = CharacterOwner->GetController())
    {
        // The controller lets go before the pawn is destroyed, so it is not left holding a pawn
        // that is going away.
        Controller->UnPossess();
    }
    CharacterOwner->Destroy();
    return false;
}
