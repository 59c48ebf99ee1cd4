#pragma once

// A set of key-to-action mappings that the local player's subsystem applies as one unit.
#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "EnhancedActionKeyMapping.h"
#include "InputMappingContext.generated.h"

UCLASS()
class UInputMappingContext : public UObject
{
    GENERATED_BODY()

public:
    // Appends a mapping; the reference stays valid until the next change of the mappings.
    FEnhancedActionKeyMapping& MapKey(const UInputAction* Action, FKey ToKey);
    void UnmapKey(const UInputAction* Action, FKey Key);
    void UnmapAllKeysFromAction(const UInputAction* Action);
    void UnmapAll();

    const TArray<FEnhancedActionKeyMapping>& GetMappings() const { return Mappings; }
    FEnhancedActionKeyMapping& GetMapping(int32 Index) { return Mappings[Index]; }

    UPROPERTY()
    FText ContextDescription;

protected:
    UPROPERTY()
    TArray<FEnhancedActionKeyMapping> Mappings;
};
