/*
 * Builds the scenes the shot tests fire into and turns what a shot leaves behind into plain
 * values. The recording audio device goes in before the voxel world starts, and sound counts are
 * later read from it. Shooters, boxes and walls are spawned into that world, while beams are
 * rebuilt from the transforms and materials of its tracer actors.
 */
#include "ShotTestWorld.h"

#include "Audio/EngineAudio.h"
#include "AudioDevice/RecordingAudioDevice.h"
#include "Camera/CameraComponent.h"
#include "Components/BoxComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/World.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "ZDCharacter.h"
#include "ZDTracer.h"

#include <cmath>

void ShotWorld::SetUp()
{
    Audio = FEngineAudio::InstallRecordingDevice();
    VoxelWorld::SetUp();
}

AZDCharacter* ShotWorld::SpawnShooter(const FVector& Location, const FRotator& View)
{
    AZDCharacter* Shooter = World()->SpawnActor<AZDCharacter>(Location, FRotator::ZeroRotator);
    if (Shooter)
    {
        // The actor itself keeps a zero rotation; only the camera turns.
        Shooter->GetCamera()->SetWorldRotation(View);
    }
    return Shooter;
}

AActor* ShotWorld::SpawnBlocker(const FVector& Min, const FVector& Max)
{
    AActor* Owner = World()->SpawnActor<AActor>(FVector::ZeroVector, FRotator::ZeroRotator);
    USceneComponent* Root = NewObject<USceneComponent>(Owner, FName(TEXT("Root")));
    Owner->SetRootComponent(Root);
    Root->RegisterComponent();
    UBoxComponent* Box = NewObject<UBoxComponent>(Owner);
    Box->SetCollisionProfileName(FName(TEXT("BlockAll")));
    Box->AttachToComponent(Root, FAttachmentTransformRules::KeepRelativeTransform);
    Box->RegisterComponent();
    // The root sits at the origin, so relative positions equal world positions. Corners (-300,
    // 100, 100) and (-250, 300, 200) give centre (-275, 200, 150) and half extents (25, 100, 50).
    Box->SetRelativeLocation((Min + Max) * 0.5);
    Box->SetBoxExtent((Max - Min) * 0.5, true);
    return Owner;
}

int32 ShotWorld::CountPlaysOf(const TCHAR* SoundName) const
{
    return Audio ? int32(Audio->GetPlaysOf(SoundName).size()) : 0;
}

AZDVoxelVolume* ShotWorld::SpawnWall(const FVector& Corner, const FIntVector& Size)
{
    return SpawnSolid(Size, Corner);
}

std::vector<FBeam> ReadBeams(UWorld* World)
{
    std::vector<FBeam> Beams;
    for (AZDTracer* Tracer : ActorsOf<AZDTracer>(World))
    {
        // Length and width are in hundreds of units: a length of 3 means 300 units, 150 to each
        // side of the actor's location.
        const FVector Half = Tracer->GetActorForwardVector() * (Tracer->Length * 50.0);
        FBeam Beam;
        Beam.Start = Tracer->GetActorLocation() - Half;
        Beam.End = Tracer->GetActorLocation() + Half;
        Beam.Width = Tracer->Width * 100.0f;
        Beam.Lifetime = Tracer->Lifetime;
        if (const UMaterialInstanceDynamic* Material =
                Cast<UMaterialInstanceDynamic>(Tracer->GetBeam()->GetMaterial(0)))
        {
            Material->GetVectorParameterValue(FName(TEXT("Color")), Beam.Color);
        }
        Beams.push_back(Beam);
    }
    return Beams;
}

double AngleDeg(const FVector& A, const FVector& B)
{
    // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN, hence
    // the clamp below. A zero vector normalises to zero and yields 90 degrees.
    const double Cos = FVector::DotProduct(A.GetSafeNormal(), B.GetSafeNormal());
    return std::acos(FMath::Clamp(Cos, -1.0, 1.0)) * 180.0 / PI;
}
