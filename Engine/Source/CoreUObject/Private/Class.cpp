/*
 * Builds the runtime type objects for classes, structs and enums, and answers queries on them. The
 * core classes are bootstrapped by hand on the first StaticClass() call. Other types arrive as
 * module function tables, queued by RegisterCompiledInModule and run by
 * ProcessPendingRegistrations; the Construct functions create an object in its package, fill it
 * through FReflectionBuilder and publish it through the Out reference. Later lookups walk the
 * super chain, the property lists and the enum entries set up there.
 */
#include "ReflectionBuilder.h"
#include "UObjectInternals.h"

#include "UObject/GeneratedCppIncludes.h"
#include "UObject/Package.h"
#include "UObject/UObjectArray.h"

#include <cstring>
#include <new>

#include <map>
#include <string>


namespace
{
// Indexes both IntrinsicInfos and GIntrinsicClasses, so the table rows must keep this order. A
// base must come before the classes derived from it, because the bootstrap reads the base's
// finished cast flags.
enum EIntrinsic
{
    Intrinsic_Object,
    Intrinsic_Field,
    Intrinsic_Struct,
    Intrinsic_Class,
    Intrinsic_ScriptStruct,
    Intrinsic_Enum,
    Intrinsic_Package,
    Intrinsic_Num
};

// One row for each hand-built class. Name is the object name without the C++ prefix, and Super is
// an index into the same table.
struct FIntrinsicInfo
{
    const TCHAR* Name;
    const TCHAR* CppName;
    int32 Super; // -1 for UObject
    int32 Size;
    int32 Alignment;
    UClass::FConstructor Constructor;
    EClassCastFlags CastFlags;
};

const FIntrinsicInfo IntrinsicInfos[Intrinsic_Num] = {
    {u"Object", u"UObject", -1, sizeof(UObject), alignof(UObject), &UObject::ZDConstructInPlace, CASTCLASS_None},
    {u"Field", u"UField", Intrinsic_Object, sizeof(UField), alignof(UField), &UField::ZDConstructInPlace, CASTCLASS_UField},
    {u"Struct", u"UStruct", Intrinsic_Field, sizeof(UStruct), alignof(UStruct), &UStruct::ZDConstructInPlace, CASTCLASS_UStruct},
    {u"Class", u"UClass", Intrinsic_Struct, sizeof(UClass), alignof(UClass), &UClass::ZDConstructInPlace, CASTCLASS_UClass},
    {u"ScriptStruct", u"UScriptStruct", Intrinsic_Struct, sizeof(UScriptStruct), alignof(UScriptStruct), &UScriptStruct::ZDConstructInPlace,
     CASTCLASS_UScriptStruct},
    {u"Enum", u"UEnum", Intrinsic_Field, sizeof(UEnum), alignof(UEnum), &UEnum::ZDConstructInPlace, CASTCLASS_UEnum},
    {u"Package", u"UPackage", Intrinsic_Object, sizeof(UPackage), alignof(UPackage), &UPackage::ZDConstructInPlace, CASTCLASS_UPackage},
};

UClass* GIntrinsicClasses[Intrinsic_Num] = {};
// Set on entry to the bootstrap rather than at its end, so a StaticClass() call made meanwhile
// returns the table entry instead of starting over.
bool GBootstrapStarted = false;

const EObjectFlags TypeObjectFlags = RF_Public | RF_Standalone | RF_MarkAsNative | RF_Transient;

// UObject and UClass must exist before any object can be created (every object, classes
// included, has a class): the class objects of CoreUObject are built by hand first, then
// moved into their package.
void BootstrapIntrinsicClasses()
{
    GBootstrapStarted = true;
    // The first pass only creates the objects. They must all exist before setup, since each one
    // then refers to the UClass object and to its super.
    for (int32 I = 0; I < Intrinsic_Num; ++I)
    {
        GIntrinsicClasses[I] = static_cast<UClass*>(ZD::Private::ConstructObjectWith(
            &UClass::ZDConstructInPlace, sizeof(UClass), ZD::Private::AllocationAlignment(nullptr), nullptr, nullptr,
            FName(IntrinsicInfos[I].Name), TypeObjectFlags));
    }
    for (int32 I = 0; I < Intrinsic_Num; ++I)
    {
        const FIntrinsicInfo& Info = IntrinsicInfos[I];
        UClass* Class = GIntrinsicClasses[I];
        FUObjectArrayInternals::SetClass(Class, GIntrinsicClasses[Intrinsic_Class]);
        FReflectionBuilder::SetupStruct(Class, Info.Super >= 0 ? GIntrinsicClasses[Info.Super] : nullptr, Info.CppName, Info.Size, Info.Alignment);
        FReflectionBuilder::SetupClass(Class, Info.Constructor);
        Class->ClassFlags = CLASS_Native | CLASS_Intrinsic | CLASS_Constructed;
        // Flags accumulate down the chain: UClass ends up with its own bit plus those of UStruct
        // and UField, so one mask test can stand in for a walk of the supers.
        Class->ClassCastFlags = Info.CastFlags | (Info.Super >= 0 ? GIntrinsicClasses[Info.Super]->ClassCastFlags : CASTCLASS_None);
    }
    // Creating the package needs a working UPackage class, so it waits until the second pass is
    // finished.
    UPackage* Package = ZD::Private::FindOrCreateScriptPackage(u"/Script/CoreUObject");
    FUObjectArrayInternals& Array = FUObjectArrayInternals::Get();
    for (UClass* Class : GIntrinsicClasses)
    {
        // Moves the class under the package and keeps its name; rooting it then protects it from
        // garbage collection.
        Array.Rehome(Class, Package, Class->GetFName());
        Class->AddToRoot();
    }
}

UClass* GetIntrinsicClass(EIntrinsic Which)
{
    if (!GBootstrapStarted)
    {
        BootstrapIntrinsicClasses();
    }
    return GIntrinsicClasses[Which];
}

// Holds pointers, not copies: the name and the function table must stay alive until the module has
// been processed.
struct FPendingModule
{
    const TCHAR* Name;
    const ZD::Gen::FRegisterFn* Functions;
    int32 NumFunctions;
};

std::vector<FPendingModule>& PendingModules()
{
    // Created on first use, so a registration from a static initialiser finds it ready whatever
    // the initialisation order. It is never deleted, so it also outlives static destruction.
    static auto* Pending = new std::vector<FPendingModule>();
    return *Pending;
}

std::map<std::u16string, FStructSerializer>& StructSerializers()
{
    static auto* Serializers = new std::map<std::u16string, FStructSerializer>();
    return *Serializers;
}

UPackage* PackageFor(const TCHAR* Name) { return ZD::Private::FindOrCreateScriptPackage(Name); }

UObject* ConstructTypeObject(UClass* TypeClass, const TCHAR* Package, const TCHAR* Name)
{
    UPackage* Outer = PackageFor(Package);
    const FName ObjectName(Name);
    // A name already taken in the package is reported through LogError before the object is
    // constructed.
    if (FUObjectArrayInternals::Get().FindByName(Outer, ObjectName))
    {
        ZD::Private::LogError("%s.%s is registered twice", TCHAR_TO_UTF8(Package), TCHAR_TO_UTF8(Name));
    }
    UObject* Object = ZD::Private::ConstructObjectInternal(TypeClass, Outer, ObjectName, TypeObjectFlags);
    Object->AddToRoot();
    return Object;
}
}

