#pragma once

// Reflected properties: one FProperty per UPROPERTY, with its name, kind, offset and size, and
// for containers, objects, structs and enums what they hold. Save games and the garbage
// collector walk these tables; TFieldIterator lists a type's properties.
#include "UObject/Class.h"
#include "UObject/WeakObjectPtr.h"

enum class EPropertyKind : uint8
{
    Bool,
    Int8,
    Int16,
    Int32,
    Int64,
    Byte, // uint8, also TEnumAsByte<E> (then GetIntPropertyEnum() is E's enum object)
    UInt16,
    UInt32,
    UInt64,
    Float,
    Double,
    String,
    Name,
    Text,
    Enum,       // a UENUM value; its size is the enum's underlying type
    Object,     // UFoo* or TObjectPtr<UFoo>
    WeakObject, // TWeakObjectPtr<UFoo>
    Class,      // UClass* or TSubclassOf<UFoo>
    Struct,
    Array,
    Map,
};

// Type-erased access to a TArray<E> value (see GetArrayOps).
struct FArrayOps
{
    int32 (*Num)(const void* Array) = nullptr;
    void* (*GetData)(const void* Array) = nullptr;
    void (*SetNum)(void* Array, int32 NewNum) = nullptr; // new elements default-constructed
    void (*Empty)(void* Array) = nullptr;
};

// Type-erased access to a TMap<K, V> value (see GetMapOps).
struct FMapOps
{
    int32 (*Num)(const void* Map) = nullptr;
    void (*Empty)(void* Map) = nullptr;
    // The value under Key, added default-constructed when missing.
    void* (*FindOrAdd)(void* Map, const void* Key) = nullptr;
    void (*ForEach)(const void* Map, void (*Visit)(void* Context, const void* Key, void* Value), void* Context) = nullptr;
};

class COREUOBJECT_API FProperty
{
public:
    virtual ~FProperty() = default;
    FProperty(const FProperty&) = delete;
    FProperty& operator=(const FProperty&) = delete;

    FName GetFName() const { return Name; }
    FString GetName() const { return Name.ToString(); }
    EPropertyKind GetKind() const { return Kind; }
    // The engine's name of the property type: "FloatProperty", "ArrayProperty", ...
    const TCHAR* GetTypeName() const;
    // The C++ type as declared: "float", "TArray<TObjectPtr<UStaticMeshComponent>>".
    const FString& GetCPPType() const { return CppType; }
    int32 GetOffset_ForInternal() const { return Offset; }
    int32 GetSize() const { return ElementSize; }
    int32 GetElementSize() const { return ElementSize; }
    EPropertyFlags GetPropertyFlags() const { return PropertyFlags; }
    bool HasAnyPropertyFlags(EPropertyFlags Flags) const { return (PropertyFlags & Flags) != 0; }
    bool HasAllPropertyFlags(EPropertyFlags Flags) const { return (PropertyFlags & Flags) == Flags; }
    // The struct or class declaring the property; null for a container's element.
    UStruct* GetOwnerStruct() const { return Owner; }

    template <typename ValueType = void>
    ValueType* ContainerPtrToValuePtr(void* Container) const
    {
        return reinterpret_cast<ValueType*>(static_cast<uint8*>(Container) + Offset);
    }
    template <typename ValueType = void>
    const ValueType* ContainerPtrToValuePtr(const void* Container) const
    {
        return reinterpret_cast<const ValueType*>(static_cast<const uint8*>(Container) + Offset);
    }

    // Whether a value of this property can hold a strong object reference.
    bool ContainsObjectReference() const;

    // The next property of the owner, in declaration order.
    FProperty* Next = nullptr;

    static bool StaticIsKind(EPropertyKind) { return true; }

protected:
    friend struct FReflectionBuilder;
    FProperty() = default;

    FName Name;
    EPropertyKind Kind = EPropertyKind::Int32;
    FString CppType;
    int32 Offset = 0;
    int32 ElementSize = 0;
    EPropertyFlags PropertyFlags = CPF_None;
    UStruct* Owner = nullptr;
};

