/*
 * Builds a fixed world of a floor slab and box colliders, and places capsules and characters in it
 * to test collision and movement. SetUp starts the map, stores its world and has Build fill it
 * before a test body runs, so the fixture's helpers can use World without checking it. The
 * colliders hang on one actor, which needs its root before AddBoxCollider can attach to it. The
 * arena keeps plain pointers to what it makes and frees none of it.
 */
#include "CollisionArena.h"
#include "CollisionTestTypes.h"

#include "Components/BoxComponent.h"
#include "Components/CapsuleComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"

namespace
{
// The engine cube: 100 units on a side, centred.
UStaticMesh* MakeCubeMesh()
{
    return NewObject<UStaticMesh>(GetTransientPackage());
}

USceneComponent* AddRoot(AActor* Actor, const FVector& Location)
{
    // A plain AActor is spawned without a root and so has no location of its own; the root
    // supplies it.
    USceneComponent* Root = NewObject<USceneComponent>(Actor, FName(TEXT("Root")));
    Actor->SetRootComponent(Root);
    Root->SetWorldLocation(Location);
    Root->RegisterComponent();
    return Root;
}
}

UBoxComponent* AddBoxCollider(AActor* Owner, const FVector& Center, const FVector& HalfExtent)
{
    // Left unnamed so that one owner can hold many boxes, as the wall does.
    UBoxComponent* Box = NewObject<UBoxComponent>(Owner);
    Box->SetCollisionProfileName(FName(TEXT("BlockAll")));
    Box->SetHiddenInGame(true, true);
    Box->AttachToComponent(Owner->GetRootComponent(), FAttachmentTransformRules::KeepRelativeTransform);
    Box->RegisterComponent();
    // Center is in world space and is turned into an offset from the owner, which holds only while
    // the owner's root is neither rotated nor scaled.
    Box->SetRelativeLocation(Center - Owner->GetActorLocation());
    Box->SetBoxExtent(HalfExtent, true);
    return Box;
}

AActor* SpawnCapsuleActor(UWorld* World, const FVector& Location, float Radius, float HalfHeight)
{
    AActor* Actor = World->SpawnActor<AActor>(Location, FRotator::ZeroRotator);
    UCapsuleComponent* Capsule = NewObject<UCapsuleComponent>(Actor, FName(TEXT("Capsule")));
    Capsule->InitCapsuleSize(Radius, HalfHeight);
    Capsule->SetCollisionProfileName(FName(TEXT("Pawn")));
    Actor->SetRootComponent(Capsule);
    Capsule->SetWorldLocation(Location);
    Capsule->RegisterComponent();
    return Actor;
}

void FCollisionArena::Build(UWorld* World)
{
    Floor = World->SpawnActor<AStaticMeshActor>(FVector(0.0, 0.0, -10.0), FRotator::ZeroRotator);
    // Set first, because a component of static mobility may refuse a new mesh or transform at run
    // time.
    Floor->GetStaticMeshComponent()->SetMobility(EComponentMobility::Movable);
    Floor->GetStaticMeshComponent()->SetStaticMesh(MakeCubeMesh());
    // On a cube of 100 units this gives 4000 by 4000 by 20; centred at z -10, its top is at 0.
    Floor->SetActorScale3D(FVector(40.0, 40.0, 0.2));

    Geometry = World->SpawnActor<AActor>(FVector::ZeroVector, FRotator::ZeroRotator);
    AddRoot(Geometry, FVector::ZeroVector);
    for (const double CenterX : {-750.0, -250.0, 250.0, 750.0})
    {
        // Centres 500 apart with half extents of 250 make neighbours touch at x -500, 0 and 500,
        // so a slide along the wall crosses seams. Add appends, so Build should run once per
        // arena.
        Wall.Add(AddBoxCollider(Geometry, FVector(CenterX, WallFaceY + 25.0, 100.0), FVector(250.0, 25.0, 100.0)));
    }
    // Half the height serves as both centre and half extent, which rests the box on z 0: 15 plus
    // or minus 15 is 0 to 30.
    Step = AddBoxCollider(Geometry, FVector(400.0, -200.0, StepTop / 2), FVector(100.0, 100.0, StepTop / 2));
    Block = AddBoxCollider(Geometry, FVector(400.0, -700.0, BlockTop / 2), FVector(100.0, 100.0, BlockTop / 2));
    Ceiling = AddBoxCollider(Geometry, FVector(-600.0, -400.0, CeilingBottom + 25.0), FVector(150.0, 150.0, 25.0));
    Platform = AddBoxCollider(Geometry, FVector(1500.0, -1500.0, PlatformTop / 2), FVector(200.0, 200.0, PlatformTop / 2));
}

void FCollisionArenaTest::SetUp()
{
    ASSERT_TRUE(Harness.IsReady()) << Harness.GetError().ToUtf8();
    ASSERT_TRUE(Harness.StartMap(TEXT("Main")));
    World = Harness.GetWorld();
    ASSERT_NE(World, nullptr);
    Arena.Build(World);
}

ATestCharacter* FCollisionArenaTest::SpawnPlayerCharacter(double X, double Y, double Z)
{
    ATestCharacter* Character = World->SpawnActor<ATestCharacter>(FVector(X, Y, Z), FRotator::ZeroRotator);
    // Null if the spawn fails, in which case the player keeps its present pawn.
    if (Character)
    {
        Harness.GetPlayerController()->Possess(Character);
    }
    return Character;
}

bool FCollisionArenaTest::Overlaps(const AActor* Actor) const
{
    // The actor's root must be a capsule; the cast result is used unchecked.
    const UCapsuleComponent* Capsule = Cast<UCapsuleComponent>(Actor->GetRootComponent());
    FCollisionShape Shape;
    Capsule->GetCollisionShape(Shape);
    FCollisionResponseParams Response;
    Response.CollisionResponse = Capsule->GetCollisionResponseToChannels();
    // Ignores the actor itself, whose own capsule would otherwise be found at this very place.
    const FCollisionQueryParams Params(FName(TEXT("Test")), false, Actor);
    return World->OverlapBlockingTestByChannel(Actor->GetActorLocation(), FQuat::Identity,
                                               Capsule->GetCollisionObjectType(), Shape, Params, Response);
}
