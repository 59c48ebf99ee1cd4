/*
 * Checks how workers that do not know of the player become alert: through sight, hearing, noise or
 * a neighbour's call, and how a corpse unsettles them. Tests place enemies, write some state
 * fields directly, then step the world or call one method and read the fields at once. Suspicion
 * grows from 0 and turns a worker alert at 1, which clears bUnaware; PendingAlert is a countdown
 * that is negative while no alert is due. Cases of one table share a world, so they are set apart
 * by distance.
 */
#include "EnemyAIWorld.h"

#include "Components/InstancedStaticMeshComponent.h"
#include "Engine/World.h"
#include "ZDCharacter.h"
#include "ZDLevel.h"
#include "Zandrel.h"

namespace
{
// Has to equal the harness step, because durations are turned into step counts with it.
constexpr double Frame = 1.0 / 60.0;

bool IsLineOf(const FZDBarkTable& Table, const FString& Text)
{
    for (const TCHAR* Line : Table)
    {
        if (Text == Line)
        {
            return true;
        }
    }
    return false;
}

// The suspicion a seen player adds per second at eye distance L.
double SightRate(double L, bool bCrouched, bool bRunning)
{
    // Standing at L = 1000 gives 2.4 - 1.206 = 1.194 per second, so 0.84 s from 0 to 1. Both
    // crouched terms are 0.4 of the standing ones, about 0.478 there, and running multiplies 1.194
    // by 1.4 to about 1.672.
    const double Rate = bCrouched ? 0.96 - 0.00048235297 * L : 2.4 - 0.0012058824 * L;
    return bRunning ? Rate * 1.4 : Rate;
}

// The enemy's eye sits 0.6 of its half height above its centre. The distance is three-dimensional,
// so a difference in eye height lengthens it beyond a case's horizontal offset.
double EyeDistance(const AZDEnemy& Enemy, const AZDCharacter& Player)
{
    return FVector::Dist(Enemy.GetActorLocation() + FVector(0.0, 0.0, 0.6 * Enemy.HalfHeight),
                         Player.GetPawnViewLocation());
}
}

class EnemyAwareness : public EnemyAIWorld
{
protected:
    // The sum over the eight variants makes the count independent of which one was played.
    int32 YelpCount() const
    {
        int32 Total = 0;
        for (int32 Variant = 0; Variant < 8; ++Variant)
        {
            Total += CountPlaysOf(*FString::Printf(TEXT("SFX_Yelp%d"), Variant));
        }
        return Total;
    }
};

