#pragma once

// C-string helpers on TCHAR, and the C runtime's wide conversions the game assumes.
#include "CoreTypes.h"
#include "Misc/Char.h"

// MSVC semantics: leading white space, optional sign, digits up to the first other
// character; out-of-range values saturate to INT_MAX / INT_MIN.
int _wtoi(const TCHAR* Str);
int64 _wtoi64(const TCHAR* Str);
// MSVC semantics: decimal or hexadecimal mantissa, optional exponent, "inf", "infinity",
// "nan" (any case); overflow gives +-HUGE_VAL; no number gives 0.
double _wtof(const TCHAR* Str);

struct FCString
{
    static int32 Strlen(const TCHAR* Str);
    static int32 Strcmp(const TCHAR* A, const TCHAR* B);
    static int32 Strncmp(const TCHAR* A, const TCHAR* B, SIZE_T Count);
    // Ignoring case: both sides are compared lower-cased.
    static int32 Stricmp(const TCHAR* A, const TCHAR* B);
    static int32 Strnicmp(const TCHAR* A, const TCHAR* B, SIZE_T Count);

    static TCHAR* Strcpy(TCHAR* Dest, const TCHAR* Src);
    // Copies at most MaxLen - 1 characters and always terminates (the engine's rule).
    static TCHAR* Strncpy(TCHAR* Dest, const TCHAR* Src, int32 MaxLen);
    static TCHAR* Strcat(TCHAR* Dest, const TCHAR* Src);
    // Appends while the whole of Dest stays within DestSize characters, terminator included.
    static TCHAR* Strncat(TCHAR* Dest, const TCHAR* Src, int32 DestSize);

    static const TCHAR* Strchr(const TCHAR* Str, TCHAR Char);
    static const TCHAR* Strrchr(const TCHAR* Str, TCHAR Char);
    static const TCHAR* Strstr(const TCHAR* Str, const TCHAR* Find);
    static const TCHAR* Stristr(const TCHAR* Str, const TCHAR* Find);
    static TCHAR* Strupr(TCHAR* Str);

    static int32 Atoi(const TCHAR* Str) { return _wtoi(Str); }
    static int64 Atoi64(const TCHAR* Str) { return _wtoi64(Str); }
    static float Atof(const TCHAR* Str) { return static_cast<float>(_wtof(Str)); }
    static double Atod(const TCHAR* Str) { return _wtof(Str); }
    static bool ToBool(const TCHAR* Str);
    // strtol-style: Base 0 detects 0x / 0 prefixes; End receives the first unread character.
    static int32 Strtoi(const TCHAR* Start, TCHAR** End, int32 Base);
    static int64 Strtoi64(const TCHAR* Start, TCHAR** End, int32 Base);
    static uint64 Strtoui64(const TCHAR* Start, TCHAR** End, int32 Base);

    // Optional sign, then digits with at most one '.'.
    static bool IsNumeric(const TCHAR* Str);

    static const TCHAR* Spc(int32 NumSpaces);
    static const TCHAR* Tab(int32 NumTabs);
};
