// The collision scene as the game reaches it: box components registered, destroyed and
// resized through the engine (a voxel chunk's colliders), and world line traces (shots).
#include <cmath>
#include <random>

#include <benchmark/benchmark.h>

#include "CollisionQueryParams.h"
#include "Components/BoxComponent.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "Components/StaticMeshComponent.h"
#include "Harness/EngineTestHarness.h"
#include "UObject/UObjectGlobals.h"
#include "VoxelBoxes.h"

namespace
{
using namespace CollisionBenchmark;

// The same count and seed give the same boxes. With 600 and seed 4 they match the arena of the
// scene-level line trace benchmark, so the two timings can be compared for the engine's overhead.
TArray<FBoxSpec> RandomVoxelBoxes(int32 Count, uint32 Seed)
{
    std::mt19937 Random(Seed);
    TArray<FBoxSpec> Specs;
    for (int32 Index = 0; Index < Count; ++Index)
    {
        Specs.Add(RandomVoxelBox(Random));
    }
    return Specs;
}

// The harness's world with a floor slab and one actor (a voxel volume) to hold colliders.
struct FBenchWorld
{
    // Owns the running engine; World and Volume below are plain pointers into its world and are
    // set by Start.
    FEngineTestHarness Harness;
    UWorld* World = nullptr;
    AActor* Volume = nullptr;

    // Has to return true before the other members are used. The benchmarks call it first and skip
    // with an error when it fails.
    bool Start()
    {
        if (!Harness.IsReady() || !Harness.StartMap(TEXT("Main")))
        {
            return false;
        }
        World = Harness.GetWorld();
        AStaticMeshActor* Floor = World->SpawnActor<AStaticMeshActor>(FVector(0.0, 0.0, -10.0), FRotator::ZeroRotator);
        Floor->GetStaticMeshComponent()->SetStaticMesh(NewObject<UStaticMesh>(GetTransientPackage()));
        // The scale suits a mesh with a half extent of 50: 2000 / 50 = 40 across, and 0.2 gives a
        // half height of 10. Centred at -10, the slab's top is then at Z 0, under the boxes.
        Floor->SetActorScale3D(FVector(ArenaHalfSize / 50.0, ArenaHalfSize / 50.0, 0.2));
        Volume = World->SpawnActor<AActor>(FVector::ZeroVector, FRotator::ZeroRotator);
        USceneComponent* Root = NewObject<USceneComponent>(Volume, FName(TEXT("Root")));
        // A plain actor has no root component of its own, and AddCollider attaches each box to
        // this one, so it must exist before the first collider.
        Volume->SetRootComponent(Root);
        Root->RegisterComponent();
        return World != nullptr;
    }

    // As the voxel volume makes a collider.
    UBoxComponent* AddCollider(const FBoxSpec& Spec) const
    {
        // Volume is the outer, which makes the box a component of that actor.
        UBoxComponent* Box = NewObject<UBoxComponent>(Volume);
        Box->SetCollisionProfileName(FName(TEXT("BlockAll")));
        Box->SetHiddenInGame(true, true);
        Box->AttachToComponent(Volume->GetRootComponent(), FAttachmentTransformRules::KeepRelativeTransform);
        // The box is registered before it gets its place and size, so adding one collider costs a
        // registration and two updates to a live component. The destroy-and-create benchmark times
        // all three.
        Box->RegisterComponent();
        Box->SetRelativeLocation(Spec.Center);
        Box->SetBoxExtent(Spec.HalfExtent, true);
        return Box;
    }

