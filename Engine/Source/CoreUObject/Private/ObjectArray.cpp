/*
 * Keeps the process-wide table of objects, in which each registered object has a slot index and a
 * serial number, a place in its outer's list of inner objects and an entry in a hash table keyed
 * by outer and name. Register and Unregister keep these three records in step, and Rehome changes
 * outer or name by removing the object under its old key before its fields change and adding it
 * under the new one. Weak pointers and delegate handles store only index and serial, so they
 * notice a freed or reused slot without touching the object they were made from.
 */
#include "UObjectInternals.h"

#include "UObject/Package.h"

#include "Delegates/DelegateUObjectHooks.h"
#include "UObject/UObjectArray.h"
#include "UObject/WeakObjectPtr.h"

#include <cstdarg>
#include <cstdio>

namespace
{
// Delegates bound with CreateUObject hold index + serial: alive while the slot still has that
// serial and the object is neither garbage nor being destroyed.
uint64 MakeDelegateHandle(const UObject* Object)
{
    // Index goes in the high half and serial in the low half: index 5 with serial 9 gives
    // 0x0000000500000009. The casts to uint32 stop a negative value from sign-extending into the
    // other half.
    const FWeakObjectPtr Weak(Object);
    return (static_cast<uint64>(static_cast<uint32>(Weak.GetObjectIndex())) << 32) | static_cast<uint32>(Weak.GetObjectSerialNumber());
}

bool IsDelegateHandleAlive(uint64 Handle)
{
    // ItemAt checks the range, so a high half of 0xffffffff, which becomes index -1, yields null
    // and the handle counts as dead.
    FUObjectItem* Item = FUObjectArrayInternals::Get().ItemAt(static_cast<int32>(Handle >> 32));
    return Item && Item->Object && Item->SerialNumber == static_cast<int32>(Handle & 0xffffffffu) &&
           (Item->Flags & (EInternalObjectFlags::Garbage | EInternalObjectFlags::Unreachable)) == EInternalObjectFlags::None;
}

void InstallDelegateHooks()
{
    FDelegateUObjectHooks::MakeWeakHandle = &MakeDelegateHandle;
    FDelegateUObjectHooks::IsHandleAlive = &IsDelegateHandleAlive;
}

// Also installed when the first object is created, whichever comes first.
const bool GDelegateHooksInstalled = (InstallDelegateHooks(), true);
}

uint32 FObjectNameTable::Hash(const UObject* Outer, FName Name)
{
    // splitmix64 finaliser: outers share their high bits, name indices are dense and numbers
    // count up.
    const uint64 Index = Name.GetComparisonIndex();
    const uint64 Number = static_cast<uint32>(Name.GetNumber());
    // The index is copied into both halves so that it disturbs the high and the low bits of the
    // pointer alike before mixing starts.
    uint64 X = reinterpret_cast<UPTRINT>(Outer) ^ (Index << 32 | Index) ^ (Number * 0x9E3779B97F4A7C15ull);
    X = (X ^ (X >> 30)) * 0xbf58476d1ce4e5b9ull;
    X = (X ^ (X >> 27)) * 0x94d049bb133111ebull;
    // Probe masks off the low bits to pick a slot, so the last step folds the high bits down
    // before the value is cut to 32 bits.
    return static_cast<uint32>(X ^ (X >> 31));
}

// Needs a non-empty table whose size is a power of two, because the mask stands in for a modulo.
// The loop has no other exit than a match or an empty slot, so it relies on Add keeping at least
// half of the slots empty.
size_t FObjectNameTable::Probe(const UObject* Outer, FName Name, uint32 KeyHash) const
{
    const size_t Mask = Slots.size() - 1;
    for (size_t I = KeyHash & Mask;; I = (I + 1) & Mask)
    {
        const FSlot& Slot = Slots[I];
        if (!Slot.Object || (Slot.Hash == KeyHash && Slot.Outer == Outer && Slot.Name == Name))
        {
            return I;
        }
    }
}

