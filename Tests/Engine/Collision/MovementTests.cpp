// Character movement on the arena: walking, stepping, jumping, crouching, flying, launches,
// impulses and depenetration, with the game's tuning (34/90 capsule, 780 walk, 600 jump, x1.6 gravity).
#include "CollisionArena.h"
#include "CollisionTestTypes.h"

#include "Components/BoxComponent.h"
#include "Components/CapsuleComponent.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/PlayerController.h"
#include "UObject/WeakObjectPtrTemplates.h"

#include <gtest/gtest.h>

namespace
{
// The capsule's centre while walking on the floor: half height plus the floor gap.
constexpr double StandingZ = 90.0 + 2.15;
constexpr double FloorGapTolerance = 0.3;

// Measures speed and height and steps frames for the movement tests. Their expected numbers rest
// on the tuning set in ATestCharacter's constructor and on frames of 1/60 s, so a change to either
// has to be carried over here.
class CharacterMovement : public FCollisionArenaTest
{
protected:
    static double HorizontalSpeed(const ACharacter* Character) { return Character->GetVelocity().Size2D(); }

    static double Bottom(const ACharacter* Character)
    {
        // Uses the capsule's current half height, so standing and crouched heights can be
        // compared: 92.15 - 90 and 60.15 - 58 both give 2.15.
        return Character->GetActorLocation().Z - Character->GetCapsuleComponent()->GetScaledCapsuleHalfHeight();
    }

