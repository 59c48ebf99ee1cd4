#pragma once

// TAttribute<T>: a widget property that is either a fixed value or a getter called whenever
// the value is read. A getter whose owner is gone leaves the last value read.
#include "CoreTypes.h"
#include "Delegates/Delegate.h"
#include "Templates/Function.h"
#include "Templates/UnrealTemplate.h"

#include <type_traits>

template <typename ObjectType>
class TAttribute
{
public:
    using FGetter = TDelegate<ObjectType()>;

    TAttribute() = default;

    template <typename OtherType>
        requires(!std::is_same_v<std::decay_t<OtherType>, TAttribute> && !std::is_same_v<std::decay_t<OtherType>, FGetter> &&
                 std::is_constructible_v<ObjectType, OtherType &&> &&
                 // A lambda would otherwise turn into a bool through its function pointer.
                 !std::is_invocable_v<std::decay_t<OtherType>&>)
    TAttribute(OtherType&& InInitialValue) : Value(Forward<OtherType>(InInitialValue)), bIsSet(true)
    {
    }

    TAttribute(const FGetter& InGetter) : bIsSet(true), Getter(InGetter) {}
    TAttribute(FGetter&& InGetter) : bIsSet(true), Getter(MoveTemp(InGetter)) {}

    // A const member getter on a shared object (held weakly) or, for other classes, a raw one.
    template <typename SourceType>
    TAttribute(SourceType* InUserObject, typename FGetter::template TConstMethodPtr<SourceType> InMethod)
        : bIsSet(true), Getter(MakeMemberGetter(InUserObject, InMethod))
    {
    }

    template <typename SourceType, ESPMode Mode>
    TAttribute(const TSharedRef<SourceType, Mode>& InUserObject, typename FGetter::template TConstMethodPtr<SourceType> InMethod)
        : bIsSet(true), Getter(FGetter::CreateSP(InUserObject, InMethod))
    {
    }

    [[nodiscard]] static TAttribute Create(const FGetter& InGetter) { return TAttribute(InGetter); }
    [[nodiscard]] static TAttribute Create(FGetter&& InGetter) { return TAttribute(MoveTemp(InGetter)); }
    [[nodiscard]] static TAttribute Create(TFunction<ObjectType()>&& InFunction)
    {
        return TAttribute(FGetter::CreateLambda(MoveTemp(InFunction)));
    }

    template <typename... ArgTypes>
    [[nodiscard]] static TAttribute CreateLambda(ArgTypes&&... Args)
    {
        return TAttribute(FGetter::CreateLambda(Forward<ArgTypes>(Args)...));
    }
    template <typename... ArgTypes>
    [[nodiscard]] static TAttribute CreateSP(ArgTypes&&... Args)
    {
        return TAttribute(FGetter::CreateSP(Forward<ArgTypes>(Args)...));
    }
    template <typename... ArgTypes>
    [[nodiscard]] static TAttribute CreateRaw(ArgTypes&&... Args)
    {
        return TAttribute(FGetter::CreateRaw(Forward<ArgTypes>(Args)...));
    }
    template <typename... ArgTypes>
    [[nodiscard]] static TAttribute CreateUObject(ArgTypes&&... Args)
    {
        return TAttribute(FGetter::CreateUObject(Forward<ArgTypes>(Args)...));
    }

    // Drops any getter.
    template <typename OtherType>
    void Set(OtherType&& InNewValue)
    {
        Getter.Unbind();
        Value = Forward<OtherType>(InNewValue);
        bIsSet = true;
    }

    void Bind(const FGetter& InGetter)
    {
        Getter = InGetter;
        bIsSet = true;
    }
    template <typename... ArgTypes>
    void BindLambda(ArgTypes&&... Args) { Bind(FGetter::CreateLambda(Forward<ArgTypes>(Args)...)); }
    template <typename... ArgTypes>
    void BindSP(ArgTypes&&... Args) { Bind(FGetter::CreateSP(Forward<ArgTypes>(Args)...)); }
    template <typename... ArgTypes>
    void BindRaw(ArgTypes&&... Args) { Bind(FGetter::CreateRaw(Forward<ArgTypes>(Args)...)); }
    template <typename... ArgTypes>
    void BindUObject(ArgTypes&&... Args) { Bind(FGetter::CreateUObject(Forward<ArgTypes>(Args)...)); }

    // The getter's result if bound, else the stored value.
    const ObjectType& Get() const
    {
        if (Getter.IsBound())
        {
            Value = Getter.Execute();
        }
        return Value;
    }

    const ObjectType& Get(const ObjectType& DefaultValue) const { return bIsSet ? Get() : DefaultValue; }

    // Set to a value or given a getter.
    bool IsSet() const { return bIsSet; }
    // Has a getter whose owner is still alive.
    bool IsBound() const { return Getter.IsBound(); }

    const FGetter& GetBinding() const { return Getter; }

    // Same getter binding, or both plain values that compare equal.
    bool IdenticalTo(const TAttribute& Other) const
    {
        if (Getter.IsBound() || Other.Getter.IsBound())
        {
            return Getter.GetHandle() == Other.Getter.GetHandle();
        }
        if constexpr (requires(const ObjectType& A) { A == A; })
        {
            return bIsSet == Other.bIsSet && Value == Other.Value;
        }
        else
        {
            return false;
        }
    }

private:
    template <typename SourceType>
    static FGetter MakeMemberGetter(SourceType* InUserObject, typename FGetter::template TConstMethodPtr<SourceType> InMethod)
    {
        if constexpr (requires { InUserObject->AsShared(); })
        {
            return FGetter::CreateSP(InUserObject, InMethod);
        }
        else
        {
            return FGetter::CreateRaw(InUserObject, InMethod);
        }
    }

    // Refreshed by Get() when a getter is bound.
    mutable ObjectType Value = ObjectType();
    bool bIsSet = false;
    FGetter Getter;
};
