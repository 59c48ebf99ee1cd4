// The Boss: its attack decisions, the slam, and the minion calls.
#include "BossTestWorld.h"

#include "AudioDevice/RecordingAudioDevice.h"
#include "Engine/World.h"
#include "ZDCharacter.h"
#include "ZDLevel.h"
#include "ZDVoxelVolume.h"

namespace
{
// Far beyond the slam reach.
const FVector FarAway(5000.0, 0.0, 92.0);
}

// Distance and sight are passed in, so the player's real position plays no part in the decision. A
// slam needs a distance below 520 and no sight; a volley needs sight. Fury shortens the slam's
// wind-up from 0.65 to 0.45 and both pauses, but leaves the volley's wind-up at 0.55.
TEST_F(BossWorld, BossDecidesSlamWithinReachVolleyOnlyInSight)
{
    AZDEnemy* Boss = SpawnBoss(EZDEnemyKind::Boss);
    ASSERT_NE(Boss, nullptr);
    SpawnPlayer(FarAway);

    struct FCase
    {
        const char* What;
        float Distance;
        bool bInSight;
        bool bFurious;
        // Before the frame of 0.02 s.
        float Timer;
        // After it; a wind-up of -1 means no decision was taken.
        int32 Mode;
        float WindUp;
        // 0.01 - 0.02 = -0.01 makes a decision due. If one is taken, the timer is set afresh; if
        // not, it stays at -0.01. With 0.5 it merely runs down to 0.48.
        float NextTimer;
        // Null means that neither of the two sounds may play.
        const TCHAR* Sound;
    };
    const FCase Cases[] = {
        {"slam at 519 out of sight", 519.0f, false, false, 0.01f, 1, 0.65f, 2.0f, TEXT("SFX_Inflate")},
        {"nothing at 520 out of sight", 520.0f, false, false, 0.01f, -7, -1.0f, -0.01f, nullptr},
        {"volley at 520 in sight", 520.0f, true, false, 0.01f, 0, 0.55f, 2.3f, TEXT("SFX_Chirp")},
        {"furious slam", 100.0f, true, true, 0.01f, 1, 0.45f, 1.4f, TEXT("SFX_Inflate")},
        {"furious volley keeps its wind-up", 900.0f, true, true, 0.01f, 0, 0.55f, 1.6f, TEXT("SFX_Chirp")},
        {"timer still running", 100.0f, true, false, 0.5f, -7, -1.0f, 0.48f, nullptr},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.What);
        // A value no decision sets, so finding it again proves that nothing was decided.
        Boss->AttackMode = -7;
        // Clears the wind-up left by the case before, which would otherwise run on in place of a
        // new decision.
        Boss->WindUp = -1.0f;
        Boss->AttackTimer = Case.Timer;
        // Keeps the minion call out of the way: it plays SFX_Chirp as well and would spoil the
        // count.
        Boss->MinionTimer = 100.0f;
        Boss->bEnraged = Case.bFurious;
        // The recorded plays add up over the cases, so only the difference counts.
        const int32 InflatesBefore = CountPlaysOf(TEXT("SFX_Inflate"));
        const int32 ChirpsBefore = CountPlaysOf(TEXT("SFX_Chirp"));

        Boss->BossAttack(0.02f, Player, Case.Distance, Case.bInSight);

        EXPECT_EQ(Boss->AttackMode, Case.Mode);
        EXPECT_FLOAT_EQ(Boss->WindUp, Case.WindUp);
        EXPECT_NEAR(Boss->AttackTimer, Case.NextTimer, 1e-6f);
        // The decision frame only sets the wind-up; the flag goes up on the frames that follow.
        EXPECT_FALSE(Boss->bWindingUp);
        const bool bInflate = Case.Sound && FString(Case.Sound) == TEXT("SFX_Inflate");
        const bool bChirp = Case.Sound && FString(Case.Sound) == TEXT("SFX_Chirp");
        EXPECT_EQ(CountPlaysOf(TEXT("SFX_Inflate")) - InflatesBefore, bInflate ? 1 : 0);
        EXPECT_EQ(CountPlaysOf(TEXT("SFX_Chirp")) - ChirpsBefore, bChirp ? 1 : 0);
    }
}

