/*
 * Times the collision scene without the engine: two ways of rebuilding 1000 box colliders, then
 * line traces and capsule sweeps among 600 boxes. Each benchmark fills a scene of its own through
 * BuildArena and draws its inputs from fixed-seed generators before the timed loop, so repeated
 * runs of one build do the same work. The two rebuilds end every iteration with TraceOnce, which
 * pulls the deferred tree update into the measured time. The two query benchmarks leave their
 * scene unchanged while timed and sum their results so that the calls can't be optimised away.
 */
#include <cmath>
#include <random>

#include <benchmark/benchmark.h>

#include "Physics/CollisionScene.h"
#include "VoxelBoxes.h"

namespace
{
const FQuat Identity(0.0, 0.0, 0.0, 1.0);
using namespace CollisionBenchmark;

FPhysObjectDesc BoxDesc(const FBoxSpec& Spec)
{
    FPhysObjectDesc Desc;
    Desc.Shape = FPhysShape::MakeBox(Spec.HalfExtent);
    Desc.Location = Spec.Center;
    // Every box has owner 7 while the line trace benchmark ignores owner 99, so that ignore list
    // never removes a box from the results.
    Desc.OwnerId = 7;
    return Desc;
}

// A floor slab and NumBoxes voxel boxes scattered over the arena.
void BuildArena(FCollisionScene& Scene, int32 NumBoxes, TArray<FPhysObjectHandle>& OutBoxes, uint32 Seed)
{
    FPhysObjectDesc Floor;
    Floor.Shape = FPhysShape::MakeBox(FVector(ArenaHalfSize, ArenaHalfSize, 50));
    // Half height 50 centred at -50 puts the floor's top at Z 0, which is also where
    // RandomVoxelBox rests the underside of each box.
    Floor.Location = FVector(0, 0, -50);
    // The floor's handle is dropped and not added to OutBoxes, so the rebuild benchmarks leave the
    // floor in place.
    Scene.CreateObject(Floor);
    std::mt19937 Random(Seed);
    for (int32 Index = 0; Index < NumBoxes; ++Index)
    {
        OutBoxes.Add(Scene.CreateObject(BoxDesc(RandomVoxelBox(Random))));
    }
}

// The next query brings the tree up to date; count that in the rebuild.
void TraceOnce(const FCollisionScene& Scene)
{
    FPhysHit Hit;
    benchmark::DoNotOptimize(
        Scene.LineTraceSingle(FVector(0, 0, 100), FVector(100, 0, 100), FPhysQueryParams::ForTrace(EPhysChannel::Visibility), Hit));
}

FPhysResponses PawnResponses()
{
    // Block is the starting answer for every channel; the two calls below then carve out the
    // exceptions.
    FPhysResponses Responses(EPhysResponse::Block);
    Responses.Set(EPhysChannel::Visibility, EPhysResponse::Ignore);
    Responses.Set(EPhysChannel::Camera, EPhysResponse::Ignore);
    return Responses;
}

// A chunk rebuild: every collider destroyed and created anew.
void BM_RebuildDestroyCreate1000(benchmark::State& State)
{
    FCollisionScene Scene;
    TArray<FPhysObjectHandle> Boxes;
    BuildArena(Scene, 1000, Boxes, 1);
    std::mt19937 Random(2);
    // Seed 2 differs from the arena's seed 1, so the first round replaces the arena's boxes with
    // new ones. Later rounds create these same 1000 boxes again.
    TArray<FBoxSpec> Specs;
    for (int32 Index = 0; Index < 1000; ++Index)
    {
        Specs.Add(RandomVoxelBox(Random));
    }
    for (auto _ : State)
    {
        // The whole set is destroyed before any box is created, so the scene shrinks to the bare
        // floor and then refills.
        for (int32 Index = 0; Index < Boxes.Num(); ++Index)
        {
            Scene.DestroyObject(Boxes[Index]);
        }
        for (int32 Index = 0; Index < Boxes.Num(); ++Index)
        {
            // The old handle died in the loop above; storing the new one here gives the next
            // iteration something valid to destroy.
            Boxes[Index] = Scene.CreateObject(BoxDesc(Specs[Index]));
        }
        TraceOnce(Scene);
    }
    State.SetItemsProcessed(State.iterations() * Boxes.Num());
}
BENCHMARK(BM_RebuildDestroyCreate1000)->Unit(benchmark::kMicrosecond);

// A chunk rebuild that reuses its colliders: each one gets a new extent and place.
void BM_RebuildResizeMoveInPlace1000(benchmark::State& State)
{
    FCollisionScene Scene;
    TArray<FPhysObjectHandle> Boxes;
    BuildArena(Scene, 1000, Boxes, 1);
    std::mt19937 Random(3);
    // Two sets, because with a single one each round after the first would write back the values
    // the boxes already have.
    TArray<FBoxSpec> Specs[2];
    for (TArray<FBoxSpec>& Set : Specs)
    {
        for (int32 Index = 0; Index < 1000; ++Index)
        {
            Set.Add(RandomVoxelBox(Random));
        }
    }
    int32 Flip = 0;
    for (auto _ : State)
    {
        const TArray<FBoxSpec>& Set = Specs[Flip];
        for (int32 Index = 0; Index < Boxes.Num(); ++Index)
        {
            Scene.SetShape(Boxes[Index], FPhysShape::MakeBox(Set[Index].HalfExtent));
            Scene.SetLocationAndRotation(Boxes[Index], Set[Index].Center, Identity);
        }
        // Toggles 0, 1, 0, 1, so successive rounds use different sets.
        Flip ^= 1;
        TraceOnce(Scene);
    }
    State.SetItemsProcessed(State.iterations() * Boxes.Num());
}
BENCHMARK(BM_RebuildResizeMoveInPlace1000)->Unit(benchmark::kMicrosecond);

// Shots: 20000-unit visibility traces in random directions from eye height.
void BM_LineTraces10000In600Boxes(benchmark::State& State)
{
    FCollisionScene Scene;
    TArray<FPhysObjectHandle> Boxes;
    BuildArena(Scene, 600, Boxes, 4);
    std::mt19937 Random(5);
    std::uniform_real_distribution<double> Place(-ArenaHalfSize, ArenaHalfSize);
    std::normal_distribution<double> Direction(0.0, 1.0);
    TArray<FVector> Starts;
    TArray<FVector> Ends;
    for (int32 Index = 0; Index < 10000; ++Index)
    {
        const FVector Start(Place(Random), Place(Random), 64.0 + 90.0);
        // Scaling Z by 0.3 flattens the directions, so the shots run mostly along the arena and
        // not into the sky or floor.
        FVector Dir(Direction(Random), Direction(Random), 0.3 * Direction(Random));
        const double Length = std::sqrt(Dir.X * Dir.X + Dir.Y * Dir.Y + Dir.Z * Dir.Z);
        Starts.Add(Start);
        // Dividing by Length gives a unit direction: (3, 4, 0) has length 5, so the end lies
        // (12000, 16000, 0) from the start.
        Ends.Add(FVector(Start.X + Dir.X / Length * 20000, Start.Y + Dir.Y / Length * 20000, Start.Z + Dir.Z / Length * 20000));
    }
    FPhysQueryParams Params = FPhysQueryParams::ForTrace(EPhysChannel::Visibility);
    Params.AddIgnoredOwner(99);
    int64 Hits = 0;
    for (auto _ : State)
    {
        for (int32 Index = 0; Index < Starts.Num(); ++Index)
        {
            FPhysHit Hit;
            Hits += Scene.LineTraceSingle(Starts[Index], Ends[Index], Params, Hit) ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(Hits);
    State.SetItemsProcessed(State.iterations() * Starts.Num());
}
BENCHMARK(BM_LineTraces10000In600Boxes)->Unit(benchmark::kMicrosecond);

// Enemy moves: a frame's swept offset (up to 30 units) of a standing capsule, with one slide.
void BM_CapsuleSweeps1000(benchmark::State& State)
{
    FCollisionScene Scene;
    TArray<FPhysObjectHandle> Boxes;
    BuildArena(Scene, 600, Boxes, 4);
    const FPhysShape Capsule = FPhysShape::MakeCapsule(36, 90);
    const FPhysQueryParams Params = FPhysQueryParams::ForObject(EPhysChannel::Pawn, PawnResponses());
    std::mt19937 Random(6);
    std::uniform_real_distribution<double> Place(-ArenaHalfSize, ArenaHalfSize);
    std::uniform_real_distribution<double> Step(-30, 30);
    TArray<FVector> Starts;
    TArray<FVector> Deltas;
    // Draws places until 1000 are free of blocking overlap, so no sweep begins inside a box. A
    // delta is drawn only for an accepted start, which keeps both arrays paired by index.
    while (Starts.Num() < 1000)
    {
        // The capsule's half height is 90, so a centre at 91 clears the floor by one unit.
        const FVector Start(Place(Random), Place(Random), 91.0);
        if (!Scene.OverlapBlocking(Capsule, Start, Identity, Params))
        {
            Starts.Add(Start);
            // Each axis is drawn separately, so a diagonal step can be as long as about 42 units.
            Deltas.Add(FVector(Step(Random), Step(Random), 0.0));
        }
    }
    int64 Blocked = 0;
    for (auto _ : State)
    {
        for (int32 Index = 0; Index < Starts.Num(); ++Index)
        {
            // The resulting position is not written back to Starts, so each iteration repeats the
            // same 1000 moves.
            Blocked += Scene.SweepMoveWithSlide(Capsule, Identity, Starts[Index], Deltas[Index], Params).bBlocked ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(Blocked);
    State.SetItemsProcessed(State.iterations() * Starts.Num());
}
BENCHMARK(BM_CapsuleSweeps1000)->Unit(benchmark::kMicrosecond);
}
