// Room encounters in sector 2 under the game's own game mode and game instance: starting rooms,
// wave sizes and enemy levels, the wave timer, lockdowns, clears and their rewards, the spawn
// queue and the room point search.
#include "GameFlowTestKit.h"

#include "AudioDevice/RecordingAudioDevice.h"
#include "EngineUtils.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "ZDCharacter.h"
#include "ZDDoor.h"
#include "ZDEnemy.h"
#include "ZDGameInstance.h"
#include "ZDGameMode.h"
#include "ZDLevel.h"
#include "ZDPickup.h"
#include "Zandrel.h"

#include <gtest/gtest.h>

// Plays room encounters by moving the player, stepping frames and killing enemies, then reads the
// level's state, spawn queue, banners and recorded sounds. A room goes from state 0 to 1 when it
// starts and to 2 when it is cleared, while its wave index stays at -1 until the first wave.
// Except for this table of wave sizes, the tests share the RoomRun fixture, which resumes a run in
// sector 2. Waits are counted in frames of 1/60 s, so they hold only when stepped through the
// fixture, which cancels hit-stops. Some tests call the level's room functions directly to reach
// one step without playing the whole fight.
TEST(RoomWaves, EntriesScaleWithSectorAndDifficultyAndHalvesRoundUp)
{
    struct FCase
    {
        int32 Count;
        int32 Sector;
        float Scale;
        int32 Expected;
    };
    // The products follow count x (1 + 0.15 x (sector - 1)) x scale, rounded to the nearest whole
    // number: 5 x 1.15 x 1.35 = 7.7625 gives 8. A count of 0 still gives 1.
    const FCase Cases[] = {
        // Sector 2: 5.75, 2.3; hard 7.7625, 3.105; easy 4.3125, 1.725, 0.8625.
        {5, 2, 1.0f, 6}, {2, 2, 1.0f, 2}, {5, 2, 1.35f, 8}, {2, 2, 1.35f, 3},
        {5, 2, 0.75f, 4}, {2, 2, 0.75f, 2}, {1, 2, 0.75f, 1},
        // Exact halves: 6.5 and 3.5.
        {5, 3, 1.0f, 7}, {2, 6, 1.0f, 4},
        {1, 1, 1.0f, 1}, {3, 1, 1.0f, 3}, {0, 1, 1.0f, 1},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(AZDLevel::ScaledWaveCount(Case.Count, Case.Sector, Case.Scale), Case.Expected)
            << Case.Count << " in sector " << Case.Sector << " at " << Case.Scale;
    }
}

namespace
{
// Finds the first room with this name, or INDEX_NONE. That value must not be used to index Rooms,
// which is why tests assert on it first.
int32 RoomNamed(const AZDLevel& Level, const TCHAR* Name)
{
    for (int32 Index = 0; Index < Level.Rooms.Num(); ++Index)
    {
        if (Level.Rooms[Index].Name == Name)
        {
            return Index;
        }
    }
    return INDEX_NONE;
}

// Room bounds are in cells of 100 units, so the midpoint is the sum times 50: cells 4 to 10 give
// 700. The height is that of the floor.
FVector RoomCenter(const FZDRoom& Room)
{
    return FVector((Room.X0 + Room.X1) * 50.0, (Room.Y0 + Room.Y1) * 50.0, 0.0);
}

// The upper bounds are exclusive, as X1 and Y1 are one past the last cell. Inset is in cells; 1
// leaves out the ring along the walls and 0 accepts the whole room.
bool InsideRoom(const FZDRoom& Room, const FVector& Point, int32 Inset)
{
    return Point.X >= (Room.X0 + Inset) * 100.0 && Point.X < (Room.X1 - Inset) * 100.0 &&
           Point.Y >= (Room.Y0 + Inset) * 100.0 && Point.Y < (Room.Y1 - Inset) * 100.0;
}
}