TEST_F(BossWorld, SlamWindUpGoesOffAfterItsTimeAndHoldsBackTheMinionCall)
{
    AZDEnemy* Boss = SpawnBoss(EZDEnemyKind::Boss);
    ASSERT_NE(Boss, nullptr);
    SpawnPlayer(FVector(400.0, 0.0, 92.0));
    // The call needs a valid room to queue anything, so without one the zero checks below would
    // prove nothing.
    const int32 Room = AddLevelRoom(-10, -10, 20, 20);
    Boss->RoomIndex = Room;
    // Due at once, so the first call takes the decision.
    Boss->AttackTimer = 0.0f;
    Boss->MinionTimer = 100.0f;
    const float Dt = 1.0f / 60.0f;

    Boss->BossAttack(Dt, Player, 400.0f, true);
    ASSERT_EQ(Boss->AttackMode, 1);
    // A call falls due in the middle of the wind-up.
    Boss->MinionTimer = 0.1f;
    const float HealthBefore = Player->Health;
    int32 Frames = 0;
    // Waits for the damage itself as the sign that the slam went off. The cap of 100 frames ends
    // the loop if it never does.
    while (Player->Health == HealthBefore && Frames < 100)
    {
        Boss->BossAttack(Dt, Player, 400.0f, true);
        ++Frames;
        if (Player->Health == HealthBefore)
        {
            EXPECT_TRUE(Boss->bWindingUp) << "frame " << Frames;
        }
        // Also checked on the frame of the slam: the call is overdue by then but still has to
        // wait.
        EXPECT_EQ(Level->PendingSpawns.Num(), 0) << "frame " << Frames;
    }
    // 0.65 s at 60 frames a second is 39 frames; one frame of slack allows for rounding.
    EXPECT_NEAR(float(Frames) * Dt, 0.65f, Dt + 1e-4f);
    EXPECT_FLOAT_EQ(HealthBefore - Player->Health, 14.0f);
    EXPECT_EQ(CountPlaysOf(TEXT("SFX_Explosion")), 1);
    EXPECT_EQ(CountPlaysOf(TEXT("SFX_BruteStep")), 1);

    // The waiting call comes on the next frame, and only the call.
    Boss->BossAttack(Dt, Player, 400.0f, true);
    EXPECT_EQ(Level->PendingSpawns.Num(), 3);
    // A full new countdown, with nothing taken off for the time the call was held back.
    EXPECT_FLOAT_EQ(Boss->MinionTimer, 13.0f);
    // No new attack was decided on the frame of the call.
    EXPECT_LT(Boss->WindUp, 0.0f);
}

TEST_F(BossWorld, SlamHurtsOnlyCloseAndLowButShakesAtAnyDistance)
{
    // Away from the origin, so that a reach measured from the world's centre would fail.
    AZDEnemy* Boss = SpawnBoss(EZDEnemyKind::Boss, FVector(100.0, 200.0, 0.0));
    ASSERT_NE(Boss, nullptr);
    SpawnPlayer(FarAway);
    struct FCase
    {
        const char* What;
        // From the floor point under the boss.
        FVector Offset;
        bool bFurious;
        float Damage;
    };
    // The reach is horizontal: 649 across and 179 up is about 673 in a straight line and still
    // hits. Diagonally, 458.9 on both axes makes 649 too. The limits lie between 649 and 651
    // across, and at a height of 180.
    const FCase Cases[] = {
        {"649 away at z 179", FVector(649.0, 0.0, 179.0), false, 14.0f},
        {"649 away diagonally at z 179", FVector(458.9, 458.9, 179.0), false, 14.0f},
        {"furious", FVector(0.0, -649.0, 179.0), true, 20.0f},
        {"in the air at z 180", FVector(649.0, 0.0, 180.0), false, 0.0f},
        {"651 away", FVector(651.0, 0.0, 179.0), false, 0.0f},
        {"across the arena", FVector(4000.0, 0.0, 92.0), false, 0.0f},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.What);
        Player->SetActorLocation(FVector(100.0, 200.0, 0.0) + Case.Offset);
        // One player serves all the cases, so health and shake start afresh each time.
        Player->Health = 100.0f;
        Player->Shake = 0.0f;
        Boss->bEnraged = Case.bFurious;

        Boss->BossSlam(Player);

        EXPECT_FLOAT_EQ(100.0f - Player->Health, Case.Damage);
        if (Case.Damage == 0.0f)
        {
            // A miss shakes by exactly 0.8; a hit adds to that.
            EXPECT_FLOAT_EQ(Player->Shake, 0.8f);
        }
        else
        {
            EXPECT_GT(Player->Shake, 0.8f);
        }
    }
}

