/*
 * Keeps a walking character on the floor and supplies collision rules that the other movement
 * modes use as well. Each walking sub-step computes a velocity, moves along the current floor
 * (following ramps, stepping up or sliding), looks at the floor in the new place, and then
 * corrects the capsule's height above it or starts to fall. CurrentFloor links these steps: the
 * move follows the floor found last, and a reverted move must put the old floor back with the old
 * location. Falling takes over through StartNewPhysics with the time not yet used, after which
 * walking must return.
 */
#include "GameFramework/CharacterMovementComponent.h"
#include "Components/CapsuleComponent.h"
#include "Engine/World.h"
#include "GameFramework/Character.h"
#include "Movement/CharacterMovementConstants.h"
#include "WorldCollision.h"

using namespace CharacterMovementConstants;

// -- Floor -------------------------------------------------------------------------------------

void UCharacterMovementComponent::FindFloor(const FVector& CapsuleLocation, FFindFloorResult& OutFloorResult) const
{
    if (!UpdatedComponent || !CharacterOwner)
    {
        OutFloorResult.Clear();
        return;
    }
    float Radius = 0.0f;
    float HalfHeight = 0.0f;
    GetCapsuleSize(Radius, HalfHeight);
    // Walking looks down as far as a step (plus the gap); falling a little less, so a landing
    // is not found before the capsule gets there.
    const float HeightCheckAdjust = IsMovingOnGround() ? MaxFloorDist + UE_KINDA_SMALL_NUMBER : -MaxFloorDist;
    // With a MaxStepHeight of 45 this is about 47.4 on the ground and 42.6 in the air. The lower
    // bound of MaxFloorDist keeps the gap itself searched when the step height is zero.
    const float SweepDistance = FMath::Max(MaxFloorDist, MaxStepHeight + HeightCheckAdjust);
    ComputeFloorDist(CapsuleLocation, SweepDistance, SweepDistance, OutFloorResult, Radius);
}

void UCharacterMovementComponent::ComputeFloorDist(const FVector& CapsuleLocation, float LineDistance,
                                                   float SweepDistance, FFindFloorResult& OutFloorResult,
                                                   float SweepRadius) const
{
    // Two probes: the capsule sweep comes first, and a line from the centre is asked only when the
    // sweep met something that is not a walkable floor within reach.
    OutFloorResult.Clear();
    float PawnRadius = 0.0f;
    float PawnHalfHeight = 0.0f;
    GetCapsuleSize(PawnRadius, PawnHalfHeight);
    // Distances below the capsule's bottom may be negative: that lets it pull out of the floor.
    const float MaxPenetrationAdjust = FMath::Max(MaxFloorDist, PawnRadius);

    if (SweepDistance > 0.0f && SweepRadius > 0.0f)
    {
        // A shorter capsule does not start on the surface it stands on.
        constexpr float ShrinkScale = 0.9f;
        constexpr float ShrinkScaleOverlap = 0.1f;
        // The capsule keeps its centre, so its bottom rises by ShrinkHeight and the trace gets
        // longer by as much. A half height of 88 and a radius of 34 give 5.4; a sweep that travels
        // 7.4 then means a floor at 2.0.
        float ShrinkHeight = (PawnHalfHeight - PawnRadius) * (1.0f - ShrinkScale);
        float TraceDist = SweepDistance + ShrinkHeight;
        float Radius = SweepRadius;
        float HalfHeight = PawnHalfHeight - ShrinkHeight;
        FHitResult Hit(1.0f);
        bool bBlockingHit = FloorSweepTest(Hit, CapsuleLocation, CapsuleLocation - FVector(0.0, 0.0, TraceDist), Radius,
                                           HalfHeight);
        if (bBlockingHit && (Hit.bStartPenetrating || !IsWithinEdgeTolerance(CapsuleLocation, Hit.ImpactPoint, Radius)))
        {
            // Caught something beside the capsule: again, narrower and shorter.
            Radius = FMath::Max(0.0f, Radius - SweepEdgeRejectDistance - UE_KINDA_SMALL_NUMBER);
            if (Radius > UE_KINDA_SMALL_NUMBER)
            {
                // Now the capsule is almost a sphere: (88 - 34) * 0.9 = 48.6 is cut, leaving a
                // half height of 39.4. The radius has shrunk as well, from 34 to about 33.85, so
                // that walls just touching the sides are missed.
                ShrinkHeight = (PawnHalfHeight - PawnRadius) * (1.0f - ShrinkScaleOverlap);
                TraceDist = SweepDistance + ShrinkHeight;
                HalfHeight = FMath::Max(PawnHalfHeight - ShrinkHeight, Radius);
                Hit.Reset(1.0f, false);
                bBlockingHit = FloorSweepTest(Hit, CapsuleLocation, CapsuleLocation - FVector(0.0, 0.0, TraceDist),
                                              Radius, HalfHeight);
            }
        }
        if (bBlockingHit)
        {
            // Below zero the capsule is inside the floor. The bound keeps a deep reading from
            // asking for a lift of much more than the radius, or MaxFloorDist if that is larger.
            const float SweepResult = FMath::Max(-MaxPenetrationAdjust, Hit.Time * TraceDist - ShrinkHeight);
            OutFloorResult.SetFromSweep(Hit, SweepResult, false);
            if (Hit.IsValidBlockingHit() && IsWalkable(Hit) && SweepResult <= SweepDistance)
            {
                OutFloorResult.bWalkableFloor = true;
                return;
            }
        }
    }

    // The line trace only helps when the sweep hit something or started inside something.
    if (!OutFloorResult.bBlockingHit && !OutFloorResult.HitResult.bStartPenetrating)
    {
        OutFloorResult.FloorDist = SweepDistance;
        return;
    }
    if (LineDistance > 0.0f)
    {
        // The line starts at the capsule's centre, so the half height is added to the range and
        // taken off the result again.
        const float TraceDist = LineDistance + PawnHalfHeight;
        FCollisionQueryParams Params;
        FCollisionResponseParams Response;
        MakeQueryParams(Params, Response);
        FHitResult Hit(1.0f);
        const bool bHit = GetWorld()->LineTraceSingleByChannel(Hit, CapsuleLocation,
                                                               CapsuleLocation - FVector(0.0, 0.0, TraceDist),
                                                               UpdatedPrimitive->GetCollisionObjectType(), Params, Response);
        if (bHit && Hit.Time > 0.0f)
        {
            const float LineResult = FMath::Max(-MaxPenetrationAdjust, Hit.Time * TraceDist - PawnHalfHeight);
            OutFloorResult.bBlockingHit = true;
            if (LineResult <= LineDistance && IsWalkable(Hit))
            {
                // The sweep's distance stays in FloorDist and the line's is stored beside it,
                // because the two can differ at an edge; AdjustFloorHeight chooses between them.
                OutFloorResult.SetFromLineTrace(Hit, OutFloorResult.FloorDist, LineResult, true);
                return;
            }
        }
    }
    OutFloorResult.bWalkableFloor = false;
}

