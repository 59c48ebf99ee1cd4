/*
 * Builds a fresh arena of colliders around a started map for each test and turns calls such as
 * Press and Tap into events on the engine's input queue. SetUp must succeed before SpawnPlayer,
 * which places, possesses and settles the character that the speed reading then relies on. Queued
 * input does nothing until a frame is stepped.
 */
#include "PlayerArena.h"

#include "Audio/EngineAudio.h"
#include "Components/BoxComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/PlayerController.h"
#include "Input/InputEventQueue.h"
#include "ZDCharacter.h"
#include "ZDGameInstance.h"

namespace
{
// Takes opposite corners and converts them to a centre and half extents: (300, -300, 0) to (500,
// -100, 30) becomes centre (400, -200, 15) and extent (100, 100, 15). Owner needs its root
// component first, and the corners are world coordinates only because that root sits at the
// origin.
void AddBox(AActor* Owner, const FVector& Min, const FVector& Max)
{
    UBoxComponent* Box = NewObject<UBoxComponent>(Owner);
    Box->SetCollisionProfileName(FName(TEXT("BlockAll")));
    Box->SetHiddenInGame(true, true);
    Box->AttachToComponent(Owner->GetRootComponent(), FAttachmentTransformRules::KeepRelativeTransform);
    Box->RegisterComponent();
    Box->SetRelativeLocation((Min + Max) * 0.5);
    Box->SetBoxExtent((Max - Min) * 0.5, true);
}
}

void FPlayerArenaTest::SetUp()
{
    Audio = FEngineAudio::InstallRecordingDevice();
    ASSERT_TRUE(Harness.IsReady()) << Harness.GetError().ToUtf8();
    ASSERT_TRUE(Harness.StartMap(TEXT("Main"), nullptr, UZDGameInstance::StaticClass()));
    World = Harness.GetWorld();
    ASSERT_NE(World, nullptr);
    ASSERT_NE(Instance(), nullptr);

    AStaticMeshActor* Floor = World->SpawnActor<AStaticMeshActor>(FVector(0.0, 0.0, -10.0), FRotator::ZeroRotator);
    // A component with static mobility refuses a new mesh once play has begun, so this comes
    // before SetStaticMesh.
    Floor->GetStaticMeshComponent()->SetMobility(EComponentMobility::Movable);
    Floor->GetStaticMeshComponent()->SetStaticMesh(NewObject<UStaticMesh>(GetTransientPackage()));
    Floor->SetActorScale3D(FVector(40.0, 40.0, 0.2));

    AActor* Geometry = World->SpawnActor<AActor>(FVector::ZeroVector, FRotator::ZeroRotator);
    USceneComponent* Root = NewObject<USceneComponent>(Geometry, FName(TEXT("Root")));
    Geometry->SetRootComponent(Root);
    Root->RegisterComponent();
    for (const double X : {-1000.0, -500.0, 0.0, 500.0})
    {
        AddBox(Geometry, FVector(X, 500.0, 0.0), FVector(X + 500.0, 550.0, 200.0));
    }
    AddBox(Geometry, FVector(300.0, -300.0, 0.0), FVector(500.0, -100.0, 30.0));
    AddBox(Geometry, FVector(300.0, -800.0, 0.0), FVector(500.0, -600.0, 60.0));
    AddBox(Geometry, FVector(-750.0, -550.0, 150.0), FVector(-450.0, -250.0, 200.0));
    AddBox(Geometry, FVector(1300.0, -1700.0, 0.0), FVector(1700.0, -1300.0, 200.0));
}

void FPlayerArenaTest::TearDown()
{
    // The queue is shared by the whole process, so a key left down here would reach the next test.
    FInputEventQueue::Get().Reset();
}

AZDCharacter* FPlayerArenaTest::SpawnPlayer(double X, double Y, double Z)
{
    APlayerController* Controller = Harness.GetPlayerController();
    Player = World->SpawnActor<AZDCharacter>(FVector(X, Y, Z), FRotator::ZeroRotator);
    if (!Player || !Controller)
    {
        return nullptr;
    }
    Controller->Possess(Player);
    Controller->SetControlRotation(FRotator::ZeroRotator);
    Player->PawnClientRestart();
    Step(20);
    return Player;
}

void FPlayerArenaTest::Press(const FKey& Key)
{
    FInputEventQueue::Get().PushKeyDown(Key);
}

void FPlayerArenaTest::Release(const FKey& Key)
{
    FInputEventQueue::Get().PushKeyUp(Key);
}

// Down and up get a frame each, so values read after a Tap are two frames past the press.
void FPlayerArenaTest::Tap(const FKey& Key)
{
    Press(Key);
    Step();
    Release(Key);
    Step();
}

void FPlayerArenaTest::MouseMove(double X, double Y)
{
    FInputEventQueue::Get().PushMouseMoveRelative(FVector2D(X, Y));
}

double FPlayerArenaTest::HorizontalSpeed() const
{
    const FVector V = Player->GetCharacterMovement()->Velocity;
    return FVector(V.X, V.Y, 0.0).Size();
}

UZDGameInstance* FPlayerArenaTest::Instance() const
{
    return Cast<UZDGameInstance>(Harness.GetGameInstance());
}
