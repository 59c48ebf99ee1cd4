/*
 * Links a player to its controller and keeps a list of subsystems, looked up by class through
 * typed wrappers over GetSubsystemBase.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "LocalPlayer.generated.h"

class APlayerController;

// The person at the keyboard. Holds per-player subsystems, created on first ask.
UCLASS()
class ENGINE_API ULocalPlayer : public UObject
{
    GENERATED_BODY()

public:
    APlayerController* PlayerController = nullptr;

    UObject* GetSubsystemBase(UClass* SubsystemClass);

    template <class T>
    T* GetSubsystem() { return Cast<T>(GetSubsystemBase(T::StaticClass())); }
    // A null player gives null. The const is cast away because the lookup may have to create the
    // subsystem.
    template <class T>
    static T* GetSubsystem(const ULocalPlayer* LocalPlayer)
    {
        return LocalPlayer ? const_cast<ULocalPlayer*>(LocalPlayer)->GetSubsystem<T>() : nullptr;
    }

private:
    UPROPERTY()
    TArray<TObjectPtr<UObject>> Subsystems;
};
