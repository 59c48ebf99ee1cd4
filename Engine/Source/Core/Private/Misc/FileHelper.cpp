/*
 * Reads whole files into bytes, text or lines, and writes bytes or encoded text back. Loading
 * builds up in layers: the line reader uses the string reader, which uses the byte reader and then
 * picks a decoding from the byte order mark. Both save methods end in WriteBytes. The load methods
 * change their result only on success, and failures are reported through the return value alone.
 */
#include "Misc/FileHelper.h"

#include <cstdio>
#include <memory>
#include <string>

namespace
{
// unique_ptr does not call its deleter for a null pointer, so a failed fopen can be wrapped
// without a check here.
struct FCloseFile
{
    void operator()(std::FILE* File) const { std::fclose(File); }
};
using FFilePtr = std::unique_ptr<std::FILE, FCloseFile>;

FFilePtr Open(const TCHAR* Filename, const char* Mode)
{
    // A null or empty name gives an empty handle, which callers handle like any file that cannot
    // be opened.
    if (!Filename || !*Filename)
    {
        return FFilePtr();
    }
    return FFilePtr(std::fopen(FTCHARToUTF8(Filename).Get(), Mode));
}

bool WriteBytes(const TCHAR* Filename, const void* Data, std::size_t Size)
{
    FFilePtr File = Open(Filename, "wb");
    if (!File)
    {
        return false;
    }
    // An empty save skips fwrite, so Data may then be null, and still leaves an empty file. The
    // outcome is stored and not returned at once because the file must be closed even after a
    // short write; release() keeps the deleter from closing it a second time.
    const bool bWritten = Size == 0 || std::fwrite(Data, 1, Size, File.get()) == Size;
    // fclose flushes; a failed flush (e.g. a full disk) is a failed save.
    return std::fclose(File.release()) == 0 && bWritten;
}
}

bool FFileHelper::LoadFileToArray(TArray<uint8>& Result, const TCHAR* Filename, uint32 Flags)
{
    FFilePtr File = Open(Filename, "rb");
    if (!File)
    {
        return false;
    }
    // Collected in a local array so that Result stays untouched if a later read fails.
    TArray<uint8> Bytes;
    uint8 Chunk[65536];
    for (;;)
    {
        const std::size_t Read = std::fread(Chunk, 1, sizeof(Chunk), File.get());
        if (Read > 0)
        {
            // The array counts in int32, so a file over 2147483647 bytes is refused. The sum is
            // made in 64 bits so that the test itself cannot overflow.
            if (static_cast<int64>(Bytes.Num()) + static_cast<int64>(Read) > 0x7fffffff)
            {
                return false;
            }
            Bytes.Append(Chunk, static_cast<int32>(Read));
        }
        // A short read means either end of file or an error, and ferror after the loop tells them
        // apart. A file of exactly 65536 bytes takes a second read that returns 0.
        if (Read < sizeof(Chunk))
        {
            break;
        }
    }
    if (std::ferror(File.get()))
    {
        return false;
    }
    Result = MoveTemp(Bytes);
    return true;
}

void FFileHelper::BufferToString(FString& Result, const uint8* Buffer, int32 Size)
{
    // FF FE marks little-endian UTF-16 and FE FF big-endian; both are checked before the
    // three-byte UTF-8 mark.
    if (Size >= 2 && ((Buffer[0] == 0xFF && Buffer[1] == 0xFE) || (Buffer[0] == 0xFE && Buffer[1] == 0xFF)))
    {
        const bool bLittleEndian = Buffer[0] == 0xFF;
        std::u16string Wide;
        Wide.reserve(static_cast<std::size_t>(Size / 2));
        // Starts after the mark and takes two bytes at a time, so FF FE 41 00 gives "A". A
        // leftover odd byte is dropped.
        for (int32 i = 2; i + 1 < Size; i += 2)
        {
            const uint16 Unit = bLittleEndian ? static_cast<uint16>(Buffer[i] | (Buffer[i + 1] << 8))
                                              : static_cast<uint16>((Buffer[i] << 8) | Buffer[i + 1]);
            Wide.push_back(static_cast<char16_t>(Unit));
        }
        Result = FString(std::u16string_view(Wide));
        return;
    }
    int32 Start = 0;
    if (Size >= 3 && Buffer[0] == 0xEF && Buffer[1] == 0xBB && Buffer[2] == 0xBF)
    {
        Start = 3;
    }
    Result = FString(std::string_view(reinterpret_cast<const char*>(Buffer) + Start, static_cast<std::size_t>(Size - Start)));
}