UObject* FObjectNameTable::Find(const UObject* Outer, FName Name) const
{
    if (Slots.empty())
    {
        return nullptr;
    }
    // A miss lands on an empty slot, whose Object is null, so hit and miss need no separate
    // handling.
    return Slots[Probe(Outer, Name, Hash(Outer, Name))].Object;
}

void FObjectNameTable::Add(const UObject* Outer, FName Name, UObject* Object)
{
    // Keeps the table at most half full: with 1024 slots the 512th entry still fits, while the
    // 513th gives 1026 > 1024 and doubles the table. An empty table also grows here, before Probe
    // could build a mask from size 0. Growing must come first because it moves the slots.
    if ((NumLive + 1) * 2 > Slots.size())
    {
        Grow();
    }
    const uint32 KeyHash = Hash(Outer, Name);
    FSlot& Slot = Slots[Probe(Outer, Name, KeyHash)];
    // Replacing the object under an existing key leaves the count alone.
    if (!Slot.Object)
    {
        ++NumLive;
    }
    Slot = FSlot{Outer, Object, Name, KeyHash};
}

void FObjectNameTable::Remove(const UObject* Outer, FName Name, const UObject* Object)
{
    if (Slots.empty())
    {
        return;
    }
    size_t Hole = Probe(Outer, Name, Hash(Outer, Name));
    // The null test matters because a missing key ends on an empty slot, whose null Object would
    // equal a null argument and let NumLive be decremented for nothing.
    if (Slots[Hole].Object != Object || !Object)
    {
        return;
    }
    // Pull later entries of the run back over the hole unless that would move one in front of
    // its home slot.
    const size_t Mask = Slots.size() - 1;
    for (size_t I = (Hole + 1) & Mask; Slots[I].Object; I = (I + 1) & Mask)
    {
        const size_t Home = Slots[I].Hash & Mask;
        // Compares distances modulo the table size, so runs that wrap past the end work too. With
        // the hole at 6, an entry at 7 whose home is 5 moves (2 >= 1), but one whose home is 7
        // stays (0 < 1), since lookups for it start behind the hole.
        if (((I - Home) & Mask) >= ((I - Hole) & Mask))
        {
            Slots[Hole] = Slots[I];
            Hole = I;
        }
    }
    Slots[Hole] = FSlot();
    --NumLive;
}

void FObjectNameTable::Grow()
{
    // Starting at 1024 and doubling keeps the size a power of two. After the swap Old holds the
    // previous entries and Slots is the larger empty table.
    std::vector<FSlot> Old(Slots.empty() ? 1024 : Slots.size() * 2);
    Old.swap(Slots);
    const size_t Mask = Slots.size() - 1;
    for (const FSlot& Slot : Old)
    {
        if (!Slot.Object)
        {
            continue;
        }
        // The stored hash is reused, and keys need no comparison because the old table held each
        // of them once.
        size_t I = Slot.Hash & Mask;
        while (Slots[I].Object)
        {
            I = (I + 1) & Mask;
        }
        Slots[I] = Slot;
    }
}

FUObjectArrayInternals& FUObjectArrayInternals::Get()
{
    // Built on first use, so objects created during static initialisation find the table ready
    // whatever the order of the translation units.
    static FUObjectArrayInternals* Instance = [] {
        InstallDelegateHooks();
        auto* Created = new FUObjectArrayInternals();
        Created->Items.reserve(4096);
        return Created;
    }();
    return *Instance;
}