// Holds one run for one test. Level and Player point into the world owned by Run, so they are
// valid only while it lives and are not freed here.
class RoomRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The resume must come first, since it brings up the world in which the level and the
        // player are looked up.
        ASSERT_TRUE(Run.ResumeInSector(2));
        Level = AZDLevel::FindLevel(World());
        ASSERT_NE(Level, nullptr);
        ASSERT_EQ(Level->Sector, 2);
        Player = Cast<AZDCharacter>(UGameplayStatics::GetPlayerPawn(World(), 0));
        ASSERT_NE(Player, nullptr);
        Player->bGodMode = true;
        // Seeded after loading, so draws made while the sector was built do not change those the
        // tests see.
        ZDSeedRand(7);
    }

    UWorld* World() const { return Run.Harness.GetWorld(); }
    AZDGameMode* Mode() const { return Run.Mode(); }
    int32 Room(const TCHAR* Name) const { return RoomNamed(*Level, Name); }

    void PutPlayer(double X, double Y)
    {
        // Moves without a sweep, so walls and locked doors neither stop the player nor shift the
        // exact position the margin checks need.
        Player->SetActorLocation(FVector(X, Y, 100.0), false, nullptr, ETeleportType::TeleportPhysics);
    }

    // Frames with every hit-stop cut short, so game time runs at the fixed step.
    void Step(int32 Frames)
    {
        for (int32 Frame = 0; Frame < Frames; ++Frame)
        {
            // One frame at a time, so a hit-stop begun in one frame is gone before the next.
            // Passing the whole count at once would let it slow the rest and break the frame
            // arithmetic.
            Run.StepFrames(1);
            Mode()->HitStopUntil = 0.0;
            UGameplayStatics::SetGlobalTimeDilation(World(), 1.0f);
        }
    }

    // Counts queued enemies that have not been spawned yet; EnemiesOf covers those already in the
    // world.
    int32 PendingFor(int32 RoomIndex) const
    {
        int32 Count = 0;
        for (const FZDPendingSpawn& Spawn : Level->PendingSpawns)
        {
            Count += Spawn.RoomIndex == RoomIndex ? 1 : 0;
        }
        return Count;
    }

    TArray<AZDEnemy*> EnemiesOf(int32 RoomIndex) const
    {
        TArray<AZDEnemy*> Enemies;
        for (TActorIterator<AZDEnemy> It(World()); It; ++It)
        {
            // Enemies in life state 2 are left out even while their actor still exists, so a
            // killed enemy does not count as part of a wave.
            if (It->RoomIndex == RoomIndex && It->LifeState != 2)
            {
                Enemies.Add(*It);
            }
        }
        return Enemies;
    }

    // Steps until the room's queued enemies have all arrived; their number.
    int32 AwaitWave(int32 RoomIndex)
    {
        // Waits both for the queue to drain and for a first enemy, because before the wave timer
        // ends nothing is queued and an empty queue alone would look finished. With a survivor in
        // the room and nothing queued it returns at once, so the room should be empty beforehand.
        // After 600 frames, or 10 s, it gives up and returns the number so far.
        for (int32 Frame = 0; Frame < 600 && (PendingFor(RoomIndex) > 0 || EnemiesOf(RoomIndex).Num() == 0); ++Frame)
        {
            Step(1);
        }
        return EnemiesOf(RoomIndex).Num();
    }

    // Kills the room's enemies, leaving Spare of them alive.
    void KillRoom(int32 RoomIndex, int32 Spare = 0)
    {
        // The list is collected before the first kill, so deaths cannot disturb the actor
        // iteration. The first Spare entries are left alive.
        TArray<AZDEnemy*> Enemies = EnemiesOf(RoomIndex);
        for (int32 Index = Spare; Index < Enemies.Num(); ++Index)
        {
            Enemies[Index]->WakeEnemy();
            // The damage is far above any health used here; a hard grunt has 6.2.
            Enemies[Index]->EnemyTakeDamage(Enemies[Index]->EnemyLocation(), FVector::ZeroVector, 99999.0f, 0.0f,
                                            INDEX_NONE);
        }
        // A kill made here lies outside Step and may start a hit-stop, which would slow the next
        // frame.
        Mode()->HitStopUntil = 0.0;
        UGameplayStatics::SetGlobalTimeDilation(World(), 1.0f);
    }

    // Returns the first banner of the given size, or null. The pointer leads into the mode's array
    // and can dangle once banners are added or removed, so fetch it again after stepping or
    // starting a room.
    const FZDBanner* Banner(bool bBig) const
    {
        for (const FZDBanner& Entry : Mode()->Banners)
        {
            if (Entry.bBig == bBig)
            {
                return &Entry;
            }
        }
        return nullptr;
    }

    // The count runs from the start of the recording and is not reset between steps, so tests
    // compare with an earlier count or expect a running total.
    int32 Plays(const TCHAR* Name) const { return int32(Run.PlaysOf(Name).size()); }

    TArray<AZDPickup*> PickupsOf(EZDPickupKind Kind) const
    {
        TArray<AZDPickup*> Pickups;
        for (TActorIterator<AZDPickup> It(World()); It; ++It)
        {
            if (It->Kind == Kind)
            {
                Pickups.Add(*It);
            }
        }
        return Pickups;
    }

    bool AllDoorsLocked(int32 RoomIndex, bool bLocked) const
    {
        const TArray<AZDDoor*>& Doors = Level->Rooms[RoomIndex].Doors;
        // Starting from false when there are no doors makes such a room fail both the locked and
        // the unlocked check instead of passing with nothing tested.
        bool bAll = Doors.Num() > 0;
        for (const AZDDoor* Door : Doors)
        {
            bAll &= Door->bLocked == bLocked;
        }
        return bAll;
    }

    FGameFlowRun Run;
    AZDLevel* Level = nullptr;
    AZDCharacter* Player = nullptr;
};

