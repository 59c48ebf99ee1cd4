/*
 * Creates UObjects and implements their naming, outer chain, flags and teardown hooks.
 * StaticConstructObject settles class, outer and name, then ConstructObjectWith allocates zeroed
 * memory, pushes an FObjectInitializer on the shared construction stack and runs the constructor.
 * The UObject base constructor takes its identity from the top of that stack and registers the
 * object in FUObjectArrayInternals. CreateDefaultSubobject re-enters the same path from inside a
 * constructor, so initializers nest. At the end of life the conditional destroy calls come first,
 * and the destructor unregisters the object.
 */
#include "UObjectInternals.h"

#include "Containers/StringConv.h"
#include "UObject/Package.h"

#include <cstring>
#include <new>

namespace
{
// Constructions in progress, innermost last (default subobjects nest).
std::vector<FObjectInitializer*>& ConstructionStack()
{
    static auto* Stack = new std::vector<FObjectInitializer*>();
    return *Stack;
}

// Searches the whole stack and not just its top: while A's constructor is creating subobject B,
// both count as under construction.
bool IsUnderConstruction(const UObject* Object)
{
    for (const FObjectInitializer* Init : ConstructionStack())
    {
        if (Init->GetObj() == Object)
        {
            return true;
        }
    }
    return false;
}
}

FObjectInitializer::FObjectInitializer(void* InMemory, UClass* InClass, UObject* InOuter, FName InName, EObjectFlags InFlags)
    : Memory(InMemory), Class(InClass), Outer(InOuter), Name(InName), Flags(InFlags)
{
}

FObjectInitializer* FObjectInitializer::GetTop()
{
    std::vector<FObjectInitializer*>& Stack = ConstructionStack();
    return Stack.empty() ? nullptr : Stack.back();
}

// For callers that cannot go on without a construction in progress; GetTop returns null in that
// case instead.
FObjectInitializer& FObjectInitializer::Get()
{
    FObjectInitializer* Top = GetTop();
    if (!Top)
    {
        ZD::Private::LogError("a UObject was constructed outside NewObject; create objects with NewObject<T>()");
    }
    check(Top);
    return *Top;
}

UObject::UObject() { InitFromInitializer(FObjectInitializer::Get()); }

UObject::UObject(const FObjectInitializer& ObjectInitializer)
{
    // The initializer passed in must be the one on top of the stack, otherwise the object would
    // take the identity of another construction.
    check(&ObjectInitializer == FObjectInitializer::GetTop());
    InitFromInitializer(const_cast<FObjectInitializer&>(ObjectInitializer));
}

void UObject::InitFromInitializer(FObjectInitializer& Init)
{
    // Weak pointers, the collector and Cast read objects as UObject*: the UObject base must sit
    // at the start of the allocation (single inheritance from UObject, first base).
    check(!Init.bConsumed);
    check(static_cast<void*>(this) == Init.Memory);
    // One initializer builds one object. A UObject held by value as a member would run this a
    // second time with the same initializer and stop at the check above.
    Init.bConsumed = true;
    ClassPrivate = Init.Class;
    OuterPrivate = Init.Outer;
    NamePrivate = Init.Name;
    // RF_MarkAsRootSet is a request and not a lasting state; ConstructObjectWith turns it into the
    // RootSet flag after construction.
    ObjectFlags = Init.Flags & ~RF_MarkAsRootSet;
    // Comes last because Register gets nothing but the pointer, so class, outer and name must
    // already be in place.
    FUObjectArrayInternals::Get().Register(this);
}

// The base destructor runs after those of derived classes, so the object is still registered while
// they execute.
UObject::~UObject() { FUObjectArrayInternals::Get().Unregister(this); }

// Builds the path from the outermost object down, leaving out StopOuter and what lies above it.
// For package /Game/Map holding Map, then Level, then Actor, the result is
// "/Game/Map.Map:Level.Actor"; with Map as StopOuter it is "Level.Actor".
FString UObject::GetPathName(const UObject* StopOuter) const
{
    if (this == StopOuter)
    {
        return FString(TEXT("None"));
    }
    FString Result;
    if (OuterPrivate && OuterPrivate != StopOuter)
    {
        Result = OuterPrivate->GetPathName(StopOuter);
        // A subobject of an asset (the package's direct child) is separated by ':'.
        const UObject* OuterOuter = OuterPrivate->GetOuter();
        const bool bSubobjectDelimiter = OuterOuter && !OuterPrivate->IsA(UPackage::StaticClass()) && OuterOuter->IsA(UPackage::StaticClass());
        Result += bSubobjectDelimiter ? TEXT(":") : TEXT(".");
    }
    Result += GetName();
    return Result;
}

