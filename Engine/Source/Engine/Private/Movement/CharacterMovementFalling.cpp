/*
 * Moves a character through the air, by falling or flying, in sub-steps cut from the frame's time.
 * A falling sub-step works out a velocity from lateral input and gravity, sweeps the capsule, and
 * then lands, slides along one surface or settles between two. The landing test relies on the same
 * floor search and walkability rules as walking. Landing hands the unused time and the iteration
 * count to the next mode. Velocity and Acceleration are shared with the called helpers, so the
 * order of the calls matters.
 */
#include "GameFramework/CharacterMovementComponent.h"
#include "Components/CapsuleComponent.h"
#include "GameFramework/Character.h"
#include "Movement/CharacterMovementConstants.h"

using namespace CharacterMovementConstants;

// -- Falling -----------------------------------------------------------------------------------

void UCharacterMovementComponent::PhysFalling(float DeltaTime, int32 Iterations)
{
    if (DeltaTime < MinTickTime)
    {
        return;
    }
    // Taken once for the whole update: the boost for slow characters is judged by the velocity at
    // its start, not again for each sub-step.
    FVector FallAcceleration = GetFallingLateralAcceleration(DeltaTime);
    FallAcceleration.Z = 0.0;
    const bool bHasLimitedAirControl = FallAcceleration.SizeSquared2D() > 0.0;
    const FVector Gravity(0.0, 0.0, GetGravityZ());
    int32 NumJumpApexAttempts = 0;
    float RemainingTime = DeltaTime;
    while (RemainingTime >= MinTickTime && Iterations < MaxSimulationIterations && IsFalling() && IsValid(CharacterOwner))
    {
        ++Iterations;
        float TimeTick = GetSimulationTimeStep(RemainingTime, Iterations);
        RemainingTime -= TimeTick;
        const FQuat PawnRotation = UpdatedComponent->GetComponentQuat();
        bJustTeleported = false;
        const FVector OldVelocity = Velocity;

        // Lateral velocity from air control; no friction or braking unless set.
        const float MaxDecel = GetMaxBrakingDeceleration();
        {
            // CalcVelocity works on the members, so the air-control acceleration is swapped in for
            // the call. Z is taken out of Velocity meanwhile, so the call acts on the lateral
            // speed and leaves the fall speed alone.
            const FVector SavedAcceleration = Acceleration;
            Acceleration = FallAcceleration;
            Velocity.Z = 0.0;
            CalcVelocity(TimeTick, FallingLateralFriction, false, MaxDecel);
            Velocity.Z = OldVelocity.Z;
            Acceleration = SavedAcceleration;
        }

        Velocity = NewFallVelocity(Velocity, Gravity, TimeTick);

        // A sub-step that ends exactly at a jump's apex, so frame timing does not cut the top off.
        if (OldVelocity.Z > 0.0 && Velocity.Z <= 0.0 && NumJumpApexAttempts < MaxJumpApexAttemptsPerSimulation)
        {
            // Average acceleration of this sub-step, gravity and air control together. With an old
            // Z speed of 98, gravity of -980 and a tick of 0.2 the new Z speed is -98, so the apex
            // lies 98 / 980 = 0.1 into the tick; the other 0.1 goes back to RemainingTime.
            const FVector DerivedAccel = (Velocity - OldVelocity) / double(TimeTick);
            if (!FMath::IsNearlyZero(DerivedAccel.Z))
            {
                const double TimeToApex = -OldVelocity.Z / DerivedAccel.Z;
                constexpr double ApexTimeMinimum = 0.0001;
                if (TimeToApex >= ApexTimeMinimum && TimeToApex < TimeTick)
                {
                    Velocity = OldVelocity + DerivedAccel * TimeToApex;
                    Velocity.Z = 0.0;
                    RemainingTime += TimeTick - float(TimeToApex);
                    TimeTick = float(TimeToApex);
                    // The shortened sub-step does not count against MaxSimulationIterations;
                    // NumJumpApexAttempts keeps this from repeating without end.
                    --Iterations;
                    ++NumJumpApexAttempts;
                }
            }
        }

        // Midpoint integration: exact for constant gravity.
        FVector Adjusted = (OldVelocity + Velocity) * (0.5 * double(TimeTick));
        FHitResult Hit(1.0f);
        SafeMoveUpdatedComponent(Adjusted, PawnRotation, true, Hit);
        if (!IsValid(CharacterOwner) || !IsFalling())
        {
            return;
        }
        float LastMoveTimeSlice = TimeTick;
        // Hit.Time is the fraction of the move made before the hit: a tick of 0.1 stopped at 0.25
        // leaves 0.075 to slide, or to spend in the next mode after a landing.
        float SubTimeTickRemaining = TimeTick * (1.0f - Hit.Time);

        if (Hit.bBlockingHit)
        {
            if (IsValidLandingSpot(UpdatedComponent->GetComponentLocation(), Hit))
            {
                RemainingTime += SubTimeTickRemaining;
                // This also starts the physics of the new mode with the remaining time, so going
                // on with the loop would simulate that time twice.
                ProcessLanded(Hit, RemainingTime, Iterations);
                return;
            }
            // Deflect using the final velocity, so the whole gravity step is in the slide.
            Adjusted = Velocity * double(TimeTick);
            if (!Hit.bStartPenetrating)
            {
                // A hit that is no landing spot may still leave a floor below us.
                const FVector PawnLocation = UpdatedComponent->GetComponentLocation();
                FFindFloorResult FloorResult;
                FindFloor(PawnLocation, FloorResult);
                if (FloorResult.IsWalkableFloor() && IsValidLandingSpot(PawnLocation, FloorResult.HitResult))
                {
                    RemainingTime += SubTimeTickRemaining;
                    ProcessLanded(FloorResult.HitResult, RemainingTime, Iterations);
                    return;
                }
            }
            HandleImpact(Hit, LastMoveTimeSlice, Adjusted);
            if (!IsValid(CharacterOwner) || !IsFalling())
            {
                return;
            }

            // Air control may not push into what was hit.
            FVector VelocityNoAirControl = OldVelocity;
            // Runs the lateral and gravity steps again without input. The difference from Velocity
            // is what air control added, and only that part is limited against the surface;
            // momentum and gravity still go into the slide. Both members are put back, since this
            // is only a calculation.
            if (bHasLimitedAirControl)
            {
                const FVector SavedAcceleration = Acceleration;
                const FVector SavedVelocity = Velocity;
                Acceleration = FVector::ZeroVector;
                Velocity = OldVelocity;
                Velocity.Z = 0.0;
                CalcVelocity(TimeTick, FallingLateralFriction, false, MaxDecel);
                VelocityNoAirControl = NewFallVelocity(FVector(Velocity.X, Velocity.Y, OldVelocity.Z), Gravity, TimeTick);
                Acceleration = SavedAcceleration;
                Velocity = SavedVelocity;
                const FVector AirControlAccel = (Velocity - VelocityNoAirControl) / double(TimeTick);
                const FVector AirControlDeltaV = LimitAirControl(AirControlAccel, Hit) * double(LastMoveTimeSlice);
                Adjusted = (VelocityNoAirControl + AirControlDeltaV) * double(LastMoveTimeSlice);
            }

            // Kept because the next sweep overwrites Hit, and the two-wall case below needs the
            // first surface too.
            const FVector OldHitNormal = Hit.Normal;
            const FVector OldHitImpactNormal = Hit.ImpactNormal;
            FVector Delta = ComputeSlideVector(Adjusted, 1.0f - Hit.Time, OldHitNormal, Hit);
            if (SubTimeTickRemaining > UE_KINDA_SMALL_NUMBER && !bJustTeleported)
            {
                // Delta covers only the time left after the hit, so it is divided by that time;
                // dividing by the whole tick would slow the character at each contact. The guard
                // avoids dividing by almost nothing.
                Velocity = Delta / double(SubTimeTickRemaining);
            }
            if (SubTimeTickRemaining > UE_KINDA_SMALL_NUMBER && (Delta | Adjusted) > 0.0)
            {
                SafeMoveUpdatedComponent(Delta, PawnRotation, true, Hit);
                if (Hit.bBlockingHit)
                {
                    // A second surface.
                    LastMoveTimeSlice = SubTimeTickRemaining;
                    SubTimeTickRemaining *= 1.0f - Hit.Time;
                    if (IsValidLandingSpot(UpdatedComponent->GetComponentLocation(), Hit))
                    {
                        RemainingTime += SubTimeTickRemaining;
                        ProcessLanded(Hit, RemainingTime, Iterations);
                        return;
                    }
                    HandleImpact(Hit, LastMoveTimeSlice, Delta);
                    if (!IsValid(CharacterOwner) || !IsFalling())
                    {
                        return;
                    }
                    // On a surface that faces even slightly upward, the slide is worked out again
                    // from the velocity without air control, so that input cannot push the
                    // character up the crease.
                    if (bHasLimitedAirControl && Hit.Normal.Z > VerticalSlopeNormalZ)
                    {
                        Delta = ComputeSlideVector(VelocityNoAirControl * double(LastMoveTimeSlice), 1.0f, OldHitNormal, Hit);
                    }
                    TwoWallAdjust(Delta, Hit, OldHitNormal);
                    if (SubTimeTickRemaining > UE_KINDA_SMALL_NUMBER && !bJustTeleported)
                    {
                        Velocity = Delta / double(SubTimeTickRemaining);
                    }
                    // Straddling two slopes neither of which can be stood on.
                    const bool bDitch = OldHitImpactNormal.Z > 0.0 && Hit.ImpactNormal.Z > 0.0 &&
                                        FMath::Abs(Delta.Z) <= UE_KINDA_SMALL_NUMBER &&
                                        (Hit.ImpactNormal | OldHitImpactNormal) < 0.0;
                    SafeMoveUpdatedComponent(Delta, PawnRotation, true, Hit);
                    if (Hit.Time == 0.0f)
                    {
                        // Stuck: try a side step.
                        FVector SideDelta = (OldHitNormal + Hit.ImpactNormal).GetSafeNormal2D();
                        if (SideDelta.IsNearlyZero())
                        {
                            // Two opposed walls have normals that cancel out and leave no
                            // direction. A unit step along the first wall is tried instead: a
                            // normal of (1, 0, 0) gives (0, -1, 0).
                            SideDelta = FVector(OldHitNormal.Y, -OldHitNormal.X, 0.0).GetSafeNormal();
                        }
                        SafeMoveUpdatedComponent(SideDelta, PawnRotation, true, Hit);
                    }
                    // A ditch or a wedged capsule counts as landed even without a proper floor,
                    // because the character could otherwise go on falling in place. Passing zero
                    // time leaves the rest of this update unsimulated.
                    if (bDitch || IsValidLandingSpot(UpdatedComponent->GetComponentLocation(), Hit) || Hit.Time == 0.0f)
                    {
                        ProcessLanded(Hit, 0.0f, Iterations);
                        return;
                    }
                }
            }
        }
        if (Velocity.SizeSquared2D() <= UE_KINDA_SMALL_NUMBER * 10.0)
        {
            Velocity.X = 0.0;
            Velocity.Y = 0.0;
        }
    }
}

