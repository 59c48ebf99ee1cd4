/*
 * Checks what alert enemies do frame by frame: how each kind moves round the player, when it
 * attacks, how it meets walls, knocks and other enemies, and when it stands still. MotionOver
 * turns one frame's displacement into a velocity seen from the player, which tests compare with
 * the enemy's Speed. To isolate one behaviour, tests hold others back, with AttackTimer at 100
 * against attacks or Speed at 0 against walking. SpawnPlayer has to run before FacingPlayer or
 * PlacePlayer.
 */
#include "EnemyAIWorld.h"

#include "Engine/World.h"
#include "EngineUtils.h"
#include "ZDCharacter.h"
#include "ZDFlash.h"

#include <cmath>

namespace
{
constexpr double Frame = 1.0 / 60.0;

// One frame's motion of an enemy as seen from the player: toward it and sideways, in units
// per second.
struct FMotion
{
    double Toward = 0.0;
    double Sideways = 0.0;
};

// Step must advance exactly one frame, because the displacement is divided by Frame: 5 units
// toward the player come out as 300 per second. The axes are fixed from the position before the
// step, with Perp a quarter turn from T, (1, 0) to (0, 1). PlayerAt need not be the player;
// another point simply gives another axis.
FMotion MotionOver(EnemyAIWorld& Test, const AZDEnemy& Enemy, const FVector& PlayerAt, const TFunction<void()>& Step)
{
    const FVector Before = Enemy.GetActorLocation();
    const FVector T = FVector(PlayerAt.X - Before.X, PlayerAt.Y - Before.Y, 0.0).GetSafeNormal();
    const FVector Perp(-T.Y, T.X, 0.0);
    Step();
    const FVector Moved = (Enemy.GetActorLocation() - Before) / Frame;
    return {FVector::DotProduct(Moved, T), FVector::DotProduct(Moved, Perp)};
}
}

class EnemyBehaviour : public EnemyAIWorld
{
protected:
    // An enemy of the kind Distance in front of the player, eye to eye in height.
    AZDEnemy* FacingPlayer(EZDEnemyKind Kind, double Distance, const FVector& Origin = FVector::ZeroVector)
    {
        AZDEnemy* Enemy = SpawnActive(Kind, Origin);
        if (Enemy)
        {
            // Out of reach of any attack until the test wants one.
            Enemy->AttackTimer = 100.0f;
            PlacePlayer(Origin + FVector(Distance, 0.0, 92.0));
        }
        return Enemy;
    }
};