bool UCharacterMovementComponent::FloorSweepTest(FHitResult& OutHit, const FVector& Start, const FVector& End,
                                                 float Radius, float HalfHeight) const
{
    FCollisionQueryParams Params;
    FCollisionResponseParams Response;
    MakeQueryParams(Params, Response);
    return GetWorld()->SweepSingleByChannel(OutHit, Start, End, FQuat::Identity, UpdatedPrimitive->GetCollisionObjectType(),
                                            FCollisionShape::MakeCapsule(Radius, HalfHeight), Params, Response);
}

// ImpactNormal.Z is the cosine of the slope, 1 for flat ground and 0.5 for 60 degrees, so a higher
// WalkableFloorZ allows less slope. The fixed lower limit holds even if WalkableFloorZ is zero or
// below. Hits that start in penetration are not walkable, as IsValidBlockingHit rejects them.
bool UCharacterMovementComponent::IsWalkable(const FHitResult& Hit) const
{
    // Never a vertical or overhanging surface.
    return Hit.IsValidBlockingHit() && Hit.ImpactNormal.Z >= UE_KINDA_SMALL_NUMBER && Hit.ImpactNormal.Z >= WalkableFloorZ;
}

// Compares horizontal distances only. A radius of 34 accepts contacts closer than 33.85 to the
// axis; the lower bound of 0.1501 keeps the limit from reaching zero for a very thin capsule.
bool UCharacterMovementComponent::IsWithinEdgeTolerance(const FVector& CapsuleLocation, const FVector& TestImpactPoint,
                                                        float CapsuleRadius) const
{
    const double DistFromCenterSq = (TestImpactPoint - CapsuleLocation).SizeSquared2D();
    const double ReducedRadius =
        FMath::Max(SweepEdgeRejectDistance + UE_KINDA_SMALL_NUMBER, CapsuleRadius - SweepEdgeRejectDistance);
    return DistFromCenterSq < ReducedRadius * ReducedRadius;
}

