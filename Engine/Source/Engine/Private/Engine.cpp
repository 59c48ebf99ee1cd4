/*
 * Owns the current world and drives each frame through the registered hooks. Start roots the
 * engine, creates the viewport and game instance, then loads the first map; Tick runs input,
 * tickers, world, camera, drawing, audio and presentation in that order. A map change asked for
 * during a frame waits until the frame ends, because loading destroys the world that the frame is
 * still using. Shutdown ends the world before the hooks and the game instance are told to stop.
 */
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/HUD.h"
#include "Camera/CameraTypes.h"
#include "Containers/Ticker.h"
#include "Misc/App.h"

UEngine* GEngine = nullptr;

namespace
{
// The world never sees a longer frame than this.
constexpr float MaxWorldDeltaSeconds = 0.4f;
// The first frame after a load stands for one nominal frame, not the load time.
constexpr float FirstFrameDeltaSeconds = 1.0f / 60.0f;

// Outlives the frame: when there is no player controller, the hooks get the last view that was
// stored.
FMinimalViewInfo GFrameView;
}

UEngine::UEngine()
{
}

const FMinimalViewInfo& UEngine::GetFrameView() const
{
    return GFrameView;
}

bool UEngine::Start(const FString& FirstMap)
{
    // Set before anything else is created, since code such as UGameInstance::GetGameViewportClient
    // reads GEngine.
    GEngine = this;
    AddToRoot();
    if (!GameViewport)
    {
        GameViewport = NewObject<UGameViewportClient>(this);
    }
    UClass* InstanceClass = GameInstanceClass ? GameInstanceClass : UGameInstance::StaticClass();
    GameInstance = NewObject<UGameInstance>(this, InstanceClass);
    GameInstance->Init();
    LoadMapNow(FirstMap);
    return World != nullptr;
}

// Within a frame only the name is kept, so the last of several requests wins. Outside a frame the
// map loads before this returns.
void UEngine::RequestLoadMap(const FString& MapName)
{
    PendingMap = MapName;
    bHasPendingMap = true;
    if (!bInFrame)
    {
        bHasPendingMap = false;
        LoadMapNow(PendingMap);
    }
}

void UEngine::TearDownWorld(EEndPlayReason::Type Reason)
{
    if (!World)
    {
        return;
    }
    UWorld* OldWorld = World;
    // Hooks hear of the teardown while the world is still whole, before EndPlay and destruction.
    for (IEngineFrameHook* Hook : FrameHooks)
    {
        Hook->OnWorldTeardown(*this, *OldWorld);
    }
    if (GameViewport)
    {
        GameViewport->RemoveAllViewportWidgets();
    }
    OldWorld->EndPlay(Reason);
    if (GameInstance)
    {
        GameInstance->SetWorld(nullptr);
    }
    // Both references are dropped before the object is destroyed, so neither the engine nor the
    // game instance is left pointing at it.
    World = nullptr;
    FUObjectDestroyer::DestroyNow(OldWorld);
    CollectGarbage(RF_NoFlags);
}

void UEngine::LoadMapNow(const FString& MapName)
{
    TearDownWorld(EEndPlayReason::LevelTransition);

    UWorld* NewWorld = NewObject<UWorld>(this, UWorld::StaticClass(), FName(*MapName));
    NewWorld->SetMapName(MapName);
    NewWorld->SetGameInstance(GameInstance);
    // Published before the hooks and the game mode run, so they can already reach the new world.
    World = NewWorld;
    if (GameInstance)
    {
        GameInstance->SetWorld(NewWorld);
    }
    for (IEngineFrameHook* Hook : FrameHooks)
    {
        Hook->OnWorldCreated(*this, *NewWorld);
    }

    UClass* ModeClass = DefaultGameModeClass ? DefaultGameModeClass : AGameModeBase::StaticClass();
    AGameModeBase* GameMode = NewWorld->SpawnActor<AGameModeBase>(ModeClass);
    if (GameMode)
    {
        NewWorld->SetGameMode(GameMode);
        FString Error;
        GameMode->InitGame(MapName, FString(), Error);
        // Login comes before BeginPlay, so the player's controller, pawn and HUD have been spawned
        // when play begins.
        GameMode->Login();
    }
    NewWorld->BeginPlay();
    bFirstFrameAfterLoad = true;
}

void UEngine::Tick(float RealDeltaSeconds)
{
    bInFrame = true;
    ++FrameNumber;
    float Delta = FMath::Clamp(RealDeltaSeconds, 0.0f, MaxWorldDeltaSeconds);
    if (bFirstFrameAfterLoad && !FApp::IsFixedStep())
    {
        // After a 3 second load, 3.0 is clamped to 0.4 and then cut to about 0.0167; a 0.01 frame
        // stays 0.01. Fixed-step runs skip this cut to keep their step.
        Delta = FMath::Min(Delta, FirstFrameDeltaSeconds);
    }
    bFirstFrameAfterLoad = false;
    FApp::SetDeltaTime(double(Delta));

    for (IEngineFrameHook* Hook : FrameHooks)
    {
        Hook->RouteInput(*this, Delta);
    }

    FTSTicker::GetCoreTicker().Tick(Delta);

    if (World)
    {
        World->Tick(Delta);
    }

    // The camera updates after the world has ticked, so the view follows this frame's movement.
    APlayerController* Controller = World ? World->GetFirstPlayerController() : nullptr;
    if (Controller)
    {
        Controller->UpdateCamera(Delta);
        GFrameView = Controller->GetCameraCachePOV();
    }

    if (World)
    {
        for (IEngineFrameHook* Hook : FrameHooks)
        {
            Hook->RenderScene(*this, *World, GFrameView);
        }
        for (IEngineFrameHook* Hook : FrameHooks)
        {
            Hook->RenderHUD(*this, *World, GFrameView);
        }
    }
    for (IEngineFrameHook* Hook : FrameHooks)
    {
        Hook->PaintUI(*this, Delta);
    }
    for (IEngineFrameHook* Hook : FrameHooks)
    {
        Hook->CaptureScreenshots(*this);
    }
    if (World)
    {
        for (IEngineFrameHook* Hook : FrameHooks)
        {
            Hook->UpdateAudio(*this, *World, GFrameView, World->IsPaused());
        }
    }
    for (IEngineFrameHook* Hook : FrameHooks)
    {
        Hook->Present(*this);
    }

    if (World)
    {
        // Destroyed actors are flushed only after the draw and audio hooks have finished with the
        // world.
        World->FlushDestroyedActors();
    }
    bInFrame = false;

    if (bHasPendingMap)
    {
        bHasPendingMap = false;
        LoadMapNow(PendingMap);
    }
}

void UEngine::Shutdown()
{
    TearDownWorld(EEndPlayReason::Quit);
    for (IEngineFrameHook* Hook : FrameHooks)
    {
        Hook->OnShutdown(*this);
    }
    if (GameInstance)
    {
        GameInstance->Shutdown();
    }
}
