/*
 * Holds what lasts for a whole run: the local player, and a pointer to the world that SetWorld
 * replaces as levels change.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "GameInstance.generated.h"

class UWorld;
class UGameViewportClient;
class ULocalPlayer;

// Created once per run, before the first level; outlives every level.
UCLASS()
class ENGINE_API UGameInstance : public UObject
{
    GENERATED_BODY()

public:
    UGameInstance();

    virtual void Init();
    virtual void Shutdown();

    UWorld* GetWorld() const override { return World; }
    void SetWorld(UWorld* InWorld) { World = InWorld; }
    UGameViewportClient* GetGameViewportClient() const;
    ULocalPlayer* GetFirstGamePlayer() const { return LocalPlayer; }
    void SetLocalPlayer(ULocalPlayer* InLocalPlayer) { LocalPlayer = InLocalPlayer; }

private:
    // Not a UPROPERTY, unlike LocalPlayer, and null until SetWorld is called, so GetWorld can
    // return null.
    UWorld* World = nullptr;

    UPROPERTY()
    TObjectPtr<ULocalPlayer> LocalPlayer;
};