TEST_F(BossWorld, MinionCallsComeAtEightSecondsThenEveryThirteenOrNineWhenFurious)
{
    AZDEnemy* Boss = SpawnBoss(EZDEnemyKind::Boss);
    ASSERT_NE(Boss, nullptr);
    SpawnPlayer(FarAway);
    // Added first so that the boss's own room gets index 1; minions sent to room 0 by mistake
    // would show.
    const int32 Other = AddLevelRoom(40, 40, 5, 5);
    const int32 Room = AddLevelRoom(-15, -15, 30, 30);
    ASSERT_EQ(Other, 0);
    Boss->RoomIndex = Room;
    ASSERT_FLOAT_EQ(Boss->MinionTimer, 8.0f);

    // Quarter-second frames add up exactly; out of sight and far off the Boss only calls.
    const float Dt = 0.25f;
    TArray<float> CallTimes;
    TArray<int32> CallSizes;
    int32 Queued = 0;
    // 180 frames are 45 s, enough for the call at 43 but not for the next one at 52.
    for (int32 Frame = 1; Frame <= 180; ++Frame)
    {
        // Frame 100 is at 25 s, between the calls at 21 and 34. The third still comes 13 s after
        // the second, with four minions, and only the fourth comes 9 s later.
        if (Frame == 100)
        {
            // Fury between the second and third calls: the running countdown keeps its time,
            // the call it ends is already a furious one.
            Boss->bEnraged = true;
        }
        Boss->BossAttack(Dt, Player, 5000.0f, false);
        // Nothing takes entries out of the queue here, so a new length marks a call and the growth
        // is its size.
        if (Level->PendingSpawns.Num() != Queued)
        {
            CallTimes.Add(float(Frame) * Dt);
            CallSizes.Add(Level->PendingSpawns.Num() - Queued);
            Queued = Level->PendingSpawns.Num();
        }
    }
    EXPECT_EQ(CallTimes, (TArray<float>{8.0f, 21.0f, 34.0f, 43.0f}));
    EXPECT_EQ(CallSizes, (TArray<int32>{3, 3, 4, 4}));
    EXPECT_EQ(CountPlaysOf(TEXT("SFX_Chirp")), 4);
    EXPECT_LT(Boss->WindUp, 0.0f);

    const FZDRoom& Core = Level->Rooms[Room];
    for (int32 Index = 0; Index < Level->PendingSpawns.Num(); ++Index)
    {
        SCOPED_TRACE(Index);
        const FZDPendingSpawn& Spawn = Level->PendingSpawns[Index];
        EXPECT_EQ(Spawn.Kind, EZDEnemyKind::Bitling);
        EXPECT_EQ(Spawn.RoomIndex, Room);
        // Place within its own call: the first six entries are two calls of three, the rest calls
        // of four. Index 8 is (8 - 6) % 4 = 2, so its delay is 0.4 s.
        const int32 InCall = Index < 6 ? Index % 3 : (Index - 6) % 4;
        EXPECT_FLOAT_EQ(Spawn.Delay, 0.2f * float(InCall));
        // Room bounds are in cells of 100 units, locations in units.
        EXPECT_GE(Spawn.Location.X, Core.X0 * 100.0);
        EXPECT_LE(Spawn.Location.X, Core.X1 * 100.0);
        EXPECT_GE(Spawn.Location.Y, Core.Y0 * 100.0);
        EXPECT_LE(Spawn.Location.Y, Core.Y1 * 100.0);
    }
}

