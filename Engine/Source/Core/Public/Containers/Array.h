/*
 * Implements the array as one heap buffer with a count of live elements and a capacity, and does
 * the raw memory work through helpers that allocate, free, destroy and relocate. Slots below the
 * count hold live objects and slots above it are raw memory. Single additions go through Emplace,
 * copied ranges through AppendCopies and insertions through OpenGap; removal closes the hole and
 * may then give memory back. A change of capacity moves the elements, so earlier pointers and
 * references into the array go stale. Sorting and heap calls wrap the standard algorithms.
 */
#pragma once

// TArray: a contiguous, growable array with the engine's interface and int32 sizes.
// Elements are moved (never memcpy'd unless trivially copyable) when the buffer grows, so
// strings, shared pointers and other non-trivial types are safe to store.
#include "CoreTypes.h"
#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <new>
#include <type_traits>

// Allocator tags are accepted for source compatibility; every array uses the heap.
struct FDefaultAllocator {};
// NumInlineElements has no effect on storage, but arrays with different tags are still different
// types, which is why several members take an OtherAllocator.
template <int32 NumInlineElements, typename SecondaryAllocator = FDefaultAllocator>
struct TInlineAllocator {};
template <int32 NumInlineElements>
struct TFixedAllocator {};
using FHeapAllocator = FDefaultAllocator;

// The default allocator is given on this declaration, so the definition below must not repeat it.
template <typename T, typename Allocator = FDefaultAllocator>
class TArray;

enum class EAllowShrinking : uint8
{
    No,
    Yes,
    Default = Yes,
};

// Takes either spelling the engine has used for the shrink switch: bool or EAllowShrinking.
struct FAllowShrinking
{
    // Both constructors are implicit so that a call can pass true or EAllowShrinking::No straight
    // to a parameter of this type.
    constexpr FAllowShrinking(bool bInValue) : bValue(bInValue) {}
    constexpr FAllowShrinking(EAllowShrinking InValue) : bValue(InValue == EAllowShrinking::Yes) {}
    constexpr operator bool() const { return bValue; }

    bool bValue;
};

namespace ZDArrayPrivate
{
// Returns memory with no objects in it, or null for a count of zero or less. Types aligned more
// strictly than plain operator new guarantees use the aligned form. Free makes the same choice,
// because the two forms must be paired.
template <typename T>
inline T* Allocate(int32 Count)
{
    if (Count <= 0)
    {
        return nullptr;
    }
    const std::size_t Bytes = sizeof(T) * static_cast<std::size_t>(Count);
    if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
    {
        return static_cast<T*>(::operator new(Bytes, std::align_val_t(alignof(T))));
    }
    else
    {
        return static_cast<T*>(::operator new(Bytes));
    }
}

template <typename T>
inline void Free(T* Ptr)
{
    if (!Ptr)
    {
        return;
    }
    if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
    {
        ::operator delete(static_cast<void*>(Ptr), std::align_val_t(alignof(T)));
    }
    else
    {
        ::operator delete(static_cast<void*>(Ptr));
    }
}

// Ends the lifetime of Count elements but leaves their memory allocated. Trivially destructible
// types need no work at all.
template <typename T>
inline void Destroy(T* Ptr, int32 Count)
{
    if constexpr (!std::is_trivially_destructible_v<T>)
    {
        for (int32 i = 0; i < Count; ++i)
        {
            Ptr[i].~T();
        }
    }
}

// Moves Count elements from Src to uninitialised Dest and ends the sources' lifetime.
// Ranges may overlap (shifts within one buffer).
template <typename T>
inline void Relocate(T* Dest, T* Src, int32 Count)
{
    if (Count <= 0 || Dest == Src)
    {
        return;
    }
    // Trivially copyable elements need no constructor or destructor calls, and memmove copes with
    // overlap.
    if constexpr (std::is_trivially_copyable_v<T>)
    {
        std::memmove(static_cast<void*>(Dest), static_cast<const void*>(Src), sizeof(T) * static_cast<std::size_t>(Count));
    }
    else if (Dest < Src)
    {
        // Moving left, the lowest element goes first, so each target slot is raw or already
        // vacated. Closing a hole at slot 2 of five moves element 3 to 2, then 4 to 3.
        for (int32 i = 0; i < Count; ++i)
        {
            ::new (static_cast<void*>(Dest + i)) T(MoveTemp(Src[i]));
            Src[i].~T();
        }
    }
    else
    {
        // Moving right, the highest element goes first. Shifting elements 1 to 3 by two fills slot
        // 5, then 4, then 3; starting from the low end would construct over element 3 while it is
        // still live.
        for (int32 i = Count - 1; i >= 0; --i)
        {
            ::new (static_cast<void*>(Dest + i)) T(MoveTemp(Src[i]));
            Src[i].~T();
        }
    }
}

template <typename T>
struct TIsPointer : std::is_pointer<T> {};

// The engine's sort dereferences pointer elements before handing them to the predicate.
template <typename T, typename PredicateType>
struct TDereferencingPredicate
{
    // Held by reference, so the predicate must outlive this wrapper.
    const PredicateType& Predicate;
    bool operator()(const T& A, const T& B) const
    {
        if constexpr (std::is_pointer_v<T>)
        {
            // An array of pointers must hold no null when it is sorted or used as a heap, since
            // both operands are dereferenced here.
            return Predicate(*A, *B);
        }
        else
        {
            return Predicate(A, B);
        }
    }
};

// Compares what TDereferencingPredicate hands it, so by default an array of pointers is ordered by
// the pointed-to values, not by address.
struct FLess
{
    template <typename A, typename B>
    bool operator()(const A& X, const B& Y) const { return X < Y; }
};
}

