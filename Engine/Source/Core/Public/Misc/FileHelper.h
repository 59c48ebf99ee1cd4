#pragma once

// Whole-file reads and writes. Writes are plain (not atomic): callers that must never leave
// a half-written file write a temporary and rename it.
#include "Containers/Array.h"
#include "Containers/ArrayView.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"

class IFileManager;

struct FFileHelper
{
    enum class EHashOptions
    {
        None = 0,
        EnableVerify = 1 << 0,
        ErrorMissingHash = 1 << 1,
    };

    enum class EEncodingOptions
    {
        // ASCII bytes when every character is ASCII, else UTF-16LE with a BOM (the engine's rule).
        AutoDetect,
        ForceAnsi,
        ForceUnicode,
        ForceUTF8,
        ForceUTF8WithoutBOM,
    };

    // Reads UTF-8 (BOM optional) or UTF-16 with a BOM. False when the file cannot be read.
    static bool LoadFileToString(FString& Result, const TCHAR* Filename, EHashOptions VerifyFlags = EHashOptions::None,
                                 uint32 ReadFlags = 0);
    static bool LoadFileToStringArray(TArray<FString>& Result, const TCHAR* Filename);
    static bool LoadFileToArray(TArray<uint8>& Result, const TCHAR* Filename, uint32 Flags = 0);

    static bool SaveStringToFile(const FString& String, const TCHAR* Filename,
                                 EEncodingOptions EncodingOptions = EEncodingOptions::AutoDetect,
                                 IFileManager* FileManager = nullptr, uint32 WriteFlags = 0);
    static bool SaveArrayToFile(TArrayView<const uint8> Array, const TCHAR* Filename, IFileManager* FileManager = nullptr,
                                uint32 WriteFlags = 0);

    // Decodes bytes the way LoadFileToString does.
    static void BufferToString(FString& Result, const uint8* Buffer, int32 Size);
};
