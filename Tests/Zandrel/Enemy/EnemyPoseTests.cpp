/*
 * Puts enemies into chosen states, calls the animation step by hand and checks the resulting pivot
 * rotations, offsets and scales. Poses are set through the fields for wind-up, activity, fear and
 * walk phase; a call with zero delta time shows the pose for the current state without advancing
 * the walk. The first test checks that the computed world position of a voxel agrees with its
 * drawn instance, and the hand tests then rely on that position. Expected values that depend on
 * the world clock are taken with no tick in between.
 */
#include "EnemyTestWorld.h"

#include "Components/InstancedStaticMeshComponent.h"
#include "Components/SceneComponent.h"
#include "Engine/World.h"

#include <cmath>

namespace
{
// The hand voxels of one arm: its part's slot-1 voxels.
TArray<int32> HandVoxels(const AZDEnemy& Enemy, uint8 Arm)
{
    TArray<int32> Hands;
    for (int32 Index = 0; Index < Enemy.Solid.Num(); ++Index)
    {
        // Both conditions on part and slot are needed: slot 1 alone would also pick the eye
        // whites, and the part alone the whole arm.
        if (Enemy.Solid[Index] && Enemy.VoxelPart[Index] == Arm && Enemy.VoxelSlot[Index] == 1)
        {
            Hands.Add(Index);
        }
    }
    return Hands;
}

// Compares rotations relative to the parent, so the random heading given at spawn does not matter.
void ExpectRotation(const USceneComponent* Pivot, const FRotator& Expected, const char* What)
{
    const FRotator Got = Pivot->GetRelativeRotation();
    EXPECT_NEAR(Got.Pitch, Expected.Pitch, 1e-3) << What;
    EXPECT_NEAR(Got.Yaw, Expected.Yaw, 1e-3) << What;
    EXPECT_NEAR(Got.Roll, Expected.Roll, 1e-3) << What;
}
}

TEST_F(EnemyWorld, VoxelWorldPointIsWhereTheInstanceIsDrawn)
{
    AZDEnemy* Enemy = SpawnAwake(EZDEnemyKind::Grunt, FVector(120.0, -340.0, 0.0));
    ASSERT_NE(Enemy, nullptr);
    // Arm, head and head top are bent by different angles, so a rotation left out or applied in
    // the wrong order moves some voxel. The cap passes through two pivots, its own and the head's.
    Enemy->GetPivots()[3]->SetRelativeRotation(FRotator(-50.0f, 20.0f, 10.0f));
    Enemy->GetPivots()[5]->SetRelativeRotation(FRotator(5.0f, 30.0f, -8.0f));
    Enemy->GetPivots()[6]->SetRelativeRotation(FRotator(0.0f, 0.0f, 25.0f));
    // Squashed as by a hit.
    Enemy->GetBodyRoot()->SetRelativeScale3D(FVector(1.25, 1.25, 0.7));

    int32 Checked = 0;
    for (const FZDEnemyPart& Group : Enemy->Parts)
    {
        for (int32 Instance = 0; Instance < Group.VoxelIndices.Num(); ++Instance)
        {
            FTransform Drawn;
            // The last argument asks for world space, which runs the instance through its whole
            // chain of parents.
            ASSERT_TRUE(Group.Component->GetInstanceTransform(Instance, Drawn, true));
            const FVector Point = Enemy->EnemyVoxelWorldPoint(Group.VoxelIndices[Instance]);
            ASSERT_TRUE(Point.Equals(Drawn.GetLocation(), 1e-6)) << "voxel " << Group.VoxelIndices[Instance];
            ++Checked;
        }
    }
    // Guards against a pass where some voxels, or all of them, were not visited.
    EXPECT_EQ(Checked, CountSolidVoxels(*Enemy));

    // The squash is felt: the top of the cap is lower than an unsquashed body's.
    const int32 CapTop = Enemy->GetVoxelIndex(2, 3, 19);
    // Layer 19 has its centre 19.5 voxels of 9 units above the feet, which is 175.5. The squash to
    // 0.7 takes about 30 percent off; the check below asks for 25 percent, leaving room for the
    // tilted head.
    const double UnsquashedTop = Enemy->GetActorLocation().Z - Enemy->HalfHeight + 19.5 * 9.0;
    EXPECT_LT(Enemy->EnemyVoxelWorldPoint(CapTop).Z, UnsquashedTop - 19.5 * 9.0 * 0.25);
}