// A mining Grunt at the origin facing +X; how long until it turns alert.
TEST_F(EnemyAwareness, TimeToAlertFollowsDistanceStanceSpeedConeWallsAndInvisibility)
{
    struct FCase
    {
        const char* Name;
        FVector2D Offset;
        bool bCrouched;
        bool bRunning;
        bool bWall;
        bool bInvisible;
        // Seen: the time follows the rate; otherwise never within 4 s.
        bool bSeen;
        // A literal time beside the computed one, which does not depend on SightRate or
        // EyeDistance.
        double Roughly;
    };
    // The pair behind the Grunt brackets the close radius: at 200 it notices the player without
    // facing it, at 300 it does not. Its sight ahead reaches past 1000 but not to 1750.
    const FCase Cases[] = {
        {"in front at 1000", {1000.0, 0.0}, false, false, false, false, true, 0.84},
        {"crouched at 1000", {1000.0, 0.0}, true, false, false, false, true, 2.1},
        {"running at 1000", {1000.0, 0.0}, false, true, false, false, true, 0.6},
        {"behind at 200", {-200.0, 0.0}, false, false, false, false, true, 0.46},
        {"behind at 300", {-300.0, 0.0}, false, false, false, false, false, 0.0},
        {"in front behind a wall", {1000.0, 0.0}, false, false, true, false, false, 0.0},
        {"invisible in front", {1000.0, 0.0}, false, false, false, true, false, 0.0},
        {"in front beyond sight", {1750.0, 0.0}, false, false, false, false, false, 0.0},
    };
    SpawnPlayer(5000.0, 5000.0);
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // The index of the case times 4000 moves it along Y. A wall stays in the world until the
        // end of the test and must not stand in another case's line of sight.
        const FVector Origin(0.0, double(&Case - Cases) * 4000.0, 0.0);
        if (Case.bWall)
        {
            AddWall(Origin + FVector(500.0, -200.0, 0.0), Origin + FVector(520.0, 200.0, 400.0));
        }
        // The focus 100 units along +X makes the worker face +X, so positive offsets are in front
        // of it.
        AZDEnemy* Grunt = SpawnWorker(EZDEnemyKind::Grunt, Origin, 1, {}, Origin + FVector(100.0, 0.0, 0.0));
        ASSERT_NE(Grunt, nullptr);
        // The player stays where it is; 700 units per second is only the velocity that can be read
        // from it.
        const FVector Velocity = Case.bRunning ? FVector(0.0, 700.0, 0.0) : FVector::ZeroVector;
        PlacePlayer(Origin + FVector(Case.Offset.X, Case.Offset.Y, 92.0), Velocity);
        Player->bIsCrouched = Case.bCrouched;
        Player->bInvisible = Case.bInvisible;

        // Distance and stance stay the same during a case, so the rate is constant and the time to
        // reach 1 is its reciprocal. It has to be computed after the player is placed.
        const double Expected = 1.0 / SightRate(EyeDistance(*Grunt, *Player), Case.bCrouched, Case.bRunning);
        const double Taken = StepUntil(4.0, [Grunt] { return !Grunt->bUnaware; });
        if (Case.bSeen)
        {
            EXPECT_NEAR(Taken, Expected, 2.5 * Frame);
            EXPECT_NEAR(Taken, Case.Roughly, 0.05);
        }
        else
        {
            // StepUntil gives -1 when the 4 s run out. The suspicion must also still be 0, so a
            // build-up too slow to alert would fail as well.
            EXPECT_LT(Taken, 0.0) << "alerted after " << Taken;
            EXPECT_FLOAT_EQ(Grunt->Suspicion, 0.0f);
        }
        // Takes the case away and clears the flags, as the same player and world serve the next
        // one.
        Grunt->Destroy();
        Player->bIsCrouched = false;
        Player->bInvisible = false;
        PlacePlayer(FVector(5000.0, 5000.0, 92.0));
        Step();
    }
}

// Follows one rise and fall of suspicion: the worker notices the player, turns, loses it and goes
// back to its work. The player is moved off as soon as bSuspicious is set, before the suspicion
// can reach full alert.
TEST_F(EnemyAwareness, SuspicionBuildsTurnsAndDecaysBackToWork)
{
    SpawnPlayer(5000.0, 5000.0);
    // The focus at (0, -100) fixes the working yaw at -90. The player will stand at about yaw 74
    // and 218 units away, so looking at it means a clear turn.
    AZDEnemy* Grunt = SpawnWorker(EZDEnemyKind::Grunt, FVector::ZeroVector, 1, {}, FVector(0.0, -100.0, 0.0));
    ASSERT_NE(Grunt, nullptr);
    // Off to the side but close: the close radius sees it; the enemy turns to look.
    PlacePlayer(FVector(60.0, 210.0, 92.0));
    StepUntil(1.0, [Grunt] { return Grunt->bSuspicious; });
    ASSERT_TRUE(Grunt->bSuspicious);
    EXPECT_TRUE(IsLineOf(BarksSuspicious, Grunt->BarkText)) << Grunt->BarkText.ToUtf8();
    const float YawBefore = Grunt->GetActorRotation().Yaw;

    PlacePlayer(FVector(5000.0, 5000.0, 92.0));
    Step();
    // YawBefore was read while the player was still there, so the step just made has no part in
    // this check.
    EXPECT_GT(FMath::Abs(YawBefore - (-90.0f)), 5.0f) << "turned toward the player, away from its work";
    Step(int32(2.0 / Frame));
    EXPECT_FALSE(Grunt->bSuspicious);
    EXPECT_TRUE(Grunt->bUnaware);
    EXPECT_NEAR(Grunt->GetActorRotation().Yaw, -90.0f, 1.0f) << "back to facing its work";
}

