/*
 * Stores each pair as one element of a TSet whose key functions look only at Key, so hashing,
 * chaining, ordering and removal are the set's work and the map adds the handling of values.
 * Inserting hashes the key once, searches with that hash, and then either uses the existing pair
 * or hands the same hash to AddNewByHash. Lookups turn a key into a slot index and return a
 * pointer or reference into that slot. Such references hold at most until an insertion, Reserve,
 * Shrink, Compact or sort moves the slots.
 */
#pragma once

// TMap: key/value pairs in a TSet keyed on the pair's Key. Same ordering rules as TSet:
// insertion order, kept across removals; Add on an existing key replaces the value in place.
#include "Containers/Array.h"
#include "Containers/Set.h"
#include "Templates/Tuple.h"

#include <initializer_list>

// Two pairs with the same Key and different Values count as the same element here, which is what
// limits the map to one value per key.
template <typename KeyType, typename ValueType, bool bInAllowDuplicateKeys = false>
struct TDefaultMapKeyFuncs
{
    using KeyInitType = typename TSetKeyParam<KeyType>::Type;
    using ElementInitType = const TPair<KeyType, ValueType>&;

    static const KeyType& GetSetKey(const TPair<KeyType, ValueType>& Element) { return Element.Key; }
    static bool Matches(const KeyType& A, KeyInitType B) { return A == B; }
    static uint32 GetKeyHash(KeyInitType Key) { return GetTypeHash(Key); }
};

template <typename KeyType, typename ValueType, bool bInAllowDuplicateKeys = false>
using TDefaultMapHashableKeyFuncs = TDefaultMapKeyFuncs<KeyType, ValueType, bInAllowDuplicateKeys>;

template <typename InKeyType, typename InValueType, typename SetAllocator = FDefaultSetAllocator,
          typename KeyFuncs = TDefaultMapHashableKeyFuncs<InKeyType, InValueType, false>>
class TMap
{
public:
    using KeyType = InKeyType;
    using ValueType = InValueType;
    using ElementType = TPair<KeyType, ValueType>;
    using KeyConstPointerType = typename KeyFuncs::KeyInitType;
    using KeyInitType = KeyConstPointerType;
    using ElementSetType = TSet<ElementType, KeyFuncs, SetAllocator>;

    TMap() = default;
    // Goes through Add, so when the list repeats a key the last value wins at the first position:
    // {1,a}, {2,b}, {1,c} iterates as 1:c, 2:b.
    TMap(std::initializer_list<ElementType> Init)
    {
        for (const ElementType& Element : Init)
        {
            Add(Element.Key, Element.Value);
        }
    }

    int32 Num() const { return Pairs.Num(); }
    bool IsEmpty() const { return Pairs.IsEmpty(); }
    void Empty(int32 ExpectedNumElements = 0) { Pairs.Empty(ExpectedNumElements); }
    void Reset() { Pairs.Reset(); }
    void Reserve(int32 Number) { Pairs.Reserve(Number); }
    void Shrink() { Pairs.Shrink(); }
    void Compact() { Pairs.Compact(); }
    // Same as Compact, because the set's compaction already keeps the order.
    void CompactStable() { Pairs.Compact(); }
    SIZE_T GetAllocatedSize() const { return Pairs.GetAllocatedSize(); }

    // Adding: an existing key keeps its place and gets the new value.

    ValueType& Add(const KeyType& Key, const ValueType& Value) { return Emplace(Key, Value); }
    ValueType& Add(const KeyType& Key, ValueType&& Value) { return Emplace(Key, MoveTemp(Value)); }
    ValueType& Add(KeyType&& Key, const ValueType& Value) { return Emplace(MoveTemp(Key), Value); }
    ValueType& Add(KeyType&& Key, ValueType&& Value) { return Emplace(MoveTemp(Key), MoveTemp(Value)); }
    // On an existing key this overwrites the value with a default-constructed one; FindOrAdd is
    // the call that leaves it alone.
    ValueType& Add(const KeyType& Key) { return Emplace(Key); }
    ValueType& Add(KeyType&& Key) { return Emplace(MoveTemp(Key)); }
    ValueType& Add(const ElementType& Pair) { return Emplace(Pair.Key, Pair.Value); }