// Defines StaticClass(), the in-place constructor whose address sits in IntrinsicInfos, and the
// free accessor function. Memory must be large enough and aligned for TClass, as placement new
// allocates nothing.
#define ZD_IMPLEMENT_INTRINSIC_CLASS(TClass, Which)                                               \
    UClass* TClass::StaticClass() { return GetIntrinsicClass(Which); }                            \
    void TClass::ZDConstructInPlace(void* Memory, const FObjectInitializer&) { ::new (Memory) TClass(); } \
    UClass* Z_StaticClass_##TClass() { return TClass::StaticClass(); }

ZD_IMPLEMENT_INTRINSIC_CLASS(UObject, Intrinsic_Object)
ZD_IMPLEMENT_INTRINSIC_CLASS(UField, Intrinsic_Field)
ZD_IMPLEMENT_INTRINSIC_CLASS(UStruct, Intrinsic_Struct)
ZD_IMPLEMENT_INTRINSIC_CLASS(UClass, Intrinsic_Class)
ZD_IMPLEMENT_INTRINSIC_CLASS(UScriptStruct, Intrinsic_ScriptStruct)
ZD_IMPLEMENT_INTRINSIC_CLASS(UEnum, Intrinsic_Enum)
ZD_IMPLEMENT_INTRINSIC_CLASS(UPackage, Intrinsic_Package)