FVector UCharacterMovementComponent::GetFallingLateralAcceleration(float DeltaTime) const
{
    FVector FallAcceleration(Acceleration.X, Acceleration.Y, 0.0);
    if (FallAcceleration.SizeSquared2D() > 0.0)
    {
        FallAcceleration = FallAcceleration * double(BoostAirControl(AirControl));
        FallAcceleration = FallAcceleration.GetClampedToMaxSize(GetMaxAcceleration());
    }
    return FallAcceleration;
}

// With an AirControl of 0.05 and a multiplier of 2, a character below the threshold speed gets
// 0.1; the boosted value is capped at 1. Zero stays zero, so the boost cannot give control where
// there is none.
float UCharacterMovementComponent::BoostAirControl(float TickAirControl) const
{
    // Nearly still in the air: more control, so a stand-still jump can still be steered.
    if (TickAirControl != 0.0f &&
        double(AirControlBoostVelocityThreshold) * AirControlBoostVelocityThreshold > Velocity.SizeSquared2D())
    {
        return FMath::Min(1.0f, AirControlBoostMultiplier * TickAirControl);
    }
    return TickAirControl;
}

FVector UCharacterMovementComponent::LimitAirControl(const FVector& FallAcceleration, const FHitResult& HitResult) const
{
    if (HitResult.IsValidBlockingHit() && HitResult.Normal.Z > VerticalSlopeNormalZ)
    {
        // Along the surface but not into it, which would push us up it.
        if ((FallAcceleration | HitResult.Normal) < 0.0)
        {
            // For a normal of (-0.8, 0, 0.6) and an acceleration of (100, 50, 0) the dot product
            // is -80, so the part along the flattened normal (-1, 0, 0) is removed and (0, 50, 0)
            // stays.
            return FVector::VectorPlaneProject(FallAcceleration, HitResult.Normal.GetSafeNormal2D());
        }
    }
    else if (HitResult.bStartPenetrating)
    {
        return (FallAcceleration | HitResult.Normal) > 0.0 ? FallAcceleration : FVector::ZeroVector;
    }
    return FallAcceleration;
}