// Activity 3 is sleep. At 250 units the suspicion is expected to grow by 0.45 per second, so the
// alert comes after 1 / 0.45, about 2.22 s, inside the 3 s limit. Walking here means only not
// crouched; the velocity stays zero.
TEST_F(EnemyAwareness, SleeperHearsOnlyAWalkingVisiblePlayerCloseBy)
{
    struct FCase
    {
        const char* Name;
        double Distance;
        bool bCrouched;
        bool bInvisible;
        double Expected;
    };
    const FCase Cases[] = {
        {"walking at 250", 250.0, false, false, 1.0 / 0.45},
        {"crouched at 120", 120.0, true, false, -1.0},
        {"invisible at 120", 120.0, false, true, -1.0},
        {"walking at 400 in its face", 400.0, false, false, -1.0},
    };
    SpawnPlayer(5000.0, 5000.0);
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const FVector Origin(0.0, double(&Case - Cases) * 3000.0, 0.0);
        AZDEnemy* Guard = SpawnWorker(EZDEnemyKind::Grunt, Origin, 3);
        ASSERT_NE(Guard, nullptr);
        PlacePlayer(Origin + FVector(Case.Distance, 0.0, 92.0));
        Player->bIsCrouched = Case.bCrouched;
        Player->bInvisible = Case.bInvisible;
        const double Taken = StepUntil(3.0, [Guard] { return !Guard->bUnaware; });
        if (Case.Expected > 0.0)
        {
            EXPECT_NEAR(Taken, Case.Expected, 2.5 * Frame);
        }
        else
        {
            EXPECT_LT(Taken, 0.0);
            // The Zs over its head take turns.
            EXPECT_TRUE(Guard->BarkText == TEXT("Z") || Guard->BarkText == TEXT("ZZ") || Guard->BarkText == TEXT("ZZZ"))
                << Guard->BarkText.ToUtf8();
        }
        Guard->Destroy();
        PlacePlayer(FVector(5000.0, 5000.0, 92.0));
        Player->bIsCrouched = false;
        Player->bInvisible = false;
        Step();
    }
}

// With a radius of 2200 and the shot about 1000 from Near, 1500 from Outer and 2300 from Far, one
// falls in the inner ring, one in the outer and one outside. Dying is nearest of all and must
// still be passed over.
TEST_F(EnemyAwareness, NoiseAlertsTheInnerRingAndMakesTheOuterRingSuspicious)
{
    SpawnPlayer(9000.0, 9000.0);
    const FVector Shot(0.0, 0.0, 100.0);
    AZDEnemy* Near = SpawnWorker(EZDEnemyKind::Grunt, FVector(1000.0, 0.0, 0.0), 1, {}, FVector(1000.0, 500.0, 0.0));
    AZDEnemy* Outer = SpawnWorker(EZDEnemyKind::Grunt, FVector(-1500.0, 0.0, 0.0), 1, {}, FVector(-1500.0, 500.0, 0.0));
    AZDEnemy* Far = SpawnWorker(EZDEnemyKind::Grunt, FVector(0.0, 2300.0, 0.0), 1, {}, FVector(500.0, 2300.0, 0.0));
    AZDEnemy* Dying = SpawnWorker(EZDEnemyKind::Grunt, FVector(0.0, -800.0, 0.0), 1);
    ASSERT_TRUE(Near && Outer && Far && Dying);
    // Set by hand, so the body counts as dying without the effects that EnemyDie has on its
    // neighbours.
    Dying->LifeState = 2;

    AZDEnemy::EnemyHearNoise(World(), Shot, 2200.0f);
    // The noise gives no instant alert but a delay of 0.1 to 0.5 s, read before a step has run it
    // down.
    EXPECT_GE(Near->PendingAlert, 0.1f);
    EXPECT_LE(Near->PendingAlert, 0.5f);
    EXPECT_FLOAT_EQ(Outer->Suspicion, 0.6f);
    EXPECT_EQ(Outer->FocusPoint, Shot);
    EXPECT_TRUE(IsLineOf(BarksSuspicious, Outer->BarkText));
    EXPECT_LT(Outer->PendingAlert, 0.0f);
    EXPECT_FLOAT_EQ(Far->Suspicion, 0.0f);
    EXPECT_LT(Far->PendingAlert, 0.0f);
    EXPECT_LT(Dying->PendingAlert, 0.0f);
    EXPECT_FLOAT_EQ(Dying->Suspicion, 0.0f);

    // A second, later-due noise keeps the earlier alert.
    const float Due = Near->PendingAlert;
    AZDEnemy::EnemyHearNoise(World(), Shot, 2200.0f);
    EXPECT_LE(Near->PendingAlert, Due);

    // Longer than the greatest delay of 0.5 s, so Near has turned by now. Should it chain, Outer
    // is 2500 away from it and Far about 2508, beyond the 1800 that a call carries without a
    // level.
    Step(int32(0.55 / Frame));
    EXPECT_FALSE(Near->bUnaware);
    EXPECT_TRUE(Outer->bUnaware);
    EXPECT_TRUE(Far->bUnaware);
    // The outer worker faces where the shot came from.
    Step(int32(1.5 / Frame));
    EXPECT_NEAR(Outer->GetActorRotation().Yaw, 0.0f, 3.0f);
}

