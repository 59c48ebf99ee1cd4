/*
 * Builds the default components of placeable actors; the capsule and the mesh component each serve
 * as their actor's root and so carry its transform.
 */
#include "GameFramework/PlayerStart.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/PostProcessVolume.h"
#include "Components/CapsuleComponent.h"
#include "Components/StaticMeshComponent.h"

APlayerStart::APlayerStart()
{
    CapsuleComponent = CreateDefaultSubobject<UCapsuleComponent>(TEXT("CollisionCapsule"));
    // Radius 40 and half height 92 make a capsule 184 units tall.
    CapsuleComponent->InitCapsuleSize(40.0f, 92.0f);
    CapsuleComponent->SetCollisionProfileName(FName(TEXT("Pawn")));
    RootComponent = CapsuleComponent;
}

AStaticMeshActor::AStaticMeshActor()
{
    StaticMeshComponent = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("StaticMeshComponent0"));
    StaticMeshComponent->SetCollisionProfileName(FName(TEXT("BlockAll")));
    StaticMeshComponent->Mobility = EComponentMobility::Static;
    RootComponent = StaticMeshComponent;
}

APostProcessVolume::APostProcessVolume()
{
}
