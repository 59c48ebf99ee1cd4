/*
 * Implements a UTF-16 string over the array Data, with searching, editing, splitting, padding and
 * number formatting. A non-empty string stores its characters plus a terminating zero, while an
 * empty one stores nothing, and each edit has to keep to that rule. Narrow input is converted from
 * UTF-8 before it is stored. Most copying variants duplicate the string and call their inline
 * counterpart, and the delimiter-based splitters end in one shared ParseIntoArray loop.
 */
#include "Containers/UnrealString.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
int32 ClampLen(int32 Value, int32 Max)
{
    return Value < 0 ? 0 : (Value > Max ? Max : Value);
}

// Compares exactly Count units and does not stop at a terminator, so callers must first check that
// both sides are long enough.
bool CharsEqual(const TCHAR* A, const TCHAR* B, int32 Count, ESearchCase::Type SearchCase)
{
    if (SearchCase == ESearchCase::CaseSensitive)
    {
        return std::memcmp(A, B, sizeof(TCHAR) * static_cast<std::size_t>(Count)) == 0;
    }
    for (int32 i = 0; i < Count; ++i)
    {
        if (FChar::ToLower(A[i]) != FChar::ToLower(B[i]))
        {
            return false;
        }
    }
    return true;
}
}

FString::FString(const char* Str)
{
    if (Str)
    {
        const std::u16string Wide = ZDStringConv::Utf8ToUtf16(Str, std::strlen(Str));
        AssignChars(Wide.data(), static_cast<int32>(Wide.size()));
    }
}

FString::FString(std::string_view Utf8)
{
    const std::u16string Wide = ZDStringConv::Utf8ToUtf16(Utf8.data(), Utf8.size());
    AssignChars(Wide.data(), static_cast<int32>(Wide.size()));
}

// A negative Length means Str is zero-terminated and gets measured here; otherwise exactly Length
// bytes are converted.
FString FString::FromUtf8(const char* Str, int32 Length)
{
    if (!Str)
    {
        return FString();
    }
    return FString(std::string_view(Str, Length < 0 ? std::strlen(Str) : static_cast<SIZE_T>(Length)));
}

void FString::AssignChars(const TCHAR* Str, int32 Count)
{
    // The extra unit is for the terminator. A zero count leaves Data without elements instead of
    // holding a lone terminator.
    Data.Reset(Count > 0 ? Count + 1 : 0);
    if (Count > 0)
    {
        Data.Append(Str, Count);
        Data.Add(0);
    }
}

FString& FString::Append(const TCHAR* Str, int32 Count)
{
    if (!Str || Count <= 0)
    {
        return *this;
    }
    // Growing Data may move its buffer and leave Str dangling, so a part of this string is copied
    // out first. The copy lies outside this buffer, so the recursion goes one level deep.
    if (IsInside(Str))
    {
        const FString Copy(Count, Str);
        return Append(*Copy, Count);
    }
    const int32 OldLen = Len();
    // The old terminator is overwritten and a new one written at the end: "ab" plus "cd" needs 5
    // units, with the zero at index 4.
    Data.SetNumUninitialized(OldLen + Count + 1, false);
    std::memcpy(Data.GetData() + OldLen, Str, sizeof(TCHAR) * static_cast<std::size_t>(Count));
    Data.GetData()[OldLen + Count] = 0;
    return *this;
}

FString& FString::AppendInt(int32 Value)
{
    return Append(FromInt(Value));
}

FString& FString::PathAppend(const TCHAR* Str, int32 StrLength)
{
    if (!IsEmpty())
    {
        const TCHAR LastChar = Data.GetData()[Len() - 1];
        // StrLength is tested before Str[0] so that an empty part is not read. "a" and "b" give
        // "a/b", "a/" and "b" give the same, and an empty string gets no leading slash.
        if (LastChar != u'/' && LastChar != u'\\' && (StrLength == 0 || Str[0] != u'/'))
        {
            AppendChar(u'/');
        }
    }
    return Append(Str, StrLength);
}

void FString::InsertAt(int32 Index, TCHAR Char)
{
    InsertAt(Index, Chr(Char));
}

void FString::InsertAt(int32 Index, const FString& Str)
{
    if (Str.IsEmpty())
    {
        return;
    }
    // Index may equal Len(), which inserts just before the terminator.
    check(Index >= 0 && Index <= Len());
    // An empty string has no terminator for the insert to push along, so the whole of Str is
    // assigned, terminator included.
    if (IsEmpty())
    {
        *this = Str;
        return;
    }
    Data.Insert(Str.Data.GetData(), Str.Len(), Index);
}

