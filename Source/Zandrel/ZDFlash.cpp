/*
 * Shows a brief cube effect that needs no care from its caller. Spawn creates the actor, then
 * fills in its sizes, glow and spin and gives it a material instance of its own, so fading one
 * flash leaves others alone. Tick derives size and glow afresh from Age over Lifetime. The actor's
 * life span normally removes it.
 */
#include "ZDFlash.h"

#include "Components/StaticMeshComponent.h"
#include "Engine/World.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Zandrel.h"

#include <cstdlib>

namespace
{
constexpr float FlashEdgeGlow = 10.0f;
constexpr float BrightGlow = 2.5f;
constexpr float DimGlow = 0.05f;
constexpr float MaxSpinRate = 200.0f;
// The engine cube is 100 units on a side.
constexpr float CubeScale = 0.01f;
}

AZDFlash::AZDFlash()
{
    PrimaryActorTick.bCanEverTick = true;
    Mesh = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("Mesh"));
    Mesh->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    Mesh->SetCastShadow(false);
    RootComponent = Mesh;
}

AZDFlash::~AZDFlash() = default;

AZDFlash* AZDFlash::Spawn(UWorld* World, const FVector& Location, const FLinearColor& Color, float StartSize,
                          float EndSize, float Lifetime, bool bBright)
{
    if (!World)
    {
        return nullptr;
    }
    const float Yaw = 90.0f * ZDRandUnit();
    const float Pitch = 90.0f * ZDRandUnit();
    FActorSpawnParameters Params;
    // Without this the engine could refuse or shift a flash that starts inside a wall or an enemy.
    Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
    AZDFlash* Flash = World->SpawnActor<AZDFlash>(Location, FRotator(Pitch, Yaw, 0.0f), Params);
    if (!Flash)
    {
        return nullptr;
    }

    Flash->Lifetime = Lifetime;
    Flash->StartSize = StartSize;
    Flash->EndSize = EndSize;
    Flash->Glow = bBright ? BrightGlow : DimGlow;
    // Maps a random number from 0 to 1 onto -200 to 200 degrees a second: 0.75 gives 100.
    const float YawRate = 2.0f * MaxSpinRate * ZDRandUnit() - MaxSpinRate;
    const float PitchRate = 2.0f * MaxSpinRate * ZDRandUnit() - MaxSpinRate;
    Flash->SpinRate = FRotator(PitchRate, YawRate, 0.0f);

    Flash->Mesh->SetStaticMesh(GetCubeMesh());
    Flash->MID = MakeVoxelMaterial(Flash, Color, FlashEdgeGlow);
    if (Flash->MID)
    {
        Flash->MID->SetScalarParameterValue(FName(TEXT("FillGlow")), Flash->Glow);
    }
    Flash->Mesh->SetMaterial(0, Flash->MID);
    Flash->Mesh->SetWorldScale3D(FVector(StartSize * CubeScale));
    // A life span of 0 would mean "forever"; Tick ends such a flash instead.
    Flash->SetLifeSpan(Lifetime);
    return Flash;
}

void AZDFlash::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    Age += DeltaSeconds;
    // Written as a negation so that NaN also counts as no life, which keeps the division below
    // away from zero.
    const bool bNoLife = !(Lifetime > 0.0f);
    const float T = bNoLife ? 1.0f : FMath::Clamp(Age / Lifetime, 0.0f, 1.0f);
    // Halfway through, Fade is 0.25, so the glow is down to a quarter and the cube has done three
    // quarters of its growth: from 4 to 14 it measures 11.5.
    const float Fade = (1.0f - T) * (1.0f - T);
    const float Edge = StartSize + (EndSize - StartSize) * (1.0f - Fade);
    Mesh->SetWorldScale3D(FVector(Edge * CubeScale));
    AddActorWorldRotation(SpinRate * DeltaSeconds);
    if (MID)
    {
        MID->SetScalarParameterValue(FName(TEXT("FillGlow")), Fade * Glow);
        MID->SetScalarParameterValue(FName(TEXT("EdgeGlow")), Fade * FlashEdgeGlow);
    }
    if (bNoLife)
    {
        Destroy();
    }
}
