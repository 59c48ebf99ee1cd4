/*
 * Gives scoped enums bitwise operators through a macro, plus four templates that test, add and
 * remove flags. Both work by casting to the underlying integer type and back. The templates do
 * those casts themselves, so they also accept an enum that never used the macro.
 */
#pragma once

// Bitwise operators for an enum class used as a set of flags: ENUM_CLASS_FLAGS(EMyFlags)
// after the enum at namespace scope, FRIEND_ENUM_CLASS_FLAGS inside a class that nests one.
#include <type_traits>

// Prefix is the only difference between the two public macros. The casts are needed because an
// enum class has no built-in bitwise operators. operator! is true when no bit is set, and
// operator~ also sets bits that no enumerator names, so mask its result with & before comparing.
#define ZD_ENUM_CLASS_FLAGS_OPERATORS(Prefix, Enum) \
    Prefix constexpr Enum& operator|=(Enum& Lhs, Enum Rhs) { return Lhs = (Enum)((std::underlying_type_t<Enum>)Lhs | (std::underlying_type_t<Enum>)Rhs); } \
    Prefix constexpr Enum& operator&=(Enum& Lhs, Enum Rhs) { return Lhs = (Enum)((std::underlying_type_t<Enum>)Lhs & (std::underlying_type_t<Enum>)Rhs); } \
    Prefix constexpr Enum& operator^=(Enum& Lhs, Enum Rhs) { return Lhs = (Enum)((std::underlying_type_t<Enum>)Lhs ^ (std::underlying_type_t<Enum>)Rhs); } \
    Prefix constexpr Enum operator|(Enum Lhs, Enum Rhs) { return (Enum)((std::underlying_type_t<Enum>)Lhs | (std::underlying_type_t<Enum>)Rhs); } \
    Prefix constexpr Enum operator&(Enum Lhs, Enum Rhs) { return (Enum)((std::underlying_type_t<Enum>)Lhs & (std::underlying_type_t<Enum>)Rhs); } \
    Prefix constexpr Enum operator^(Enum Lhs, Enum Rhs) { return (Enum)((std::underlying_type_t<Enum>)Lhs ^ (std::underlying_type_t<Enum>)Rhs); } \
    Prefix constexpr bool operator!(Enum E) { return !(std::underlying_type_t<Enum>)E; } \
    Prefix constexpr Enum operator~(Enum E) { return (Enum)~(std::underlying_type_t<Enum>)E; }

#define ENUM_CLASS_FLAGS(Enum) ZD_ENUM_CLASS_FLAGS_OPERATORS(inline, Enum)
// As friends, the operators are found by argument lookup although the enum is nested in a class.
#define FRIEND_ENUM_CLASS_FLAGS(Enum) ZD_ENUM_CLASS_FLAGS_OPERATORS(friend, Enum)

template <typename Enum>
constexpr bool EnumHasAllFlags(Enum Flags, Enum Contains)
{
    using FUnderlying = std::underlying_type_t<Enum>;
    // Flags 0b0110 holds all of 0b0010 but not of 0b0011. An empty Contains gives true.
    return ((FUnderlying)Flags & (FUnderlying)Contains) == (FUnderlying)Contains;
}

template <typename Enum>
constexpr bool EnumHasAnyFlags(Enum Flags, Enum Contains)
{
    using FUnderlying = std::underlying_type_t<Enum>;
    // One shared bit is enough: 0b0110 and 0b0011 share 0b0010. An empty Contains gives false.
    return ((FUnderlying)Flags & (FUnderlying)Contains) != 0;
}

template <typename Enum>
constexpr void EnumAddFlags(Enum& Flags, Enum FlagsToAdd)
{
    using FUnderlying = std::underlying_type_t<Enum>;
    Flags = (Enum)((FUnderlying)Flags | (FUnderlying)FlagsToAdd);
}

template <typename Enum>
constexpr void EnumRemoveFlags(Enum& Flags, Enum FlagsToRemove)
{
    using FUnderlying = std::underlying_type_t<Enum>;
    // Inverting the mask keeps the other bits: 0b0111 without 0b0010 leaves 0b0101, and removing
    // an unset flag changes nothing.
    Flags = (Enum)((FUnderlying)Flags & ~(FUnderlying)FlagsToRemove);
}
