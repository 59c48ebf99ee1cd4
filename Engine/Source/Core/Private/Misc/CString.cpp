/*
 * Supplies C-runtime-style functions for 16-bit strings: number parsing, comparison, copying,
 * searching and runs of padding. Integer parsing goes through ParseMagnitude, which yields an
 * unsigned value with sign and overflow flags, and each caller then fits that to its own type.
 * Floating-point parsing is handed to the C library in a fixed locale. Apart from a few null
 * checks in the parsers, callers must pass terminated strings and large enough buffers.
 */
#include "Misc/CString.h"

#include "Containers/StringConv.h"

#include <climits>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace
{
const TCHAR* SkipWhitespace(const TCHAR* Str)
{
    // The C runtime's isspace set.
    while (*Str == u' ' || (*Str >= 0x09 && *Str <= 0x0D))
    {
        ++Str;
    }
    return Str;
}

int32 DigitValue(TCHAR Char)
{
    if (Char >= u'0' && Char <= u'9')
    {
        return Char - u'0';
    }
    if (Char >= u'a' && Char <= u'z')
    {
        return Char - u'a' + 10;
    }
    if (Char >= u'A' && Char <= u'Z')
    {
        return Char - u'A' + 10;
    }
    // Above the largest base, 36, so any other character, the terminator included, ends a digit
    // run.
    return 99;
}

// strtoull-style magnitude parse with sign and base detection; bOverflow when it does not
// fit in 64 bits.
uint64 ParseMagnitude(const TCHAR* Start, TCHAR** End, int32 Base, bool& bNegative, bool& bOverflow)
{
    bNegative = false;
    bOverflow = false;
    const TCHAR* Str = SkipWhitespace(Start ? Start : u"");
    if (*Str == u'+' || *Str == u'-')
    {
        bNegative = *Str == u'-';
        ++Str;
    }
    // The prefix is taken only when a hex digit follows, so "0xg" parses as 0 and stops at the x.
    // The tests run left to right and stop at the first failure, so nothing past the terminator is
    // read.
    if ((Base == 0 || Base == 16) && Str[0] == u'0' && (Str[1] == u'x' || Str[1] == u'X') && DigitValue(Str[2]) < 16)
    {
        Str += 2;
        Base = 16;
    }
    else if (Base == 0)
    {
        Base = Str[0] == u'0' ? 8 : 10;
    }
    if (Base < 2 || Base > 36)
    {
        if (End)
        {
            *End = const_cast<TCHAR*>(Start);
        }
        return 0;
    }
    const TCHAR* Digits = Str;
    uint64 Value = 0;
    for (; DigitValue(*Str) < Base; ++Str)
    {
        const uint64 Digit = static_cast<uint64>(DigitValue(*Str));
        // Checks before multiplying, because unsigned arithmetic would wrap silently. After an
        // overflow the loop still consumes digits, so End lands past the whole number; Value is
        // then meaningless and callers look at bOverflow first.
        if (Value > (UINT64_MAX - Digit) / static_cast<uint64>(Base))
        {
            bOverflow = true;
        }
        else
        {
            Value = Value * static_cast<uint64>(Base) + Digit;
        }
    }
    // With no digits, End goes back to Start, before any spaces or sign, which lets a caller tell
    // "no number" from a parsed 0.
    if (End)
    {
        *End = const_cast<TCHAR*>(Str == Digits ? Start : Str);
    }
    return Value;
}

int64 SaturateSigned(uint64 Magnitude, bool bNegative, bool bOverflow, int64 Min, int64 Max)
{
    if (bNegative)
    {
        // Negating Min directly could overflow, so 1 is added before and after. For INT_MIN this
        // gives 2147483647 + 1 = 2147483648.
        const uint64 Limit = static_cast<uint64>(-(Min + 1)) + 1;
        // A magnitude equal to Limit returns Min itself, since for 64 bits it does not fit in a
        // positive int64 that could be negated.
        return (bOverflow || Magnitude > Limit) ? Min : (Magnitude == Limit ? Min : -static_cast<int64>(Magnitude));
    }
    return (bOverflow || Magnitude > static_cast<uint64>(Max)) ? Max : static_cast<int64>(Magnitude);
}

// The last Count characters of a run, clamped to its length.
const TCHAR* TailOf(const std::u16string& Run, int32 Count)
{
    const int32 Size = static_cast<int32>(Run.size());
    Count = Count < 0 ? 0 : (Count > Size ? Size : Count);
    return Run.c_str() + (Size - Count);
}

locale_t CLocale()
{
    // Created once and kept for the life of the process; it makes the decimal point a dot whatever
    // locale the program has set.
    static locale_t Locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return Locale;
}
}