UStruct::~UStruct()
{
    // The struct owns its own properties, not those of its supers. Next is read before the delete
    // because it lives inside the deleted property.
    for (FProperty* Property = ChildProperties; Property;)
    {
        FProperty* Next = Property->Next;
        delete Property;
        Property = Next;
    }
}

// A struct counts as a child of itself. A null SomeBase gives false, because the walk ends before
// comparing null.
bool UStruct::IsChildOf(const UStruct* SomeBase) const
{
    for (const UStruct* Struct = this; Struct; Struct = Struct->SuperStruct)
    {
        if (Struct == SomeBase)
        {
            return true;
        }
    }
    return false;
}

// Searches this struct before its supers, so a property declared here hides an inherited one of
// the same name.
FProperty* UStruct::FindPropertyByName(FName Name) const
{
    for (const UStruct* Struct = this; Struct; Struct = Struct->SuperStruct)
    {
        for (FProperty* Property = Struct->ChildProperties; Property; Property = Property->Next)
        {
            if (Property->GetFName() == Name)
            {
                return Property;
            }
        }
    }
    return nullptr;
}

// Takes ownership and appends at the tail, which keeps registration order without walking the
// list. Property must not already be in a list, since its Next link is overwritten.
void UStruct::AddCppProperty(FProperty* Property)
{
    Property->Next = nullptr;
    if (LastChild)
    {
        LastChild->Next = Property;
    }
    else
    {
        ChildProperties = Property;
    }
    LastChild = Property;
}

// Dest must have room for ArrayDim elements laid out Size bytes apart: with Size 16 and ArrayDim 3
// the offsets are 0, 16 and 32. CppStructOps must be set beforehand.
void UScriptStruct::InitializeStruct(void* Dest, int32 ArrayDim) const
{
    for (int32 I = 0; I < ArrayDim; ++I)
    {
        CppStructOps->Construct(static_cast<uint8*>(Dest) + I * CppStructOps->Size);
    }
}

void UScriptStruct::DestroyStruct(void* Dest, int32 ArrayDim) const
{
    for (int32 I = 0; I < ArrayDim; ++I)
    {
        CppStructOps->Destruct(static_cast<uint8*>(Dest) + I * CppStructOps->Size);
    }
}

void UScriptStruct::CopyScriptStruct(void* Dest, const void* Src, int32 ArrayDim) const
{
    for (int32 I = 0; I < ArrayDim; ++I)
    {
        CppStructOps->Copy(static_cast<uint8*>(Dest) + I * CppStructOps->Size, static_cast<const uint8*>(Src) + I * CppStructOps->Size);
    }
}

void UScriptStruct::RegisterCustomSerializer(const TCHAR* StructPath, const FStructSerializer& Serializer)
{
    // Keyed by path, so the struct need not exist yet. Registering the same path again replaces
    // the earlier serializer.
    StructSerializers()[std::u16string(StructPath)] = Serializer;
}

const FStructSerializer* UScriptStruct::GetCustomSerializer() const
{
    const auto& Serializers = StructSerializers();
    const FString Path = GetPathName();
    // The path must match the registered one exactly, including case. The returned pointer stays
    // valid as more serializers are added, because std::map does not move its entries.
    const auto Found = Serializers.find(std::u16string(*Path));
    return Found != Serializers.end() ? &Found->second : nullptr;
}