template <typename T>
struct TLess
{
    bool operator()(const T& A, const T& B) const { return A < B; }
};

template <typename T>
struct TGreater
{
    // Uses operator< with the operands exchanged, so T needs no operator>.
    bool operator()(const T& A, const T& B) const { return B < A; }
};

template <typename T, typename Allocator>
class TArray
{
public:
    using ElementType = T;
    using SizeType = int32;
    using AllocatorType = Allocator;

    TArray() = default;

    TArray(std::initializer_list<T> Init)
    {
        // The elements of an initializer list are const, so they are copied, not moved.
        AppendCopies(Init.begin(), static_cast<int32>(Init.size()));
    }

    TArray(const T* Ptr, int32 Count)
    {
        AppendCopies(Ptr, Count);
    }

    TArray(const TArray& Other)
    {
        AppendCopies(Other.GetData(), Other.Num());
    }

    // From another allocator or a convertible element type (TArray<Derived*> to TArray<Base*>).
    template <typename OtherT, typename OtherAllocator>
        requires(std::is_constructible_v<T, const OtherT&> && !std::is_same_v<TArray<OtherT, OtherAllocator>, TArray>)
    explicit TArray(const TArray<OtherT, OtherAllocator>& Other)
    {
        // Reserving once up front keeps the Emplace calls below from reallocating as they go.
        Reserve(Other.Num());
        for (const OtherT& Element : Other)
        {
            Emplace(Element);
        }
    }

    TArray(TArray&& Other) noexcept
        : Data(Other.Data), ArrayNum(Other.ArrayNum), ArrayMax(Other.ArrayMax)
    {
        // Other has to end up empty, or both destructors would destroy and free the same buffer.
        Other.Data = nullptr;
        Other.ArrayNum = 0;
        Other.ArrayMax = 0;
    }

    ~TArray()
    {
        ZDArrayPrivate::Destroy(Data, ArrayNum);
        ZDArrayPrivate::Free(Data);
    }

    TArray& operator=(const TArray& Other)
    {
        if (this != &Other)
        {
            // Reset keeps the buffer when it is large enough, so assigning a smaller array costs
            // no new array buffer.
            Reset(Other.Num());
            AppendCopies(Other.GetData(), Other.Num());
        }
        return *this;
    }

    TArray& operator=(TArray&& Other) noexcept
    {
        // Without this test a self-move would free the buffer and then go on pointing to it.
        if (this != &Other)
        {
            ZDArrayPrivate::Destroy(Data, ArrayNum);
            ZDArrayPrivate::Free(Data);
            Data = Other.Data;
            ArrayNum = Other.ArrayNum;
            ArrayMax = Other.ArrayMax;
            Other.Data = nullptr;
            Other.ArrayNum = 0;
            Other.ArrayMax = 0;
        }
        return *this;
    }

    TArray& operator=(std::initializer_list<T> Init)
    {
        Reset(static_cast<int32>(Init.size()));
        AppendCopies(Init.begin(), static_cast<int32>(Init.size()));
        return *this;
    }

    // Size and storage