void UCharacterMovementComponent::AdjustFloorHeight()
{
    if (!CurrentFloor.IsWalkableFloor())
    {
        return;
    }
    float OldFloorDist = CurrentFloor.FloorDist;
    if (CurrentFloor.bLineTrace && OldFloorDist < MinFloorDist)
    {
        // A line-trace floor is trusted only for lifting the capsule up.
        OldFloorDist = CurrentFloor.LineDist;
    }
    if (OldFloorDist >= MinFloorDist && OldFloorDist <= MaxFloorDist)
    {
        return;
    }
    // Back to the middle of the gap.
    const double InitialZ = UpdatedComponent->GetComponentLocation().Z;
    // The middle is 2.15: a distance of 1.0 moves up by 1.15 and one of 3.0 moves down by 0.85.
    const float MoveDist = (MinFloorDist + MaxFloorDist) * 0.5f - OldFloorDist;
    FHitResult AdjustHit(1.0f);
    SafeMoveUpdatedComponent(FVector(0.0, 0.0, MoveDist), UpdatedComponent->GetComponentQuat(), true, AdjustHit);
    const double CurrentZ = UpdatedComponent->GetComponentLocation().Z;
    if (!AdjustHit.IsValidBlockingHit())
    {
        CurrentFloor.FloorDist += MoveDist;
    }
    else if (MoveDist > 0.0f)
    {
        CurrentFloor.FloorDist += float(CurrentZ - InitialZ);
    }
    else
    {
        // Blocked on the way down: the distance is now measured from this hit, and it replaces the
        // stored floor if it can be walked on.
        CurrentFloor.FloorDist = float(CurrentZ - AdjustHit.Location.Z);
        if (IsWalkable(AdjustHit))
        {
            CurrentFloor.SetFromSweep(AdjustHit, CurrentFloor.FloorDist, true);
        }
    }
    // Coming out of the floor is not travel.
    bJustTeleported |= !bMaintainHorizontalGroundVelocity || OldFloorDist < 0.0f;
    // The stored distance was corrected by calculation, so the next walking update searches for
    // the floor again rather than relying on it.
    bForceNextFloorCheck = true;
}

// -- Walking -----------------------------------------------------------------------------------

