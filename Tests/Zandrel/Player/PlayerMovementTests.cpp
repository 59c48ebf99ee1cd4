// Walking, jumping with the double jump and the landing buffer, dashing, crouching and noclip
// flight, driven by injected keys.
#include "Camera/CameraComponent.h"
#include "Components/CapsuleComponent.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/PlayerController.h"
#include "PlayerArena.h"
#include "ZDCharacter.h"

#include <vector>

namespace
{
// Height of the actor's centre when it stands on the floor, equal to the standing capsule's half
// height. SpawnPlayer's default of 92 therefore starts the player 2 units up, to settle during its
// first frames.
constexpr double StandZ = 90.0;
}

TEST_F(FPlayerArenaTest, WalkReachesItsTopSpeedAndStopsCrouchedWalkIsSlower)
{
    ASSERT_NE(SpawnPlayer(-1500.0, 0.0), nullptr);
    Press(EKeys::W);
    StepSeconds(1.0);
    EXPECT_NEAR(HorizontalSpeed(), 780.0, 1.0);
    // At zero yaw forward is +X, so this shows the speed lies along the view and not merely that
    // its size is right.
    EXPECT_GT(Player->GetCharacterMovement()->Velocity.X, 779.0);
    Release(EKeys::W);
    StepSeconds(0.5);
    EXPECT_NEAR(HorizontalSpeed(), 0.0, 0.01);

    Press(EKeys::C);
    // The crouch is completed before W goes down, so the walk never builds up standing speed that
    // would have to brake to 320.
    Step(5);
    EXPECT_TRUE(Player->bIsCrouched);
    Press(EKeys::W);
    StepSeconds(1.0);
    EXPECT_NEAR(HorizontalSpeed(), 320.0, 1.0);
    Release(EKeys::W);
    Release(EKeys::C);
    StepSeconds(0.5);
    EXPECT_NEAR(HorizontalSpeed(), 0.0, 0.01);
    EXPECT_FALSE(Player->bIsCrouched);
}

// The first two presses use up both jumps. The third comes while still falling, so it can only be
// remembered and spent on landing.
TEST_F(FPlayerArenaTest, DoubleJumpThenAThirdPressJustBeforeLandingJumpsAfterTheLanding)
{
    ASSERT_NE(SpawnPlayer(0.0, 0.0), nullptr);
    Tap(EKeys::SpaceBar);
    EXPECT_NEAR(Player->GetCharacterMovement()->Velocity.Z, 600.0, 60.0);
    StepSeconds(0.2);
    const double BeforeSecond = Player->GetCharacterMovement()->Velocity.Z;
    Tap(EKeys::SpaceBar);
    // The rise had already slowed below 400, so a reading near 600 after the second press must
    // come from a new launch and not from what was left of the first.
    EXPECT_LT(BeforeSecond, 400.0);
    EXPECT_NEAR(Player->GetCharacterMovement()->Velocity.Z, 600.0, 60.0);
    EXPECT_EQ(Player->JumpCurrentCount, 2);
    ASSERT_EQ(Audio->GetPlaysOf(TEXT("SFX_Jump")).size(), 2u);
    EXPECT_NEAR(Audio->GetPlaysOf(TEXT("SFX_Jump"))[1].Pitch, 1.3f, 0.11f);

    // Fall until about 0.1 s from the floor, then press: no third jump in the air.
    bool bPressed = false;
    for (int32 Frame = 0; Frame < 120 && !bPressed; ++Frame)
    {
        Step();
        const double Height = Player->GetActorLocation().Z - StandZ;
        const double Down = -Player->GetCharacterMovement()->Velocity.Z;
        // Height over falling speed estimates the time to landing. At 60 units up and falling at
        // 700 it gives about 0.086 s, so the key is pressed. Gravity is left out, so the real
        // landing comes slightly sooner.
        if (Down > 0.0 && Height / Down < 0.1)
        {
            Press(EKeys::SpaceBar);
            Step();
            Release(EKeys::SpaceBar);
            bPressed = true;
        }
    }
    ASSERT_TRUE(bPressed);
    // The press has been stored with its time but no jump sound was added, so it is waiting for
    // the ground.
    EXPECT_GT(Player->JumpPressedTime, 0.0f);
    EXPECT_EQ(Audio->GetPlaysOf(TEXT("SFX_Jump")).size(), 2u);
    double MaxUp = 0.0;
    for (int32 Frame = 0; Frame < 20; ++Frame)
    {
        Step();
        // The landing frame isn't known in advance and gravity slows the jump at once, so the
        // highest speed over 20 frames is kept instead of one reading.
        MaxUp = FMath::Max(MaxUp, Player->GetCharacterMovement()->Velocity.Z);
    }
    EXPECT_NEAR(MaxUp, 600.0, 30.0);
    // The stored time is back at -10 once the jump is taken, so the same press can't cause another
    // one.
    EXPECT_EQ(Player->JumpPressedTime, -10.0f);
    EXPECT_EQ(Audio->GetPlaysOf(TEXT("SFX_Jump")).size(), 3u);
}

