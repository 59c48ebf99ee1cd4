// Chunk rebuilds, shot and blast carves and the debris tick in a headless world, with the
// platform's instance and collider updates included.
#include "CoreMinimal.h"
#include "Components/BoxComponent.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Engine/World.h"
#include "Harness/EngineTestHarness.h"
#include "ZDDebrisSystem.h"
#include "VoxelTestShapes.h"
#include "ZDVoxelVolume.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace
{
// Both statics are initialised on the first call only, so the harness and its map start once and
// the benchmarks share one world. StartMap is skipped when IsReady() is false. An actor that is
// not destroyed and settled stays in that world for later benchmarks.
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

// Frees what earlier iterations destroyed.
void SettleWorld()
{
    GetHarness().StepFrames(1);
}

// The caller has to destroy the volume. Coordinates in the benchmarks take a cell as 10 units with
// Corner at the lowest cell, so a 50 x 60 x 24 block at the origin has its middle at (250, 300,
// 120).
AZDVoxelVolume* SpawnSolid(const FIntVector& Size, const FVector& Corner = FVector::ZeroVector)
{
    AZDVoxelVolume* Volume = GetWorld()->SpawnActor<AZDVoxelVolume>(Corner, FRotator::ZeroRotator);
    Volume->BuildSolid(Size, FLinearColor(0.2f, 0.6f, 1.0f, 1.0f), 6.0f);
    return Volume;
}

void BM_RebuildSolidChunk(benchmark::State& State)
{
    AZDVoxelVolume* Volume = SpawnSolid({32, 32, 32});
    for (auto _ : State)
    {
        Volume->RebuildChunk(0, 0, 0);
    }
    // Worked out rather than measured: a full cube shows only its outer layer, so 32768 cells less
    // the 27000 enclosed ones leave 5768 instances.
    State.counters["instances"] = 32 * 32 * 32 - 30 * 30 * 30;
    Volume->Destroy();
    SettleWorld();
}
BENCHMARK(BM_RebuildSolidChunk)->Unit(benchmark::kMicrosecond);

// Adds up array lengths and never dereferences a box, so it can run right after a carve.
int32 CountColliders(const AZDVoxelVolume& Volume)
{
    int32 Count = 0;
    for (const TArray<UBoxComponent*>& Chunk : Volume.GetChunkColliders())
    {
        Count += Chunk.Num();
    }
    return Count;
}

// Asks each chunk's component for its count, so no entry may be null.
int32 CountInstances(const AZDVoxelVolume& Volume)
{
    int32 Count = 0;
    for (const UInstancedStaticMeshComponent* Chunk : Volume.GetChunks())
    {
        Count += Chunk->GetInstanceCount();
    }
    return Count;
}

// Shared body of the shaped benchmarks. The volume is built once and the same chunk is rebuilt in
// every iteration, so building is not timed. The counters are read after the loop, while the
// volume still exists.
void RebuildShapedChunk(benchmark::State& State, FZDVoxelShapeFunction Shape)
{
    AZDVoxelVolume* Volume = GetWorld()->SpawnActor<AZDVoxelVolume>(FVector::ZeroVector, FRotator::ZeroRotator);
    Volume->BuildShaped({32, 32, 32}, Shape, false, 10.0f);
    for (auto _ : State)
    {
        Volume->RebuildChunk(0, 0, 0);
    }
    State.counters["instances"] = CountInstances(*Volume);
    State.counters["boxes"] = CountColliders(*Volume);
    Volume->Destroy();
    SettleWorld();
}

void BM_RebuildNoisyShapedChunk(benchmark::State& State)
{
    RebuildShapedChunk(State, VoxelTestShapes::Rough);
}
BENCHMARK(BM_RebuildNoisyShapedChunk)->Unit(benchmark::kMicrosecond);

void BM_RebuildScatteredShapedChunk(benchmark::State& State)
{
    RebuildShapedChunk(State, VoxelTestShapes::Scattered);
}
BENCHMARK(BM_RebuildScatteredShapedChunk)->Unit(benchmark::kMicrosecond);

// Twelve pellets of 14 units into a fresh 32 x 4 x 32 wall from 500 units away, 7.5° spread.
void BM_ShotgunBlastOnWallChunk(benchmark::State& State)
{
    // The fixed seed gives each run of the same build the same hits. The generator lives outside
    // the loop, so successive blasts within a run still differ.
    std::mt19937 Random(5);
    // tan(7.5°) is about 0.132, so over 500 units a pellet strays up to about 66 units on each
    // axis. The two axes are drawn separately, which makes the pattern a square rather than a
    // circle.
    std::uniform_real_distribution<double> Spread(-std::tan(7.5 * PI / 180.0), std::tan(7.5 * PI / 180.0));
    AZDVoxelVolume* Wall = nullptr;
    int64 Removed = 0;
    for (auto _ : State)
    {
        State.PauseTiming();
        if (Wall)
        {
            Wall->Destroy();
        }
        // Has to follow Destroy and precede the spawn, so the old wall is gone before the new one
        // takes its place, all with the timer paused.
        SettleWorld();
        Wall = SpawnSolid({32, 4, 32});
        FVector Hits[12];
        for (FVector& Hit : Hits)
        {
            // Hits fall between about 94 and 226 on X and Z, well inside the 320-unit wall, so no
            // pellet misses or clips the rim.
            Hit = FVector(160.0 + 500.0 * Spread(Random), 4.0, 160.0 + 500.0 * Spread(Random));
        }
        State.ResumeTiming();
        for (const FVector& Hit : Hits)
        {
            Removed += Wall->Carve(Hit, 14.0f, FVector(0.0, 1.0, 0.0), 70);
        }
    }
    State.counters["removed/blast"] = benchmark::Counter(double(Removed) / double(State.iterations()));
    // A wall is destroyed only at the start of the next iteration, so the last one survives the
    // loop and shows the colliders left by a single blast.
    State.counters["boxes after"] = CountColliders(*Wall);
    Wall->Destroy();
    SettleWorld();
}
BENCHMARK(BM_ShotgunBlastOnWallChunk)->Unit(benchmark::kMicrosecond);

// The boss slam: radius 200 at the middle of a fresh 50 x 60 x 24 block, budget 60. With
// bTraceAfter, the first world trace after it is timed too: it makes the collision objects of
// the new colliders, so the two together are what the slam's frame pays.
void CarveFreshBlocks(benchmark::State& State, bool bTraceAfter)
{
    AZDVoxelVolume* Block = nullptr;
    int64 Removed = 0;
    for (auto _ : State)
    {
        State.PauseTiming();
        if (Block)
        {
            Block->Destroy();
        }
        SettleWorld();
        Block = SpawnSolid({50, 60, 24});
        FHitResult Hit;
        // The ray runs down at (-100, -100), beside a block that starts at the origin. It is cast
        // for its side effect and the result is ignored.
        if (bTraceAfter)
        {
            // The block's own first colliders are made here, untimed.
            GetWorld()->LineTraceSingleByChannel(Hit, FVector(-100.0, -100.0, 500.0), FVector(-100.0, -100.0, 400.0), ECC_Visibility);
        }
        State.ResumeTiming();
        // The call takes the world, not the block, which is why the previous block must be
        // destroyed and settled first. The sphere stays inside the block on X (50 to 450) and Y
        // (100 to 500) but reaches past its top and bottom, as 120 ± 200 exceeds the 0 to 240
        // height.
        Removed += AZDVoxelVolume::CarveInRadius(GetWorld(), FVector(250.0, 300.0, 120.0), 200.0f,
                                                 FVector(0.0, 0.0, -1.0), 60);
        if (bTraceAfter)
        {
            // This ray goes straight down through the centre of the carve. DoNotOptimize keeps the
            // otherwise unused result alive.
            benchmark::DoNotOptimize(GetWorld()->LineTraceSingleByChannel(Hit, FVector(250.0, 300.0, 500.0),
                                                                          FVector(250.0, 300.0, -100.0), ECC_Visibility));
        }
    }
    State.counters["removed"] = benchmark::Counter(double(Removed) / double(State.iterations()));
    State.counters["boxes after"] = CountColliders(*Block);
    Block->Destroy();
    SettleWorld();
}

void BM_Radius200CarveOnBlock(benchmark::State& State)
{
    CarveFreshBlocks(State, false);
}
BENCHMARK(BM_Radius200CarveOnBlock)->Unit(benchmark::kMicrosecond);

void BM_Radius200CarveOnBlockThenTrace(benchmark::State& State)
{
    CarveFreshBlocks(State, true);
}
BENCHMARK(BM_Radius200CarveOnBlockThenTrace)->Unit(benchmark::kMicrosecond);

// The same carve with the block's colliders already created by an earlier carve there (the grid
// refilled without a rebuild), so only the components' moves and resizes remain of the
// platform's collider work.
void BM_Radius200CarveOnBlockReusingColliders(benchmark::State& State)
{
    const FVector Center(250.0, 300.0, 120.0);
    AZDVoxelVolume* Block = SpawnSolid({50, 60, 24});
    // Untimed carve that leaves behind the colliders the loop reuses.
    AZDVoxelVolume::CarveInRadius(GetWorld(), Center, 200.0f, FVector(0.0, 0.0, -1.0), 60);
    int64 Removed = 0;
    for (auto _ : State)
    {
        State.PauseTiming();
        // Writing the cells directly leaves the instances and colliders of the last carve in
        // place. BuildSolid on a new block would bring back the creation cost this benchmark
        // leaves out.
        for (uint8& Cell : Block->Grid.Cells)
        {
            Cell = 1;
        }
        // The direct writes do not touch the count, so it is set by hand to match a grid with
        // every cell filled.
        Block->VoxelCount = Block->Grid.Cells.Num();
        const int32 Before = CountColliders(*Block);
        State.ResumeTiming();
        Removed += AZDVoxelVolume::CarveInRadius(GetWorld(), Center, 200.0f, FVector(0.0, 0.0, -1.0), 60);
        State.PauseTiming();
        // Boxes the carve had to add beyond those already there; zero means that it got by with
        // the old ones. Each iteration overwrites the value, so the last one is reported.
        State.counters["new boxes"] = double(FMath::Max(0, CountColliders(*Block) - Before));
        SettleWorld();
        State.ResumeTiming();
    }
    State.counters["removed"] = benchmark::Counter(double(Removed) / double(State.iterations()));
    State.counters["boxes after"] = CountColliders(*Block);
    Block->Destroy();
    SettleWorld();
}
BENCHMARK(BM_Radius200CarveOnBlockReusingColliders)->Unit(benchmark::kMicrosecond);

// 4,000 live pieces in ten colour groups, thrown up from the floor; refilled before they age.
void BM_DebrisTick4000(benchmark::State& State)
{
    std::mt19937 Random(9);
    std::uniform_real_distribution<double> Unit(-1.0, 1.0);
    AZDDebrisSystem* Debris = nullptr;
    // Starts above the 1 second limit so that the first iteration fills the system before Debris
    // is used.
    float Age = 10.0f;
    for (auto _ : State)
    {
        if (Age > 1.0f)
        {
            State.PauseTiming();
            if (Debris)
            {
                Debris->Destroy();
            }
            SettleWorld();
            // Fetched again after each refill because the old pointer refers to a destroyed actor.
            Debris = AZDDebrisSystem::Get(GetWorld());
            for (int32 Piece = 0; Piece < 4000; ++Piece)
            {
                // Piece % 10 gives ten red values from 0.0 to 0.9, hence ten colours of 400 pieces
                // each.
                const FLinearColor Color(0.1f * (Piece % 10), 0.5f, 0.8f, 1.0f);
                // The vertical speed lies between 0 and 400, so no piece starts downwards.
                const FVector Velocity(300.0 * Unit(Random), 300.0 * Unit(Random), 200.0 + 200.0 * Unit(Random));
                Debris->Spawn(FVector(500.0 * Unit(Random), 500.0 * Unit(Random), 50.0), Velocity, 10.0f, Color);
            }
            Age = 0.0f;
            State.ResumeTiming();
        }
        // Ticked directly with a fixed step, so the rest of the world's frame is not timed. A
        // refill comes after about 60 ticks, one simulated second.
        Debris->Tick(1.0f / 60.0f);
        Age += 1.0f / 60.0f;
    }
}
BENCHMARK(BM_DebrisTick4000)->Unit(benchmark::kMicrosecond);

// The platform's side of a collider that did not exist before: create, set up, place, size and
// register a box on an actor that already owns Count boxes, as a rebuild does.
UBoxComponent* AddBoxCollider(AActor* Owner, TArray<UBoxComponent*>& Boxes)
{
    // Static so that the name is built once and not in every timed call.
    static const FName BlockAll(TEXT("BlockAll"));
    UBoxComponent* Box = NewObject<UBoxComponent>(Owner);
    Box->SetCollisionProfileName(BlockAll);
    Box->SetHiddenInGame(true, true);
    Box->SetupAttachment(Owner->GetRootComponent());
    // The index fills rows of 64, then layers of 64 rows: box 70 lands at (60, 10, 0) and box 4096
    // starts the next layer at (0, 0, 10). With a half size of 5 and a spacing of 10, neighbours
    // touch without overlapping.
    const int32 Index = Boxes.Num();
    Box->SetRelativeLocation(FVector(10.0 * (Index % 64), 10.0 * ((Index / 64) % 64), 10.0 * (Index / 4096)));
    Box->SetBoxExtent(FVector(5.0), true);
    // Registered last, so the box enters the world with its profile, place and size already set.
    Box->RegisterComponent();
    Boxes.Add(Box);
    return Box;
}

// A plain AActor brings no root component, so one is made and registered before the boxes attach
// to it. Boxes should come in empty, because its length decides where each box goes.
AActor* SpawnColliderOwner(int32 Count, TArray<UBoxComponent*>& Boxes)
{
    AActor* Owner = GetWorld()->SpawnActor<AActor>(FVector::ZeroVector, FRotator::ZeroRotator);
    USceneComponent* Root = NewObject<USceneComponent>(Owner);
    Owner->SetRootComponent(Root);
    Root->RegisterComponent();
    for (int32 Index = 0; Index < Count; ++Index)
    {
        AddBoxCollider(Owner, Boxes);
    }
    return Owner;
}

// Each timed add is undone with the timer paused, so every iteration starts with exactly Count
// boxes and puts the new one in the same place.
void BM_PlatformNewBoxCollider(benchmark::State& State)
{
    TArray<UBoxComponent*> Boxes;
    AActor* Owner = SpawnColliderOwner(int32(State.range(0)), Boxes);
    for (auto _ : State)
    {
        AddBoxCollider(Owner, Boxes);
        State.PauseTiming();
        Boxes.Pop()->DestroyComponent();
        State.ResumeTiming();
    }
    Owner->Destroy();
    SettleWorld();
}
BENCHMARK(BM_PlatformNewBoxCollider)->Arg(0)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// A reused collider that moves and changes size, among Count boxes of its actor.
void BM_PlatformMoveAndResizeBoxCollider(benchmark::State& State)
{
    TArray<UBoxComponent*> Boxes;
    AActor* Owner = SpawnColliderOwner(int32(State.range(0)), Boxes);
    int32 Step = 0;
    for (auto _ : State)
    {
        // Walks through the boxes in order and wraps round. The modulo needs at least one box, so
        // this benchmark cannot take Arg(0).
        UBoxComponent* Box = Boxes[Step % Boxes.Num()];
        const double Shift = (++Step & 1) ? 5.0 : -5.0;
        Box->SetRelativeLocation(Box->GetRelativeLocation() + FVector(Shift, 0.0, 0.0));
        Box->SetBoxExtent(Box->GetUnscaledBoxExtent() + FVector(Shift * 0.5, 0.0, 0.0), true);
    }
    Owner->Destroy();
    SettleWorld();
}
BENCHMARK(BM_PlatformMoveAndResizeBoxCollider)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// Destroying a surplus collider of an actor that owns Count boxes.
void BM_PlatformDestroyBoxCollider(benchmark::State& State)
{
    // The mirror of BM_PlatformNewBoxCollider: the removal is timed and the refill is not. The
    // first iteration pops before anything is added, so Count must be at least 1.
    TArray<UBoxComponent*> Boxes;
    AActor* Owner = SpawnColliderOwner(int32(State.range(0)), Boxes);
    for (auto _ : State)
    {
        Boxes.Pop()->DestroyComponent();
        State.PauseTiming();
        AddBoxCollider(Owner, Boxes);
        State.ResumeTiming();
    }
    Owner->Destroy();
    SettleWorld();
}
BENCHMARK(BM_PlatformDestroyBoxCollider)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);
}
