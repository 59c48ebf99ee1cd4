/*
 * Keeps elements in Slots in the order they were added and finds them through Buckets, which holds
 * the first slot index of each hash chain; the chains run through FSlot::Next. Adding appends a
 * slot and links it, while removing unlinks a slot and empties it in place, so other indices stay
 * put until Compact closes the gaps. Compact can run inside an add, Reserve, Shrink or Sort, and a
 * slot index, FSetElementId or iterator taken earlier may then name a different element. Iterators
 * walk Slots, not the chains.
 */
#pragma once

// TSet: a hash set on GetTypeHash and operator==. Iteration follows insertion order, and
// removing an element keeps the order of the rest (removed slots are skipped until an add
// needs the room), so removing while iterating is safe; adding while iterating is not.
#include "Containers/Array.h"
#include "CoreTypes.h"
#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"

#include <initializer_list>
#include <optional>
#include <type_traits>

// Empty tag type that fills the allocator parameter of TSet and TMap; the storage itself comes
// from TArray.
struct FDefaultSetAllocator {};

// How lookups take a key: pointer keys also accept pointers to const.
template <typename KeyType>
struct TSetKeyParam
{
    using Type = const KeyType&;
};
// With KeyType = int32*, const KeyType& means int32* const&, to which a const int32* cannot bind.
// Taking const int32* by value accepts both.
template <typename PointeeType>
struct TSetKeyParam<PointeeType*>
{
    using Type = const PointeeType*;
};

// The element is its own key here, while TMap supplies functions that pick out the pair's Key. In
// either case keys that match must hash alike, since FindIndexByHash compares hashes before it
// calls Matches.
template <typename ElementType, bool bInAllowDuplicateKeys = false>
struct DefaultKeyFuncs
{
    using KeyType = ElementType;
    using KeyInitType = typename TSetKeyParam<ElementType>::Type;
    using ElementInitType = const ElementType&;

    static const KeyType& GetSetKey(const ElementType& Element) { return Element; }
    static bool Matches(const KeyType& A, KeyInitType B) { return A == B; }
    static uint32 GetKeyHash(KeyInitType Key) { return GetTypeHash(Key); }
};

// Wraps a slot index and does not follow its element: with slots 0, 1 and 2 filled and 0 removed,
// compaction moves the element with id 2 to slot 1.
class FSetElementId
{
public:
    FSetElementId() = default;
    static FSetElementId FromInteger(int32 Integer)
    {
        FSetElementId Id;
        Id.Index = Integer;
        return Id;
    }
    // Tells only that an index was set; TSet::IsValidId tests whether an element is there.
    bool IsValidId() const { return Index != INDEX_NONE; }
    int32 AsInteger() const { return Index; }
    bool operator==(const FSetElementId& Other) const { return Index == Other.Index; }

private:
    int32 Index = INDEX_NONE;
};

// The ordered hash table behind TSet and TMap.
template <typename InElementType, typename KeyFuncs = DefaultKeyFuncs<InElementType>, typename Allocator = FDefaultSetAllocator>
class TSet
{
public:
    using ElementType = InElementType;
    using KeyInitType = typename KeyFuncs::KeyInitType;

    TSet() = default;
    TSet(std::initializer_list<ElementType> Init)
    {
        for (const ElementType& Element : Init)
        {
            Add(Element);
        }
    }
    // Equal elements in the array collapse into one, at the position of the first and with the
    // contents of the last.
    explicit TSet(const TArray<ElementType>& Array)
    {
        Append(Array);
    }

    int32 Num() const { return NumAlive; }
    bool IsEmpty() const { return NumAlive == 0; }
    int32 Max() const { return Slots.Max(); }
    SIZE_T GetAllocatedSize() const { return Slots.GetAllocatedSize() + Buckets.GetAllocatedSize(); }

    void Empty(int32 ExpectedNumElements = 0)
    {
        Slots.Empty(ExpectedNumElements);
        Buckets.Empty();
        NumAlive = 0;
        if (ExpectedNumElements > 0)
        {
            // Sizes the table once: Empty(20) makes 32 buckets, so the next 20 adds need no
            // rehash.
            Rehash(BucketCountFor(ExpectedNumElements));
        }
    }