TEST_F(EnemyWorld, GruntRaisesItsHandsOverTheShoulderAndSwingsThemForward)
{
    AZDEnemy* Enemy = SpawnAwake(EZDEnemyKind::Grunt, FVector(0.0, 0.0, 0.0));
    ASSERT_NE(Enemy, nullptr);
    const FVector Forward = Enemy->GetActorForwardVector();
    // 4.5 voxels of 9 units make 40.5. A raised hand must therefore be more than 20.25 above the
    // shoulder, and a swung one more than 32.4 in front of it.
    const float ArmLength = 4.5f * Enemy->VoxelSize;

    // WindUp holds the time left before the blow. At 0.2 s the arms are still raised, since the
    // swing fills only the last 0.08 s.
    Enemy->bWindingUp = true;
    Enemy->WindUp = 0.2f;
    Enemy->AnimateEnemy(0.0f, 0.0f);
    for (const uint8 Arm : {uint8(3), uint8(4)})
    {
        const FVector Shoulder = Enemy->GetPivots()[Arm]->GetComponentLocation();
        const TArray<int32> Hands = HandVoxels(*Enemy, Arm);
        // Fixes the count as well, because an empty list would let the loop below pass without
        // checking anything.
        ASSERT_EQ(Hands.Num(), 3);
        for (const int32 Hand : Hands)
        {
            const FVector Offset = Enemy->EnemyVoxelWorldPoint(Hand) - Shoulder;
            EXPECT_GT(Offset.Z, 0.5 * ArmLength) << "arm " << int32(Arm) << " raised";
        }
    }

    // The last 0.08 s of the wind-up bring both arms down in front.
    Enemy->WindUp = 0.05f;
    Enemy->AnimateEnemy(0.0f, 0.0f);
    for (const uint8 Arm : {uint8(3), uint8(4)})
    {
        const FVector Shoulder = Enemy->GetPivots()[Arm]->GetComponentLocation();
        for (const int32 Hand : HandVoxels(*Enemy, Arm))
        {
            const FVector Offset = Enemy->EnemyVoxelWorldPoint(Hand) - Shoulder;
            EXPECT_GT(FVector::DotProduct(Offset, Forward), 0.8 * ArmLength) << "arm " << int32(Arm) << " swung";
            // The hands must also have come down to about shoulder height, so an arm still half
            // raised does not pass.
            EXPECT_LT(FMath::Abs(Offset.Z), 0.5 * ArmLength);
        }
    }
}