// Counterpart of the landing buffer test: the third press comes too early, so it must have expired
// by the time the player lands. Two jump sounds after landing show that it was dropped.
TEST_F(FPlayerArenaTest, AJumpPressedLongBeforeLandingIsNotTaken)
{
    ASSERT_NE(SpawnPlayer(0.0, 0.0), nullptr);
    Tap(EKeys::SpaceBar);
    Step(6);
    Tap(EKeys::SpaceBar);
    // Well above the floor, more than 0.15 s from landing.
    Step(10);
    Tap(EKeys::SpaceBar);
    StepSeconds(1.5);
    EXPECT_TRUE(Player->GetCharacterMovement()->IsMovingOnGround());
    EXPECT_EQ(Audio->GetPlaysOf(TEXT("SFX_Jump")).size(), 2u);
}

// Leaving the ground without jumping uses up the first of the two jumps. One press in the air
// therefore launches the player and the next does nothing.
TEST_F(FPlayerArenaTest, WalkingOffALedgeLeavesOneAirJump)
{
    ASSERT_NE(SpawnPlayer(1600.0, -1500.0, 200.0 + 92.0), nullptr);
    ASSERT_TRUE(Player->GetCharacterMovement()->IsMovingOnGround());
    Press(EKeys::W);
    // The ledge ends at x 1700, 100 units ahead of the spawn point. Stepping until the fall begins
    // avoids relying on an exact frame, and the limit of 60 frames keeps a stuck player from
    // looping forever.
    for (int32 Frame = 0; Frame < 60 && !Player->GetCharacterMovement()->IsFalling(); ++Frame)
    {
        Step();
    }
    Release(EKeys::W);
    ASSERT_TRUE(Player->GetCharacterMovement()->IsFalling());
    Step(3);
    Tap(EKeys::SpaceBar);
    EXPECT_NEAR(Player->GetCharacterMovement()->Velocity.Z, 600.0, 60.0);
    Step(6);
    const double Before = Player->GetCharacterMovement()->Velocity.Z;
    Tap(EKeys::SpaceBar);
    // Gravity alone makes the speed drop across the tap, whereas a second air jump would have set
    // it back to about 600.
    EXPECT_LT(Player->GetCharacterMovement()->Velocity.Z, Before);
    EXPECT_EQ(Audio->GetPlaysOf(TEXT("SFX_Jump")).size(), 1u);
}