    FORCEINLINE int32 Num() const { return ArrayNum; }
    FORCEINLINE int32 Max() const { return ArrayMax; }
    FORCEINLINE bool IsEmpty() const { return ArrayNum == 0; }
    FORCEINLINE bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < ArrayNum; }
    FORCEINLINE T* GetData() { return Data; }
    FORCEINLINE const T* GetData() const { return Data; }
    FORCEINLINE int32 GetSlack() const { return ArrayMax - ArrayNum; }
    static constexpr uint32 GetTypeSize() { return sizeof(T); }
    // Counts the whole capacity, not just the live elements.
    SIZE_T GetAllocatedSize() const { return static_cast<SIZE_T>(ArrayMax) * sizeof(T); }

    FORCEINLINE T& operator[](int32 Index)
    {
        RangeCheck(Index);
        return Data[Index];
    }
    FORCEINLINE const T& operator[](int32 Index) const
    {
        RangeCheck(Index);
        return Data[Index];
    }

    FORCEINLINE void RangeCheck(int32 Index) const
    {
        check(Index >= 0 && Index < ArrayNum);
    }

    // Last(0) is the final element and Last(1) the one before it. On an empty array the index
    // becomes -1, which RangeCheck refuses.
    T& Last(int32 IndexFromTheEnd = 0) { return (*this)[ArrayNum - IndexFromTheEnd - 1]; }
    const T& Last(int32 IndexFromTheEnd = 0) const { return (*this)[ArrayNum - IndexFromTheEnd - 1]; }
    T& Top() { return Last(); }
    const T& Top() const { return Last(); }

    // Grows to exactly Number, without the slack that GrowCapacity adds, and never shrinks.
    void Reserve(int32 Number)
    {
        if (Number > ArrayMax)
        {
            Reallocate(Number);
        }
    }

    void Shrink()
    {
        if (ArrayMax != ArrayNum)
        {
            // An empty array passes 0 here, which frees the buffer altogether.
            Reallocate(ArrayNum);
        }
    }

    // Destroys every element; keeps an allocation of exactly Slack elements.
    void Empty(int32 Slack = 0)
    {
        ZDArrayPrivate::Destroy(Data, ArrayNum);
        // Cleared before Reallocate, which would otherwise move the elements that were just
        // destroyed.
        ArrayNum = 0;
        if (ArrayMax != Slack)
        {
            Reallocate(Slack);
        }
    }

    // Destroys every element; keeps the allocation when it holds NewSize elements.
    void Reset(int32 NewSize = 0)
    {
        ZDArrayPrivate::Destroy(Data, ArrayNum);
        ArrayNum = 0;
        if (NewSize > ArrayMax)
        {
            Reallocate(NewSize);
        }
    }

    // New slots are value-initialised. Going down destroys the tail through RemoveAt, which gives
    // memory back only if the array has become sparse.
    void SetNum(int32 NewNum, FAllowShrinking bAllowShrinking = true)
    {
        check(NewNum >= 0);
        if (NewNum > ArrayNum)
        {
            AddDefaulted(NewNum - ArrayNum);
        }
        else if (NewNum < ArrayNum)
        {
            RemoveAt(NewNum, ArrayNum - NewNum, bAllowShrinking);
        }
    }

    // Like SetNum, but new slots are zero bytes and no constructor runs, so it suits types for
    // which all-zero bytes are a valid value.
    void SetNumZeroed(int32 NewNum, FAllowShrinking bAllowShrinking = true)
    {
        check(NewNum >= 0);
        if (NewNum > ArrayNum)
        {
            AddZeroed(NewNum - ArrayNum);
        }
        else if (NewNum < ArrayNum)
        {
            RemoveAt(NewNum, ArrayNum - NewNum, bAllowShrinking);
        }
    }

    void SetNumUninitialized(int32 NewNum, FAllowShrinking bAllowShrinking = true)
    {
        check(NewNum >= 0);
        if (NewNum > ArrayNum)
        {
            AddUninitialized(NewNum - ArrayNum);
        }
        else if (NewNum < ArrayNum)
        {
            RemoveAt(NewNum, ArrayNum - NewNum, bAllowShrinking);
        }
    }

    // Adding

    int32 Add(const T& Item) { return Emplace(Item); }
    int32 Add(T&& Item) { return Emplace(MoveTemp(Item)); }
    void Push(const T& Item) { Emplace(Item); }
    void Push(T&& Item) { Emplace(MoveTemp(Item)); }

    template <typename... ArgsType>
    int32 Emplace(ArgsType&&... Args)
    {
        const int32 Index = ArrayNum;
        if (ArrayNum == ArrayMax)
        {
            // Build the new element before moving the old ones: Args may refer into this array.
            const int32 NewMax = GrowCapacity(ArrayNum + 1);
            // The request includes slack: a full array of 8 asks for 9 and gets 9 + 3 + 4 = 16
            // slots.
            T* NewData = ZDArrayPrivate::Allocate<T>(NewMax);
            ::new (static_cast<void*>(NewData + Index)) T(Forward<ArgsType>(Args)...);
            // Relocate leaves only raw memory in the old buffer, so it can be freed without
            // running destructors.
            ZDArrayPrivate::Relocate(NewData, Data, ArrayNum);
            ZDArrayPrivate::Free(Data);
            Data = NewData;
            ArrayMax = NewMax;
        }
        else
        {
            ::new (static_cast<void*>(Data + Index)) T(Forward<ArgsType>(Args)...);
        }
        // Counted only once the object exists, so a constructor that throws leaves no dead slot
        // within the count.
        ++ArrayNum;
        return Index;
    }

    template <typename... ArgsType>
    T& Emplace_GetRef(ArgsType&&... Args)
    {
        const int32 Index = Emplace(Forward<ArgsType>(Args)...);
        return Data[Index];
    }

    T& Add_GetRef(const T& Item) { return Emplace_GetRef(Item); }
    T& Add_GetRef(T&& Item) { return Emplace_GetRef(MoveTemp(Item)); }

    // Searches linearly, so each call costs time in proportion to the array's size. Returns the
    // index of the equal element already there, or that of the new one.
    int32 AddUnique(const T& Item)
    {
        const int32 Existing = Find(Item);
        return Existing != INDEX_NONE ? Existing : Emplace(Item);
    }
    int32 AddUnique(T&& Item)
    {
        const int32 Existing = Find(Item);
        return Existing != INDEX_NONE ? Existing : Emplace(MoveTemp(Item));
    }

    // Value-initialised (zero for plain data), so results never depend on old memory.
    int32 AddDefaulted(int32 Count = 1)
    {
        const int32 Index = AddUninitializedRaw(Count);
        for (int32 i = 0; i < Count; ++i)
        {
            ::new (static_cast<void*>(Data + Index + i)) T();
        }
        return Index;
    }

    T& AddDefaulted_GetRef()
    {
        const int32 Index = AddDefaulted(1);
        return Data[Index];
    }

    // Zero-filled memory, as the engine does (no constructor runs).
    int32 AddZeroed(int32 Count = 1)
    {
        const int32 Index = AddUninitializedRaw(Count);
        if (Count > 0)
        {
            std::memset(static_cast<void*>(Data + Index), 0, sizeof(T) * static_cast<std::size_t>(Count));
        }
        return Index;
    }

    T& AddZeroed_GetRef()
    {
        const int32 Index = AddZeroed(1);
        return Data[Index];
    }

    // The caller constructs or overwrites the new slots; they start zero-filled so a mistake
    // stays deterministic.
    int32 AddUninitialized(int32 Count = 1) { return AddZeroed(Count); }

    void Init(const T& Element, int32 Number)
    {
        // Element must live outside this array, because the old elements are destroyed here before
        // the copies are made.
        Empty(Number);
        for (int32 i = 0; i < Number; ++i)
        {
            ::new (static_cast<void*>(Data + i)) T(Element);
        }
        ArrayNum = Number;
    }

    template <typename OtherAllocator>
    void Append(const TArray<T, OtherAllocator>& Source)
    {
        // The two arrays may have different allocator types, so identity is tested by address.
        if (static_cast<const void*>(&Source) == static_cast<const void*>(this))
        {
            const TArray Copy(*this);
            AppendCopies(Copy.GetData(), Copy.Num());
        }
        else
        {
            AppendCopies(Source.GetData(), Source.Num());
        }
    }

    void Append(TArray&& Source)
    {
        if (&Source == this)
        {
            Append(static_cast<const TArray&>(Source));
            return;
        }
        // With no elements of its own to keep, this array takes over Source's buffer and moves no
        // element.
        if (ArrayNum == 0)
        {
            *this = MoveTemp(Source);
            return;
        }
        Reserve(ArrayNum + Source.Num());
        ZDArrayPrivate::Relocate(Data + ArrayNum, Source.Data, Source.ArrayNum);
        ArrayNum += Source.ArrayNum;
        // Relocate has ended the lifetime of Source's elements, so its count must drop to 0 or its
        // destructor would destroy them again. Source keeps its buffer, now holding nothing.
        Source.ArrayNum = 0;
    }

    void Append(const T* Ptr, int32 Count) { AppendCopies(Ptr, Count); }
    void Append(std::initializer_list<T> Init) { AppendCopies(Init.begin(), static_cast<int32>(Init.size())); }

    template <typename OtherAllocator>
    TArray& operator+=(const TArray<T, OtherAllocator>& Other)
    {
        Append(Other);
        return *this;
    }
    TArray& operator+=(TArray&& Other)
    {
        Append(MoveTemp(Other));
        return *this;
    }
    TArray& operator+=(std::initializer_list<T> Init)
    {
        Append(Init);
        return *this;
    }

    // Inserting

    int32 Insert(const T& Item, int32 Index) { return EmplaceAt(Index, Item); }
    int32 Insert(T&& Item, int32 Index) { return EmplaceAt(Index, MoveTemp(Item)); }

    int32 Insert(std::initializer_list<T> Items, int32 Index)
    {
        InsertCopies(Items.begin(), static_cast<int32>(Items.size()), Index);
        return Index;
    }

    template <typename OtherAllocator>
    int32 Insert(const TArray<T, OtherAllocator>& Items, int32 Index)
    {
        if (static_cast<const void*>(&Items) == static_cast<const void*>(this))
        {
            const TArray Copy(*this);
            InsertCopies(Copy.GetData(), Copy.Num(), Index);
        }
        else
        {
            InsertCopies(Items.GetData(), Items.Num(), Index);
        }
        return Index;
    }

    int32 Insert(const T* Ptr, int32 Count, int32 Index)
    {
        InsertCopies(Ptr, Count, Index);
        return Index;
    }

    template <typename... ArgsType>
    int32 EmplaceAt(int32 Index, ArgsType&&... Args)
    {
        // An Index equal to ArrayNum is allowed and appends.
        check(Index >= 0 && Index <= ArrayNum);
        // A temporary first: Args may refer into this array and the shift would move them.
        T Item(Forward<ArgsType>(Args)...);
        OpenGap(Index, 1);
        ::new (static_cast<void*>(Data + Index)) T(MoveTemp(Item));
        return Index;
    }

    void InsertDefaulted(int32 Index, int32 Count = 1)
    {
        check(Index >= 0 && Index <= ArrayNum && Count >= 0);
        OpenGap(Index, Count);
        for (int32 i = 0; i < Count; ++i)
        {
            ::new (static_cast<void*>(Data + Index + i)) T();
        }
    }

    T& InsertDefaulted_GetRef(int32 Index)
    {
        InsertDefaulted(Index, 1);
        return Data[Index];
    }

    // The gap is raw memory after OpenGap, so it is filled as bytes and no constructor runs, as in
    // AddZeroed.
    void InsertZeroed(int32 Index, int32 Count = 1)
    {
        check(Index >= 0 && Index <= ArrayNum && Count >= 0);
        OpenGap(Index, Count);
        if (Count > 0)
        {
            std::memset(static_cast<void*>(Data + Index), 0, sizeof(T) * static_cast<std::size_t>(Count));
        }
    }

    void InsertUninitialized(int32 Index, int32 Count = 1) { InsertZeroed(Index, Count); }

    // Removing

    void RemoveAt(int32 Index, int32 Count = 1, FAllowShrinking bAllowShrinking = true)
    {
        // The check on Index comes after this, so a Count of zero or less does nothing whatever
        // Index is.
        if (Count <= 0)
        {
            return;
        }
        check(Index >= 0 && Count >= 0 && Index + Count <= ArrayNum);
        ZDArrayPrivate::Destroy(Data + Index, Count);
        // Closes the hole by shifting the tail left, which keeps the order. Removing 2 at index 1
        // from six elements moves the three at index 3 down to index 1.
        ZDArrayPrivate::Relocate(Data + Index, Data + Index + Count, ArrayNum - Index - Count);
        ArrayNum -= Count;
        if (bAllowShrinking)
        {
            ShrinkIfSparse();
        }
    }

    // Fills the hole with the last elements: order is not kept.
    void RemoveAtSwap(int32 Index, int32 Count = 1, FAllowShrinking bAllowShrinking = true)
    {
        if (Count <= 0)
        {
            return;
        }
        check(Index >= 0 && Count >= 0 && Index + Count <= ArrayNum);
        ZDArrayPrivate::Destroy(Data + Index, Count);
        const int32 After = ArrayNum - Index - Count;
        // Moves no more than the hole can take or the tail can give. With 10 elements, removing 3
        // at index 2 moves slots 7 to 9 into 2 to 4; removing 3 at index 6 leaves only slot 9 to
        // move.
        const int32 Moved = After < Count ? After : Count;
        ZDArrayPrivate::Relocate(Data + Index, Data + ArrayNum - Moved, Moved);
        ArrayNum -= Count;
        if (bAllowShrinking)
        {
            ShrinkIfSparse();
        }
    }

    int32 Remove(const T& Item)
    {
        // RemoveAll shifts elements while it still compares against Item, so an Item that lives in
        // this array is copied first.
        if (IsInside(&Item))
        {
            const T Copy(Item);
            return RemoveAll([&Copy](const T& Element) { return Element == Copy; });
        }
        return RemoveAll([&Item](const T& Element) { return Element == Item; });
    }

    int32 RemoveSwap(const T& Item, FAllowShrinking bAllowShrinking = true)
    {
        // The swap removal also overwrites slots while Item is still needed, so the same copy is
        // made as in Remove.
        if (IsInside(&Item))
        {
            const T Copy(Item);
            return RemoveAllSwap([&Copy](const T& Element) { return Element == Copy; }, bAllowShrinking);
        }
        return RemoveAllSwap([&Item](const T& Element) { return Element == Item; }, bAllowShrinking);
    }

    int32 RemoveSingle(const T& Item)
    {
        // Find is the last to read Item, so no copy is needed here even when Item lives in the
        // array.
        const int32 Index = Find(Item);
        if (Index == INDEX_NONE)
        {
            return 0;
        }
        RemoveAt(Index);
        return 1;
    }

    int32 RemoveSingleSwap(const T& Item, FAllowShrinking bAllowShrinking = true)
    {
        const int32 Index = Find(Item);
        if (Index == INDEX_NONE)
        {
            return 0;
        }
        RemoveAtSwap(Index, 1, bAllowShrinking);
        return 1;
    }

    // Keeps the order of the remaining elements.
    template <typename PredicateType>
    int32 RemoveAll(const PredicateType& Predicate)
    {
        // Write is where the next kept element goes and Read is the one under test. With 5 7 5 9
        // and a predicate matching 5, 7 moves to slot 0 and 9 to slot 1. Slots from Write up to
        // Read hold no live objects meanwhile, so the predicate must look at its argument and not
        // at the array.
        int32 Write = 0;
        for (int32 Read = 0; Read < ArrayNum; ++Read)
        {
            if (Predicate(Data[Read]))
            {
                Data[Read].~T();
                continue;
            }
            if (Write != Read)
            {
                ZDArrayPrivate::Relocate(Data + Write, Data + Read, 1);
            }
            ++Write;
        }
        const int32 Removed = ArrayNum - Write;
        // Capacity stays as it was, since this path does not call ShrinkIfSparse.
        ArrayNum = Write;
        return Removed;
    }

    template <typename PredicateType>
    int32 RemoveAllSwap(const PredicateType& Predicate, FAllowShrinking bAllowShrinking = true)
    {
        int32 Removed = 0;
        for (int32 Index = 0; Index < ArrayNum;)
        {
            if (Predicate(Data[Index]))
            {
                // The former last element now sits at Index untested, so Index must not advance.
                // Shrinking waits until after the loop, which limits it to one reallocation.
                RemoveAtSwap(Index, 1, false);
                ++Removed;
            }
            else
            {
                ++Index;
            }
        }
        if (bAllowShrinking)
        {
            ShrinkIfSparse();
        }
        return Removed;
    }

    T Pop(FAllowShrinking bAllowShrinking = true)
    {
        // Index 0 is valid exactly when the array is not empty.
        RangeCheck(0);
        // The value is moved out first; RemoveAt then destroys the moved-from element left in the
        // slot.
        T Result = MoveTemp(Data[ArrayNum - 1]);
        RemoveAt(ArrayNum - 1, 1, bAllowShrinking);
        return Result;
    }

    // Searching

    template <typename KeyType>
    int32 Find(const KeyType& Item) const
    {
        // Runs in index order, so the first of several equal elements wins. KeyType only has to
        // compare with T, which saves building a T just to search.
        for (int32 i = 0; i < ArrayNum; ++i)
        {
            if (Data[i] == Item)
            {
                return i;
            }
        }
        return INDEX_NONE;
    }

    // Index is written on a miss too, and then holds INDEX_NONE.
    bool Find(const T& Item, int32& Index) const
    {
        Index = Find(Item);
        return Index != INDEX_NONE;
    }

    template <typename KeyType>
    int32 FindLast(const KeyType& Item) const
    {
        for (int32 i = ArrayNum - 1; i >= 0; --i)
        {
            if (Data[i] == Item)
            {
                return i;
            }
        }
        return INDEX_NONE;
    }

    bool FindLast(const T& Item, int32& Index) const
    {
        Index = FindLast(Item);
        return Index != INDEX_NONE;
    }

    template <typename PredicateType>
    int32 FindLastByPredicate(const PredicateType& Predicate) const
    {
        for (int32 i = ArrayNum - 1; i >= 0; --i)
        {
            if (Predicate(Data[i]))
            {
                return i;
            }
        }
        return INDEX_NONE;
    }

    template <typename KeyType>
    int32 IndexOfByKey(const KeyType& Key) const { return Find(Key); }

    template <typename PredicateType>
    int32 IndexOfByPredicate(const PredicateType& Predicate) const
    {
        for (int32 i = 0; i < ArrayNum; ++i)
        {
            if (Predicate(Data[i]))
            {
                return i;
            }
        }
        return INDEX_NONE;
    }

    // The pointer leads into the buffer and is good only until the array reallocates or shifts its
    // elements.
    template <typename KeyType>
    T* FindByKey(const KeyType& Key)
    {
        const int32 Index = Find(Key);
        return Index == INDEX_NONE ? nullptr : Data + Index;
    }
    template <typename KeyType>
    const T* FindByKey(const KeyType& Key) const
    {
        const int32 Index = Find(Key);
        return Index == INDEX_NONE ? nullptr : Data + Index;
    }

    template <typename PredicateType>
    T* FindByPredicate(const PredicateType& Predicate)
    {
        const int32 Index = IndexOfByPredicate(Predicate);
        return Index == INDEX_NONE ? nullptr : Data + Index;
    }
    template <typename PredicateType>
    const T* FindByPredicate(const PredicateType& Predicate) const
    {
        const int32 Index = IndexOfByPredicate(Predicate);
        return Index == INDEX_NONE ? nullptr : Data + Index;
    }

    template <typename KeyType>
    bool Contains(const KeyType& Item) const { return Find(Item) != INDEX_NONE; }

    template <typename PredicateType>
    bool ContainsByPredicate(const PredicateType& Predicate) const
    {
        return IndexOfByPredicate(Predicate) != INDEX_NONE;
    }

    // Matches are copied in their original order and this array is left as it is.
    template <typename PredicateType>
    TArray FilterByPredicate(const PredicateType& Predicate) const
    {
        TArray Result;
        for (int32 i = 0; i < ArrayNum; ++i)
        {
            if (Predicate(Data[i]))
            {
                Result.Add(Data[i]);
            }
        }
        return Result;
    }

    // Ordering. Sort is stable too: a predicate that is not a strict weak order must not
    // read outside the array.

    void Sort() { StableSort(ZDArrayPrivate::FLess()); }

    template <typename PredicateType>
    void Sort(const PredicateType& Predicate) { StableSort(Predicate); }

    void StableSort() { StableSort(ZDArrayPrivate::FLess()); }

    template <typename PredicateType>
    void StableSort(const PredicateType& Predicate)
    {
        if (ArrayNum > 1)
        {
            std::stable_sort(Data, Data + ArrayNum, ZDArrayPrivate::TDereferencingPredicate<T, PredicateType>{Predicate});
        }
    }

    void Swap(int32 A, int32 B)
    {
        RangeCheck(A);
        RangeCheck(B);
        // Equal indices are skipped so that an element is never moved onto itself.
        if (A != B)
        {
            ::Swap(Data[A], Data[B]);
        }
    }
    void SwapMemory(int32 A, int32 B) { Swap(A, B); }

    // Heap helpers (min-heap on the predicate, as the engine's).

    template <typename PredicateType>
    void Heapify(const PredicateType& Predicate)
    {
        // Sets up the order that HeapPush, HeapPop and HeapTop rely on. Use the same predicate for
        // all heap calls on one array, or that order no longer holds.
        std::make_heap(Data, Data + ArrayNum, Inverted(Predicate));
    }
    void Heapify() { Heapify(ZDArrayPrivate::FLess()); }

    template <typename PredicateType>
    int32 HeapPush(const T& Item, const PredicateType& Predicate)
    {
        Add(Item);
        // The elements before the last must already form a heap; push_heap then sifts the new last
        // element into place.
        std::push_heap(Data, Data + ArrayNum, Inverted(Predicate));
        return ArrayNum - 1;
    }
    template <typename PredicateType>
    int32 HeapPush(T&& Item, const PredicateType& Predicate)
    {
        Add(MoveTemp(Item));
        std::push_heap(Data, Data + ArrayNum, Inverted(Predicate));
        return ArrayNum - 1;
    }
    int32 HeapPush(const T& Item) { return HeapPush(Item, ZDArrayPrivate::FLess()); }

    // The constraint keeps a bool or EAllowShrinking second argument from being taken as a
    // predicate, so HeapPop(Item, false) reaches the overload without one.
    template <typename PredicateType>
        requires(!std::is_convertible_v<PredicateType, FAllowShrinking>)
    void HeapPop(T& OutItem, const PredicateType& Predicate, FAllowShrinking bAllowShrinking = true)
    {
        RangeCheck(0);
        // pop_heap moves the top to the last slot and restores the order of the rest, so Pop can
        // take it from the end without a shift.
        std::pop_heap(Data, Data + ArrayNum, Inverted(Predicate));
        OutItem = Pop(bAllowShrinking);
    }
    void HeapPop(T& OutItem, FAllowShrinking bAllowShrinking = true) { HeapPop(OutItem, ZDArrayPrivate::FLess(), bAllowShrinking); }

    const T& HeapTop() const { return (*this)[0]; }
    // Writing through this reference can break the heap order; run Heapify again if the change
    // affects how the element compares.
    T& HeapTop() { return (*this)[0]; }

    // Comparison

    bool operator==(const TArray& Other) const
    {
        // Only the counts and elements matter; arrays with different capacities can be equal.
        if (ArrayNum != Other.ArrayNum)
        {
            return false;
        }
        for (int32 i = 0; i < ArrayNum; ++i)
        {
            if (!(Data[i] == Other.Data[i]))
            {
                return false;
            }
        }
        return true;
    }
    bool operator!=(const TArray& Other) const { return !(*this == Other); }

    // Iteration

    FORCEINLINE T* begin() { return Data; }
    // Iteration uses raw pointers, so adding or removing elements inside a range-based for leaves
    // it with stale bounds. Loops that remove as they go can use CreateIterator.
    FORCEINLINE T* end() { return Data + ArrayNum; }
    FORCEINLINE const T* begin() const { return Data; }
    FORCEINLINE const T* end() const { return Data + ArrayNum; }

    template <typename ArrayType, typename ElemType>
    class TIndexedIterator
    {
    public:
        // Keeps an index instead of a pointer, so it survives a reallocation, though not the
        // destruction or relocation of the array object itself.
        explicit TIndexedIterator(ArrayType& InArray, int32 StartIndex = 0) : Array(InArray), Index(StartIndex) {}
        TIndexedIterator& operator++()
        {
            ++Index;
            return *this;
        }
        TIndexedIterator& operator--()
        {
            --Index;
            return *this;
        }
        ElemType& operator*() const { return Array[Index]; }
        ElemType* operator->() const { return &Array[Index]; }
        // Turns false on either side of the valid range, so loops that step with ++ and loops that
        // step with -- both end.
        explicit operator bool() const { return Array.IsValidIndex(Index); }
        int32 GetIndex() const { return Index; }
        void Reset() { Index = 0; }
        void SetToEnd() { Index = Array.Num(); }
        void RemoveCurrent()
        {
            Array.RemoveAt(Index);
            // The next element has moved into this slot, so stepping back lets the loop's ++ land
            // on it. After removing the first element Index is -1, so advance before
            // dereferencing.
            --Index;
        }
        void RemoveCurrentSwap()
        {
            Array.RemoveAtSwap(Index);
            // The former last element now fills this slot and a forward loop has not visited it,
            // so the step back is needed here as well.
            --Index;
        }

    private:
        ArrayType& Array;
        int32 Index;
    };

    using TIterator = TIndexedIterator<TArray, T>;
    using TConstIterator = TIndexedIterator<const TArray, const T>;

    TIterator CreateIterator() { return TIterator(*this); }
    TConstIterator CreateConstIterator() const { return TConstIterator(*this); }