void UCharacterMovementComponent::PhysWalking(float DeltaTime, int32 Iterations)
{
    if (DeltaTime < MinTickTime)
    {
        return;
    }
    if (bForceNextFloorCheck)
    {
        bForceNextFloorCheck = false;
        FindFloor(UpdatedComponent->GetComponentLocation(), CurrentFloor);
    }
    bJustTeleported = false;
    bool bCheckedFall = false;
    bool bTriedLedgeMove = false;
    float RemainingTime = DeltaTime;
    while (RemainingTime >= MinTickTime && Iterations < MaxSimulationIterations && IsMovingOnGround() &&
           IsValid(CharacterOwner))
    {
        ++Iterations;
        bJustTeleported = false;
        const float TimeTick = GetSimulationTimeStep(RemainingTime, Iterations);
        RemainingTime -= TimeTick;
        const FVector OldLocation = UpdatedComponent->GetComponentLocation();
        const FFindFloorResult OldFloor = CurrentFloor;

        MaintainHorizontalGroundVelocity();
        Acceleration.Z = 0.0;
        CalcVelocity(TimeTick, GroundFriction, false, GetMaxBrakingDeceleration());

        const FVector MoveVelocity = Velocity;
        const FVector Delta = MoveVelocity * double(TimeTick);
        const bool bZeroDelta = Delta.IsNearlyZero();
        FStepDownResult StepDownResult;
        if (bZeroDelta)
        {
            // Standing still ends the update after this pass, but the floor is still searched
            // below, so a character whose floor has vanished starts to fall.
            RemainingTime = 0.0f;
        }
        else
        {
            MoveAlongFloor(MoveVelocity, TimeTick, &StepDownResult);
            if (IsFalling())
            {
                // Left the ground during the move: the unused part of the step falls.
                const double DesiredDist = Delta.Size();
                if (DesiredDist > UE_KINDA_SMALL_NUMBER)
                {
                    const double ActualDist = (UpdatedComponent->GetComponentLocation() - OldLocation).Size2D();
                    // With a wanted move of 10, 4 of it made and a tick of 0.02, 0.012 is handed
                    // back for falling.
                    RemainingTime += TimeTick * float(1.0 - FMath::Min(1.0, ActualDist / DesiredDist));
                }
                StartNewPhysics(RemainingTime, Iterations);
                return;
            }
        }

        if (StepDownResult.bComputedFloor)
        {
            CurrentFloor = StepDownResult.FloorResult;
        }
        else
        {
            FindFloor(UpdatedComponent->GetComponentLocation(), CurrentFloor);
        }

        // Not allowed off the ledge (crouched): try along it, else stay.
        if (!CanWalkOffLedges() && !CurrentFloor.IsWalkableFloor())
        {
            const FVector NewDelta = bTriedLedgeMove ? FVector::ZeroVector : GetLedgeMove(OldLocation, Delta);
            if (!NewDelta.IsZero())
            {
                // The sub-step is tried again from its start with a sideways velocity. The time is
                // given back but the iteration is not, and bTriedLedgeMove allows a single try per
                // update, so this cannot loop.
                RevertMove(OldLocation, OldFloor, false);
                bTriedLedgeMove = true;
                Velocity = NewDelta / double(TimeTick);
                RemainingTime += TimeTick;
                continue;
            }
            // With no walkable floor before the move, going back would not help, and a standing
            // character did not walk off by itself; both fall even where ledges may not be left.
            const bool bMustJump = bZeroDelta || !OldFloor.IsWalkableFloor();
            if ((bMustJump || !bCheckedFall) &&
                CheckFall(Delta, OldLocation, RemainingTime, TimeTick, Iterations, bMustJump))
            {
                return;
            }
            bCheckedFall = true;
            RevertMove(OldLocation, OldFloor, true);
            break;
        }

        if (CurrentFloor.IsWalkableFloor())
        {
            AdjustFloorHeight();
        }
        else if (CurrentFloor.HitResult.bStartPenetrating && RemainingTime <= 0.0f)
        {
            // The floor check started inside something: pop out rather than move down.
            FHitResult Hit(CurrentFloor.HitResult);
            Hit.TraceEnd = Hit.TraceStart + FVector(0.0, 0.0, MaxFloorDist);
            ResolvePenetration(GetPenetrationAdjustment(Hit), Hit, UpdatedComponent->GetComponentQuat());
            bForceNextFloorCheck = true;
        }

        if (!CurrentFloor.IsWalkableFloor() && !CurrentFloor.HitResult.bStartPenetrating)
        {
            const bool bMustJump = bJustTeleported || bZeroDelta || !OldFloor.IsWalkableFloor();
            if ((bMustJump || !bCheckedFall) &&
                CheckFall(Delta, OldLocation, RemainingTime, TimeTick, Iterations, bMustJump))
            {
                // CheckFall has already started the falling physics with the remaining time, so
                // nothing more may be simulated here.
                return;
            }
            bCheckedFall = true;
        }

        // The velocity is what the move achieved (a wall stops it).
        if (IsMovingOnGround() && !bJustTeleported && TimeTick >= MinTickTime)
        {
            // A character asked to go 10 units in 0.02 but stopped by a wall after 4 leaves with a
            // speed of 200 instead of 500. Moves flagged as teleports, which include some height
            // corrections and steps, are left out because they are not travel.
            Velocity = (UpdatedComponent->GetComponentLocation() - OldLocation) / double(TimeTick);
            MaintainHorizontalGroundVelocity();
        }
        if (UpdatedComponent->GetComponentLocation() == OldLocation)
        {
            break;
        }
    }
    if (IsMovingOnGround())
    {
        MaintainHorizontalGroundVelocity();
    }
}

void UCharacterMovementComponent::MoveAlongFloor(const FVector& InVelocity, float DeltaSeconds,
                                                 FStepDownResult* OutStepDownResult)
{
    if (!CurrentFloor.IsWalkableFloor())
    {
        return;
    }
    // The move itself is horizontal; the floor's slope supplies the height, so walking down a ramp
    // does not leave the ground.
    const FVector Delta = FVector(InVelocity.X, InVelocity.Y, 0.0) * double(DeltaSeconds);
    const FQuat Rotation = UpdatedComponent->GetComponentQuat();
    FHitResult Hit(1.0f);
    FVector RampVector = ComputeGroundMovementDelta(Delta, CurrentFloor.HitResult, CurrentFloor.bLineTrace);
    SafeMoveUpdatedComponent(RampVector, Rotation, true, Hit);

    if (Hit.bStartPenetrating)
    {
        // Deflect off it rather than hitch for the rest of the update.
        SlideAlongSurface(Delta, 1.0f, Hit.Normal, Hit, true);
        return;
    }
    if (!Hit.IsValidBlockingHit())
    {
        return;
    }
    float PercentTimeApplied = Hit.Time;
    if (Hit.Time > 0.0f && Hit.Normal.Z > UE_KINDA_SMALL_NUMBER && IsWalkable(Hit))
    {
        // Another walkable ramp: on along it.
        const float InitialPercentRemaining = 1.0f - PercentTimeApplied;
        RampVector = ComputeGroundMovementDelta(Delta * double(InitialPercentRemaining), Hit, false);
        SafeMoveUpdatedComponent(RampVector, Rotation, true, Hit);
        // If the first ramp is hit at 0.4 of the move and the next obstacle at 0.5 of what is
        // left, 0.4 + 0.5 * 0.6 = 0.7 is done and 0.3 remains for the step or slide.
        const float SecondHitPercent = Hit.Time * InitialPercentRemaining;
        PercentTimeApplied = FMath::Clamp(PercentTimeApplied + SecondHitPercent, 0.0f, 1.0f);
    }
    if (!Hit.IsValidBlockingHit())
    {
        return;
    }
    // A barrier: step up onto it, else slide along it.
    if (!CanStepUp(Hit) ||
        !StepUp(FVector(0.0, 0.0, -1.0), Delta * double(1.0f - PercentTimeApplied), Hit, OutStepDownResult))
    {
        // A failed StepUp has put the capsule back, so the slide starts from the point of contact.
        HandleImpact(Hit, DeltaSeconds, RampVector);
        SlideAlongSurface(Delta, 1.0f - PercentTimeApplied, Hit.Normal, Hit, true);
    }
}