TEST_F(BossWorld, MinionCallWithoutARoomQueuesNothingButStillSounds)
{
    SpawnPlayer(FarAway);
    struct FCase
    {
        const char* What;
        bool bLevel;
        int32 RoomIndex;
    };
    // The order matters: the first case needs a world without a level, and the level made for the
    // second stays for the third. It has one room, so index 1 is just past the end.
    const FCase Cases[] = {
        {"no level", false, 0},
        {"spawned from the console", true, -1},
        {"room index past the level's rooms", true, 1},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.What);
        if (Case.bLevel && !Level)
        {
            AddLevelRoom(-10, -10, 20, 20);
        }
        AZDEnemy* Boss = SpawnBoss(EZDEnemyKind::Boss);
        ASSERT_NE(Boss, nullptr);
        Boss->RoomIndex = Case.RoomIndex;
        // Shorter than the 0.02 s frame, so the call falls due at once.
        Boss->MinionTimer = 0.01f;
        const int32 Chirps = CountPlaysOf(TEXT("SFX_Chirp"));

        Boss->BossAttack(0.02f, Player, 5000.0f, false);

        // The countdown restarts even though nothing was queued.
        EXPECT_FLOAT_EQ(Boss->MinionTimer, 13.0f);
        EXPECT_EQ(CountPlaysOf(TEXT("SFX_Chirp")) - Chirps, 1);
        if (Level)
        {
            EXPECT_EQ(Level->PendingSpawns.Num(), 0);
        }
        // Removed so that the next case starts with its own boss alone.
        Boss->Destroy();
    }
}

TEST_F(BossWorld, SlamCratersTheFloorUnderTheBossOnly)
{
    // The middle of the first slab: 60 voxels of 10 units make 600 units a side, from 0 to 600.
    AZDEnemy* Boss = SpawnBoss(EZDEnemyKind::Boss, FVector(300.0, 300.0, 0.0));
    ASSERT_NE(Boss, nullptr);
    SpawnPlayer(FarAway);
    // Two floor slabs 30 units deep, their tops at z 0: one under the boss, one 1000 away.
    AZDVoxelVolume* Under = World()->SpawnActor<AZDVoxelVolume>(FVector(0.0, 0.0, -30.0), FRotator::ZeroRotator);
    AZDVoxelVolume* Aside = World()->SpawnActor<AZDVoxelVolume>(FVector(1300.0, 0.0, -30.0), FRotator::ZeroRotator);
    ASSERT_TRUE(Under && Aside);
    Under->BuildSolid(FIntVector(60, 60, 3), FLinearColor(0.3f, 0.3f, 0.4f, 1.0f), 1.0f);
    Aside->BuildSolid(FIntVector(60, 60, 3), FLinearColor(0.3f, 0.3f, 0.4f, 1.0f), 1.0f);
    const int32 UnderBefore = Under->VoxelCount;
    const int32 AsideBefore = Aside->VoxelCount;

    Boss->BossSlam(Player);

    EXPECT_LT(Under->VoxelCount, UnderBefore);
    EXPECT_EQ(Aside->VoxelCount, AsideBefore);
    // The crater's rim stays: the slab's corners are far outside the 200-unit sphere.
    EXPECT_TRUE(Under->Grid.IsSolid(0, 0, 2));
    // Voxel 30 begins at 300 units, right under the boss.
    EXPECT_FALSE(Under->Grid.IsSolid(30, 30, 2));
}