    void Reset()
    {
        Slots.Reset();
        // The heads must be cleared as well, or they would name slots that no longer exist. The
        // bucket count is kept for reuse.
        for (int32& Head : Buckets)
        {
            Head = INDEX_NONE;
        }
        NumAlive = 0;
    }

    void Reserve(int32 Number)
    {
        // Slot capacity alone decides. When it suffices, the buckets stay as they are and grow
        // later as elements are added.
        if (Number > Slots.Max())
        {
            // Compaction comes first because it replaces the Slots array, whose capacity is
            // reserved next.
            Compact();
            Slots.Reserve(Number);
            if (BucketCountFor(Number) > Buckets.Num())
            {
                Rehash(BucketCountFor(Number));
            }
        }
    }

    void Shrink()
    {
        Compact();
        Slots.Shrink();
    }

    // Drops the removed slots; iteration order is unchanged.
    void Compact()
    {
        // Without holes nothing moves, so existing indices and iterators stay valid.
        if (Slots.Num() == NumAlive)
        {
            return;
        }
        TArray<FSlot> Alive;
        Alive.Reserve(NumAlive);
        for (FSlot& Slot : Slots)
        {
            if (Slot.Element)
            {
                // The cached Hash travels with the slot, so the rebuild below does not hash the
                // keys again.
                Alive.Add(MoveTemp(Slot));
            }
        }
        Slots = MoveTemp(Alive);
        // Slot indices have changed, so the chains are rebuilt from scratch with the same number
        // of buckets.
        Rehash(Buckets.Num());
    }
    void CompactStable() { Compact(); }

    // Adding (an equal element already present is replaced in place)

    FSetElementId Add(const ElementType& Element, bool* bIsAlreadyInSet = nullptr)
    {
        return Emplace(Element, bIsAlreadyInSet);
    }
    FSetElementId Add(ElementType&& Element, bool* bIsAlreadyInSet = nullptr)
    {
        return Emplace(MoveTemp(Element), bIsAlreadyInSet);
    }

    template <typename ArgType>
    FSetElementId Emplace(ArgType&& Arg, bool* bIsAlreadyInSet = nullptr)
    {
        // Built before the search because the key is read from the finished element.
        ElementType Element(Forward<ArgType>(Arg));
        const uint32 Hash = KeyFuncs::GetKeyHash(KeyFuncs::GetSetKey(Element));
        const int32 Existing = FindIndexByHash(Hash, KeyFuncs::GetSetKey(Element));
        if (bIsAlreadyInSet)
        {
            *bIsAlreadyInSet = Existing != INDEX_NONE;
        }
        // The slot's Hash needs no update: the search only matches a slot whose stored hash equals
        // the new one.
        if (Existing != INDEX_NONE)
        {
            *Slots[Existing].Element = MoveTemp(Element);
            return FSetElementId::FromInteger(Existing);
        }
        return FSetElementId::FromInteger(AddNewByHash(Hash, MoveTemp(Element)));
    }

    // An equal element already stored is returned as it is, where Add would overwrite it. The
    // reference holds until the slots next move.
    ElementType& FindOrAdd(const ElementType& Element, bool* bIsAlreadyInSet = nullptr)
    {
        const uint32 Hash = KeyFuncs::GetKeyHash(KeyFuncs::GetSetKey(Element));
        int32 Index = FindIndexByHash(Hash, KeyFuncs::GetSetKey(Element));
        if (bIsAlreadyInSet)
        {
            *bIsAlreadyInSet = Index != INDEX_NONE;
        }
        if (Index == INDEX_NONE)
        {
            Index = AddNewByHash(Hash, ElementType(Element));
        }
        return *Slots[Index].Element;
    }

    template <typename RangeType>
    void Append(const RangeType& Range)
    {
        for (const auto& Element : Range)
        {
            Add(Element);
        }
    }
    void Append(std::initializer_list<ElementType> Init)
    {
        for (const ElementType& Element : Init)
        {
            Add(Element);
        }
    }

