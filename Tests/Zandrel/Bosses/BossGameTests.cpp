// The bosses under the game's own mode in sector 2: the popup, banner and centre texts, and
// minions queued in the real boss room.
#include "GameFlowTestKit.h"

#include "EngineUtils.h"
#include "Kismet/GameplayStatics.h"
#include "Zandrel.h"
#include "ZDCharacter.h"
#include "ZDEnemy.h"
#include "ZDGameInstance.h"
#include "ZDGameMode.h"
#include "ZDLevel.h"

#include <gtest/gtest.h>

namespace
{
// Sector 2, resumed past the title and the intro. Nothing is stepped once it stands, so only
// the test drives the bosses.
struct FSectorTwo
{
    // Gives up at the first step that fails and leaves the pointers null, which IsReady then
    // reports. A constructor cannot use ASSERT, so each test asserts IsReady itself.
    FSectorTwo()
    {
        if (!Run.ResumeInSector(2) || Run.StepFrames(1) != 1)
        {
            return;
        }
        Mode = Run.Mode();
        Level = AZDLevel::FindLevel(Run.Harness.GetWorld());
        Player = Cast<AZDCharacter>(Run.Harness.GetPlayerPawn());
        if (Level)
        {
            Core = Level->Rooms.IndexOfByPredicate([](const FZDRoom& Room) { return Room.bBoss; });
        }
    }

    // Has to hold before the helpers are used: SpawnBoss and CountPopups go through Level and Mode
    // without checking them.
    bool IsReady() const { return Mode && Level && Player && Core != INDEX_NONE; }

    AZDEnemy* SpawnBoss(EZDEnemyKind Kind, int32 Room)
    {
        AZDEnemy* Boss = AZDEnemy::SpawnEnemy(Run.Harness.GetWorld(), Kind, Level->RandomRoomPoint(Room, 0.0f), 0.0f);
        if (Boss)
        {
            Boss->WakeEnemy();
            // With its tick off the boss acts only when a test calls its attack, so timers set by
            // hand stay as they are.
            Boss->SetActorTickEnabled(false);
            // Set explicitly, because the minion call goes by this index and not by where the boss
            // stands.
            Boss->RoomIndex = Room;
        }
        return Boss;
    }

    int32 CountPopups(const TCHAR* Text) const
    {
        return Mode->Popups.FilterByPredicate([Text](const FZDPopup& Popup) { return Popup.Text == Text; }).Num();
    }

    // Owns the running game. The pointers below lead into its world and are good only as long as
    // it lives.
    FGameFlowRun Run;
    AZDGameMode* Mode = nullptr;
    AZDLevel* Level = nullptr;
    AZDCharacter* Player = nullptr;
    // Index of the first room marked as the boss's, or INDEX_NONE if there is none.
    int32 Core = INDEX_NONE;
};
}

TEST(BossInTheGame, MinionCallQueuesBitlingsInTheCoreAndCriesOutEvenWithoutARoom)
{
    FSectorTwo Sector;
    ASSERT_TRUE(Sector.IsReady());
    AZDEnemy* Boss = Sector.SpawnBoss(EZDEnemyKind::Boss, Sector.Core);
    ASSERT_NE(Boss, nullptr);
    // The real level may already have spawns waiting, so only what comes after this index belongs
    // to the call.
    const int32 Queued = Sector.Level->PendingSpawns.Num();
    // Due within the 0.02 s frame. With the distance at 5000 and no sight, no attack is decided
    // alongside it.
    Boss->MinionTimer = 0.01f;

    Boss->BossAttack(0.02f, Sector.Player, 5000.0f, false);

    ASSERT_EQ(Sector.Level->PendingSpawns.Num() - Queued, 3);
    for (int32 Index = Queued; Index < Sector.Level->PendingSpawns.Num(); ++Index)
    {
        const FZDPendingSpawn& Spawn = Sector.Level->PendingSpawns[Index];
        EXPECT_EQ(Spawn.Kind, EZDEnemyKind::Bitling);
        EXPECT_EQ(Spawn.RoomIndex, Sector.Core);
        // Looks the room up again from the location, so the point itself must lie in the core, not
        // just carry its index.
        EXPECT_EQ(Sector.Level->RoomAt(Spawn.Location), Sector.Core) << Spawn.Location.ToString().ToUtf8();
    }
    ASSERT_EQ(Sector.CountPopups(TEXT("MINIONS, ATTACK!")), 1);
    // Refers into the mode's list, so it is read before the second boss adds another popup.
    const FZDPopup& Popup = Sector.Mode->Popups.Last();
    // 60 units above the boss's top, as its location is its centre.
    EXPECT_EQ(Popup.Location, Boss->GetActorLocation() + FVector(0.0, 0.0, Boss->HalfHeight + 60.0f));
    EXPECT_EQ(Popup.Color, Boss->AccentColor);
    EXPECT_FLOAT_EQ(Popup.Scale, 1.3f);
    EXPECT_FALSE(Popup.bBurst);

    // A boss from the console belongs to no room: it calls out all the same, and queues nothing.
    AZDEnemy* Stray = Sector.SpawnBoss(EZDEnemyKind::Boss, Sector.Core);
    ASSERT_NE(Stray, nullptr);
    // Overrides the room the helper has set; the boss still stands in the core, so only the index
    // can make the difference.
    Stray->RoomIndex = -1;
    Stray->MinionTimer = 0.01f;
    const int32 Before = Sector.Level->PendingSpawns.Num();
    Stray->BossAttack(0.02f, Sector.Player, 5000.0f, false);
    EXPECT_EQ(Sector.Level->PendingSpawns.Num(), Before);
    // The first boss's popup is still listed, so the second cry makes two.
    EXPECT_EQ(Sector.CountPopups(TEXT("MINIONS, ATTACK!")), 2);
}