TEST_F(EnemyBehaviour, EachKindClosesInItsOwnWayAtItsDistances)
{
    struct FCase
    {
        const char* Name;
        EZDEnemyKind Kind;
        double Distance;
        // Expected velocity as fractions of the kind's speed; NaN: any.
        double Toward;
        double Sideways;
    };
    // NaN does not even equal itself, so this marker has to be tested with isnan and not with ==.
    const double Any = std::nan("");
    // The diagonal rows are unit vectors: -2 to 1 normalises to -0.894 and 0.447, and 0.4 to 1
    // gives 0.371 and 0.928. Those enemies move at full speed, while the circling Zapper keeps to
    // 0.6 of it.
    const FCase Cases[] = {
        {"Grunt walks straight in", EZDEnemyKind::Grunt, 800.0, 1.0, 0.0},
        {"Chonk walks straight in", EZDEnemyKind::Chonk, 1200.0, 1.0, 0.0},
        {"Zapper far walks in", EZDEnemyKind::Zapper, 1600.0, 1.0, 0.0},
        {"Zapper circles at 1000", EZDEnemyKind::Zapper, 1000.0, 0.0, 0.6},
        {"Zapper backs off at 650", EZDEnemyKind::Zapper, 650.0, -0.894, 0.447},
        {"Zipper drifts in at 800", EZDEnemyKind::Zipper, 800.0, 0.371, 0.928},
        {"Zipper drifts out at 500", EZDEnemyKind::Zipper, 500.0, -0.371, 0.928},
        {"Zipper far takes the path", EZDEnemyKind::Zipper, 1200.0, 1.0, 0.0},
        {"Bitling weaves in", EZDEnemyKind::Bitling, 800.0, Any, Any},
    };
    SpawnPlayer(0.0, 0.0);
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const FVector Origin(0.0, double(&Case - Cases) * 5000.0, 0.0);
        AZDEnemy* Enemy = FacingPlayer(Case.Kind, Case.Distance, Origin);
        ASSERT_NE(Enemy, nullptr);
        // Past the first frame, which flips the strafe side.
        Step(2);
        const FVector PlayerAt = Player->GetActorLocation();
        const FMotion Motion = MotionOver(*this, *Enemy, PlayerAt, [this] { Step(); });
        const double Speed = Enemy->Speed;
        if (!std::isnan(Case.Toward))
        {
            EXPECT_NEAR(Motion.Toward / Speed, Case.Toward, 0.03);
            // Either strafe side is right here, so only the size is compared; the sign then has to
            // agree with Side.
            EXPECT_NEAR(std::fabs(Motion.Sideways) / Speed, Case.Sideways, 0.03);
            if (Case.Sideways > 0.0)
            {
                EXPECT_EQ(Motion.Sideways > 0.0, Enemy->Side > 0.0f) << "sideways follows Side";
            }
        }
        else
        {
            // The weave shifts the direction, so only a mainly forward course at full speed is
            // required.
            EXPECT_GT(Motion.Toward, 0.5 * Speed);
            EXPECT_NEAR(std::hypot(Motion.Toward, Motion.Sideways), Speed, 0.03 * Speed);
        }
        Enemy->Destroy();
        Step();
    }
}

// One step is made first to get past the flip on the first frame, so the timing starts at a flip.
// Intervals of at most 2.8 s fit into 8 s at least twice, and one frame of slack covers a timer
// that is checked once per frame.
TEST_F(EnemyBehaviour, CirclingZapperFlipsSidesEvery1Point2To2Point8Seconds)
{
    SpawnPlayer(0.0, 0.0);
    AZDEnemy* Zapper = FacingPlayer(EZDEnemyKind::Zapper, 1000.0);
    ASSERT_NE(Zapper, nullptr);
    Step();
    float Side = Zapper->Side;
    double Since = 0.0;
    TArray<double> Intervals;
    for (int32 Frames = 0; Frames < int32(8.0 / Frame); ++Frames)
    {
        Step();
        Since += Frame;
        if (Zapper->Side != Side)
        {
            Intervals.Add(Since);
            Since = 0.0;
            Side = Zapper->Side;
        }
    }
    ASSERT_GE(Intervals.Num(), 2);
    for (const double Interval : Intervals)
    {
        EXPECT_GE(Interval, 1.2 - Frame);
        EXPECT_LE(Interval, 2.8 + Frame);
    }
}

TEST_F(EnemyBehaviour, PanicFleesFasterAndNeverAttacks)
{
    SpawnPlayer(0.0, 0.0);
    // At 110 the player is in melee reach, so with the timer at 0 and a wind-up already running a
    // blow would follow but for the panic.
    AZDEnemy* Grunt = FacingPlayer(EZDEnemyKind::Grunt, 110.0);
    ASSERT_NE(Grunt, nullptr);
    Grunt->AttackTimer = 0.0f;
    Grunt->WindUp = 0.2f;
    Grunt->PanicTime = 2.0f;
    const FMotion Motion = MotionOver(*this, *Grunt, Player->GetActorLocation(), [this] { Step(); });
    EXPECT_LT(Grunt->WindUp, 0.0f) << "the wind-up is dropped";
    // It need not flee in a straight line, so 0.8 of its speed away from the player is enough. The
    // total pace is 1.3 times Speed, within 1 percent.
    EXPECT_LT(Motion.Toward, -0.8 * Grunt->Speed);
    EXPECT_LE(std::hypot(Motion.Toward, Motion.Sideways), 1.3 * Grunt->Speed * 1.01);
    EXPECT_GE(std::hypot(Motion.Toward, Motion.Sideways), 1.3 * Grunt->Speed * 0.99);
    const float Health = Player->Health;
    // Together with the frame already stepped this stays just under the 2 s of panic.
    Step(int32(1.9 / Frame));
    EXPECT_EQ(Player->Health, Health);
    EXPECT_LT(Grunt->WindUp, 0.0f);
}