TEST_F(FPlayerArenaTest, DashLaunchesAlongTheViewThenCutsToFortyFivePercentAndCoolsDown)
{
    ASSERT_NE(SpawnPlayer(-1500.0, 0.0), nullptr);
    Harness.GetPlayerController()->SetControlRotation(FRotator(0.0, 30.0, 0.0));
    // In the air, where nothing brakes, so the cut shows on its own.
    Tap(EKeys::SpaceBar);
    Step(2);
    Tap(EKeys::LeftShift);
    const FVector Launch = Player->GetCharacterMovement()->Velocity;
    EXPECT_NEAR(HorizontalSpeed(), 2600.0, 30.0);
    EXPECT_NEAR(FMath::RadiansToDegrees(FMath::Atan2(Launch.Y, Launch.X)), 30.0, 0.5);
    EXPECT_EQ(Audio->GetPlaysOf(TEXT("SFX_Rocket")).size(), 1u);

    // Tap has already stepped two frames, so Speeds[0] belongs to the second frame after the
    // press, and index 9 to 12 below means 11 to 14 frames after it, about 0.18 to 0.23 s.
    std::vector<double> Speeds{HorizontalSpeed()};
    for (int32 Frame = 0; Frame < 20; ++Frame)
    {
        Step();
        Speeds.push_back(HorizontalSpeed());
    }
    int32 Cuts = 0;
    for (size_t Index = 1; Index < Speeds.size(); ++Index)
    {
        // Comparing neighbouring frames singles out the cut: 2600 falling to about 1170 gives
        // 0.45, while a frame without a cut stays well above the 0.6 limit. Exactly one such drop
        // is allowed.
        const double Ratio = Speeds[Index] / Speeds[Index - 1];
        if (Ratio < 0.6)
        {
            ++Cuts;
            EXPECT_NEAR(Ratio, 0.45, 0.05) << "frame " << Index;
            EXPECT_GE(Index, 9u);
            EXPECT_LE(Index, 12u);
        }
    }
    EXPECT_EQ(Cuts, 1);

    // Inside the 0.9 s cooldown nothing happens.
    Tap(EKeys::LeftShift);
    EXPECT_EQ(Audio->GetPlaysOf(TEXT("SFX_Rocket")).size(), 1u);
    // By the next press 2 + 20 + 2 + 36 = 60 frames have passed since the first dash was pressed.
    // That is 1 s, just beyond the cooldown, and it also shows that the refused press did not
    // restart it.
    StepSeconds(0.6);
    Tap(EKeys::LeftShift);
    EXPECT_EQ(Audio->GetPlaysOf(TEXT("SFX_Rocket")).size(), 2u);
}

TEST_F(FPlayerArenaTest, DashFollowsTheHeldDirectionAndGoesStraightAheadOnceItIsReleased)
{
    ASSERT_NE(SpawnPlayer(0.0, -1500.0), nullptr);
    Press(EKeys::A);
    Step(3);
    Tap(EKeys::LeftShift);
    FVector V = Player->GetCharacterMovement()->Velocity;
    EXPECT_NEAR(V.Y, -2600.0, 40.0);
    EXPECT_NEAR(V.X, 0.0, 1.0);
    // Let go of A and dash in the same frame: straight ahead, not to the left.
    StepSeconds(1.5);
    // Both events are queued before Tap steps its first frame, so the dash must use the move input
    // of that same frame and not the direction held one frame earlier.
    Release(EKeys::A);
    Tap(EKeys::LeftShift);
    V = Player->GetCharacterMovement()->Velocity;
    EXPECT_NEAR(V.X, 2600.0, 40.0);
    EXPECT_NEAR(V.Y, 0.0, 30.0);
}

// A standing player is 180 units tall and a crouched one 116, so only the crouched one fits under
// an underside at 150.
TEST_F(FPlayerArenaTest, CrouchLowersTheCameraAndCannotStandUpUnderTheCeiling)
{
    ASSERT_NE(SpawnPlayer(-600.0, 0.0), nullptr);
    const double StandingEye = Player->GetCamera()->GetComponentLocation().Z;
    Press(EKeys::C);
    Step(5);
    ASSERT_TRUE(Player->bIsCrouched);
    EXPECT_NEAR(Player->GetCapsuleComponent()->GetScaledCapsuleHalfHeight(), 58.0, 0.01);
    // The half height shrinks from 90 to 58 with the feet still on the floor, so the eye drops by
    // the difference of 32.
    EXPECT_NEAR(Player->GetCamera()->GetComponentLocation().Z, StandingEye - 32.0, 1.0);

    // Crouch-walk under the ceiling (underside at 150), let go of crouch: still crouched.
    Harness.GetPlayerController()->SetControlRotation(FRotator(0.0, -90.0, 0.0));
    Press(EKeys::W);
    // At the crouched speed of 320 this covers at most 400 units from y 0, ending under the
    // ceiling, which spans y -250 to -550.
    StepSeconds(1.25);
    Release(EKeys::W);
    Release(EKeys::C);
    StepSeconds(0.5);
    EXPECT_LT(Player->GetActorLocation().Y, -300.0);
    EXPECT_TRUE(Player->bIsCrouched);
    // Centre plus half height is the top of the capsule, which has to stay below the underside.
    EXPECT_LT(Player->GetActorLocation().Z + 58.0, 150.0);

    // Out from under it, the player stands.
    Harness.GetPlayerController()->SetControlRotation(FRotator(0.0, 90.0, 0.0));
    Press(EKeys::W);
    StepSeconds(1.5);
    Release(EKeys::W);
    Step(10);
    EXPECT_FALSE(Player->bIsCrouched);
}