TEST_F(RoomRun, ARoomStartsOnlyPastTheMarginAndACorridorAtOnce)
{
    const int32 Hallway = Room(TEXT("HALLWAY"));
    const int32 Grid = Room(TEXT("GRID ARENA"));
    ASSERT_NE(Hallway, INDEX_NONE);
    ASSERT_NE(Grid, INDEX_NONE);
    // A reference into the level, so later reads of State and WaveIndex show the values after each
    // step.
    const FZDRoom& Arena = Level->Rooms[Grid];

    // The corridor's first cell, 10 units from its wall.
    PutPlayer(Level->Rooms[Hallway].X0 * 100.0 + 10.0, Level->Rooms[Hallway].Y0 * 100.0 + 10.0);
    Step(1);
    EXPECT_EQ(Level->CurrentRoom, Hallway);
    EXPECT_EQ(Level->Rooms[Hallway].State, 1);

    const double MidY = (Arena.Y0 + Arena.Y1) * 50.0;
    // The margin is 80 units: 79 must not start the room and 81 must. Three frames show that the
    // start is withheld and not merely late, although the room already counts as current.
    PutPlayer(Arena.X0 * 100.0 + 79.0, MidY);
    Step(3);
    EXPECT_EQ(Level->CurrentRoom, Grid);
    EXPECT_EQ(Arena.State, 0) << "79 units inside is along the wall";
    EXPECT_TRUE(AllDoorsLocked(Grid, false));

    PutPlayer(Arena.X0 * 100.0 + 81.0, MidY);
    Step(1);
    EXPECT_EQ(Arena.State, 1);
    // The room has started, but the first wave waits for its timer.
    EXPECT_EQ(Arena.WaveIndex, -1);
    EXPECT_TRUE(AllDoorsLocked(Grid, true));
    EXPECT_EQ(Plays(TEXT("SFX_Lockdown")), 1);
    EXPECT_EQ(Plays(TEXT("SFX_BruteStep")), 1);
    const FZDBanner* Lockdown = Banner(true);
    ASSERT_NE(Lockdown, nullptr);
    EXPECT_EQ(Lockdown->Text, FString(TEXT("LOCKDOWN: GRID ARENA")));
    EXPECT_EQ(Lockdown->Color, ZDColors::Red);

    // A place outside the map belongs to no room.
    PutPlayer(-9000.0, -9000.0);
    Step(1);
    EXPECT_EQ(Level->CurrentRoom, -1);
}

