// The fan boss: its decision cycle, reverse, the wind and its overheat, and the rocket arc.
#include "BossTestWorld.h"

#include "AudioDevice/RecordingAudioDevice.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "ZDCharacter.h"

namespace
{
constexpr float Dt60 = 1.0f / 60.0f;

struct FDecision
{
    int32 Count = 0;
    int32 Mode = 0;
};

// Reads the colour from the accent slot's material instance, so the tests check what is set for
// drawing and not the AccentColor field.
FLinearColor AccentMaterialColor(const AZDEnemy& Fan)
{
    return Fan.GetMats()[ZDEnemySlot::Accent]->K2_GetVectorParameterValue(FName(TEXT("Color")));
}

}

// Follows six decisions per case. Every third is a wind if the player is in sight, and the sixth
// becomes suction when the boss is low; a wind missed for lack of sight turns into rockets and
// waits for the next third decision.
TEST_F(BossWorld, FanBoyDecidesRocketsRocketsWindAndSuctionOnceLow)
{
    SpawnPlayer(FVector(5000.0, 0.0, 92.0));
    struct FCase
    {
        const char* What;
        bool bLow;
        // The decision made while out of sight; 0 for none.
        int32 BlindDecision;
        // Expected AttackMode at decisions 1 to 6: 0 is rockets, 1 the gale, 2 the suction.
        int32 Modes[6];
    };
    const FCase Cases[] = {
        {"in sight", false, 0, {0, 0, 1, 0, 0, 1}},
        {"low: gale at 3, suction at 6", true, 0, {0, 0, 1, 0, 0, 2}},
        {"out of sight at 3 postpones the wind to 6", false, 3, {0, 0, 0, 0, 0, 1}},
        {"out of sight at 6 when low", true, 6, {0, 0, 1, 0, 0, 0}},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.What);
        AZDEnemy* Fan = SpawnReadyFanBoy(Case.bLow);
        ASSERT_NE(Fan, nullptr);
        TArray<FDecision> Decisions;
        // The whole cycle runs: salvos, winds that miss the far player, and overheats.
        for (int32 Frame = 0; Frame < 60 * 40 && Decisions.Num() < 6; ++Frame)
        {
            const int32 Before = Fan->FanAttackCount;
            // Before + 1 is the number of the coming decision, so sight is lost from the previous
            // decision until the blind one has been made, not for a single frame.
            const bool bInSight = Before + 1 != Case.BlindDecision;
            Fan->FanBoyAttack(Dt60, Player, 5000.0f, bInSight);
            // A change of the counter marks the frame of the decision, when WindUp still holds its
            // full starting value.
            if (Fan->FanAttackCount != Before)
            {
                Decisions.Add({Fan->FanAttackCount, Fan->AttackMode});
                if (Fan->AttackMode != 0)
                {
                    EXPECT_FLOAT_EQ(Fan->WindUp, 1.4f);
                    EXPECT_EQ(Fan->BarkText, Fan->AttackMode == 2 ? FString(TEXT("SUCK IT UP, DOT!"))
                                                                   : FString(TEXT("FEEL THE BREEZE!")));
                }
                else
                {
                    EXPECT_FLOAT_EQ(Fan->WindUp, 0.5f);
                }
            }
        }
        ASSERT_EQ(Decisions.Num(), 6);
        int32 Winds = 0;
        for (int32 Index = 0; Index < 6; ++Index)
        {
            EXPECT_EQ(Decisions[Index].Count, Index + 1);
            EXPECT_EQ(Decisions[Index].Mode, Case.Modes[Index]) << "decision " << Index + 1;
            Winds += Case.Modes[Index] != 0 ? 1 : 0;
        }
        // Each wind that has run out plays the sound once. The loop ends at the sixth decision, so
        // a wind chosen there has not finished: modes 0, 0, 1, 0, 0, 1 hold two winds but give one
        // sound.
        EXPECT_EQ(CountPlaysOf(TEXT("SFX_Deflate")), Winds - (Case.Modes[5] != 0 ? 1 : 0));
        Fan->Destroy();
        // Clears the recorded sounds so that the next case counts only its own.
        Audio->ClearRecords();
    }
}