// Checked downcast by kind: null when the property is not a T.
template <typename T>
T* CastField(FProperty* Property)
{
    return Property && T::StaticIsKind(Property->GetKind()) ? static_cast<T*>(Property) : nullptr;
}
template <typename T>
const T* CastField(const FProperty* Property)
{
    return Property && T::StaticIsKind(Property->GetKind()) ? static_cast<const T*>(Property) : nullptr;
}

class COREUOBJECT_API FBoolProperty : public FProperty
{
public:
    static bool StaticIsKind(EPropertyKind K) { return K == EPropertyKind::Bool; }

    // A uint8 Flag : 1 bitfield has no address; read and write it through its container.
    bool IsBitfield() const { return Getter != nullptr; }
    bool GetPropertyValue_InContainer(const void* Container) const;
    void SetPropertyValue_InContainer(void* Container, bool Value) const;
    // For plain bools (and array elements) by value address.
    bool GetPropertyValue(const void* ValuePtr) const;
    void SetPropertyValue(void* ValuePtr, bool Value) const;

private:
    friend struct FReflectionBuilder;
    bool (*Getter)(const void* Container) = nullptr;
    void (*Setter)(void* Container, bool Value) = nullptr;
};

// Integers and floating-point numbers of every size.
class COREUOBJECT_API FNumericProperty : public FProperty
{
public:
    static bool StaticIsKind(EPropertyKind K) { return K >= EPropertyKind::Int8 && K <= EPropertyKind::Double; }

    bool IsFloatingPoint() const { return Kind == EPropertyKind::Float || Kind == EPropertyKind::Double; }
    bool IsInteger() const { return !IsFloatingPoint(); }
    bool IsSigned() const;
    // The enum of a TEnumAsByte<E> byte; null otherwise.
    UEnum* GetIntPropertyEnum() const { return Enum; }

    int64 GetSignedIntPropertyValue(const void* ValuePtr) const;
    uint64 GetUnsignedIntPropertyValue(const void* ValuePtr) const;
    double GetFloatingPointPropertyValue(const void* ValuePtr) const;
    void SetIntPropertyValue(void* ValuePtr, int64 Value) const;
    void SetIntPropertyValue(void* ValuePtr, uint64 Value) const;
    void SetFloatingPointPropertyValue(void* ValuePtr, double Value) const;

protected:
    friend struct FReflectionBuilder;
    friend class FEnumProperty;
    UEnum* Enum = nullptr;
};

#define ZD_DECLARE_NUMERIC_PROPERTY(TName, TKind)                                                   \
    class COREUOBJECT_API TName : public FNumericProperty                                         \
    {                                                                                             \
    public:                                                                                       \
        static bool StaticIsKind(EPropertyKind K) { return K == EPropertyKind::TKind; }          \
    };
ZD_DECLARE_NUMERIC_PROPERTY(FInt8Property, Int8)
ZD_DECLARE_NUMERIC_PROPERTY(FInt16Property, Int16)
ZD_DECLARE_NUMERIC_PROPERTY(FIntProperty, Int32)
ZD_DECLARE_NUMERIC_PROPERTY(FInt64Property, Int64)
ZD_DECLARE_NUMERIC_PROPERTY(FByteProperty, Byte)
ZD_DECLARE_NUMERIC_PROPERTY(FUInt16Property, UInt16)
ZD_DECLARE_NUMERIC_PROPERTY(FUInt32Property, UInt32)
ZD_DECLARE_NUMERIC_PROPERTY(FUInt64Property, UInt64)
ZD_DECLARE_NUMERIC_PROPERTY(FFloatProperty, Float)
ZD_DECLARE_NUMERIC_PROPERTY(FDoubleProperty, Double)
#undef ZD_DECLARE_NUMERIC_PROPERTY