    // Lookup

    FSetElementId FindId(KeyInitType Key) const
    {
        return FSetElementId::FromInteger(FindIndex(Key));
    }
    ElementType* Find(KeyInitType Key)
    {
        const int32 Index = FindIndex(Key);
        return Index == INDEX_NONE ? nullptr : &*Slots[Index].Element;
    }
    const ElementType* Find(KeyInitType Key) const
    {
        const int32 Index = FindIndex(Key);
        return Index == INDEX_NONE ? nullptr : &*Slots[Index].Element;
    }
    bool Contains(KeyInitType Key) const { return FindIndex(Key) != INDEX_NONE; }

    // Tests that the slot is occupied, not that it still holds the element the id was taken for.
    bool IsValidId(FSetElementId Id) const
    {
        return Slots.IsValidIndex(Id.AsInteger()) && Slots[Id.AsInteger()].Element.has_value();
    }
    ElementType& operator[](FSetElementId Id)
    {
        check(IsValidId(Id));
        return *Slots[Id.AsInteger()].Element;
    }
    const ElementType& operator[](FSetElementId Id) const
    {
        check(IsValidId(Id));
        return *Slots[Id.AsInteger()].Element;
    }

    // Removing

    int32 Remove(KeyInitType Key)
    {
        const int32 Index = FindIndex(Key);
        if (Index == INDEX_NONE)
        {
            return 0;
        }
        // Key may refer to the very element destroyed here, as it is not read again.
        RemoveIndex(Index);
        return 1;
    }

    // An id with no element behind it, such as a default-constructed one, is ignored and does not
    // reach the check in RemoveIndex.
    void Remove(FSetElementId Id)
    {
        if (IsValidId(Id))
        {
            RemoveIndex(Id.AsInteger());
        }
    }

    // Set algebra

    TSet Union(const TSet& Other) const
    {
        // The copy keeps this set's order and Other's new elements follow. Where both hold an
        // equal element, Other's replaces the one copied from here.
        TSet Result(*this);
        Result.Append(Other);
        return Result;
    }
    // Order and contents come from this set; Other only answers whether the key is present.
    TSet Intersect(const TSet& Other) const
    {
        TSet Result;
        for (const ElementType& Element : *this)
        {
            if (Other.Contains(KeyFuncs::GetSetKey(Element)))
            {
                Result.Add(Element);
            }
        }
        return Result;
    }
    TSet Difference(const TSet& Other) const
    {
        TSet Result;
        for (const ElementType& Element : *this)
        {
            if (!Other.Contains(KeyFuncs::GetSetKey(Element)))
            {
                Result.Add(Element);
            }
        }
        return Result;
    }
    // Compares by key only, and is true for an empty Other.
    bool Includes(const TSet& Other) const
    {
        for (const ElementType& Element : Other)
        {
            if (!Contains(KeyFuncs::GetSetKey(Element)))
            {
                return false;
            }
        }
        return true;
    }

    TArray<ElementType> Array() const
    {
        TArray<ElementType> Result;
        Result.Reserve(NumAlive);
        for (const ElementType& Element : *this)
        {
            Result.Add(Element);
        }
        return Result;
    }

    // Reorders the iteration (stable; pointer elements reach the predicate dereferenced).
    template <typename PredicateType>
    void Sort(const PredicateType& Predicate)
    {
        // After this each slot holds an element, which the dereferences below rely on, and
        // Elements gets exactly one entry per slot.
        Compact();
        TArray<ElementType> Elements;
        Elements.Reserve(NumAlive);
        for (FSlot& Slot : Slots)
        {
            // Moving the element out leaves the optional engaged, so the loop below can assign to
            // it again.
            Elements.Add(MoveTemp(*Slot.Element));
        }
        Elements.StableSort(Predicate);
        for (int32 Index = 0; Index < Slots.Num(); ++Index)
        {
            FSlot& Slot = Slots[Index];
            *Slot.Element = MoveTemp(Elements[Index]);
            // The slots stay where they are while elements change places between them, so each
            // cached hash must be recomputed before Rehash reads it.
            Slot.Hash = KeyFuncs::GetKeyHash(KeyFuncs::GetSetKey(*Slot.Element));
        }
        Rehash(Buckets.Num());
    }
    template <typename PredicateType>
    void StableSort(const PredicateType& Predicate) { Sort(Predicate); }

