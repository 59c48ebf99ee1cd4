#pragma once

// Reflection objects: UClass (classes), UScriptStruct (structs), UEnum (enums) and their bases.
// They are created by the generated code (see GeneratedCppIncludes.h) and live in the package
// "/Script/<Module>" for the rest of the process.
#include "UObject/Object.h"

class FProperty;
struct FGCSchema;

class COREUOBJECT_API UField : public UObject
{
    DECLARE_ZD_INTRINSIC_CLASS(UField, UObject)

public:
    UField() = default;
};

class COREUOBJECT_API UStruct : public UField
{
    DECLARE_ZD_INTRINSIC_CLASS(UStruct, UField)

public:
    UStruct() = default;
    ~UStruct() override;

    UStruct* GetSuperStruct() const { return SuperStruct; }
    bool IsChildOf(const UStruct* SomeBase) const;
    template <typename T>
    bool IsChildOf() const
    {
        return IsChildOf(T::StaticClass());
    }

    // The C++ name with its prefix letter ("AZDGameMode", "FZDRoom").
    const FString& GetCppName() const { return CppName; }
    // sizeof and alignof the C++ type.
    int32 GetPropertiesSize() const { return PropertiesSize; }
    int32 GetStructureSize() const { return PropertiesSize; }
    int32 GetMinAlignment() const { return MinAlignment; }

    // This type's own reflected properties in declaration order (TFieldIterator adds the
    // inherited ones); the list is linked through FProperty::Next.
    FProperty* ChildProperties = nullptr;
    // Finds a property of this type or its bases.
    FProperty* FindPropertyByName(FName Name) const;

    // Engine bookkeeping: appends a property; the struct owns it from here on.
    void AddCppProperty(FProperty* Property);

    // The garbage collector's reference layout of this type (own and inherited), built on
    // first use.
    const FGCSchema& GetGCSchema() const;

protected:
    friend struct FReflectionBuilder;
    UStruct* SuperStruct = nullptr;
    FString CppName;
    int32 PropertiesSize = 0;
    int32 MinAlignment = 1;

private:
    FProperty* LastChild = nullptr;
    mutable FGCSchema* GCSchema = nullptr;
};

// Construction and copy of a struct's C++ type, for values held by arrays and properties.
struct FCppStructOps
{
    int32 Size = 0;
    int32 Alignment = 1;
    void (*Construct)(void* Dest) = nullptr;
    void (*Destruct)(void* Dest) = nullptr;
    void (*Copy)(void* Dest, const void* Src) = nullptr;
};

// How an engine value type without reflected members (FVector, FDateTime, FKey, ...) is
// written to and read from bytes. Registered by whoever owns the type; Load returns false on
// malformed bytes and must then leave the value unchanged.
struct FStructSerializer
{
    void (*Save)(const void* Value, TArray<uint8>& OutBytes) = nullptr;
    bool (*Load)(void* Value, const uint8* Bytes, int32 NumBytes) = nullptr;
};

class COREUOBJECT_API UScriptStruct : public UStruct
{
    DECLARE_ZD_INTRINSIC_CLASS(UScriptStruct, UStruct)

public:
    UScriptStruct() = default;

    const FCppStructOps* GetCppStructOps() const { return CppStructOps; }
    void InitializeStruct(void* Dest, int32 ArrayDim = 1) const;
    void DestroyStruct(void* Dest, int32 ArrayDim = 1) const;
    void CopyScriptStruct(void* Dest, const void* Src, int32 ArrayDim = 1) const;

    // A USTRUCT has reflected members; a known engine value type has none and is written
    // through its registered serialiser instead.
    bool IsNativeValueType() const { return bNativeValueType; }

    // Registers the serialiser of the struct with that path ("/Script/InputCore.Key",
    // "/Script/CoreUObject.Vector"); the struct object need not exist yet.
    static void RegisterCustomSerializer(const TCHAR* StructPath, const FStructSerializer& Serializer);
    // Null when none is registered.
    const FStructSerializer* GetCustomSerializer() const;

private:
    friend struct FReflectionBuilder;
    const FCppStructOps* CppStructOps = nullptr;
    bool bNativeValueType = false;
};