FVector UCharacterMovementComponent::NewFallVelocity(const FVector& InitialVelocity, const FVector& Gravity,
                                                     float DeltaTime) const
{
    FVector Result = InitialVelocity;
    if (DeltaTime <= 0.0f)
    {
        return Result;
    }
    Result += Gravity * double(DeltaTime);
    // Not faster than the terminal speed along gravity.
    const FVector GravityDir = Gravity.GetSafeNormal();
    if ((Result | GravityDir) > TerminalVelocity)
    {
        // Only the part along gravity is cut, so lateral speed survives: falling at 3950 with
        // gravity of 980 for 0.1 would give 4048 and becomes 4000. With zero gravity the direction
        // is zero and the limit has no effect.
        Result = FVector::PointPlaneProject(Result, FVector::ZeroVector, GravityDir) + GravityDir * double(TerminalVelocity);
    }
    return Result;
}

bool UCharacterMovementComponent::IsValidLandingSpot(const FVector& CapsuleLocation, const FHitResult& Hit) const
{
    if (!Hit.bBlockingHit)
    {
        return false;
    }
    if (!Hit.bStartPenetrating)
    {
        if (!IsWalkable(Hit))
        {
            return false;
        }
        float PawnRadius = 0.0f;
        float PawnHalfHeight = 0.0f;
        GetCapsuleSize(PawnRadius, PawnHalfHeight);
        // Above the lower hemisphere: sliding down a wall, not landing.
        const double LowerHemisphereZ = Hit.Location.Z - PawnHalfHeight + PawnRadius;
        // With the capsule's centre at 200, a half height of 88 and a radius of 34, the contact
        // must lie below 146, where the rounded bottom begins.
        if (Hit.ImpactPoint.Z >= LowerHemisphereZ || !IsWithinEdgeTolerance(Hit.Location, Hit.ImpactPoint, PawnRadius))
        {
            return false;
        }
    }
    else if (Hit.Normal.Z < UE_KINDA_SMALL_NUMBER)
    {
        // Pushed out sideways from a wall: no floor to pop onto.
        return false;
    }
    // The hit alone is not enough: the floor search that walking relies on must agree, or the
    // character could land and start to fall again at once.
    FFindFloorResult FloorResult;
    FindFloor(CapsuleLocation, FloorResult);
    return FloorResult.IsWalkableFloor();
}

