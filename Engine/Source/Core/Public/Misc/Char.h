/*
 * Classifies and case-maps single UTF-16 code units with constexpr comparisons, so no locale or
 * lookup table takes part. ToUpper and ToLower are the base: the upper, lower, alpha and alnum
 * tests ask whether a mapping changes the character, so editing a mapping also shifts those
 * answers. The remaining tests compare against fixed ranges.
 */
#pragma once

// Character classification on UTF-16 code units. Case mapping covers ASCII and Latin-1,
// which is all the game's text uses; other characters map to themselves.
#include "HAL/Platform.h"

struct FChar
{
    static constexpr TCHAR ToUpper(TCHAR Char)
    {
        if (Char >= u'a' && Char <= u'z')
        {
            return static_cast<TCHAR>(Char - (u'a' - u'A'));
        }
        // Latin-1 small letters sit 0x20 above their capitals, so 0xE9 becomes 0xC9. 0xF7 is the
        // division sign, and 0xFF is left out because its capital lies outside Latin-1.
        if ((Char >= 0xE0 && Char <= 0xFE && Char != 0xF7))
        {
            return static_cast<TCHAR>(Char - 0x20);
        }
        return Char;
    }

    static constexpr TCHAR ToLower(TCHAR Char)
    {
        if (Char >= u'A' && Char <= u'Z')
        {
            return static_cast<TCHAR>(Char + (u'a' - u'A'));
        }
        // The reverse of the ToUpper range; 0xD7, the multiplication sign, sits among the capitals
        // but has no case.
        if ((Char >= 0xC0 && Char <= 0xDE && Char != 0xD7))
        {
            return static_cast<TCHAR>(Char + 0x20);
        }
        return Char;
    }

    // A character that neither mapping changes, such as a digit, counts as neither upper nor
    // lower.
    static constexpr bool IsUpper(TCHAR Char) { return ToLower(Char) != Char; }
    static constexpr bool IsLower(TCHAR Char) { return ToUpper(Char) != Char; }
    static constexpr bool IsAlpha(TCHAR Char) { return IsUpper(Char) || IsLower(Char); }
    static constexpr bool IsDigit(TCHAR Char) { return Char >= u'0' && Char <= u'9'; }
    static constexpr bool IsAlnum(TCHAR Char) { return IsAlpha(Char) || IsDigit(Char); }
    static constexpr bool IsHexDigit(TCHAR Char)
    {
        return IsDigit(Char) || (Char >= u'a' && Char <= u'f') || (Char >= u'A' && Char <= u'F');
    }
    static constexpr bool IsOctDigit(TCHAR Char) { return Char >= u'0' && Char <= u'7'; }
    static constexpr bool IsPunct(TCHAR Char)
    {
        // The four ASCII gaps around the digits and the two letter ranges; space is excluded.
        return (Char >= 0x21 && Char <= 0x2F) || (Char >= 0x3A && Char <= 0x40) || (Char >= 0x5B && Char <= 0x60)
            || (Char >= 0x7B && Char <= 0x7E);
    }
    static constexpr bool IsPrint(TCHAR Char) { return Char >= 0x20 && Char != 0x7F; }
    static constexpr bool IsUnderscore(TCHAR Char) { return Char == u'_'; }
    static constexpr bool IsLinebreak(TCHAR Char)
    {
        return (Char >= 0x0A && Char <= 0x0D) || Char == 0x85 || Char == 0x2028 || Char == 0x2029;
    }

    static constexpr bool IsWhitespace(TCHAR Char)
    {
        return Char == u' ' || (Char >= 0x09 && Char <= 0x0D) || Char == 0x85 || Char == 0xA0 || Char == 0x1680
            || (Char >= 0x2000 && Char <= 0x200A) || Char == 0x2028 || Char == 0x2029 || Char == 0x202F
            || Char == 0x205F || Char == 0x3000;
    }

    // Does no range check, so test IsDigit first: '7' gives 7, but 'A' gives 17.
    static constexpr int32 ConvertCharDigitToInt(TCHAR Char) { return static_cast<int32>(Char) - u'0'; }
};