TEST_F(BossWorld, FanBoyPausesAfterEachAttackByItsTimers)
{
    SpawnPlayer(FVector(5000.0, 0.0, 92.0));
    AZDEnemy* Fan = SpawnReadyFanBoy(false);
    ASSERT_NE(Fan, nullptr);
    // Quarter-second frames add up exactly.
    const float Dt = 0.25f;
    // Timers are used up in whole frames, so gaps exceed the plain sums: a salvo's 2.9 s takes
    // thirteen frames, 3.25 s, and a wind's 8.9 s takes 37 frames, 9.25 s, from 6.75 to 16.0.
    TArray<float> DecisionTimes;
    for (int32 Frame = 1; Frame <= 100 && DecisionTimes.Num() < 5; ++Frame)
    {
        const int32 Before = Fan->FanAttackCount;
        Fan->FanBoyAttack(Dt, Player, 5000.0f, true);
        if (Fan->FanAttackCount != Before)
        {
            DecisionTimes.Add(float(Frame) * Dt);
        }
    }
    // Salvo: 0.5 wind-up + 2.4 pause; wind: 1.4 wind-up, 2.8 blowing, 3.5 overheat, 1.2 pause.
    // A decision comes the frame after its timer runs out.
    EXPECT_EQ(DecisionTimes, (TArray<float>{0.25f, 3.5f, 6.75f, 16.0f, 19.25f}));
}

// Starts in the middle of a gale with health just under half, so the first call has to switch to
// reverse without cutting the wind short or choosing a new attack.
TEST_F(BossWorld, ReverseComesOnceAndAWindInProgressKeepsBlowing)
{
    SpawnPlayer(FVector(5000.0, 0.0, 92.0));
    AZDEnemy* Fan = SpawnBoss(EZDEnemyKind::FanBoy);
    ASSERT_NE(Fan, nullptr);
    Fan->AttackMode = 1;
    Fan->WindTime = 2.0f;
    // Keeps the decision timer from running out during the two calls.
    Fan->AttackTimer = 50.0f;
    Fan->BarkCooldown = 5.0f;
    Fan->Health = 0.49f * Fan->MaxHealth;

    Fan->FanBoyAttack(Dt60, Player, 5000.0f, true);
    EXPECT_TRUE(Fan->bEnraged);
    // The bark cooldown was set to 5 s above, so the line is expected in spite of it.
    EXPECT_TRUE(BarksFanBoy.ContainsByPredicate([Fan](const TCHAR* Line) { return Fan->BarkText == Line; }))
        << Fan->BarkText.ToUtf8();
    EXPECT_EQ(Fan->AttackMode, 1);
    EXPECT_FLOAT_EQ(Fan->WindTime, 2.0f - Dt60);
    EXPECT_FLOAT_EQ(Fan->FanSpeed, 2400.0f);

    // A marker text and a spent cooldown: if the switch happened again, its bark would overwrite
    // the marker.
    Fan->BarkText = TEXT("QUIET");
    Fan->BarkCooldown = 0.0f;
    Fan->FanBoyAttack(Dt60, Player, 5000.0f, true);
    EXPECT_EQ(Fan->BarkText, TEXT("QUIET"));
    EXPECT_EQ(Fan->AttackMode, 1);
}

