/*
 * Converts engine value types to and from the raw bytes stored in a save record. Each type has a
 * save and a load function, registered together under its struct path; numeric structs share one
 * template, while dates and keys have functions of their own. Fixed-size loaders return false on a
 * wrong byte count and leave the target as it was. HasExpectedLayout must pass before the key
 * functions treat a struct as an FName.
 */
#include "SaveGame/SaveGameArchive.h"

#include "UObject/Class.h"

#include <cstring>
#include <string>

namespace ZD::SaveGame
{
namespace
{
// A value type stored as its listed scalar members, in order, little-endian.
template <typename T, typename ScalarType, ScalarType T::*... Members>
struct TMemberSerializer
{
    // Counts only the listed members, so padding is not stored: three doubles make 24 bytes for
    // FVector, four uint8 make 4 for FColor.
    static constexpr int32 NumBytes = int32(sizeof(ScalarType) * sizeof...(Members));

    static void Save(const void* Value, TArray<uint8>& OutBytes)
    {
        // The comma fold runs left to right, so the order of the template arguments is the order
        // in the file. Swapping two of them would still pass the size check in Load and give
        // existing saves exchanged members.
        const T& Typed = *static_cast<const T*>(Value);
        (OutBytes.Append(reinterpret_cast<const uint8*>(&(Typed.*Members)), int32(sizeof(ScalarType))), ...);
    }

    static bool Load(void* Value, const uint8* Bytes, int32 Num)
    {
        if (Num != NumBytes)
        {
            return false;
        }
        T& Typed = *static_cast<T*>(Value);
        // memcpy copes with Bytes not being aligned for ScalarType. For FVector, Offset goes
        // through 0, 8 and 16.
        int32 Offset = 0;
        ((std::memcpy(&(Typed.*Members), Bytes + Offset, sizeof(ScalarType)), Offset += int32(sizeof(ScalarType))), ...);
        return true;
    }

    static FStructSerializer Get() { return FStructSerializer{&Save, &Load}; }
};

void SaveDateTime(const void* Value, TArray<uint8>& OutBytes)
{
    const int64 Ticks = static_cast<const FDateTime*>(Value)->GetTicks();
    OutBytes.Append(reinterpret_cast<const uint8*>(&Ticks), int32(sizeof(Ticks)));
}

// InputCore's FKey is a plain struct holding one FName (its key name) and nothing else, so it
// is stored as that name without this module depending on InputCore. Its size is checked
// against FName's before a key is read or written (see HasExpectedLayout).
void SaveKeyName(const void* Value, TArray<uint8>& OutBytes)
{
    const std::string Name = static_cast<const FName*>(Value)->ToString().ToUtf8();
    OutBytes.Append(reinterpret_cast<const uint8*>(Name.data()), int32(Name.size()));
}

// Accepts any length; the stored name has no terminator, so Num alone marks its end.
bool LoadKeyName(void* Value, const uint8* Bytes, int32 Num)
{
    *static_cast<FName*>(Value) = FName(*FString::FromUtf8(reinterpret_cast<const char*>(Bytes), Num));
    return true;
}

const TCHAR* const KeyStructPath = TEXT("/Script/InputCore.Key");

bool LoadDateTime(void* Value, const uint8* Bytes, int32 Num)
{
    int64 Ticks = 0;
    if (Num != int32(sizeof(Ticks)))
    {
        return false;
    }
    std::memcpy(&Ticks, Bytes, sizeof(Ticks));
    // Ticks outside the range of FDateTime are refused before a value is built from them.
    if (Ticks < FDateTime::MinValue().GetTicks() || Ticks > FDateTime::MaxValue().GetTicks())
    {
        return false;
    }
    *static_cast<FDateTime*>(Value) = FDateTime(Ticks);
    return true;
}
}

void RegisterCoreValueTypes()
{
    // The initialiser of a function-local static runs once, even with concurrent first callers, so
    // repeated calls do not register again.
    static const bool bRegistered = [] {
        UScriptStruct::RegisterCustomSerializer(TEXT("/Script/CoreUObject.DateTime"), FStructSerializer{&SaveDateTime, &LoadDateTime});
        UScriptStruct::RegisterCustomSerializer(KeyStructPath, FStructSerializer{&SaveKeyName, &LoadKeyName});
        UScriptStruct::RegisterCustomSerializer(
            TEXT("/Script/CoreUObject.Vector"), TMemberSerializer<FVector, double, &FVector::X, &FVector::Y, &FVector::Z>::Get());
        UScriptStruct::RegisterCustomSerializer(
            TEXT("/Script/CoreUObject.Vector2D"), TMemberSerializer<FVector2D, double, &FVector2D::X, &FVector2D::Y>::Get());
        UScriptStruct::RegisterCustomSerializer(
            TEXT("/Script/CoreUObject.Rotator"),
            TMemberSerializer<FRotator, double, &FRotator::Pitch, &FRotator::Yaw, &FRotator::Roll>::Get());
        UScriptStruct::RegisterCustomSerializer(
            TEXT("/Script/CoreUObject.Quat"), TMemberSerializer<FQuat, double, &FQuat::X, &FQuat::Y, &FQuat::Z, &FQuat::W>::Get());
        UScriptStruct::RegisterCustomSerializer(
            TEXT("/Script/CoreUObject.LinearColor"),
            TMemberSerializer<FLinearColor, float, &FLinearColor::R, &FLinearColor::G, &FLinearColor::B, &FLinearColor::A>::Get());
        UScriptStruct::RegisterCustomSerializer(
            TEXT("/Script/CoreUObject.Color"), TMemberSerializer<FColor, uint8, &FColor::R, &FColor::G, &FColor::B, &FColor::A>::Get());
        UScriptStruct::RegisterCustomSerializer(
            TEXT("/Script/CoreUObject.IntPoint"), TMemberSerializer<FIntPoint, int32, &FIntPoint::X, &FIntPoint::Y>::Get());
        UScriptStruct::RegisterCustomSerializer(
            TEXT("/Script/CoreUObject.IntVector"),
            TMemberSerializer<FIntVector, int32, &FIntVector::X, &FIntVector::Y, &FIntVector::Z>::Get());
        return true;
    }();
    (void)bRegistered;
}

bool HasExpectedLayout(const UScriptStruct& Struct)
{
    const FCppStructOps* Ops = Struct.GetCppStructOps();
    if (!Ops)
    {
        return false;
    }
    // Only the key's size is compared, because its functions view the memory as an FName; the
    // other types are accessed through their own C++ definitions.
    return Struct.GetPathName() == KeyStructPath ? Ops->Size == int32(sizeof(FName)) : true;
}
}
