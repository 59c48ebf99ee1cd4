/*
 * Saves a USaveGame record to bytes and builds one from them again. The layout is the magic, the
 * format version, the class path, a property block and a CRC-32 over all of that. A block is a
 * count followed by name, type tag, size and value for each property; structs nest further blocks,
 * and arrays hold a size before each element. Names, tags and sizes let ReadBlock skip what the
 * class no longer has. Reading runs twice, first as a check without a target and then into the new
 * record, so WriteValue and ReadValue must change together.
 */
#include "SaveGame/SaveGameArchive.h"

#include "GameFramework/SaveGame.h"
#include "Misc/Paths.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

#include <cstring>
#include <new>

namespace ZD::SaveGame
{
namespace
{
// Four plain bytes without a terminator, compared before anything else in the data is looked at.
constexpr uint8 Magic[4] = {'Z', 'D', 'S', 'V'};

// Appends to the caller's array, which it only refers to, so the array has to outlive the writer.
class FWriter
{
public:
    explicit FWriter(TArray<uint8>& InOut) : Out(InOut) {}

    void U8(uint8 Value) { Out.Add(Value); }
    // Least significant byte first on any machine: 0x01020304 is stored as 04 03 02 01.
    void U32(uint32 Value)
    {
        for (int32 Shift = 0; Shift < 32; Shift += 8)
        {
            Out.Add(uint8(Value >> Shift));
        }
    }
    void Raw(const void* Data, int32 Num) { Out.Append(static_cast<const uint8*>(Data), Num); }
    // Writes no length of its own; the size field in front of the value tells the reader where the
    // text ends. String is for text that has no such field, like names and tags.
    void Utf8(const FString& Value)
    {
        const std::string Utf8 = Value.ToUtf8();
        Raw(Utf8.data(), int32(Utf8.size()));
    }
    void String(const FString& Value)
    {
        const std::string Utf8 = Value.ToUtf8();
        U32(uint32(Utf8.size()));
        Raw(Utf8.data(), int32(Utf8.size()));
    }

    // A uint32 to fill in later (sizes and counts written before their contents).
    int32 ReserveU32()
    {
        // An offset and not a pointer, because the array may move its memory as it grows.
        const int32 At = Out.Num();
        U32(0);
        return At;
    }
    void PatchU32(int32 At, uint32 Value)
    {
        for (int32 Byte = 0; Byte < 4; ++Byte)
        {
            Out[At + Byte] = uint8(Value >> (8 * Byte));
        }
    }
    int32 Tell() const { return Out.Num(); }

private:
    TArray<uint8>& Out;
};

// Bounds-checked cursor over a byte range; any read past the end sets the error flag.
class FReader
{
public:
    // Does not own or copy the bytes. A copy of the reader is an independent cursor over the same
    // range, which Read uses for its check.
    FReader(const uint8* InData, int32 InNum) : Data(InData), Num(InNum) {}