// A UENUM value stored in its underlying integer type.
class COREUOBJECT_API FEnumProperty : public FProperty
{
public:
    ~FEnumProperty() override;
    static bool StaticIsKind(EPropertyKind K) { return K == EPropertyKind::Enum; }

    UEnum* GetEnum() const { return Enum; }
    // Reads and writes the value through the underlying integer (ElementSize bytes).
    FNumericProperty* GetUnderlyingProperty() const { return Underlying; }

private:
    friend struct FReflectionBuilder;
    UEnum* Enum = nullptr;
    FNumericProperty* Underlying = nullptr;
};

class COREUOBJECT_API FStrProperty : public FProperty
{
public:
    static bool StaticIsKind(EPropertyKind K) { return K == EPropertyKind::String; }
};

class COREUOBJECT_API FNameProperty : public FProperty
{
public:
    static bool StaticIsKind(EPropertyKind K) { return K == EPropertyKind::Name; }
};

class COREUOBJECT_API FTextProperty : public FProperty
{
public:
    static bool StaticIsKind(EPropertyKind K) { return K == EPropertyKind::Text; }
};

class COREUOBJECT_API FObjectPropertyBase : public FProperty
{
public:
    static bool StaticIsKind(EPropertyKind K)
    {
        return K == EPropertyKind::Object || K == EPropertyKind::WeakObject || K == EPropertyKind::Class;
    }

    // The class the pointer is declared with (UClass for class references).
    UClass* PropertyClass = nullptr;

    UObject* GetObjectPropertyValue(const void* ValuePtr) const;
    // Stores Value; an object that is not a PropertyClass is stored as null.
    void SetObjectPropertyValue(void* ValuePtr, UObject* Value) const;
};

class COREUOBJECT_API FObjectProperty : public FObjectPropertyBase
{
public:
    static bool StaticIsKind(EPropertyKind K) { return K == EPropertyKind::Object || K == EPropertyKind::Class; }
};

class COREUOBJECT_API FWeakObjectProperty : public FObjectPropertyBase
{
public:
    static bool StaticIsKind(EPropertyKind K) { return K == EPropertyKind::WeakObject; }
};

class COREUOBJECT_API FClassProperty : public FObjectProperty
{
public:
    static bool StaticIsKind(EPropertyKind K) { return K == EPropertyKind::Class; }
    // TSubclassOf<T>: T's class; UClass*: UObject.
    UClass* MetaClass = nullptr;
};

class COREUOBJECT_API FStructProperty : public FProperty
{
public:
    static bool StaticIsKind(EPropertyKind K) { return K == EPropertyKind::Struct; }
    UScriptStruct* Struct = nullptr;
};

class COREUOBJECT_API FArrayProperty : public FProperty
{
public:
    ~FArrayProperty() override;
    static bool StaticIsKind(EPropertyKind K) { return K == EPropertyKind::Array; }

    // The element: offset 0, size of one element.
    FProperty* Inner = nullptr;
    const FArrayOps* GetArrayOps() const { return Ops; }

private:
    friend struct FReflectionBuilder;
    const FArrayOps* Ops = nullptr;
};

class COREUOBJECT_API FMapProperty : public FProperty
{
public:
    ~FMapProperty() override;
    static bool StaticIsKind(EPropertyKind K) { return K == EPropertyKind::Map; }

    FProperty* KeyProp = nullptr;
    FProperty* ValueProp = nullptr;
    const FMapOps* GetMapOps() const { return Ops; }

private:
    friend struct FReflectionBuilder;
    const FMapOps* Ops = nullptr;
};

// Works on one TArray value of an array property.
class FScriptArrayHelper
{
public:
    FScriptArrayHelper(const FArrayProperty* InProperty, const void* InArray)
        : Ops(InProperty->GetArrayOps()), ElementSize(InProperty->Inner->GetElementSize()), Array(const_cast<void*>(InArray))
    {
    }

