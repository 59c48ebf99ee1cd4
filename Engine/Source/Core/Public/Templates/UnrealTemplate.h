/*
 * Supplies the move, forward, swap and exchange helpers that the other templates build on. The
 * casts move nothing themselves; the constructor or assignment they select does.
 */
#pragma once

#include <type_traits>
#include <utility>

template <typename T>
constexpr std::remove_reference_t<T>&& MoveTemp(T&& Value) noexcept
{
    return static_cast<std::remove_reference_t<T>&&>(Value);
}

/* For an lvalue argument T is a reference type, so T&& collapses back to an lvalue reference. */
template <typename T>
constexpr T&& Forward(std::remove_reference_t<T>& Value) noexcept
{
    return static_cast<T&&>(Value);
}

template <typename T>
constexpr T&& Forward(std::remove_reference_t<T>&& Value) noexcept
{
    return static_cast<T&&>(Value);
}

template <typename T>
constexpr void Swap(T& A, T& B) noexcept(std::is_nothrow_move_constructible_v<T>)
{
    T Temp = MoveTemp(A);
    A = MoveTemp(B);
    B = MoveTemp(Temp);
}

/* Value already holds the new content when the old one is returned. */
template <typename T, typename U = T>
constexpr T Exchange(T& Value, U&& NewValue)
{
    T Old = MoveTemp(Value);
    Value = Forward<U>(NewValue);
    return Old;
}

template <typename T, std::size_t N>
constexpr std::size_t UE_ARRAY_COUNT_HELPER(T (&)[N]) { return N; }
/* Needs a true array; a pointer would give the wrong count. */
#define UE_ARRAY_COUNT(arr) (sizeof(arr) / sizeof((arr)[0]))
#define ARRAY_COUNT(arr) UE_ARRAY_COUNT(arr)
