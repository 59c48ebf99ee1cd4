#pragma once

// What the header tool's generated sources use: the parameter blocks they fill and the
// functions that turn them into class, struct, enum and property objects. Not for hand use.
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

#include <cstddef>
#include <new>
#include <type_traits>

namespace ZD::Gen
{
using FRegisterFn = void (*)();

struct FPropertyParams
{
    const TCHAR* Name = u"";
    EPropertyKind Kind = EPropertyKind::Int32;
    const TCHAR* CppType = u"";
    int32 Offset = 0;
    int32 Size = 0;
    EPropertyFlags Flags = CPF_None;
    UClass* (*ClassFn)() = nullptr;        // object, weak and class references
    UScriptStruct* (*StructFn)() = nullptr; // structs
    UEnum* (*EnumFn)() = nullptr;          // enums, TEnumAsByte
    bool bSignedEnum = false;
    bool (*BoolGet)(const void* Container) = nullptr; // bitfields
    void (*BoolSet)(void* Container, bool Value) = nullptr;
    const FArrayOps* ArrayOps = nullptr;
    const FMapOps* MapOps = nullptr;
    const FPropertyParams* Inner = nullptr; // array element, map key
    const FPropertyParams* Value = nullptr; // map value
};

struct FClassParams
{
    const TCHAR* Package = u"";
    const TCHAR* Name = u"";
    const TCHAR* CppName = u"";
    UClass* (*SuperClass)() = nullptr;
    int32 Size = 0;
    int32 Alignment = 1;
    UClass::FConstructor Constructor = nullptr;
    void (*RegisterProperties)(UStruct* Owner) = nullptr;
    EClassFlags ClassFlags = CLASS_None;
    EClassFlags ClearedClassFlags = CLASS_None; // inherited flags the class turns off
    EClassCastFlags CastFlags = CASTCLASS_None;
    const TCHAR* ConfigName = nullptr;
};

struct FStructParams
{
    const TCHAR* Package = u"";
    const TCHAR* Name = u"";
    const TCHAR* CppName = u"";
    UScriptStruct* (*SuperStruct)() = nullptr;
    const FCppStructOps* Ops = nullptr;
    void (*RegisterProperties)(UStruct* Owner) = nullptr;
};

struct FEnumEntryParams
{
    const TCHAR* Name;
    int64 Value;
    const TCHAR* DisplayName;
    bool bHidden;
};

struct FEnumParams
{
    const TCHAR* Package = u"";
    const TCHAR* Name = u"";
    UEnum::ECppForm CppForm = UEnum::ECppForm::EnumClass;
    const FEnumEntryParams* Entries = nullptr;
    int32 NumEntries = 0;
};

// Each stores the new object into Out before linking its properties, so types that refer to
// each other resolve while they are being built.
COREUOBJECT_API void ConstructClass(UClass*& Out, const FClassParams& Params);
COREUOBJECT_API void ConstructScriptStruct(UScriptStruct*& Out, const FStructParams& Params);
COREUOBJECT_API void ConstructEnum(UEnum*& Out, const FEnumParams& Params);
COREUOBJECT_API void AddProperty(UStruct* Owner, const FPropertyParams& Params);
COREUOBJECT_API UScriptStruct* FindOrCreateNativeStruct(const TCHAR* Package, const TCHAR* Name, const FCppStructOps* Ops);
// Queues a module's registrations; they run before the first lookup of a type by name.
COREUOBJECT_API void RegisterCompiledInModule(const TCHAR* ModuleName, const FRegisterFn* Functions, int32 NumFunctions);

template <typename T>
const FCppStructOps* GetStructOps()
{
    static const FCppStructOps Ops = {
        static_cast<int32>(sizeof(T)),
        static_cast<int32>(alignof(T)),
        [](void* Dest) { ::new (Dest) T(); },
        [](void* Dest) { static_cast<T*>(Dest)->~T(); },
        [](void* Dest, const void* Src) { *static_cast<T*>(Dest) = *static_cast<const T*>(Src); },
    };
    return &Ops;
}

// A known engine value type (FVector, FKey, ...): one struct object per name, whichever
// generated source asks first.
template <typename T>
UScriptStruct* NativeStruct(const TCHAR* Package, const TCHAR* Name)
{
    static UScriptStruct* Struct = FindOrCreateNativeStruct(Package, Name, GetStructOps<T>());
    return Struct;
}

template <typename ArrayType>
const FArrayOps* GetArrayOps()
{
    static const FArrayOps Ops = {
        [](const void* A) { return static_cast<const ArrayType*>(A)->Num(); },
        [](const void* A) -> void* { return const_cast<ArrayType*>(static_cast<const ArrayType*>(A))->GetData(); },
        [](void* A, int32 NewNum) { static_cast<ArrayType*>(A)->SetNum(NewNum); },
        [](void* A) { static_cast<ArrayType*>(A)->Empty(); },
    };
    return &Ops;
}

template <typename MapType>
struct TMapKeyOf;
template <template <typename...> class MapTemplate, typename KeyType, typename... Rest>
struct TMapKeyOf<MapTemplate<KeyType, Rest...>>
{
    using Type = KeyType;
};

template <typename MapType>
const FMapOps* GetMapOps()
{
    using KeyType = typename TMapKeyOf<MapType>::Type;
    static const FMapOps Ops = {
        [](const void* M) { return static_cast<const MapType*>(M)->Num(); },
        [](void* M) { static_cast<MapType*>(M)->Empty(); },
        [](void* M, const void* Key) -> void* { return &static_cast<MapType*>(M)->FindOrAdd(*static_cast<const KeyType*>(Key)); },
        [](const void* M, void (*Visit)(void*, const void*, void*), void* Context) {
            for (auto& Pair : *const_cast<MapType*>(static_cast<const MapType*>(M)))
            {
                Visit(Context, &Pair.Key, &Pair.Value);
            }
        },
    };
    return &Ops;
}
}