FString UObject::GetFullName() const
{
    FString Result = ClassPrivate ? ClassPrivate->GetName() : FString(TEXT("None"));
    Result += TEXT(" ");
    Result += GetPathName();
    return Result;
}

// Returns the object itself if it is a package without an outer, and null if the top of the chain
// is not a package.
UPackage* UObject::GetOutermost() const
{
    const UObject* Top = this;
    while (Top->OuterPrivate)
    {
        Top = Top->OuterPrivate;
    }
    return Top->IsA(UPackage::StaticClass()) ? static_cast<UPackage*>(const_cast<UObject*>(Top)) : nullptr;
}

UObject* UObject::GetTypedOuter(const UClass* Target) const
{
    for (UObject* Outer = OuterPrivate; Outer; Outer = Outer->OuterPrivate)
    {
        if (Outer->IsA(Target))
        {
            return Outer;
        }
    }
    return nullptr;
}

// The search starts at the outer, so an object is not in itself, and a null SomeOuter gives false.
bool UObject::IsIn(const UObject* SomeOuter) const
{
    for (const UObject* Outer = OuterPrivate; Outer; Outer = Outer->OuterPrivate)
    {
        if (Outer == SomeOuter)
        {
            return true;
        }
    }
    return false;
}

// Passes the question up the outer chain. It stops at an outer that is being destroyed or is
// unreachable, so teardown code gets null instead of a world reached through a dying object.
UWorld* UObject::GetWorld() const
{
    if (OuterPrivate && !HasAnyFlags(RF_ClassDefaultObject) && !OuterPrivate->HasAnyFlags(RF_BeginDestroyed) &&
        !OuterPrivate->IsUnreachable())
    {
        return OuterPrivate->GetWorld();
    }
    return nullptr;
}

bool UObject::IsA(const UClass* SomeBase) const
{
    return SomeBase && ClassPrivate && ClassPrivate->IsChildOf(SomeBase);
}

// These flags live in the object's array item, so an object without an index reports none. The
// setters below have no such test and need a registered object.
bool UObject::HasAnyInternalFlags(EInternalObjectFlags Flags) const
{
    return InternalIndex != INDEX_NONE && (FUObjectArrayInternals::Get().ItemOf(this).Flags & Flags) != EInternalObjectFlags::None;
}

void UObject::AddToRoot() { FUObjectArrayInternals::Get().ItemOf(this).Flags |= EInternalObjectFlags::RootSet; }

void UObject::RemoveFromRoot() { FUObjectArrayInternals::Get().ItemOf(this).Flags &= ~EInternalObjectFlags::RootSet; }

// Destroys nothing by itself. Unless the object is rooted, the next CollectGarbage nulls the
// strong references to it that it visits instead of following them.
void UObject::MarkAsGarbage() { FUObjectArrayInternals::Get().ItemOf(this).Flags |= EInternalObjectFlags::Garbage; }

void UObject::ClearGarbage() { FUObjectArrayInternals::Get().ItemOf(this).Flags &= ~EInternalObjectFlags::Garbage; }

// Goes from the index to the array item and back to the pointer, which catches an object whose
// slot now belongs to another. It reads members, so the pointer must refer to readable memory.
bool UObject::IsValidLowLevel() const
{
    if (InternalIndex == INDEX_NONE)
    {
        return false;
    }
    const FUObjectItem* Item = FUObjectArrayInternals::Get().ItemAt(InternalIndex);
    return Item && Item->Object == this && ClassPrivate;
}

// A null NewName or NewOuter keeps the current value, so this cannot strip an object of its outer.
// Both tests come before Rehome, so a false result leaves the object unchanged.
bool UObject::Rename(const TCHAR* NewName, UObject* NewOuter)
{
    FUObjectArrayInternals& Array = FUObjectArrayInternals::Get();
    UObject* TargetOuter = NewOuter ? NewOuter : OuterPrivate;
    const FName TargetName = NewName ? FName(NewName) : NamePrivate;
    // Finding the object itself is no clash, so renaming to the current name succeeds.
    if (UObject* Existing = Array.FindByName(TargetOuter, TargetName); Existing && Existing != this)
    {
        return false;
    }
    // Moving an object into itself or one of its inners would close the outer chain into a loop,
    // and walks such as GetOutermost would never end.
    if (TargetOuter && (TargetOuter == this || TargetOuter->IsIn(this)))
    {
        return false;
    }
    Array.Rehome(this, TargetOuter, TargetName);
    return true;
}