    template <typename KeyArg, typename ValueArg>
    ValueType& Emplace(KeyArg&& Key, ValueArg&& Value)
    {
        // The key is built first because hashing and matching need a KeyType, whatever type the
        // caller passed.
        KeyType NewKey(Forward<KeyArg>(Key));
        const uint32 Hash = KeyFuncs::GetKeyHash(NewKey);
        const int32 Existing = Pairs.FindIndexByHash(Hash, NewKey);
        if (Existing != INDEX_NONE)
        {
            ValueType& Slot = Pairs.ElementAt(Existing).Value;
            // Only the value changes. The stored key stays, so its cached hash and its place in
            // the bucket chain remain right.
            Slot = ValueType(Forward<ValueArg>(Value));
            return Slot;
        }
        // The new pair is complete before AddNewByHash runs, so Value may refer to an entry of
        // this same map even if adding moves the slots. NewKey can be moved from here because the
        // search was its last use.
        const int32 Index = Pairs.AddNewByHash(Hash, ElementType(MoveTemp(NewKey), ValueType(Forward<ValueArg>(Value))));
        return Pairs.ElementAt(Index).Value;
    }

    template <typename KeyArg>
    ValueType& Emplace(KeyArg&& Key)
    {
        return Emplace(Forward<KeyArg>(Key), ValueType());
    }

    // The key is copied even when it is already present, as FindOrAddImpl takes an rvalue that it
    // can move into a new pair.
    ValueType& FindOrAdd(const KeyType& Key) { return FindOrAddImpl(KeyType(Key)); }
    ValueType& FindOrAdd(KeyType&& Key) { return FindOrAddImpl(MoveTemp(Key)); }
    ValueType& FindOrAdd(const KeyType& Key, const ValueType& Value) { return FindOrAddImpl(KeyType(Key), Value); }
    ValueType& FindOrAdd(const KeyType& Key, ValueType&& Value) { return FindOrAddImpl(KeyType(Key), MoveTemp(Value)); }
    ValueType& FindOrAdd(KeyType&& Key, ValueType&& Value) { return FindOrAddImpl(MoveTemp(Key), MoveTemp(Value)); }

    // Keys present in both maps take Other's value and keep their position here; new keys follow
    // in Other's order.
    template <typename OtherAllocator, typename OtherKeyFuncs>
    void Append(const TMap<KeyType, ValueType, OtherAllocator, OtherKeyFuncs>& Other)
    {
        for (const ElementType& Pair : Other)
        {
            Add(Pair.Key, Pair.Value);
        }
    }
    void Append(TMap&& Other)
    {
        for (ElementType& Pair : Other)
        {
            // Moving can leave pairs in Other whose keys no longer fit their stored hashes. The
            // loop walks slots and does no lookups in Other, and the Reset below then drops those
            // pairs.
            Add(MoveTemp(Pair.Key), MoveTemp(Pair.Value));
        }
        Other.Reset();
    }

    // Lookup

    ValueType* Find(KeyConstPointerType Key)
    {
        const int32 Index = Pairs.FindIndex(Key);
        return Index == INDEX_NONE ? nullptr : &Pairs.ElementAt(Index).Value;
    }
    const ValueType* Find(KeyConstPointerType Key) const
    {
        const int32 Index = Pairs.FindIndex(Key);
        return Index == INDEX_NONE ? nullptr : &Pairs.ElementAt(Index).Value;
    }

    // A copy of the value, or a default-constructed one.
    ValueType FindRef(KeyConstPointerType Key) const
    {
        const ValueType* Value = Find(Key);
        return Value ? *Value : ValueType();
    }
    // Default is returned on a miss without being added to the map, and the caller constructs it
    // even when the key is found.
    ValueType FindRef(KeyConstPointerType Key, ValueType Default) const
    {
        const ValueType* Value = Find(Key);
        return Value ? *Value : Default;
    }

    ValueType& FindChecked(KeyConstPointerType Key)
    {
        ValueType* Value = Find(Key);
        check(Value != nullptr);
        return *Value;
    }
    const ValueType& FindChecked(KeyConstPointerType Key) const
    {
        const ValueType* Value = Find(Key);
        check(Value != nullptr);
        return *Value;
    }