TEST(BossInTheGame, FanBoyShowsReverseOnceAndNamesEachWindAndTheOverheat)
{
    FSectorTwo Sector;
    ASSERT_TRUE(Sector.IsReady());
    AZDEnemy* Fan = Sector.SpawnBoss(EZDEnemyKind::FanBoy, Sector.Core);
    ASSERT_NE(Fan, nullptr);
    AZDGameMode* Mode = Sector.Mode;
    auto CountReverseBanners = [Mode]
    {
        return Mode->Banners.FilterByPredicate([](const FZDBanner& Banner)
                                               { return Banner.Text == TEXT("FAN-BOY SWITCHED TO REVERSE!"); })
            .Num();
    };

    // A gale decision.
    Fan->AttackTimer = 0.0f;
    // Two attacks done, so the decision taken now is the third, a gale.
    Fan->FanAttackCount = 2;
    Fan->FanBoyAttack(0.02f, Sector.Player, 0.0f, true);
    EXPECT_EQ(Mode->CenterText, TEXT("GALE BLAST! GET BEHIND A TANK OR DASH (SHIFT) OUT OF THE WIND!"));
    EXPECT_FLOAT_EQ(Mode->CenterTextDuration, 2.5f);
    EXPECT_EQ(CountReverseBanners(), 0);

    // Low: reverse, once, and the sixth decision is a suction.
    Fan->Health = 0.3f * Fan->MaxHealth;
    // Drops the gale's wind-up, which would otherwise hold back the next decision.
    Fan->WindUp = -1.0f;
    Fan->AttackTimer = 0.0f;
    // Five done, so this is the sixth decision: in reverse it is a suction.
    Fan->FanAttackCount = 5;
    Fan->FanBoyAttack(0.02f, Sector.Player, 0.0f, true);
    // An assert, because the search below dereferences its result and would crash on null.
    ASSERT_EQ(CountReverseBanners(), 1);
    const FZDBanner& Banner = *Mode->Banners.FindByPredicate([](const FZDBanner& Entry)
                                                              { return Entry.Text == TEXT("FAN-BOY SWITCHED TO REVERSE!"); });
    EXPECT_EQ(Banner.Color, ZDColors::Cyan);
    EXPECT_FLOAT_EQ(Banner.Duration, 2.5f);
    EXPECT_TRUE(Banner.bBig);
    EXPECT_EQ(Mode->CenterText, TEXT("SUCTION! RUN AWAY FROM THE BLADES OR GET BEHIND COVER!"));
    // Still low on health, but the switch has already happened, so no second banner may come.
    Fan->FanBoyAttack(0.02f, Sector.Player, 0.0f, true);
    EXPECT_EQ(CountReverseBanners(), 1);

    // The wind's end.
    Fan->WindUp = -1.0f;
    // Less than the 0.02 s frame, so the wind ends within this call and the overheating is
    // announced.
    Fan->WindTime = 0.01f;
    Fan->FanBoyAttack(0.02f, Sector.Player, 0.0f, true);
    EXPECT_EQ(Mode->CenterText, TEXT("HE'S OVERHEATING! SHOOT THE FAN IN HIS FACE FOR TRIPLE DAMAGE!"));
    EXPECT_FLOAT_EQ(Mode->CenterTextDuration, 3.0f);
}

TEST(BossInTheGame, AFightingBossQueuesItsFirstMinionsEightSecondsIn)
{
    FSectorTwo Sector;
    ASSERT_TRUE(Sector.IsReady());
    // The boss really fights here for more than eight seconds; a dead player would end the run too
    // early.
    Sector.Player->bGodMode = true;
    // Spawned directly and not through the helper, which would turn its tick off.
    AZDEnemy* Boss = AZDEnemy::SpawnEnemy(Sector.Run.Harness.GetWorld(), EZDEnemyKind::Boss,
                                          Sector.Level->RandomRoomPoint(Sector.Core, 0.0f), 0.0f);
    ASSERT_NE(Boss, nullptr);
    Boss->WakeEnemy();
    Boss->RoomIndex = Sector.Core;
    // Queued or already standing: the level may have spawned some by the time we look.
    auto CountCalled = [&Sector]
    {
        int32 Count = 0;
        for (const FZDPendingSpawn& Spawn : Sector.Level->PendingSpawns)
        {
            Count += Spawn.Kind == EZDEnemyKind::Bitling && Spawn.RoomIndex == Sector.Core ? 1 : 0;
        }
        for (TActorIterator<AZDEnemy> It(Sector.Run.Harness.GetWorld()); It; ++It)
        {
            Count += It->Kind == EZDEnemyKind::Bitling && It->RoomIndex == Sector.Core ? 1 : 0;
        }
        return Count;
    };
    // Bitlings already in the core are taken off the later counts.
    const int32 Before = CountCalled();

    // The boss's own frames drive the call, wherever the chase takes it.
    Sector.Run.StepSeconds(7.8);
    EXPECT_EQ(CountCalled(), Before);
    // 8.6 s in all: past the first call, and far from the second at 21 s.
    Sector.Run.StepSeconds(0.8);
    EXPECT_EQ(CountCalled() - Before, 3);
    EXPECT_EQ(Sector.CountPopups(TEXT("MINIONS, ATTACK!")), 1);
}