TEST_F(EnemyBehaviour, FanBossStandsWhileWindingUpBlowingOrOverheating)
{
    SpawnPlayer(0.0, 0.0);
    struct FCase
    {
        float WindTime;
        float WindUp;
        float Overheat;
    };
    // Each row switches on one of the three states; a wind-up of -1 means that none is running.
    const FCase Cases[] = {{1.0f, -1.0f, 0.0f}, {0.0f, 0.5f, 0.0f}, {0.0f, -1.0f, 1.0f}};
    for (const FCase& Case : Cases)
    {
        const FVector Origin(0.0, double(&Case - Cases) * 5000.0, 0.0);
        AZDEnemy* Fan = FacingPlayer(EZDEnemyKind::FanBoy, 1200.0, Origin);
        ASSERT_NE(Fan, nullptr);
        Step();
        Fan->WindTime = Case.WindTime;
        Fan->WindUp = Case.WindUp;
        Fan->OverheatTime = Case.Overheat;
        const FMotion Motion = MotionOver(*this, *Fan, Player->GetActorLocation(), [this] { Step(); });
        EXPECT_NEAR(Motion.Toward, 0.0, 1e-3);
        EXPECT_NEAR(Motion.Sideways, 0.0, 1e-3);
        Fan->Destroy();
        Step();
    }
}

// The wind-up starts within reach; what counts is the distance when it ends.
TEST_F(EnemyBehaviour, MeleeWindUpHitsWhenTheTargetIsStillInReachAtItsEnd)
{
    struct FCase
    {
        EZDEnemyKind Kind;
        double Start;
        double End;
        bool bHit;
        float WindUp;
    };
    // The two end distances of a kind lie on either side of its hit reach, 170 and 180 for the
    // Grunt. Both exceed the start distance, so a small step back during the wind-up does not save
    // the player.
    const FCase Cases[] = {
        {EZDEnemyKind::Grunt, 120.0, 170.0, true, 0.25f},   {EZDEnemyKind::Grunt, 120.0, 180.0, false, 0.25f},
        {EZDEnemyKind::Bitling, 95.0, 135.0, true, 0.25f},  {EZDEnemyKind::Bitling, 95.0, 145.0, false, 0.25f},
        {EZDEnemyKind::Chonk, 170.0, 240.0, true, 0.45f},   {EZDEnemyKind::Chonk, 170.0, 250.0, false, 0.45f},
    };
    SpawnPlayer(0.0, 0.0);
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << "kind " << int32(Case.Kind) << " ends at " << Case.End);
        const FVector Origin(0.0, double(&Case - Cases) * 3000.0, 0.0);
        AZDEnemy* Enemy = SpawnActive(Case.Kind, Origin);
        ASSERT_NE(Enemy, nullptr);
        Player->Health = 100.0f;
        // Kept at a set horizontal distance, level with the enemy, every frame.
        auto Hold = [&](double Distance) {
            // The enemy may walk on, so the player is placed anew from its current position after
            // each step.
            const FVector Here = Enemy->GetActorLocation();
            PlacePlayer(FVector(Here.X + Distance, Here.Y, Here.Z));
        };
        Hold(Case.Start);
        int32 Frames = 0;
        while (Enemy->WindUp < 0.0f && Frames++ < 180)
        {
            Step();
            Hold(Case.Start);
        }
        ASSERT_GE(Enemy->WindUp, 0.0f) << "no wind-up started";
        // Read in the frame in which it began, before the countdown has taken anything off, so it
        // is the full length.
        EXPECT_NEAR(Enemy->WindUp, Case.WindUp, 1e-5);
        int32 WindUpFrames = 0;
        Hold(Case.End);
        while (Enemy->WindUp >= 0.0f && WindUpFrames++ < 60)
        {
            // Asked before each step of the wind-up: the damage may come only with the step that
            // ends it.
            EXPECT_EQ(Player->Health, 100.0f);
            Step();
            Hold(Case.End);
        }
        // 0.25 s is 15 frames and 0.45 s is 27, with one and a half frames of slack.
        EXPECT_NEAR(WindUpFrames * Frame, Case.WindUp, 1.5 * Frame);
        EXPECT_EQ(Player->Health, Case.bHit ? 100.0f - Enemy->MeleeDamage : 100.0f);
        Enemy->Destroy();
        Step();
    }
}

