#pragma once

// The SDL window's events as queued input events, and the mouse capture. Only the input router uses it.
#include "CoreMinimal.h"
#include "Input/InputEventQueue.h"

struct SDL_Window;

class FSDLInputSource
{
public:
    struct FPumpResult
    {
        bool bQuitRequested = false;
    };

    void SetWindow(void* InWindow) { ExplicitWindow = static_cast<SDL_Window*>(InWindow); }
    void Reset();

    // Null unless SDL's video is up and there is a window (never under -nullrhi).
    SDL_Window* GetWindow() const;

    // Moves every pending SDL event into the queue. Keys the table cannot name are dropped;
    // when the window loses focus, everything held through it is released.
    FPumpResult Pump(FInputEventQueue& Queue);

    // Relative mode captures and hides the cursor; otherwise it is shown per bShowCursor.
    void SetMouseMode(bool bRelative, bool bShowCursor);

private:
    void PushDown(FInputEventQueue& Queue, FQueuedInputEvent& Event);
    void PushUp(FInputEventQueue& Queue, FQueuedInputEvent& Event);
    void ReleaseAll(FInputEventQueue& Queue);

    SDL_Window* ExplicitWindow = nullptr;
    // What this source pressed and has not released (keys and mouse buttons).
    TArray<FKey> Held;
};
