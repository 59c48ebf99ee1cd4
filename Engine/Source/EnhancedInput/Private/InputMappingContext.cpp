/*
 * Edits a context's list of key mappings. Mapping the same pair twice adds two entries, and
 * unmapping that pair removes both.
 */
#include "InputMappingContext.h"
#include "InputAction.h"

FEnhancedActionKeyMapping& UInputMappingContext::MapKey(const UInputAction* Action, FKey ToKey)
{
    const int32 Index = Mappings.Emplace(Action, ToKey);
    // The reference points into the array, so use it before mappings are added or removed again.
    return Mappings[Index];
}

void UInputMappingContext::UnmapKey(const UInputAction* Action, FKey Key)
{
    Mappings.RemoveAll([Action, &Key](const FEnhancedActionKeyMapping& Mapping) {
        return Mapping.Action == Action && Mapping.Key == Key;
    });
}

void UInputMappingContext::UnmapAllKeysFromAction(const UInputAction* Action)
{
    Mappings.RemoveAll([Action](const FEnhancedActionKeyMapping& Mapping) { return Mapping.Action == Action; });
}

void UInputMappingContext::UnmapAll()
{
    Mappings.Reset();
}