TEST_F(RoomRun, WavesGrowWithDifficultyAndEnemiesComeAtTheirLevel)
{
    const int32 Grid = Room(TEXT("GRID ARENA"));
    const int32 Core = Room(TEXT("THE CORE"));
    ASSERT_NE(Grid, INDEX_NONE);
    UZDSettingsSave* Settings = Run.Instance()->Settings;
    ASSERT_NE(Settings, nullptr);
    struct FCase
    {
        EZDDifficulty Difficulty;
        int32 Bitlings;
        int32 Grunts;
        // Sector 2's enemy level: 1 + (level scale - 1) x 4.
        float EnemyLevel;
    };
    // The wave has 5 bitlings and 2 grunts before scaling, so the counts match the sector 2 rows
    // of the scaling table. The enemy level for hard is 1 + (1.3 - 1) x 4 = 2.2, and for easy 1 +
    // (0.75 - 1) x 4 = 0.
    const FCase Cases[] = {
        {EZDDifficulty::Normal, 6, 2, 1.0f}, {EZDDifficulty::Hard, 8, 3, 2.2f}, {EZDDifficulty::Easy, 4, 2, 0.0f}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(int32(Case.Difficulty));
        Settings->Difficulty = Case.Difficulty;
        // The wave is queued by hand, without starting the room, so leftovers must go first or
        // they would be counted with it.
        Level->PendingSpawns.Reset();
        Level->Rooms[Grid].WaveIndex = 0;
        Level->SpawnWave(Grid);
        int32 Counts[7] = {};
        for (int32 Index = 0; Index < Level->PendingSpawns.Num(); ++Index)
        {
            const FZDPendingSpawn& Spawn = Level->PendingSpawns[Index];
            ++Counts[uint8(Spawn.Kind)];
            EXPECT_EQ(Spawn.RoomIndex, Grid);
            // No frame has passed since queueing, so the delays are still whole: the eighth enemy,
            // at index 7, waits 1.26 s.
            EXPECT_NEAR(Spawn.Delay, 0.18f * Index, 1e-5);
            EXPECT_TRUE(InsideRoom(Level->Rooms[Grid], Spawn.Location, 1));
            EXPECT_EQ(Spawn.Location.Z, 0.0);
        }
        EXPECT_EQ(Counts[uint8(EZDEnemyKind::Bitling)], Case.Bitlings);
        EXPECT_EQ(Counts[uint8(EZDEnemyKind::Grunt)], Case.Grunts);
        EXPECT_EQ(Level->PendingSpawns.Num(), Case.Bitlings + Case.Grunts);

        // The wave itself is dropped, so that a single grunt with no delay is the only enemy to
        // arrive.
        Level->PendingSpawns.Reset();
        const FVector Point = RoomCenter(Level->Rooms[Grid]) + FVector(0.0, -900.0, 0.0);
        Level->QueueSpawn(EZDEnemyKind::Grunt, Point, Grid, 0.0f);
        const int32 SpawnSounds = Plays(TEXT("SFX_SpawnIn"));
        Step(1);
        EXPECT_EQ(Level->PendingSpawns.Num(), 0);
        TArray<AZDEnemy*> Spawned = EnemiesOf(Grid);
        ASSERT_EQ(Spawned.Num(), 1);
        // A grunt has 4 health plus a quarter of that per enemy level: 5 on normal, 6.2 on hard
        // and 4 on easy.
        EXPECT_NEAR(Spawned[0]->MaxHealth, 4.0f * (1.0f + 0.25f * Case.EnemyLevel), 1e-4);
        EXPECT_EQ(Plays(TEXT("SFX_SpawnIn")), SpawnSounds + 1);
        // Removed, and a frame stepped, so the next difficulty again finds exactly one enemy in
        // the room.
        Spawned[0]->Destroy();
        Step(1);
    }

    // A boss entry is one boss, 600 units from the centre toward +y, whatever the scaling.
    Settings->Difficulty = EZDDifficulty::Hard;
    Level->Rooms[Core].WaveIndex = 0;
    Level->SpawnWave(Core);
    ASSERT_EQ(Level->PendingSpawns.Num(), 1);
    EXPECT_EQ(Level->PendingSpawns[0].Kind, EZDEnemyKind::Boss);
    EXPECT_EQ(Level->PendingSpawns[0].Location, RoomCenter(Level->Rooms[Core]) + FVector(0.0, 600.0, 0.0));
}