TEST_F(EnemyAwareness, AlertChainReachesTheRoomAndNeighboursWithinReachAndReportsTheRoom)
{
    // Room 0 is 3000 x 1000 units at the origin, room 1 the same above it.
    AZDLevel* Level = SpawnLevel({FIntRect(0, 0, 30, 10), FIntRect(0, 10, 30, 20)});
    ASSERT_NE(Level, nullptr);
    // Voice lines of earlier tests in this process have ended: three at once is the most.
    Step(60);
    // SameRoomFar is 2400 from the caller and is reached through the shared room alone.
    // NextRoomNear is 1200 away and within reach; NextRoomFar is about 2778 away and is not.
    AZDEnemy* Caller = SpawnWorker(EZDEnemyKind::Grunt, FVector(300.0, 300.0, 0.0), 1);
    AZDEnemy* SameRoomFar = SpawnWorker(EZDEnemyKind::Grunt, FVector(2700.0, 300.0, 0.0), 1);
    AZDEnemy* NextRoomNear = SpawnWorker(EZDEnemyKind::Grunt, FVector(300.0, 1500.0, 0.0), 1);
    AZDEnemy* NextRoomFar = SpawnWorker(EZDEnemyKind::Grunt, FVector(2700.0, 1700.0, 0.0), 1);
    AZDEnemy* AlreadyDue = SpawnWorker(EZDEnemyKind::Grunt, FVector(600.0, 600.0, 0.0), 1);
    AZDEnemy* Dying = SpawnWorker(EZDEnemyKind::Grunt, FVector(600.0, 300.0, 0.0), 1);
    AZDEnemy* Alert = SpawnActive(EZDEnemyKind::Grunt, FVector(900.0, 600.0, 0.0));
    ASSERT_TRUE(Caller && SameRoomFar && NextRoomNear && NextRoomFar && AlreadyDue && Dying && Alert);
    // Below the shortest chain delay of 0.3 s, so the call must leave the earlier time as it is.
    AlreadyDue->PendingAlert = 0.05f;
    Dying->LifeState = 2;
    const int32 YelpsBefore = YelpCount();

    // No step follows, so the countdowns below are just what the call wrote, and the enemies it
    // reached have not turned alert yet.
    Caller->EnemyBecomeAlert(true);

    EXPECT_FALSE(Caller->bUnaware);
    EXPECT_FLOAT_EQ(Caller->AlertMark, 1.6f);
    EXPECT_TRUE(Caller->bSeenPlayer);
    EXPECT_EQ(Caller->Activity, 0);
    EXPECT_TRUE(Caller->GetToolParts().IsEmpty());
    EXPECT_TRUE(IsLineOf(BarksRecognize, Caller->BarkText));
    // One yelp although several were called: the others hold only a countdown so far.
    EXPECT_EQ(YelpCount(), YelpsBefore + 1);
    for (const AZDEnemy* Reached : {SameRoomFar, NextRoomNear})
    {
        EXPECT_GE(Reached->PendingAlert, 0.3f);
        EXPECT_LE(Reached->PendingAlert, 1.1f);
    }
    EXPECT_FLOAT_EQ(AlreadyDue->PendingAlert, 0.05f);
    EXPECT_LT(NextRoomFar->PendingAlert, 0.0f);
    EXPECT_LT(Dying->PendingAlert, 0.0f);
    EXPECT_LT(Alert->PendingAlert, 0.0f);
    // The caller's room sounds its alarm; the other room is not reported.
    EXPECT_GE(Level->Rooms[0].AlarmTimer, 0.0f);
    EXPECT_LT(Level->Rooms[1].AlarmTimer, 0.0f);

    // Becoming alert is final and happens once.
    Caller->EnemyBecomeAlert(true);
    EXPECT_EQ(YelpCount(), YelpsBefore + 1);
}

