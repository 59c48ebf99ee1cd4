#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "ZDDebrisSystem.generated.h"

class UInstancedStaticMeshComponent;
class UWorld;

// One flying voxel cube.
struct FZDDebrisPiece
{
    FVector Position = FVector::ZeroVector;
    FVector Velocity = FVector::ZeroVector;
    FQuat Rotation = FQuat::Identity;
    FVector SpinAxis = FVector(0.0, 0.0, 1.0);
    float SpinSpeed = 0.0f;
    float Age = 0.0f;
    float Lifetime = 0.0f;
    float Size = 0.0f;
};

// The one debris actor of a world: simulates flying voxel cubes and draws each colour group as
// one instanced cube mesh whose transforms are rewritten every frame.
UCLASS()
class AZDDebrisSystem : public AActor
{
    GENERATED_BODY()

public:
    AZDDebrisSystem();
    ~AZDDebrisSystem() override;

    // The world's debris system, spawned at the origin when there is none; null without a world.
    static AZDDebrisSystem* Get(UWorld* World);

    void Spawn(const FVector& Position, const FVector& Velocity, float Size, const FLinearColor& Color);

    // Finds or creates the group of the colour quantised to 8 bits a channel.
    int32 GetGroup(const FLinearColor& Color);

    void Tick(float DeltaSeconds) override;

    const TArray<TObjectPtr<UInstancedStaticMeshComponent>>& GetGroups() const { return Groups; }
    const TArray<FColor>& GetGroupKeys() const { return GroupKeys; }
    const TArray<TArray<FZDDebrisPiece>>& GetGroupPieces() const { return GroupPieces; }

private:
    void TickGroup(int32 GroupIndex, float Dt);

    UPROPERTY(Instanced)
    TArray<TObjectPtr<UInstancedStaticMeshComponent>> Groups;

    TArray<FColor> GroupKeys;
    TArray<TArray<FZDDebrisPiece>> GroupPieces;

    // Scratch instance transforms, reused by every tick.
    TArray<FTransform> Transforms;
};