    int32 Num() const { return Ops->Num(Array); }
    bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Num(); }
    uint8* GetRawPtr(int32 Index = 0) const { return static_cast<uint8*>(Ops->GetData(Array)) + static_cast<SIZE_T>(Index) * ElementSize; }
    // Elements past the old size are default-constructed.
    void Resize(int32 NewNum) const { Ops->SetNum(Array, NewNum); }
    int32 AddValue() const
    {
        const int32 Index = Num();
        Resize(Index + 1);
        return Index;
    }
    void EmptyValues() const { Ops->Empty(Array); }

private:
    const FArrayOps* Ops;
    int32 ElementSize;
    void* Array;
};

// Works on one TMap value of a map property.
class FScriptMapHelper
{
public:
    FScriptMapHelper(const FMapProperty* InProperty, const void* InMap) : Ops(InProperty->GetMapOps()), Map(const_cast<void*>(InMap)) {}

    int32 Num() const { return Ops->Num(Map); }
    void EmptyValues() const { Ops->Empty(Map); }
    void* FindOrAdd(const void* Key) const { return Ops->FindOrAdd(Map, Key); }
    // Visitor(const void* Key, void* Value) for every pair.
    template <typename VisitorType>
    void ForEachPair(VisitorType&& Visitor) const
    {
        Ops->ForEach(
            Map, [](void* Context, const void* Key, void* Value) { (*static_cast<std::remove_reference_t<VisitorType>*>(Context))(Key, Value); },
            &Visitor);
    }

private:
    const FMapOps* Ops;
    void* Map;
};

namespace EFieldIteratorFlags
{
enum SuperClassFlags
{
    ExcludeSuper,
    IncludeSuper,
};
}

// Iterates the properties of a struct or class that are a T: its own in declaration order,
// then (by default) those of its base, and so on up.
template <typename T>
class TFieldIterator
{
public:
    explicit TFieldIterator(const UStruct* InStruct, EFieldIteratorFlags::SuperClassFlags SuperFlags = EFieldIteratorFlags::IncludeSuper)
        : Struct(InStruct), bIncludeSuper(SuperFlags == EFieldIteratorFlags::IncludeSuper)
    {
        Current = Struct ? Struct->ChildProperties : nullptr;
        SkipToMatch();
    }

    explicit operator bool() const { return Current != nullptr; }
    bool operator!() const { return Current == nullptr; }
    TFieldIterator& operator++()
    {
        Current = Current->Next;
        SkipToMatch();
        return *this;
    }
    T* operator*() const { return static_cast<T*>(Current); }
    T* operator->() const { return static_cast<T*>(Current); }
    const UStruct* GetStruct() const { return Struct; }

private:
    void SkipToMatch()
    {
        while (true)
        {
            while (Current && !T::StaticIsKind(Current->GetKind()))
            {
                Current = Current->Next;
            }
            if (Current || !bIncludeSuper || !Struct || !Struct->GetSuperStruct())
            {
                return;
            }
            Struct = Struct->GetSuperStruct();
            Current = Struct->ChildProperties;
        }
    }

    const UStruct* Struct;
    FProperty* Current = nullptr;
    bool bIncludeSuper;
};

// Range form: for (FProperty* Property : TFieldRange<FProperty>(Class)).
template <typename T>
class TFieldRange
{
public:
    explicit TFieldRange(const UStruct* InStruct, EFieldIteratorFlags::SuperClassFlags SuperFlags = EFieldIteratorFlags::IncludeSuper)
        : Begin(InStruct, SuperFlags)
    {
    }

    struct FIterator
    {
        TFieldIterator<T> It;
        T* operator*() const { return *It; }
        FIterator& operator++()
        {
            ++It;
            return *this;
        }
        bool operator!=(const FIterator&) const { return static_cast<bool>(It); }
    };
    FIterator begin() const { return FIterator{Begin}; }
    FIterator end() const { return FIterator{Begin}; }

private:
    TFieldIterator<T> Begin;
};