class COREUOBJECT_API UClass : public UStruct
{
    DECLARE_ZD_INTRINSIC_CLASS(UClass, UStruct)

public:
    using FConstructor = void (*)(void* Memory, const FObjectInitializer& Initializer);

    UClass() = default;

    UClass* GetSuperClass() const { return static_cast<UClass*>(SuperStruct); }
    bool HasAnyClassFlags(EClassFlags Flags) const { return (ClassFlags & Flags) != 0; }
    bool HasAllClassFlags(EClassFlags Flags) const { return (ClassFlags & Flags) == Flags; }
    EClassFlags GetClassFlags() const { return ClassFlags; }
    bool HasAnyCastFlag(EClassCastFlags Flags) const { return (ClassCastFlags & Flags) != 0; }
    // The config file the class reads ("Game", "Engine"), inherited when not declared.
    FName GetConfigName() const { return ClassConfigName; }
    // "A" or "U".
    const TCHAR* GetPrefixCPP() const;
    // Null for abstract C++ classes.
    FConstructor GetConstructor() const { return ClassConstructor; }

    // The class default object, created on first request; null for abstract C++ classes.
    UObject* GetDefaultObject(bool bCreateIfNeeded = true) const;
    template <typename T>
    T* GetDefaultObject() const
    {
        return static_cast<T*>(GetDefaultObject());
    }

    // "/Script/Zandrel.ZDGameMode" (also accepts "Class'/Script/Zandrel.ZDGameMode'").
    static UClass* FindClassByPath(const FString& Path);
    // Every class (registered so far) that is a child of Base, Base excluded.
    static void GetDerivedClasses(const UClass* Base, TArray<UClass*>& OutClasses);

    EClassFlags ClassFlags = CLASS_None;
    EClassCastFlags ClassCastFlags = CASTCLASS_None;
    FName ClassConfigName;

private:
    friend struct FReflectionBuilder;
    friend FName MakeUniqueObjectName(UObject* Outer, const UClass* Class, FName BaseName);
    FConstructor ClassConstructor = nullptr;
    mutable UObject* ClassDefaultObject = nullptr;
    mutable int32 ClassUnique = 0;
};

class COREUOBJECT_API UEnum : public UField
{
    DECLARE_ZD_INTRINSIC_CLASS(UEnum, UField)

public:
    enum class ECppForm : uint8
    {
        Regular,    // enum EFoo : uint8 { A };          entries named "A"
        Namespaced, // namespace EFoo { enum Type {}; }   entries named "EFoo::A"
        EnumClass,  // enum class EFoo : uint8 { A };    entries named "EFoo::A"
    };

    UEnum() = default;

    ECppForm GetCppForm() const { return CppForm; }
    // Entries including the trailing EFoo_MAX (one past the largest value), as in the engine.
    int32 NumEnums() const { return Entries.Num(); }
    FName GetNameByIndex(int32 Index) const;
    int64 GetValueByIndex(int32 Index) const;
    FString GetNameStringByIndex(int32 Index) const; // without "EFoo::"
    int32 GetIndexByValue(int64 Value) const;
    int32 GetIndexByName(FName Name) const; // full or short name
    FName GetNameByValue(int64 Value) const;
    FString GetNameStringByValue(int64 Value) const; // "Normal"; empty for unknown values
    int64 GetValueByName(FName Name) const;          // INDEX_NONE when unknown
    int64 GetValueByNameString(const FString& Name) const;
    // UMETA(DisplayName = "...") or the short name.
    FString GetDisplayNameStringByIndex(int32 Index) const;
    FString GetDisplayNameStringByValue(int64 Value) const;
    bool IsHiddenByIndex(int32 Index) const;
    int64 GetMaxEnumValue() const;
    bool IsValidEnumValue(int64 Value) const;

private:
    friend struct FReflectionBuilder;
    struct FEntry
    {
        FName Name;
        int64 Value = 0;
        FString DisplayName;
        bool bHidden = false;
    };
    TArray<FEntry> Entries;
    ECppForm CppForm = ECppForm::EnumClass;
};

#include "Templates/Casts.h"
#include "Templates/SubclassOf.h"
#include "UObject/ObjectPtr.h"
#include "UObject/Package.h"
#include "UObject/WeakObjectPtrTemplates.h"
