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
    const FWeakObjectPtr Weak(Object);
    return (static_cast<uint64>(static_cast<uint32>(Weak.GetObjectIndex())) << 32) | static_cast<uint32>(Weak.GetObjectSerialNumber());
}

bool IsDelegateHandleAlive(uint64 Handle)
{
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

FUObjectArrayInternals& FUObjectArrayInternals::Get()
{
    static FUObjectArrayInternals* Instance = [] {
        InstallDelegateHooks();
        auto* Created = new FUObjectArrayInternals();
        Created->Items.reserve(4096);
        return Created;
    }();
    return *Instance;
}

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
        Items.emplace_back();
    }
    FUObjectItem& Item = Items[static_cast<size_t>(Index)];
    Item = FUObjectItem();
    Item.Object = Object;
    Item.SerialNumber = ++LastSerial;
    Item.Flags = EInternalObjectFlags::PendingConstruction;
    Object->InternalIndex = Index;
    ++NumLive;
    LinkToOuter(Object);
    NameHash[{Object->OuterPrivate, Object->NamePrivate.GetComparisonIndex()}] = Object;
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
        Rehome(Items[static_cast<size_t>(ItemOf(Object).FirstInner)].Object, GetTransientPackage(), NAME_None);
    }
    const auto Found = NameHash.find({Object->OuterPrivate, Object->NamePrivate.GetComparisonIndex()});
    if (Found != NameHash.end() && Found->second == Object)
    {
        NameHash.erase(Found);
    }
    UnlinkFromOuter(Object);
    FUObjectItem& Item = ItemOf(Object);
    Item = FUObjectItem();
    FreeSlots.push_back(Object->InternalIndex);
    Object->InternalIndex = INDEX_NONE;
    --NumLive;
}

UObject* FUObjectArrayInternals::FindByName(const UObject* Outer, FName Name) const
{
    const auto Found = NameHash.find({Outer, Name.GetComparisonIndex()});
    return Found != NameHash.end() ? Found->second : nullptr;
}

void FUObjectArrayInternals::Rehome(UObject* Object, UObject* NewOuter, FName NewName)
{
    const auto Found = NameHash.find({Object->OuterPrivate, Object->NamePrivate.GetComparisonIndex()});
    if (Found != NameHash.end() && Found->second == Object)
    {
        NameHash.erase(Found);
    }
    UnlinkFromOuter(Object);
    Object->OuterPrivate = NewOuter;
    if (NewName.IsNone() || FindByName(NewOuter, NewName))
    {
        NewName = MakeUniqueObjectName(NewOuter, Object->GetClass(), NewName.IsNone() ? Object->NamePrivate : NewName);
    }
    Object->NamePrivate = NewName;
    LinkToOuter(Object);
    NameHash[{NewOuter, NewName.GetComparisonIndex()}] = Object;
}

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
    const EInternalObjectFlags Excluded = bEvenIfGarbage ? EInternalObjectFlags::Unreachable
                                                         : EInternalObjectFlags::Unreachable | EInternalObjectFlags::Garbage;
    return (Item->Flags & Excluded) == EInternalObjectFlags::None ? Item->Object : nullptr;
}

FWeakObjectPtr& FWeakObjectPtr::operator=(const UObject* Object)
{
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

size_t AllocationAlignment(const UClass* Class)
{
    const size_t ClassAlignment = Class ? static_cast<size_t>(Class->GetMinAlignment()) : 1;
    return ClassAlignment > alignof(std::max_align_t) ? ClassAlignment : alignof(std::max_align_t);
}
}