// The neighbours at 1750 and 1850 bracket the reach of 1800. With no level there are no rooms to
// share, so distance alone decides.
TEST_F(EnemyAwareness, ChainWithoutALevelReachesOnlyWithin1800)
{
    AZDEnemy* Caller = SpawnWorker(EZDEnemyKind::Zapper, FVector::ZeroVector, 1);
    AZDEnemy* Near = SpawnWorker(EZDEnemyKind::Grunt, FVector(1750.0, 0.0, 0.0), 1);
    AZDEnemy* Far = SpawnWorker(EZDEnemyKind::Grunt, FVector(1850.0, 0.0, 0.0), 1);
    ASSERT_TRUE(Caller && Near && Far);
    Caller->EnemyBecomeAlert(true);
    EXPECT_GE(Near->PendingAlert, 0.3f);
    EXPECT_LT(Far->PendingAlert, 0.0f);
    // Without chaining nobody is called.
    AZDEnemy* Quiet = SpawnWorker(EZDEnemyKind::Grunt, FVector(0.0, 4000.0, 0.0), 1);
    AZDEnemy* Beside = SpawnWorker(EZDEnemyKind::Grunt, FVector(0.0, 4300.0, 0.0), 1);
    ASSERT_TRUE(Quiet && Beside);
    // Beside is only 300 away, well within reach, so its countdown stays negative because of the
    // false argument alone.
    Quiet->EnemyBecomeAlert(false);
    EXPECT_FALSE(Quiet->bUnaware);
    EXPECT_LT(Beside->PendingAlert, 0.0f);
}

// The alert would fall due within the first frame, 0.01 s against about 0.0167 s, but death comes
// before it. The neighbour shares the room, so the direct call with chaining would give it a
// countdown if the body still acted.
TEST_F(EnemyAwareness, ADyingWorkerWithAnAlertDueStaysSilentAndReportsNoRoom)
{
    AZDLevel* Level = SpawnLevel({FIntRect(0, 0, 20, 20)});
    ASSERT_NE(Level, nullptr);
    SpawnPlayer(9000.0, 9000.0);
    AZDEnemy* Victim = SpawnWorker(EZDEnemyKind::Grunt, FVector(500.0, 500.0, 0.0), 1);
    AZDEnemy* Neighbour = SpawnWorker(EZDEnemyKind::Grunt, FVector(1500.0, 1500.0, 0.0), 1);
    ASSERT_TRUE(Victim && Neighbour);
    Victim->PendingAlert = 0.01f;
    const int32 YelpsBefore = YelpCount();
    Victim->EnemyDie(FVector(1.0, 0.0, 0.0));
    // A direct call on the dying body does nothing either.
    Victim->EnemyBecomeAlert(true);
    Step(10);
    EXPECT_EQ(YelpCount(), YelpsBefore);
    EXPECT_LT(Level->Rooms[0].AlarmTimer, 0.0f);
    EXPECT_TRUE(Neighbour->bUnaware);
    EXPECT_LT(Neighbour->PendingAlert, 0.0f);
}