TEST_F(BossWorld, WindEndsInAThreeAndAHalfSecondOverheatThatThrobsTheAccent)
{
    SpawnPlayer(FVector(5000.0, 0.0, 92.0));
    AZDEnemy* Fan = SpawnBoss(EZDEnemyKind::FanBoy);
    ASSERT_NE(Fan, nullptr);
    const FLinearColor Accent = Fan->AccentColor;
    const FLinearColor Red(1.0f, 0.15f, 0.05f, 1.0f);
    // The blend weight below is found by dividing by the green difference, so that difference must
    // not be close to zero.
    ASSERT_GT(FMath::Abs(Red.G - Accent.G), 0.1f);
    Fan->AttackMode = 1;
    // Less than one 1/60 s frame, so the wind runs out within the first call.
    Fan->WindTime = 0.01f;
    // Set by hand so that the loop below can show that overheating clears it.
    Fan->bWindingUp = true;

    Fan->FanBoyAttack(Dt60, Player, 5000.0f, true);
    // Still the full 3.5 s after this call: the countdown starts with the next one.
    EXPECT_FLOAT_EQ(Fan->OverheatTime, 3.5f);
    EXPECT_EQ(Fan->BarkText, TEXT("OVERHEATING! OVERHEATING!"));
    EXPECT_EQ(CountPlaysOf(TEXT("SFX_Deflate")), 1);
    EXPECT_FLOAT_EQ(Fan->FanSpeed, 2400.0f);

    int32 Frames = 0;
    float LastSpeed = Fan->FanSpeed;
    bool bTinted = false;
    while (Fan->OverheatTime > 0.0f && Frames < 400)
    {
        // The world clock drives the throb.
        Harness.StepFrames(1);
        // The boss's own tick is off, so stepping the world moves the clock for the throb while
        // this call alone counts the overheat down.
        Fan->FanBoyAttack(Dt60, Player, 5000.0f, true);
        ++Frames;
        EXPECT_FALSE(Fan->bWindingUp);
        EXPECT_LE(Fan->FanSpeed, LastSpeed);
        LastSpeed = Fan->FanSpeed;
        const FLinearColor Color = AccentMaterialColor(*Fan);
        if (Fan->OverheatTime > 0.0f)
        {
            // On the line from the accent to the overheat red.
            const FLinearColor Span = Red - Accent;
            // Recovers the blend weight from green alone: 0 is the accent, 1 the overheat red. Red
            // and blue are then checked against the same weight, which proves that the colour lies
            // on the line between the two.
            const float W = (Color - Accent).G / Span.G;
            EXPECT_GE(W, -1e-4f);
            EXPECT_LE(W, 1.0f + 1e-4f);
            EXPECT_NEAR(Color.R, Accent.R + W * Span.R, 1e-4f);
            EXPECT_NEAR(Color.B, Accent.B + W * Span.B, 1e-4f);
            // Needs at least one frame past the halfway blend; without this, an accent that never
            // changed would pass the other checks.
            bTinted = bTinted || W > 0.5f;
        }
    }
    EXPECT_NEAR(float(Frames) * Dt60, 3.5f, Dt60 + 1e-4f);
    EXPECT_TRUE(bTinted);
    EXPECT_LT(Fan->FanSpeed, 1.0f);
    // Compared exactly: the accent must be restored in full, not left at the last step of the
    // throb.
    EXPECT_EQ(AccentMaterialColor(*Fan), Accent);
    EXPECT_FLOAT_EQ(Fan->AttackTimer, 1.2f);
}

