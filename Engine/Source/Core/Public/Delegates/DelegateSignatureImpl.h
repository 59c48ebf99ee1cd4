/*
 * Wraps a callable, its owner policy and its payload in one heap-allocated binding and calls it
 * through the signature's virtual interface, so delegates of one signature share a type whatever
 * they call. The Create functions differ in the owner policy they choose and meet in MakeBinding;
 * each Bind function assigns the result of its Create counterpart. Queries and calls go through
 * the one shared pointer, Instance. Execute requires a bound delegate with a usable owner, while
 * ExecuteIfBound turns either failure into false.
 */
#pragma once

// TDelegate<R(Args...)>: one binding, created by the Create* functions or set by Bind*.
// Payload values given after the callable are passed after the call's own arguments.
// Copies of a delegate share one binding (a mutable lambda's state included), which makes
// copying cheap; a call holds its binding, so a handler may rebind or unbind the very
// delegate that is calling it.
#include "CoreTypes.h"
#include "Delegates/DelegateInstancesImpl.h"
#include "Delegates/IDelegateInstance.h"
#include "Templates/SharedPointer.h"
#include "Templates/UnrealTemplate.h"

#include <cstddef>
#include <type_traits>

// Left undefined, so a type argument that is not a function signature fails to compile.
template <typename FuncType>
class TDelegate;

template <typename R, typename... ArgTypes>
class TDelegate<R(ArgTypes...)>
{
    using FInstance = IBaseDelegateInstance<R(ArgTypes...)>;

    // Tests the functor and payload as decayed lvalues because the binding stores copies and
    // passes those same copies on each call. A functor that takes a payload value by rvalue
    // reference is therefore rejected.
    template <typename FunctorType, typename... VarTypes>
    static constexpr bool bCanCallFunctor =
        std::is_invocable_r_v<R, std::decay_t<FunctorType>&, ArgTypes..., std::decay_t<VarTypes>&...>;

    // The member-function test is needed because std::invoke also accepts pointers to data
    // members.
    template <typename UserClass, typename MethodType, typename... VarTypes>
    static constexpr bool bCanCallMember =
        std::is_member_function_pointer_v<MethodType> &&
        std::is_invocable_r_v<R, MethodType, UserClass*, ArgTypes..., std::decay_t<VarTypes>&...>;

    // Runs overload resolution on MakeSPOwner without evaluating it, so the owner type named here
    // matches the one the Create functions obtain from the real call.
    template <typename ObjectType>
    using TSPOwnerFor = decltype(DelegatePrivate::MakeSPOwner(std::declval<const ObjectType&>()));

public:
    using RetValType = R;

    // The member-function shapes a delegate of this signature binds, with payload types.
    template <typename UserClass, typename... VarTypes>
    using TMethodPtr = R (UserClass::*)(ArgTypes..., VarTypes...);
    template <typename UserClass, typename... VarTypes>
    using TConstMethodPtr = R (UserClass::*)(ArgTypes..., VarTypes...) const;

    TDelegate() = default;
    // Implicit, so assigning nullptr to a delegate unbinds it.
    TDelegate(std::nullptr_t) {}

    // Accepts only functions and function pointers; function objects, captureless lambdas
    // included, go through CreateLambda.
    template <typename FunctionType, typename... VarTypes>
        requires(std::is_function_v<std::remove_pointer_t<FunctionType>> && bCanCallFunctor<FunctionType, VarTypes...>)
    [[nodiscard]] static TDelegate CreateStatic(FunctionType Function, VarTypes&&... Vars)
    {
        check(Function != nullptr);
        return MakeBinding<DelegatePrivate::FNoOwner, false>(DelegatePrivate::FNoOwner(), Function, Forward<VarTypes>(Vars)...);
    }

