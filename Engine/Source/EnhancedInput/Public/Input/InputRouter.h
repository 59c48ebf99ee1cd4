#pragma once

// The engine's input stage (IEngineFrameHook::RouteInput, first in every frame). It pumps the
// SDL window's events into FInputEventQueue when a window exists (never under -nullrhi), then
// routes each queued event: to the UI first, then to the local player's input when the player
// controller's input mode allows (game-only: always; game-and-UI: when the UI did not handle
// it; UI-only: never). After the events it runs the player's evaluation, which fires the
// handlers bound on the possessed pawn's UEnhancedInputComponent.
//
// Keys pressed while input does not reach the player, and every key held when the mode leaves
// UI-only, are ignored by the player until released, so the key that closed a menu never acts
// in the game. Key repeats never reach the player.
//
// The Enhanced Input start-up hook registers the router with each engine and makes
// UEnhancedInputComponent the class of the pawns' input components.
#include "CoreMinimal.h"
#include "Engine/Engine.h"
#include "GameFramework/PlayerController.h"
#include "Input/InputEventQueue.h"
#include "Templates/UniquePtr.h"
#include "UObject/WeakObjectPtrTemplates.h"

class APlayerController;
class UEnhancedPlayerInput;
class FSDLInputSource;

// The UI layer's share of the routed events.
class IInputUIHandler
{
public:
    virtual ~IInputUIHandler() = default;
    // True when the UI handled the event. Called for every event in every input mode.
    virtual bool HandleInputEvent(const FQueuedInputEvent& Event) = 0;
};

class FInputRouter : public IEngineFrameHook
{
public:
    // The process's router (game thread only).
    static FInputRouter& Get();

    FInputRouter();
    ~FInputRouter() override;

    // Forgets every held key, the cursor, the queue and any test UI handler: a new engine
    // starts from nothing.
    void Reset();

    // The UI that sees events first: by default (and after SetUIHandler(nullptr)) the Slate
    // application's event processing; tests may install their own.
    void SetUIHandler(IInputUIHandler* Handler);
    IInputUIHandler* GetUIHandler() const { return UIHandler; }

    // The SDL_Window* to pump and to capture the mouse in. Unset, the window of the current GL
    // context is used.
    void SetNativeWindow(void* InWindow);

    // Keys and mouse buttons held, whatever received them (for modifier state and the UI).
    bool IsKeyDown(const FKey& Key) const { return HeldKeys.Contains(Key); }
    FVector2D GetCursorPosition() const { return CursorPosition; }
    // Whether the mouse is captured in relative mode (game-only with a window).
    bool IsRelativeMouseMode() const { return bRelativeMouseMode; }

    // IEngineFrameHook
    void RouteInput(UEngine& Engine, float RealDeltaSeconds) override;
    void OnShutdown(UEngine& Engine) override;

private:
    struct FPlayerTarget
    {
        APlayerController* Controller = nullptr;
        UEnhancedPlayerInput* PlayerInput = nullptr;
    };

    FPlayerTarget FindPlayer(UEngine& Engine) const;
    void NoteInputMode(const FPlayerTarget& Target);
    // A captured (relative-mode) cursor does not move with relative motion.
    void ResolveMouse(UEngine& Engine, FQueuedInputEvent& Event, bool bCaptured);
    void TrackHeldKeys(const FQueuedInputEvent& Event);
    void DeliverToPlayer(const FQueuedInputEvent& Event, UEnhancedPlayerInput* PlayerInput, FInputModeDataBase::EKind Mode,
                         bool bHandledByUI);
    void RunPlayerInput(UEngine& Engine, const FPlayerTarget& Target, float RealDeltaSeconds);
    void ApplyMouseMode(const FPlayerTarget& Target);

    IInputUIHandler* UIHandler = nullptr;
    TUniquePtr<FSDLInputSource> SDLSource;
    TSet<FKey> HeldKeys;
    FVector2D CursorPosition = FVector2D::ZeroVector;
    bool bCursorKnown = false;
    bool bLastModeWasUIOnly = false;
    bool bRelativeMouseMode = false;
    bool bMouseModeApplied = false;
    bool bCursorShown = true;
};