TEST_F(EnemyBehaviour, MeleeKindsWaitUntilInReach)
{
    SpawnPlayer(0.0, 0.0);
    AZDEnemy* Grunt = SpawnActive(EZDEnemyKind::Grunt, FVector::ZeroVector);
    ASSERT_NE(Grunt, nullptr);
    // It cannot close the gap, and 130 is past the distance at which a blow starts, so its timer
    // runs out without a wind-up.
    Grunt->Speed = 0.0f;
    PlacePlayer(Grunt->GetActorLocation() + FVector(130.0, 0.0, 0.0));
    Step(int32(2.5 / Frame));
    EXPECT_LT(Grunt->WindUp, 0.0f);
    EXPECT_LE(Grunt->AttackTimer, 0.0f) << "ready, only out of reach";
}

TEST_F(EnemyBehaviour, ShooterFiresABoltAfterItsWindUpOnlyInSight)
{
    SpawnPlayer(0.0, 0.0);
    AZDEnemy* Zapper = SpawnActive(EZDEnemyKind::Zapper, FVector::ZeroVector);
    // In range but behind a wall.
    AZDEnemy* Hidden = SpawnActive(EZDEnemyKind::Zipper, FVector(1200.0, 3500.0, 0.0));
    ASSERT_TRUE(Zapper && Hidden);
    Zapper->Speed = 0.0f;
    Hidden->Speed = 0.0f;
    // Stands across the line between Hidden at Y 3500 and the player at Y 2000. The Zapper's line
    // from the origin ends before the wall.
    AddWall(FVector(0.0, 2900.0, 0.0), FVector(2400.0, 3000.0, 800.0));
    PlacePlayer(FVector(1200.0, 2000.0, 92.0));
    Zapper->AttackTimer = 0.0f;
    Hidden->AttackTimer = 0.0f;
    Step();
    EXPECT_NEAR(Zapper->WindUp, 0.45f, 1e-5);
    // The pause before the next attack is drawn as the wind-up starts. At 1.6 s or more it cannot
    // bring a second shot into the time stepped below.
    EXPECT_GE(Zapper->AttackTimer, 1.6f - 1e-5);
    EXPECT_LE(Zapper->AttackTimer, 2.6f + 1e-5);
    EXPECT_LT(Hidden->WindUp, 0.0f);
    EXPECT_EQ(CountPlaysOf(TEXT("SFX_EnemyShoot")), 0);
    Step(int32(0.45 / Frame) + 1);
    EXPECT_EQ(CountPlaysOf(TEXT("SFX_EnemyShoot")), 1);
    EXPECT_LT(Hidden->WindUp, 0.0f);
    int32 Flashes = 0;
    for (TActorIterator<AZDFlash> It(World()); It; ++It)
    {
        ++Flashes;
    }
    EXPECT_GE(Flashes, 1);
}

