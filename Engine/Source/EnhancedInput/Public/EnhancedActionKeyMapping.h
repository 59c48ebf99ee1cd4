#pragma once

// One key of a mapping context bound to an action, with the modifiers its value goes through.
#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "UObject/ObjectPtr.h"
#include "EnhancedActionKeyMapping.generated.h"

class UInputAction;
class UInputModifier;

USTRUCT()
struct FEnhancedActionKeyMapping
{
    GENERATED_BODY()

    FEnhancedActionKeyMapping(const UInputAction* InAction = nullptr, const FKey InKey = EKeys::Invalid)
        : Action(const_cast<UInputAction*>(InAction)), Key(InKey)
    {
    }

    // Applied to the key's value in order, before the action combines it with its other keys.
    UPROPERTY()
    TArray<TObjectPtr<UInputModifier>> Modifiers;

    // Actions are never changed through a mapping; the pointer is non-const for the reflection tables.
    UPROPERTY()
    TObjectPtr<UInputAction> Action;

    UPROPERTY()
    FKey Key;
};