FVector UCharacterMovementComponent::ComputeGroundMovementDelta(const FVector& Delta, const FHitResult& RampHit,
                                                                bool bHitFromLineTrace) const
{
    const FVector FloorNormal = RampHit.ImpactNormal;
    const FVector ContactNormal = RampHit.Normal;
    if (FloorNormal.Z < 1.0 - UE_KINDA_SMALL_NUMBER && FloorNormal.Z > UE_KINDA_SMALL_NUMBER &&
        ContactNormal.Z > UE_KINDA_SMALL_NUMBER && !bHitFromLineTrace && IsWalkable(RampHit))
    {
        // Parallel to the ramp, keeping the horizontal part.
        const double FloorDotDelta = FloorNormal | Delta;
        // Z is chosen to make the vector perpendicular to the normal: for (-0.6, 0, 0.8) and a
        // move of (10, 0, 0) the dot product is -6 and Z becomes 7.5. Keeping the horizontal speed
        // gives a length of 12.5; otherwise it is scaled back to 10, that is (8, 0, 6).
        const FVector RampMovement(Delta.X, Delta.Y, -FloorDotDelta / FloorNormal.Z);
        return bMaintainHorizontalGroundVelocity ? RampMovement : RampMovement.GetSafeNormal() * Delta.Size();
    }
    return Delta;
}

bool UCharacterMovementComponent::CanStepUp(const FHitResult& Hit) const
{
    return Hit.IsValidBlockingHit() && MovementMode != MOVE_Falling;
}