    // Does not insert, unlike operator[] of std::map: a missing key fails the check in
    // FindChecked.
    ValueType& operator[](KeyConstPointerType Key) { return FindChecked(Key); }
    const ValueType& operator[](KeyConstPointerType Key) const { return FindChecked(Key); }

    // Scans the pairs in iteration order, since values are not indexed. When several keys hold an
    // equal value, the earliest one is returned, and nullptr means that none does.
    const KeyType* FindKey(const ValueType& Value) const
    {
        for (const ElementType& Pair : Pairs)
        {
            if (Pair.Value == Value)
            {
                return &Pair.Key;
            }
        }
        return nullptr;
    }

    bool Contains(KeyConstPointerType Key) const { return Pairs.FindIndex(Key) != INDEX_NONE; }

    // Removing

    int32 Remove(KeyConstPointerType Key) { return Pairs.Remove(Key); }

    // OutRemovedValue is left untouched when the key is missing.
    bool RemoveAndCopyValue(KeyConstPointerType Key, ValueType& OutRemovedValue)
    {
        const int32 Index = Pairs.FindIndex(Key);
        if (Index == INDEX_NONE)
        {
            return false;
        }
        // The value has to be moved out before RemoveIndex, which destroys the whole pair.
        OutRemovedValue = MoveTemp(Pairs.ElementAt(Index).Value);
        Pairs.RemoveIndex(Index);
        return true;
    }

    // A missing key fails the check instead of being reported, and the value is returned directly,
    // so the caller need not construct one beforehand.
    ValueType FindAndRemoveChecked(KeyConstPointerType Key)
    {
        const int32 Index = Pairs.FindIndex(Key);
        check(Index != INDEX_NONE);
        ValueType Value = MoveTemp(Pairs.ElementAt(Index).Value);
        Pairs.RemoveIndex(Index);
        return Value;
    }

    // Whole-map queries

    int32 GetKeys(TArray<KeyType>& OutKeys) const
    {
        // Earlier contents of the array are discarded, in contrast to GenerateKeyArray.
        OutKeys.Reset(Num());
        for (const ElementType& Pair : Pairs)
        {
            OutKeys.Add(Pair.Key);
        }
        return OutKeys.Num();
    }
    template <typename SetKeyFuncs, typename SetAlloc>
    int32 GetKeys(TSet<KeyType, SetKeyFuncs, SetAlloc>& OutKeys) const
    {
        OutKeys.Reset();
        for (const ElementType& Pair : Pairs)
        {
            OutKeys.Add(Pair.Key);
        }
        return OutKeys.Num();
    }

    // Appends to the array, as the engine does.
    void GenerateKeyArray(TArray<KeyType>& OutArray) const
    {
        OutArray.Reserve(OutArray.Num() + Num());
        for (const ElementType& Pair : Pairs)
        {
            OutArray.Add(Pair.Key);
        }
    }
    // Visits the pairs in the same order as GenerateKeyArray. If both arrays start empty and the
    // map does not change between the calls, index i in each belongs to the same pair.
    void GenerateValueArray(TArray<ValueType>& OutArray) const
    {
        OutArray.Reserve(OutArray.Num() + Num());
        for (const ElementType& Pair : Pairs)
        {
            OutArray.Add(Pair.Value);
        }
    }

    TArray<ElementType> Array() const { return Pairs.Array(); }

    // Copies the matching pairs in their current order and leaves this map unchanged.
    template <typename PredicateType>
    TMap FilterByPredicate(const PredicateType& Predicate) const
    {
        TMap Result;
        for (const ElementType& Pair : Pairs)
        {
            if (Predicate(Pair))
            {
                Result.Add(Pair.Key, Pair.Value);
            }
        }
        return Result;
    }

    // Reorders the iteration (stable; pointer keys and values reach the predicate dereferenced).
    template <typename PredicateType>
    void KeySort(const PredicateType& Predicate)
    {
        // The set sorts whole pairs, so a pointer Key has to be dereferenced by this wrapper
        // before the predicate sees it. Less outlives the call to Sort, so the lambda may capture
        // it by reference.
        const ZDArrayPrivate::TDereferencingPredicate<KeyType, PredicateType> Less{Predicate};
        Pairs.Sort([&Less](const ElementType& A, const ElementType& B) { return Less(A.Key, B.Key); });
    }
    template <typename PredicateType>
    void ValueSort(const PredicateType& Predicate)
    {
        const ZDArrayPrivate::TDereferencingPredicate<ValueType, PredicateType> Less{Predicate};
        Pairs.Sort([&Less](const ElementType& A, const ElementType& B) { return Less(A.Value, B.Value); });
    }
    // Forwards to KeySort, which is already stable.
    template <typename PredicateType>
    void KeyStableSort(const PredicateType& Predicate) { KeySort(Predicate); }
    template <typename PredicateType>
    void ValueStableSort(const PredicateType& Predicate) { ValueSort(Predicate); }