// The expected pushes fall in a straight line with distance, 2600 - 1700 * d / 2600: at 1300 that
// is 2600 - 850 = 1750. At 2600 the line would still give 900, but the wind is cut off there and
// the push is zero.
TEST_F(BossWorld, GalePushesByReachCurveInsideTheConeAndNotThroughCover)
{
    AZDEnemy* Fan = SpawnBoss(EZDEnemyKind::FanBoy);
    ASSERT_NE(Fan, nullptr);
    SpawnPlayer(FVector(5000.0, 0.0, 92.0));
    // Cover in front of the boss, beside the open line along +X.
    AddWall(FVector(600.0, 500.0, 0.0), FVector(650.0, 1500.0, 400.0));
    const FVector Boss = Fan->GetActorLocation();
    // A direction of (0.6, -0.8) is about 53 degrees off +X and still inside the cone; the 60
    // degree case has a cosine of 0.5 and is outside. The cases behind the wall stand at 45
    // degrees, inside the cone, so only the cover can stop the wind.
    const double Cos = 0.6;
    const double Sin = 0.8;
    struct FCase
    {
        const char* What;
        FVector Offset;
        int32 Mode;
        float Push;
    };
    const FCase Cases[] = {
        {"gale at 400", FVector(400.0, 0.0, 0.0), 1, 2338.4615f},
        {"gale at 1300", FVector(1300.0, 0.0, 0.0), 1, 1750.0f},
        {"gale at 2500", FVector(2500.0, 0.0, 0.0), 1, 965.3846f},
        {"gale 53 degrees off the nose", FVector(1000.0 * Cos, -1000.0 * Sin, 0.0), 1, 1946.1538f},
        {"suction at 1300", FVector(1300.0, 0.0, 0.0), 2, -0.7f * 1750.0f},
        {"60 degrees off the nose", FVector(500.0, -866.0254, 0.0), 1, 0.0f},
        {"behind the boss", FVector(-800.0, 0.0, 0.0), 1, 0.0f},
        {"at 2600", FVector(2600.0, 0.0, 0.0), 1, 0.0f},
        {"behind the wall", FVector(1000.0, 1000.0, 0.0), 1, 0.0f},
        {"suction behind the wall", FVector(1000.0, 1000.0, 0.0), 2, 0.0f},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.What);
        Player->SetActorLocation(FVector(Boss.X, Boss.Y, 92.0) + Case.Offset);
        Player->PushVelocity = FVector::ZeroVector;
        Fan->AttackMode = Case.Mode;
        // Refilled for each case so that the wind is still blowing when the call is made.
        Fan->WindTime = 2.8f;
        const int32 Debris = CountDebrisPieces();

        Fan->FanBoyAttack(Dt60, Player, 0.0f, true);

        // Points from the boss to the player, so a negative Push, as for suction, means a pull
        // towards the boss.
        const FVector Toward = Case.Offset.GetSafeNormal();
        EXPECT_NEAR(Player->PushVelocity.X, Toward.X * Case.Push, 0.05);
        EXPECT_NEAR(Player->PushVelocity.Y, Toward.Y * Case.Push, 0.05);
        EXPECT_EQ(Player->PushVelocity.Z, 0.0);
        EXPECT_FLOAT_EQ(Player->Health, 100.0f);
        // The stream flies whether or not it reaches anyone.
        EXPECT_EQ(CountDebrisPieces() - Debris, 3);
    }
}

TEST_F(BossWorld, SuctionBladesHurtAtTheSameRateAtAnyFrameRate)
{
    AZDEnemy* Fan = SpawnBoss(EZDEnemyKind::FanBoy);
    ASSERT_NE(Fan, nullptr);
    SpawnPlayer(FVector(5000.0, 0.0, 92.0));
    const FVector Boss = Fan->GetActorLocation();
    for (const int32 Rate : {30, 60, 120})
    {
        SCOPED_TRACE(Rate);
        const float Dt = 1.0f / float(Rate);
        Player->SetActorLocation(FVector(Boss.X + 300.0, Boss.Y, 92.0));
        // Half a second of blades costs 600 health, far more than the usual 100, so the player is
        // given enough to survive the measurement.
        Player->Health = 10000.0f;
        Fan->AttackMode = 2;
        Fan->WindTime = 2.8f;

        Player->PushVelocity = FVector::ZeroVector;
        // The pull is the same for one frame at any rate, while the blades' throw grows with Dt:
        // -1682.69 + 2000 = 317.31 at 30 frames a second, but -682.69 at 60.
        Fan->FanBoyAttack(Dt, Player, 0.0f, true);
        // One frame: drawn in by the wind, thrown back out by the blades.
        EXPECT_NEAR(Player->PushVelocity.X, -0.7f * 2403.8462f + 60000.0f * Dt, 0.05);
        EXPECT_NEAR(10000.0f - Player->Health, 1200.0f * Dt, 1e-2f);

        // Starts at 1 because one frame has already run above, which makes Rate / 2 frames in all.
        // The world is not stepped, so the player stays 300 units away throughout.
        for (int32 Frame = 1; Frame < Rate / 2; ++Frame)
        {
            Fan->FanBoyAttack(Dt, Player, 0.0f, true);
        }
        // Half a second of blades.
        EXPECT_NEAR(10000.0f - Player->Health, 600.0f, 0.05f);
    }

    // Outside the blades' reach the suction only pulls.
    Player->SetActorLocation(FVector(Boss.X + 340.0, Boss.Y, 92.0));
    Player->Health = 100.0f;
    Fan->WindTime = 2.8f;
    Fan->FanBoyAttack(Dt60, Player, 0.0f, true);
    EXPECT_FLOAT_EQ(Player->Health, 100.0f);
}

