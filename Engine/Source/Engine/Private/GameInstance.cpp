/*
 * Gives access to the viewport through GEngine and creates local player subsystems on first
 * request.
 */
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/Engine.h"

UGameInstance::UGameInstance()
{
}

void UGameInstance::Init()
{
}

void UGameInstance::Shutdown()
{
}

UGameViewportClient* UGameInstance::GetGameViewportClient() const
{
    return GEngine ? GEngine->GameViewport : nullptr;
}

UObject* ULocalPlayer::GetSubsystemBase(UClass* SubsystemClass)
{
    if (!SubsystemClass)
    {
        return nullptr;
    }
    for (UObject* Subsystem : Subsystems)
    {
        // Matches the exact class: asking for a base class does not find a derived subsystem but
        // creates a separate object.
        if (Subsystem && Subsystem->GetClass() == SubsystemClass)
        {
            return Subsystem;
        }
    }
    UObject* Created = NewObject<UObject>(this, SubsystemClass);
    Subsystems.Add(Created);
    return Created;
}