    // The next query brings the scene up to date; count that in a rebuild.
    void TraceOnce() const
    {
        FHitResult Hit;
        benchmark::DoNotOptimize(World->LineTraceSingleByChannel(Hit, FVector(0, 0, 100), FVector(100, 0, 100), ECC_Visibility));
    }
};

// A chunk rebuild: every collider destroyed and registered anew.
void BM_EngineRebuildDestroyCreate1000BoxComponents(benchmark::State& State)
{
    FBenchWorld Bench;
    if (!Bench.Start())
    {
        State.SkipWithError("engine did not start");
        return;
    }
    const TArray<FBoxSpec> Specs = RandomVoxelBoxes(1000, 1);
    TArray<UBoxComponent*> Boxes;
    for (const FBoxSpec& Spec : Specs)
    {
        Boxes.Add(Bench.AddCollider(Spec));
    }
    TArray<UObject*> Destroyed;
    for (auto _ : State)
    {
        // Boxes are replaced one at a time, so the world keeps close to 1000 colliders throughout,
        // unlike the scene-level rebuild, which empties its scene first.
        for (int32 Index = 0; Index < Boxes.Num(); ++Index)
        {
            Boxes[Index]->DestroyComponent();
            // Keeps the old pointer before its slot is overwritten on the next line; the untimed
            // clean-up below needs it.
            Destroyed.Add(Boxes[Index]);
            Boxes[Index] = Bench.AddCollider(Specs[Index]);
        }
        Bench.TraceOnce();
        // The game frees destroyed components at the level's end; here, untimed, every round.
        State.PauseTiming();
        FUObjectDestroyer::DestroyNow(Destroyed);
        // Forgets the freed objects so the next round can't destroy them twice. Reset keeps the
        // array's memory, so later timed rounds don't have to grow it again.
        Destroyed.Reset();
        State.ResumeTiming();
    }
    State.SetItemsProcessed(State.iterations() * Boxes.Num());
}
BENCHMARK(BM_EngineRebuildDestroyCreate1000BoxComponents)->Unit(benchmark::kMicrosecond);

// A chunk rebuild that reuses its colliders by index: each one moved and resized.
void BM_EngineRebuildMoveResize1000BoxComponents(benchmark::State& State)
{
    FBenchWorld Bench;
    if (!Bench.Start())
    {
        State.SkipWithError("engine did not start");
        return;
    }
    // The boxes are created from set 0, and ++Round % 2 picks set 1 first, then 0, then 1. Each
    // round therefore changes the colliders, the first one included.
    const TArray<FBoxSpec> Specs[2] = {RandomVoxelBoxes(1000, 1), RandomVoxelBoxes(1000, 2)};
    TArray<UBoxComponent*> Boxes;
    for (const FBoxSpec& Spec : Specs[0])
    {
        Boxes.Add(Bench.AddCollider(Spec));
    }
    int32 Round = 0;
    for (auto _ : State)
    {
        const TArray<FBoxSpec>& Next = Specs[++Round % 2];
        for (int32 Index = 0; Index < Boxes.Num(); ++Index)
        {
            // Moving and resizing are separate calls, so each box is updated twice and for a
            // moment has its old size at its new place. No component is created or destroyed, so
            // there is nothing to free between rounds.
            Boxes[Index]->SetRelativeLocation(Next[Index].Center);
            Boxes[Index]->SetBoxExtent(Next[Index].HalfExtent, true);
        }
        Bench.TraceOnce();
    }
    State.SetItemsProcessed(State.iterations() * Boxes.Num());
}
BENCHMARK(BM_EngineRebuildMoveResize1000BoxComponents)->Unit(benchmark::kMicrosecond);

// Shots: 20000-unit visibility traces in random directions from eye height, ignoring the shooter.
void BM_EngineLineTraces10000In600BoxComponents(benchmark::State& State)
{
    FBenchWorld Bench;
    if (!Bench.Start())
    {
        State.SkipWithError("engine did not start");
        return;
    }
    for (const FBoxSpec& Spec : RandomVoxelBoxes(600, 4))
    {
        // The returned pointer isn't needed, because these boxes stay as they are for the whole
        // run.
        Bench.AddCollider(Spec);
    }
    // A bare actor with no components to hit. Ignoring it can't change a result; it gives the
    // query an ignored actor to carry, as a real shot has.
    AActor* Shooter = Bench.World->SpawnActor<AActor>(FVector::ZeroVector, FRotator::ZeroRotator);
    std::mt19937 Random(5);
    std::uniform_real_distribution<double> Place(-ArenaHalfSize, ArenaHalfSize);
    std::normal_distribution<double> Direction(0.0, 1.0);
    TArray<FVector> Starts;
    TArray<FVector> Ends;
    for (int32 Index = 0; Index < 10000; ++Index)
    {
        const FVector Start(Place(Random), Place(Random), 64.0 + 90.0);
        // Three normal samples with Z scaled by 0.3 give mostly level shots; normalising them lets
        // the 20000 below be the true trace length.
        const FVector Dir =
            FVector(Direction(Random), Direction(Random), 0.3 * Direction(Random)).GetSafeNormal();
        Starts.Add(Start);
        Ends.Add(Start + Dir * 20000.0);
    }
    // The false asks for simple collision and not per-triangle tests.
    const FCollisionQueryParams Params(FName(TEXT("ZDShot")), false, Shooter);
    int64 Hits = 0;
    for (auto _ : State)
    {
        for (int32 Index = 0; Index < Starts.Num(); ++Index)
        {
            // A fresh result for each trace, so nothing carries over from the shot before.
            FHitResult Hit;
            Hits += Bench.World->LineTraceSingleByChannel(Hit, Starts[Index], Ends[Index], ECC_Visibility, Params) ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(Hits);
    State.SetItemsProcessed(State.iterations() * Starts.Num());
}
BENCHMARK(BM_EngineLineTraces10000In600BoxComponents)->Unit(benchmark::kMicrosecond);
}