// Arrivals are found from outside by watching WaitTimer: it runs down while the worker waits, so a
// rise from one frame to the next means that it has just reached a point. The nearest point of the
// route is then the one it reached.
TEST_F(EnemyAwareness, PatrolsWalkTheirPointsBackAndForth)
{
    SpawnPlayer(9000.0, 9000.0);
    const TArray<FVector> Route = {FVector(0.0, 0.0, 0.0), FVector(300.0, 0.0, 0.0), FVector(300.0, 300.0, 0.0)};
    AZDEnemy* Carrier = SpawnWorker(EZDEnemyKind::Grunt, Route[0], 4, Route);
    AZDEnemy* Single = SpawnWorker(EZDEnemyKind::Grunt, FVector(0.0, 2000.0, 0.0), 2, {FVector(400.0, 2000.0, 0.0)});
    ASSERT_TRUE(Carrier && Single);

    TArray<int32> Arrivals;
    float LastWait = 0.0f;
    // Stops at the seventh arrival. The 24 s are the limit for a worker that gets stuck, whose
    // list then comes out too short.
    for (int32 Frames = 0; Frames < int32(24.0 / Frame) && Arrivals.Num() < 7; ++Frames)
    {
        Step();
        if (Carrier->WaitTimer > LastWait)
        {
            int32 Nearest = 0;
            for (int32 Index = 1; Index < Route.Num(); ++Index)
            {
                if (Dist2D(Carrier->GetActorLocation(), Route[Index]) <
                    Dist2D(Carrier->GetActorLocation(), Route[Nearest]))
                {
                    Nearest = Index;
                }
            }
            EXPECT_LT(Dist2D(Carrier->GetActorLocation(), Route[Nearest]), 50.0);
            Arrivals.Add(Nearest);
        }
        LastWait = Carrier->WaitTimer;
    }
    // At either end the order turns round: 2 is followed by 1, not by 0. The first entry is the
    // start point, where the worker already stands.
    EXPECT_EQ(Arrivals, TArray<int32>({0, 1, 2, 1, 0, 1, 2}));
    EXPECT_TRUE(Carrier->bUnaware);

    // One point: it walks there and stays.
    EXPECT_LT(Dist2D(Single->GetActorLocation(), FVector(400.0, 2000.0, 0.0)), 50.0);
    EXPECT_EQ(Single->PatrolIndex, 0);
}

// Boxes is the number of tool parts for a kind and activity. The kind matters too: a Bitling with
// activity 1 holds none where a Grunt holds two. Activity 0 is no work at all, and that enemy
// starts out aware.
TEST_F(EnemyAwareness, WorkersHoldTheirActivitysToolUntilAlert)
{
    struct FCase
    {
        EZDEnemyKind Kind;
        uint8 Activity;
        int32 Boxes;
    };
    const FCase Cases[] = {
        {EZDEnemyKind::Grunt, 1, 2},   {EZDEnemyKind::Grunt, 2, 2},  {EZDEnemyKind::Grunt, 3, 0},
        {EZDEnemyKind::Zapper, 4, 2},  {EZDEnemyKind::Zapper, 5, 1}, {EZDEnemyKind::Boss, 6, 1},
        {EZDEnemyKind::Bitling, 1, 0}, {EZDEnemyKind::Chonk, 5, 0},  {EZDEnemyKind::Grunt, 0, 0},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << "kind " << int32(Case.Kind) << " activity " << int32(Case.Activity));
        AZDEnemy* Worker = SpawnWorker(Case.Kind, FVector(double(&Case - Cases) * 600.0, 0.0, 0.0), Case.Activity);
        ASSERT_NE(Worker, nullptr);
        EXPECT_EQ(Worker->bUnaware, Case.Activity != 0);
        ASSERT_EQ(Worker->GetToolParts().Num(), Case.Boxes);
        for (const UInstancedStaticMeshComponent* Tool : Worker->GetToolParts())
        {
            EXPECT_EQ(Tool->GetInstanceCount(), 1);
            // Hanging from the arm's pivot makes the box swing with the arm.
            EXPECT_EQ(Tool->GetAttachParent(), Worker->GetPivots()[ZDEnemyPart::RightArm].Get());
        }
        // Passing false leaves the workers of the other cases uncalled, as they stand only 600
        // apart.
        Worker->EnemyBecomeAlert(false);
        EXPECT_TRUE(Worker->GetToolParts().IsEmpty());
    }
}