void UObject::BeginDestroy() {}

void UObject::FinishDestroy() {}

bool UObject::ConditionalBeginDestroy()
{
    if (HasAnyFlags(RF_BeginDestroyed))
    {
        return false;
    }
    // Set before the call, so BeginDestroy runs once even if it leads back here.
    // ConditionalFinishDestroy follows the same order.
    SetFlags(RF_BeginDestroyed);
    BeginDestroy();
    return true;
}

bool UObject::ConditionalFinishDestroy()
{
    if (HasAnyFlags(RF_FinishDestroyed))
    {
        return false;
    }
    SetFlags(RF_FinishDestroyed);
    FinishDestroy();
    return true;
}

// Returns null if called outside the constructor or if the class cannot be created. A name that is
// taken is logged and replaced by a unique one, so the result may not have the name asked for.
UObject* UObject::CreateDefaultSubobject(FName SubobjectName, UClass* ReturnType, UClass* ClassToCreate, bool bIsRequired,
                                         bool bTransient)
{
    if (!IsUnderConstruction(this))
    {
        ZD::Private::LogError("CreateDefaultSubobject(%s) called outside the constructor of %s",
                              TCHAR_TO_UTF8(*SubobjectName.ToString()), TCHAR_TO_UTF8(*GetPathName()));
        return nullptr;
    }
    if (!ClassToCreate || !ClassToCreate->IsChildOf(ReturnType) || !ClassToCreate->GetConstructor() ||
        ClassToCreate->HasAnyClassFlags(CLASS_Abstract))
    {
        ZD::Private::LogError("CreateDefaultSubobject(%s): the class cannot be created", TCHAR_TO_UTF8(*SubobjectName.ToString()));
        return nullptr;
    }
    FName Name = SubobjectName;
    if (Name.IsNone() || FUObjectArrayInternals::Get().FindByName(this, Name))
    {
        if (!Name.IsNone())
        {
            ZD::Private::LogError("CreateDefaultSubobject: %s already has a subobject named %s", TCHAR_TO_UTF8(*GetPathName()),
                                  TCHAR_TO_UTF8(*Name.ToString()));
        }
        Name = MakeUniqueObjectName(this, ClassToCreate, Name);
    }
    // The subobject takes over Public and Transient from its owner. RF_DefaultSubObject makes
    // CollectGarbage keep it along with the owner without needing a property that refers to it.
    EObjectFlags Flags = RF_DefaultSubObject | (ObjectFlags & (RF_Public | RF_Transient));
    if (IsTemplate())
    {
        Flags |= RF_ArchetypeObject;
    }
    if (bTransient)
    {
        Flags |= RF_Transient;
    }
    // The subobject is complete on return, and its PostInitProperties has run while the owner's
    // constructor is still going.
    return ZD::Private::ConstructObjectInternal(ClassToCreate, this, Name, Flags);
}

void UObject::GetDefaultSubobjects(TArray<UObject*>& OutSubobjects) const
{
    OutSubobjects.Reset();
    FUObjectArrayInternals::Get().ForEachInner(this, [&](UObject* Inner) {
        if (Inner->HasAnyFlags(RF_DefaultSubObject))
        {
            OutSubobjects.Add(Inner);
        }
    });
}

UObject* UObject::GetDefaultSubobjectByName(FName ToFind) const
{
    UObject* Found = FUObjectArrayInternals::Get().FindByName(this, ToFind);
    // Names are unique among all inners, so the match may be an ordinary inner object, which gives
    // null here.
    return Found && Found->HasAnyFlags(RF_DefaultSubObject) ? Found : nullptr;
}

// Stricter than the collector: a rooted object marked as garbage is kept in memory but is not
// valid here.
bool IsValid(const UObject* Test)
{
    return Test && !Test->HasAnyInternalFlags(EInternalObjectFlags::Garbage | EInternalObjectFlags::Unreachable);
}

