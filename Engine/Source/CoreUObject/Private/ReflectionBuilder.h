/*
 * Builds property objects from static descriptions and fills in struct, class and enum objects.
 * Create picks the property subclass by kind, sets the fields special to it, calls itself for
 * array elements and for map keys and values, and then writes the fields common to all kinds in
 * one place. The helpers keep no state of their own; they write straight into the object they are
 * given or return a new one.
 */
#pragma once

// The one place that writes the private fields of reflection objects while they are built.
#include "UObject/GeneratedCppIncludes.h"

struct FReflectionBuilder
{
    static void SetupStruct(UStruct* Struct, UStruct* Super, const TCHAR* CppName, int32 Size, int32 Alignment)
    {
        Struct->SuperStruct = Super;
        Struct->CppName = CppName;
        Struct->PropertiesSize = Size;
        Struct->MinAlignment = Alignment;
    }
    static void SetupClass(UClass* Class, UClass::FConstructor Constructor) { Class->ClassConstructor = Constructor; }
    static void SetupScriptStruct(UScriptStruct* Struct, const FCppStructOps* Ops, bool bNative)
    {
        Struct->CppStructOps = Ops;
        Struct->bNativeValueType = bNative;
    }
    static void AddEnumEntry(UEnum* Enum, FName Name, int64 Value, const TCHAR* DisplayName, bool bHidden)
    {
        UEnum::FEntry Entry;
        Entry.Name = Name;
        Entry.Value = Value;
        // A null display name is stored as an empty string.
        Entry.DisplayName = DisplayName ? FString(DisplayName) : FString();
        Entry.bHidden = bHidden;
        // Entries are appended in call order, and neither names nor values are checked for
        // duplicates.
        Enum->Entries.Add(Entry);
    }
    static void SetEnumForm(UEnum* Enum, UEnum::ECppForm Form) { Enum->CppForm = Form; }

    // Returns null for a kind that is not numeric. Callers write Kind and the other common fields
    // themselves.
    static FNumericProperty* MakeNumeric(EPropertyKind Kind)
    {
        switch (Kind)
        {
        case EPropertyKind::Int8: return new FInt8Property();
        case EPropertyKind::Int16: return new FInt16Property();
        case EPropertyKind::Int32: return new FIntProperty();
        case EPropertyKind::Int64: return new FInt64Property();
        case EPropertyKind::Byte: return new FByteProperty();
        case EPropertyKind::UInt16: return new FUInt16Property();
        case EPropertyKind::UInt32: return new FUInt32Property();
        case EPropertyKind::UInt64: return new FUInt64Property();
        case EPropertyKind::Float: return new FFloatProperty();
        case EPropertyKind::Double: return new FDoubleProperty();
        default: return nullptr;
        }
    }

    // Maps an enum's storage size to a numeric kind: size 1 unsigned gives Byte, size 2 signed
    // gives Int16. Sizes other than 1, 2 and 8 are treated as 4 bytes.
    static EPropertyKind IntegerKind(int32 Size, bool bSigned)
    {
        switch (Size)
        {
        case 1: return bSigned ? EPropertyKind::Int8 : EPropertyKind::Byte;
        case 2: return bSigned ? EPropertyKind::Int16 : EPropertyKind::UInt16;
        case 8: return bSigned ? EPropertyKind::Int64 : EPropertyKind::UInt64;
        default: return bSigned ? EPropertyKind::Int32 : EPropertyKind::UInt32;
        }
    }

