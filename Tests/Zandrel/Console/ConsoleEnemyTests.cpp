// The console's "spawn" and "killall" against the world's enemies.
#include "ConsoleTestRun.h"

#include "Components/SceneComponent.h"
#include "EngineUtils.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "ZDCharacter.h"
#include "ZDEnemy.h"
#include "ZDGameInstance.h"
#include "ZDGameMode.h"

#include <gtest/gtest.h>

namespace
{
// Collects the enemies now in the world as raw pointers. The index checks in both tests count on
// the iterator giving them in spawn order, so a list must be gathered again after any step that
// adds or removes enemies.
TArray<AZDEnemy*> WorldEnemies(UWorld* World)
{
    TArray<AZDEnemy*> Enemies;
    for (TActorIterator<AZDEnemy> It(World); It; ++It)
    {
        Enemies.Add(*It);
    }
    return Enemies;
}
}

TEST(ConsoleEnemies, SpawnCapsAtThirtyInARowAheadAndAnswersUsageAndUnknownKinds)
{
    FConsoleTestRun Run;
    ASSERT_TRUE(Run.Start());
    // Set directly, because without the unlock a cheat line gets a refusal instead of its own
    // answer.
    Run.Instance()->bCheatsUnlocked = true;
    AZDCharacter* Player = Run.Player();
    ASSERT_NE(Player, nullptr);
    APlayerController* Controller = UGameplayStatics::GetPlayerController(Run.Mode(), 0);
    ASSERT_NE(Controller, nullptr);
    // Looking down and along +y: the row lies across, 600 ahead on the floor.
    Controller->SetControlRotation(FRotator(-40.0f, 90.0f, 0.0f));
    UWorld* World = Run.Harness.GetWorld();

    EXPECT_EQ(Run.Run(TEXT("spawn")), FString(TEXT("spawn <bitling|grunt|zapper|chonk|zipper|boss> [count]")));
    EXPECT_EQ(Run.Run(TEXT("spawn fanboy")),
              FString(TEXT("Unknown enemy. Try bitling, grunt, zapper, chonk, zipper or boss.")));
    // Neither the usage answer nor the unknown kind may leave an enemy behind; the counts below
    // start from this zero.
    EXPECT_EQ(WorldEnemies(World).Num(), 0);

    // Clear of the story floor's furniture, which would nudge spawns aside.
    Player->SetActorLocation(FVector(-20000.0, 0.0, Player->GetActorLocation().Z));
    // Read after the move, since the row is laid out from where the player stands now.
    const FVector Base = Player->GetRootComponent()->GetComponentLocation();
    // The kind is matched without regard to case and answered in lower case, while the 50 asked
    // for is cut to 30.
    EXPECT_EQ(Run.Run(TEXT("spawn GRUNT 50")), FString(TEXT("Spawned 30 grunt.")));
    const TArray<AZDEnemy*> Grunts = WorldEnemies(World);
    ASSERT_EQ(Grunts.Num(), 30);
    // Only the yaw counts. The view is pitched 40 degrees down, yet the row must still lie the
    // full 600 ahead, which a direction with the pitch left in would shorten.
    const FVector Forward = FRotator(0.0f, 90.0f, 0.0f).Vector();
    for (int32 Index = 0; Index < Grunts.Num(); ++Index)
    {
        const AZDEnemy* Grunt = Grunts[Index];
        EXPECT_EQ(Grunt->Kind, EZDEnemyKind::Grunt);
        EXPECT_EQ(Grunt->RoomIndex, -1);
        // Half of 30 is 15, so T runs from -15 to 14. With Forward at (0, 1), index 0 stands at
        // Base.X - 1800, index 15 straight ahead and index 29 at Base.X + 1680, all at Base.Y +
        // 600.
        const double T = Index - 15.0;
        const FVector Expected(Base.X + Forward.X * 600.0 + T * Forward.Y * 120.0,
                               Base.Y + Forward.Y * 600.0 - T * Forward.X * 120.0, 0.0);
        // Compared in the plane only, because an enemy's origin sits above the floor by a height
        // that depends on its kind.
        EXPECT_NEAR(FVector::Dist2D(Grunt->GetActorLocation(), Expected), 0.0, 1.0) << Index;
    }

    struct FCountCase
    {
        const TCHAR* Line;
        const TCHAR* Reply;
        EZDEnemyKind Kind;
    };
    // A count that is missing, not a number, zero or negative falls back to one enemy.
    const FCountCase Cases[] = {
        {TEXT("spawn boss"), TEXT("Spawned 1 boss."), EZDEnemyKind::Boss},
        {TEXT("spawn chonk lots"), TEXT("Spawned 1 chonk."), EZDEnemyKind::Chonk},
        {TEXT("spawn zipper 0"), TEXT("Spawned 1 zipper."), EZDEnemyKind::Zipper},
        {TEXT("spawn bitling -4"), TEXT("Spawned 1 bitling."), EZDEnemyKind::Bitling},
    };
    for (const FCountCase& Case : Cases)
    {
        // The count grows from case to case, from 30 up to 34, so each line is judged by the one
        // enemy it adds, found at the end of the list.
        const int32 Before = WorldEnemies(World).Num();
        EXPECT_EQ(Run.Run(Case.Line), FString(Case.Reply));
        const TArray<AZDEnemy*> After = WorldEnemies(World);
        ASSERT_EQ(After.Num(), Before + 1) << TCHAR_TO_UTF8(Case.Line);
        EXPECT_EQ(After.Last()->Kind, Case.Kind);
    }
}