// The object's outer and name must already be set, and a non-null outer must itself be registered,
// because the linking and hashing below read them.
void FUObjectArrayInternals::Register(UObject* Object)
{
    int32 Index;
    if (!FreeSlots.empty())
    {
        Index = FreeSlots.back();
        FreeSlots.pop_back();
    }
    else
    {
        Index = static_cast<int32>(Items.size());
        // May move all items in memory, so the reference to the slot is taken afterwards, and
        // references to items must not be held across a registration.
        Items.emplace_back();
    }
    FUObjectItem& Item = Items[static_cast<size_t>(Index)];
    Item = FUObjectItem();
    Item.Object = Object;
    // The first serial handed out is 1, which keeps it distinct from the 0 of a free slot. Reusing
    // a slot gives it a new serial, so old weak pointers to it no longer match.
    Item.SerialNumber = ++LastSerial;
    Item.Flags = EInternalObjectFlags::PendingConstruction;
    // Must be set before LinkToOuter, which finds the object's item through this index.
    Object->InternalIndex = Index;
    ++NumLive;
    LinkToOuter(Object);
    NameHash.Add(Object->OuterPrivate, Object->NamePrivate, Object);
}

void FUObjectArrayInternals::Unregister(UObject* Object)
{
    if (Object->InternalIndex == INDEX_NONE)
    {
        return;
    }
    // Inner objects that outlive their outer (only when destroyed by hand) move to the
    // transient package rather than keep a dangling outer.
    while (ItemOf(Object).FirstInner != INDEX_NONE)
    {
        // Rehome takes the first inner object off this list, so the next one moves up and the loop
        // ends when none is left. NAME_None asks for a unique name based on the old one.
        Rehome(Items[static_cast<size_t>(ItemOf(Object).FirstInner)].Object, GetTransientPackage(), NAME_None);
    }
    NameHash.Remove(Object->OuterPrivate, Object->NamePrivate, Object);
    UnlinkFromOuter(Object);
    FUObjectItem& Item = ItemOf(Object);
    // Drops the serial back to 0, so weak pointers fail at once and not only when the slot is
    // reused.
    Item = FUObjectItem();
    FreeSlots.push_back(Object->InternalIndex);
    Object->InternalIndex = INDEX_NONE;
    --NumLive;
}

UObject* FUObjectArrayInternals::FindByName(const UObject* Outer, FName Name) const { return NameHash.Find(Outer, Name); }

void FUObjectArrayInternals::Rehome(UObject* Object, UObject* NewOuter, FName NewName)
{
    NameHash.Remove(Object->OuterPrivate, Object->NamePrivate, Object);
    UnlinkFromOuter(Object);
    Object->OuterPrivate = NewOuter;
    // Tested after the object's own entry is gone, so moving it to the name it already has is no
    // clash. A taken name is made unique instead of displacing its holder.
    if (NewName.IsNone() || FindByName(NewOuter, NewName))
    {
        NewName = MakeUniqueObjectName(NewOuter, Object->GetClass(), NewName.IsNone() ? Object->NamePrivate : NewName);
    }
    Object->NamePrivate = NewName;
    LinkToOuter(Object);
    NameHash.Add(NewOuter, NewName, Object);
}

// Appends at the tail, which keeps creation order. Links are indices because pointers would dangle
// when Items grows. If the outer's only inner object is 4, adding 9 sets 9's previous to 4, 4's
// next to 9 and LastInner to 9.
void FUObjectArrayInternals::LinkToOuter(UObject* Object)
{
    if (!Object->OuterPrivate)
    {
        return;
    }
    FUObjectItem& Outer = ItemOf(Object->OuterPrivate);
    FUObjectItem& Item = ItemOf(Object);
    Item.PrevSibling = Outer.LastInner;
    Item.NextSibling = INDEX_NONE;
    if (Outer.LastInner != INDEX_NONE)
    {
        Items[static_cast<size_t>(Outer.LastInner)].NextSibling = Object->InternalIndex;
    }
    else
    {
        Outer.FirstInner = Object->InternalIndex;
    }
    Outer.LastInner = Object->InternalIndex;
}