// The hand is at grid height 7. Its distance from the arm's pivot is counted in voxels, scaled to
// units and negated because the hand hangs below: a pivot at height 17 with voxels of 5 units
// would give -50.
TEST_F(EnemyAwareness, PickHangsFromTheHandPoint)
{
    AZDEnemy* Miner = SpawnWorker(EZDEnemyKind::Grunt, FVector::ZeroVector, 1);
    ASSERT_NE(Miner, nullptr);
    ASSERT_EQ(Miner->GetToolParts().Num(), 2);
    const double HandZ = -(Miner->PivotOrigins[ZDEnemyPart::RightArm].Z - 7.0) * Miner->VoxelSize;
    const UInstancedStaticMeshComponent* Handle = Miner->GetToolParts()[0];
    EXPECT_TRUE(Handle->GetRelativeLocation().Equals(FVector(22.0, 0.0, HandZ), 1e-3));
    EXPECT_TRUE(Handle->GetRelativeScale3D().Equals(FVector(0.44, 0.05, 0.05), 1e-6));
}

TEST_F(EnemyAwareness, SolidLookToolsCarryTheirLinearColourAndGlowPerInstance)
{
    // Set before the spawn, so that the enemy and its tools are built with the solid look;
    // TearDown clears it.
    GSolidVoxelLook = true;
    AZDEnemy* Carrier = SpawnWorker(EZDEnemyKind::Grunt, FVector::ZeroVector, 4);
    ASSERT_NE(Carrier, nullptr);
    ASSERT_EQ(Carrier->GetToolParts().Num(), 2);
    const UInstancedStaticMeshComponent* Top = Carrier->GetToolParts()[1];
    EXPECT_EQ(Top->GetMaterial(0), GetSolidVoxelMaterial());
    ASSERT_EQ(Top->GetNumCustomDataFloats(), 4);
    ASSERT_EQ(Top->PerInstanceSMCustomData.Num(), 4);
    // The conversion from FColor goes from sRGB to linear, so 60 becomes about 0.045 and not 60 /
    // 255 = 0.235. The first three floats hold this colour and the fourth the glow.
    const FLinearColor Glowing(FColor(60, 200, 255));
    EXPECT_FLOAT_EQ(Top->PerInstanceSMCustomData[0], Glowing.R);
    EXPECT_FLOAT_EQ(Top->PerInstanceSMCustomData[1], Glowing.G);
    EXPECT_FLOAT_EQ(Top->PerInstanceSMCustomData[2], Glowing.B);
    EXPECT_FLOAT_EQ(Top->PerInstanceSMCustomData[3], 2.0f);
    EXPECT_FLOAT_EQ(Carrier->GetToolParts()[0]->PerInstanceSMCustomData[3], 0.0f);
}

// The Grunt faces +Y, so a point straight to its side is not behind it. The offset (60, -100) is:
// its direction has a part of -100 / 116.6 = -0.86 along the facing. Two of the points lie 50 and
// 300 higher and still follow their horizontal side.
TEST_F(EnemyAwareness, BehindMeansMoreThanALittleBehindTheFacing)
{
    AZDEnemy* Grunt = SpawnActive(EZDEnemyKind::Grunt, FVector::ZeroVector, 90.0f);
    ASSERT_NE(Grunt, nullptr);
    const FVector Here = Grunt->GetActorLocation();
    struct FCase
    {
        FVector Offset;
        bool bBehind;
    };
    const FCase Cases[] = {
        {FVector(0.0, -100.0, 0.0), true},    {FVector(100.0, 0.0, 0.0), false},
        {FVector(-100.0, 0.0, 50.0), false},  {FVector(0.0, 100.0, 0.0), false},
        {FVector(60.0, -100.0, 0.0), true},   {FVector(30.0, -100.0, 300.0), true},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(Grunt->IsBehindEnemy(Here + Case.Offset), Case.bBehind) << Case.Offset.ToString().ToUtf8();
    }
}