    // Same elements, any order.
    bool OrderIndependentCompareEqual(const TSet& Other) const
    {
        // Elements are unique by key, so equal counts plus inclusion one way prove that both sets
        // hold the same keys.
        return Num() == Other.Num() && Includes(Other);
    }

    // Iteration

    template <bool bConst>
    class TBaseIterator
    {
    public:
        using SetType = std::conditional_t<bConst, const TSet, TSet>;
        using ItElementType = std::conditional_t<bConst, const ElementType, ElementType>;

        // Skipping here puts begin() on the first live element: with slot 0 removed it starts at
        // slot 1. For end() the index equals Slots.Num() and the skip stops at once.
        TBaseIterator(SetType& InSet, int32 StartIndex) : Set(&InSet), Index(StartIndex) { SkipRemoved(); }

        TBaseIterator& operator++()
        {
            ++Index;
            SkipRemoved();
            return *this;
        }
        ItElementType& operator*() const { return *Set->Slots[Index].Element; }
        ItElementType* operator->() const { return &*Set->Slots[Index].Element; }
        explicit operator bool() const { return Index < Set->Slots.Num(); }
        bool operator!() const { return !static_cast<bool>(*this); }
        bool operator==(const TBaseIterator& Other) const { return Set == Other.Set && Index == Other.Index; }
        bool operator!=(const TBaseIterator& Other) const { return !(*this == Other); }
        FSetElementId GetId() const { return FSetElementId::FromInteger(Index); }

        // Removes the current element; ++ then moves on to the next one.
        void RemoveCurrent()
            requires(!bConst)
        {
            // Only empties the slot, so Index still works for ++. Dereferencing or removing again
            // before that is not allowed.
            Set->RemoveIndex(Index);
        }

    protected:
        void SkipRemoved()
        {
            while (Index < Set->Slots.Num() && !Set->Slots[Index].Element)
            {
                ++Index;
            }
        }

        SetType* Set;
        int32 Index;
    };

    using TIterator = TBaseIterator<false>;
    using TConstIterator = TBaseIterator<true>;

    TIterator CreateIterator() { return TIterator(*this, 0); }
    TConstIterator CreateConstIterator() const { return TConstIterator(*this, 0); }

    TIterator begin() { return TIterator(*this, 0); }
    TIterator end() { return TIterator(*this, Slots.Num()); }
    TConstIterator begin() const { return TConstIterator(*this, 0); }
    TConstIterator end() const { return TConstIterator(*this, Slots.Num()); }

    // Used by TMap: lookups and insertion with a precomputed hash.
    int32 FindIndex(KeyInitType Key) const
    {
        // An empty set answers without hashing the key.
        if (NumAlive == 0)
        {
            return INDEX_NONE;
        }
        return FindIndexByHash(KeyFuncs::GetKeyHash(Key), Key);
    }

    int32 FindIndexByHash(uint32 Hash, KeyInitType Key) const
    {
        // Without buckets the mask below would be -1 and the lookup would index outside the array.
        if (Buckets.IsEmpty())
        {
            return INDEX_NONE;
        }
        // The bucket count is a power of two, so the mask works as a modulo: with 8 buckets, hash
        // 21 lands in bucket 5. Chains link live slots only, so Element can be dereferenced
        // without a test.
        for (int32 Index = Buckets[Hash & (Buckets.Num() - 1)]; Index != INDEX_NONE; Index = Slots[Index].Next)
        {
            const FSlot& Slot = Slots[Index];
            // Different hashes can share a bucket, and comparing the cached hash first spares a
            // Matches call for those.
            if (Slot.Hash == Hash && KeyFuncs::Matches(KeyFuncs::GetSetKey(*Slot.Element), Key))
            {
                return Index;
            }
        }
        return INDEX_NONE;
    }