TEST_F(RoomRun, EachWaveComesOnlyAfterTheRoomIsEmptyAndTheLockdownEndsWithTheClear)
{
    const int32 Grid = Room(TEXT("GRID ARENA"));
    ASSERT_NE(Grid, INDEX_NONE);
    const FZDRoom& Arena = Level->Rooms[Grid];
    // The level may already hold health pickups, so the reward is measured against this count.
    const int32 HealthBefore = PickupsOf(EZDPickupKind::Health).Num();
    PutPlayer(Arena.X0 * 100.0 + 300.0, (Arena.Y0 + Arena.Y1) * 50.0);
    Step(1);
    ASSERT_EQ(Arena.State, 1);

    // First wave 0.6 s after the start, queued 0.18 s apart.
    EXPECT_EQ(AwaitWave(Grid), 8);
    EXPECT_EQ(Arena.WaveIndex, 0);
    EXPECT_EQ(Level->CountAliveInRoom(Grid), 8);

    // One survivor holds the next wave back for good.
    KillRoom(Grid, 1);
    EXPECT_EQ(Level->CountAliveInRoom(Grid), 1);
    // 300 frames are 5 s, well past the 1.4 s pause between waves, so only the survivor can be
    // holding the wave back.
    Step(300);
    EXPECT_EQ(Arena.WaveIndex, 0);
    EXPECT_EQ(PendingFor(Grid), 0);

    // Then 1.4 s after the last death.
    KillRoom(Grid);
    EXPECT_EQ(Level->CountAliveInRoom(Grid), 0);
    // The pause of 1.4 s is 84 frames: after 80 the wave must not have come, and after 90 it must.
    Step(80);
    EXPECT_EQ(Arena.WaveIndex, 0);
    Step(10);
    EXPECT_EQ(Arena.WaveIndex, 1);
    const FZDBanner* WaveBanner = Banner(false);
    ASSERT_NE(WaveBanner, nullptr);
    // The banner counts from 1, so wave index 1 reads as wave 2.
    EXPECT_EQ(WaveBanner->Text, FString(TEXT("WAVE 2 / 3")));
    EXPECT_EQ(WaveBanner->Color, Arena.Color);

    for (int32 Wave = 1; Wave < 3; ++Wave)
    {
        SCOPED_TRACE(Wave);
        EXPECT_GT(AwaitWave(Grid), 0);
        EXPECT_TRUE(AllDoorsLocked(Grid, true));
        KillRoom(Grid);
        // 90 frames outlast the 84 of the pause, so the next wave has begun when the loop returns,
        // or after the last one the room has been cleared.
        Step(90);
    }
    EXPECT_EQ(Arena.State, 2);
    EXPECT_TRUE(AllDoorsLocked(Grid, false));
    const FZDBanner* Cleared = Banner(true);
    ASSERT_NE(Cleared, nullptr);
    EXPECT_EQ(Cleared->Text, FString(TEXT("GRID ARENA CLEARED!")));
    EXPECT_EQ(Cleared->Color, ZDColors::Lime);
    EXPECT_EQ(Plays(TEXT("SFX_RoomClear")), 1);
    // The lockdown's reward, on a free cell of the room.
    const TArray<AZDPickup*> Health = PickupsOf(EZDPickupKind::Health);
    EXPECT_EQ(Health.Num(), HealthBefore + 1);
    bool bRewardInRoom = false;
    for (const AZDPickup* Pickup : Health)
    {
        // A remainder of 50 means the middle of a cell. Fmod keeps the sign of its first argument,
        // so the added 100000 keeps negative positions comparable: -250 becomes 99750 and gives
        // 50, where it would otherwise give -50.
        bRewardInRoom |= InsideRoom(Arena, Pickup->BaseLocation, 1) &&
                         FMath::IsNearlyEqual(FMath::Fmod(Pickup->BaseLocation.X + 100000.0, 100.0), 50.0, 1e-6);
    }
    EXPECT_TRUE(bRewardInRoom);
}

