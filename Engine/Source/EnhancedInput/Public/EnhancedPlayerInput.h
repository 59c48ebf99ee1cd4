#pragma once

// The local player's input state and its evaluation: the keys the player holds, this frame's
// mouse motion and wheel, the applied mapping contexts, and each action's value and trigger
// state. The input router feeds it events and runs one evaluation per frame while the input
// mode lets input reach the player; the subsystem owns it.
#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "InputCoreTypes.h"
#include "InputAction.h"
#include "InputActionValue.h"
#include "InputMappingContext.h"
#include "InputTriggers.h"
#include "EnhancedPlayerInput.generated.h"

class UEnhancedInputComponent;

// An action's state as the handlers of one frame see it.
struct FInputActionInstance
{
    FInputActionInstance() = default;
    explicit FInputActionInstance(const UInputAction* InSourceAction);

    const UInputAction* GetSourceAction() const { return SourceAction.Get(); }
    const FInputActionValue& GetValue() const { return Value; }
    // The events of this frame, as a mask of ETriggerEvent bits.
    uint8 GetTriggerEvents() const { return TriggerEvents; }
    bool HasTriggerEvent(ETriggerEvent Event) const { return (TriggerEvents & uint8(Event)) != 0; }
    ETriggerState GetTriggerState() const { return TriggerState; }
    // Seconds since the action last started (0 while it is not triggered).
    float GetElapsedTime() const { return ElapsedTime; }
    float GetTriggeredTime() const { return ElapsedTime; }

private:
    friend class UEnhancedPlayerInput;

    TWeakObjectPtr<const UInputAction> SourceAction;
    FInputActionValue Value;
    uint8 TriggerEvents = 0;
    ETriggerState TriggerState = ETriggerState::None;
    float ElapsedTime = 0.0f;
};

UCLASS()
class UEnhancedPlayerInput : public UObject
{
    GENERATED_BODY()

public:
    // Axis units per count of relative mouse motion, for MouseX, MouseY and Mouse2D (one count
    // is one unit of SDL's relative motion). The wheel axis is one unit per notch.
    static constexpr float MouseCountToAxisUnits = 0.07f;

    // --- Events from the router ---
    // bDeliver is false when the press must not reach the player (UI-only mode, or taken by
    // the UI): the key is then held but ignored until released. A press of a key already
    // held (a repeat) changes nothing.
    void InputKeyDown(const FKey& Key, bool bDeliver);
    void InputKeyUp(const FKey& Key);
    // Counts of relative motion, +X right, +Y toward the user (screen down).
    void InputMouseMotion(const FVector2D& Counts);
    // Notches, > 0 away from the user.
    void InputMouseWheel(float Notches);
    // Every key held now is ignored until its release.
    void IgnoreAllPressedKeysUntilRelease();

    // --- Frame ---
    // Evaluates the applied contexts against this frame's input, then calls the bindings of
    // the components (in stack order, each in binding order) whose event occurred.
    void ProcessInputStack(const TArray<UEnhancedInputComponent*>& InputStack, float DeltaTime, bool bGamePaused);
    // Ends a frame in which input does not reach the player: this frame's presses, motion and
    // wheel are dropped, actions keep their state and nothing fires.
    void DiscardFrameInput();

    // --- Queries ---
    bool IsKeyHeld(const FKey& Key) const;
    bool IsKeyIgnored(const FKey& Key) const;
    // The raw value a key gives this frame (before modifiers): 1 for a held or just-pressed key
    // that is not ignored, the scaled motion for the mouse axes, the notches for the wheel axis.
    FVector GetRawKeyValue(const FKey& Key) const;
    // The action's value and events from the last evaluation (zero/none when never evaluated).
    FInputActionValue GetActionValue(const UInputAction* Action) const;
    const FInputActionInstance* FindActionInstanceData(const UInputAction* Action) const;

    // --- Applied mapping contexts (through IEnhancedInputSubsystemInterface) ---
    void AddAppliedContext(const UInputMappingContext* Context, int32 Priority);
    bool RemoveAppliedContext(const UInputMappingContext* Context);
    void ClearAppliedContexts();
    // False when the context is not applied.
    bool FindAppliedContext(const UInputMappingContext* Context, int32& OutPriority) const;
    // Live contexts, highest priority first (equal priorities in the order they were added).
    TArray<const UInputMappingContext*> GetAppliedContextsByPriority() const;

private:
    struct FKeyState
    {
        bool bHeld = false;
        // Pressed and delivered during this frame, so a press released within the frame still counts once.
        bool bPressedThisFrame = false;
        bool bIgnored = false;
    };

    struct FAppliedContext
    {
        TWeakObjectPtr<const UInputMappingContext> Context;
        int32 Priority = 0;
    };

    void EvaluateActions(float DeltaTime, bool bGamePaused);
    void EndFrame();
    FInputActionInstance& FindOrAddInstance(const UInputAction* Action);

    TMap<FKey, FKeyState> KeyStates;
    FVector2D MouseCounts = FVector2D::ZeroVector;
    float WheelNotches = 0.0f;
    TArray<FAppliedContext> AppliedContexts;
    // One entry per action that was mapped or active; stale actions are dropped.
    TArray<FInputActionInstance> ActionInstances;
};