int _wtoi(const TCHAR* Str)
{
    bool bNegative, bOverflow;
    const uint64 Magnitude = ParseMagnitude(Str, nullptr, 10, bNegative, bOverflow);
    // Out-of-range text saturates: "99999999999" gives INT_MAX.
    return static_cast<int>(SaturateSigned(Magnitude, bNegative, bOverflow, INT_MIN, INT_MAX));
}

int64 _wtoi64(const TCHAR* Str)
{
    bool bNegative, bOverflow;
    const uint64 Magnitude = ParseMagnitude(Str, nullptr, 10, bNegative, bOverflow);
    return SaturateSigned(Magnitude, bNegative, bOverflow, INT64_MIN, INT64_MAX);
}

double _wtof(const TCHAR* Str)
{
    if (!Str)
    {
        return 0.0;
    }
    // strtod in the C locale reads exactly the MSVC grammar; only ASCII can take part.
    std::string Narrow;
    // Stops at the first non-ASCII character, so the number is read from the text before it.
    for (const TCHAR* It = Str; *It && *It < 0x80; ++It)
    {
        Narrow.push_back(static_cast<char>(*It));
    }
    return strtod_l(Narrow.c_str(), nullptr, CLocale());
}

int32 FCString::Strlen(const TCHAR* Str)
{
    return static_cast<int32>(ZDStringConv::Strlen(Str));
}

int32 FCString::Strcmp(const TCHAR* A, const TCHAR* B)
{
    for (;; ++A, ++B)
    {
        // Compared before the end test, so when one string is a prefix of the other, its
        // terminator makes the shorter sort first.
        if (*A != *B)
        {
            return *A < *B ? -1 : 1;
        }
        if (!*A)
        {
            return 0;
        }
    }
}

int32 FCString::Strncmp(const TCHAR* A, const TCHAR* B, SIZE_T Count)
{
    // A Count of 0 compares nothing and returns 0, which Strstr relies on for an empty search
    // string.
    for (; Count > 0; --Count, ++A, ++B)
    {
        if (*A != *B)
        {
            return *A < *B ? -1 : 1;
        }
        if (!*A)
        {
            return 0;
        }
    }
    return 0;
}

int32 FCString::Stricmp(const TCHAR* A, const TCHAR* B)
{
    for (;; ++A, ++B)
    {
        // Order follows the lower-case forms, so '_' sorts before 'Z' here but after it in Strcmp.
        const TCHAR LA = FChar::ToLower(*A);
        const TCHAR LB = FChar::ToLower(*B);
        if (LA != LB)
        {
            return LA < LB ? -1 : 1;
        }
        if (!LA)
        {
            return 0;
        }
    }
}

int32 FCString::Strnicmp(const TCHAR* A, const TCHAR* B, SIZE_T Count)
{
    for (; Count > 0; --Count, ++A, ++B)
    {
        const TCHAR LA = FChar::ToLower(*A);
        const TCHAR LB = FChar::ToLower(*B);
        if (LA != LB)
        {
            return LA < LB ? -1 : 1;
        }
        if (!LA)
        {
            return 0;
        }
    }
    return 0;
}

TCHAR* FCString::Strcpy(TCHAR* Dest, const TCHAR* Src)
{
    TCHAR* Out = Dest;
    // The terminator is copied before the loop ends, so Dest needs room for Strlen(Src) + 1
    // characters.
    while ((*Out++ = *Src++) != 0)
    {
    }
    return Dest;
}

// MaxLen includes the terminator: 4 turns "abcdef" into "abc". Unlike C's strncpy, it terminates a
// truncated copy and does not pad a short one.
TCHAR* FCString::Strncpy(TCHAR* Dest, const TCHAR* Src, int32 MaxLen)
{
    if (MaxLen <= 0)
    {
        return Dest;
    }
    int32 i = 0;
    for (; i < MaxLen - 1 && Src[i]; ++i)
    {
        Dest[i] = Src[i];
    }
    Dest[i] = 0;
    return Dest;
}

TCHAR* FCString::Strcat(TCHAR* Dest, const TCHAR* Src)
{
    Strcpy(Dest + Strlen(Dest), Src);
    return Dest;
}

// DestSize is the size of the whole buffer, not the room left. "ab" in a buffer of 5 leaves 3, so
// adding "cdef" gives "abcd". A buffer already full is left alone.
TCHAR* FCString::Strncat(TCHAR* Dest, const TCHAR* Src, int32 DestSize)
{
    const int32 Used = Strlen(Dest);
    if (Used < DestSize)
    {
        Strncpy(Dest + Used, Src, DestSize - Used);
    }
    return Dest;
}

