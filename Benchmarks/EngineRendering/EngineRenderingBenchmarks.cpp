// The cost of mirroring the world into the render device each frame (the glue's share of a
// frame, without the device's own work): a story-floor-sized world at rest, and the same world
// with the per-frame churn of debris groups and flashes.
#include <benchmark/benchmark.h>

#include "Harness/EngineTestHarness.h"

#include "Components/BoxComponent.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Components/PointLightComponent.h"
#include "Engine/PointLight.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Rendering/EngineRendering.h"

namespace
{
// These sizes give 600 * 256 = 153,600 resting instances, and 30 * 200 = 6,000 debris pieces that
// move when churn is on.
constexpr int32 Chunks = 600;
constexpr int32 InstancesPerChunk = 256;
constexpr int32 Meshes = 300;
constexpr int32 Colliders = 2000;
constexpr int32 Lights = 71;
constexpr int32 DebrisGroups = 30;
constexpr int32 PiecesPerGroup = 200;

// Holds just what the churn touches each frame. Debris and Pieces share an index: Pieces[i] is the
// current set of transforms for Debris[i].
struct FWorldSetup
{
    TArray<UInstancedStaticMeshComponent*> Debris;
    TArray<TArray<FTransform>> Pieces;
    TArray<UMaterialInstanceDynamic*> Flashes;
};

UMaterialInterface* LoadMaterial(const TCHAR* Path)
{
    // Cast yields null when nothing was loaded or the object is not a material.
    return Cast<UMaterialInterface>(StaticLoadObject(UMaterialInterface::StaticClass(), nullptr, Path));
}

// Makes an actor whose root is an instanced mesh component. Mesh, material and custom float count
// are set before registration; the instances are added later by the caller.
UInstancedStaticMeshComponent* AddInstanced(UWorld& World, const FVector& Location, UMaterialInterface* Material,
                                            UStaticMesh* Cube, int32 NumCustom)
{
    AActor* Holder = World.SpawnActor<AActor>(Location, FRotator::ZeroRotator);
    UInstancedStaticMeshComponent* Instances = NewObject<UInstancedStaticMeshComponent>(Holder);
    Instances->SetStaticMesh(Cube);
    Instances->SetMaterial(0, Material);
    Instances->SetNumCustomDataFloats(NumCustom);
    Holder->SetRootComponent(Instances);
    Instances->RegisterComponent();
    return Instances;
}

FWorldSetup BuildStoryFloor(UWorld& World)
{
    FWorldSetup Setup;
    UStaticMesh* Cube = Cast<UStaticMesh>(StaticLoadObject(UStaticMesh::StaticClass(), nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));
    UMaterialInterface* Glow = LoadMaterial(TEXT("/Game/Materials/M_Zandrel.M_Zandrel"));
    UMaterialInterface* Solid = LoadMaterial(TEXT("/Game/Materials/M_VoxelSolid.M_VoxelSolid"));
    for (int32 Chunk = 0; Chunk < Chunks; ++Chunk)
    {
        // Chunks stand 30 to a row, 160 units apart: chunk 31 lies at (160, 160). A chunk is 16
        // cells of 10 units wide, so neighbours meet without a gap. Odd chunks take Glow and even
        // ones Solid.
        UInstancedStaticMeshComponent* Instances =
            AddInstanced(World, FVector((Chunk % 30) * 160.0, (Chunk / 30) * 160.0, 0.0), Chunk % 2 ? Glow : Solid, Cube, 4);
        TArray<FTransform> Cells;
        for (int32 Cell = 0; Cell < InstancesPerChunk; ++Cell)
        {
            // Cells fill a 16 by 16 sheet: cell 18 is at (20, 10). Scale 0.1 shrinks the 100-unit
            // engine cube to the 10-unit spacing.
            Cells.Add(FTransform(FQuat::Identity, FVector((Cell % 16) * 10.0, (Cell / 16) * 10.0, 0.0), FVector(0.1)));
        }
        Instances->AddInstances(Cells, false);
        AActor* Owner = Instances->GetOwner();
        // Spreads the colliders exactly: 2000 / 600 is 3 with 200 left over, so the first 200
        // chunks get 4 and the other 400 get 3, which is 800 + 1200 = 2000.
        for (int32 Box = 0; Box < Colliders / Chunks + (Chunk < Colliders % Chunks ? 1 : 0); ++Box)
        {
            UBoxComponent* Collider = NewObject<UBoxComponent>(Owner);
            Collider->SetupAttachment(Instances);
            Collider->SetHiddenInGame(true);
            Collider->RegisterComponent();
            Collider->SetBoxExtent(FVector(80.0, 5.0, 40.0));
        }
    }
    for (int32 Index = 0; Index < Meshes; ++Index)
    {
        AStaticMeshActor* Actor = World.SpawnActor<AStaticMeshActor>(FVector(Index * 30.0, -500.0, 50.0), FRotator::ZeroRotator);
        UStaticMeshComponent* Mesh = Actor->GetStaticMeshComponent();
        Mesh->SetStaticMesh(Cube);
        Mesh->SetCollisionEnabled(ECollisionEnabled::NoCollision);
        // Each actor gets its own dynamic instance, so changing one flash's parameter leaves the
        // other meshes alone.
        UMaterialInstanceDynamic* Instance = UMaterialInstanceDynamic::Create(Glow, Actor);
        Mesh->SetMaterial(0, Instance);
        // The first 100 of the 300 meshes become the flashes; the others keep their parameters.
        if (Index < 100)
        {
            Setup.Flashes.Add(Instance);
        }
    }
    for (int32 Index = 0; Index < Lights; ++Index)
    {
        APointLight* Light = World.SpawnActor<APointLight>(FVector(Index * 200.0, 0.0, 300.0), FRotator::ZeroRotator);
        Light->GetLightComponent()->SetIntensityUnits(ELightUnits::Candelas);
        Light->GetLightComponent()->SetIntensity(95.0f);
        Light->PointLightComponent->SetAttenuationRadius(1280.0f);
    }
    for (int32 Group = 0; Group < DebrisGroups; ++Group)
    {
        UInstancedStaticMeshComponent* Instances = AddInstanced(World, FVector::ZeroVector, Glow, Cube, 0);
        // The reference points into Setup.Pieces and would dangle once the array grows, so each
        // pass takes a new one and uses it only within that pass.
        TArray<FTransform>& Pieces = Setup.Pieces.AddDefaulted_GetRef();
        for (int32 Piece = 0; Piece < PiecesPerGroup; ++Piece)
        {
            Pieces.Add(FTransform(FQuat::Identity, FVector(Piece * 3.0, Group * 20.0, 100.0), FVector(0.05)));
        }
        Instances->AddInstances(Pieces, false);
        Setup.Debris.Add(Instances);
    }
    return Setup;
}

// Runs the same world with or without churn, so the difference between the two benchmarks is what
// the changes cost the mirror.
void MirrorPass(benchmark::State& State, bool bChurn)
{
    FEngineTestHarness Harness;
    if (!Harness.StartMap())
    {
        State.SkipWithError("the engine did not start");
        return;
    }
    FWorldSetup Setup = BuildStoryFloor(*Harness.GetWorld());
    // Lets the first full mirroring of the new world happen before timing starts.
    Harness.StepFrames(2);
    int32 Frame = 0;
    for (auto _ : State)
    {
        if (bChurn)
        {
            ++Frame;
            for (int32 Group = 0; Group < Setup.Debris.Num(); ++Group)
            {
                for (FTransform& Piece : Setup.Pieces[Group])
                {
                    // The drop adds up in Setup.Pieces, so every transform differs from the one
                    // sent a frame earlier.
                    Piece.AddToTranslation(FVector(0.0, 0.0, -0.5));
                }
                // The flags say that the transforms are local to the component, that its render
                // state must be marked dirty, and that the move is a teleport. Without the dirty
                // mark the new transforms need not reach the renderer.
                Setup.Debris[Group]->BatchUpdateInstancesTransforms(0, Setup.Pieces[Group], false, true, true);
            }
            for (UMaterialInstanceDynamic* Flash : Setup.Flashes)
            {
                // Runs 1 to 9, then 0, and repeats, so the value differs from the last frame's and
                // the update can't pass as unchanged.
                Flash->SetScalarParameterValue(TEXT("EdgeGlow"), float(Frame % 10));
            }
        }
        Harness.StepFrames(1);
        // Reports the sync time alone. The churn above and the rest of the world step run inside
        // the loop but don't count.
        State.SetIterationTime(FEngineRendering::GetLastSyncStats().SyncSeconds);
    }
    // These counters describe the last frame stepped; they are not averages over the run.
    const FEngineRenderSyncStats& Stats = FEngineRendering::GetLastSyncStats();
    State.counters["primitives"] = double(Stats.Primitives);
    State.counters["instance_uploads"] = double(Stats.InstanceUploads);
    State.counters["material_updates"] = double(Stats.MaterialUpdates);
}

void BM_MirrorPassAtRest(benchmark::State& State)
{
    MirrorPass(State, false);
}

void BM_MirrorPassWithDebrisAndFlashes(benchmark::State& State)
{
    MirrorPass(State, true);
}
}

// UseManualTime is what makes the library use the value given to SetIterationTime; without it the
// whole loop body would be timed.
BENCHMARK(BM_MirrorPassAtRest)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MirrorPassWithDebrisAndFlashes)->UseManualTime()->Unit(benchmark::kMicrosecond);
