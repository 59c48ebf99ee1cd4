/*
 * Turns key, mouse and wheel input into action values and fires the bound handlers. The input
 * methods record key states and add up motion between frames; ProcessInputStack then has
 * EvaluateActions merge the mappings of the applied contexts into one instance per action, calls
 * the bindings whose event occurred and ends the frame. Ending the frame clears presses and motion
 * but not held keys, so a frame that skips ProcessInputStack needs DiscardFrameInput, or its input
 * carries over into the next.
 */
#include "EnhancedPlayerInput.h"
#include "EnhancedInputComponent.h"
#include "InputAction.h"
#include "InputMappingContext.h"
#include "InputModifiers.h"

namespace
{
double MouseAxis(double Counts)
{
    return double(float(Counts) * UEnhancedPlayerInput::MouseCountToAxisUnits);
}

// Works on each axis separately. Cumulative adds, so 1 and -1 cancel to 0; otherwise the value
// with the larger magnitude wins with its sign, and on a tie the later one does, so 1 followed by
// -1 gives -1.
void Accumulate(FVector& Combined, const FVector& Value, EInputActionAccumulationBehavior Behavior)
{
    for (int32 Axis = 0; Axis < 3; ++Axis)
    {
        if (Behavior == EInputActionAccumulationBehavior::Cumulative)
        {
            Combined[Axis] += Value[Axis];
        }
        else if (FMath::Abs(Value[Axis]) >= FMath::Abs(Combined[Axis]))
        {
            Combined[Axis] = Value[Axis];
        }
    }
}

// Modifiers run in array order, each on the result of the one before, so reordering them can
// change the value. Null entries are skipped.
FInputActionValue ApplyModifiers(const TArray<TObjectPtr<UInputModifier>>& Modifiers, const UEnhancedPlayerInput* PlayerInput,
                                 FInputActionValue Value, float DeltaTime)
{
    for (UInputModifier* Modifier : Modifiers)
    {
        if (Modifier)
        {
            Value = Modifier->ModifyRaw(PlayerInput, Value, DeltaTime);
        }
    }
    return Value;
}

// The first triggered frame gives Started and Triggered together, later ones Triggered alone, and
// the first frame after them Completed. Staying untriggered gives no event.
uint8 EventsForTransition(ETriggerState Last, ETriggerState Now)
{
    const bool bWas = Last == ETriggerState::Triggered;
    const bool bIs = Now == ETriggerState::Triggered;
    if (bIs)
    {
        return uint8(ETriggerEvent::Triggered) | (bWas ? 0 : uint8(ETriggerEvent::Started));
    }
    return bWas ? uint8(ETriggerEvent::Completed) : 0;
}
}

FInputActionInstance::FInputActionInstance(const UInputAction* InSourceAction)
    : SourceAction(InSourceAction), Value(InSourceAction ? InSourceAction->ValueType : EInputActionValueType::Boolean, FVector::ZeroVector)
{
}

void UEnhancedPlayerInput::InputKeyDown(const FKey& Key, bool bDeliver)
{
    FKeyState& State = KeyStates.FindOrAdd(Key);
    // Repeated downs of a held key are dropped, so they make no new press and do not lift an
    // ignore set by the first one.
    if (State.bHeld)
    {
        return;
    }
    State.bHeld = true;
    State.bIgnored = !bDeliver;
    State.bPressedThisFrame = bDeliver;
}

void UEnhancedPlayerInput::InputKeyUp(const FKey& Key)
{
    if (FKeyState* State = KeyStates.Find(Key))
    {
        // The press flag stays set, so a key that goes down and up within one frame still reads as
        // 1 in that frame's evaluation.
        State->bHeld = false;
        State->bIgnored = false;
    }
}

void UEnhancedPlayerInput::InputMouseMotion(const FVector2D& Counts)
{
    MouseCounts += Counts;
}

void UEnhancedPlayerInput::InputMouseWheel(float Notches)
{
    WheelNotches += Notches;
}

void UEnhancedPlayerInput::IgnoreAllPressedKeysUntilRelease()
{
    for (auto& Pair : KeyStates)
    {
        // A key tapped and already released this frame is not held, so its press still counts.
        if (Pair.Value.bHeld)
        {
            Pair.Value.bIgnored = true;
            Pair.Value.bPressedThisFrame = false;
        }
    }
}

bool UEnhancedPlayerInput::IsKeyHeld(const FKey& Key) const
{
    const FKeyState* State = KeyStates.Find(Key);
    return State && State->bHeld;
}

bool UEnhancedPlayerInput::IsKeyIgnored(const FKey& Key) const
{
    const FKeyState* State = KeyStates.Find(Key);
    return State && State->bIgnored;
}