TEST_F(EnemyBehaviour, BlockedMoveSlidesOnceAlongTheWall)
{
    // The player is hidden behind a wall across the enemy's diagonal path.
    SpawnPlayer(1500.0, 1500.0);
    AddWall(FVector(300.0, -2000.0, 0.0), FVector(350.0, 3000.0, 400.0));
    AZDEnemy* Grunt = SpawnActive(EZDEnemyKind::Grunt, FVector::ZeroVector, 45.0f);
    ASSERT_NE(Grunt, nullptr);
    // The centre stops one radius short of the wall's face at X = 300.
    const double Stop = 300.0 - Grunt->Radius;
    Step(int32(1.5 / Frame));
    const FVector AtWall = Grunt->GetActorLocation();
    EXPECT_LT(AtWall.X, Stop + 0.5);
    EXPECT_GT(AtWall.X, Stop - 5.0);
    const FVector Chase = (Player->GetActorLocation() - AtWall).GetSafeNormal2D();
    // The axis given is +Y along the wall instead of the line to the player, so Toward is the
    // sliding speed. A chase direction of (0.8, 0.6) at speed 300 would leave 180.
    const FMotion Motion = MotionOver(*this, *Grunt, AtWall + FVector(0.0, 100.0, 0.0), [this] { Step(); });
    // Only the part of the chase along the wall is left.
    EXPECT_NEAR(Motion.Toward, Grunt->Speed * Chase.Y, 0.02 * Grunt->Speed);
    EXPECT_NEAR(Grunt->GetActorLocation().X, AtWall.X, 0.5);
}

TEST_F(EnemyBehaviour, OutOfSightItFacesAlongItsMoveAndStandingStillTowardThePlayer)
{
    SpawnPlayer(1000.0, 0.0);
    AddWall(FVector(400.0, -500.0, 0.0), FVector(450.0, 500.0, 400.0));
    AZDEnemy* Grunt = SpawnActive(EZDEnemyKind::Grunt, FVector::ZeroVector, 180.0f);
    ASSERT_NE(Grunt, nullptr);
    // Without walking speed the knock is the only motion, and the loop renews it each frame
    // because it decays.
    Grunt->Speed = 0.0f;
    for (int32 Frames = 0; Frames < 90; ++Frames)
    {
        Grunt->KnockVelocity = FVector(0.0, 300.0, 0.0);
        Step();
    }
    EXPECT_NEAR(Grunt->GetActorRotation().Yaw, 90.0f, 1.0f);
    Grunt->KnockVelocity = FVector::ZeroVector;
    Step(90);
    const FVector ToPlayer = Player->GetActorLocation() - Grunt->GetActorLocation();
    // The wall still hides the player, yet a standing enemy turns to the bearing of its real
    // position.
    EXPECT_NEAR(Grunt->GetActorRotation().Yaw, FMath::RadiansToDegrees(std::atan2(ToPlayer.Y, ToPlayer.X)), 1.0);
}

TEST_F(EnemyBehaviour, EnemiesStartingAtOnePointEndApart)
{
    SpawnPlayer(2000.0, 0.0);
    // At gap 0 both centres coincide, so there is no direction between them to push along; at 4
    // there is one, but they still overlap deeply.
    for (const double Gap : {0.0, 4.0})
    {
        SCOPED_TRACE(testing::Message() << "gap " << Gap);
        const FVector Origin(0.0, Gap * 1000.0, 0.0);
        AZDEnemy* A = SpawnActive(EZDEnemyKind::Grunt, Origin);
        AZDEnemy* B = SpawnActive(EZDEnemyKind::Grunt, Origin + FVector(0.0, 600.0, 0.0));
        ASSERT_TRUE(A && B);
        A->AttackTimer = B->AttackTimer = 100.0f;
        // B is spawned 600 aside and only then set onto A, so the overlap begins here.
        B->SetActorLocation(A->GetActorLocation() + FVector(0.0, Gap, 0.0));
        Step(int32(1.0 / Frame));
        EXPECT_GE(Dist2D(A->GetActorLocation(), B->GetActorLocation()), A->Radius + B->Radius - 1.0);
        EXPECT_GT(A->GetActorLocation().X, Origin.X + 100.0) << "and both still come on";
        EXPECT_GT(B->GetActorLocation().X, Origin.X + 100.0);
        A->Destroy();
        B->Destroy();
        Step();
    }
}

