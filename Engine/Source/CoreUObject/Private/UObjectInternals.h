#pragma once

// The object array and the name/outer bookkeeping behind it. One instance for the process,
// never destroyed (objects alive at exit stay reachable for leak checkers).
#include "UObject/Object.h"
#include "UObject/Class.h"

#include <vector>

struct FUObjectItem
{
    UObject* Object = nullptr;
    int32 SerialNumber = 0; // 0 while the slot is free
    EInternalObjectFlags Flags = EInternalObjectFlags::None;
    // Objects whose outer is this one, in creation order.
    int32 FirstInner = INDEX_NONE;
    int32 LastInner = INDEX_NONE;
    int32 NextSibling = INDEX_NONE;
    int32 PrevSibling = INDEX_NONE;
    uint32 GCMark = 0;
};

// (outer, name) -> object: an open-addressing table, because NewObject, FindObject and the
// destruction of every object each look a name up and node-based maps miss the cache. Linear
// probing with backward-shift removal: no tombstones, so the thousands of components a carve
// creates and destroys never lengthen the probe runs of later lookups.
class FObjectNameTable
{
public:
    UObject* Find(const UObject* Outer, FName Name) const;
    // Replaces what the key held before.
    void Add(const UObject* Outer, FName Name, UObject* Object);
    // Removes the key only if it maps to Object.
    void Remove(const UObject* Outer, FName Name, const UObject* Object);

private:
    struct FSlot
    {
        const UObject* Outer = nullptr;
        UObject* Object = nullptr; // null: empty
        FName Name;
        uint32 Hash = 0;
    };
    std::vector<FSlot> Slots;
    size_t NumLive = 0;

    static uint32 Hash(const UObject* Outer, FName Name);
    // The slot holding the key, or the empty slot that ends its probe run.
    size_t Probe(const UObject* Outer, FName Name, uint32 KeyHash) const;
    void Grow();
};

struct FUObjectArrayInternals
{
    static FUObjectArrayInternals& Get();

    std::vector<FUObjectItem> Items;
    std::vector<int32> FreeSlots;
    int32 NumLive = 0;
    int32 LastSerial = 0;

    FObjectNameTable NameHash;

    FUObjectItem& ItemOf(const UObject* Object) { return Items[static_cast<size_t>(Object->InternalIndex)]; }
    FUObjectItem* ItemAt(int32 Index)
    {
        return Index >= 0 && Index < static_cast<int32>(Items.size()) ? &Items[static_cast<size_t>(Index)] : nullptr;
    }

    // Called by UObject's constructor and destructor.
    void Register(UObject* Object);
    void Unregister(UObject* Object);

    UObject* FindByName(const UObject* Outer, FName Name) const;
    // Moves an object to another outer and/or name, keeping the bookkeeping consistent.
    void Rehome(UObject* Object, UObject* NewOuter, FName NewName);

    template <typename FunctionType>
    void ForEachInner(const UObject* Outer, FunctionType&& Function)
    {
        int32 Index = ItemOf(Outer).FirstInner;
        while (Index != INDEX_NONE)
        {
            const int32 Next = Items[static_cast<size_t>(Index)].NextSibling;
            Function(Items[static_cast<size_t>(Index)].Object);
            Index = Next;
        }
    }

    // Writes private UObject fields for the bootstrap of the intrinsic classes.
    static void SetClass(UObject* Object, UClass* Class) { Object->ClassPrivate = Class; }

private:
    void LinkToOuter(UObject* Object);
    void UnlinkFromOuter(UObject* Object);
};

namespace ZD::Private
{
// Allocates, zeroes and constructs an object through its class's constructor, then runs
// PostInitProperties. The name must not be taken in Outer.
UObject* ConstructObjectInternal(UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags);
// The same with an explicit constructor and size, for the class objects built before UClass.
UObject* ConstructObjectWith(UClass::FConstructor Constructor, size_t Size, size_t Alignment, UClass* Class, UObject* Outer,
                             FName Name, EObjectFlags Flags);
void ProcessPendingRegistrations();
UPackage* FindOrCreateScriptPackage(const TCHAR* PackageName);
size_t AllocationAlignment(const UClass* Class);
void LogError(const char* Format, ...) __attribute__((format(printf, 1, 2)));
}
