/*
 * Reads and writes values through property objects, given a raw pointer to the value or its
 * container, by switching on Kind and casting to the matching C++ type. Kind, subclass and memory
 * must therefore agree, as the builder sets them up. Numeric access of one type to a property of
 * another mostly goes through the signed 64-bit pair, with UInt64 and floating-point kinds handled
 * apart where needed. AddProperty links the builder to the struct that receives the property.
 */
#include "ReflectionBuilder.h"
#include "UObjectInternals.h"

#include "UObject/GeneratedCppIncludes.h"

#include <cstring>

const TCHAR* FProperty::GetTypeName() const
{
    switch (Kind)
    {
    case EPropertyKind::Bool: return u"BoolProperty";
    case EPropertyKind::Int8: return u"Int8Property";
    case EPropertyKind::Int16: return u"Int16Property";
    case EPropertyKind::Int32: return u"IntProperty";
    case EPropertyKind::Int64: return u"Int64Property";
    case EPropertyKind::Byte: return u"ByteProperty";
    case EPropertyKind::UInt16: return u"UInt16Property";
    case EPropertyKind::UInt32: return u"UInt32Property";
    case EPropertyKind::UInt64: return u"UInt64Property";
    case EPropertyKind::Float: return u"FloatProperty";
    case EPropertyKind::Double: return u"DoubleProperty";
    case EPropertyKind::String: return u"StrProperty";
    case EPropertyKind::Name: return u"NameProperty";
    case EPropertyKind::Text: return u"TextProperty";
    case EPropertyKind::Enum: return u"EnumProperty";
    case EPropertyKind::Object: return u"ObjectProperty";
    case EPropertyKind::WeakObject: return u"WeakObjectProperty";
    case EPropertyKind::Class: return u"ClassProperty";
    case EPropertyKind::Struct: return u"StructProperty";
    case EPropertyKind::Array: return u"ArrayProperty";
    case EPropertyKind::Map: return u"MapProperty";
    }
    // Reached only if Kind holds a value outside the cases above.
    return u"Property";
}

// Looks through structs, arrays and maps to their element types. Weak object properties fall to
// the default and give false, since a weak pointer does not keep its target alive.
bool FProperty::ContainsObjectReference() const
{
    switch (Kind)
    {
    case EPropertyKind::Object:
    case EPropertyKind::Class:
        return true;
    case EPropertyKind::Struct:
    {
        const UScriptStruct* Struct = static_cast<const FStructProperty*>(this)->Struct;
        // One field with a reference is enough, including one nested in a further struct or
        // container.
        for (TFieldIterator<FProperty> It(Struct); It; ++It)
        {
            if (It->ContainsObjectReference())
            {
                return true;
            }
        }
        return false;
    }
    case EPropertyKind::Array: return static_cast<const FArrayProperty*>(this)->Inner->ContainsObjectReference();
    case EPropertyKind::Map:
    {
        const FMapProperty* Map = static_cast<const FMapProperty*>(this);
        return Map->KeyProp->ContainsObjectReference() || Map->ValueProp->ContainsObjectReference();
    }
    default: return false;
    }
}

bool FBoolProperty::GetPropertyValue_InContainer(const void* Container) const
{
    // The getter takes the container itself, while the direct path first works out the address of
    // the value inside it.
    return Getter ? Getter(Container) : GetPropertyValue(ContainerPtrToValuePtr<void>(Container));
}

void FBoolProperty::SetPropertyValue_InContainer(void* Container, bool Value) const
{
    if (Setter)
    {
        Setter(Container, Value);
    }
    else
    {
        SetPropertyValue(ContainerPtrToValuePtr<void>(Container), Value);
    }
}

bool FBoolProperty::GetPropertyValue(const void* ValuePtr) const
{
    // A property with a getter cannot be read from a value pointer alone; callers have to use
    // GetPropertyValue_InContainer for it.
    check(!Getter);
    return *static_cast<const bool*>(ValuePtr);
}