// The knock falls as exp(-6 t), so half a second leaves exp(-3), about 5 percent, or -44.8 of
// -900. A factor of 1 - 6 dt per tick would depend on the rate: at 20 Hz, ten ticks of 0.7 would
// leave only about -25.
TEST_F(EnemyBehaviour, KnockDecaysTheSameAtAnyFrameRate)
{
    SpawnPlayer(3000.0, 0.0);
    AZDEnemy* Grunt = SpawnActive(EZDEnemyKind::Grunt, FVector::ZeroVector);
    ASSERT_NE(Grunt, nullptr);
    Grunt->Speed = 0.0f;
    for (const int32 Hz : {20, 30, 60, 144})
    {
        SCOPED_TRACE(testing::Message() << Hz << " Hz");
        Grunt->KnockVelocity = FVector(-900.0, 0.0, 0.0);
        for (int32 Tick = 0; Tick < Hz / 2; ++Tick)
        {
            // Ticked directly with the frame time of the case, not through the harness step.
            Grunt->Tick(1.0f / float(Hz));
        }
        EXPECT_NEAR(Grunt->KnockVelocity.X, -900.0 * std::exp(-3.0), 0.05);
    }
}

TEST_F(EnemyBehaviour, HeightSettlesOnTheHoverHeight)
{
    SpawnPlayer(3000.0, 0.0);
    AZDEnemy* Grunt = SpawnActive(EZDEnemyKind::Grunt, FVector::ZeroVector);
    ASSERT_NE(Grunt, nullptr);
    Grunt->AttackTimer = 100.0f;
    Grunt->SetActorLocation(Grunt->GetActorLocation() + FVector(0.0, 0.0, 400.0));
    Step(int32(3.0 / Frame));
    // Compared exactly: the height has to arrive at this value, not merely come near it.
    EXPECT_EQ(Grunt->GetActorLocation().Z, double(Grunt->HalfHeight + 1.0f + Grunt->HoverHeight));
}

TEST_F(EnemyBehaviour, WithoutAPresentPlayerAlertEnemiesStand)
{
    AZDEnemy* Grunt = SpawnActive(EZDEnemyKind::Grunt, FVector::ZeroVector);
    ASSERT_NE(Grunt, nullptr);
    const FVector Start = Grunt->GetActorLocation();
    Step(30);
    EXPECT_EQ(Grunt->GetActorLocation(), Start);
    SpawnPlayer(1000.0, 0.0);
    // One reason at a time: a dead player, an invisible one, then an inert enemy. Each pass writes
    // all three fields, so the reason before it is gone.
    for (const int32 Case : {0, 1, 2})
    {
        Player->Health = Case == 0 ? 0.0f : 100.0f;
        Player->bInvisible = Case == 1;
        Grunt->bInert = Case == 2;
        Step(30);
        EXPECT_EQ(Grunt->GetActorLocation(), Start) << "case " << Case;
    }
}

TEST_F(EnemyBehaviour, FirstSightIsMarkedOnceWithTheKindsLine)
{
    struct FCase
    {
        EZDEnemyKind Kind;
        double Distance;
        bool bMarked;
    };
    // The Grunt at 2600 is too far off to see the player. A mark does not need a line: the Bitling
    // notices the player and stays silent, while the Boss says one of its taunts.
    const FCase Cases[] = {
        {EZDEnemyKind::Boss, 1500.0, true},
        {EZDEnemyKind::Bitling, 1000.0, true},
        {EZDEnemyKind::Grunt, 2600.0, false},
    };
    SpawnPlayer(0.0, 0.0);
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << "kind " << int32(Case.Kind));
        const FVector Origin(0.0, double(&Case - Cases) * 6000.0, 0.0);
        AZDEnemy* Enemy = FacingPlayer(Case.Kind, Case.Distance, Origin);
        ASSERT_NE(Enemy, nullptr);
        ASSERT_FALSE(Enemy->bSeenPlayer);
        Step();
        EXPECT_EQ(Enemy->bSeenPlayer, Case.bMarked);
        if (Case.Kind == EZDEnemyKind::Boss)
        {
            EXPECT_TRUE(BarksBossTaunt.Contains(Enemy->BarkText)) << Enemy->BarkText.ToUtf8();
        }
        else
        {
            EXPECT_TRUE(Enemy->BarkText.IsEmpty()) << Enemy->BarkText.ToUtf8();
        }
        Enemy->Destroy();
        Step();
    }
}
