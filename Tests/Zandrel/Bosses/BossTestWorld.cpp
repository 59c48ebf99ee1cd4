/*
 * Sets up the scenes in which the boss tests run: a possessed player, bosses that stand still
 * until a test calls their attack, rooms, walls and a count of debris. SpawnReadyFanBoy builds on
 * SpawnBoss, which switches the actor's tick off so that timers move only by the time step a test
 * passes in. Player and Level are kept as shared state for the tests to use.
 */
#include "BossTestWorld.h"

#include "Components/BoxComponent.h"
#include "Components/SceneComponent.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "ZDCharacter.h"
#include "ZDDebrisSystem.h"
#include "ZDLevel.h"

AZDCharacter* BossWorld::SpawnPlayer(const FVector& Location)
{
    FActorSpawnParameters Params;
    // Spawns even where the capsule would overlap something, so the placement cannot make the
    // spawn fail.
    Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
    Player = World()->SpawnActor<AZDCharacter>(Location, FRotator::ZeroRotator, Params);
    EXPECT_NE(Player, nullptr);
    if (Player)
    {
        if (APlayerController* Controller = Harness.GetPlayerController())
        {
            Controller->Possess(Player);
        }
        Player->SetActorLocation(Location);
    }
    return Player;
}

AZDEnemy* BossWorld::SpawnBoss(EZDEnemyKind Kind, const FVector& FloorPoint)
{
    AZDEnemy* Boss = SpawnAwake(Kind, FloorPoint);
    if (Boss)
    {
        Boss->SetActorTickEnabled(false);
        Boss->SetActorRotation(FRotator::ZeroRotator);
    }
    return Boss;
}

AZDEnemy* BossWorld::SpawnReadyFanBoy(bool bLow)
{
    AZDEnemy* Fan = SpawnBoss(EZDEnemyKind::FanBoy);
    if (Fan)
    {
        if (bLow)
        {
            // 40% of full health, clearly under the half that counts as low.
            Fan->Health = 0.4f * Fan->MaxHealth;
        }
        Fan->AttackTimer = 0.0f;
    }
    return Fan;
}

int32 BossWorld::AddLevelRoom(int32 X, int32 Y, int32 W, int32 H)
{
    // The level is created on the first call; later calls add rooms to the same one.
    if (!Level)
    {
        Level = World()->SpawnActor<AZDLevel>(FVector::ZeroVector, FRotator::ZeroRotator);
        EXPECT_NE(Level, nullptr);
        if (!Level)
        {
            return -1;
        }
        Level->SetActorTickEnabled(false);
    }
    return Level->AddRoom(TEXT("THE CORE"), X, Y, W, H, 0, 6, false);
}

void BossWorld::AddWall(const FVector& Min, const FVector& Max)
{
    AActor* Wall = World()->SpawnActor<AActor>(FVector::ZeroVector, FRotator::ZeroRotator);
    ASSERT_NE(Wall, nullptr);
    // A plain AActor has no root component, so the box needs one to attach to.
    USceneComponent* Root = NewObject<USceneComponent>(Wall, FName(TEXT("Root")));
    Wall->SetRootComponent(Root);
    Root->RegisterComponent();
    UBoxComponent* Box = NewObject<UBoxComponent>(Wall);
    Box->SetCollisionProfileName(FName(TEXT("BlockAll")));
    Box->AttachToComponent(Root, FAttachmentTransformRules::KeepRelativeTransform);
    Box->RegisterComponent();
    // Centre and half size: from X 600 to 650 gives a centre of 625 and an extent of 25.
    Box->SetRelativeLocation((Min + Max) * 0.5);
    Box->SetBoxExtent((Max - Min) * 0.5, true);
}

int32 BossWorld::CountDebrisPieces() const
{
    const AZDDebrisSystem* Debris = AZDDebrisSystem::Get(World());
    int32 Count = 0;
    if (Debris)
    {
        for (const TArray<FZDDebrisPiece>& Pieces : Debris->GetGroupPieces())
        {
            Count += Pieces.Num();
        }
    }
    return Count;
}
