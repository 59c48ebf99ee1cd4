/*
 * Holds a pointer and an element count over memory owned elsewhere, so copying a view copies those
 * two fields and no elements. The constructors read both values once: a view dangles when its
 * array reallocates or is destroyed, and keeps its old count when the array grows. Indexing,
 * slicing and searching all work on that pair, and MakeArrayView deduces the element type from its
 * argument.
 */
#pragma once

// TArrayView: a non-owning view of contiguous elements.
#include "Containers/Array.h"
#include "CoreTypes.h"

#include <initializer_list>
#include <type_traits>

template <typename T>
class TArrayView
{
public:
    using ElementType = T;

    constexpr TArrayView() = default;
    constexpr TArrayView(T* InData, int32 InNum) : Data(InData), ArrayNum(InNum) {}

    // Converting pointers to arrays, not to elements, admits int32 to const int32 but refuses
    // Derived to Base, where a different element size would break the indexing.
    template <typename OtherT, typename Allocator>
        requires(std::is_convertible_v<OtherT (*)[], T (*)[]>)
    TArrayView(TArray<OtherT, Allocator>& Array) : Data(Array.GetData()), ArrayNum(Array.Num())
    {
    }
    template <typename OtherT, typename Allocator>
        requires(std::is_convertible_v<const OtherT (*)[], T (*)[]>)
    TArrayView(const TArray<OtherT, Allocator>& Array) : Data(Array.GetData()), ArrayNum(Array.Num())
    {
    }
    template <typename OtherT, std::size_t N>
        requires(std::is_convertible_v<OtherT (*)[], T (*)[]>)
    constexpr TArrayView(OtherT (&Array)[N]) : Data(Array), ArrayNum(static_cast<int32>(N))
    {
    }
    // Views an initializer list; valid only within the full expression.
    TArrayView(std::initializer_list<std::remove_const_t<T>> List)
        requires(std::is_const_v<T>)
        : Data(List.begin()), ArrayNum(static_cast<int32>(List.size()))
    {
    }

    constexpr int32 Num() const { return ArrayNum; }
    constexpr bool IsEmpty() const { return ArrayNum == 0; }
    constexpr bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < ArrayNum; }
    constexpr T* GetData() const { return Data; }
    // Returns T& even from a const view: whether elements can be written depends on T alone.
    T& operator[](int32 Index) const
    {
        check(IsValidIndex(Index));
        return Data[Index];
    }
    // On an empty view the index becomes -1, so the check in operator[] fails.
    T& Last(int32 IndexFromTheEnd = 0) const { return (*this)[ArrayNum - IndexFromTheEnd - 1]; }
    TArrayView Slice(int32 Index, int32 InNum) const
    {
        // An empty slice at the very end passes: with 5 elements, Slice(5, 0) is valid and
        // Slice(4, 2) is not.
        check(Index >= 0 && InNum >= 0 && Index + InNum <= ArrayNum);
        return TArrayView(Data + Index, InNum);
    }
    // Clamps instead of checking: on 5 elements, Left(9) views all 5 and Left(-1) views none.
    TArrayView Left(int32 Count) const { return Slice(0, Count < ArrayNum ? (Count < 0 ? 0 : Count) : ArrayNum); }

    template <typename KeyType>
    int32 Find(const KeyType& Item) const
    {
        for (int32 i = 0; i < ArrayNum; ++i)
        {
            if (Data[i] == Item)
            {
                return i;
            }
        }
        return INDEX_NONE;
    }
    template <typename KeyType>
    bool Contains(const KeyType& Item) const { return Find(Item) != INDEX_NONE; }

    constexpr T* begin() const { return Data; }
    constexpr T* end() const { return Data + ArrayNum; }

private:
    T* Data = nullptr;
    int32 ArrayNum = 0;
};

template <typename T>
TArrayView<T> MakeArrayView(T* Data, int32 Num) { return TArrayView<T>(Data, Num); }
template <typename T, typename Allocator>
TArrayView<T> MakeArrayView(TArray<T, Allocator>& Array) { return TArrayView<T>(Array); }
template <typename T, typename Allocator>
TArrayView<const T> MakeArrayView(const TArray<T, Allocator>& Array) { return TArrayView<const T>(Array); }

template <typename T>
using TConstArrayView = TArrayView<const T>;