TEST(ConsoleEnemies, KillallPopsOnlyActiveEnemiesAndSurvivesTheBigBursts)
{
    FConsoleTestRun Run;
    ASSERT_TRUE(Run.Start());
    Run.Instance()->bCheatsUnlocked = true;
    ASSERT_NE(Run.Player(), nullptr);
    Run.Player()->bGodMode = true;
    UWorld* World = Run.Harness.GetWorld();

    // Fresh from the console they are still assembling.
    ASSERT_EQ(Run.Run(TEXT("spawn grunt 2")), FString(TEXT("Spawned 2 grunt.")));
    // Enemies in state 0 are passed over and not counted in the answer.
    EXPECT_EQ(Run.Run(TEXT("killall")), FString(TEXT("Popped 0 enemies.")));
    for (const AZDEnemy* Enemy : WorldEnemies(World))
    {
        EXPECT_EQ(Enemy->LifeState, 0);
    }

    // Awake, packed close together, the big ones among them.
    Run.Run(TEXT("spawn chonk 2"));
    Run.Run(TEXT("spawn boss"));
    Run.Run(TEXT("spawn bitling 3"));
    TArray<AZDEnemy*> Enemies = WorldEnemies(World);
    // Two grunts, two chonks, one boss and three bitlings. The order matters below: indexes 0 and
    // 1 are the grunts left assembling, 2 to 7 are woken.
    ASSERT_EQ(Enemies.Num(), 8);
    for (int32 Index = 2; Index < Enemies.Num(); ++Index)
    {
        Enemies[Index]->WakeEnemy();
    }
    // Two chonks, the boss and three bitlings make six. No frame is stepped between waking and
    // popping, so the grunts cannot finish assembling in the meantime.
    EXPECT_EQ(Run.Run(TEXT("killall")), FString(TEXT("Popped 6 enemies.")));
    EXPECT_EQ(Enemies[0]->LifeState, 0);
    EXPECT_EQ(Enemies[1]->LifeState, 0);
    for (int32 Index = 2; Index < Enemies.Num(); ++Index)
    {
        // State 2 is reached within the command itself, before any frame runs.
        EXPECT_EQ(Enemies[Index]->LifeState, 2) << Index;
    }
    // One pop for each enemy, so a burst that reaches a neighbour already popped must not count it
    // again.
    EXPECT_EQ(Run.Mode()->Pops, 6);
    EXPECT_EQ(Run.Run(TEXT("killall")), FString(TEXT("Popped 0 enemies."))) << "the dying are not popped twice";

    // The bursts and their explosions run their course (hit-stops cut short, so game time runs
    // at the fixed step); the two late ones are then active.
    for (int32 Frame = 0; Frame < 180; ++Frame)
    {
        Run.Harness.StepFrames(1);
        // Reset after every step, because a burst in that step may have started a new hit-stop and
        // slowed the world again.
        Run.Mode()->HitStopUntil = 0.0;
        UGameplayStatics::SetGlobalTimeDilation(World, 1.0f);
    }
    // The earlier list still holds pointers to the popped six, which are gone by now, so it is
    // replaced before anything is read from it.
    Enemies = WorldEnemies(World);
    ASSERT_EQ(Enemies.Num(), 2);
    // The same two grunts that were skipped twice now count, which shows that their state decided
    // it and not the way they were spawned.
    EXPECT_EQ(Run.Run(TEXT("killall")), FString(TEXT("Popped 2 enemies.")));
}