FVector UEnhancedPlayerInput::GetRawKeyValue(const FKey& Key) const
{
    if (Key == EKeys::MouseX)
    {
        return FVector(MouseAxis(MouseCounts.X), 0.0, 0.0);
    }
    // Screen motion is +Y toward the user; the axes are +Y away from the user.
    if (Key == EKeys::MouseY)
    {
        return FVector(MouseAxis(-MouseCounts.Y), 0.0, 0.0);
    }
    if (Key == EKeys::Mouse2D)
    {
        return FVector(MouseAxis(MouseCounts.X), MouseAxis(-MouseCounts.Y), 0.0);
    }
    if (Key == EKeys::MouseWheelAxis)
    {
        return FVector(double(WheelNotches), 0.0, 0.0);
    }
    const FKeyState* State = KeyStates.Find(Key);
    const bool bActuated = State && !State->bIgnored && (State->bHeld || State->bPressedThisFrame);
    return FVector(bActuated ? 1.0 : 0.0, 0.0, 0.0);
}

// Gives the value of the last evaluation, which stays unchanged while a pause holds the action
// back. An action without an instance gives zero in its own value type.
FInputActionValue UEnhancedPlayerInput::GetActionValue(const UInputAction* Action) const
{
    if (const FInputActionInstance* Instance = FindActionInstanceData(Action))
    {
        return Instance->GetValue();
    }
    return FInputActionValue(Action ? Action->ValueType : EInputActionValueType::Boolean, FVector::ZeroVector);
}

// The pointer leads into ActionInstances, so it must not be kept across a call that adds or
// removes instances.
const FInputActionInstance* UEnhancedPlayerInput::FindActionInstanceData(const UInputAction* Action) const
{
    if (!Action)
    {
        return nullptr;
    }
    for (const FInputActionInstance& Instance : ActionInstances)
    {
        if (Instance.SourceAction.Get() == Action)
        {
            return &Instance;
        }
    }
    return nullptr;
}

FInputActionInstance& UEnhancedPlayerInput::FindOrAddInstance(const UInputAction* Action)
{
    for (FInputActionInstance& Instance : ActionInstances)
    {
        if (Instance.SourceAction.Get() == Action)
        {
            return Instance;
        }
    }
    // Adding may move the array, which invalidates references returned by earlier calls.
    const int32 Index = ActionInstances.Emplace(Action);
    return ActionInstances[Index];
}

void UEnhancedPlayerInput::AddAppliedContext(const UInputMappingContext* Context, int32 Priority)
{
    if (!Context)
    {
        return;
    }
    for (FAppliedContext& Applied : AppliedContexts)
    {
        if (Applied.Context.Get() == Context)
        {
            Applied.Priority = Priority;
            return;
        }
    }
    AppliedContexts.Add(FAppliedContext{TWeakObjectPtr<const UInputMappingContext>(Context), Priority});
}

bool UEnhancedPlayerInput::RemoveAppliedContext(const UInputMappingContext* Context)
{
    return Context && AppliedContexts.RemoveAll([Context](const FAppliedContext& Applied) {
        return Applied.Context.Get() == Context;
    }) > 0;
}

void UEnhancedPlayerInput::ClearAppliedContexts()
{
    AppliedContexts.Reset();
}

bool UEnhancedPlayerInput::FindAppliedContext(const UInputMappingContext* Context, int32& OutPriority) const
{
    for (const FAppliedContext& Applied : AppliedContexts)
    {
        // The null test matters: a destroyed context's weak pointer also yields null and would
        // otherwise match a null argument.
        if (Context && Applied.Context.Get() == Context)
        {
            OutPriority = Applied.Priority;
            return true;
        }
    }
    return false;
}

TArray<const UInputMappingContext*> UEnhancedPlayerInput::GetAppliedContextsByPriority() const
{
    TArray<const FAppliedContext*> Live;
    for (const FAppliedContext& Applied : AppliedContexts)
    {
        if (Applied.Context.IsValid())
        {
            Live.Add(&Applied);
        }
    }
    // The sort is stable, so contexts of equal priority keep the order they were applied in: A at
    // 0, B at 1 and C at 1 give B, C, A.
    Live.StableSort([](const FAppliedContext& A, const FAppliedContext& B) { return A.Priority > B.Priority; });
    TArray<const UInputMappingContext*> Result;
    for (const FAppliedContext* Applied : Live)
    {
        Result.Add(Applied->Context.Get());
    }
    return Result;
}

