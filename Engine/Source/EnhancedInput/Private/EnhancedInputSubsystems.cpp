/*
 * Passes mapping context changes and queries on to a UEnhancedPlayerInput, which holds the applied
 * contexts and the key states. The interface methods fetch it through GetPlayerInput each time and
 * do nothing, or report nothing found, when it is null. Adding or removing a context may also
 * silence the keys held at that moment, depending on the options.
 */
#include "EnhancedInputSubsystems.h"
#include "EnhancedPlayerInput.h"
#include "Engine/LocalPlayer.h"
#include "InputMappingContext.h"

UEnhancedInputLocalPlayerSubsystem::UEnhancedInputLocalPlayerSubsystem()
{
    PlayerInput = CreateDefaultSubobject<UEnhancedPlayerInput>(TEXT("EnhancedPlayerInput"));
}

ULocalPlayer* UEnhancedInputLocalPlayerSubsystem::GetLocalPlayer() const
{
    return Cast<ULocalPlayer>(GetOuter());
}

void IEnhancedInputSubsystemInterface::AddMappingContext(const UInputMappingContext* MappingContext, int32 Priority,
                                                         const FModifyContextOptions& Options)
{
    UEnhancedPlayerInput* PlayerInput = GetPlayerInput();
    if (!PlayerInput || !MappingContext)
    {
        return;
    }
    // A context that is already applied just gets the new priority; the options are still acted
    // on.
    PlayerInput->AddAppliedContext(MappingContext, Priority);
    RequestRebuildControlMappings(Options);
}

void IEnhancedInputSubsystemInterface::RemoveMappingContext(const UInputMappingContext* MappingContext,
                                                            const FModifyContextOptions& Options)
{
    UEnhancedPlayerInput* PlayerInput = GetPlayerInput();
    // Removing a context that is not applied leaves the held keys alone, even when the options ask
    // to ignore them.
    if (PlayerInput && PlayerInput->RemoveAppliedContext(MappingContext))
    {
        RequestRebuildControlMappings(Options);
    }
}

void IEnhancedInputSubsystemInterface::ClearAllMappings()
{
    // Takes no options, so held keys are not ignored: one still down acts at once under a context
    // added next.
    if (UEnhancedPlayerInput* PlayerInput = GetPlayerInput())
    {
        PlayerInput->ClearAppliedContexts();
    }
}

void IEnhancedInputSubsystemInterface::RequestRebuildControlMappings(const FModifyContextOptions& Options)
{
    // The mappings are read afresh at every evaluation, so only the held keys need handling.
    UEnhancedPlayerInput* PlayerInput = GetPlayerInput();
    if (PlayerInput && Options.bIgnoreAllPressedKeysUntilRelease)
    {
        PlayerInput->IgnoreAllPressedKeysUntilRelease();
    }
}

bool IEnhancedInputSubsystemInterface::HasMappingContext(const UInputMappingContext* MappingContext) const
{
    int32 Priority = 0;
    return HasMappingContext(MappingContext, Priority);
}

bool IEnhancedInputSubsystemInterface::HasMappingContext(const UInputMappingContext* MappingContext, int32& OutFoundPriority) const
{
    const UEnhancedPlayerInput* PlayerInput = GetPlayerInput();
    return PlayerInput && PlayerInput->FindAppliedContext(MappingContext, OutFoundPriority);
}

TArray<FKey> IEnhancedInputSubsystemInterface::QueryKeysMappedToAction(const UInputAction* Action) const
{
    TArray<FKey> Keys;
    const UEnhancedPlayerInput* PlayerInput = GetPlayerInput();
    if (!PlayerInput || !Action)
    {
        return Keys;
    }
    // Keys come out by falling context priority, and a key mapped twice keeps its first place.
    // Consumption is not considered, so a listed key may be taken by another action in a higher
    // context.
    for (const UInputMappingContext* Context : PlayerInput->GetAppliedContextsByPriority())
    {
        for (const FEnhancedActionKeyMapping& Mapping : Context->GetMappings())
        {
            if (Mapping.Action == Action && Mapping.Key.IsValid())
            {
                Keys.AddUnique(Mapping.Key);
            }
        }
    }
    return Keys;
}
