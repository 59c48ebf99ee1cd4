#pragma once

// The one stream of keyboard, text and mouse events the engine routes each frame. The SDL
// pump appends what the window receives; tests and scripted input append the same events by
// hand. At the start of each frame the input router takes every queued event, in order, and
// routes it (UI first, then the player's input when the input mode allows).
#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "Math/Vector2D.h"

enum class EInputEventKind : uint8
{
    KeyDown,
    KeyUp,
    // Text typed: one event per code point, separate from the key events.
    Char,
    MouseMove,
    MouseButtonDown,
    MouseButtonUp,
    MouseWheel,
};

struct FQueuedInputEvent
{
    EInputEventKind Kind = EInputEventKind::KeyDown;
    // Keys and mouse buttons.
    FKey Key;
    // KeyDown: the key's auto-repeat, which the UI may act on and the player's input never does.
    bool bIsRepeat = false;
    // Char: the code point typed. KeyDown/KeyUp: the key's character (upper-case for letters),
    // 0 when it has none; filled in by the router when left 0.
    uint32 CharacterCode = 0;
    // KeyDown/KeyUp: the SDL keycode; filled in by the router when left 0.
    int32 KeyCode = 0;

    // MouseMove: which of Position (viewport pixels) and Delta (counts: +X right, +Y toward the
    // user, i.e. screen down) the source gave. The router works out the other: an absolute move
    // has the difference to the last position as its delta, a relative one moves the cursor by
    // its delta, kept inside the viewport.
    bool bHasPosition = false;
    bool bHasDelta = false;
    FVector2D Position = FVector2D::ZeroVector;
    FVector2D Delta = FVector2D::ZeroVector;

    // MouseWheel: notches, > 0 away from the user.
    float WheelDelta = 0.0f;

    // Set by the router before routing: the cursor position (every mouse event) and the delta
    // (MouseMove).
    FVector2D CursorPosition = FVector2D::ZeroVector;
};

class FInputEventQueue
{
public:
    // The process's queue (game thread only).
    static FInputEventQueue& Get();

    // Events for keys the key table cannot name are dropped, as the SDL pump drops them.
    void Push(const FQueuedInputEvent& Event);

    void PushKeyDown(const FKey& Key, bool bIsRepeat = false);
    void PushKeyUp(const FKey& Key);
    // One Char event per code point of Text.
    void PushText(const FString& Text);
    void PushChar(uint32 CodePoint);
    void PushMouseMoveRelative(const FVector2D& Counts);
    void PushMouseMoveAbsolute(const FVector2D& Position);
    void PushMouseButtonDown(const FKey& Button);
    void PushMouseButtonUp(const FKey& Button);
    void PushMouseWheel(float Notches);

    int32 Num() const { return Events.Num(); }
    bool IsEmpty() const { return Events.Num() == 0; }
    // Takes every queued event, oldest first.
    TArray<FQueuedInputEvent> TakeAll();
    void Reset() { Events.Reset(); }

private:
    TArray<FQueuedInputEvent> Events;
};