    // Keys are unique, so once the counts are equal, finding each of this map's keys in Other with
    // an equal value leaves no room for extra pairs there. One direction of comparison is enough.
    bool OrderIndependentCompareEqual(const TMap& Other) const
    {
        if (Num() != Other.Num())
        {
            return false;
        }
        for (const ElementType& Pair : Pairs)
        {
            const ValueType* OtherValue = Other.Find(Pair.Key);
            if (!OtherValue || !(*OtherValue == Pair.Value))
            {
                return false;
            }
        }
        return true;
    }
    bool operator==(const TMap& Other) const { return OrderIndependentCompareEqual(Other); }

    // Iteration

    template <bool bConst>
    class TBaseIterator
    {
    public:
        using SetIterator = std::conditional_t<bConst, typename ElementSetType::TConstIterator, typename ElementSetType::TIterator>;
        using ItElementType = std::conditional_t<bConst, const ElementType, ElementType>;
        using ItValueType = std::conditional_t<bConst, const ValueType, ValueType>;

        // Wraps the set's iterator, which holds the position and skips removed slots; this layer
        // adds access by Key() and Value().
        explicit TBaseIterator(const SetIterator& InIt) : It(InIt) {}

        TBaseIterator& operator++()
        {
            ++It;
            return *this;
        }
        ItElementType& operator*() const { return *It; }
        ItElementType* operator->() const { return &*It; }
        explicit operator bool() const { return static_cast<bool>(It); }
        bool operator!() const { return !It; }
        bool operator==(const TBaseIterator& Other) const { return It == Other.It; }
        bool operator!=(const TBaseIterator& Other) const { return It != Other.It; }

        // Const even on a mutable iterator: a pair is linked into the bucket chosen by its key's
        // hash, so a changed key could no longer be found.
        const KeyType& Key() const { return It->Key; }
        ItValueType& Value() const { return It->Value; }
        FSetElementId GetId() const { return It.GetId(); }

        // Leaves the iterator on the emptied slot, so advance with ++ before reading Key or Value
        // again.
        void RemoveCurrent()
            requires(!bConst)
        {
            It.RemoveCurrent();
        }

    private:
        SetIterator It;
    };

    using TIterator = TBaseIterator<false>;
    using TConstIterator = TBaseIterator<true>;

    TIterator CreateIterator() { return TIterator(Pairs.CreateIterator()); }
    TConstIterator CreateConstIterator() const { return TConstIterator(Pairs.CreateConstIterator()); }

    // Range-for gets the set's iterators and therefore plain pairs, while CreateIterator returns
    // the wrapper with Key() and Value(). The mutable form exposes Key for writing too, but its
    // hash and equality must not change while the pair is in the map.
    auto begin() { return Pairs.begin(); }
    auto end() { return Pairs.end(); }
    auto begin() const { return Pairs.begin(); }
    auto end() const { return Pairs.end(); }

private:
    // Builds the value only when the key is missing: from the argument given, or as ValueType()
    // when the pack is empty, so an int32 value starts at 0. When the key exists, the stored value
    // comes back unchanged and the argument is not used.
    template <typename... ValueArgs>
    ValueType& FindOrAddImpl(KeyType&& Key, ValueArgs&&... Value)
    {
        const uint32 Hash = KeyFuncs::GetKeyHash(Key);
        const int32 Existing = Pairs.FindIndexByHash(Hash, Key);
        if (Existing != INDEX_NONE)
        {
            return Pairs.ElementAt(Existing).Value;
        }
        return Pairs.ElementAt(Pairs.AddNewByHash(Hash, ElementType(MoveTemp(Key), ValueType(Forward<ValueArgs>(Value)...)))).Value;
    }

    ElementSetType Pairs;
};
