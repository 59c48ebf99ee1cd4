// Thirty alert enemies chasing the player through sector 2's grid arena: their ticks alone
// (sight, paths, separation, sweeps, poses) and the whole world frame around them.
#include "CoreMinimal.h"
#include "Engine/World.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/PlayerController.h"
#include "Harness/EngineTestHarness.h"
#include "ZDCharacter.h"
#include "ZDEnemy.h"
#include "ZDLevel.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
constexpr int32 EnemyCount = 30;
// In the open between the grid arena's pillars and its centre block.
const FVector PlayerPoint(1100.0, 4000.0, 92.0);
// Iterations between putting the enemies back on their ring, before they crowd the player.
constexpr int32 RegroupEvery = 120;

// One world with a still player and a ring of enemies around it. Enemies and Starts are filled
// together and share an index, which Regroup relies on.
struct FScene
{
    FEngineTestHarness Harness;
    AZDCharacter* Player = nullptr;
    TArray<AZDEnemy*> Enemies;
    TArray<FVector> Starts;

    // A constructor can't report failure, so an early return simply leaves Enemies short. The
    // benchmarks compare its size with EnemyCount and skip when they differ.
    FScene()
    {
        if (!Harness.IsReady() || !Harness.StartMap(TEXT("Main")))
        {
            return;
        }
        UWorld* World = Harness.GetWorld();
        AZDLevel* Level = World->SpawnActor<AZDLevel>(FVector::ZeroVector, FRotator::ZeroRotator);
        Level->BuildSector(2);
        // Comes after BuildSector because the flow field is computed over that sector's grid.
        Level->UpdateFlowField(PlayerPoint);

        APlayerController* Controller = Harness.GetPlayerController();
        // Read before Possess, after which the controller's pawn is Player and the default one
        // could no longer be found this way.
        APawn* Default = Controller ? Controller->GetPawn() : nullptr;
        Player = World->SpawnActor<AZDCharacter>(PlayerPoint, FRotator::ZeroRotator);
        if (!Player || !Controller)
        {
            return;
        }
        Controller->Possess(Player);
        if (Default)
        {
            Default->Destroy();
        }
        // Held still and unhurt, so only the enemies change the frame.
        Player->SetActorTickEnabled(false);
        // The movement component has a tick of its own, which stopping the actor's tick would
        // leave running.
        Player->GetCharacterMovement()->SetComponentTickEnabled(false);
        Player->bGodMode = true;

        const EZDEnemyKind Kinds[] = {EZDEnemyKind::Bitling, EZDEnemyKind::Grunt, EZDEnemyKind::Zapper,
                                      EZDEnemyKind::Chonk, EZDEnemyKind::Zipper};
        for (int32 Index = 0; Index < EnemyCount; ++Index)
        {
            // Thirty enemies stand 12 degrees apart on five radii from 500 to 1100. Index 7 gives
            // 84 degrees, radius 500 + 150 * 2 = 800 and kind 2, Zapper. Kind and radius both
            // follow Index % 5, so each kind keeps to one radius.
            const double Angle = 2.0 * UE_DOUBLE_PI * Index / EnemyCount;
            const double Radius = 500.0 + 150.0 * (Index % 5);
            const FVector Floor(PlayerPoint.X + Radius * std::cos(Angle), PlayerPoint.Y + Radius * std::sin(Angle), 0.0);
            AZDEnemy* Enemy = AZDEnemy::SpawnEnemy(World, Kinds[Index % 5], Floor, 0.0f);
            if (Enemy)
            {
                Enemy->WakeEnemy();
                Enemies.Add(Enemy);
                // Records where the spawn really put the enemy, which need not equal Floor, so
                // that Regroup restores that exact place.
                Starts.Add(Enemy->GetActorLocation());
            }
        }
        Harness.StepFrames(2);
    }

    // Enemies that have had the player in sight, so the chase measured is the real one.
    int32 CountSeen() const
    {
        int32 Seen = 0;
        for (const AZDEnemy* Enemy : Enemies)
        {
            Seen += Enemy->bSeenPlayer ? 1 : 0;
        }
        return Seen;
    }

    // Resets place and knock velocity and nothing else, so an enemy's bSeenPlayer is not cleared
    // here between rounds.
    void Regroup()
    {
        for (int32 Index = 0; Index < Enemies.Num(); ++Index)
        {
            Enemies[Index]->SetActorLocation(Starts[Index]);
            Enemies[Index]->KnockVelocity = FVector::ZeroVector;
        }
    }
};

FScene& GetScene()
{
    // Built on the first call and then kept. Both benchmarks, and the repeated calls the library
    // makes to settle on an iteration count, share this world and whatever state earlier runs left
    // in it.
    static FScene Scene;
    return Scene;
}

void BM_ThirtyAlertEnemyTicks(benchmark::State& State)
{
    FScene& Scene = GetScene();
    if (Scene.Enemies.Num() != EnemyCount)
    {
        State.SkipWithError("scene not built");
        return;
    }
    const float Dt = 1.0f / 60.0f;
    int32 Iteration = 0;
    for (auto _ : State)
    {
        for (AZDEnemy* Enemy : Scene.Enemies)
        {
            // Ticks the enemies directly without stepping the world, so the rest of the frame
            // stays out of this figure.
            Enemy->Tick(Dt);
        }
        // With 1/60 s per tick, 120 iterations are two seconds of chase. The timer is paused
        // around the move so that it doesn't count.
        if (++Iteration % RegroupEvery == 0)
        {
            State.PauseTiming();
            Scene.Regroup();
            State.ResumeTiming();
        }
    }
    State.counters["enemies"] = double(Scene.Enemies.Num());
    State.counters["seen"] = double(Scene.CountSeen());
}
BENCHMARK(BM_ThirtyAlertEnemyTicks)->Unit(benchmark::kMillisecond);

void BM_WorldFrameWithThirtyAlertEnemies(benchmark::State& State)
{
    FScene& Scene = GetScene();
    if (Scene.Enemies.Num() != EnemyCount)
    {
        State.SkipWithError("scene not built");
        return;
    }
    int32 Iteration = 0;
    for (auto _ : State)
    {
        // Steps the whole world, enemy ticks included; the difference from the benchmark above is
        // the cost of the rest of the frame.
        Scene.Harness.StepFrames(1);
        if (++Iteration % RegroupEvery == 0)
        {
            State.PauseTiming();
            Scene.Regroup();
            State.ResumeTiming();
        }
    }
}
BENCHMARK(BM_WorldFrameWithThirtyAlertEnemies)->Unit(benchmark::kMillisecond);
}