const TCHAR* FCString::Strchr(const TCHAR* Str, TCHAR Char)
{
    for (;; ++Str)
    {
        // Tested before the terminator, so searching for 0 returns the end of the string.
        if (*Str == Char)
        {
            return Str;
        }
        if (!*Str)
        {
            return nullptr;
        }
    }
}

const TCHAR* FCString::Strrchr(const TCHAR* Str, TCHAR Char)
{
    const TCHAR* Last = nullptr;
    for (;; ++Str)
    {
        if (*Str == Char)
        {
            Last = Str;
        }
        if (!*Str)
        {
            return Last;
        }
    }
}

const TCHAR* FCString::Strstr(const TCHAR* Str, const TCHAR* Find)
{
    const int32 FindLen = Strlen(Find);
    for (; *Str; ++Str)
    {
        // A match cannot run past the end of Str, because its terminator differs from the
        // character sought there and stops Strncmp.
        if (Strncmp(Str, Find, static_cast<SIZE_T>(FindLen)) == 0)
        {
            return Str;
        }
    }
    // Reached with an empty Find only when Str is empty too; otherwise the first pass has already
    // matched.
    return FindLen == 0 ? Str : nullptr;
}

const TCHAR* FCString::Stristr(const TCHAR* Str, const TCHAR* Find)
{
    const int32 FindLen = Strlen(Find);
    for (; *Str; ++Str)
    {
        if (Strnicmp(Str, Find, static_cast<SIZE_T>(FindLen)) == 0)
        {
            return Str;
        }
    }
    return FindLen == 0 ? Str : nullptr;
}

TCHAR* FCString::Strupr(TCHAR* Str)
{
    for (TCHAR* It = Str; *It; ++It)
    {
        *It = FChar::ToUpper(*It);
    }
    return Str;
}

bool FCString::ToBool(const TCHAR* Str)
{
    if (!Str || !*Str)
    {
        return false;
    }
    if (Stricmp(Str, u"true") == 0 || Stricmp(Str, u"yes") == 0 || Stricmp(Str, u"on") == 0)
    {
        return true;
    }
    if (Stricmp(Str, u"false") == 0 || Stricmp(Str, u"no") == 0 || Stricmp(Str, u"off") == 0)
    {
        return false;
    }
    // Other text counts as a number: "2" is true, while a word with no leading digits parses as 0
    // and is false.
    return Atoi(Str) != 0;
}

int32 FCString::Strtoi(const TCHAR* Start, TCHAR** End, int32 Base)
{
    bool bNegative, bOverflow;
    const uint64 Magnitude = ParseMagnitude(Start, End, Base, bNegative, bOverflow);
    return static_cast<int32>(SaturateSigned(Magnitude, bNegative, bOverflow, INT_MIN, INT_MAX));
}

int64 FCString::Strtoi64(const TCHAR* Start, TCHAR** End, int32 Base)
{
    bool bNegative, bOverflow;
    const uint64 Magnitude = ParseMagnitude(Start, End, Base, bNegative, bOverflow);
    return SaturateSigned(Magnitude, bNegative, bOverflow, INT64_MIN, INT64_MAX);
}

uint64 FCString::Strtoui64(const TCHAR* Start, TCHAR** End, int32 Base)
{
    bool bNegative, bOverflow;
    const uint64 Magnitude = ParseMagnitude(Start, End, Base, bNegative, bOverflow);
    if (bOverflow)
    {
        return UINT64_MAX;
    }
    // A minus sign wraps modulo 2^64, so "-1" gives UINT64_MAX.
    return bNegative ? static_cast<uint64>(0) - Magnitude : Magnitude;
}

// Accepts one leading sign, decimal digits and a single dot. Spaces, exponents and hex are
// refused, so "1e5" is not numeric.
bool FCString::IsNumeric(const TCHAR* Str)
{
    if (*Str == u'-' || *Str == u'+')
    {
        ++Str;
    }
    bool bHasDot = false;
    for (; *Str; ++Str)
    {
        if (*Str == u'.')
        {
            if (bHasDot)
            {
                return false;
            }
            bHasDot = true;
        }
        else if (!FChar::IsDigit(*Str))
        {
            return false;
        }
    }
    return true;
}

const TCHAR* FCString::Spc(int32 NumSpaces)
{
    // One shared run serves every call: Spc(3) points at its last 3 characters, and requests above
    // 256 get 256. The caller must not free the pointer.
    static const std::u16string Spaces(256, u' ');
    return TailOf(Spaces, NumSpaces);
}

const TCHAR* FCString::Tab(int32 NumTabs)
{
    static const std::u16string Tabs(256, u'\t');
    return TailOf(Tabs, NumTabs);
}
