#pragma once

// The bindings a delegate can hold. A binding is an owner policy (what object it depends on
// and how to keep that object alive for a call) plus a callable (a member function called on
// that object, or a function object) plus payload values appended after the call's own
// arguments.
#include "CoreTypes.h"
#include "Delegates/DelegateUObjectHooks.h"
#include "Delegates/IDelegateInstance.h"
#include "Templates/SharedPointer.h"
#include "Templates/UnrealTemplate.h"

#include <cstddef>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace DelegatePrivate
{
// Lambdas and static functions: nothing to depend on.
struct FNoOwner
{
    bool IsAlive() const { return true; }
    bool Lock() const { return true; }
    const void* GetObjectPtr() const { return nullptr; }
    UObject* GetUObject() const { return nullptr; }
};

// A raw pointer: the caller promises the object outlives the binding.
template <typename UserClass>
struct TRawOwner
{
    UserClass* Object;

    bool IsAlive() const { return true; }
    UserClass* Lock() const { return Object; }
    static UserClass* Resolve(UserClass* Locked) { return Locked; }
    const void* GetObjectPtr() const { return Object; }
    UObject* GetUObject() const { return nullptr; }
};

// A shared object held weakly and pinned for the duration of each call.
template <typename UserClass, ESPMode Mode>
struct TSPOwner
{
    using FUserClass = UserClass;

    explicit TSPOwner(const TSharedPtr<UserClass, Mode>& InObject) : Object(InObject), RawObject(InObject.Get()) {}

    bool IsAlive() const { return Object.IsValid(); }
    TSharedPtr<UserClass, Mode> Lock() const { return Object.Pin(); }
    static UserClass* Resolve(const TSharedPtr<UserClass, Mode>& Locked) { return Locked.Get(); }
    const void* GetObjectPtr() const { return RawObject; }
    UObject* GetUObject() const { return nullptr; }

    TWeakPtr<UserClass, Mode> Object;
    const void* RawObject;
};

template <typename UserClass, ESPMode Mode>
TSPOwner<UserClass, Mode> MakeSPOwner(const TSharedPtr<UserClass, Mode>& Object)
{
    return TSPOwner<UserClass, Mode>(Object);
}

template <typename UserClass, ESPMode Mode>
TSPOwner<UserClass, Mode> MakeSPOwner(const TSharedRef<UserClass, Mode>& Object)
{
    return TSPOwner<UserClass, Mode>(Object);
}

template <typename SharedRefType>
struct TSharedRefMode;
template <typename ObjectType, ESPMode Mode>
struct TSharedRefMode<TSharedRef<ObjectType, Mode>>
{
    static constexpr ESPMode Value = Mode;
};

// An object of a class derived from TSharedFromThis, given by raw pointer.
template <typename UserClass>
    requires requires(UserClass* Object) { Object->AsShared(); }
TSPOwner<UserClass, TSharedRefMode<decltype(std::declval<UserClass*>()->AsShared())>::Value> MakeSPOwner(UserClass* Object)
{
    check(Object != nullptr);
    return MakeSPOwner(StaticCastSharedRef<UserClass>(Object->AsShared()));
}

// A UObject, tracked through the object model's weak handles (see DelegateUObjectHooks.h).
template <typename UserClass>
struct TUObjectOwner
{
    // UserClass is complete here, so the cast to UObject resolves at instantiation.
    explicit TUObjectOwner(UserClass* InObject)
        : Object(InObject), AsUObject(static_cast<const UObject*>(InObject))
    {
        if (AsUObject && FDelegateUObjectHooks::MakeWeakHandle)
        {
            WeakHandle = FDelegateUObjectHooks::MakeWeakHandle(AsUObject);
            bTracked = true;
        }
    }

    bool IsAlive() const
    {
        if (!Object)
        {
            return false;
        }
        return !bTracked || !FDelegateUObjectHooks::IsHandleAlive || FDelegateUObjectHooks::IsHandleAlive(WeakHandle);
    }
    UserClass* Lock() const { return IsAlive() ? Object : nullptr; }
    static UserClass* Resolve(UserClass* Locked) { return Locked; }
    const void* GetObjectPtr() const { return Object; }
    UObject* GetUObject() const { return const_cast<UObject*>(AsUObject); }

    UserClass* Object;
    const UObject* AsUObject;
    uint64 WeakHandle = 0;
    bool bTracked = false;
};

template <typename FuncType, typename OwnerType, bool bCallsMember, typename CallableType, typename... VarTypes>
class TDelegateBinding;

template <typename R, typename... ArgTypes, typename OwnerType, bool bCallsMember, typename CallableType, typename... VarTypes>
class TDelegateBinding<R(ArgTypes...), OwnerType, bCallsMember, CallableType, VarTypes...> final
    : public IBaseDelegateInstance<R(ArgTypes...)>
{
public:
    template <typename InCallableType, typename... InVarTypes>
    TDelegateBinding(OwnerType&& InOwner, InCallableType&& InCallable, InVarTypes&&... InVars)
        : Owner(MoveTemp(InOwner)), Callable(Forward<InCallableType>(InCallable)), Payload(Forward<InVarTypes>(InVars)...)
    {
    }

    bool IsSafeToExecute() const override { return Owner.IsAlive(); }
    const void* GetObjectPtr() const override { return Owner.GetObjectPtr(); }
    UObject* GetUObject() const override { return Owner.GetUObject(); }

    R Execute(ArgTypes... Args) const override
    {
        const auto Locked = Owner.Lock();
        checkf(Locked, "a delegate was executed after its owner was destroyed");
        return Invoke(Locked, std::index_sequence_for<VarTypes...>(), Forward<ArgTypes>(Args)...);
    }

    bool ExecuteIfSafe(ArgTypes... Args) const override
    {
        const auto Locked = Owner.Lock();
        if (!Locked)
        {
            return false;
        }
        Invoke(Locked, std::index_sequence_for<VarTypes...>(), Forward<ArgTypes>(Args)...);
        return true;
    }

private:
    template <typename LockedType, std::size_t... PayloadIndices>
    R Invoke(const LockedType& Locked, std::index_sequence<PayloadIndices...>, ArgTypes&&... Args) const
    {
        if constexpr (bCallsMember)
        {
            return static_cast<R>(std::invoke(Callable, OwnerType::Resolve(Locked), Forward<ArgTypes>(Args)...,
                                              std::get<PayloadIndices>(Payload)...));
        }
        else
        {
            return static_cast<R>(std::invoke(Callable, Forward<ArgTypes>(Args)..., std::get<PayloadIndices>(Payload)...));
        }
    }

    OwnerType Owner;
    // Mutable lambdas and payload taken by reference behave as in the engine.
    mutable CallableType Callable;
    mutable std::tuple<VarTypes...> Payload;
};
}