void UEnhancedPlayerInput::EvaluateActions(float DeltaTime, bool bGamePaused)
{
    // Must come before the sums are sized, since they share their indices with ActionInstances. It
    // also lets the later loop use each action without a null test.
    ActionInstances.RemoveAll([](const FInputActionInstance& Instance) { return !Instance.SourceAction.IsValid(); });

    // Combine every live mapping's modified value into its action, highest-priority context
    // first; a key taken by a consuming action no longer reaches lower contexts.
    TArray<FVector> Combined;
    TArray<bool> bMapped;
    Combined.Init(FVector::ZeroVector, ActionInstances.Num());
    bMapped.Init(false, ActionInstances.Num());
    TSet<FKey> ConsumedKeys;
    for (const UInputMappingContext* Context : GetAppliedContextsByPriority())
    {
        // Held back until the context is finished, so two mappings of one key in the same context
        // both get it; only the contexts after it lose the key.
        TArray<FKey> ConsumedByContext;
        for (const FEnhancedActionKeyMapping& Mapping : Context->GetMappings())
        {
            const UInputAction* Action = Mapping.Action;
            if (!Action || !Mapping.Key.IsValid() || ConsumedKeys.Contains(Mapping.Key))
            {
                continue;
            }
            FInputActionInstance& Instance = FindOrAddInstance(Action);
            const int32 Index = int32(&Instance - ActionInstances.GetData());
            // A new instance is appended at the end, so one added entry brings the sums back in
            // step with the instances.
            if (Index >= Combined.Num())
            {
                Combined.Add(FVector::ZeroVector);
                bMapped.Add(false);
            }
            const FInputActionValue Raw(Action->ValueType, GetRawKeyValue(Mapping.Key));
            const FInputActionValue Modified = ApplyModifiers(Mapping.Modifiers, this, Raw, DeltaTime);
            Accumulate(Combined[Index], Modified.Get<FVector>(), Action->AccumulationBehavior);
            bMapped[Index] = true;
            // The key is taken whether or not it is pressed at the moment.
            if (Action->bConsumeInput)
            {
                ConsumedByContext.Add(Mapping.Key);
            }
        }
        ConsumedKeys.Append(ConsumedByContext);
    }

    // The implicit trigger: triggered while the value is non-zero. An action no longer mapped
    // evaluates to zero, so one that was triggered completes.
    for (int32 Index = 0; Index < ActionInstances.Num(); ++Index)
    {
        FInputActionInstance& Instance = ActionInstances[Index];
        const UInputAction* Action = Instance.SourceAction.Get();
        Instance.TriggerEvents = 0;
        // A held-back action keeps its trigger state, value and elapsed time. If its key is
        // released during the pause, Completed comes with the first evaluation afterwards.
        if (bGamePaused && !Action->bTriggerWhenPaused)
        {
            continue;
        }
        // The action's own modifiers run once on the combined value, after each mapping's
        // modifiers have shaped its share.
        const FInputActionValue Value =
            ApplyModifiers(Action->Modifiers, this, FInputActionValue(Action->ValueType, Combined[Index]), DeltaTime);
        const ETriggerState NewState = Value.IsNonZero() ? ETriggerState::Triggered : ETriggerState::None;
        Instance.TriggerEvents = EventsForTransition(Instance.TriggerState, NewState);
        // Counts from the first triggered frame: with steps of 0.1 it reads 0, 0.1, 0.2. It is
        // already back at 0 when Completed fires. The old trigger state is needed here and for the
        // events, so it is replaced only afterwards.
        Instance.ElapsedTime = NewState == ETriggerState::Triggered
                                   ? (Instance.TriggerState == ETriggerState::Triggered ? Instance.ElapsedTime + DeltaTime : 0.0f)
                                   : 0.0f;
        Instance.TriggerState = NewState;
        Instance.Value = Value;
    }
}

void UEnhancedPlayerInput::ProcessInputStack(const TArray<UEnhancedInputComponent*>& InputStack, float DeltaTime, bool bGamePaused)
{
    EvaluateActions(DeltaTime, bGamePaused);

    // Gathered first, so handlers that rebind, remove components or change mappings do not
    // change what this frame fires.
    TArray<TSharedPtr<FEnhancedInputActionEventBinding>> ToFire;
    TArray<const FInputActionInstance*> ToFireData;
    for (UEnhancedInputComponent* Component : InputStack)
    {
        if (!IsValid(Component))
        {
            continue;
        }
        for (const TSharedPtr<FEnhancedInputActionEventBinding>& Binding : Component->GetActionEventBindings())
        {
            const FInputActionInstance* Instance = FindActionInstanceData(Binding->GetAction());
            if (Instance && Instance->HasTriggerEvent(Binding->GetTriggerEvent()))
            {
                // The shared pointer keeps the binding alive, so it still fires when an earlier
                // handler removes it.
                ToFire.Add(Binding);
                ToFireData.Add(Instance);
            }
        }
    }
    // Copies: a handler may add or drop actions, which moves the instances.
    TArray<FInputActionInstance> Data;
    for (const FInputActionInstance* Instance : ToFireData)
    {
        Data.Add(*Instance);
    }
    // Handlers run in the order of the input stack, then in binding order within a component.
    for (int32 Index = 0; Index < ToFire.Num(); ++Index)
    {
        ToFire[Index]->Execute(Data[Index]);
    }
    // Comes after the handlers, so they can still read this frame's raw mouse motion.
    EndFrame();
}

void UEnhancedPlayerInput::DiscardFrameInput()
{
    // Nothing is evaluated, so actions keep their state and no events fire. Held keys stay held,
    // but a tap that began and ended in this frame is lost.
    EndFrame();
}

void UEnhancedPlayerInput::EndFrame()
{
    for (auto& Pair : KeyStates)
    {
        Pair.Value.bPressedThisFrame = false;
    }
    MouseCounts = FVector2D::ZeroVector;
    WheelNotches = 0.0f;
}