// Who reacts depends on what the neighbour knew: unaware workers grow suspicious, alert enemies
// take fright. Watcher and Walled both stand 800 away, so only the wall makes their results
// differ, and Distant at 1150 is too far. The values are read right after EnemyDie, before a step
// can run them down.
TEST_F(EnemyAwareness, NeighboursOfACorpseGrowSuspiciousOrTakeFright)
{
    AZDEnemy* Body = SpawnActive(EZDEnemyKind::Grunt, FVector::ZeroVector);
    AZDEnemy* Watcher = SpawnWorker(EZDEnemyKind::Grunt, FVector(800.0, 0.0, 0.0), 1);
    AZDEnemy* Walled = SpawnWorker(EZDEnemyKind::Grunt, FVector(0.0, 800.0, 0.0), 1);
    AZDEnemy* Distant = SpawnWorker(EZDEnemyKind::Grunt, FVector(-1150.0, 0.0, 0.0), 1);
    AZDEnemy* Guard = SpawnActive(EZDEnemyKind::Grunt, FVector(0.0, -600.0, 0.0));
    AZDEnemy* Chonk = SpawnActive(EZDEnemyKind::Chonk, FVector(-600.0, -600.0, 0.0));
    ASSERT_TRUE(Body && Watcher && Walled && Distant && Guard && Chonk);
    AddWall(FVector(-300.0, 400.0, 0.0), FVector(300.0, 420.0, 400.0));
    Step();

    Body->EnemyDie(FVector(1.0, 0.0, 0.0));

    EXPECT_FLOAT_EQ(Watcher->Suspicion, 0.75f);
    EXPECT_EQ(Watcher->FocusPoint, Body->GetActorLocation());
    EXPECT_TRUE(IsLineOf(BarksSuspicious, Watcher->BarkText));
    EXPECT_FLOAT_EQ(Walled->Suspicion, 0.0f);
    EXPECT_FLOAT_EQ(Distant->Suspicion, 0.0f);
    EXPECT_GE(Guard->FearTime, 1.2f);
    EXPECT_GE(Guard->PanicTime, 1.8f);
    EXPECT_LE(Guard->PanicTime, 3.0f);
    EXPECT_TRUE(IsLineOf(BarksPanic, Guard->BarkText));
    EXPECT_GE(Chonk->FearTime, 1.2f);
    EXPECT_LE(Chonk->PanicTime, 0.0f) << "only Grunts and some Zappers flee";
}

// A delayed alert passes on through the room when rand() / 32767 is below 0.4.
TEST_F(EnemyAwareness, DueDelayedAlertChainsWithChanceFourTenths)
{
    SpawnPlayer(9000.0, 9000.0);
    struct FCase
    {
        int32 Draw;
        bool bChains;
    };
    // 0.4 * 32767 is 13106.8, so 13106 is the last draw that chains and 13107 the first that does
    // not.
    const FCase Cases[] = {{13106, true}, {13107, false}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << "draw " << Case.Draw);
        const FVector Origin(0.0, double(&Case - Cases) * 5000.0, 0.0);
        AZDEnemy* Woken = SpawnWorker(EZDEnemyKind::Grunt, Origin, 1);
        AZDEnemy* Neighbour = SpawnWorker(EZDEnemyKind::Grunt, Origin + FVector(500.0, 0.0, 0.0), 1);
        ASSERT_TRUE(Woken && Neighbour);
        // Less than one frame, so the alert falls due in the single step below.
        Woken->PendingAlert = 0.001f;
        // Seeded last, after the spawns: the scripted value goes to the first rand() of the step,
        // which has to be the chain roll. A draw made in between would use it up.
        ScriptRand(Case.Draw);
        Step();
        EXPECT_FALSE(Woken->bUnaware);
        // A called neighbour waits at least 0.3 s, so its countdown is still running after one
        // frame.
        EXPECT_EQ(Neighbour->PendingAlert >= 0.0f, Case.bChains);
        Woken->Destroy();
        Neighbour->Destroy();
        Step();
    }
}
