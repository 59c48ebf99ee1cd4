/*
 * Marks a spot where a player can start, with a tag to tell starts apart and a capsule component.
 */
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "PlayerStart.generated.h"

class UCapsuleComponent;

UCLASS()
class ENGINE_API APlayerStart : public AActor
{
    GENERATED_BODY()

public:
    APlayerStart();

    FName PlayerStartTag;
    UCapsuleComponent* GetCapsuleComponent() const { return CapsuleComponent; }

private:
    UPROPERTY()
    TObjectPtr<UCapsuleComponent> CapsuleComponent;
};