TEST_F(RoomRun, TheBossRoomLeavesTheExitPadOrOnTheStoryFloorTheBlueKey)
{
    const int32 Core = Room(TEXT("THE CORE"));
    ASSERT_NE(Core, INDEX_NONE);
    const FZDRoom& Arena = Level->Rooms[Core];
    const FVector Center = RoomCenter(Arena);
    PutPlayer(Center.X, Arena.Y0 * 100.0 + 300.0);
    Step(1);
    ASSERT_EQ(Arena.State, 1);
    // The timer is set to 2 s and already loses one frame in the step that starts the room, so
    // that frame is added back.
    EXPECT_FLOAT_EQ(Arena.WaveTimer + 1.0f / 60.0f, 2.0f);
    const FZDBanner* Incoming = Banner(true);
    ASSERT_NE(Incoming, nullptr);
    EXPECT_EQ(Incoming->Text, FString(TEXT("!! BOSS INCOMING !!")));

    ASSERT_EQ(AwaitWave(Core), 1);
    AZDEnemy* Boss = EnemiesOf(Core)[0];
    EXPECT_EQ(Boss->Kind, EZDEnemyKind::Boss);
    // Compared in the plane only, since the actor's height differs from the floor point that was
    // queued.
    EXPECT_NEAR(FVector::Dist2D(Boss->GetActorLocation(), Center + FVector(0.0, 600.0, 0.0)), 0.0, 1.0);
    // A dying boss no longer counts: the room clears 1.4 s after the death, while it still swells.
    KillRoom(Core);
    Step(80);
    EXPECT_EQ(Arena.State, 1);
    Step(10);
    ASSERT_EQ(Arena.State, 2);
    EXPECT_TRUE(AllDoorsLocked(Core, false));
    const TArray<AZDPickup*> Exits = PickupsOf(EZDPickupKind::Exit);
    ASSERT_EQ(Exits.Num(), 1);
    EXPECT_EQ(Exits[0]->BaseLocation, FVector(Center.X, Center.Y, 50.0));
    const FZDBanner* Derezzed = Banner(true);
    ASSERT_NE(Derezzed, nullptr);
    EXPECT_EQ(Derezzed->Text, FString(TEXT("BOSS DEREZZED!  Step on the exit pad")));
    EXPECT_EQ(Derezzed->Color, ZDColors::Gold);
    EXPECT_EQ(Plays(TEXT("SFX_SectorClear")), 1);
    // A boss clear has its own sound, which replaces the ordinary one.
    EXPECT_EQ(Plays(TEXT("SFX_RoomClear")), 0);

    // On the story floor the same clear gives the blue key, and a lockdown shows no banner.
    Level->bFloorOne = true;
    // Called on a room that is already cleared: the function gives its reward again without
    // looking at the state, so one fight serves both variants.
    Level->OnRoomCleared(Core);
    const TArray<AZDPickup*> Keys = PickupsOf(EZDPickupKind::BlueKey);
    ASSERT_EQ(Keys.Num(), 1);
    EXPECT_EQ(Keys[0]->BaseLocation, FVector(Center.X, Center.Y, 60.0));
    // Banner returns the first big entry, so this also shows that the new text is not left waiting
    // behind the boss banner.
    EXPECT_EQ(Banner(true)->Text, FString(TEXT("FOREMAN FAN-BOY POPPED!  GRAB THE BLUE KEY")));
    EXPECT_EQ(Banner(true)->Color, ZDColors::Cyan);

    const int32 Pillars = Room(TEXT("PILLAR FOREST"));
    // Emptied so that the count of zero below concerns this lockdown alone.
    Mode()->Banners.Reset();
    Level->StartRoom(Pillars);
    EXPECT_TRUE(AllDoorsLocked(Pillars, true));
    // One from the boss room's start and one from this room; the sound stays even though the
    // banner is left out.
    EXPECT_EQ(Plays(TEXT("SFX_Lockdown")), 2);
    EXPECT_EQ(Mode()->Banners.Num(), 0);
}