    bool U32(uint32& Value)
    {
        const uint8* Bytes = Take(4);
        if (!Bytes)
        {
            return false;
        }
        // Each byte is widened to unsigned first; shifting a promoted signed int by 24 could reach
        // its sign bit.
        Value = uint32(Bytes[0]) | uint32(Bytes[1]) << 8 | uint32(Bytes[2]) << 16 | uint32(Bytes[3]) << 24;
        return true;
    }
    bool String(FString& Value)
    {
        uint32 Length = 0;
        if (!U32(Length))
        {
            return false;
        }
        // The length is held against the remaining bytes before a string of that size is built.
        const uint8* Bytes = Take(Length);
        if (!Bytes)
        {
            return false;
        }
        Value = FString::FromUtf8(reinterpret_cast<const char*>(Bytes), int32(Length));
        return true;
    }
    // Null (and the error flag) when fewer than Count bytes remain.
    const uint8* Take(uint32 Count)
    {
        // Comparing with what is left avoids adding Count to Pos, which could overflow: a length
        // of 0xFFFFFFFF with 10 bytes left is refused. The error sticks, so later reads fail as
        // well. A Count that passes also fits an int32, which the casts of sizes elsewhere rely
        // on.
        if (bError || Count > uint32(Num - Pos))
        {
            bError = true;
            return nullptr;
        }
        const uint8* At = Data + Pos;
        Pos += int32(Count);
        return At;
    }
    int32 Remaining() const { return Num - Pos; }
    bool AtEnd() const { return Pos == Num; }

private:
    const uint8* Data;
    int32 Num;
    int32 Pos = 0;
    bool bError = false;
};

// Ordered from good to bad; Worst compares the numeric values, so the order has to stay.
enum class EReadResult : uint8
{
    Ok,
    Mismatch,  // well-formed, but not a value this property can take: the property is skipped
    Malformed, // the bytes are broken: the whole load fails
};

EReadResult Worst(EReadResult A, EReadResult B) { return A > B ? A : B; }

// Null for a plain number byte, so only bytes with an enum attached are handled as enums.
const FNumericProperty* AsEnumByte(const FProperty* Property)
{
    const FByteProperty* Byte = CastField<FByteProperty>(Property);
    return Byte && Byte->GetIntPropertyEnum() ? Byte : nullptr;
}

// Lets both ways of declaring an enum property share one tag and one way of being stored.
UEnum* EnumOf(const FProperty* Property)
{
    if (const FEnumProperty* Enum = CastField<FEnumProperty>(Property))
    {
        return Enum->GetEnum();
    }
    const FNumericProperty* Byte = AsEnumByte(Property);
    return Byte ? Byte->GetIntPropertyEnum() : nullptr;
}

// Whether the property is written at all (object references and maps are not; neither are
// engine value types nobody registered a serialiser for).
bool IsStored(const FProperty* Property)
{
    switch (Property->GetKind())
    {
    case EPropertyKind::Object:
    case EPropertyKind::WeakObject:
    case EPropertyKind::Class:
    case EPropertyKind::Map:
        return false;
    case EPropertyKind::Enum:
        return static_cast<const FEnumProperty*>(Property)->GetEnum() != nullptr;
    case EPropertyKind::Struct:
    {
        const UScriptStruct* Struct = static_cast<const FStructProperty*>(Property)->Struct;
        // Structs that are not native value types are always stored, as nested blocks. Native ones
        // need a serialiser and a matching memory layout.
        return Struct && (!Struct->IsNativeValueType() || (Struct->GetCustomSerializer() && HasExpectedLayout(*Struct)));
    }
    case EPropertyKind::Array:
    {
        const FArrayProperty* Array = static_cast<const FArrayProperty*>(Property);
        // An array is stored only if its elements are, which is asked recursively for arrays of
        // arrays.
        return Array->Inner && Array->GetArrayOps() && IsStored(Array->Inner);
    }
    default:
        return true;
    }
}

// The type tag written next to each value; a stored tag that differs from the property's
// own makes the value "mistyped".
FString TypeTag(const FProperty* Property)
{
    // Comes before the switch because an enum byte would otherwise be tagged as a plain Byte. The
    // path in the tag keeps two enums apart.
    if (const UEnum* Enum = EnumOf(Property))
    {
        return FString(TEXT("Enum(")) + Enum->GetPathName() + TEXT(")");
    }
    switch (Property->GetKind())
    {
    case EPropertyKind::Bool: return TEXT("Bool");
    case EPropertyKind::Int8: return TEXT("Int8");
    case EPropertyKind::Int16: return TEXT("Int16");
    // Tags are part of the saved data: changing one makes values saved under the old tag be
    // skipped on load.
    case EPropertyKind::Int32: return TEXT("Int");
    case EPropertyKind::Int64: return TEXT("Int64");
    case EPropertyKind::Byte: return TEXT("Byte");
    case EPropertyKind::UInt16: return TEXT("UInt16");
    case EPropertyKind::UInt32: return TEXT("UInt32");
    case EPropertyKind::UInt64: return TEXT("UInt64");
    case EPropertyKind::Float: return TEXT("Float");
    case EPropertyKind::Double: return TEXT("Double");
    case EPropertyKind::String: return TEXT("Str");
    case EPropertyKind::Name: return TEXT("Name");
    case EPropertyKind::Text: return TEXT("Text");
    case EPropertyKind::Struct:
        return FString(TEXT("Struct(")) + static_cast<const FStructProperty*>(Property)->Struct->GetPathName() + TEXT(")");
    case EPropertyKind::Array:
        // The element's tag is nested, so an array of 32-bit integers becomes Array(Int).
        return FString(TEXT("Array(")) + TypeTag(static_cast<const FArrayProperty*>(Property)->Inner) + TEXT(")");
    default:
        return TEXT("?");
    }
}

// Declared ahead because blocks and values call each other for nested structs.
void WriteBlock(FWriter& Out, const UStruct* Type, const void* Container);

// One value; bools of a container are written by WriteBlock (bitfields have no address).
void WriteValue(FWriter& Out, const FProperty* Property, const void* Value)
{
    if (const UEnum* Enum = EnumOf(Property))
    {
        // Enums are saved by entry name, not number, so entries can be reordered without changing
        // what an old save means.
        const FNumericProperty* Numeric = Property->GetKind() == EPropertyKind::Enum
                                              ? static_cast<const FEnumProperty*>(Property)->GetUnderlyingProperty()
                                              : AsEnumByte(Property);
        Out.Utf8(Enum->GetNameByValue(Numeric->GetSignedIntPropertyValue(Value)).ToString());
        return;
    }
    switch (Property->GetKind())
    {
    case EPropertyKind::Bool:
        // Reached for bools inside arrays, which do have an address of their own.
        Out.U8(static_cast<const FBoolProperty*>(Property)->GetPropertyValue(Value) ? 1 : 0);
        break;
    case EPropertyKind::String:
        Out.Utf8(*static_cast<const FString*>(Value));
        break;
    case EPropertyKind::Name:
        Out.Utf8(static_cast<const FName*>(Value)->ToString());
        break;
    case EPropertyKind::Text:
        Out.Utf8(static_cast<const FText*>(Value)->ToString());
        break;
    case EPropertyKind::Struct:
    {
        const UScriptStruct* Struct = static_cast<const FStructProperty*>(Property)->Struct;
        if (Struct->IsNativeValueType())
        {
            // The serialiser's output is collected separately and then added without a length, as
            // the size field around the value covers it.
            TArray<uint8> Bytes;
            Struct->GetCustomSerializer()->Save(Value, Bytes);
            Out.Raw(Bytes.GetData(), Bytes.Num());
        }
        else
        {
            WriteBlock(Out, Struct, Value);
        }
        break;
    }
    case EPropertyKind::Array:
    {
        const FArrayProperty* Array = static_cast<const FArrayProperty*>(Property);
        FScriptArrayHelper Helper(Array, Value);
        Out.U32(uint32(Helper.Num()));
        for (int32 Index = 0; Index < Helper.Num(); ++Index)
        {
            // Every element gets its own size, even for fixed-size types: two 32-bit integers take
            // 4 + 2 * (4 + 4) = 20 bytes.
            const int32 SizeAt = Out.ReserveU32();
            WriteValue(Out, Array->Inner, Helper.GetRawPtr(Index));
            // The 4 leaves out the size field itself. Reserved at 100 with the end at 112, the
            // value is 8 bytes long.
            Out.PatchU32(SizeAt, uint32(Out.Tell() - SizeAt - 4));
        }
        break;
    }
    default:
        // Numbers: their bytes as they are in memory (little-endian on every target we build).
        Out.Raw(Value, Property->GetElementSize());
        break;
    }
}

void WriteBlock(FWriter& Out, const UStruct* Type, const void* Container)
{
    // Properties may be skipped below, so the count is known only at the end and is patched in
    // then.
    const int32 CountAt = Out.ReserveU32();
    uint32 Count = 0;
    for (TFieldIterator<FProperty> It(Type); It; ++It)
    {
        const FProperty* Property = *It;
        // ReadBlock applies the same two conditions, so a property that stops being stored is also
        // ignored in older data.
        if (Property->HasAnyPropertyFlags(CPF_Transient) || !IsStored(Property))
        {
            continue;
        }
        Out.String(Property->GetName());
        Out.String(TypeTag(Property));
        const int32 SizeAt = Out.ReserveU32();
        if (const FBoolProperty* Bool = CastField<FBoolProperty>(Property))
        {
            // Read through the container because a bitfield bool shares its byte with others.
            Out.U8(Bool->GetPropertyValue_InContainer(Container) ? 1 : 0);
        }
        else
        {
            WriteValue(Out, Property, Property->ContainerPtrToValuePtr<void>(Container));
        }
        Out.PatchU32(SizeAt, uint32(Out.Tell() - SizeAt - 4));
        ++Count;
    }
    Out.PatchU32(CountAt, Count);
}

EReadResult ReadBlock(FReader& In, const UStruct* Type, void* Container);

// Reads one value of Property from exactly Num bytes. With a null Value it only checks that
// the bytes would be accepted, so a compound value is either applied whole or not at all.
EReadResult ReadValue(const FProperty* Property, const uint8* Bytes, int32 Num, void* Value)
{
    if (const UEnum* Enum = EnumOf(Property))
    {
        // Looked up without adding the stored text to the name table.
        const FName EntryName(*FString::FromUtf8(reinterpret_cast<const char*>(Bytes), Num), FNAME_Find);
        // Text that is no known name cannot be an entry of the enum either. Both cases refuse the
        // value only, not the whole load.
        const int64 EnumValue = EntryName.IsNone() ? INDEX_NONE : Enum->GetValueByName(EntryName);
        if (EnumValue == INDEX_NONE)
        {
            return EReadResult::Mismatch;
        }
        if (Value)
        {
            const FNumericProperty* Numeric = Property->GetKind() == EPropertyKind::Enum
                                                  ? static_cast<const FEnumProperty*>(Property)->GetUnderlyingProperty()
                                                  : AsEnumByte(Property);
            Numeric->SetIntPropertyValue(Value, EnumValue);
        }
        return EReadResult::Ok;
    }
    switch (Property->GetKind())
    {
    case EPropertyKind::Bool:
        // Only the two bytes WriteValue produces, 0 and 1, are accepted.
        if (Num != 1 || Bytes[0] > 1)
        {
            return EReadResult::Mismatch;
        }
        if (Value)
        {
            static_cast<const FBoolProperty*>(Property)->SetPropertyValue(Value, Bytes[0] != 0);
        }
        return EReadResult::Ok;
    // Any bytes are accepted as text here, so the check without a Value has nothing to test.
    case EPropertyKind::String:
        if (Value)
        {
            *static_cast<FString*>(Value) = FString::FromUtf8(reinterpret_cast<const char*>(Bytes), Num);
        }
        return EReadResult::Ok;
    case EPropertyKind::Name:
        // This conversion may add to the name table, which the check leaves out.
        if (Value)
        {
            *static_cast<FName*>(Value) = FName(*FString::FromUtf8(reinterpret_cast<const char*>(Bytes), Num));
        }
        return EReadResult::Ok;
    case EPropertyKind::Text:
        if (Value)
        {
            *static_cast<FText*>(Value) = FText::FromString(FString::FromUtf8(reinterpret_cast<const char*>(Bytes), Num));
        }
        return EReadResult::Ok;
    case EPropertyKind::Struct:
    {
        const UScriptStruct* Struct = static_cast<const FStructProperty*>(Property)->Struct;
        if (Struct->IsNativeValueType())
        {
            const FStructSerializer* Serializer = Struct->GetCustomSerializer();
            const FCppStructOps* Ops = Struct->GetCppStructOps();
            // Without both of these the value can be neither loaded nor tried out, so the property
            // keeps its default.
            if (!Serializer || !Ops)
            {
                return EReadResult::Mismatch;
            }
            if (Value)
            {
                return Serializer->Load(Value, Bytes, Num) ? EReadResult::Ok : EReadResult::Mismatch;
            }
            // Dry run on a scratch value.
            void* Scratch = ::operator new(size_t(Ops->Size), std::align_val_t(size_t(Ops->Alignment)));
            // Load needs a constructed object to write into, and Destruct releases whatever it
            // took. The memory comes from an aligned new, so the delete has to name the same
            // alignment.
            Ops->Construct(Scratch);
            const bool bLoaded = Serializer->Load(Scratch, Bytes, Num);
            Ops->Destruct(Scratch);
            ::operator delete(Scratch, std::align_val_t(size_t(Ops->Alignment)));
            return bLoaded ? EReadResult::Ok : EReadResult::Mismatch;
        }
        // A reader of its own confines the nested block to this value's bytes, whatever its inner
        // sizes claim.
        FReader In(Bytes, Num);
        const EReadResult Result = ReadBlock(In, Struct, Value);
        // Bytes left over after the last property mean that the size and the contents disagree.
        return Result == EReadResult::Ok && !In.AtEnd() ? EReadResult::Malformed : Result;
    }
    case EPropertyKind::Array:
    {
        const FArrayProperty* Array = static_cast<const FArrayProperty*>(Property);
        FReader In(Bytes, Num);
        uint32 Count = 0;
        // Every element carries at least its size, which bounds the count by the bytes present.
        if (!In.U32(Count) || Count > uint32(In.Remaining() / 4))
        {
            return EReadResult::Malformed;
        }
        // Its methods are called only when Value is set; during the check it has no array behind
        // it.
        FScriptArrayHelper Helper(Array, Value);
        if (Value)
        {
            // Emptied first, so elements the constructor put there do not survive beneath loaded
            // ones.
            Helper.EmptyValues();
            Helper.Resize(int32(Count));
        }
        EReadResult Result = EReadResult::Ok;
        for (uint32 Index = 0; Index < Count; ++Index)
        {
            uint32 Size = 0;
            const uint8* Element = In.U32(Size) ? In.Take(Size) : nullptr;
            if (!Element)
            {
                return EReadResult::Malformed;
            }
            // A mismatch does not end the loop, so broken bytes further on are still found. One
            // refused element refuses the whole array, which then keeps its default.
            Result = Worst(Result, ReadValue(Array->Inner, Element, int32(Size), Value ? Helper.GetRawPtr(int32(Index)) : nullptr));
            if (Result == EReadResult::Malformed)
            {
                return Result;
            }
        }
        return In.AtEnd() ? Result : EReadResult::Malformed;
    }
    default:
        // Numbers must match in size exactly, since no conversion takes place. They are copied
        // bytewise because Bytes need not be aligned for the type.
        if (Num != Property->GetElementSize())
        {
            return EReadResult::Mismatch;
        }
        if (Value)
        {
            std::memcpy(Value, Bytes, size_t(Num));
        }
        return EReadResult::Ok;
    }
}

// Reads a property block into Container (or only checks it when Container is null). Unknown
// and mistyped properties are skipped; a property whose value is refused keeps its default.
EReadResult ReadBlock(FReader& In, const UStruct* Type, void* Container)
{
    // Limits the count before looping: with 120 bytes left, at most 10 properties are possible.
    uint32 Count = 0;
    // A property takes at least its three length fields.
    if (!In.U32(Count) || Count > uint32(In.Remaining() / 12))
    {
        return EReadResult::Malformed;
    }
    for (uint32 Index = 0; Index < Count; ++Index)
    {
        FString Name, Tag;
        uint32 Size = 0;
        // Stops at the first read that fails. Taking the value's bytes here already moves the
        // cursor past them, so every skip below lands on the next property.
        const uint8* Bytes = In.String(Name) && In.String(Tag) && In.U32(Size) ? In.Take(Size) : nullptr;
        if (!Bytes)
        {
            return EReadResult::Malformed;
        }
        // Only looks the name up. A name the table does not hold cannot belong to a property, and
        // stored text adds nothing to the table.
        const FName PropertyName(*Name, FNAME_Find);
        const FProperty* Property = PropertyName.IsNone() ? nullptr : Type->FindPropertyByName(PropertyName);
        // A property that changed from Int to Float since the save has another tag here and is
        // skipped, not reinterpreted.
        if (!Property || Property->HasAnyPropertyFlags(CPF_Transient) || !IsStored(Property) || !(TypeTag(Property) == Tag))
        {
            continue;
        }
        if (const FBoolProperty* Bool = CastField<FBoolProperty>(Property))
        {
            // Any other size or byte leaves the default in place without failing the load.
            if (Size == 1 && Bytes[0] <= 1 && Container)
            {
                Bool->SetPropertyValue_InContainer(Container, Bytes[0] != 0);
            }
            continue;
        }
        // Checks the value before touching the container, so a refused one leaves no half-written
        // array or struct. Malformed bytes end the whole load. A refused member inside a nested
        // block does not refuse the struct: that block still returns Ok and the member alone keeps
        // its default.
        const EReadResult Check = ReadValue(Property, Bytes, int32(Size), nullptr);
        if (Check == EReadResult::Malformed)
        {
            return Check;
        }
        if (Check == EReadResult::Ok && Container)
        {
            ReadValue(Property, Bytes, int32(Size), Property->ContainerPtrToValuePtr<void>(Container));
        }
    }
    return EReadResult::Ok;
}

const uint32* CrcTable()
{
    static uint32 Table[256];
    // The initialiser of a static local runs once, even with several threads, so the table is
    // complete before anyone gets it.
    static const bool bBuilt = [] {
        for (uint32 Entry = 0; Entry < 256; ++Entry)
        {
            uint32 Value = Entry;
            for (int32 Bit = 0; Bit < 8; ++Bit)
            {
                // Works from the low bit up. Entry 128 is shifted down to 1 in seven rounds, and
                // the eighth turns it into 0xEDB88320.
                Value = (Value & 1) ? 0xEDB88320u ^ (Value >> 1) : Value >> 1;
            }
            Table[Entry] = Value;
        }
        return true;
    }();
    (void)bBuilt;
    return Table;
}
}

// Crc is the result for the bytes before these, or 0 to start. Inverting on entry undoes the
// inversion on exit, so data can be summed in pieces: the result for the first part, passed in
// with the second, gives that of the whole.
uint32 Crc32(const uint8* Bytes, int32 NumBytes, uint32 Crc)
{
    const uint32* Table = CrcTable();
    Crc = ~Crc;
    for (int32 Index = 0; Index < NumBytes; ++Index)
    {
        Crc = Table[(Crc ^ Bytes[Index]) & 0xFF] ^ (Crc >> 8);
    }
    return ~Crc;
}

// Registering comes first because IsStored asks for the serialisers; without them native value
// types could be left out.
void Write(const USaveGame& Record, TArray<uint8>& OutBytes)
{
    RegisterCoreValueTypes();
    // The magic has to be at the very start, and the checksum runs over the whole array, so old
    // contents must go.
    OutBytes.Reset();
    FWriter Out(OutBytes);
    Out.Raw(Magic, 4);
    Out.U32(FormatVersion);
    Out.String(Record.GetClass()->GetPathName());
    WriteBlock(Out, Record.GetClass(), &Record);
    // The sum is computed before its own four bytes are added, so it covers everything from the
    // magic to the end of the block.
    Out.U32(Crc32(OutBytes.GetData(), OutBytes.Num()));
}

// Returns null for anything it refuses. The checks run from cheap to costly, and each relies on
// the ones before it.
USaveGame* Read(const uint8* Bytes, int32 NumBytes)
{
    RegisterCoreValueTypes();
    // The least possible size is 20 bytes: magic, version, class path length, property count and
    // checksum.
    if (!Bytes || NumBytes < 4 + 4 + 4 + 4 + 4 || std::memcmp(Bytes, Magic, 4) != 0)
    {
        return nullptr;
    }
    const int32 BodyBytes = NumBytes - 4;
    FReader Tail(Bytes + BodyBytes, 4);
    uint32 StoredCrc = 0;
    // Checked before any length in the data is used, so accidental damage ends here.
    if (!Tail.U32(StoredCrc) || StoredCrc != Crc32(Bytes, BodyBytes))
    {
        return nullptr;
    }
    // BodyBytes still counts the magic, hence the second 4: of 100 bytes the reader covers the 92
    // between magic and checksum.
    FReader In(Bytes + 4, BodyBytes - 4);
    uint32 Version = 0;
    FString ClassPath;
    if (!In.U32(Version) || Version != FormatVersion || !In.String(ClassPath))
    {
        return nullptr;
    }
    UClass* Class = UClass::FindClassByPath(ClassPath);
    // The path comes from the data and could name any class, so only concrete kinds of USaveGame
    // that can be constructed are accepted.
    if (!Class || !Class->IsChildOf(USaveGame::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract) ||
        !Class->GetConstructor())
    {
        return nullptr;
    }
    // The whole block is checked before the record exists, so a refused file leaves nothing.
    {
        // A copy, so that In still stands at the start of the block for the real read.
        FReader Check = In;
        if (ReadBlock(Check, Class, nullptr) != EReadResult::Ok || !Check.AtEnd())
        {
            return nullptr;
        }
    }
    USaveGame* Record = NewObject<USaveGame>(GetTransientPackage(), Class);
    if (Record)
    {
        // The result needs no test, as the same bytes have just passed the check. Properties
        // missing from the data keep what the constructor gave them.
        ReadBlock(In, Class, Record);
    }
    return Record;
}
}
