/*
 * Draws a beam as a stretched cube that thins out as it ages. Spawn puts an actor at the midpoint
 * of the two points, turns its x axis along the line between them and stores the scales that Tick
 * reuses. Tick works out the full scale from Age each frame, so no error builds up, and the actor
 * is removed by its life span or by Tick itself.
 */
#include "ZDTracer.h"

#include "Components/StaticMeshComponent.h"
#include "Engine/World.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Zandrel.h"

namespace
{
constexpr float TracerEdgeGlow = 20.0f;
// The beam thins to this share of its width and no further.
constexpr float MinWidthShare = 0.05f;
// The engine cube is 100 units on a side.
constexpr float CubeScale = 0.01f;
}

AZDTracer::AZDTracer()
{
    PrimaryActorTick.bCanEverTick = true;
    Beam = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("Beam"));
    Beam->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    Beam->SetCastShadow(false);
    RootComponent = Beam;
}

AZDTracer::~AZDTracer() = default;

void AZDTracer::Spawn(UWorld* World, const FVector& Start, const FVector& End, const FLinearColor& Color, float Width,
                      float Lifetime)
{
    if (!World)
    {
        return;
    }
    const FVector Delta = End - Start;
    AZDTracer* Tracer = World->SpawnActor<AZDTracer>((Start + End) / 2.0, Delta.Rotation());
    if (!Tracer)
    {
        return;
    }
    Tracer->Lifetime = Lifetime;
    Tracer->Width = Width * CubeScale;
    Tracer->Length = float(Delta.Size()) * CubeScale;
    Tracer->Beam->SetStaticMesh(GetCubeMesh());
    Tracer->Beam->SetMaterial(0, MakeVoxelMaterial(Tracer, Color, TracerEdgeGlow));
    Tracer->Beam->SetWorldScale3D(FVector(Tracer->Length, Tracer->Width, Tracer->Width));
    // A life span of 0 would mean "forever"; Tick ends such a tracer instead.
    Tracer->SetLifeSpan(Lifetime);
}

void AZDTracer::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    Age += DeltaSeconds;
    // The negated test also catches NaN, so the division below only sees a positive lifetime. With
    // Lifetime 0.09 and Age 0.045 the beam has half its width.
    const bool bNoLife = !(Lifetime > 0.0f);
    const float Share = bNoLife ? MinWidthShare : FMath::Clamp(1.0f - Age / Lifetime, MinWidthShare, 1.0f);
    Beam->SetWorldScale3D(FVector(Length, Width * Share, Width * Share));
    if (bNoLife)
    {
        Destroy();
    }
}
