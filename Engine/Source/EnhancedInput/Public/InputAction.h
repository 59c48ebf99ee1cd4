#pragma once

// An input action: what a key means to the game (move, jump, fire), independent of the key.
#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "InputActionValue.h"
#include "InputAction.generated.h"

class UInputModifier;

// How the values of several keys mapped to one action combine within a frame.
UENUM()
enum class EInputActionAccumulationBehavior : uint8
{
    // Per component, the value of largest magnitude wins (on a tie, the later mapping).
    TakeHighestAbsoluteValue,
    // Per component, the values add.
    Cumulative,
};

UCLASS()
class UInputAction : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY()
    FText ActionDescription;

    // While the game is paused, an action without this flag keeps its state and fires nothing.
    UPROPERTY()
    bool bTriggerWhenPaused = false;

    // A key this action is mapped to no longer reaches actions of lower-priority contexts.
    UPROPERTY()
    bool bConsumeInput = true;

    UPROPERTY()
    EInputActionValueType ValueType = EInputActionValueType::Boolean;

    UPROPERTY()
    EInputActionAccumulationBehavior AccumulationBehavior = EInputActionAccumulationBehavior::TakeHighestAbsoluteValue;

    // Applied, in order, to the combined value of all the action's mappings.
    UPROPERTY()
    TArray<TObjectPtr<UInputModifier>> Modifiers;
};
