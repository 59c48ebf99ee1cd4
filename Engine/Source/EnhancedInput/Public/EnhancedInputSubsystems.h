#pragma once

// The local player's Enhanced Input subsystem (ULocalPlayer::GetSubsystem creates it on first
// ask). It lives as long as the local player, across levels; the contexts it applies are held
// weakly, so a context that dies with its level simply stops applying.
#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "EnhancedInputSubsystemInterface.h"
#include "EnhancedInputSubsystems.generated.h"

class ULocalPlayer;

UCLASS()
class UEnhancedInputLocalPlayerSubsystem : public UObject, public IEnhancedInputSubsystemInterface
{
    GENERATED_BODY()

public:
    UEnhancedInputLocalPlayerSubsystem();

    UEnhancedPlayerInput* GetPlayerInput() const override { return PlayerInput; }
    ULocalPlayer* GetLocalPlayer() const;

private:
    UPROPERTY()
    TObjectPtr<UEnhancedPlayerInput> PlayerInput;
};
