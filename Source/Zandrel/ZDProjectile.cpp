#include "ZDProjectile.h"

#include "Components/StaticMeshComponent.h"
#include "Engine/World.h"

AZDProjectile::AZDProjectile()
{
    PrimaryActorTick.bCanEverTick = true;
    Mesh = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("Mesh"));
    Mesh->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    Mesh->SetCastShadow(false);
    RootComponent = Mesh;
}

AZDProjectile::~AZDProjectile() = default;

AZDProjectile* AZDProjectile::SpawnProjectile(UWorld* World, const FZDProjectileParams& InParams,
                                              const FVector& Location, const FVector& InVelocity,
                                              AActor* InInstigator)
{
    // Nothing flies yet.
    return nullptr;
}

void AZDProjectile::Tick(float DeltaSeconds)
{
    AActor::Tick(DeltaSeconds);
}

void AZDProjectile::ProjectileEnd(const FVector& Point, const FVector& Normal)
{
    Destroy();
}
