/*
 * Stores or refers to any callable with a given signature behind one fixed type. TFunctionHolder
 * does the work for both owning types: its constructor places the callable in the inline buffer or
 * on the heap and points Ops at a static table of functions made for that callable's type. Calls,
 * copies, moves and destruction then go through that table, and a null Ops means empty.
 * TFunctionRef skips storage and keeps just an address and a function that knows how to call it.
 */
#pragma once

// Type-erased callables: TFunction (copyable), TUniqueFunction (move-only) and TFunctionRef
// (a non-owning view for parameters). Small callables live inline; larger ones on the heap.
#include "CoreTypes.h"
#include "Templates/UnrealTemplate.h"

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>

template <typename FuncType> class TFunction;
template <typename FuncType> class TUniqueFunction;
template <typename FuncType> class TFunctionRef;

namespace FunctionPrivate
{
// Room for a lambda that captures a few pointers and a string.
inline constexpr std::size_t InlineStorageSize = 40;

// Hand-made virtual table. A holder keeps one pointer to it, so the callable's real type is needed
// only where the holder is first filled.
template <typename R, typename... ArgTypes>
struct TCallableOps
{
    R (*Call)(void* Storage, ArgTypes&&... Args);
    void (*CopyConstruct)(const void* Source, void* Dest); // null for move-only holders
    void (*MoveConstruct)(void* Source, void* Dest);       // leaves Source empty, nothing to destroy
    void (*Destroy)(void* Storage);
};

// Builds the table for one stored type. Every function here must agree on bInline, since it
// decides whether Storage holds the callable itself or a pointer to it.
template <typename CallableType, typename R, typename... ArgTypes>
struct TCallableOpsFor
{
    // With 8-byte pointers, a lambda capturing five of them takes 40 bytes and stays inline, while
    // six take 48 and go to the heap. The nothrow move is required because moving a holder is
    // noexcept.
    static constexpr bool bInline = sizeof(CallableType) <= InlineStorageSize &&
                                    alignof(CallableType) <= alignof(void*) &&
                                    std::is_nothrow_move_constructible_v<CallableType>;

    static CallableType& Get(void* Storage)
    {
        if constexpr (bInline)
        {
            return *std::launder(static_cast<CallableType*>(Storage));
        }
        else
        {
            return **static_cast<CallableType**>(Storage);
        }
    }

    template <typename InCallableType>
    static void Construct(void* Storage, InCallableType&& Callable)
    {
        if constexpr (bInline)
        {
            ::new (Storage) CallableType(Forward<InCallableType>(Callable));
        }
        else
        {
            *static_cast<CallableType**>(Storage) = new CallableType(Forward<InCallableType>(Callable));
        }
    }

    // The cast to R lets a signature returning void accept a callable that returns a value, which
    // is then dropped.
    static R Call(void* Storage, ArgTypes&&... Args)
    {
        return static_cast<R>(std::invoke(Get(Storage), Forward<ArgTypes>(Args)...));
    }

    static void CopyConstruct(const void* Source, void* Dest)
    {
        // Get takes a mutable pointer, so const is removed to reach the callable and put back at
        // once, which makes Construct choose the copy constructor.
        Construct(Dest, static_cast<const CallableType&>(Get(const_cast<void*>(Source))));
    }

    static void MoveConstruct(void* Source, void* Dest)
    {
        // An inline callable is moved and its old copy destroyed here. A heap callable stays where
        // it is and only its pointer changes hands, so the source must not delete it afterwards.
        if constexpr (bInline)
        {
            CallableType& Moved = Get(Source);
            ::new (Dest) CallableType(MoveTemp(Moved));
            Moved.~CallableType();
        }
        else
        {
            *static_cast<CallableType**>(Dest) = *static_cast<CallableType**>(Source);
        }
    }

    static void Destroy(void* Storage)
    {
        if constexpr (bInline)
        {
            Get(Storage).~CallableType();
        }
        else
        {
            delete *static_cast<CallableType**>(Storage);
        }
    }

    static constexpr TCallableOps<R, ArgTypes...> MakeOps(std::true_type /*bCopyable*/)
    {
        return {&Call, &CopyConstruct, &MoveConstruct, &Destroy};
    }

