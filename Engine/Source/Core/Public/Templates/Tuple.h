/*
 * Groups values of mixed types into one object. The general form wraps std::tuple, while the
 * two-element specialisation stores named members instead. Both offer the same Get, Num and
 * ApplyAfter, so generic code can treat a pair like a longer tuple. Pairs can also be hashed here,
 * from the hashes of their two elements.
 */
#pragma once

// TTuple / TPair. A two-element tuple is the map element: public .Key and .Value, so
// `for (auto& [Key, Value] : Map)` binds by member.
#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"

#include <tuple>
#include <type_traits>

template <typename... Types>
struct TTuple
{
    std::tuple<Types...> Storage;

    TTuple() = default;
    // The count must match exactly; excluding zero elements keeps this from competing with the
    // default constructor of an empty tuple.
    template <typename... ArgTypes>
        requires(sizeof...(ArgTypes) == sizeof...(Types) && sizeof...(Types) > 0)
    explicit TTuple(ArgTypes&&... Args) : Storage(Forward<ArgTypes>(Args)...)
    {
    }

    template <std::size_t Index>
    auto& Get() { return std::get<Index>(Storage); }
    template <std::size_t Index>
    const auto& Get() const { return std::get<Index>(Storage); }

    static constexpr int32 Num() { return static_cast<int32>(sizeof...(Types)); }

    template <typename FuncType>
    decltype(auto) ApplyAfter(FuncType&& Func) const { return std::apply(Forward<FuncType>(Func), Storage); }

    bool operator==(const TTuple& Other) const { return Storage == Other.Storage; }
    bool operator<(const TTuple& Other) const { return Storage < Other.Storage; }
};

template <typename KeyType, typename ValueType>
struct TTuple<KeyType, ValueType>
{
    // The braces value-initialise, so a default-built pair of integers holds 0 and 0 rather than
    // indeterminate values.
    KeyType Key{};
    ValueType Value{};

    TTuple() = default;
    TTuple(const TTuple&) = default;
    TTuple(TTuple&&) = default;
    TTuple& operator=(const TTuple&) = default;
    TTuple& operator=(TTuple&&) = default;

    template <typename KeyArg, typename ValueArg>
        requires(std::is_constructible_v<KeyType, KeyArg&&> && std::is_constructible_v<ValueType, ValueArg&&>)
    TTuple(KeyArg&& InKey, ValueArg&& InValue) : Key(Forward<KeyArg>(InKey)), Value(Forward<ValueArg>(InValue))
    {
    }

    // Converts between pair types by copying both members. Pairs of the same type go through the
    // defaulted copy and move constructors instead.
    template <typename OtherKey, typename OtherValue>
        requires(!std::is_same_v<TTuple<OtherKey, OtherValue>, TTuple>
                 && std::is_constructible_v<KeyType, const OtherKey&> && std::is_constructible_v<ValueType, const OtherValue&>)
    TTuple(const TTuple<OtherKey, OtherValue>& Other) : Key(Other.Key), Value(Other.Value)
    {
    }

    template <std::size_t Index>
    auto& Get()
    {
        static_assert(Index < 2, "TPair has two elements");
        // The untaken branch is discarded at compile time. With a plain if, differing Key and
        // Value types would give conflicting deduced return types.
        if constexpr (Index == 0) return Key; else return Value;
    }
    template <std::size_t Index>
    const auto& Get() const
    {
        static_assert(Index < 2, "TPair has two elements");
        if constexpr (Index == 0) return Key; else return Value;
    }

    static constexpr int32 Num() { return 2; }

    template <typename FuncType>
    decltype(auto) ApplyAfter(FuncType&& Func) const { return Forward<FuncType>(Func)(Key, Value); }

    bool operator==(const TTuple& Other) const { return Key == Other.Key && Value == Other.Value; }
    bool operator!=(const TTuple& Other) const { return !(*this == Other); }
    bool operator<(const TTuple& Other) const
    {
        // Orders by Key, then Value, using only operator<. (1,5) < (1,7) holds because neither key
        // is less and 5 < 7; (2,0) < (1,9) fails because 1 < 2.
        return Key < Other.Key || (!(Other.Key < Key) && Value < Other.Value);
    }
};

template <typename KeyType, typename ValueType>
using TPair = TTuple<KeyType, ValueType>;

// Decay makes the tuple hold values: references are dropped and a string literal is kept as a
// pointer, not as a copy of its text.
template <typename... Types>
TTuple<std::decay_t<Types>...> MakeTuple(Types&&... Args)
{
    return TTuple<std::decay_t<Types>...>(Forward<Types>(Args)...);
}

template <typename KeyType, typename ValueType>
uint32 GetTypeHash(const TTuple<KeyType, ValueType>& Pair)
{
    return HashCombine(GetTypeHash(Pair.Key), GetTypeHash(Pair.Value));
}

template <typename T>
struct TIsTuple : std::false_type {};
// Matches pairs too, since the two-element specialisation is still a TTuple.
template <typename... Types>
struct TIsTuple<TTuple<Types...>> : std::true_type {};