// Gives "A" when the C++ name starts with A and "U" otherwise, also for an empty name.
const TCHAR* UClass::GetPrefixCPP() const { return CppName.IsEmpty() ? u"U" : CppName[0] == u'A' ? u"A" : u"U"; }

// Creates the default object on first request and caches it, even though the method is const. The
// result is null if creation was not asked for or the class has no constructor.
UObject* UClass::GetDefaultObject(bool bCreateIfNeeded) const
{
    if (!ClassDefaultObject && bCreateIfNeeded && ClassConstructor)
    {
        FString Name(TEXT("Default__"));
        Name += GetName();
        UClass* Self = const_cast<UClass*>(this);
        // Placed beside the class in the same outer: a class named Foo gets Default__Foo. Rooting
        // it keeps the cached pointer valid.
        ClassDefaultObject = ZD::Private::ConstructObjectInternal(Self, GetOuter(), FName(*Name),
                                                                  RF_Public | RF_ClassDefaultObject | RF_ArchetypeObject);
        ClassDefaultObject->AddToRoot();
    }
    return ClassDefaultObject;
}

UClass* UClass::FindClassByPath(const FString& Path)
{
    // The class filter is what makes the downcast valid; a failed lookup stays null.
    return static_cast<UClass*>(StaticFindObject(UClass::StaticClass(), nullptr, *Path));
}

// Scans the whole object array, so the cost grows with the number of live objects. The result
// replaces the contents of OutClasses, includes indirect descendants and leaves out Base itself.
void UClass::GetDerivedClasses(const UClass* Base, TArray<UClass*>& OutClasses)
{
    OutClasses.Reset();
    const int32 Num = FUObjectArray::GetObjectArrayNum();
    for (int32 Index = 0; Index < Num; ++Index)
    {
        UObject* Object = FUObjectArray::IndexToObject(Index);
        if (Object && Object->GetClass() == UClass::StaticClass() && Object != Base && static_cast<UClass*>(Object)->IsChildOf(Base))
        {
            OutClasses.Add(static_cast<UClass*>(Object));
        }
    }
}

FName UEnum::GetNameByIndex(int32 Index) const { return Entries.IsValidIndex(Index) ? Entries[Index].Name : FName(); }

// INDEX_NONE marks a bad index, but an entry may hold that same number as its real value; check
// the index where this matters.
int64 UEnum::GetValueByIndex(int32 Index) const { return Entries.IsValidIndex(Index) ? Entries[Index].Value : INDEX_NONE; }

FString UEnum::GetNameStringByIndex(int32 Index) const
{
    if (!Entries.IsValidIndex(Index))
    {
        return FString();
    }
    FString Name = Entries[Index].Name.ToString();
    // Cuts the qualifier: in "EZDDifficulty::Normal" the separator is at 13, so Mid(15) gives
    // "Normal". A name without "::" is returned whole.
    const int32 Separator = Name.Find(TEXT("::"));
    return Separator != INDEX_NONE ? Name.Mid(Separator + 2) : Name;
}

// The first match wins, so of several entries sharing a value the earliest is reported.
int32 UEnum::GetIndexByValue(int64 Value) const
{
    for (int32 I = 0; I < Entries.Num(); ++I)
    {
        if (Entries[I].Value == Value)
        {
            return I;
        }
    }
    return INDEX_NONE;
}

int32 UEnum::GetIndexByName(FName Name) const
{
    // Full names are tried across the whole enum first, so an exact match beats a short-form match
    // on an earlier entry.
    for (int32 I = 0; I < Entries.Num(); ++I)
    {
        if (Entries[I].Name == Name)
        {
            return I;
        }
    }
    // The short form of a qualified name: "Normal" for "EZDDifficulty::Normal".
    const FString Short = Name.ToString();
    for (int32 I = 0; I < Entries.Num(); ++I)
    {
        if (GetNameStringByIndex(I) == Short)
        {
            return I;
        }
    }
    return INDEX_NONE;
}