    // Steps until the character lands (or the frame budget runs out); returns the highest
    // centre height seen.
    double StepUntilLanded(ATestCharacter* Character, int32 MaxFrames)
    {
        // Waits for the landing count to change and does not look at the movement mode. A call
        // made right after Jump(), with the character still on the ground, therefore runs through
        // the whole jump. Running out of frames is not reported, so callers check LandedCount
        // themselves.
        const int32 LandedBefore = Character->LandedCount;
        double MaxZ = Character->GetActorLocation().Z;
        for (int32 Frame = 0; Frame < MaxFrames && Character->LandedCount == LandedBefore; ++Frame)
        {
            StepFrames(1);
            MaxZ = FMath::Max(MaxZ, Character->GetActorLocation().Z);
        }
        return MaxZ;
    }
};

TEST_F(CharacterMovement, SpawnedAboveTheFloorItSettlesAtTheFloorGapAndWalks)
{
    ATestCharacter* Character = SpawnPlayerCharacter(-1500.0, -1500.0);
    ASSERT_NE(Character, nullptr);
    // A single frame has to be enough to find the floor and change to walking.
    StepFrames(1);
    EXPECT_TRUE(Character->GetCharacterMovement()->IsMovingOnGround());
    EXPECT_NEAR(Character->GetActorLocation().Z, StandingZ, FloorGapTolerance);
    EXPECT_EQ(Character->GetCharacterMovement()->CurrentFloor.HitResult.GetActor(), Arena.Floor);
}

TEST_F(CharacterMovement, WalkingReachesTheMaxSpeedOfItsClampedInputAndBrakesToAStopWithoutReversing)
{
    ATestCharacter* Character = SpawnPlayerCharacter(-1800.0, -1500.0);
    StepFrames(2);
    struct FCase
    {
        FVector Input;
        double Speed;
    };
    // Input is clamped to length 1 and scales the speed aimed for.
    const FCase Cases[] = {
        {FVector(1.0, 0.0, 0.0), 780.0},
        {FVector(0.5, 0.0, 0.0), 390.0},
        {FVector(1.0, 1.0, 0.0), 780.0},
        {FVector(0.0, 0.0, 1.0), 0.0},
    };
    // The input (1, 1, 0) has length 1.41 and is cut to 1, so the diagonal gives 780 and not 1103.
    // Half input aims for 390, and purely vertical input moves nothing while walking.
    for (const FCase& Case : Cases)
    {
        Character->HeldInput = Case.Input;
        // Reaching 780 at 4500 of acceleration takes about 0.17 s, or 11 frames, so the speed has
        // long been steady after 45.
        StepFrames(45);
        EXPECT_NEAR(HorizontalSpeed(Character), Case.Speed, 0.01) << Case.Input.ToString().ToUtf8();
        EXPECT_TRUE(Character->GetCharacterMovement()->IsMovingOnGround());
        EXPECT_NEAR(Character->GetActorLocation().Z, StandingZ, FloorGapTolerance);

        Character->HeldInput = FVector::ZeroVector;
        // The velocity when the input is let go. In the vertical case it is already zero and the
        // loop below is skipped.
        const FVector Heading = Character->GetVelocity();
        int32 FramesToStop = 0;
        while (!Character->GetVelocity().IsZero() && FramesToStop < 60)
        {
            StepFrames(1);
            ++FramesToStop;
            // A negative dot product means that braking went past zero and began to push the
            // character backwards.
            ASSERT_GE(Character->GetVelocity() | Heading, 0.0) << "braking reversed the velocity";
        }
        // 780 units/s against 3200 of braking and friction 10 x 2: about 0.2 s.
        EXPECT_LE(FramesToStop, 15) << Case.Input.ToString().ToUtf8();
        EXPECT_TRUE(Character->GetVelocity().IsZero());
    }
}

TEST_F(CharacterMovement, ThePawnTurnsWithTheControlYaw)
{
    ATestCharacter* Character = SpawnPlayerCharacter(-1500.0, -1500.0);
    Harness.GetPlayerController()->SetControlRotation(FRotator(20.0, 90.0, 0.0));
    StepFrames(1);
    EXPECT_NEAR(Character->GetActorRotation().Yaw, 90.0, 1e-4);
    // The control rotation also has a pitch of 20, which must not tip the pawn: only its yaw is
    // followed.
    EXPECT_NEAR(Character->GetActorRotation().Pitch, 0.0, 1e-4);
}

TEST_F(CharacterMovement, ClimbsA30UnitStepButNotA60UnitBlock)
{
    ATestCharacter* Climber = SpawnPlayerCharacter(100.0, -200.0);
    ATestCharacter* Blocked = World->SpawnActor<ATestCharacter>(FVector(100.0, -700.0, 100.0), FRotator::ZeroRotator);
    // This second character has no controller, and character movement does not run without one
    // unless this flag is set.
    Blocked->GetCharacterMovement()->bRunPhysicsWithNoController = true;
    StepFrames(2);
    Climber->HeldInput = FVector(1.0, 0.0, 0.0);
    Blocked->HeldInput = FVector(1.0, 0.0, 0.0);
    double HighestClimberBottom = Bottom(Climber);
    for (int32 Frame = 0; Frame < 60 && Climber->GetActorLocation().X < 400.0; ++Frame)
    {
        StepFrames(1);
        HighestClimberBottom = FMath::Max(HighestClimberBottom, Bottom(Climber));
        // The step has to be taken as part of walking. A frame of falling would mean that the
        // character was thrown up or lost its floor on the way.
        ASSERT_FALSE(Climber->GetCharacterMovement()->IsFalling()) << "frame " << Frame;
    }
    EXPECT_GE(Climber->GetActorLocation().X, 400.0);
    EXPECT_NEAR(Bottom(Climber), FCollisionArena::StepTop + 2.15, FloorGapTolerance);
    // The highest point on the way is limited too, so the climb may not overshoot and drop back.
    // For a step of 30 that is 30 + 2.15 + 0.3 = 32.45.
    EXPECT_LE(HighestClimberBottom, FCollisionArena::StepTop + 2.15 + FloorGapTolerance);
    EXPECT_EQ(Climber->GetCharacterMovement()->CurrentFloor.HitResult.GetComponent(), Arena.Step);

    StepFrames(30);
    // The block's face is at x 300, so the centre stops 34 units short of it, at 266, or up to
    // half a unit before that.
    EXPECT_LT(Blocked->GetActorLocation().X, 300.0 - 34.0 + 0.01);
    EXPECT_GT(Blocked->GetActorLocation().X, 300.0 - 34.0 - 0.5);
    EXPECT_NEAR(Bottom(Blocked), 2.15, FloorGapTolerance);
    EXPECT_TRUE(Blocked->GetCharacterMovement()->IsMovingOnGround());
    // The input is still held, so a speed near zero shows that the blocked move takes the velocity
    // away and does not let it build up against the block.
    EXPECT_NEAR(HorizontalSpeed(Blocked), 0.0, 0.5);
}

TEST_F(CharacterMovement, AJumpIsARequestForTheNextUpdateReachesItsApexAndLandsOnce)
{
    ATestCharacter* Character = SpawnPlayerCharacter(-1500.0, 1500.0);
    UCharacterMovementComponent* Movement = Character->GetCharacterMovement();
    StepFrames(3);
    const double StartZ = Character->GetActorLocation().Z;

    ASSERT_TRUE(Character->CanJump());
    Character->Jump();
    // Read before any frame is stepped: the request alone changes neither the count nor the
    // movement mode.
    EXPECT_EQ(Character->JumpCurrentCount, 0);
    EXPECT_TRUE(Movement->IsMovingOnGround());
    StepFrames(1);
    EXPECT_TRUE(Movement->IsFalling());
    EXPECT_EQ(Character->JumpCurrentCount, 1);

    // v^2 / 2g with g = 980 x 1.6.
    const double ExpectedApex = 600.0 * 600.0 / (2.0 * 980.0 * 1.6);
    const double MaxZ = StepUntilLanded(Character, 120);
    // 360000 / 3136 is about 114.8 units. The height is read once a frame, so the true top may lie
    // between two readings, which the tolerance of 1 covers.
    EXPECT_NEAR(MaxZ - StartZ, ExpectedApex, 1.0);
    EXPECT_EQ(Character->LandedCount, 1);
    // Landed sees the character still falling with its one jump spent; walking and a count of 0
    // are in place only once the update is over.
    EXPECT_EQ(Character->ModeAtLanded, MOVE_Falling);
    EXPECT_EQ(Character->JumpCountAtLanded, 1);
    EXPECT_TRUE(Movement->IsMovingOnGround());
    EXPECT_EQ(Character->JumpCurrentCount, 0);
    EXPECT_NEAR(Character->GetActorLocation().Z, StartZ, FloorGapTolerance);

    // A jump asked for from a next-tick timer set in Landed goes off.
    Character->bJumpOnNextTickAfterLanding = true;
    Character->Jump();
    StepUntilLanded(Character, 120);
    ASSERT_EQ(Character->LandedCount, 2);
    // The timer fires in the tick after the landing and only makes a request, which a movement
    // update then serves. Two frames cover both steps whichever comes first within a tick.
    StepFrames(2);
    EXPECT_TRUE(Movement->IsFalling());
    EXPECT_EQ(Character->JumpCurrentCount, 1);
    StepUntilLanded(Character, 120);
    // The idle frames show that the buffered jump happens once: had it been asked for again, the
    // count would go past 3.
    StepFrames(30);
    EXPECT_EQ(Character->LandedCount, 3);
}

TEST_F(CharacterMovement, JumpMaxCountTwoAllowsOneJumpInTheAir)
{
    ATestCharacter* Character = SpawnPlayerCharacter(-1500.0, 1500.0);
    UCharacterMovementComponent* Movement = Character->GetCharacterMovement();
    StepFrames(3);
    Character->Jump();
    StepFrames(10);
    ASSERT_TRUE(Movement->IsFalling());
    EXPECT_TRUE(Character->CanJump());
    // Each frame takes 1568 / 60 = 26.13 off the vertical speed, so ten leave about 600 - 261.3 =
    // 338.7. That is far enough below 600 to tell the second jump from speed left over from the
    // first.
    EXPECT_LT(Movement->Velocity.Z, 400.0);

    Character->Jump();
    EXPECT_EQ(Character->JumpCurrentCount, 1);
    StepFrames(1);
    EXPECT_EQ(Character->JumpCurrentCount, 2);
    // The jump in the air sets the vertical speed to 600 and does not add to what is left. The
    // same update then applies one frame of gravity: 600 - 26.13 = 573.87.
    EXPECT_NEAR(Movement->Velocity.Z, 600.0 - 980.0 * 1.6 / 60.0, 0.01);
    EXPECT_FALSE(Character->CanJump());

    const double VelocityZ = Movement->Velocity.Z;
    Character->Jump();
    StepFrames(1);
    // The third request is dropped: the speed goes on falling and the count stays at 2.
    EXPECT_LT(Movement->Velocity.Z, VelocityZ);
    EXPECT_EQ(Character->JumpCurrentCount, 2);

    StepUntilLanded(Character, 180);
    EXPECT_EQ(Character->LandedCount, 1);
    EXPECT_EQ(Character->JumpCountAtLanded, 2);
    EXPECT_EQ(Character->JumpCurrentCount, 0);
    EXPECT_TRUE(Character->CanJump());
}

TEST_F(CharacterMovement, CrouchKeepsTheBaseOnTheFloorAndCannotStandUpUnderTheCeiling)
{
    ATestCharacter* Character = SpawnPlayerCharacter(-250.0, -400.0);
    UCharacterMovementComponent* Movement = Character->GetCharacterMovement();
    UCapsuleComponent* Capsule = Character->GetCapsuleComponent();
    StepFrames(3);
    const double BottomStanding = Bottom(Character);
    const double EyeStanding = Character->GetPawnViewLocation().Z;

    Character->Crouch();
    // Crouch, like Jump, is only a request until the next movement update.
    EXPECT_FALSE(Character->bIsCrouched);
    StepFrames(1);
    ASSERT_TRUE(Character->bIsCrouched);
    EXPECT_EQ(Capsule->GetUnscaledCapsuleHalfHeight(), 58.0f);
    EXPECT_NEAR(Bottom(Character), BottomStanding, FloorGapTolerance);
    // The capsule centre drops by 32 and the eye height goes from 64 to the crouched one.
    EXPECT_NEAR(Character->GetPawnViewLocation().Z, EyeStanding - 32.0 - (64.0 - Character->CrouchedEyeHeight),
                FloorGapTolerance);
    // A crouched character cannot jump, even though it is on the ground with no jumps spent.
    EXPECT_FALSE(Character->CanJump());

    // Under the ceiling, at crouched speed.
    Character->HeldInput = FVector(-1.0, 0.0, 0.0);
    for (int32 Frame = 0; Frame < 120 && Character->GetActorLocation().X > -600.0; ++Frame)
    {
        StepFrames(1);
        ASSERT_LE(HorizontalSpeed(Character), 320.01);
    }
    Character->HeldInput = FVector::ZeroVector;
    StepFrames(20);
    // Makes sure that the character really is under the ceiling before it is asked to stand, or
    // the checks below would prove nothing.
    ASSERT_LT(Character->GetActorLocation().X, -550.0);

    Character->UnCrouch();
    StepFrames(5);
    // The wish to stand is kept and not dropped when there is no room, which is why no second
    // UnCrouch() is needed further on.
    EXPECT_TRUE(Character->bIsCrouched);
    EXPECT_EQ(Capsule->GetUnscaledCapsuleHalfHeight(), 58.0f);
    EXPECT_FALSE(Overlaps(Character));

    // Out from under it, it stands up by itself.
    Character->HeldInput = FVector(-1.0, 0.0, 0.0);
    for (int32 Frame = 0; Frame < 120 && Character->bIsCrouched; ++Frame)
    {
        StepFrames(1);
    }
    EXPECT_FALSE(Character->bIsCrouched);
    // The ceiling ends at x -750, and standing up needs the whole 34-radius capsule clear of it,
    // so the centre has to be beyond -784.
    EXPECT_LT(Character->GetActorLocation().X, -750.0 - 34.0);
    EXPECT_EQ(Capsule->GetUnscaledCapsuleHalfHeight(), 90.0f);
    EXPECT_NEAR(Bottom(Character), BottomStanding, FloorGapTolerance);
    EXPECT_NEAR(Character->BaseEyeHeight, 64.0f, 1e-6f);
    EXPECT_TRUE(Movement->IsMovingOnGround());
}

TEST_F(CharacterMovement, ACrouchedCharacterStaysOnALedgeAndAStandingOneWalksOff)
{
    ATestCharacter* Character = SpawnPlayerCharacter(1400.0, -1500.0, FCollisionArena::PlatformTop + 100.0);
    UCharacterMovementComponent* Movement = Character->GetCharacterMovement();
    StepFrames(3);
    ASSERT_NEAR(Bottom(Character), FCollisionArena::PlatformTop + 2.15, FloorGapTolerance);

    Character->Crouch();
    StepFrames(1);
    Character->HeldInput = FVector(-1.0, 0.0, 0.0);
    // From x 1400 to the platform's edge at 1300 takes about 20 frames at 320 / 60 = 5.3 units
    // each. The other half of the 40 frames is spent pressing against the ledge.
    for (int32 Frame = 0; Frame < 40; ++Frame)
    {
        StepFrames(1);
        ASSERT_TRUE(Movement->IsMovingOnGround()) << "frame " << Frame;
    }
    // Perched on the edge at most (the capsule's rounded bottom may hang over it).
    EXPECT_GT(Character->GetActorLocation().X, 1300.0 - 34.0);
    // Hanging over the edge lets the capsule sink, but by less than the 34 units of its rounded
    // end.
    EXPECT_GT(Bottom(Character), FCollisionArena::PlatformTop - 34.0);

    // Standing, it walks off; having walked off spends the first of its two jumps.
    Character->UnCrouch();
    // The input is still held, so standing up is all it takes to go over the edge.
    for (int32 Frame = 0; Frame < 30 && !Movement->IsFalling(); ++Frame)
    {
        StepFrames(1);
    }
    ASSERT_TRUE(Movement->IsFalling());
    // Leaving the ground without a jump does not change the count by itself. The missed first jump
    // is charged when the one in the air is made, which takes the count from 0 straight to 2.
    EXPECT_EQ(Character->JumpCurrentCount, 0);
    EXPECT_TRUE(Character->CanJump());
    Character->Jump();
    StepFrames(1);
    EXPECT_EQ(Character->JumpCurrentCount, 2);
    EXPECT_FALSE(Character->CanJump());
    StepUntilLanded(Character, 120);
    EXPECT_EQ(Character->LandedCount, 1);
    EXPECT_NEAR(Bottom(Character), 2.15, FloorGapTolerance);
}

TEST_F(CharacterMovement, FlyingWithActorCollisionOffPassesThroughWallsAndFallingAfterwardsLands)
{
    ATestCharacter* Character = SpawnPlayerCharacter(0.0, 300.0);
    UCharacterMovementComponent* Movement = Character->GetCharacterMovement();
    StepFrames(3);
    Movement->SetMovementMode(MOVE_Flying);
    Movement->MaxFlySpeed = 1600.0f;
    Movement->BrakingDecelerationFlying = 4000.0f;

    // With collision the wall stops it.
    Character->HeldInput = FVector(0.0, 1.0, 0.0);
    StepFrames(30);
    EXPECT_LT(Character->GetActorLocation().Y, FCollisionArena::WallFaceY - 34.0 + 0.01);
    EXPECT_FALSE(Overlaps(Character));

    // Without, it flies through at its fly speed, and brakes to a stop.
    Character->SetActorEnableCollision(false);
    // Reaching 1600 at 4500 of acceleration takes about 0.36 s, or 22 frames, so 30 are enough
    // both to cross the wall and to be at full speed.
    StepFrames(30);
    // Beyond the wall's 50 units of depth plus one radius, the whole capsule is out. Collision can
    // then be turned on again later without starting inside the wall.
    EXPECT_GT(Character->GetActorLocation().Y, FCollisionArena::WallFaceY + 50.0 + 34.0);
    EXPECT_NEAR(HorizontalSpeed(Character), 1600.0, 0.01);
    Character->HeldInput = FVector::ZeroVector;
    StepFrames(30);
    EXPECT_TRUE(Character->GetVelocity().IsZero());

    // Up and down are input too.
    Character->HeldInput = FVector(0.0, 0.0, 1.0);
    const double LowZ = Character->GetActorLocation().Z;
    StepFrames(20);
    // From rest, 20 frames at 4500 of acceleration give about 0.5 x 4500 x 0.333 x 0.333 = 250
    // units.
    EXPECT_GT(Character->GetActorLocation().Z, LowZ + 200.0);
    EXPECT_TRUE(Movement->IsFlying());
    Character->HeldInput = FVector::ZeroVector;
    StepFrames(30);
    EXPECT_TRUE(Character->GetVelocity().IsZero());

    // Has to be on again before the next frame, as a fall without collision would go through the
    // floor and never land.
    Character->SetActorEnableCollision(true);
    Movement->SetMovementMode(MOVE_Falling);
    StepUntilLanded(Character, 240);
    EXPECT_EQ(Character->LandedCount, 1);
    EXPECT_NEAR(Character->GetActorLocation().Z, StandingZ, FloorGapTolerance);
}

TEST_F(CharacterMovement, ALaunchTakesEffectAtTheNextUpdateReplacingOrAddingAndFalls)
{
    struct FCase
    {
        FVector Launch;
        bool bXYOverride;
        bool bZOverride;
        FVector Expected;
    };
    // Walking at 780 along +x when launched.
    const FCase Cases[] = {
        {FVector(0.0, -2600.0, 0.0), true, false, FVector(0.0, -2600.0, 0.0)},
        {FVector(0.0, -300.0, 120.0), false, false, FVector(780.0, -300.0, 120.0)},
        {FVector(0.0, 0.0, 500.0), false, true, FVector(780.0, 0.0, 500.0)},
    };
    double Y = 1700.0;
    // The first launch replaces x and y, so the walking speed is lost. The second adds to (780, 0,
    // 0) in all three parts. The third replaces z alone and keeps the 780. Each case has its own
    // character on its own lane, 300 units from the last.
    for (const FCase& Case : Cases)
    {
        ATestCharacter* Character = SpawnPlayerCharacter(-1800.0, Y);
        Y -= 300.0;
        UCharacterMovementComponent* Movement = Character->GetCharacterMovement();
        Character->HeldInput = FVector(1.0, 0.0, 0.0);
        StepFrames(30);
        Character->HeldInput = FVector::ZeroVector;
        ASSERT_NEAR(Character->GetVelocity().X, 780.0, 0.01);

        Character->LaunchCharacter(Case.Launch, Case.bXYOverride, Case.bZOverride);
        // The launch is still pending: mode and velocity stay as they were until the next frame.
        EXPECT_TRUE(Movement->IsMovingOnGround());
        EXPECT_NEAR(Movement->Velocity.X, 780.0, 0.01);
        StepFrames(1);
        EXPECT_TRUE(Movement->IsFalling());
        // The update that applies the launch also falls for one frame, which takes 26.13 off z:
        // the launch of 120 reads 93.87.
        const FVector Expected = Case.Expected + FVector(0.0, 0.0, 980.0 * 1.6 * -1.0 / 60.0);
        EXPECT_NEAR(Movement->Velocity.X, Expected.X, 0.01);
        EXPECT_NEAR(Movement->Velocity.Y, Expected.Y, 0.01);
        EXPECT_NEAR(Movement->Velocity.Z, Expected.Z, 0.01);
        StepUntilLanded(Character, 120);
        EXPECT_EQ(Character->LandedCount, 1);
        // Gives the controller up before the character goes, so the next case starts with a free
        // controller and an empty arena.
        Harness.GetPlayerController()->UnPossess();
        Character->Destroy();
    }
}

TEST_F(CharacterMovement, AVelocityChangeImpulseAddsExactlyItsValueWhateverTheMass)
{
    ATestCharacter* Character = SpawnPlayerCharacter(-1500.0, 1500.0);
    UCharacterMovementComponent* Movement = Character->GetCharacterMovement();
    StepFrames(3);
    Character->Jump();
    StepFrames(2);
    ASSERT_TRUE(Movement->IsFalling());
    // Set before the first impulse, which has to ignore it and add the full 300. The second
    // impulse is divided by it: 500 / 250 = 2.
    Movement->Mass = 250.0f;
    const FVector Before = Movement->Velocity;
    Movement->AddImpulse(FVector(300.0, -40.0, 0.0), true);
    StepFrames(1);
    // Only x and y are compared, because gravity goes on changing z during the frame.
    EXPECT_NEAR(Movement->Velocity.X, Before.X + 300.0, 1e-6);
    EXPECT_NEAR(Movement->Velocity.Y, Before.Y - 40.0, 1e-6);

    // Without the velocity-change flag the mass divides it.
    const FVector Middle = Movement->Velocity;
    Movement->AddImpulse(FVector(500.0, 0.0, 0.0), false);
    StepFrames(1);
    EXPECT_NEAR(Movement->Velocity.X, Middle.X + 2.0, 1e-6);

    // On the ground, an upward change larger than a step's gravity lifts it off.
    StepUntilLanded(Character, 120);
    ASSERT_TRUE(Movement->IsMovingOnGround());
    Movement->AddImpulse(FVector(0.0, 0.0, 300.0), true);
    // One frame of gravity takes 26.13, so most of the 300 upward is left and walking cannot hold
    // the character down.
    StepFrames(1);
    EXPECT_TRUE(Movement->IsFalling());
}

TEST_F(CharacterMovement, DepenetratesWhenAColliderMovesIntoTheCapsule)
{
    ATestCharacter* Character = SpawnPlayerCharacter(-1500.0, -1500.0);
    StepFrames(3);
    const FVector Before = Character->GetActorLocation();
    // The box starts clear of the capsule, with its near face at x -1350 and the capsule's side at
    // about -1466. The overlap comes only from the move that follows.
    UBoxComponent* Door = AddBoxCollider(Arena.Geometry, FVector(-1300.0, -1500.0, 100.0), FVector(50.0, 100.0, 100.0));
    // Moved without a sweep 12 units into the capsule's side.
    Door->SetRelativeLocation(FVector(Before.X + 34.0 - 12.0 + 50.0, -1500.0, 100.0));
    ASSERT_TRUE(Overlaps(Character));
    StepFrames(1);
    EXPECT_FALSE(Overlaps(Character));
    // Pushed straight back along x by the 12 units of overlap, within a single frame and without
    // being lifted off the floor.
    EXPECT_NEAR(Character->GetActorLocation().X, Before.X - 12.0, 0.5);
    EXPECT_NEAR(Character->GetActorLocation().Y, Before.Y, 1e-3);
    EXPECT_TRUE(Character->GetCharacterMovement()->IsMovingOnGround());

    // Another pawn moved into it pushes it out too.
    AActor* Enemy = SpawnCapsuleActor(World, FVector(-1500.0, -1700.0, 100.0), 36.0f, 90.0f);
    Enemy->SetActorLocation(FVector(Character->GetActorLocation().X, Character->GetActorLocation().Y - 60.0, 100.0));
    // The radii add up to 34 + 36 = 70 and the centres are 60 apart, so the two capsules overlap
    // by 10 units.
    ASSERT_TRUE(Overlaps(Character));
    StepFrames(1);
    EXPECT_FALSE(Overlaps(Character));
}

TEST_F(CharacterMovement, ACharacterFallenBelowTheWorldIsDestroyed)
{
    ATestCharacter* Character = SpawnPlayerCharacter(-1500.0, -1500.0);
    // A weak pointer turns invalid when its actor is destroyed, so the result can be checked
    // without touching the raw pointer afterwards.
    const TWeakObjectPtr<ATestCharacter> Weak(Character);
    StepFrames(3);
    Character->SetActorLocation(FVector(-1500.0, -1500.0, -1100000.0));
    StepFrames(1);
    EXPECT_FALSE(Weak.IsValid());
    // The controller outlives its pawn and must no longer point to it.
    EXPECT_EQ(Harness.GetPlayerController()->GetPawn(), nullptr);
}
}