    // Does not name CopyConstruct, so that function is not instantiated for a move-only callable,
    // where it would fail to compile.
    static constexpr TCallableOps<R, ArgTypes...> MakeOps(std::false_type /*bCopyable*/)
    {
        return {&Call, nullptr, &MoveConstruct, &Destroy};
    }

    template <bool bCopyable>
    static constexpr TCallableOps<R, ArgTypes...> Ops = MakeOps(std::bool_constant<bCopyable>());
};

// Marks the owning holders, which can be empty and so need a test before they are wrapped in
// another holder.
template <typename T>
struct TIsFunctionHolder : std::false_type
{
};
template <typename F>
struct TIsFunctionHolder<TFunction<F>> : std::true_type
{
};
template <typename F>
struct TIsFunctionHolder<TUniqueFunction<F>> : std::true_type
{
};

// True when a callable value is known to be empty: null function pointers and empty holders.
template <typename CallableType>
bool IsEmptyCallable(const CallableType& Callable)
{
    if constexpr (std::is_pointer_v<CallableType> || std::is_member_pointer_v<CallableType> || TIsFunctionHolder<CallableType>::value)
    {
        return !Callable;
    }
    else
    {
        return false;
    }
}

template <bool bCopyable, typename FuncType>
class TFunctionHolder;

template <bool bCopyable, typename R, typename... ArgTypes>
class TFunctionHolder<bCopyable, R(ArgTypes...)>
{
public:
    TFunctionHolder() = default;
    TFunctionHolder(std::nullptr_t) {}

    // The first condition leaves copies and moves of the same holder to the constructors below. A
    // TFunction given to a TUniqueFunction does pass it and is stored whole as the callable.
    template <typename CallableType>
        requires(!std::is_base_of_v<TFunctionHolder, std::decay_t<CallableType>> &&
                 std::is_invocable_r_v<R, std::decay_t<CallableType>&, ArgTypes...>)
    TFunctionHolder(CallableType&& Callable)
    {
        using FStored = std::decay_t<CallableType>;
        static_assert(!bCopyable || std::is_copy_constructible_v<FStored>,
                      "TFunction needs a copyable callable; use TUniqueFunction for move-only ones");
        // Wrapping an empty callable gives an empty holder, so IsSet() reports false instead of
        // the failure appearing at the call.
        if (IsEmptyCallable(Callable))
        {
            return;
        }
        using FOpsFor = TCallableOpsFor<FStored, R, ArgTypes...>;
        FOpsFor::Construct(Storage, Forward<CallableType>(Callable));
        Ops = &FOpsFor::template Ops<bCopyable>;
    }

    TFunctionHolder(const TFunctionHolder& Other) requires bCopyable
    {
        if (Other.Ops)
        {
            Other.Ops->CopyConstruct(Other.Storage, Storage);
            Ops = Other.Ops;
        }
    }
    TFunctionHolder(const TFunctionHolder& Other) requires(!bCopyable) = delete;

    TFunctionHolder(TFunctionHolder&& Other) noexcept { TakeFrom(Other); }

    ~TFunctionHolder() { Reset(); }

    TFunctionHolder& operator=(const TFunctionHolder& Other) requires bCopyable
    {
        if (this != &Other)
        {
            // The copy is made before the current callable is touched, so if copying throws, this
            // holder keeps what it had.
            TFunctionHolder Copy(Other);
            *this = MoveTemp(Copy);
        }
        return *this;
    }
    TFunctionHolder& operator=(const TFunctionHolder& Other) requires(!bCopyable) = delete;

    TFunctionHolder& operator=(TFunctionHolder&& Other) noexcept
    {
        if (this != &Other)
        {
            // Other may live inside our own callable: move it out before destroying ours.
            TFunctionHolder Moved;
            Moved.TakeFrom(Other);
            // May destroy Other along with our callable, so from here on only Moved is read.
            Reset();
            TakeFrom(Moved);
        }
        return *this;
    }

    TFunctionHolder& operator=(std::nullptr_t)
    {
        Reset();
        return *this;
    }

