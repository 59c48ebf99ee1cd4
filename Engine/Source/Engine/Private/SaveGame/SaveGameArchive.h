#pragma once

// The save-game file format and the slot files.
//
//   "ZDSV"                 magic
//   uint32 version         FormatVersion
//   string class path      "/Script/Zandrel.ZDSettingsSave"
//   property block         uint32 count, then per property:
//                            string name, string type ("Float", "Array(Int)", ...),
//                            uint32 size, size bytes of value
//   uint32 checksum        CRC-32 of every byte before it
//
// Integers are little-endian; a string is a uint32 byte count and UTF-8 bytes. Values: bools
// one byte, numbers their own width, strings/names/texts UTF-8, enums the entry's full name
// ("EZDDifficulty::Normal"), reflected structs a nested property block, engine value types
// (FDateTime, FVector, FKey, ...) the bytes of their registered serialiser, arrays a uint32
// count then per element a uint32 size and the bytes. Object references and maps are not
// stored.
#include "CoreMinimal.h"

class UClass;
class UScriptStruct;
class USaveGame;

namespace ZD::SaveGame
{
inline constexpr uint32 FormatVersion = 1;

// Writes the record in the format above.
void Write(const USaveGame& Record, TArray<uint8>& OutBytes);

// A new record of the stored class, or null when the bytes are malformed (bad magic, version
// or checksum, truncated, unknown class, a class that is not a save game). Properties the
// bytes lack keep their defaults; unknown or mistyped ones are skipped.
USaveGame* Read(const uint8* Bytes, int32 NumBytes);

// A slot name names a file inside the SaveGames folder and nothing else: letters, digits,
// '_', '-', '.', ' ', no "..", at most MaxSlotNameLength characters.
inline constexpr int32 MaxSlotNameLength = 128;
bool IsValidSlotName(const FString& SlotName);

// <saved>/SaveGames/<slot>.sav; empty for an invalid slot name.
FString GetSlotFilePath(const FString& SlotName);

// Writes Bytes to a temporary file next to Path, flushes it to disk and renames it over Path,
// so Path holds either the old or the new contents. False (and Path untouched) on failure.
bool WriteFileAtomically(const FString& Path, const TArray<uint8>& Bytes);
bool ReadFile(const FString& Path, TArray<uint8>& OutBytes);

// Registers the serialisers of the engine value types (FDateTime as int64 ticks, FKey as its
// name, FVector, FVector2D, FRotator, FQuat, FLinearColor, FColor, FIntPoint, FIntVector);
// done by Write and Read on first use.
void RegisterCoreValueTypes();
// False for a value type whose C++ size is not the one its serialiser was written for.
bool HasExpectedLayout(const UScriptStruct& Struct);

// CRC-32 (IEEE 802.3, reflected, as zlib computes it).
uint32 Crc32(const uint8* Bytes, int32 NumBytes, uint32 Crc = 0);
}