// Tries up, forward and down as separate sweeps. True means that the step was made or that an
// impact set the character falling; false means the capsule is where it was, so the caller is free
// to slide instead. GravDir must be a unit vector pointing down, as the travel heights are
// multiplied by it.
bool UCharacterMovementComponent::StepUp(const FVector& GravDir, const FVector& Delta, const FHitResult& InHit,
                                         FStepDownResult* OutStepDownResult)
{
    if (!CanStepUp(InHit) || MaxStepHeight <= 0.0f)
    {
        return false;
    }
    const FVector OldLocation = UpdatedComponent->GetComponentLocation();
    const FFindFloorResult OldFloor = CurrentFloor;
    float PawnRadius = 0.0f;
    float PawnHalfHeight = 0.0f;
    GetCapsuleSize(PawnRadius, PawnHalfHeight);

    // Not when the top of the capsule is what hit.
    const double InitialImpactZ = InHit.ImpactPoint.Z;
    if (InitialImpactZ > OldLocation.Z + (PawnHalfHeight - PawnRadius))
    {
        return false;
    }
    float StepTravelUpHeight = MaxStepHeight;
    float StepTravelDownHeight = StepTravelUpHeight;
    const double StepSideZ = -(InHit.ImpactNormal | GravDir);
    double PawnInitialFloorBaseZ = OldLocation.Z - PawnHalfHeight;
    double PawnFloorPointZ = PawnInitialFloorBaseZ;
    if (IsMovingOnGround() && CurrentFloor.IsWalkableFloor())
    {
        // The step height counts from the floor, not from the floating capsule.
        const float FloorDist = FMath::Max(0.0f, CurrentFloor.GetDistanceToFloor());
        PawnInitialFloorBaseZ -= FloorDist;
        // Floating at 2.15 with a MaxStepHeight of 45, the capsule goes up 42.85, which puts its
        // bottom 45 above the floor. Down it may travel 49.8, enough to pass the old floor level
        // by 4.8.
        StepTravelUpHeight = FMath::Max(StepTravelUpHeight - FloorDist, 0.0f);
        StepTravelDownHeight = MaxStepHeight + MaxFloorDist * 2.0f;
        const bool bHitVerticalFace = !IsWithinEdgeTolerance(InHit.Location, InHit.ImpactPoint, PawnRadius);
        if (!CurrentFloor.bLineTrace && !bHitVerticalFace)
        {
            PawnFloorPointZ = CurrentFloor.HitResult.ImpactPoint.Z;
        }
        else
        {
            PawnFloorPointZ -= CurrentFloor.FloorDist;
        }
    }
    // Nothing to step onto below the floor.
    if (InitialImpactZ <= PawnInitialFloorBaseZ)
    {
        return false;
    }

    // Until it succeeds, every part of the step is undone by going back to the start.
    auto Revert = [&]() {
        UpdatedComponent->SetWorldLocation(OldLocation, false, nullptr, ETeleportType::TeleportPhysics);
        CurrentFloor = OldFloor;
        return false;
    };
    const FQuat PawnRotation = UpdatedComponent->GetComponentQuat();

    // Up, as if the step were a wall.
    FHitResult SweepUpHit(1.0f);
    MoveUpdatedComponent(-GravDir * double(StepTravelUpHeight), PawnRotation, true, &SweepUpHit);
    if (SweepUpHit.bStartPenetrating)
    {
        return Revert();
    }

    // Forward.
    FHitResult Hit(1.0f);
    MoveUpdatedComponent(Delta, PawnRotation, true, &Hit);
    if (Hit.bBlockingHit)
    {
        if (Hit.bStartPenetrating)
        {
            return Revert();
        }
        HandleImpact(Hit);
        if (IsFalling())
        {
            // The capsule stays where it is: the impact has changed the mode, and sliding or going
            // back would disturb the fall the caller is about to start.
            return true;
        }
        // Saved because the slide overwrites Hit. No forward travel and no slide means the capsule
        // would only come down where it started.
        const float ForwardHitTime = Hit.Time;
        const float ForwardSlideAmount = SlideAlongSurface(Delta, 1.0f - Hit.Time, Hit.Normal, Hit, true);
        if (IsFalling() || (ForwardHitTime == 0.0f && ForwardSlideAmount == 0.0f))
        {
            return Revert();
        }
    }

    // Down onto the step.
    MoveUpdatedComponent(GravDir * double(StepTravelDownHeight), UpdatedComponent->GetComponentQuat(), true, &Hit);
    if (Hit.bStartPenetrating)
    {
        return Revert();
    }
    FStepDownResult StepDownResult;
    // If the way down meets nothing, the step still counts and bComputedFloor stays false, so
    // PhysWalking searches for the floor itself.
    if (Hit.IsValidBlockingHit())
    {
        // Higher than a step allows.
        const double DeltaZ = Hit.ImpactPoint.Z - PawnFloorPointZ;
        if (DeltaZ > MaxStepHeight)
        {
            return Revert();
        }
        if (!IsWalkable(Hit))
        {
            // An unwalkable surface is fine below us (we slide off it), not facing us or higher.
            if ((Delta | Hit.ImpactNormal) < 0.0 || Hit.Location.Z > OldLocation.Z)
            {
                return Revert();
            }
        }
        // Landing on the capsule's rim is not standing on the step.
        if (!IsWithinEdgeTolerance(Hit.Location, Hit.ImpactPoint, PawnRadius) || (DeltaZ > 0.0 && !CanStepUp(Hit)))
        {
            return Revert();
        }
        if (OutStepDownResult)
        {
            FindFloor(UpdatedComponent->GetComponentLocation(), StepDownResult.FloorResult);
            // Stepping higher needs a floor up there, unless the step's side is a steep face.
            if (Hit.Location.Z > OldLocation.Z && !StepDownResult.FloorResult.bBlockingHit && StepSideZ < MaxStepSideZ)
            {
                // StepSideZ is the Z of the face's normal when gravity points straight down. At 0
                // the face is a wall and the step is undone; at 0.3 it is a slope and the step
                // stands although no floor was found.
                return Revert();
            }
            StepDownResult.bComputedFloor = true;
        }
    }
    if (OutStepDownResult)
    {
        *OutStepDownResult = StepDownResult;
    }
    // With the flag set, the callers do not derive the velocity from the distance covered, where
    // the climb would appear as upward speed.
    bJustTeleported |= !bMaintainHorizontalGroundVelocity;
    return true;
}

bool UCharacterMovementComponent::CanWalkOffLedges() const
{
    if (!bCanWalkOffLedgesWhenCrouching && IsCrouching())
    {
        return false;
    }
    return bCanWalkOffLedges;
}