    // With signature void(int32), a functor taking (int32 A, int32 B) and payload 7, Execute(3)
    // runs it with A = 3 and B = 7.
    template <typename FunctorType, typename... VarTypes>
        requires bCanCallFunctor<FunctorType, VarTypes...>
    [[nodiscard]] static TDelegate CreateLambda(FunctorType&& Functor, VarTypes&&... Vars)
    {
        return MakeBinding<DelegatePrivate::FNoOwner, false>(DelegatePrivate::FNoOwner(), Forward<FunctorType>(Functor),
                                                             Forward<VarTypes>(Vars)...);
    }

    // IsBound stays true for this binding whatever happens to Object. A null Object also counts as
    // bound, but locking it yields null, so ExecuteIfBound returns false and Execute fails its
    // check.
    template <typename UserClass, typename MethodType, typename... VarTypes>
        requires bCanCallMember<UserClass, MethodType, VarTypes...>
    [[nodiscard]] static TDelegate CreateRaw(UserClass* Object, MethodType Method, VarTypes&&... Vars)
    {
        return MakeBinding<DelegatePrivate::TRawOwner<UserClass>, true>(DelegatePrivate::TRawOwner<UserClass>{Object}, Method,
                                                                        Forward<VarTypes>(Vars)...);
    }

    // Object is a TSharedRef, a TSharedPtr, or a raw pointer to a TSharedFromThis object.
    template <typename ObjectType, typename MethodType, typename... VarTypes>
        requires bCanCallMember<typename TSPOwnerFor<ObjectType>::FUserClass, MethodType, VarTypes...>
    [[nodiscard]] static TDelegate CreateSP(const ObjectType& Object, MethodType Method, VarTypes&&... Vars)
    {
        // A null raw pointer fails the check in MakeSPOwner, whereas a null TSharedPtr produces a
        // binding that is never bound.
        return MakeBinding<TSPOwnerFor<ObjectType>, true>(DelegatePrivate::MakeSPOwner(Object), Method, Forward<VarTypes>(Vars)...);
    }

    // Object only controls lifetime and is not passed to the functor. It is pinned during the
    // call, so a raw pointer to it captured by the functor stays valid there; capturing a strong
    // reference instead would keep Object alive as long as the binding exists.
    template <typename ObjectType, typename FunctorType, typename... VarTypes>
        requires bCanCallFunctor<FunctorType, VarTypes...>
    [[nodiscard]] static TDelegate CreateSPLambda(const ObjectType& Object, FunctorType&& Functor, VarTypes&&... Vars)
    {
        return MakeBinding<TSPOwnerFor<ObjectType>, false>(DelegatePrivate::MakeSPOwner(Object), Forward<FunctorType>(Functor),
                                                           Forward<VarTypes>(Vars)...);
    }

    // Liveness is tested just before the call, but no reference is held during it. A null Object
    // gives a binding that reports unbound.
    template <typename UserClass, typename MethodType, typename... VarTypes>
        requires bCanCallMember<UserClass, MethodType, VarTypes...>
    [[nodiscard]] static TDelegate CreateUObject(UserClass* Object, MethodType Method, VarTypes&&... Vars)
    {
        return MakeBinding<DelegatePrivate::TUObjectOwner<UserClass>, true>(DelegatePrivate::TUObjectOwner<UserClass>(Object),
                                                                            Method, Forward<VarTypes>(Vars)...);
    }

    // A lambda that runs only while Object lives.
    template <typename UserClass, typename FunctorType, typename... VarTypes>
        requires bCanCallFunctor<FunctorType, VarTypes...>
    [[nodiscard]] static TDelegate CreateWeakLambda(UserClass* Object, FunctorType&& Functor, VarTypes&&... Vars)
    {
        return MakeBinding<DelegatePrivate::TUObjectOwner<UserClass>, false>(DelegatePrivate::TUObjectOwner<UserClass>(Object),
                                                                             Forward<FunctorType>(Functor), Forward<VarTypes>(Vars)...);
    }