void FString::RemoveAt(int32 Index, int32 Count, FAllowShrinking bAllowShrinking)
{
    const int32 Length = Len();
    // Index is clamped first because the limit for Count depends on it. On "abcd", Index 3 with
    // Count 5 removes just "d".
    Index = ClampLen(Index, Length);
    Count = ClampLen(Count, Length - Index);
    if (Count == 0)
    {
        return;
    }
    // Removing everything must drop the terminator too, since an empty string stores no units.
    if (Count == Length)
    {
        Data.Empty();
        return;
    }
    Data.RemoveAt(Index, Count, bAllowShrinking);
}

// Returns true only if something was removed; a null or empty Prefix counts as no match.
bool FString::RemoveFromStart(const TCHAR* Prefix, ESearchCase::Type SearchCase)
{
    if (!Prefix || !*Prefix || !StartsWith(Prefix, SearchCase))
    {
        return false;
    }
    RemoveAt(0, FCString::Strlen(Prefix));
    return true;
}

bool FString::RemoveFromEnd(const TCHAR* Suffix, ESearchCase::Type SearchCase)
{
    if (!Suffix || !*Suffix || !EndsWith(Suffix, SearchCase))
    {
        return false;
    }
    const int32 SuffixLen = FCString::Strlen(Suffix);
    RemoveAt(Len() - SuffixLen, SuffixLen);
    return true;
}

bool FString::Equals(const FString& Other, ESearchCase::Type SearchCase) const
{
    // The length test comes first, which keeps CharsEqual within both buffers.
    return Len() == Other.Len() && CharsEqual(**this, *Other, Len(), SearchCase);
}

int32 FString::Compare(const FString& Other, ESearchCase::Type SearchCase) const
{
    return SearchCase == ESearchCase::CaseSensitive ? FCString::Strcmp(**this, *Other) : FCString::Stricmp(**this, *Other);
}

// An empty or null Prefix gives false, unlike the common convention that every string starts with
// the empty one.
bool FString::StartsWith(const TCHAR* Prefix, ESearchCase::Type SearchCase) const
{
    const int32 PrefixLen = Prefix ? FCString::Strlen(Prefix) : 0;
    return PrefixLen > 0 && PrefixLen <= Len() && CharsEqual(**this, Prefix, PrefixLen, SearchCase);
}

bool FString::EndsWith(const TCHAR* Suffix, ESearchCase::Type SearchCase) const
{
    const int32 SuffixLen = Suffix ? FCString::Strlen(Suffix) : 0;
    return SuffixLen > 0 && SuffixLen <= Len() && CharsEqual(**this + Len() - SuffixLen, Suffix, SuffixLen, SearchCase);
}

// Returns the index of the first match in the search direction, or INDEX_NONE. An empty SubStr
// matches at once, at the clamped start going forward or at the end position going backward.
int32 FString::Find(const TCHAR* SubStr, ESearchCase::Type SearchCase, ESearchDir::Type SearchDir, int32 StartPosition) const
{
    if (!SubStr)
    {
        return INDEX_NONE;
    }
    const int32 SubLen = FCString::Strlen(SubStr);
    const int32 Length = Len();
    const TCHAR* Chars = **this;
    if (SearchDir == ESearchDir::FromStart)
    {
        int32 Start = StartPosition == INDEX_NONE ? 0 : ClampLen(StartPosition, Length);
        for (int32 i = Start; i + SubLen <= Length; ++i)
        {
            if (CharsEqual(Chars + i, SubStr, SubLen, SearchCase))
            {
                return i;
            }
        }
        return INDEX_NONE;
    }
    // Going backward, StartPosition is the exclusive end of the match, not its first index. In
    // "abcabc", searching "abc" from 5 tries indices 2, 1 and 0 and returns 0; a negative or too
    // large position searches the whole string and returns 3.
    const int32 End = (StartPosition < 0 || StartPosition > Length) ? Length : StartPosition;
    for (int32 i = End - SubLen; i >= 0; --i)
    {
        if (CharsEqual(Chars + i, SubStr, SubLen, SearchCase))
        {
            return i;
        }
    }
    return INDEX_NONE;
}

bool FString::FindChar(TCHAR Char, int32& OutIndex) const
{
    for (int32 i = 0; i < Len(); ++i)
    {
        if (Data.GetData()[i] == Char)
        {
            OutIndex = i;
            return true;
        }
    }
    // A miss overwrites OutIndex as well, so callers can test either the result or the index.
    OutIndex = INDEX_NONE;
    return false;
}

