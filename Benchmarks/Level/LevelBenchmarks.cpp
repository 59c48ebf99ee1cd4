// Building a whole sector or the story floor (volumes, colliders, floors, doors and the collision
// objects the platform makes for them) and the flow-field rebuild over the sector's grid.
#include "CoreMinimal.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/Actor.h"
#include "Harness/EngineTestHarness.h"
#include "ZDLevel.h"

#include <benchmark/benchmark.h>

#include <set>

namespace
{
FEngineTestHarness& GetHarness()
{
    static FEngineTestHarness Harness;
    static const bool bStarted = Harness.IsReady() && Harness.StartMap(TEXT("Main"));
    (void)bStarted;
    return Harness;
}

UWorld* GetWorld()
{
    return GetHarness().GetWorld();
}

std::set<AActor*> LiveActors()
{
    std::set<AActor*> Actors;
    for (TActorIterator<AActor> It(GetWorld()); It; ++It)
    {
        Actors.insert(*It);
    }
    return Actors;
}

// Destroys every actor that is not in Keep and lets the world free them.
void DestroyAllBut(const std::set<AActor*>& Keep)
{
    for (AActor* Actor : LiveActors())
    {
        if (!Keep.count(Actor))
        {
            Actor->Destroy();
        }
    }
    GetHarness().StepFrames(1);
}

// A fresh level built per iteration, the collision objects included; tearing it down is not timed.
void MeasureLevelBuild(benchmark::State& State, void (*Build)(AZDLevel&))
{
    UWorld* World = GetWorld();
    const std::set<AActor*> Before = LiveActors();
    int64 Actors = 0;
    for (auto _ : State)
    {
        AZDLevel* Level = World->SpawnActor<AZDLevel>(FVector::ZeroVector, FRotator::ZeroRotator);
        Build(*Level);
        World->FlushCollisionObjects();
        State.PauseTiming();
        Actors = int64(LiveActors().size() - Before.size());
        DestroyAllBut(Before);
        State.ResumeTiming();
    }
    State.counters["actors"] = double(Actors);
}

void BM_BuildSectorTwo(benchmark::State& State)
{
    MeasureLevelBuild(State, [](AZDLevel& Level) { Level.BuildSector(2); });
}
BENCHMARK(BM_BuildSectorTwo)->Unit(benchmark::kMillisecond);

// The story floor: structure, dressing and obstacle registration.
void BM_BuildFloorOne(benchmark::State& State)
{
    MeasureLevelBuild(State, [](AZDLevel& Level) { Level.BuildFloorOne(); });
}
BENCHMARK(BM_BuildFloorOne)->Unit(benchmark::kMillisecond);

void BM_UpdateFlowField(benchmark::State& State)
{
    UWorld* World = GetWorld();
    const std::set<AActor*> Before = LiveActors();
    AZDLevel* Level = World->SpawnActor<AZDLevel>(FVector::ZeroVector, FRotator::ZeroRotator);
    Level->BuildSector(2);
    // The player in the grid arena reaches every room of the sector.
    const FVector Player(700.0, 4300.0, 90.0);
    for (auto _ : State)
    {
        Level->UpdateFlowField(Player);
        benchmark::DoNotOptimize(Level->FlowDistance.GetData());
    }
    State.counters["cells"] = double(Level->FlowDistance.Num());
    DestroyAllBut(Before);
}
BENCHMARK(BM_UpdateFlowField)->Unit(benchmark::kMicrosecond);

// One enemy's query: eight neighbours.
void BM_GetFlowDirection(benchmark::State& State)
{
    UWorld* World = GetWorld();
    const std::set<AActor*> Before = LiveActors();
    AZDLevel* Level = World->SpawnActor<AZDLevel>(FVector::ZeroVector, FRotator::ZeroRotator);
    Level->BuildSector(2);
    Level->UpdateFlowField(FVector(700.0, 4300.0, 90.0));
    const FVector Enemy(2210.0, 9130.0, 0.0);
    for (auto _ : State)
    {
        benchmark::DoNotOptimize(Level->GetFlowDirection(Enemy));
    }
    DestroyAllBut(Before);
}
BENCHMARK(BM_GetFlowDirection)->Unit(benchmark::kNanosecond);
}

BENCHMARK_MAIN();
