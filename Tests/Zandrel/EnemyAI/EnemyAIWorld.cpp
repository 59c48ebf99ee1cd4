/*
 * Builds the scene around the enemies: one actor that carries the wall boxes, a player that moves
 * only when told to, and a level grid. SpawnPlayer has to come before PlacePlayer, which uses the
 * stored Player unchecked. Step and StepUntil advance the harness by whole frames, so state set
 * between two steps is what the next frame starts from.
 */
#include "EnemyAIWorld.h"

#include "Components/BoxComponent.h"
#include "Components/SceneComponent.h"
#include "Engine/World.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/PlayerController.h"
#include "ZDCharacter.h"
#include "ZDLevel.h"

void EnemyAIWorld::SetUp()
{
    EnemyWorld::SetUp();
    Walls = World()->SpawnActor<AActor>(FVector::ZeroVector, FRotator::ZeroRotator);
    // A plain AActor has no root. This one sits at the origin, so a box's relative location is
    // also its world location.
    USceneComponent* Root = NewObject<USceneComponent>(Walls, FName(TEXT("Root")));
    Walls->SetRootComponent(Root);
    Root->RegisterComponent();
}

AZDCharacter* EnemyAIWorld::SpawnPlayer(double X, double Y)
{
    APlayerController* Controller = Harness.GetPlayerController();
    Player = World()->SpawnActor<AZDCharacter>(FVector(X, Y, 92.0), FRotator::ZeroRotator);
    if (!Player || !Controller)
    {
        ADD_FAILURE() << "no player";
        return nullptr;
    }
    // Read before Possess, which makes Player the controller's pawn; after that the old pawn could
    // no longer be found here and would stay in the world.
    APawn* Default = Controller->GetPawn();
    Controller->Possess(Player);
    if (Default)
    {
        Default->Destroy();
    }
    Player->SetActorTickEnabled(false);
    Player->GetCharacterMovement()->SetComponentTickEnabled(false);
    return Player;
}

void EnemyAIWorld::PlacePlayer(const FVector& Location, const FVector& Velocity)
{
    Player->SetActorLocation(Location);
    // The movement component no longer ticks, so the velocity has to be written by hand.
    Player->GetRootComponent()->ComponentVelocity = Velocity;
}

void EnemyAIWorld::AddWall(const FVector& Min, const FVector& Max)
{
    UBoxComponent* Box = NewObject<UBoxComponent>(Walls);
    Box->SetCollisionProfileName(FName(TEXT("BlockAll")));
    Box->AttachToComponent(Walls->GetRootComponent(), FAttachmentTransformRules::KeepRelativeTransform);
    Box->RegisterComponent();
    // Min (500, -200, 0) and Max (520, 200, 400) give the centre (510, 0, 200) and the half size
    // (10, 200, 200).
    Box->SetRelativeLocation((Min + Max) * 0.5);
    Box->SetBoxExtent((Max - Min) * 0.5, true);
}

AZDLevel* EnemyAIWorld::SpawnLevel(const TArray<FIntRect>& Rooms)
{
    AZDLevel* Level = World()->SpawnActor<AZDLevel>(FVector::ZeroVector, FRotator::ZeroRotator);
    for (int32 Index = 0; Index < Rooms.Num(); ++Index)
    {
        const FIntRect& Room = Rooms[Index];
        Level->AddRoom(FString::Printf(TEXT("ROOM %d"), Index), Room.Min.X, Room.Min.Y, Room.Width(), Room.Height(),
                       0, 30, false);
    }
    Level->BuildGeometry();
    return Level;
}

AZDEnemy* EnemyAIWorld::SpawnActive(EZDEnemyKind Kind, const FVector& FloorPoint, float Yaw)
{
    AZDEnemy* Enemy = SpawnAwake(Kind, FloorPoint);
    if (Enemy)
    {
        Enemy->SetActorRotation(FRotator(0.0f, Yaw, 0.0f));
    }
    return Enemy;
}

AZDEnemy* EnemyAIWorld::SpawnWorker(EZDEnemyKind Kind, const FVector& FloorPoint, uint8 Activity,
                                    const TArray<FVector>& Patrol, const FVector& Focus)
{
    AZDEnemy* Enemy = SpawnAwake(Kind, FloorPoint);
    if (Enemy)
    {
        Enemy->SetUnawareActivity(Activity, Patrol, Focus);
    }
    return Enemy;
}

void EnemyAIWorld::Step(int32 Frames)
{
    Harness.StepFrames(Frames);
}

// Done is asked after each step, so a condition that already holds still costs one frame. The
// limit is rounded to whole frames: 4 s at 1/60 s a step is 240.
double EnemyAIWorld::StepUntil(double Seconds, const TFunction<bool()>& Done)
{
    const int32 Frames = int32(Seconds / Harness.GetStepSeconds() + 0.5);
    for (int32 Frame = 1; Frame <= Frames; ++Frame)
    {
        Step();
        if (Done())
        {
            return Frame * Harness.GetStepSeconds();
        }
    }
    return -1.0;
}

double Dist2D(const FVector& A, const FVector& B)
{
    return FVector::Dist2D(A, B);
}
