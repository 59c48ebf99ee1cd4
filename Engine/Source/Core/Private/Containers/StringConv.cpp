/*
 * Converts text between UTF-16 and UTF-8, putting U+FFFD in place of malformed input instead of
 * failing. Both directions decode one code point at a time and encode it again with AppendUtf8 or
 * AppendUtf16, which do no checks and rely on the loops for valid values. Lengths are passed in,
 * so a zero inside the text is converted like any other character.
 */
#include "Containers/StringConv.h"

namespace ZDStringConv
{
namespace
{
// The ranges follow the payload of one to four bytes: 7, 11, 16 and 21 bits. 0x20AC takes the
// three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& Out, uint32 CodePoint)
{
    if (CodePoint < 0x80)
    {
        Out.push_back(static_cast<char>(CodePoint));
    }
    else if (CodePoint < 0x800)
    {
        Out.push_back(static_cast<char>(0xC0 | (CodePoint >> 6)));
        Out.push_back(static_cast<char>(0x80 | (CodePoint & 0x3F)));
    }
    else if (CodePoint < 0x10000)
    {
        Out.push_back(static_cast<char>(0xE0 | (CodePoint >> 12)));
        Out.push_back(static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F)));
        Out.push_back(static_cast<char>(0x80 | (CodePoint & 0x3F)));
    }
    else
    {
        Out.push_back(static_cast<char>(0xF0 | (CodePoint >> 18)));
        Out.push_back(static_cast<char>(0x80 | ((CodePoint >> 12) & 0x3F)));
        Out.push_back(static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F)));
        Out.push_back(static_cast<char>(0x80 | (CodePoint & 0x3F)));
    }
}

void AppendUtf16(std::u16string& Out, uint32 CodePoint)
{
    if (CodePoint < 0x10000)
    {
        Out.push_back(static_cast<char16_t>(CodePoint));
    }
    else
    {
        // Leaves 20 bits, ten for each half of the pair: 0x1F600 becomes 0xF600, which gives D83D
        // and DE00.
        CodePoint -= 0x10000;
        Out.push_back(static_cast<char16_t>(0xD800 + (CodePoint >> 10)));
        Out.push_back(static_cast<char16_t>(0xDC00 + (CodePoint & 0x3FF)));
    }
}

constexpr uint32 Replacement = 0xFFFD;
}

SIZE_T Strlen(const TCHAR* Str)
{
    return Str ? std::char_traits<char16_t>::length(Str) : 0;
}

std::string Utf16ToUtf8(const TCHAR* Str, SIZE_T Length)
{
    std::string Out;
    Out.reserve(Length);
    for (SIZE_T i = 0; i < Length; ++i)
    {
        const uint32 Unit = Str[i];
        // The length is tested before the next unit is read, so a high surrogate at the very end
        // counts as unpaired.
        if (Unit >= 0xD800 && Unit <= 0xDBFF && i + 1 < Length && Str[i + 1] >= 0xDC00 && Str[i + 1] <= 0xDFFF)
        {
            // The reverse of the split in AppendUtf16: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600.
            AppendUtf8(Out, 0x10000 + ((Unit - 0xD800) << 10) + (static_cast<uint32>(Str[i + 1]) - 0xDC00));
            ++i;
        }
        else if (Unit >= 0xD800 && Unit <= 0xDFFF)
        {
            // Only the unpaired unit is used up; the one after it is read afresh.
            AppendUtf8(Out, Replacement);
        }
        else
        {
            AppendUtf8(Out, Unit);
        }
    }
    return Out;
}

std::u16string Utf8ToUtf16(const char* Str, SIZE_T Length)
{
    std::u16string Out;
    Out.reserve(Length);
    // Read as unsigned, since bytes from 0x80 up would be negative where char is signed.
    const auto* Bytes = reinterpret_cast<const unsigned char*>(Str);
    SIZE_T i = 0;
    while (i < Length)
    {
        const uint32 Lead = Bytes[i];
        if (Lead < 0x80)
        {
            Out.push_back(static_cast<char16_t>(Lead));
            ++i;
            continue;
        }
        int32 Extra = 0;
        uint32 CodePoint = 0;
        uint32 Minimum = 0;
        // C0 and C1 are left out because they could only start overlong forms of values below
        // 0x80.
        if (Lead >= 0xC2 && Lead <= 0xDF)
        {
            Extra = 1;
            CodePoint = Lead & 0x1F;
            Minimum = 0x80;
        }
        else if (Lead >= 0xE0 && Lead <= 0xEF)
        {
            Extra = 2;
            CodePoint = Lead & 0x0F;
            Minimum = 0x800;
        }
        else if (Lead >= 0xF0 && Lead <= 0xF4)
        {
            Extra = 3;
            CodePoint = Lead & 0x07;
            Minimum = 0x10000;
        }
        else
        {
            // A stray continuation byte or a lead above F4 costs one replacement for that byte
            // alone.
            AppendUtf16(Out, Replacement);
            ++i;
            continue;
        }
        SIZE_T j = i + 1;
        int32 Read = 0;
        // Stops at the first byte that is no continuation, so that byte is not lost: E2 82 41
        // gives one replacement and then the letter A.
        while (Read < Extra && j < Length && (Bytes[j] & 0xC0) == 0x80)
        {
            CodePoint = (CodePoint << 6) | (Bytes[j] & 0x3F);
            ++j;
            ++Read;
        }
        // Catches sequences that are cut short, overlong (E0 80 80 gives 0, below 0x800), beyond
        // Unicode (F4 90 80 80 gives 0x110000) or encoded surrogates (ED A0 80 gives 0xD800).
        if (Read != Extra || CodePoint < Minimum || CodePoint > 0x10FFFF || (CodePoint >= 0xD800 && CodePoint <= 0xDFFF))
        {
            // A broken sequence: one replacement for the bytes consumed so far.
            AppendUtf16(Out, Replacement);
            i = j;
            continue;
        }
        AppendUtf16(Out, CodePoint);
        i = j;
    }
    return Out;
}
}
