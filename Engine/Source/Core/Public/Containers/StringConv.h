/*
 * Converts text in both directions by building a new standard string and handing out a pointer
 * into it. The two converter classes do all their work in the constructor, through the free
 * functions at the top, and StringCast picks one of them by the wanted output character type. The
 * macros create an unnamed converter and take its pointer at once, so text that must outlive the
 * statement needs a named converter object instead.
 */
#pragma once

// Conversions between the engine's UTF-16 strings and the UTF-8 the system libraries use.
// Invalid sequences become U+FFFD, so conversion never fails.
#include "HAL/Platform.h"

#include <string>
#include <string_view>

namespace ZDStringConv
{
std::string Utf16ToUtf8(const TCHAR* Str, SIZE_T Length);
std::u16string Utf8ToUtf16(const char* Str, SIZE_T Length);
SIZE_T Strlen(const TCHAR* Str);
}

// Holds a converted copy; Get() stays valid while the object lives (the full expression for
// the macros below).
class FTCHARToUTF8
{
public:
    explicit FTCHARToUTF8(const TCHAR* Source)
        : Converted(Source ? ZDStringConv::Utf16ToUtf8(Source, ZDStringConv::Strlen(Source)) : std::string())
    {
    }
    // A null Source or a Length of zero or less gives an empty result. The sign test has to come
    // before the cast to SIZE_T, which would turn -1 into a huge count.
    FTCHARToUTF8(const TCHAR* Source, int32 Length)
        : Converted(Source && Length > 0 ? ZDStringConv::Utf16ToUtf8(Source, static_cast<SIZE_T>(Length)) : std::string())
    {
    }
    const char* Get() const { return Converted.c_str(); }
    // Counts UTF-8 bytes, not source units: a single u"é" gives 2.
    int32 Length() const { return static_cast<int32>(Converted.size()); }

private:
    std::string Converted;
};

class FUTF8ToTCHAR
{
public:
    // The null test guards length(), which reads from the pointer until it meets a zero.
    explicit FUTF8ToTCHAR(const char* Source)
        : Converted(Source ? ZDStringConv::Utf8ToUtf16(Source, std::char_traits<char>::length(Source)) : std::u16string())
    {
    }
    FUTF8ToTCHAR(const char* Source, int32 Length)
        : Converted(Source && Length > 0 ? ZDStringConv::Utf8ToUtf16(Source, static_cast<SIZE_T>(Length)) : std::u16string())
    {
    }
    explicit FUTF8ToTCHAR(const char8_t* Source) : FUTF8ToTCHAR(reinterpret_cast<const char*>(Source)) {}
    const TCHAR* Get() const { return Converted.c_str(); }
    int32 Length() const { return static_cast<int32>(Converted.size()); }

private:
    std::u16string Converted;
};

using FTCHARToANSI = FTCHARToUTF8;
using FANSIToTCHAR = FUTF8ToTCHAR;

namespace ZDStringConv
{
// Has no general definition, so StringCast to a type without a specialisation fails to compile.
template <typename To>
struct TStringCastSelector;
template <>
struct TStringCastSelector<char>
{
    static FTCHARToUTF8 Cast(const TCHAR* Source) { return FTCHARToUTF8(Source); }
    static FTCHARToUTF8 Cast(const TCHAR* Source, int32 Length) { return FTCHARToUTF8(Source, Length); }
};
template <>
struct TStringCastSelector<TCHAR>
{
    static FUTF8ToTCHAR Cast(const char* Source) { return FUTF8ToTCHAR(Source); }
    static FUTF8ToTCHAR Cast(const char* Source, int32 Length) { return FUTF8ToTCHAR(Source, Length); }
};
}

// StringCast<char>(TCHARs) and StringCast<TCHAR>(UTF-8 chars).
template <typename To, typename From>
auto StringCast(const From* Source)
{
    return ZDStringConv::TStringCastSelector<To>::Cast(Source);
}
template <typename To, typename From>
auto StringCast(const From* Source, int32 Length)
{
    return ZDStringConv::TStringCastSelector<To>::Cast(Source, Length);
}

// The cast accepts any pointer type, so the caller must make sure it really points at
// zero-terminated TCHARs.
#define TCHAR_TO_UTF8(Str) (FTCHARToUTF8((const TCHAR*)(Str)).Get())
#define UTF8_TO_TCHAR(Str) (FUTF8ToTCHAR((const char*)(Str)).Get())
#define TCHAR_TO_ANSI(Str) TCHAR_TO_UTF8(Str)
#define ANSI_TO_TCHAR(Str) UTF8_TO_TCHAR(Str)