void FBoolProperty::SetPropertyValue(void* ValuePtr, bool Value) const
{
    // The same rule for writing: with a setter, only SetPropertyValue_InContainer works.
    check(!Setter);
    *static_cast<bool*>(ValuePtr) = Value;
}

// Floating-point kinds count as signed; Byte and the UInt kinds fall to the default.
bool FNumericProperty::IsSigned() const
{
    switch (Kind)
    {
    case EPropertyKind::Int8:
    case EPropertyKind::Int16:
    case EPropertyKind::Int32:
    case EPropertyKind::Int64:
    case EPropertyKind::Float:
    case EPropertyKind::Double:
        return true;
    default: return false;
    }
}

int64 FNumericProperty::GetSignedIntPropertyValue(const void* ValuePtr) const
{
    switch (Kind)
    {
    case EPropertyKind::Int8: return *static_cast<const int8*>(ValuePtr);
    case EPropertyKind::Int16: return *static_cast<const int16*>(ValuePtr);
    case EPropertyKind::Int32: return *static_cast<const int32*>(ValuePtr);
    case EPropertyKind::Int64: return *static_cast<const int64*>(ValuePtr);
    case EPropertyKind::Byte: return *static_cast<const uint8*>(ValuePtr);
    case EPropertyKind::UInt16: return *static_cast<const uint16*>(ValuePtr);
    case EPropertyKind::UInt32: return *static_cast<const uint32*>(ValuePtr);
    // Values above the int64 maximum come out negative: 18446744073709551615 reads as -1.
    case EPropertyKind::UInt64: return static_cast<int64>(*static_cast<const uint64*>(ValuePtr));
    // Drops the fraction towards zero, so 2.9 gives 2 and -2.9 gives -2. The value has to fit in
    // int64, as the conversion is undefined otherwise.
    case EPropertyKind::Float: return static_cast<int64>(*static_cast<const float*>(ValuePtr));
    case EPropertyKind::Double: return static_cast<int64>(*static_cast<const double*>(ValuePtr));
    default: return 0;
    }
}

uint64 FNumericProperty::GetUnsignedIntPropertyValue(const void* ValuePtr) const
{
    // Negative values wrap: an Int8 of -1 is widened to int64 -1 and returned as
    // 18446744073709551615.
    return Kind == EPropertyKind::UInt64 ? *static_cast<const uint64*>(ValuePtr) : static_cast<uint64>(GetSignedIntPropertyValue(ValuePtr));
}

double FNumericProperty::GetFloatingPointPropertyValue(const void* ValuePtr) const
{
    switch (Kind)
    {
    case EPropertyKind::Float: return *static_cast<const float*>(ValuePtr);
    case EPropertyKind::Double: return *static_cast<const double*>(ValuePtr);
    // Read apart from the other integers because the signed path would turn large values negative.
    // A double holds integers exactly only up to 2^53, so larger ones may be rounded.
    case EPropertyKind::UInt64: return static_cast<double>(*static_cast<const uint64*>(ValuePtr));
    default: return static_cast<double>(GetSignedIntPropertyValue(ValuePtr));
    }
}