TEST_F(RoomRun, ClearsOfCorridorsAreSilentAndOfPlainRoomsSmall)
{
    const int32 Hallway = Room(TEXT("HALLWAY"));
    const int32 Party = Room(TEXT("PARTY ROOM"));
    const int32 HealthBefore = PickupsOf(EZDPickupKind::Health).Num();
    // Cleared so that only banners from the calls below are seen.
    Mode()->Banners.Reset();
    Level->OnRoomCleared(Hallway);
    EXPECT_EQ(Level->Rooms[Hallway].State, 2);
    EXPECT_EQ(Mode()->Banners.Num(), 0);
    EXPECT_EQ(Plays(TEXT("SFX_RoomClear")), 0);

    Level->OnRoomCleared(Party);
    const FZDBanner* Cleared = Banner(false);
    ASSERT_NE(Cleared, nullptr);
    EXPECT_EQ(Cleared->Text, FString(TEXT("PARTY ROOM CLEARED!")));
    EXPECT_EQ(Banner(true), nullptr);
    EXPECT_EQ(Plays(TEXT("SFX_RoomClear")), 1);
    EXPECT_EQ(PickupsOf(EZDPickupKind::Health).Num(), HealthBefore) << "only lockdowns leave health";

    // Started plainly: its name in its colour.
    Level->StartRoom(Party);
    const FZDBanner* Name = Banner(false);
    ASSERT_NE(Name, nullptr);
    EXPECT_EQ(Name->Text, FString(TEXT("PARTY ROOM")));
    EXPECT_EQ(Name->Color, Level->Rooms[Party].Color);
    EXPECT_FLOAT_EQ(Level->Rooms[Party].WaveTimer, 0.6f);
}

TEST_F(RoomRun, TheSpawnQueueDeliversEveryRecordAndCountsWhatIsPending)
{
    const int32 Grid = Room(TEXT("GRID ARENA"));
    const int32 Party = Room(TEXT("PARTY ROOM"));
    Level->PendingSpawns.Reset();
    TArray<FZDPendingSpawn> Queued;
    for (int32 Index = 0; Index < 24; ++Index)
    {
        const int32 RoomIndex = Index % 2 == 0 ? Grid : Party;
        // Each room gets twelve points 80 units apart, from -440 to 440 around its centre, so
        // every record can be matched to its own enemy.
        const FVector Point = RoomCenter(Level->Rooms[RoomIndex]) + FVector(-440.0 + 80.0 * (Index / 2), 300.0, 0.0);
        // The first 20 fall due in the same frame, which shows any record skipped while others are
        // being removed from the queue. The last four must stay behind for half a second.
        Level->QueueSpawn(EZDEnemyKind::Bitling, Point, RoomIndex, Index < 20 ? 0.0f : 0.5f);
        // A copy is kept because the queue drops its records as they are delivered.
        Queued.Add(Level->PendingSpawns.Last());
    }
    // A kind the spawner refuses: dropped without a sound.
    Level->QueueSpawn(EZDEnemyKind(200), RoomCenter(Level->Rooms[Party]), Party, 0.0f);
    EXPECT_EQ(Level->CountAliveInRoom(Grid), 12);
    // Pending records count as alive, even the one with the refused kind: 12 + 1. Once it is
    // dropped the room is back to 12.
    EXPECT_EQ(Level->CountAliveInRoom(Party), 13);
    const int32 SpawnSounds = Plays(TEXT("SFX_SpawnIn"));

    Step(1);
    EXPECT_EQ(Level->PendingSpawns.Num(), 4);
    EXPECT_EQ(Plays(TEXT("SFX_SpawnIn")), SpawnSounds + 20);
    EXPECT_EQ(Level->CountAliveInRoom(Party), 12);
    // Together with the step above this makes 31 frames, just past the 0.5 s, or 30 frames, of the
    // late records.
    Step(30);
    EXPECT_EQ(Level->PendingSpawns.Num(), 0);
    EXPECT_EQ(Plays(TEXT("SFX_SpawnIn")), SpawnSounds + 24);

    for (const FZDPendingSpawn& Record : Queued)
    {
        bool bFound = false;
        for (const AZDEnemy* Enemy : EnemiesOf(Record.RoomIndex))
        {
            bFound |= FVector::Dist2D(Enemy->GetActorLocation(), Record.Location) < 1.0;
        }
        EXPECT_TRUE(bFound) << "no enemy of room " << Record.RoomIndex << " at " << Record.Location.X;
    }
    // Dying enemies no longer count.
    TArray<AZDEnemy*> Party12 = EnemiesOf(Party);
    ASSERT_EQ(Party12.Num(), 12);
    Party12[0]->WakeEnemy();
    Party12[0]->EnemyTakeDamage(Party12[0]->EnemyLocation(), FVector::ZeroVector, 10.0f, 0.0f, INDEX_NONE);
    EXPECT_EQ(Level->CountAliveInRoom(Party), 11);
}