    // The new binding is complete before the assignment releases the old one, and it carries a new
    // handle, so a handle saved earlier no longer matches this delegate.
    template <typename... InArgTypes>
    void BindStatic(InArgTypes&&... Args) { *this = CreateStatic(Forward<InArgTypes>(Args)...); }
    template <typename... InArgTypes>
    void BindLambda(InArgTypes&&... Args) { *this = CreateLambda(Forward<InArgTypes>(Args)...); }
    template <typename... InArgTypes>
    void BindRaw(InArgTypes&&... Args) { *this = CreateRaw(Forward<InArgTypes>(Args)...); }
    template <typename... InArgTypes>
    void BindSP(InArgTypes&&... Args) { *this = CreateSP(Forward<InArgTypes>(Args)...); }
    template <typename... InArgTypes>
    void BindSPLambda(InArgTypes&&... Args) { *this = CreateSPLambda(Forward<InArgTypes>(Args)...); }
    template <typename... InArgTypes>
    void BindUObject(InArgTypes&&... Args) { *this = CreateUObject(Forward<InArgTypes>(Args)...); }
    template <typename... InArgTypes>
    void BindWeakLambda(InArgTypes&&... Args) { *this = CreateWeakLambda(Forward<InArgTypes>(Args)...); }

    // False when unbound or when the shared object or UObject it depends on is gone.
    bool IsBound() const { return Instance && Instance->IsSafeToExecute(); }

    // Compares addresses only, so a pointer to a base subobject at another address does not match.
    // A shared owner's address is remembered after it dies, which lets its binding still be found.
    bool IsBoundToObject(const void* Object) const
    {
        // The null test keeps lambda and static bindings, whose object pointer is null, from
        // matching a null argument.
        return Object && Instance && Instance->GetObjectPtr() == Object;
    }

    // The UObject a CreateUObject or CreateWeakLambda binding depends on, else null.
    UObject* GetUObject() const { return Instance ? Instance->GetUObject() : nullptr; }
    // The object a raw, shared or UObject binding calls, else null.
    const void* GetObjectPtr() const { return Instance ? Instance->GetObjectPtr() : nullptr; }
    const void* GetObjectForTimerManager() const { return GetObjectPtr(); }

    // The invalid handle of an unbound delegate is how TMulticastDelegate skips entries already
    // removed.
    FDelegateHandle GetHandle() const { return Instance ? Instance->GetHandle() : FDelegateHandle(); }

    // Drops this delegate's reference only; copies keep the binding and can still call it.
    void Unbind() { Instance.Reset(); }

    R Execute(ArgTypes... Args) const
    {
        checkf(Instance, "executing an unbound delegate");
        // Without this extra reference, a handler that rebinds or unbinds this delegate could
        // destroy the callable and payload while they are running.
        const TSharedPtr<FInstance> Pinned = Instance;
        return Pinned->Execute(Forward<ArgTypes>(Args)...);
    }

    // Calls the binding unless it is unbound or its owner is gone; true if it ran.
    bool ExecuteIfBound(ArgTypes... Args) const requires std::is_void_v<R>
    {
        if (!Instance)
        {
            return false;
        }
        const TSharedPtr<FInstance> Pinned = Instance;
        return Pinned->ExecuteIfSafe(Forward<ArgTypes>(Args)...);
    }

private:
    // Callers name the owner type and bCallsMember; the rest is deduced. Decaying makes the
    // binding own its callable and payload, so an lvalue payload is copied at creation and later
    // changes to the original are not seen.
    template <typename OwnerType, bool bCallsMember, typename CallableType, typename... VarTypes>
    static TDelegate MakeBinding(OwnerType&& Owner, CallableType&& Callable, VarTypes&&... Vars)
    {
        using FBinding = DelegatePrivate::TDelegateBinding<R(ArgTypes...), std::decay_t<OwnerType>, bCallsMember,
                                                           std::decay_t<CallableType>, std::decay_t<VarTypes>...>;
        TDelegate Result;
        Result.Instance = MakeShared<FBinding>(MoveTemp(Owner), Forward<CallableType>(Callable), Forward<VarTypes>(Vars)...);
        return Result;
    }

    // Null means unbound. Non-null does not prove the owner is alive, which is why IsBound also
    // asks the binding.
    TSharedPtr<FInstance> Instance;
};