void UCharacterMovementComponent::ProcessLanded(const FHitResult& Hit, float RemainingTime, int32 Iterations)
{
    CharacterOwner->Landed(Hit);
    if (!IsValid(CharacterOwner))
    {
        return;
    }
    // Landed may have chosen another mode; otherwise walk.
    if (IsFalling())
    {
        SetMovementMode(DefaultLandMovementMode);
    }
    StartNewPhysics(RemainingTime, Iterations);
}

// -- Flying ------------------------------------------------------------------------------------

void UCharacterMovementComponent::PhysFlying(float DeltaTime, int32 Iterations)
{
    float RemainingTime = DeltaTime;
    while (RemainingTime >= MinTickTime && Iterations < MaxSimulationIterations && IsFlying() && IsValid(CharacterOwner))
    {
        ++Iterations;
        const float TimeTick = GetSimulationTimeStep(RemainingTime, Iterations);
        RemainingTime -= TimeTick;
        CalcVelocity(TimeTick, 0.5f * FluidFriction, true, GetMaxBrakingDeceleration());
        bJustTeleported = false;
        FVector OldLocation = UpdatedComponent->GetComponentLocation();
        const FVector Adjusted = Velocity * double(TimeTick);
        FHitResult Hit(1.0f);
        SafeMoveUpdatedComponent(Adjusted, UpdatedComponent->GetComponentQuat(), true, Hit);
        if (Hit.Time < 1.0f)
        {
            // A wall met while moving level: step over it, else slide along it.
            const FVector GravDir(0.0, 0.0, -1.0);
            // 1 is straight down and -1 straight up. Steps are tried only in a dive of less than
            // 30 degrees or a climb of less than about 11.5, and only on faces that are nearly
            // vertical.
            const double UpDown = GravDir | Velocity.GetSafeNormal();
            bool bSteppedUp = false;
            if (FMath::Abs(Hit.ImpactNormal.Z) < 0.2 && UpDown < 0.5 && UpDown > -0.2 && CanStepUp(Hit))
            {
                const double StepZ = UpdatedComponent->GetComponentLocation().Z;
                bSteppedUp = StepUp(GravDir, Adjusted * double(1.0f - Hit.Time), Hit);
                if (bSteppedUp)
                {
                    // Lifts the starting point by the height of the step, so the velocity below
                    // does not count it as climbing. A start at 100, a hit at 102 and 130 after
                    // the step give 128: a rise of 2, not 30.
                    OldLocation.Z = UpdatedComponent->GetComponentLocation().Z + (OldLocation.Z - StepZ);
                }
            }
            if (!bSteppedUp)
            {
                HandleImpact(Hit, TimeTick, Adjusted);
                SlideAlongSurface(Adjusted, 1.0f - Hit.Time, Hit.Normal, Hit, true);
            }
        }
        if (!bJustTeleported)
        {
            Velocity = (UpdatedComponent->GetComponentLocation() - OldLocation) / double(TimeTick);
        }
    }
}