    R operator()(ArgTypes... Args) const
    {
        // Calling an empty holder is a caller error; test IsSet() first when it may be empty.
        check(Ops != nullptr);
        return Ops->Call(Storage, Forward<ArgTypes>(Args)...);
    }

    explicit operator bool() const { return Ops != nullptr; }
    bool IsSet() const { return Ops != nullptr; }

    void Reset()
    {
        // Ops is cleared before the callable is destroyed, so a destructor that reaches back to
        // this holder finds it empty and cannot destroy the callable twice.
        if (const TCallableOps<R, ArgTypes...>* OldOps = Exchange(Ops, nullptr))
        {
            OldOps->Destroy(Storage);
        }
    }

    friend bool operator==(const TFunctionHolder& Function, std::nullptr_t) { return !Function; }

private:
    // This holder must be empty on entry: Storage is overwritten without destroying anything.
    // Other ends up empty, because MoveConstruct has already ended its callable's life.
    void TakeFrom(TFunctionHolder& Other)
    {
        if (Other.Ops)
        {
            Other.Ops->MoveConstruct(Other.Storage, Storage);
            Ops = Exchange(Other.Ops, nullptr);
        }
    }

    // Null means empty, and Storage then holds nothing readable.
    const TCallableOps<R, ArgTypes...>* Ops = nullptr;
    // Calling through a const holder still calls a mutable callable, as the engine's does.
    alignas(void*) mutable unsigned char Storage[InlineStorageSize];
};
}

// Adds no state of its own. Inherited constructors do not include the default one, hence the
// explicit declaration.
template <typename R, typename... ArgTypes>
class TFunction<R(ArgTypes...)> final : public FunctionPrivate::TFunctionHolder<true, R(ArgTypes...)>
{
    using Super = FunctionPrivate::TFunctionHolder<true, R(ArgTypes...)>;

public:
    using Super::Super;
    TFunction() = default;
};

template <typename R, typename... ArgTypes>
class TUniqueFunction<R(ArgTypes...)> final : public FunctionPrivate::TFunctionHolder<false, R(ArgTypes...)>
{
    using Super = FunctionPrivate::TFunctionHolder<false, R(ArgTypes...)>;

public:
    using Super::Super;
    TUniqueFunction() = default;
};

// Refers to a callable owned by someone else; valid only while that callable lives.
template <typename R, typename... ArgTypes>
class TFunctionRef<R(ArgTypes...)>
{
public:
    // Accepts temporaries too, so a lambda written in an argument list works until the end of that
    // full call expression; storing the reference any longer leaves Object dangling.
    template <typename CallableType>
        requires(!std::is_same_v<std::decay_t<CallableType>, TFunctionRef> &&
                 std::is_invocable_r_v<R, std::remove_reference_t<CallableType>&, ArgTypes...>)
    TFunctionRef(CallableType&& Callable)
    {
        using FTarget = std::remove_reference_t<CallableType>;
        // A function address does not convert to void* through static_cast, so it needs its own
        // path here and the matching one in CallTarget.
        if constexpr (std::is_function_v<FTarget>)
        {
            Object = reinterpret_cast<void*>(&Callable);
        }
        else
        {
            Object = const_cast<void*>(static_cast<const void*>(std::addressof(Callable)));
        }
        // The target's type survives only in this instantiation, which casts Object back.
        Caller = &CallTarget<FTarget>;
    }

    TFunctionRef(const TFunctionRef&) = default;
    TFunctionRef& operator=(const TFunctionRef&) = delete;

    R operator()(ArgTypes... Args) const { return Caller(Object, Forward<ArgTypes>(Args)...); }

private:
    template <typename TargetType>
    static R CallTarget(void* Target, ArgTypes&&... Args)
    {
        if constexpr (std::is_function_v<TargetType>)
        {
            return static_cast<R>(std::invoke(reinterpret_cast<TargetType*>(Target), Forward<ArgTypes>(Args)...));
        }
        else
        {
            // The target is invoked as an lvalue, so repeated calls reach the same object and see
            // its changed state.
            return static_cast<R>(std::invoke(*static_cast<TargetType*>(Target), Forward<ArgTypes>(Args)...));
        }
    }

    void* Object = nullptr;
    R (*Caller)(void*, ArgTypes&&...) = nullptr;
};
