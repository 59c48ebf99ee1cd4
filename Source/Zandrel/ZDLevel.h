#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "ZDLevel.generated.h"

class UWorld;

// The rooms of the current sector or floor and everything built from them. The game mode
// spawns one per level and asks it to build one of the story floor, a sector or the look test.
UCLASS()
class AZDLevel : public AActor
{
    GENERATED_BODY()

public:
    AZDLevel();
    ~AZDLevel() override;

    void Tick(float DeltaSeconds) override;

    // The world's first level actor; null for a world without one (or no world).
    static AZDLevel* FindLevel(UWorld* World);

    void BuildSector(int32 InSector);
    void BuildFloorOne();
    void BuildLookTest();

    // Where the player starts; the game mode puts its player start here.
    FVector StartPoint = FVector::ZeroVector;
};
