#pragma once

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "InputComponent.generated.h"

// Receives the player's input for its owner. The class the engine creates for a possessed
// pawn is DefaultInputComponentClass (the Enhanced Input module sets its own at start-up).
UCLASS()
class ENGINE_API UInputComponent : public UActorComponent
{
    GENERATED_BODY()

public:
    UInputComponent();

    int32 Priority = 0;
    uint8 bBlockInput : 1 = false;

    static UClass* DefaultInputComponentClass;
};

// Creates and registers the input component of a possessed pawn.
ENGINE_API UInputComponent* CreatePlayerInputComponentObject(AActor* Owner);