// An unknown value becomes INDEX_NONE, which GetNameByIndex turns into NAME_None.
FName UEnum::GetNameByValue(int64 Value) const { return GetNameByIndex(GetIndexByValue(Value)); }

FString UEnum::GetNameStringByValue(int64 Value) const { return GetNameStringByIndex(GetIndexByValue(Value)); }

int64 UEnum::GetValueByName(FName Name) const { return GetValueByIndex(GetIndexByName(Name)); }

// Building the FName uses the default FNAME_Add, so even an unknown name is added to the name
// table.
int64 UEnum::GetValueByNameString(const FString& Name) const { return GetValueByName(FName(*Name)); }

// Falls back to the short name when no display name was given, and to an empty string for a bad
// index.
FString UEnum::GetDisplayNameStringByIndex(int32 Index) const
{
    if (Entries.IsValidIndex(Index) && !Entries[Index].DisplayName.IsEmpty())
    {
        return Entries[Index].DisplayName;
    }
    return GetNameStringByIndex(Index);
}

FString UEnum::GetDisplayNameStringByValue(int64 Value) const { return GetDisplayNameStringByIndex(GetIndexByValue(Value)); }

bool UEnum::IsHiddenByIndex(int32 Index) const { return Entries.IsValidIndex(Index) && Entries[Index].bHidden; }

// Reads the last entry rather than searching for the largest. For enums built by ConstructEnum
// that is the added _MAX entry, one above the highest value; an empty enum gives 0.
int64 UEnum::GetMaxEnumValue() const { return Entries.Num() ? Entries.Last().Value : 0; }

// The added _MAX entry counts as well: with entries 0 to 2, the value 3 is accepted.
bool UEnum::IsValidEnumValue(int64 Value) const { return GetIndexByValue(Value) != INDEX_NONE; }

namespace ZD::Private
{
void ProcessPendingRegistrations()
{
    static bool bProcessing = false;
    std::vector<FPendingModule>& Pending = PendingModules();
    // A nested call made while a module is registering returns at once; the outer loop picks up
    // whatever was queued in the meantime.
    if (bProcessing || Pending.empty())
    {
        return;
    }
    bProcessing = true;
    while (!Pending.empty())
    {
        // Copied before the pop, because the functions may queue further modules and so reallocate
        // the vector. The module queued last runs first, which works for bases because the
        // Construct functions fetch the super themselves.
        const FPendingModule Module = Pending.back();
        Pending.pop_back();
        for (int32 I = 0; I < Module.NumFunctions; ++I)
        {
            Module.Functions[I]();
        }
    }
    bProcessing = false;
}
}

