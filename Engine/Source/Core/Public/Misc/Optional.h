/*
 * Wraps std::optional behind an interface of its own, so presence and lifetime of the value are
 * left to the standard type. Reads through GetValue and the dereference operators stop the program
 * when nothing is held; Get and GetPtrOrNull are the ways to read without testing IsSet first.
 */
#pragma once

// A value that may be absent.
#include "CoreTypes.h"
#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"

#include <optional>
#include <type_traits>

struct FNullOpt
{
    // Taking an int, and being explicit, keeps an empty {} from turning into an FNullOpt.
    explicit constexpr FNullOpt(int) {}
};
inline constexpr FNullOpt NullOpt{0};

template <typename OptionalType>
class TOptional
{
public:
    using ElementType = OptionalType;

    constexpr TOptional() = default;
    constexpr TOptional(FNullOpt) {}
    constexpr TOptional(const OptionalType& InValue) : Value(InValue) {}
    constexpr TOptional(OptionalType&& InValue) : Value(MoveTemp(InValue)) {}

    TOptional& operator=(const OptionalType& InValue)
    {
        Value = InValue;
        return *this;
    }

    TOptional& operator=(OptionalType&& InValue)
    {
        Value = MoveTemp(InValue);
        return *this;
    }

    TOptional& operator=(FNullOpt)
    {
        Reset();
        return *this;
    }

    // Destroys any held value before building the new one in place, so earlier references and
    // pointers to the old value must not be used afterwards.
    template <typename... ArgTypes>
    OptionalType& Emplace(ArgTypes&&... Args)
    {
        return Value.emplace(Forward<ArgTypes>(Args)...);
    }

    void Reset() { Value.reset(); }

    constexpr bool IsSet() const { return Value.has_value(); }
    constexpr explicit operator bool() const { return Value.has_value(); }

    OptionalType& GetValue()
    {
        // Checked before the dereference because reading an empty std::optional is undefined
        // behaviour.
        check(IsSet());
        return *Value;
    }
    const OptionalType& GetValue() const
    {
        check(IsSet());
        return *Value;
    }

    // By value, so a temporary default cannot leave the caller with a dangling reference.
    OptionalType Get(const OptionalType& DefaultValue) const { return IsSet() ? *Value : DefaultValue; }

    // The pointer refers to storage inside this object and is good only while the value stays
    // held.
    OptionalType* GetPtrOrNull() { return IsSet() ? &*Value : nullptr; }
    const OptionalType* GetPtrOrNull() const { return IsSet() ? &*Value : nullptr; }

    OptionalType& operator*() { return GetValue(); }
    const OptionalType& operator*() const { return GetValue(); }
    OptionalType* operator->() { return &GetValue(); }
    const OptionalType* operator->() const { return &GetValue(); }

    // Two unset optionals are equal, and an unset one never equals a set one.
    friend bool operator==(const TOptional& Lhs, const TOptional& Rhs) { return Lhs.Value == Rhs.Value; }

    // The constraint offers this hash only for element types that can be hashed themselves.
    friend uint32 GetTypeHash(const TOptional& Optional)
        requires requires(const OptionalType& V) { GetTypeHash(V); }
    {
        // Unset hashes to 0, which a set value may also produce; equality still tells them apart.
        return Optional.IsSet() ? GetTypeHash(*Optional.Value) : 0u;
    }

private:
    std::optional<OptionalType> Value;
};
