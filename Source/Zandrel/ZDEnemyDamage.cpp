#include "ZDEnemy.h"

#include "Components/CapsuleComponent.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Components/SceneComponent.h"
#include "Engine/World.h"
#include "Zandrel.h"

void AZDEnemy::EnemyTakeDamage(const FVector& HitPoint, const FVector& Direction, float Damage, float Impact,
                               int32 HitVoxel)
{
    if (LifeState != 1)
    {
        return;
    }
    Flash = 1.0f;
    Squash = 1.0f;
    Health -= Damage;
    if (bUnaware && Health > 0.0f)
    {
        EnemyBecomeAlert(true);
    }
    if (Health <= 0.0f)
    {
        EnemyDie(Direction.GetSafeNormal());
    }
}

void AZDEnemy::EnemyDie(const FVector& Direction)
{
    LifeState = 2;
    StateTime = 0.0f;
    DeathDir = Direction.SizeSquared() < 1e-8 ? FVector::ZeroVector : Direction.GetSafeNormal();
    if (Capsule)
    {
        // Shots and the player pass through the dying body.
        Capsule->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    }
}

void AZDEnemy::EnemyDyingTick(float DeltaTime)
{
    Destroy();
}

bool AZDEnemy::EnemyShotHitTest(const FVector& Start, const FVector& Dir, float MaxDistance, float& OutDistance,
                                int32& OutVoxelIndex) const
{
    return false;
}

FVector AZDEnemy::EnemyLocation() const
{
    const USceneComponent* Root = GetRootComponent();
    return Root ? Root->GetComponentLocation() : FVector::ZeroVector;
}