void FUObjectArrayInternals::UnlinkFromOuter(UObject* Object)
{
    if (!Object->OuterPrivate)
    {
        return;
    }
    FUObjectItem& Outer = ItemOf(Object->OuterPrivate);
    FUObjectItem& Item = ItemOf(Object);
    // A missing neighbour means the object was at that end of the list, so the outer's end index
    // moves instead. Removing an only child leaves both ends at INDEX_NONE.
    if (Item.PrevSibling != INDEX_NONE)
    {
        Items[static_cast<size_t>(Item.PrevSibling)].NextSibling = Item.NextSibling;
    }
    else
    {
        Outer.FirstInner = Item.NextSibling;
    }
    if (Item.NextSibling != INDEX_NONE)
    {
        Items[static_cast<size_t>(Item.NextSibling)].PrevSibling = Item.PrevSibling;
    }
    else
    {
        Outer.LastInner = Item.PrevSibling;
    }
    Item.PrevSibling = Item.NextSibling = INDEX_NONE;
}

// Counts free slots too, so it is the bound for a loop over indices and not the number of live
// objects.
int32 FUObjectArray::GetObjectArrayNum()
{
    ZD::Private::ProcessPendingRegistrations();
    return static_cast<int32>(FUObjectArrayInternals::Get().Items.size());
}

int32 FUObjectArray::GetObjectArrayNumMinusAvailable()
{
    return FUObjectArrayInternals::Get().NumLive;
}

UObject* FUObjectArray::IndexToObject(int32 Index, bool bEvenIfGarbage)
{
    FUObjectItem* Item = FUObjectArrayInternals::Get().ItemAt(Index);
    if (!Item || !Item->Object)
    {
        return nullptr;
    }
    // Unreachable objects are withheld in both cases; the parameter only decides about garbage
    // ones.
    const EInternalObjectFlags Excluded = bEvenIfGarbage ? EInternalObjectFlags::Unreachable
                                                         : EInternalObjectFlags::Unreachable | EInternalObjectFlags::Garbage;
    return (Item->Flags & Excluded) == EInternalObjectFlags::None ? Item->Object : nullptr;
}

FWeakObjectPtr& FWeakObjectPtr::operator=(const UObject* Object)
{
    // An object without a slot, such as one already unregistered, is stored as null.
    if (Object && Object->GetInternalIndex() != INDEX_NONE)
    {
        ObjectIndex = Object->GetInternalIndex();
        ObjectSerialNumber = FUObjectArrayInternals::Get().ItemOf(Object).SerialNumber;
    }
    else
    {
        Reset();
    }
    return *this;
}

UObject* FWeakObjectPtr::Get(bool bEvenIfGarbage) const
{
    if (ObjectIndex == INDEX_NONE)
    {
        return nullptr;
    }
    FUObjectItem* Item = FUObjectArrayInternals::Get().ItemAt(ObjectIndex);
    // A pointer holding index 5 and serial 9 yields null once slot 5 has been given to an object
    // with serial 12.
    if (!Item || Item->SerialNumber != ObjectSerialNumber || !Item->Object)
    {
        return nullptr;
    }
    const EInternalObjectFlags Excluded = bEvenIfGarbage ? EInternalObjectFlags::Unreachable
                                                         : EInternalObjectFlags::Unreachable | EInternalObjectFlags::Garbage;
    return (Item->Flags & Excluded) == EInternalObjectFlags::None ? Item->Object : nullptr;
}

bool FWeakObjectPtr::IsStale(bool bIncludingIfGarbage) const
{
    // The flag is inverted because Get asks whether to accept garbage, while here it says whether
    // garbage counts as stale. A pointer that holds no index is null, not stale.
    return ObjectIndex != INDEX_NONE && !Get(!bIncludingIfGarbage);
}

namespace ZD::Private
{
void LogError(const char* Format, ...)
{
    std::va_list Args;
    va_start(Args, Format);
    std::fputs("CoreUObject: ", stderr);
    std::vfprintf(stderr, Format, Args);
    std::fputc('\n', stderr);
    va_end(Args);
}

// Raises small class alignments to that of max_align_t and keeps larger ones; a null class gets
// the minimum.
size_t AllocationAlignment(const UClass* Class)
{
    const size_t ClassAlignment = Class ? static_cast<size_t>(Class->GetMinAlignment()) : 1;
    return ClassAlignment > alignof(std::max_align_t) ? ClassAlignment : alignof(std::max_align_t);
}
}
