#pragma once

// Adds and removes the mapping contexts of a player's input. Changes apply from the next
// evaluation on; the ignore-held-keys option takes effect at once.
#include "CoreMinimal.h"
#include "InputCoreTypes.h"

class UEnhancedPlayerInput;
class UInputAction;
class UInputMappingContext;

struct FModifyContextOptions
{
    // Keys held when the change is made do nothing until they are released (so the key that
    // closed a menu or finished a rebind does not act on the new mappings).
    uint8 bIgnoreAllPressedKeysUntilRelease : 1 = true;
    // Changes always apply at the next evaluation; kept for callers that set it.
    uint8 bForceImmediately : 1 = false;
    uint8 bNotifyUserSettings : 1 = false;
};

class IEnhancedInputSubsystemInterface
{
public:
    virtual ~IEnhancedInputSubsystemInterface() = default;

    virtual UEnhancedPlayerInput* GetPlayerInput() const = 0;

    // Adding a context that is already applied only changes its priority. Higher priorities are
    // evaluated first.
    virtual void AddMappingContext(const UInputMappingContext* MappingContext, int32 Priority,
                                   const FModifyContextOptions& Options = FModifyContextOptions());
    virtual void RemoveMappingContext(const UInputMappingContext* MappingContext,
                                      const FModifyContextOptions& Options = FModifyContextOptions());
    virtual void ClearAllMappings();
    virtual void RequestRebuildControlMappings(const FModifyContextOptions& Options = FModifyContextOptions());

    virtual bool HasMappingContext(const UInputMappingContext* MappingContext) const;
    virtual bool HasMappingContext(const UInputMappingContext* MappingContext, int32& OutFoundPriority) const;
    // The keys the applied contexts map to the action, in evaluation order, without repeats.
    virtual TArray<FKey> QueryKeysMappedToAction(const UInputAction* Action) const;
};