    // Does not look for duplicates: the caller must already have searched with this hash and found
    // nothing.
    int32 AddNewByHash(uint32 Hash, ElementType&& Element)
    {
        if (Slots.Num() == Slots.Max() && Slots.Num() > NumAlive)
        {
            // Out of room with holes left by removals: close them instead of growing.
            Compact();
        }
        // Appends even when there are holes, since filling one would break the insertion order.
        const int32 Index = Slots.Emplace();
        FSlot& Slot = Slots[Index];
        Slot.Element.emplace(MoveTemp(Element));
        Slot.Hash = Hash;
        ++NumAlive;
        // Counts slots with holes included: the first add creates 8 buckets and a ninth slot
        // raises them to 16. Rehash links the new slot along with the others, so calling Link as
        // well would point its Next at itself and make the chain endless.
        if (Slots.Num() > Buckets.Num())
        {
            Rehash(BucketCountFor(Slots.Num()));
        }
        else
        {
            Link(Index);
        }
        return Index;
    }

    ElementType& ElementAt(int32 Index) { return *Slots[Index].Element; }
    const ElementType& ElementAt(int32 Index) const { return *Slots[Index].Element; }

    void RemoveIndex(int32 Index)
    {
        FSlot& Slot = Slots[Index];
        check(Slot.Element.has_value());
        // Points at whichever link names the slot, the bucket head or a previous slot's Next, so
        // the head needs no special case. Removing 2 from the chain 5, 2, 0 stops at the Next of
        // slot 5 and writes 0 there.
        int32* Link = &Buckets[Slot.Hash & (Buckets.Num() - 1)];
        while (*Link != Index)
        {
            Link = &Slots[*Link].Next;
        }
        *Link = Slot.Next;
        Slot.Element.reset();
        Slot.Next = INDEX_NONE;
        --NumAlive;
    }

private:
    struct FSlot
    {
        // Disengaged means the slot was removed and waits for Compact.
        std::optional<ElementType> Element;
        // Cached so that rehashing and unlinking need not hash the key again.
        uint32 Hash = 0;
        int32 Next = INDEX_NONE;
    };

    // Smallest power of two that is at least 8 and at least Count: 5 gives 8, 20 gives 32.
    static int32 BucketCountFor(int32 Count)
    {
        int32 Buckets = 8;
        while (Buckets < Count)
        {
            Buckets *= 2;
        }
        return Buckets;
    }

    // Pushes the slot onto the front of its chain. Its Hash must be set and it must not be linked
    // already.
    void Link(int32 Index)
    {
        int32& Head = Buckets[Slots[Index].Hash & (Buckets.Num() - 1)];
        Slots[Index].Next = Head;
        Head = Index;
    }

    void Rehash(int32 NumBuckets)
    {
        // Sorting a set that has no buckets yet passes 0 here.
        if (NumBuckets <= 0)
        {
            Buckets.Empty();
            return;
        }
        Buckets.Init(INDEX_NONE, NumBuckets);
        for (int32 Index = 0; Index < Slots.Num(); ++Index)
        {
            if (Slots[Index].Element)
            {
                Link(Index);
            }
            else
            {
                Slots[Index].Next = INDEX_NONE;
            }
        }
    }

    TArray<FSlot> Slots;
    // First slot index of each chain, or INDEX_NONE for an empty bucket. The size is 0 or a power
    // of two, as the masking requires.
    TArray<int32> Buckets;
    // Number of slots holding an element; Slots.Num() minus this is the number of holes.
    int32 NumAlive = 0;
};

template <typename ElementType, typename KeyFuncs, typename Allocator>
uint32 GetTypeHash(const TSet<ElementType, KeyFuncs, Allocator>& Set)
{
    // Order-independent, matching OrderIndependentCompareEqual.
    uint32 Hash = 0;
    // Unsigned addition wraps and gives the same sum in whatever order the elements come; an empty
    // set hashes to 0.
    for (const ElementType& Element : Set)
    {
        Hash += GetTypeHash(Element);
    }
    return Hash;
}