bool FString::FindLastChar(TCHAR Char, int32& OutIndex) const
{
    for (int32 i = Len() - 1; i >= 0; --i)
    {
        if (Data.GetData()[i] == Char)
        {
            OutIndex = i;
            return true;
        }
    }
    OutIndex = INDEX_NONE;
    return false;
}

FString FString::Right(int32 Count) const
{
    const int32 Length = Len();
    Count = ClampLen(Count, Length);
    return FString(Count, **this + Length - Count);
}

// A negative Start uses up part of Count: Mid(-2, 5) on "abcdef" ends at 3 and returns "abc".
FString FString::Mid(int32 Start, int32 Count) const
{
    const int32 Length = Len();
    if (Count < 0)
    {
        return FString();
    }
    // Count may be huge (the default): compute the end without overflowing.
    const int64 End = static_cast<int64>(Start) + Count;
    const int32 From = ClampLen(Start, Length);
    // End is raised to at least From, so the length passed on below cannot be negative.
    const int32 To = static_cast<int32>(End < From ? From : (End > Length ? Length : End));
    return FString(To - From, **this + From);
}

void FString::RightInline(int32 Count, FAllowShrinking bAllowShrinking)
{
    const int32 Length = Len();
    // Keeping the last Count characters means removing the rest from the front; a Count beyond the
    // length removes nothing.
    RemoveAt(0, Length - ClampLen(Count, Length), bAllowShrinking);
}

void FString::MidInline(int32 Start, int32 Count, FAllowShrinking bAllowShrinking)
{
    *this = Mid(Start, Count);
}

// Cuts at one match and drops the separator: "a=b=c" split at "=" from the end gives "a=b" and
// "c". Without a match it returns false and leaves both outputs untouched; either output may be
// null.
bool FString::Split(const FString& InS, FString* LeftS, FString* RightS, ESearchCase::Type SearchCase,
                    ESearchDir::Type SearchDir) const
{
    const int32 Pos = Find(InS, SearchCase, SearchDir);
    if (Pos == INDEX_NONE)
    {
        return false;
    }
    // Copies first: LeftS or RightS may be this string.
    FString LeftPart = Left(Pos);
    FString RightPart = Mid(Pos + InS.Len());
    if (LeftS)
    {
        *LeftS = MoveTemp(LeftPart);
    }
    if (RightS)
    {
        *RightS = MoveTemp(RightPart);
    }
    return true;
}

// Works on a copy through the inline version, so both share the same per-character conversion.
FString FString::ToUpper() const
{
    FString Result(*this);
    Result.ToUpperInline();
    return Result;
}

FString FString::ToLower() const
{
    FString Result(*this);
    Result.ToLowerInline();
    return Result;
}

void FString::ToUpperInline()
{
    // Bounded by Len(), so the terminator is not touched and an empty string is not accessed.
    for (int32 i = 0; i < Len(); ++i)
    {
        Data.GetData()[i] = FChar::ToUpper(Data.GetData()[i]);
    }
}

void FString::ToLowerInline()
{
    for (int32 i = 0; i < Len(); ++i)
    {
        Data.GetData()[i] = FChar::ToLower(Data.GetData()[i]);
    }
}

void FString::TrimStartInline()
{
    int32 Count = 0;
    while (Count < Len() && FChar::IsWhitespace(Data.GetData()[Count]))
    {
        ++Count;
    }
    RemoveAt(0, Count);
}

void FString::TrimEndInline()
{
    int32 End = Len();
    // End stops at 0 for a string of pure whitespace, and the RemoveAt below then empties it.
    while (End > 0 && FChar::IsWhitespace(Data.GetData()[End - 1]))
    {
        --End;
    }
    RemoveAt(End, Len() - End);
}

void FString::TrimStartAndEndInline()
{
    // Trimming the end first leaves fewer characters to shift when the front is removed.
    TrimEndInline();
    TrimStartInline();
}

FString FString::TrimStart() const
{
    FString Result(*this);
    Result.TrimStartInline();
    return Result;
}

FString FString::TrimEnd() const
{
    FString Result(*this);
    Result.TrimEndInline();
    return Result;
}

FString FString::TrimStartAndEnd() const
{
    FString Result(*this);
    Result.TrimStartAndEndInline();
    return Result;
}

void FString::TrimQuotesInline(bool* bQuotesRemoved)
{
    // Both quotes must be present, and the length test keeps a lone quote from serving as both.
    // One pair is removed per call.
    const bool bQuoted = Len() >= 2 && Data.GetData()[0] == u'"' && Data.GetData()[Len() - 1] == u'"';
    if (bQuoted)
    {
        MidInline(1, Len() - 2);
    }
    if (bQuotesRemoved)
    {
        *bQuotesRemoved = bQuoted;
    }
}