FVector UCharacterMovementComponent::GetLedgeMove(const FVector& OldLocation, const FVector& Delta) const
{
    if (Delta.IsZero())
    {
        return FVector::ZeroVector;
    }
    // Sideways along the ledge, either way.
    const FVector SideDir(Delta.Y, -Delta.X, 0.0);
    // For a move of (10, 0, 0) this tries (0, -10, 0) and then (0, 10, 0), so the length of the
    // sub-step is kept. The first side with a floor wins.
    if (CheckLedgeDirection(OldLocation, SideDir))
    {
        return SideDir;
    }
    if (CheckLedgeDirection(OldLocation, -SideDir))
    {
        return -SideDir;
    }
    return FVector::ZeroVector;
}

bool UCharacterMovementComponent::CheckLedgeDirection(const FVector& OldLocation, const FVector& SideStep) const
{
    float Radius = 0.0f;
    float HalfHeight = 0.0f;
    GetCapsuleSize(Radius, HalfHeight);
    const FCollisionShape Shape = FCollisionShape::MakeCapsule(Radius, HalfHeight);
    FCollisionQueryParams Params;
    FCollisionResponseParams Response;
    MakeQueryParams(Params, Response);
    const ECollisionChannel Channel = UpdatedPrimitive->GetCollisionObjectType();
    const FVector SideDest = OldLocation + SideStep;
    FHitResult Result(1.0f);
    if (GetWorld()->SweepSingleByChannel(Result, OldLocation, SideDest, FQuat::Identity, Channel, Shape, Params, Response))
    {
        return false;
    }
    // Searches deeper than a step by the threshold, so ground that could be stepped down to still
    // counts as floor.
    const FVector Down(0.0, 0.0, -(MaxStepHeight + LedgeCheckThreshold));
    GetWorld()->SweepSingleByChannel(Result, SideDest, SideDest + Down, FQuat::Identity, Channel, Shape, Params, Response);
    return Result.bBlockingHit && IsWalkable(Result);
}

// True tells the caller that walking is over for this update; if the character was still on the
// ground, StartFalling has then been run with the remaining time. False means the character may
// not leave the ledge and nothing has been changed.
bool UCharacterMovementComponent::CheckFall(const FVector& Delta, const FVector& OldLocation, float RemainingTime,
                                            float TimeTick, int32 Iterations, bool bMustJump)
{
    if (!bMustJump && !CanWalkOffLedges())
    {
        return false;
    }
    if (IsMovingOnGround())
    {
        StartFalling(Iterations, RemainingTime, TimeTick, Delta, OldLocation);
    }
    return true;
}

void UCharacterMovementComponent::StartFalling(int32 Iterations, float RemainingTime, float TimeTick,
                                               const FVector& Delta, const FVector& SubLocation)
{
    // The part of the step not travelled is spent falling.
    const double DesiredDist = Delta.Size();
    const double ActualDist = (UpdatedComponent->GetComponentLocation() - SubLocation).Size2D();
    // With a wanted move of 10, 5 of it made, a tick of 0.02 and 0.01 left, falling gets 0.01 +
    // 0.01 = 0.02. A character that was not moving gets no time and starts to fall on the next
    // update.
    RemainingTime = DesiredDist < UE_KINDA_SMALL_NUMBER
                        ? 0.0f
                        : RemainingTime + TimeTick * float(1.0 - FMath::Min(1.0, ActualDist / DesiredDist));
    if (IsMovingOnGround())
    {
        SetMovementMode(MOVE_Falling);
    }
    StartNewPhysics(RemainingTime, Iterations);
}

void UCharacterMovementComponent::RevertMove(const FVector& OldLocation, const FFindFloorResult& OldFloor, bool bFailMove)
{
    UpdatedComponent->SetWorldLocation(OldLocation, false, nullptr, ETeleportType::TeleportPhysics);
    bJustTeleported = false;
    CurrentFloor = OldFloor;
    // A failed move also loses its velocity and acceleration, so the character does not press on
    // over the same ledge; a retry keeps the acceleration and sets its own velocity.
    if (bFailMove)
    {
        Velocity = FVector::ZeroVector;
        Acceleration = FVector::ZeroVector;
    }
}

// -- Sliding (character rules) ---------------------------------------------------------------------