TEST_F(RoomRun, RoomPointsAreFreeCellsAheadOfThePlayerOrTheCentre)
{
    const int32 Grid = Room(TEXT("GRID ARENA"));
    const int32 Hallway = Room(TEXT("HALLWAY"));
    const FZDRoom& Arena = Level->Rooms[Grid];
    const FVector Center = RoomCenter(Arena);
    PutPlayer(Center.X - 1200.0, Center.Y);
    APlayerController* Controller = UGameplayStatics::GetPlayerController(World(), 0);
    ASSERT_NE(Controller, nullptr);
    // Yaw 0 looks along +x, toward the centre. The downward pitch must not affect which points
    // count as ahead.
    Controller->SetControlRotation(FRotator(-30.0f, 0.0f, 0.0f));
    const FVector From = Player->GetActorLocation();

    int32 Ahead = 0;
    for (int32 Draw = 0; Draw < 100; ++Draw)
    {
        const FVector Point = Level->RandomRoomPoint(Grid, 700.0f);
        EXPECT_EQ(Point.Z, 0.0);
        EXPECT_TRUE(InsideRoom(Arena, Point, 1)) << Point.X << ", " << Point.Y;
        EXPECT_EQ(FMath::Fmod(Point.X + 100000.0, 100.0), 50.0);
        EXPECT_EQ(FMath::Fmod(Point.Y, 100.0), 50.0);
        EXPECT_TRUE(Level->IsPassable(AZDLevel::CellOf(Point.X), AZDLevel::CellOf(Point.Y)));
        // The minimum distance is measured in the plane from the player, not from the room's
        // centre.
        EXPECT_GE(FVector::Dist2D(Point, From), 700.0);
        // A cosine above 0.35 means within about 69 degrees of the view direction.
        Ahead += (Point - From).GetSafeNormal2D().X > 0.35 ? 1 : 0;
    }
    // Not all 100 are required, which leaves room for a few draws that settle for a point off to
    // the side.
    EXPECT_GE(Ahead, 95);

    // A corridor uses its edge cells too.
    bool bEdge = false;
    for (int32 Draw = 0; Draw < 100; ++Draw)
    {
        const FVector Point = Level->RandomRoomPoint(Hallway, 0.0f);
        EXPECT_TRUE(InsideRoom(Level->Rooms[Hallway], Point, 0));
        const int32 Column = AZDLevel::CellOf(Point.X);
        // X1 is exclusive, so the last column is X1 - 1. With 100 draws, at least one should land
        // on an edge column.
        bEdge |= Column == Level->Rooms[Hallway].X0 || Column == Level->Rooms[Hallway].X1 - 1;
    }
    EXPECT_TRUE(bEdge);

    // No free cell at all: the centre.
    for (int32 Cy = Arena.Y0; Cy < Arena.Y1; ++Cy)
    {
        for (int32 Cx = Arena.X0; Cx < Arena.X1; ++Cx)
        {
            // Blocks the whole room, walls included, so the search must fall back. This comes last
            // because it leaves the level unusable for further draws.
            Level->Blocked[Level->CellIndex(Cx, Cy)] = 1;
        }
    }
    EXPECT_EQ(Level->RandomRoomPoint(Grid, 700.0f), Center);
}