// The number in BaseName is dropped and the class counter supplies a new one. With the counter at
// 7 and base Door, Door_7 is tried first; if it is taken, Door_8 is returned and the counter ends
// at 9.
FName MakeUniqueObjectName(UObject* Outer, const UClass* Class, FName BaseName)
{
    // "Base_N" through the name's number: thousands of objects a level get names, and none of
    // them adds an entry to the name table.
    const FName Base(!BaseName.IsNone() ? BaseName : Class ? Class->GetFName() : FName(TEXT("Object")), NAME_NO_NUMBER_INTERNAL);
    FUObjectArrayInternals& Array = FUObjectArrayInternals::Get();
    int32 Dummy = 0;
    // Shared by all outers of the class, so a search resumes where the last one stopped. Without a
    // class, counting starts at 0 on each call.
    int32& Counter = Class ? Class->ClassUnique : Dummy;
    while (true)
    {
        const FName Name(Base, NAME_EXTERNAL_TO_INTERNAL(Counter++));
        if (!Array.FindByName(Outer, Name))
        {
            return Name;
        }
    }
}

UObject* StaticConstructObject(UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags)
{
    if (!Class)
    {
        ZD::Private::LogError("NewObject with a null class");
        return nullptr;
    }
    if (!Class->GetConstructor() || Class->HasAnyClassFlags(CLASS_Abstract))
    {
        ZD::Private::LogError("NewObject: class %s is abstract", TCHAR_TO_UTF8(*Class->GetName()));
        return nullptr;
    }
    // Packages may stand without an outer; anything else goes into the transient package. This
    // precedes the name handling because names are looked up per outer.
    if (!Outer && !Class->IsChildOf(UPackage::StaticClass()))
    {
        Outer = GetTransientPackage();
    }
    if (Name.IsNone())
    {
        Name = MakeUniqueObjectName(Outer, Class);
    }
    else if (FUObjectArrayInternals::Get().FindByName(Outer, Name))
    {
        ZD::Private::LogError("NewObject: %s already holds an object named %s; using a unique name",
                              Outer ? TCHAR_TO_UTF8(*Outer->GetPathName()) : "(no outer)", TCHAR_TO_UTF8(*Name.ToString()));
        // An existing object is never returned or overwritten; the caller gets a new object under
        // another name.
        Name = MakeUniqueObjectName(Outer, Class, Name);
    }
    return ZD::Private::ConstructObjectInternal(Class, Outer, Name, Flags);
}

namespace ZD::Private
{
UObject* ConstructObjectInternal(UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags)
{
    return ConstructObjectWith(Class->GetConstructor(), static_cast<size_t>(Class->GetPropertiesSize()), AllocationAlignment(Class), Class,
                               Outer, Name, Flags);
}

// Size must cover the whole object that Constructor builds. Alignment must match what
// AllocationAlignment returns for the class, since DestroyMarkedObjects frees the memory with that
// value.
UObject* ConstructObjectWith(UClass::FConstructor Constructor, size_t Size, size_t Alignment, UClass* Class, UObject* Outer,
                             FName Name, EObjectFlags Flags)
{
    void* Memory = ::operator new(Size, std::align_val_t(Alignment));
    // As in the engine, members without an initialiser start out zeroed.
    std::memset(Memory, 0, Size);
    // Lives in this call frame, so the pointer pushed below is valid just until the pop.
    FObjectInitializer Init(Memory, Class, Outer, Name, Flags);
    ConstructionStack().push_back(&Init);
    Constructor(Memory, Init);
    // Popped before PostInitProperties, so CreateDefaultSubobject is refused from there on.
    ConstructionStack().pop_back();
    // Fails if the constructor never reached UObject's own, in which case nothing would have been
    // registered for the lines below.
    check(Init.IsConsumed());

    UObject* Object = static_cast<UObject*>(Memory);
    // CollectGarbage treats the pending flag as a root. From here the object needs a reference or
    // a root of its own, so rooting comes before PostInitProperties, which may run arbitrary code.
    FUObjectArrayInternals::Get().ItemOf(Object).Flags &= ~EInternalObjectFlags::PendingConstruction;
    if (Flags & RF_MarkAsRootSet)
    {
        Object->AddToRoot();
    }
    Object->PostInitProperties();
    return Object;
}
}