private:
    // The standard heap functions put the largest element on top; exchanging the arguments puts
    // the smallest at index 0. The lambda refers to Predicate, so it must not outlive the call it
    // was made for.
    template <typename PredicateType>
    static auto Inverted(const PredicateType& Predicate)
    {
        return [&Predicate](const T& A, const T& B) {
            return ZDArrayPrivate::TDereferencingPredicate<T, PredicateType>{Predicate}(B, A);
        };
    }

    static int32 GrowCapacity(int32 Required)
    {
        // Adds three eighths plus four, so a request for 1 gives 5 and a request for 10 gives 17.
        // The sum is done in 64 bits so that large requests reach the cap below without wrapping.
        const int64 Grown = static_cast<int64>(Required) + static_cast<int64>(Required) * 3 / 8 + 4;
        const int64 Limit = std::numeric_limits<int32>::max();
        return static_cast<int32>(Grown < Limit ? Grown : Limit);
    }

    bool IsInside(const T* Ptr) const
    {
        // Compared as integers because the built-in ordering of pointers into unrelated objects is
        // unspecified. The end is exclusive, and an empty array contains nothing.
        const UPTRINT Address = reinterpret_cast<UPTRINT>(Ptr);
        return Address >= reinterpret_cast<UPTRINT>(Data) && Address < reinterpret_cast<UPTRINT>(Data + ArrayNum);
    }

    void Reallocate(int32 NewMax)
    {
        // The live elements must all fit in the new buffer, so callers that drop elements have to
        // lower ArrayNum first.
        check(NewMax >= ArrayNum);
        if (NewMax <= 0)
        {
            ZDArrayPrivate::Free(Data);
            Data = nullptr;
            ArrayMax = 0;
            return;
        }
        T* NewData = ZDArrayPrivate::Allocate<T>(NewMax);
        ZDArrayPrivate::Relocate(NewData, Data, ArrayNum);
        ZDArrayPrivate::Free(Data);
        Data = NewData;
        ArrayMax = NewMax;
    }

    // Acts above 16 slots with under a third in use: at capacity 40, 13 elements cut it to 13,
    // while 14 leave it alone.
    void ShrinkIfSparse()
    {
        // Give memory back only when most of it is idle, so remove/add cycles stay cheap.
        if (ArrayMax > 16 && ArrayNum * 3 < ArrayMax)
        {
            Reallocate(ArrayNum);
        }
    }

    // Counts the new slots before they hold objects, so the caller must construct or fill all of
    // them before the array is used again. Returns the index of the first one.
    int32 AddUninitializedRaw(int32 Count)
    {
        check(Count >= 0);
        const int32 Index = ArrayNum;
        if (ArrayNum + Count > ArrayMax)
        {
            Reallocate(GrowCapacity(ArrayNum + Count));
        }
        ArrayNum += Count;
        return Index;
    }

    void AppendCopies(const T* Source, int32 Count)
    {
        if (Count <= 0)
        {
            return;
        }
        // Growing would free the buffer that Source points into, so the range is copied out first.
        // Without growth the source stays put, because new elements go only into slots past
        // ArrayNum. The copy is made by a new, empty array, so the nested call does not come back
        // here.
        if (IsInside(Source) && ArrayNum + Count > ArrayMax)
        {
            const TArray Copy(Source, Count);
            AppendCopies(Copy.GetData(), Count);
            return;
        }
        // Reserves the exact total, with no slack: 5 elements plus 3 give a capacity of 8 if it
        // was less.
        Reserve(ArrayNum + Count);
        for (int32 i = 0; i < Count; ++i)
        {
            ::new (static_cast<void*>(Data + ArrayNum + i)) T(Source[i]);
        }
        ArrayNum += Count;
    }

    void InsertCopies(const T* Source, int32 Count, int32 Index)
    {
        check(Index >= 0 && Index <= ArrayNum);
        if (Count <= 0)
        {
            return;
        }
        // Unlike AppendCopies, this copies even when there is room, because OpenGap shifts
        // elements that Source may point to.
        if (IsInside(Source))
        {
            const TArray Copy(Source, Count);
            InsertCopies(Copy.GetData(), Count, Index);
            return;
        }
        OpenGap(Index, Count);
        for (int32 i = 0; i < Count; ++i)
        {
            ::new (static_cast<void*>(Data + Index + i)) T(Source[i]);
        }
    }

    // Leaves Count uninitialised slots at Index; the caller constructs them.
    void OpenGap(int32 Index, int32 Count)
    {
        if (ArrayNum + Count > ArrayMax)
        {
            const int32 NewMax = GrowCapacity(ArrayNum + Count);
            T* NewData = ZDArrayPrivate::Allocate<T>(NewMax);
            // The two parts go straight to their final places, so nothing is moved twice. Opening
            // 2 slots at index 1 of 4 elements puts element 0 in slot 0 and elements 1 to 3 in
            // slots 3 to 5.
            ZDArrayPrivate::Relocate(NewData, Data, Index);
            ZDArrayPrivate::Relocate(NewData + Index + Count, Data + Index, ArrayNum - Index);
            ZDArrayPrivate::Free(Data);
            Data = NewData;
            ArrayMax = NewMax;
        }
        else
        {
            // Source and target can overlap here; Relocate handles that by starting from the high
            // end.
            ZDArrayPrivate::Relocate(Data + Index + Count, Data + Index, ArrayNum - Index);
        }
        ArrayNum += Count;
    }

    // Owned by this array, and null exactly when ArrayMax is 0.
    T* Data = nullptr;
    // Slots from 0 up to this count hold live objects, and these are the ones the destructor
    // destroys.
    int32 ArrayNum = 0;
    // Slots allocated, never fewer than ArrayNum. Those past ArrayNum are raw memory, so they must
    // be constructed, not assigned to.
    int32 ArrayMax = 0;
};

template <typename T, typename Allocator>
uint32 GetTypeHash(const TArray<T, Allocator>& Array)
{
    // Elements are folded in by index order and an empty array hashes to 0. Capacity is left out,
    // in line with operator==.
    uint32 Hash = 0;
    for (const T& Element : Array)
    {
        Hash = HashCombine(Hash, GetTypeHash(Element));
    }
    return Hash;
}

// Exchanges buffers by three moves, so no element is copied or moved, and pointers to elements
// stay good but now belong to the other array.
template <typename T, typename Allocator>
void Swap(TArray<T, Allocator>& A, TArray<T, Allocator>& B) noexcept
{
    TArray<T, Allocator> Temp = MoveTemp(A);
    A = MoveTemp(B);
    B = MoveTemp(Temp);
}

// The specialisation below matches the plain array type with whichever allocator tag. A const
// array or a reference to one gives false, so strip those before asking.
template <typename T>
struct TIsTArray : std::false_type {};
template <typename T, typename Allocator>
struct TIsTArray<TArray<T, Allocator>> : std::true_type {};
