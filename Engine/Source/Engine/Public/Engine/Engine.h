#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Engine/EngineTypes.h"
#include "UnrealClient.h"
#include "Engine.generated.h"

class UWorld;
class UGameInstance;
class UGameViewportClient;
class UEngine;
struct FMinimalViewInfo;

// One stage of the frame a backend takes part in (input, renderer, UI, audio). The engine
// calls every registered hook at each stage, in registration order.
class IEngineFrameHook
{
public:
    virtual ~IEngineFrameHook() = default;
    // Poll and route input events (UI first, then the player's input when the mode allows).
    virtual void RouteInput(UEngine& Engine, float RealDeltaSeconds) {}
    // Draw the world from the frame's view.
    virtual void RenderScene(UEngine& Engine, UWorld& World, const FMinimalViewInfo& View) {}
    // Draw the HUD (the engine calls the HUD's DrawHUD through the canvas this hook provides).
    virtual void RenderHUD(UEngine& Engine, UWorld& World, const FMinimalViewInfo& View) {}
    // Paint the viewport's widgets.
    virtual void PaintUI(UEngine& Engine, float RealDeltaSeconds) {}
    // Write requested screenshots of the frame just drawn.
    virtual void CaptureScreenshots(UEngine& Engine) {}
    virtual void UpdateAudio(UEngine& Engine, UWorld& World, const FMinimalViewInfo& View, bool bPaused) {}
    virtual void Present(UEngine& Engine) {}
    // Before a world's actors end play and after it is gone.
    virtual void OnWorldTeardown(UEngine& Engine, UWorld& World) {}
    virtual void OnWorldCreated(UEngine& Engine, UWorld& World) {}
    // Before the process ends.
    virtual void OnShutdown(UEngine& Engine) {}
};

// The engine: owns the game instance, the viewport and the current world; runs the frame.
// GEngine is the one instance of the process.
UCLASS()
class ENGINE_API UEngine : public UObject
{
    GENERATED_BODY()

public:
    UEngine();

    // Creates the game instance (the configured class), runs its Init and loads the first map.
    bool Start(const FString& FirstMap);
    // Runs one frame with the given real (undilated) delta.
    void Tick(float RealDeltaSeconds);
    // Loads a map by name (the current one is torn down first). Deferred when asked during a
    // frame: the last request of the frame wins and happens at the frame's end.
    void RequestLoadMap(const FString& MapName);
    void RequestQuit() { bQuitRequested = true; }
    bool IsQuitRequested() const { return bQuitRequested; }
    // Ends the current world and the game instance.
    void Shutdown();

    void AddFrameHook(IEngineFrameHook* Hook) { FrameHooks.Add(Hook); }
    void RemoveFrameHook(IEngineFrameHook* Hook) { FrameHooks.Remove(Hook); }

    UWorld* GetCurrentWorld() const { return World; }
    UGameInstance* GetGameInstance() const { return GameInstance; }

    UClass* GameInstanceClass = nullptr;
    UClass* DefaultGameModeClass = nullptr;

    UPROPERTY()
    TObjectPtr<UGameViewportClient> GameViewport;

    // The frame's point of view (after the player's camera update).
    const FMinimalViewInfo& GetFrameView() const;
    uint64 GetFrameNumber() const { return FrameNumber; }
    bool IsInFrame() const { return bInFrame; }
    const FString& GetPendingMapName() const { return PendingMap; }

private:
    void LoadMapNow(const FString& MapName);
    void TearDownWorld(EEndPlayReason::Type Reason);

    UPROPERTY()
    TObjectPtr<UGameInstance> GameInstance;

    UPROPERTY()
    TObjectPtr<UWorld> World;

    TArray<IEngineFrameHook*> FrameHooks;
    FString PendingMap;
    bool bHasPendingMap = false;
    bool bQuitRequested = false;
    bool bInFrame = false;
    bool bFirstFrameAfterLoad = false;
    uint64 FrameNumber = 0;
};

extern ENGINE_API UEngine* GEngine;