TEST(FanBoyRockets, ArcReachesItsAimPointUnderRocketGravity)
{
    struct FCase
    {
        const char* What;
        FVector Muzzle;
        FVector Aim;
    };
    const FCase Cases[] = {
        {"close: flight time clamped up to 0.5 s", FVector(0.0, 0.0, 150.0), FVector(200.0, 50.0, 10.0)},
        {"mid range", FVector(100.0, -300.0, 150.0), FVector(1200.0, 400.0, 300.0)},
        {"far: flight time clamped down to 2.2 s", FVector(0.0, 0.0, 150.0), FVector(-2800.0, 1900.0, -100.0)},
        {"straight above", FVector(0.0, 0.0, 150.0), FVector(0.0, 0.0, 600.0)},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.What);
        const FVector Velocity = FanRocketVelocity(Case.Muzzle, Case.Aim);
        // Flown in small steps under 980 of gravity, the way a falling rocket moves.
        FVector Position = Case.Muzzle;
        // A copy, because gravity changes the velocity at each step.
        FVector Moving = Velocity;
        double Closest = (Position - Case.Aim).Size();
        const double Step = 1.0 / 600.0;
        // Three seconds of flight, more than the longest flight time of 2.2 s.
        for (int32 Tick = 0; Tick < 600 * 3; ++Tick)
        {
            // The half-gravity term makes each step exact under constant acceleration, so the path
            // does not drift with the step size.
            Position += Moving * Step + FVector(0.0, 0.0, -0.5 * 980.0 * Step * Step);
            Moving.Z -= 980.0 * Step;
            Closest = FMath::Min(Closest, (Position - Case.Aim).Size());
        }
        EXPECT_LT(Closest, 20.0);
    }
}

TEST_F(BossWorld, OverheatedFanTakesTripleDamageOnItsFaceOnly)
{
    SpawnPlayer(FVector(5000.0, 0.0, 92.0));
    AZDEnemy* Fan = SpawnBoss(EZDEnemyKind::FanBoy);
    ASSERT_NE(Fan, nullptr);
    // Finds a voxel of the part that is still solid. Solid and VoxelPart share one index, which is
    // also the index the damage call takes.
    auto FirstVoxelOf = [Fan](uint8 Part)
    {
        for (int32 Index = 0; Index < Fan->Solid.Num(); ++Index)
        {
            if (Fan->Solid[Index] && Fan->VoxelPart[Index] == Part)
            {
                return Index;
            }
        }
        return int32(INDEX_NONE);
    };
    struct FCase
    {
        const char* What;
        float Overheat;
        uint8 Part;
        float Factor;
    };
    const FCase Cases[] = {
        {"fan housing while overheating", 2.0f, ZDEnemyPart::Head, 3.0f},
        {"blades while overheating", 2.0f, ZDEnemyPart::Top, 3.0f},
        {"body while overheating", 2.0f, ZDEnemyPart::Torso, 1.0f},
        {"fan housing when cool", 0.0f, ZDEnemyPart::Head, 1.0f},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.What);
        const int32 Voxel = FirstVoxelOf(Case.Part);
        // INDEX_NONE must not get through to the voxel lookup and the damage call below.
        ASSERT_NE(Voxel, INDEX_NONE);
        Fan->OverheatTime = Case.Overheat;
        const float Before = Fan->Health;
        // The base damage is 2, so a hit on the housing or blades costs 6 while overheating and 2
        // when cool.
        Fan->EnemyTakeDamage(Fan->EnemyVoxelWorldPoint(Voxel), FVector(-1.0, 0.0, 0.0), 2.0f, 1.0f, Voxel);
        EXPECT_FLOAT_EQ(Before - Fan->Health, 2.0f * Case.Factor);
    }
}