float UCharacterMovementComponent::SlideAlongSurface(const FVector& Delta, float Time, const FVector& InNormal,
                                                     FHitResult& Hit, bool bHandleImpact)
{
    if (!Hit.bBlockingHit)
    {
        return 0.0f;
    }
    FVector Normal = InNormal;
    if (IsMovingOnGround())
    {
        if (Normal.Z > 0.0)
        {
            // Not pushed up a surface too steep to walk.
            if (!IsWalkable(Hit))
            {
                // Flattened, the slope acts as a vertical wall, so it adds no upward part to the
                // slide.
                Normal = Normal.GetSafeNormal2D();
            }
        }
        else if (Normal.Z < -UE_KINDA_SMALL_NUMBER && CurrentFloor.FloorDist < MinFloorDist && CurrentFloor.bBlockingHit)
        {
            // Not pushed down into the floor by something touching the capsule's top.
            const FVector FloorNormal = CurrentFloor.HitResult.Normal;
            // Between a rising floor and something overhead, the floor itself becomes the wall, so
            // the character is stopped from going further up instead of being squeezed in.
            const bool bFloorOpposedToMovement = (Delta | FloorNormal) < 0.0 && FloorNormal.Z < 1.0 - UE_DELTA;
            if (bFloorOpposedToMovement)
            {
                Normal = FloorNormal;
            }
            Normal = Normal.GetSafeNormal2D();
        }
    }
    return Super::SlideAlongSurface(Delta, Time, Normal, Hit, bHandleImpact);
}

void UCharacterMovementComponent::TwoWallAdjust(FVector& OutDelta, const FHitResult& Hit, const FVector& OldHitNormal) const
{
    const FVector InDelta = OutDelta;
    Super::TwoWallAdjust(OutDelta, Hit, OldHitNormal);
    if (!IsMovingOnGround())
    {
        return;
    }
    if (OutDelta.Z > 0.0)
    {
        if ((Hit.Normal.Z >= WalkableFloorZ || IsWalkable(Hit)) && Hit.Normal.Z > UE_KINDA_SMALL_NUMBER)
        {
            // Up a walkable slope, keeping the horizontal speed; never more than a step.
            const double Time = 1.0 - double(Hit.Time);
            // With an incoming move of length 10, an adjusted direction of (0.8, 0, 0.6), a normal
            // Z of 0.8 and a Hit.Time of 0, the scaled Z is 6 and the final one 6 / 0.8 = 7.5.
            const FVector ScaledDelta = OutDelta.GetSafeNormal() * InDelta.Size() * Time;
            OutDelta = FVector(InDelta.X, InDelta.Y, ScaledDelta.Z / Hit.Normal.Z) * Time;
            if (OutDelta.Z > MaxStepHeight)
            {
                // All three parts shrink together, so the slope is kept: (30, 0, 90) with a limit
                // of 45 becomes (15, 0, 45).
                OutDelta *= double(MaxStepHeight) / OutDelta.Z;
            }
        }
        else
        {
            OutDelta.Z = 0.0;
        }
    }
    else if (OutDelta.Z < 0.0 && CurrentFloor.FloorDist < MinFloorDist && CurrentFloor.bBlockingHit)
    {
        OutDelta.Z = 0.0;
    }
}

FVector UCharacterMovementComponent::ComputeSlideVector(const FVector& Delta, float Time, const FVector& Normal,
                                                        const FHitResult& Hit) const
{
    const FVector Result = Super::ComputeSlideVector(Delta, Time, Normal, Hit);
    return IsFalling() ? HandleSlopeBoosting(Result, Delta, Time, Normal) : Result;
}

FVector UCharacterMovementComponent::HandleSlopeBoosting(const FVector& SlideResult, const FVector& Delta, float Time,
                                                         const FVector& Normal) const
{
    FVector Result = SlideResult;
    if (Result.Z <= 0.0)
    {
        return Result;
    }
    // No higher than the move meant to go.
    const double ZLimit = Delta.Z * double(Time);
    // With a limit of 2, a slide of (3, 3, 6) along a surface whose flat normal is (-1, 0, 0)
    // shrinks to (1, 1, 2). The cut-off (2, 2, 0) loses its part along that normal and adds (0, 2,
    // 0), giving (1, 3, 2).
    if (Result.Z - ZLimit > UE_KINDA_SMALL_NUMBER)
    {
        if (ZLimit > 0.0)
        {
            // The whole vector, so the direction (away from the surface) is kept.
            Result *= ZLimit / Result.Z;
        }
        else
        {
            // A move that was level or going down may not gain height at all, so only the flat
            // part added below remains.
            Result = FVector::ZeroVector;
        }
        // The rest, flat and along the surface.
        const FVector RemainderXY = (SlideResult - Result) * FVector(1.0, 1.0, 0.0);
        const FVector NormalXY = Normal.GetSafeNormal2D();
        Result += FVector::VectorPlaneProject(RemainderXY, NormalXY);
    }
    return Result;
}