    // Returns a property allocated with new, which the caller has to take over. Owner is null for
    // the element properties of containers, since they belong to the container property and not to
    // a struct.
    static FProperty* Create(const ZD::Gen::FPropertyParams& Params, UStruct* Owner)
    {
        FProperty* Property = nullptr;
        switch (Params.Kind)
        {
        case EPropertyKind::Bool:
        {
            FBoolProperty* Bool = new FBoolProperty();
            // When accessors are present, FBoolProperty hands them the whole container and does
            // not use Offset.
            Bool->Getter = Params.BoolGet;
            Bool->Setter = Params.BoolSet;
            Property = Bool;
            break;
        }
        case EPropertyKind::Int8:
        case EPropertyKind::Int16:
        case EPropertyKind::Int32:
        case EPropertyKind::Int64:
        case EPropertyKind::Byte:
        case EPropertyKind::UInt16:
        case EPropertyKind::UInt32:
        case EPropertyKind::UInt64:
        case EPropertyKind::Float:
        case EPropertyKind::Double:
        {
            FNumericProperty* Numeric = MakeNumeric(Params.Kind);
            // The enum is optional here: a plain number has no EnumFn and keeps a null Enum.
            Numeric->Enum = Params.EnumFn ? Params.EnumFn() : nullptr;
            Property = Numeric;
            break;
        }
        case EPropertyKind::String: Property = new FStrProperty(); break;
        case EPropertyKind::Name: Property = new FNameProperty(); break;
        case EPropertyKind::Text: Property = new FTextProperty(); break;
        case EPropertyKind::Enum:
        {
            FEnumProperty* Enum = new FEnumProperty();
            Enum->Enum = Params.EnumFn ? Params.EnumFn() : nullptr;
            const EPropertyKind UnderlyingKind = IntegerKind(Params.Size, Params.bSignedEnum);
            // The underlying property does not pass through Create, so it misses the common
            // assignments at the end, and its kind, name and size are written here. An unsigned
            // enum of size 1 gets an FByteProperty with ElementSize 1.
            Enum->Underlying = MakeNumeric(UnderlyingKind);
            Enum->Underlying->Kind = UnderlyingKind;
            Enum->Underlying->Name = FName(Params.Name);
            Enum->Underlying->ElementSize = Params.Size;
            Property = Enum;
            break;
        }
        case EPropertyKind::Object:
        case EPropertyKind::WeakObject:
        {
            FObjectPropertyBase* Object = Params.Kind == EPropertyKind::Object ? static_cast<FObjectPropertyBase*>(new FObjectProperty())
                                                                               : new FWeakObjectProperty();
            // Called without a null test, so object, weak object and class descriptions must
            // supply ClassFn.
            Object->PropertyClass = Params.ClassFn();
            Property = Object;
            break;
        }
        case EPropertyKind::Class:
        {
            FClassProperty* Class = new FClassProperty();
            // The value is itself a class object, so PropertyClass is UClass, while MetaClass
            // limits which classes may be stored. SetObjectPropertyValue relies on this pair when
            // it casts the value to UClass.
            Class->PropertyClass = UClass::StaticClass();
            Class->MetaClass = Params.ClassFn();
            Property = Class;
            break;
        }
        case EPropertyKind::Struct:
        {
            FStructProperty* Struct = new FStructProperty();
            Struct->Struct = Params.StructFn();
            Property = Struct;
            break;
        }
        case EPropertyKind::Array:
        {
            FArrayProperty* Array = new FArrayProperty();
            Array->Ops = Params.ArrayOps;
            // The recursion handles nested element types. The array property owns the result and
            // deletes it in its destructor.
            Array->Inner = Create(*Params.Inner, nullptr);
            Property = Array;
            break;
        }
        case EPropertyKind::Map:
        {
            FMapProperty* Map = new FMapProperty();
            Map->Ops = Params.MapOps;
            // For maps Inner describes the key and Value the mapped value, so both must be set.
            Map->KeyProp = Create(*Params.Inner, nullptr);
            Map->ValueProp = Create(*Params.Value, nullptr);
            Property = Map;
            break;
        }
        }
        // Each case above leaves Property set. A new kind needs its own case, or the pointer is
        // still null here.
        Property->Name = FName(Params.Name);
        // Must agree with the subclass created above, because later code casts by Kind alone.
        Property->Kind = Params.Kind;
        Property->CppType = Params.CppType;
        Property->Offset = Params.Offset;
        Property->ElementSize = Params.Size;
        Property->PropertyFlags = Params.Flags;
        Property->Owner = Owner;
        return Property;
    }
};
