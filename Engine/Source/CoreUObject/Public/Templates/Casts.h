#pragma once

// Cast<T>: the object as a T, or null for null and for objects of other classes. Casts to a
// non-reflected type (an interface) fall back to dynamic_cast.
#include "UObject/Class.h"
#include "UObject/ObjectPtr.h"

#include <type_traits>

template <typename To, typename From>
auto Cast(From* Src) -> std::conditional_t<std::is_const_v<From>, const To*, To*>
{
    using ResultType = std::conditional_t<std::is_const_v<From>, const To*, To*>;
    if constexpr (std::is_base_of_v<UObject, To> && std::is_base_of_v<UObject, std::remove_cv_t<From>>)
    {
        return Src && Src->IsA(To::StaticClass()) ? static_cast<ResultType>(Src) : nullptr;
    }
    else
    {
        return dynamic_cast<ResultType>(Src);
    }
}

template <typename To, typename From>
auto Cast(const TObjectPtr<From>& Src)
{
    return Cast<To>(Src.Get());
}

// Stops the program when the object is null or not a T.
template <typename To, typename From>
auto CastChecked(From* Src)
{
    auto Result = Cast<To>(Src);
    check(Result);
    return Result;
}

template <typename To, typename From>
auto CastChecked(const TObjectPtr<From>& Src)
{
    return CastChecked<To>(Src.Get());
}

// Only objects whose class is exactly T's.
template <typename To, typename From>
auto ExactCast(From* Src) -> std::conditional_t<std::is_const_v<From>, const To*, To*>
{
    using ResultType = std::conditional_t<std::is_const_v<From>, const To*, To*>;
    return Src && Src->GetClass() == To::StaticClass() ? static_cast<ResultType>(Src) : nullptr;
}