FString FString::TrimQuotes(bool* bQuotesRemoved) const
{
    FString Result(*this);
    Result.TrimQuotesInline(bQuotesRemoved);
    return Result;
}

// Removes at most one Char from each end, and unlike TrimQuotes treats the ends independently:
// "xab" becomes "ab" for 'x'.
FString FString::TrimChar(TCHAR Char, bool* bCharRemoved) const
{
    int32 Start = 0;
    int32 End = Len();
    if (Start < End && Data.GetData()[Start] == Char)
    {
        ++Start;
    }
    // Start < End is tested again because the first step may have used up the only character; "x"
    // then yields an empty string rather than a negative length.
    if (Start < End && Data.GetData()[End - 1] == Char)
    {
        --End;
    }
    if (bCharRemoved)
    {
        *bCharRemoved = Start != 0 || End != Len();
    }
    return Mid(Start, End - Start);
}

// ChCount is the total width wanted, so "7" padded to 3 gets two spaces. A string already that
// long is returned whole, never cut.
FString FString::LeftPad(int32 ChCount) const
{
    const int32 Pad = ChCount - Len();
    return Pad > 0 ? ChrN(Pad, u' ') + *this : *this;
}

FString FString::RightPad(int32 ChCount) const
{
    const int32 Pad = ChCount - Len();
    return Pad > 0 ? *this + ChrN(Pad, u' ') : *this;
}

FString FString::Reverse() const
{
    FString Result(*this);
    Result.ReverseString();
    return Result;
}

void FString::ReverseString()
{
    TCHAR* Chars = Data.GetData();
    // For an empty string j starts at -1, so the loop ends before Chars is used. The terminator
    // stays in place.
    for (int32 i = 0, j = Len() - 1; i < j; ++i, --j)
    {
        ::Swap(Chars[i], Chars[j]);
    }
}

FString FString::Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase) const
{
    FString Result(*this);
    Result.ReplaceInline(From, To, SearchCase);
    return Result;
}

// Builds the result in one left-to-right pass and returns the number of replacements. Inserted
// text is not searched again: "aaa" with "aa" replaced by "b" gives "ba" and 1. A null or empty
// From changes nothing.
int32 FString::ReplaceInline(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase)
{
    const int32 FromLen = From ? FCString::Strlen(From) : 0;
    if (FromLen == 0 || IsEmpty())
    {
        return 0;
    }
    // A null To acts as an empty string, so matches are deleted.
    const FString ToCopy(To ? To : u"");
    FString Result;
    int32 Count = 0;
    int32 Pos = 0;
    const TCHAR* Chars = **this;
    const int32 Length = Len();
    while (Pos < Length)
    {
        if (Pos + FromLen <= Length && CharsEqual(Chars + Pos, From, FromLen, SearchCase))
        {
            Result += ToCopy;
            Pos += FromLen;
            ++Count;
        }
        else
        {
            Result.AppendChar(Chars[Pos]);
            ++Pos;
        }
    }
    // This string is written only after the scan, because Chars points into its buffer until then.
    if (Count > 0)
    {
        *this = MoveTemp(Result);
    }
    return Count;
}

void FString::ReplaceCharInline(TCHAR From, TCHAR To, ESearchCase::Type SearchCase)
{
    const TCHAR LowerFrom = FChar::ToLower(From);
    for (int32 i = 0; i < Len(); ++i)
    {
        TCHAR& Char = Data.GetData()[i];
        // IgnoreCase affects matching only; To is written exactly as given.
        if (Char == From || (SearchCase == ESearchCase::IgnoreCase && FChar::ToLower(Char) == LowerFrom))
        {
            Char = To;
        }
    }
}

// Wraps a single delimiter as a list of one. Without a usable delimiter the array is emptied and 0
// returned, not the whole string as one part.
int32 FString::ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delim, bool bCullEmpty) const
{
    if (!Delim || !*Delim)
    {
        OutArray.Reset();
        return 0;
    }
    return ParseIntoArray(OutArray, &Delim, 1, bCullEmpty);
}