// Narrow kinds keep just the low bits, without clamping or an error: 300 stored in a Byte becomes
// 44, and 200 in an Int8 becomes -56. A kind that is not numeric leaves the memory unchanged.
void FNumericProperty::SetIntPropertyValue(void* ValuePtr, int64 Value) const
{
    switch (Kind)
    {
    case EPropertyKind::Int8: *static_cast<int8*>(ValuePtr) = static_cast<int8>(Value); break;
    case EPropertyKind::Int16: *static_cast<int16*>(ValuePtr) = static_cast<int16>(Value); break;
    case EPropertyKind::Int32: *static_cast<int32*>(ValuePtr) = static_cast<int32>(Value); break;
    case EPropertyKind::Int64: *static_cast<int64*>(ValuePtr) = Value; break;
    case EPropertyKind::Byte: *static_cast<uint8*>(ValuePtr) = static_cast<uint8>(Value); break;
    case EPropertyKind::UInt16: *static_cast<uint16*>(ValuePtr) = static_cast<uint16>(Value); break;
    case EPropertyKind::UInt32: *static_cast<uint32*>(ValuePtr) = static_cast<uint32>(Value); break;
    case EPropertyKind::UInt64: *static_cast<uint64*>(ValuePtr) = static_cast<uint64>(Value); break;
    case EPropertyKind::Float: *static_cast<float*>(ValuePtr) = static_cast<float>(Value); break;
    case EPropertyKind::Double: *static_cast<double*>(ValuePtr) = static_cast<double>(Value); break;
    default: break;
    }
}

void FNumericProperty::SetIntPropertyValue(void* ValuePtr, uint64 Value) const
{
    if (Kind == EPropertyKind::UInt64)
    {
        *static_cast<uint64*>(ValuePtr) = Value;
    }
    else
    {
        // For the integer kinds the step through int64 changes nothing, because the same low bits
        // are stored either way.
        SetIntPropertyValue(ValuePtr, static_cast<int64>(Value));
    }
}

void FNumericProperty::SetFloatingPointPropertyValue(void* ValuePtr, double Value) const
{
    switch (Kind)
    {
    case EPropertyKind::Float: *static_cast<float*>(ValuePtr) = static_cast<float>(Value); break;
    case EPropertyKind::Double: *static_cast<double*>(ValuePtr) = Value; break;
    // Integer kinds lose the fraction, so 3.7 is stored as 3. The value must fit in int64 before
    // it is narrowed further.
    default: SetIntPropertyValue(ValuePtr, static_cast<int64>(Value)); break;
    }
}

// The underlying property was allocated for this enum property alone, so it is freed with it.
FEnumProperty::~FEnumProperty() { delete Underlying; }

FArrayProperty::~FArrayProperty() { delete Inner; }

// Key and value properties are separate allocations made by the builder and owned by the map
// property.
FMapProperty::~FMapProperty()
{
    delete KeyProp;
    delete ValueProp;
}

UObject* FObjectPropertyBase::GetObjectPropertyValue(const void* ValuePtr) const
{
    if (Kind == EPropertyKind::WeakObject)
    {
        // Gives null when the target is garbage or its slot has been freed or reused; the strong
        // case below returns the stored pointer as it is.
        return static_cast<const FWeakObjectPtr*>(ValuePtr)->Get();
    }
    return *static_cast<UObject* const*>(ValuePtr);
}

void FObjectPropertyBase::SetObjectPropertyValue(void* ValuePtr, UObject* Value) const
{
    // An object of the wrong class is not refused but replaced by null, so the previous value is
    // overwritten in that case too.
    if (Value && !Value->IsA(PropertyClass))
    {
        Value = nullptr;
    }
    // The cast is valid because the check above has already required the value to be a UClass, the
    // PropertyClass the builder gives to class properties. A class that does not derive from
    // MetaClass is stored as null.
    if (Value && Kind == EPropertyKind::Class && !static_cast<UClass*>(Value)->IsChildOf(static_cast<const FClassProperty*>(this)->MetaClass))
    {
        Value = nullptr;
    }
    // A weak value holds index and serial, not an address, so it has to be written through
    // FWeakObjectPtr's assignment.
    if (Kind == EPropertyKind::WeakObject)
    {
        *static_cast<FWeakObjectPtr*>(ValuePtr) = Value;
    }
    else
    {
        *static_cast<UObject**>(ValuePtr) = Value;
    }
}

namespace ZD::Gen
{
// Create has filled in all fields, Owner included, before the struct receives the property.
void AddProperty(UStruct* Owner, const FPropertyParams& Params) { Owner->AddCppProperty(FReflectionBuilder::Create(Params, Owner)); }
}
