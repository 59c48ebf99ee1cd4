#pragma once

// The input component of a possessed pawn: handlers bound to an action's trigger events.
// When a frame's evaluation is done, every binding whose event occurred is called, in binding
// order, with the action's value of that frame. Member-function bindings are skipped once
// their object is gone.
#include "CoreMinimal.h"
#include "Components/InputComponent.h"
#include "Delegates/Delegate.h"
#include "Templates/SharedPointer.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "EnhancedPlayerInput.h"
#include "InputAction.h"
#include "InputActionValue.h"
#include "InputTriggers.h"
#include "EnhancedInputComponent.generated.h"

DECLARE_DELEGATE(FEnhancedInputActionHandlerSignature);
DECLARE_DELEGATE_OneParam(FEnhancedInputActionHandlerValueSignature, const FInputActionValue&);

class FInputBindingHandle
{
public:
    virtual ~FInputBindingHandle() = default;
    uint32 GetHandle() const { return Handle; }

protected:
    FInputBindingHandle();

private:
    uint32 Handle;
};

class FEnhancedInputActionEventBinding : public FInputBindingHandle
{
public:
    FEnhancedInputActionEventBinding(const UInputAction* InAction, ETriggerEvent InTriggerEvent)
        : Action(InAction), TriggerEvent(InTriggerEvent)
    {
    }

    const UInputAction* GetAction() const { return Action.Get(); }
    ETriggerEvent GetTriggerEvent() const { return TriggerEvent; }
    virtual void Execute(const FInputActionInstance& ActionData) const = 0;

private:
    TWeakObjectPtr<const UInputAction> Action;
    ETriggerEvent TriggerEvent;
};

template <typename TSignature>
class TEnhancedInputActionEventDelegateBinding : public FEnhancedInputActionEventBinding
{
public:
    TEnhancedInputActionEventDelegateBinding(const UInputAction* InAction, ETriggerEvent InTriggerEvent, TSignature InDelegate)
        : FEnhancedInputActionEventBinding(InAction, InTriggerEvent), Delegate(MoveTemp(InDelegate))
    {
    }

    void Execute(const FInputActionInstance& ActionData) const override
    {
        if constexpr (std::is_same_v<TSignature, FEnhancedInputActionHandlerSignature>)
        {
            Delegate.ExecuteIfBound();
        }
        else
        {
            Delegate.ExecuteIfBound(ActionData.GetValue());
        }
    }

    TSignature Delegate;
};

UCLASS()
class UEnhancedInputComponent : public UInputComponent
{
    GENERATED_BODY()

    // The member pointer's class is not deduced from it, so a base class's member (such as
    // ACharacter::StopJumping) binds on a derived object.
    template <typename UserClass, typename FuncType>
    using TNonDeducedMethod = typename std::type_identity<FuncType UserClass::*>::type;

public:
    template <class UserClass>
    FEnhancedInputActionEventBinding& BindAction(const UInputAction* Action, ETriggerEvent TriggerEvent, UserClass* Object,
                                                 TNonDeducedMethod<UserClass, void()> Func)
    {
        return AddBinding(Action, TriggerEvent, FEnhancedInputActionHandlerSignature::CreateUObject(Object, Func));
    }

    template <class UserClass>
    FEnhancedInputActionEventBinding& BindAction(const UInputAction* Action, ETriggerEvent TriggerEvent, UserClass* Object,
                                                 TNonDeducedMethod<UserClass, void(const FInputActionValue&)> Func)
    {
        return AddBinding(Action, TriggerEvent, FEnhancedInputActionHandlerValueSignature::CreateUObject(Object, Func));
    }

    // With payload values passed to the handler, e.g. a weapon slot: (..., this, &AMy::SelectSlot, 2).
    template <class UserClass, typename... VarTypes>
        requires(sizeof...(VarTypes) > 0)
    FEnhancedInputActionEventBinding& BindAction(const UInputAction* Action, ETriggerEvent TriggerEvent, UserClass* Object,
                                                 TNonDeducedMethod<UserClass, void(VarTypes...)> Func, VarTypes... Vars)
    {
        return AddBinding(Action, TriggerEvent, FEnhancedInputActionHandlerSignature::CreateUObject(Object, Func, Vars...));
    }

    template <typename FunctorType, typename... VarTypes>
    FEnhancedInputActionEventBinding& BindActionValueLambda(const UInputAction* Action, ETriggerEvent TriggerEvent,
                                                            FunctorType&& Lambda, VarTypes&&... Vars)
    {
        return AddBinding(Action, TriggerEvent,
                          FEnhancedInputActionHandlerValueSignature::CreateLambda(Forward<FunctorType>(Lambda),
                                                                                 Forward<VarTypes>(Vars)...));
    }

    bool RemoveBindingByHandle(uint32 Handle);
    void ClearActionEventBindings();
    bool HasBindings() const { return ActionEventBindings.Num() > 0; }

    const TArray<TSharedPtr<FEnhancedInputActionEventBinding>>& GetActionEventBindings() const { return ActionEventBindings; }

private:
    template <typename TSignature>
    FEnhancedInputActionEventBinding& AddBinding(const UInputAction* Action, ETriggerEvent TriggerEvent, TSignature&& Delegate)
    {
        using FBinding = TEnhancedInputActionEventDelegateBinding<std::decay_t<TSignature>>;
        TSharedPtr<FEnhancedInputActionEventBinding> Binding = MakeShared<FBinding>(Action, TriggerEvent, MoveTemp(Delegate));
        ActionEventBindings.Add(Binding);
        return *Binding;
    }

    // Shared, so a dispatch in progress keeps the bindings it is calling when a handler clears them.
    TArray<TSharedPtr<FEnhancedInputActionEventBinding>> ActionEventBindings;
};