// Splits at every delimiter found and returns the number of parts. At each position the first
// match in array order wins, so a delimiter must come before any shorter one it starts with.
// Matching is case-sensitive. "a,,b" gives "a", "" and "b", or just "a" and "b" when culling.
int32 FString::ParseIntoArray(TArray<FString>& OutArray, const TCHAR* const* DelimArray, int32 NumDelims, bool bCullEmpty) const
{
    // Results go to a local first: OutArray may hold this string.
    TArray<FString> Parts;
    const TCHAR* Chars = **this;
    const int32 Length = Len();
    int32 PartStart = 0;
    int32 Pos = 0;
    // Adds the range from PartStart up to but not including End; equal bounds mean an empty part,
    // which culling skips.
    auto AddPart = [&](int32 End) {
        if (!bCullEmpty || End > PartStart)
        {
            Parts.Emplace(End - PartStart, Chars + PartStart);
        }
    };
    while (Pos < Length)
    {
        int32 MatchLen = 0;
        for (int32 d = 0; d < NumDelims; ++d)
        {
            const int32 DelimLen = DelimArray[d] ? FCString::Strlen(DelimArray[d]) : 0;
            if (DelimLen > 0 && Pos + DelimLen <= Length && FCString::Strncmp(Chars + Pos, DelimArray[d], static_cast<SIZE_T>(DelimLen)) == 0)
            {
                MatchLen = DelimLen;
                break;
            }
        }
        if (MatchLen > 0)
        {
            AddPart(Pos);
            Pos += MatchLen;
            PartStart = Pos;
        }
        else
        {
            ++Pos;
        }
    }
    // The text after the last delimiter is still pending. "a," therefore ends with an empty part
    // unless culled, while an empty string yields no parts at all.
    if (Length > 0)
    {
        AddPart(Length);
    }
    OutArray = MoveTemp(Parts);
    return OutArray.Num();
}

int32 FString::ParseIntoArrayWS(TArray<FString>& OutArray, const TCHAR* ExtraDelim, bool bCullEmpty) const
{
    const TCHAR* Delims[] = {u" ", u"\t", u"\r", u"\n", ExtraDelim};
    // ExtraDelim sits last so that a count of 4 leaves it out when it is null or empty.
    return ParseIntoArray(OutArray, Delims, ExtraDelim && *ExtraDelim ? 5 : 4, bCullEmpty);
}

int32 FString::ParseIntoArrayLines(TArray<FString>& OutArray, bool bCullEmpty) const
{
    // Longest first so "\r\n" counts as one break.
    const TCHAR* Delims[] = {u"\r\n", u"\n", u"\r"};
    return ParseIntoArray(OutArray, Delims, 3, bCullEmpty);
}

FString FString::ChrN(int32 NumCharacters, TCHAR Char)
{
    FString Result;
    if (NumCharacters > 0)
    {
        // Init fills one unit too many with Char, and the line below turns that last one into the
        // terminator.
        Result.Data.Init(Char, NumCharacters + 1);
        Result.Data.GetData()[NumCharacters] = 0;
    }
    return Result;
}

FString FString::FromInt(int32 Num)
{
    return Printf(u"%d", Num);
}

// Prints six decimals, then trims trailing zeros down to the wanted minimum: 1.5 with minimum 1
// becomes "1.500000" and then "1.5", and 2.0 gives "2.0" with minimum 1 but "2" with minimum 0.
FString FString::SanitizeFloat(double InFloat, int32 InMinFractionalDigits)
{
    if (std::isnan(InFloat))
    {
        return FString(u"nan");
    }
    if (std::isinf(InFloat))
    {
        return FString(InFloat < 0 ? u"-inf" : u"inf");
    }
    FString Result = Printf(u"%f", InFloat);
    const int32 Dot = Result.Find(u".", ESearchCase::CaseSensitive);
    if (Dot == INDEX_NONE)
    {
        return Result;
    }
    const int32 MinFraction = InMinFractionalDigits < 0 ? 0 : InMinFractionalDigits;
    int32 End = Result.Len();
    while (End > Dot + 1 + MinFraction && Result[End - 1] == u'0')
    {
        --End;
    }
    if (End == Dot + 1)
    {
        // No fraction wanted or left: drop the point too.
        Result.LeftInline(Dot);
        return Result;
    }
    Result.LeftInline(End);
    // Runs only for a minimum above the six printed decimals; a minimum of 8 appends two zeros.
    while (Result.Len() - Dot - 1 < MinFraction)
    {
        Result.AppendChar(u'0');
    }
    return Result;
}

// Strings that differ only in case hash alike, which a map comparing keys without case relies on.
uint32 GetTypeHash(const FString& Str)
{
    // FNV-1a over lower-cased code units.
    uint32 Hash = 2166136261u;
    for (const TCHAR Char : Str)
    {
        const uint32 Lower = FChar::ToLower(Char);
        // Each 16-bit unit goes in as two bytes, low byte first; changing the order changes every
        // hash with a non-zero character.
        Hash = (Hash ^ (Lower & 0xFF)) * 16777619u;
        Hash = (Hash ^ (Lower >> 8)) * 16777619u;
    }
    return Hash;
}