TEST_F(FPlayerArenaTest, NoclipFliesThroughTheWallAndLeftControlSinksWithoutCrouching)
{
    ASSERT_NE(SpawnPlayer(0.0, 0.0), nullptr);
    Player->SetNoclip(true);
    Player->SetActorLocation(FVector(0.0, 0.0, 1500.0));
    EXPECT_EQ(Player->GetCharacterMovement()->MovementMode, MOVE_Flying);
    Harness.GetPlayerController()->SetControlRotation(FRotator(0.0, 90.0, 0.0));
    Press(EKeys::W);
    StepSeconds(1.0);
    Release(EKeys::W);
    EXPECT_GT(Player->GetActorLocation().Y, 700.0);

    const double Z = Player->GetActorLocation().Z;
    // Left Control is also one of the crouch keys, so in flight it must lower the player without
    // starting a crouch.
    Press(EKeys::LeftControl);
    StepSeconds(0.5);
    Release(EKeys::LeftControl);
    EXPECT_LT(Player->GetActorLocation().Z, Z - 200.0);
    EXPECT_FALSE(Player->bIsCrouched);

    // Flying brakes to a stop once nothing is held.
    StepSeconds(0.5);
    EXPECT_NEAR(Player->GetCharacterMovement()->Velocity.Size(), 0.0, 0.01);
    const double Low = Player->GetActorLocation().Z;
    Press(EKeys::SpaceBar);
    StepSeconds(0.5);
    Release(EKeys::SpaceBar);
    EXPECT_GT(Player->GetActorLocation().Z, Low + 200.0);
    // Space climbs while flying, so it must not count as a jump or play its sound.
    EXPECT_TRUE(Audio->GetPlaysOf(TEXT("SFX_Jump")).empty());

    // No dash while flying: a launch would drop the player through the floor.
    Tap(EKeys::LeftShift);
    EXPECT_EQ(Player->GetCharacterMovement()->MovementMode, MOVE_Flying);
    EXPECT_TRUE(Audio->GetPlaysOf(TEXT("SFX_Rocket")).empty());

    // Back on foot the player falls (still carrying the climb) and lands on the floor.
    Player->SetNoclip(false);
    EXPECT_EQ(Player->GetCharacterMovement()->MovementMode, MOVE_Falling);
    // A known height is set for the fall. Moving the actor leaves its upward speed in place, so
    // the 3 s must cover the rest of the climb as well as the drop.
    Player->SetActorLocation(FVector(0.0, 0.0, 300.0));
    StepSeconds(3.0);
    EXPECT_TRUE(Player->GetCharacterMovement()->IsMovingOnGround());
    EXPECT_NEAR(Player->GetActorLocation().Z, StandZ, 3.0);
}

TEST_F(FPlayerArenaTest, WalkingClimbsTheStepButNotTheBlock)
{
    ASSERT_NE(SpawnPlayer(400.0, 0.0), nullptr);
    Harness.GetPlayerController()->SetControlRotation(FRotator(0.0, -90.0, 0.0));
    Press(EKeys::W);
    // At 780 units per second this covers at most 273 units, enough to get onto the step, which
    // spans y -100 to -300, without walking off its far side.
    StepSeconds(0.35);
    Release(EKeys::W);
    StepSeconds(0.5);
    EXPECT_LT(Player->GetActorLocation().Y, -150.0);
    EXPECT_NEAR(Player->GetActorLocation().Z, StandZ + 30.0, 3.0);

    // Puts the player on the floor between the step, which ends at y -300, and the block, whose
    // near face is at y -600.
    Player->SetActorLocation(FVector(400.0, -450.0, StandZ + 2.0));
    Step(10);
    Press(EKeys::W);
    StepSeconds(1.0);
    Release(EKeys::W);
    Step(10);
    // Blocked by the face, the capsule's centre rests one radius of 34 units in front of it, at y
    // -566, and the height shows that it did not climb.
    EXPECT_NEAR(Player->GetActorLocation().Y, -600.0 + 34.0, 3.0);
    EXPECT_NEAR(Player->GetActorLocation().Z, StandZ, 3.0);
}