bool FFileHelper::LoadFileToString(FString& Result, const TCHAR* Filename, EHashOptions VerifyFlags, uint32 ReadFlags)
{
    TArray<uint8> Bytes;
    if (!LoadFileToArray(Bytes, Filename))
    {
        return false;
    }
    BufferToString(Result, Bytes.GetData(), Bytes.Num());
    return true;
}

bool FFileHelper::LoadFileToStringArray(TArray<FString>& Result, const TCHAR* Filename)
{
    FString Text;
    if (!LoadFileToString(Text, Filename))
    {
        return false;
    }
    // One entry per line, empty lines included; a final line break ends the last line.
    TArray<FString> Lines;
    Text.ParseIntoArrayLines(Lines, false);
    // At most one entry is removed, so for "a\n\n" the blank line itself is kept.
    if (!Lines.IsEmpty() && Lines.Last().IsEmpty() && (Text.EndsWith(TEXT("\n")) || Text.EndsWith(TEXT("\r"))))
    {
        Lines.Pop();
    }
    Result = MoveTemp(Lines);
    return true;
}

bool FFileHelper::SaveStringToFile(const FString& String, const TCHAR* Filename, EEncodingOptions EncodingOptions,
                                   IFileManager* FileManager, uint32 WriteFlags)
{
    bool bAscii = true;
    for (const TCHAR Char : String)
    {
        if (Char >= 0x80)
        {
            bAscii = false;
            break;
        }
    }
    // Pure ASCII text takes one byte per character; a single character from 0x80 up switches the
    // whole file to UTF-16.
    if (EncodingOptions == EEncodingOptions::AutoDetect)
    {
        EncodingOptions = bAscii ? EEncodingOptions::ForceAnsi : EEncodingOptions::ForceUnicode;
    }
    std::string Bytes;
    switch (EncodingOptions)
    {
    case EEncodingOptions::ForceAnsi:
        Bytes.reserve(static_cast<std::size_t>(String.Len()));
        for (const TCHAR Char : String)
        {
            // One byte holds values up to 0xFF; anything above is replaced and cannot be recovered
            // on load.
            Bytes.push_back(Char <= 0xFF ? static_cast<char>(Char) : '?');
        }
        break;
    case EEncodingOptions::ForceUnicode:
        Bytes.reserve(static_cast<std::size_t>(String.Len()) * 2 + 2);
        // The little-endian mark lets BufferToString recognise the file. Units follow low byte
        // first, so 0x20AC is written as AC 20.
        Bytes.push_back(static_cast<char>(0xFF));
        Bytes.push_back(static_cast<char>(0xFE));
        for (const TCHAR Char : String)
        {
            Bytes.push_back(static_cast<char>(Char & 0xFF));
            Bytes.push_back(static_cast<char>(Char >> 8));
        }
        break;
    case EEncodingOptions::ForceUTF8:
        Bytes = "\xEF\xBB\xBF" + String.ToUtf8();
        break;
    default:
        // The remaining options write UTF-8 without a mark.
        Bytes = String.ToUtf8();
        break;
    }
    return WriteBytes(Filename, Bytes.data(), Bytes.size());
}

bool FFileHelper::SaveArrayToFile(TArrayView<const uint8> Array, const TCHAR* Filename, IFileManager* FileManager,
                                  uint32 WriteFlags)
{
    return WriteBytes(Filename, Array.GetData(), static_cast<std::size_t>(Array.Num()));
}