TEST_F(EnemyWorld, WalkCycleRunsAtRestWithoutMovingLegsAndTheBitlingHops)
{
    AZDEnemy* Grunt = SpawnAwake(EZDEnemyKind::Grunt, FVector(0.0, 0.0, 0.0));
    AZDEnemy* Bitling = SpawnAwake(EZDEnemyKind::Bitling, FVector(600.0, 0.0, 0.0));
    ASSERT_NE(Grunt, nullptr);
    ASSERT_NE(Bitling, nullptr);

    Grunt->WalkPhase = 0.0f;
    // With a gait of 0 the phase still advances, by 2 per second, but the swing has no width, so
    // the limbs stay straight at a phase where a walking leg would be turned.
    Grunt->AnimateEnemy(0.5f, 0.0f);
    EXPECT_FLOAT_EQ(Grunt->WalkPhase, 1.0f);
    ExpectRotation(Grunt->GetPivots()[1], FRotator::ZeroRotator, "left leg at rest");
    ExpectRotation(Grunt->GetPivots()[3], FRotator::ZeroRotator, "left arm at rest");
    EXPECT_DOUBLE_EQ(Grunt->GetBodyRoot()->GetRelativeLocation().Z, -Grunt->HalfHeight);

    // Walking at full gait swings the legs against each other by 35 degrees.
    Grunt->WalkPhase = 0.0f;
    // At full gait the phase runs at 11 per second. This step of about 0.143 s brings it to a
    // quarter turn, where the sine is 1 and the swing at its widest.
    const float Step = (0.5f * PI) / 11.0f;
    Grunt->AnimateEnemy(Step, 1.0f);
    ExpectRotation(Grunt->GetPivots()[1], FRotator(35.0f, 0.0f, 0.0f), "left leg forward");
    ExpectRotation(Grunt->GetPivots()[2], FRotator(-35.0f, 0.0f, 0.0f), "right leg back");
    // Each arm goes against the leg on its own side, at 0.8 of its angle: 35 x 0.8 = 28.
    ExpectRotation(Grunt->GetPivots()[3], FRotator(-28.0f, 0.0f, 0.0f), "left arm back");
    ExpectRotation(Grunt->GetPivots()[4], FRotator(28.0f, 0.0f, 0.0f), "right arm forward");
    EXPECT_NEAR(Grunt->GetBodyRoot()->GetRelativeLocation().Z, -Grunt->HalfHeight + 4.0, 1e-4);

    // Standing, the Bitling's hop peaks at 28 x 0.2 units.
    Bitling->WalkPhase = (0.5f * PI) / 0.8f;
    // The hop follows the phase at 0.8 of its rate, so the phase set above puts it exactly at its
    // top. The body is stretched by a tenth there.
    Bitling->AnimateEnemy(0.0f, 0.0f);
    EXPECT_NEAR(Bitling->GetBodyRoot()->GetRelativeLocation().Z, -Bitling->HalfHeight + 5.6, 1e-4);
    EXPECT_TRUE(Bitling->GetPivots()[5]->GetRelativeScale3D().Equals(FVector(1.0, 1.0, 1.1), 1e-5));
}

TEST_F(EnemyWorld, WorkPosesShowOnlyWhileUnawareAndCalmAndTheAlarmWins)
{
    AZDEnemy* Grunt = SpawnAwake(EZDEnemyKind::Grunt, FVector(0.0, 0.0, 0.0));
    AZDEnemy* Bitling = SpawnAwake(EZDEnemyKind::Bitling, FVector(600.0, 0.0, 0.0));
    ASSERT_NE(Grunt, nullptr);
    ASSERT_NE(Bitling, nullptr);

    // Tablet: both arms at 35.
    Grunt->bUnaware = true;
    Grunt->Activity = 4;
    Grunt->AnimateEnemy(0.0f, 0.0f);
    ExpectRotation(Grunt->GetPivots()[3], FRotator(35.0f, 0.0f, 0.0f), "tablet left");
    ExpectRotation(Grunt->GetPivots()[4], FRotator(35.0f, 0.0f, 0.0f), "tablet right");

    // Turning suspicious drops the work pose at once.
    Grunt->bSuspicious = true;
    // The activity and the unaware flag stay set, so suspicion alone has to cancel the pose.
    Grunt->AnimateEnemy(0.0f, 0.0f);
    ExpectRotation(Grunt->GetPivots()[3], FRotator::ZeroRotator, "suspicious left");
    ExpectRotation(Grunt->GetPivots()[4], FRotator::ZeroRotator, "suspicious right");

    // Asleep: head tilted, arms hanging out, the body sagging.
    Grunt->bSuspicious = false;
    Grunt->Activity = 3;
    Grunt->AnimateEnemy(0.0f, 0.0f);
    const float T = World()->GetTimeSeconds();
    ExpectRotation(Grunt->GetPivots()[5], FRotator(-12.0f, 0.0f, 22.0f), "sleeping head");
    ExpectRotation(Grunt->GetPivots()[4], FRotator(0.0f, 0.0f, 8.0f), "sleeping right arm");
    // The body sags by 3 and breathes by 2 around that, so it hangs between 1 and 5 units below
    // its normal height.
    EXPECT_NEAR(Grunt->GetBodyRoot()->GetRelativeLocation().Z, -Grunt->HalfHeight - 3.0 - 2.0 * std::sin(1.4 * T),
                1e-4);

    // A sleeping Bitling has no sleeping pose.
    Bitling->bUnaware = true;
    Bitling->Activity = 3;
    Bitling->WalkPhase = 0.0f;
    // Phase 0 puts the hop on the ground, so any sag or head tilt borrowed from the Grunt's sleep
    // would show.
    Bitling->AnimateEnemy(0.0f, 0.0f);
    EXPECT_NEAR(Bitling->GetBodyRoot()->GetRelativeLocation().Z, -Bitling->HalfHeight, 1e-4);
    ExpectRotation(Bitling->GetPivots()[5], FRotator::ZeroRotator, "bitling body");

    // Frightened, the arms wave over the head whatever the work.
    Grunt->Activity = 4;
    Grunt->FearTime = 0.3f;
    // The Grunt still counts as unaware and has the tablet activity, which would put its arms at
    // 35. Fear has to override that.
    Grunt->AnimateEnemy(0.0f, 0.0f);
    const FRotator Left = Grunt->GetPivots()[3]->GetRelativeRotation();
    EXPECT_NEAR(Left.Pitch, 45.0 * std::sin(28.0 * T) - 150.0, 1e-3);
    EXPECT_NEAR(Left.Roll, -25.0 * 0.6, 1e-3);
}