namespace ZD::Gen
{
void RegisterCompiledInModule(const TCHAR* ModuleName, const FRegisterFn* Functions, int32 NumFunctions)
{
    std::vector<FPendingModule>& Pending = PendingModules();
    // Ignores a repeated name, but only while the first registration is still waiting in the
    // queue.
    for (const FPendingModule& Module : Pending)
    {
        if (std::u16string(Module.Name) == ModuleName)
        {
            return;
        }
    }
    Pending.push_back({ModuleName, Functions, NumFunctions});
}

void ConstructClass(UClass*& Out, const FClassParams& Params)
{
    // The super comes first because its flags and layout are needed below. Fetching it can build
    // this very class, so Out is tested only afterwards.
    UClass* Super = Params.SuperClass ? Params.SuperClass() : nullptr;
    if (Out)
    {
        return; // built while its base was being built
    }
    UClass* Class = static_cast<UClass*>(ConstructTypeObject(UClass::StaticClass(), Params.Package, Params.Name));
    FReflectionBuilder::SetupStruct(Class, Super, Params.CppName, Params.Size, Params.Alignment);
    FReflectionBuilder::SetupClass(Class, Params.Constructor);
    const EClassFlags Inherited = Super ? (Super->ClassFlags & CLASS_Inherit) : CLASS_None;
    // Cleared flags are removed after the merge, so a class can drop a flag it would otherwise
    // inherit.
    Class->ClassFlags = (Inherited | Params.ClassFlags) & ~Params.ClearedClassFlags;
    Class->ClassCastFlags = Params.CastFlags | (Super ? Super->ClassCastFlags : CASTCLASS_None);
    // Uses the class's own config name, else the super's, else None.
    Class->ClassConfigName = Params.ConfigName ? FName(Params.ConfigName) : Super ? Super->ClassConfigName : FName();
    // Published before the properties are registered, so a property that refers back to this class
    // finds it instead of building it a second time.
    Out = Class;
    if (Params.RegisterProperties)
    {
        Params.RegisterProperties(Class);
    }
    Class->ClassFlags |= CLASS_Constructed;
}

void ConstructScriptStruct(UScriptStruct*& Out, const FStructParams& Params)
{
    // Follows the order of ConstructClass for the same reasons: super, then the Out test, then
    // publication ahead of the properties.
    UScriptStruct* Super = Params.SuperStruct ? Params.SuperStruct() : nullptr;
    if (Out)
    {
        return;
    }
    UScriptStruct* Struct = static_cast<UScriptStruct*>(ConstructTypeObject(UScriptStruct::StaticClass(), Params.Package, Params.Name));
    FReflectionBuilder::SetupStruct(Struct, Super, Params.CppName, Params.Ops->Size, Params.Ops->Alignment);
    FReflectionBuilder::SetupScriptStruct(Struct, Params.Ops, false);
    Out = Struct;
    if (Params.RegisterProperties)
    {
        Params.RegisterProperties(Struct);
    }
}

void ConstructEnum(UEnum*& Out, const FEnumParams& Params)
{
    if (Out)
    {
        return;
    }
    UEnum* Enum = static_cast<UEnum*>(ConstructTypeObject(UEnum::StaticClass(), Params.Package, Params.Name));
    FReflectionBuilder::SetEnumForm(Enum, Params.CppForm);
    // Starting at -1 gives an enum without entries a _MAX of 0; entries 0, 1 and 5 give 6.
    int64 MaxValue = -1;
    for (int32 I = 0; I < Params.NumEntries; ++I)
    {
        const FEnumEntryParams& Entry = Params.Entries[I];
        FReflectionBuilder::AddEnumEntry(Enum, FName(Entry.Name), Entry.Value, Entry.DisplayName, Entry.bHidden);
        MaxValue = Entry.Value > MaxValue ? Entry.Value : MaxValue;
    }
    FString MaxName;
    // A regular enum EFoo gets "EFoo_MAX"; the other forms get "EFoo::EFoo_MAX", qualified like
    // their entries. The entry is added hidden and last.
    if (Params.CppForm != UEnum::ECppForm::Regular)
    {
        MaxName = Params.Name;
        MaxName += TEXT("::");
    }
    MaxName += Params.Name;
    MaxName += TEXT("_MAX");
    FReflectionBuilder::AddEnumEntry(Enum, FName(*MaxName), MaxValue + 1, nullptr, true);
    Out = Enum;
}

UScriptStruct* FindOrCreateNativeStruct(const TCHAR* Package, const TCHAR* Name, const FCppStructOps* Ops)
{
    // Repeated calls return the first struct made, and the later Ops are ignored. The cast is
    // unchecked, so the name must not belong to another kind of object in that package.
    if (UObject* Existing = FUObjectArrayInternals::Get().FindByName(PackageFor(Package), FName(Name)))
    {
        return static_cast<UScriptStruct*>(Existing);
    }
    UScriptStruct* Struct = static_cast<UScriptStruct*>(ConstructTypeObject(UScriptStruct::StaticClass(), Package, Name));
    // The C++ name is the object name with F in front: "Vector" becomes "FVector".
    FString CppName(TEXT("F"));
    CppName += Name;
    FReflectionBuilder::SetupStruct(Struct, nullptr, *CppName, Ops->Size, Ops->Alignment);
    FReflectionBuilder::SetupScriptStruct(Struct, Ops, true);
    return Struct;
}
}