TEST_F(EnemyWorld, SpinningPartsTurnByTheirRatesAndTheChonkLiftsItsFeet)
{
    AZDEnemy* Zipper = SpawnAwake(EZDEnemyKind::Zipper, FVector(0.0, 0.0, 0.0));
    AZDEnemy* Fan = SpawnAwake(EZDEnemyKind::FanBoy, FVector(800.0, 0.0, 0.0));
    AZDEnemy* Chonk = SpawnAwake(EZDEnemyKind::Chonk, FVector(0.0, 800.0, 0.0));
    ASSERT_NE(Zipper, nullptr);
    ASSERT_NE(Fan, nullptr);
    ASSERT_NE(Chonk, nullptr);

    // Two equal steps show that the angle adds up from call to call: 0.01 s at 1600 degrees per
    // second is 16, twice that is 32.
    Zipper->AnimateEnemy(0.01f, 0.0f);
    Zipper->AnimateEnemy(0.01f, 0.0f);
    EXPECT_NEAR(Zipper->GetPivots()[6]->GetRelativeRotation().Yaw, 32.0, 1e-3);

    Fan->FanSpeed = 600.0f;
    // Here the rate comes from FanSpeed: 600 degrees per second for 0.05 s gives 30.
    Fan->AnimateEnemy(0.05f, 0.0f);
    EXPECT_NEAR(Fan->GetPivots()[6]->GetRelativeRotation().Roll, 30.0, 1e-3);
    EXPECT_NEAR(Fan->GetPivots()[3]->GetRelativeRotation().Roll, -15.0, 1e-3);

    // Mid-stride the left foot is up by 10 and the right one down on the floor.
    Chonk->WalkPhase = 0.5f * PI - 0.2f;
    // Even at rest the phase gains 0.2 in 0.1 s, which lands it on a quarter turn, the highest
    // point of the left foot.
    Chonk->AnimateEnemy(0.1f, 0.0f);
    EXPECT_NEAR(Chonk->GetPivots()[1]->GetRelativeLocation().Z, 2.0 * 12.0 + 10.0, 1e-3);
    // The right foot is at the opposite point of the cycle, where the lift would be negative. It
    // is held at its resting height of 2 x 12 = 24 and does not sink into the floor.
    EXPECT_NEAR(Chonk->GetPivots()[2]->GetRelativeLocation().Z, 2.0 * 12.0, 1e-3);
    EXPECT_NEAR(Chonk->GetPivots()[1]->GetRelativeLocation().Y, (3.0 - 5.0) * 12.0, 1e-6);
    // Puffed up before a stomp.
    const float T = World()->GetTimeSeconds();
    Chonk->bWindingUp = true;
    Chonk->AnimateEnemy(0.0f, 0.0f);
    // Breathing swings the width by 0.04 and the wind-up adds 0.12. What the width gains the
    // height loses: with the sine at 0 the scale is 1.12 across and 0.88 high.
    const float A = 1.0f + 0.04f * FMath::Sin(3.0f * T) + 0.12f;
    EXPECT_TRUE(Chonk->GetPivots()[5]->GetRelativeScale3D().Equals(FVector(A, A, 2.0f - A), 1e-5));
}
