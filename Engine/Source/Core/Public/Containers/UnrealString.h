/*
 * Stores text as a TCHAR array that carries its own terminator, which is why lengths here are one
 * less than the element count. The convenience overloads forward to a few core members such as
 * Append, Find, Mid and MidInline, so a change in one of those reaches many callers. Printf first
 * captures its arguments as tagged FStringFormatArg values, and the non-template PrintfImpl then
 * works from that array alone. The captured strings are borrowed rather than copied, so they must
 * stay alive until formatting is done. The free operators and the Lex functions at the end are
 * built on the public members.
 */
#pragma once

// FString: a growable UTF-16 string. Equality, ordering and hashing ignore case (the
// engine's rule), so TMap<FString, ...> keys match regardless of case; Equals() and
// Compare() default to case-sensitive.
#include "Containers/Array.h"
#include "Containers/StringConv.h"
#include "CoreTypes.h"
#include "Misc/CString.h"
#include "Misc/Char.h"
#include "Templates/TypeHash.h"

#include <compare>
#include <string>
#include <string_view>
#include <type_traits>

namespace ESearchCase
{
// An unscoped enum inside a namespace lets callers write ESearchCase::IgnoreCase, while the type
// itself is spelled ESearchCase::Type.
enum Type
{
    CaseSensitive,
    IgnoreCase,
};
}

namespace ESearchDir
{
enum Type
{
    FromStart,
    FromEnd,
};
}

class FString;

// One Printf argument, captured with its C type class and size.
struct FStringFormatArg
{
    // Selects the union member that carries the value. Char shares UInt with Unsigned. Small
    // unsigned integers are tagged Signed although they are stored through UInt, and their values
    // fit in an int.
    enum EKind : uint8
    {
        Signed,
        Unsigned,
        Floating,
        WideString,
        NarrowString,
        Pointer,
        Char,
    };
    EKind Kind = Signed;
    // For integers this is the size after C promotion, so a 2-byte short records 4. Characters
    // keep their own size.
    uint8 Bytes = 4;
    // The pointer members own nothing: whoever fills them keeps the text alive until the argument
    // has been formatted.
    union
    {
        int64 Int;
        uint64 UInt;
        double Float;
        const TCHAR* Wide;
        const char* Narrow;
        const void* Ptr;
    };

    // Makes Int the active member with value 0. Without this initialiser the union would start out
    // indeterminate.
    FStringFormatArg() : Int(0) {}
};

namespace ZDStringPrivate
{
// Chooses the kind at compile time from the decayed type, so the literal u"abc", an array of 4
// TCHARs, is treated as const TCHAR*. The order of the branches matters: bool and the character
// types are also integral and must be caught before the integer branches, and the string pointers
// must be caught before the general pointer branch, which would record only an address.
template <typename T>
FStringFormatArg MakeFormatArg(const T& Value)
{
    using D = std::decay_t<T>;
    FStringFormatArg Arg;
    if constexpr (std::is_same_v<D, bool>)
    {
        Arg.Kind = FStringFormatArg::Signed;
        Arg.Bytes = 4;
        Arg.Int = Value ? 1 : 0;
    }
    else if constexpr (std::is_same_v<D, char16_t> || std::is_same_v<D, char> || std::is_same_v<D, char8_t>
                       || std::is_same_v<D, wchar_t> || std::is_same_v<D, char32_t>)
    {
        Arg.Kind = FStringFormatArg::Char;
        Arg.Bytes = sizeof(D);
        // Going through the unsigned type of the same size prevents sign extension: where char is
        // signed, a char of -23 is stored as 0xE9 and not as 0xFFFFFFFFFFFFFFE9.
        Arg.UInt = static_cast<uint64>(static_cast<std::make_unsigned_t<D>>(Value));
    }
    else if constexpr (std::is_enum_v<D>)
    {
        using U = std::underlying_type_t<D>;
        // Starts again with the underlying type, so an enum based on uint8 ends up as Signed with
        // 4 bytes, just like a plain uint8.
        return MakeFormatArg(static_cast<U>(Value));
    }
    else if constexpr (std::is_integral_v<D> && std::is_signed_v<D>)
    {
        Arg.Kind = FStringFormatArg::Signed;
        // An int8 of -5 becomes Int -5 with Bytes 4, while an int64 keeps its 8.
        Arg.Bytes = sizeof(D) < 4 ? 4 : sizeof(D);
        Arg.Int = static_cast<int64>(Value);
    }
    else if constexpr (std::is_integral_v<D>)
    {
        // Promoted like a C vararg: small unsigned types become int.
        Arg.Kind = sizeof(D) < 4 ? FStringFormatArg::Signed : FStringFormatArg::Unsigned;
        // A uint16 of 65535 still fits an int, so it is recorded as Signed with 4 bytes; a uint32
        // stays Unsigned.
        Arg.Bytes = sizeof(D) < 4 ? 4 : sizeof(D);
        Arg.UInt = static_cast<uint64>(Value);
    }
    else if constexpr (std::is_floating_point_v<D>)
    {
        Arg.Kind = FStringFormatArg::Floating;
        // A float widens to double as it would in a C vararg, and a long double is narrowed to the
        // same 8 bytes.
        Arg.Bytes = 8;
        Arg.Float = static_cast<double>(Value);
    }
    else if constexpr (std::is_same_v<D, const TCHAR*> || std::is_same_v<D, TCHAR*>)
    {
        Arg.Kind = FStringFormatArg::WideString;
        Arg.Bytes = sizeof(void*);
        Arg.Wide = Value;
    }
    else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>)
    {
        Arg.Kind = FStringFormatArg::NarrowString;
        Arg.Bytes = sizeof(void*);
        Arg.Narrow = Value;
    }
    else if constexpr (std::is_same_v<D, const char8_t*> || std::is_same_v<D, char8_t*>)
    {
        Arg.Kind = FStringFormatArg::NarrowString;
        Arg.Bytes = sizeof(void*);
        Arg.Narrow = reinterpret_cast<const char*>(Value);
    }
    else if constexpr (std::is_pointer_v<D> || std::is_null_pointer_v<D>)
    {
        Arg.Kind = FStringFormatArg::Pointer;
        Arg.Bytes = sizeof(void*);
        // Takes object pointers of the remaining types by address, wchar_t* among them, and turns
        // nullptr into a null Ptr. A function pointer does not convert to const void* here, so
        // passing one fails to compile.
        Arg.Ptr = static_cast<const void*>(Value);
    }
    else if constexpr (std::is_same_v<D, std::string>)
    {
        Arg.Kind = FStringFormatArg::NarrowString;
        Arg.Bytes = sizeof(void*);
        // Borrows the caller's buffer. A temporary std::string passed to Printf lives until the
        // end of the full expression, which is long enough for the formatting.
        Arg.Narrow = Value.c_str();
    }
    else if constexpr (std::is_same_v<D, std::u16string>)
    {
        Arg.Kind = FStringFormatArg::WideString;
        Arg.Bytes = sizeof(void*);
        Arg.Wide = Value.c_str();
    }
    else
    {
        // The condition depends on D, so it fires only when this branch is instantiated for an
        // unsupported type.
        static_assert(sizeof(D) == 0, "Printf: unsupported argument type (pass *String for FString arguments)");
    }
    return Arg;
}
}

class FString
{
public:
    using ElementType = TCHAR;

    FString() = default;
    FString(const FString&) = default;
    FString(FString&&) noexcept = default;
    FString& operator=(const FString&) = default;
    FString& operator=(FString&&) noexcept = default;

    FString(const TCHAR* Str) { AssignChars(Str, Str ? FCString::Strlen(Str) : 0); }
    // UTF-8 input.
    FString(const char* Str);
    FString(const char8_t* Str) : FString(reinterpret_cast<const char*>(Str)) {}
    FString(std::u16string_view Str) { AssignChars(Str.data(), static_cast<int32>(Str.size())); }
    FString(const std::u16string& Str) { AssignChars(Str.data(), static_cast<int32>(Str.size())); }
    FString(std::string_view Utf8);
    FString(const std::string& Utf8) : FString(std::string_view(Utf8)) {}
    // Takes exactly Count units and so does not need a terminator in Str. Chr relies on this when
    // it passes the address of a single TCHAR.
    explicit FString(int32 Count, const TCHAR* Str) { AssignChars(Str, Str ? Count : 0); }

    FString& operator=(const TCHAR* Str)
    {
        // Str may point into this string's own buffer, as in S = *S + 2, which turns u"abcd" into
        // u"cd". Assigning in place could overwrite or free the text still being read, so a
        // separate copy is built first and then moved in.
        if (Str && IsInside(Str))
        {
            *this = FString(Str);
            return *this;
        }
        AssignChars(Str, Str ? FCString::Strlen(Str) : 0);
        return *this;
    }

    // Size and storage

    FORCEINLINE int32 Len() const { return Data.Num() ? Data.Num() - 1 : 0; }
    // No elements at all and a lone terminator both count as empty, so test with this and not with
    // Data.Num(). The text u"ab" has 3 elements.
    FORCEINLINE bool IsEmpty() const { return Data.Num() <= 1; }
    // The terminator is not a valid index: for u"ab", 0 and 1 pass and 2 does not.
    FORCEINLINE bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Len(); }
    // Never null: an empty string gives u"".
    FORCEINLINE const TCHAR* operator*() const { return Data.Num() ? Data.GetData() : u""; }
    // Gives write access to the raw storage. Code that edits it must leave the array either empty
    // or ended by one terminator, because Len() simply subtracts one from the element count.
    FORCEINLINE TArray<TCHAR>& GetCharArray() { return Data; }
    FORCEINLINE const TArray<TCHAR>& GetCharArray() const { return Data; }
    SIZE_T GetAllocatedSize() const { return Data.GetAllocatedSize(); }

    void Empty(int32 Slack = 0) { Data.Empty(Slack); }
    // A non-zero size gets one more slot for the terminator, so Reset(10) asks for 11 elements,
    // while Reset(0) asks for none.
    void Reset(int32 NewReservedSize = 0) { Data.Reset(NewReservedSize ? NewReservedSize + 1 : 0); }
    void Reserve(int32 CharacterCount) { Data.Reserve(CharacterCount + 1); }
    void Shrink() { Data.Shrink(); }

    FORCEINLINE TCHAR& operator[](int32 Index)
    {
        check(IsValidIndex(Index));
        return Data.GetData()[Index];
    }
    FORCEINLINE const TCHAR& operator[](int32 Index) const
    {
        check(IsValidIndex(Index));
        return Data.GetData()[Index];
    }

    // Iteration over characters (without the terminator).
    TCHAR* begin() { return Data.GetData(); }
    // For an empty string this equals begin(), so a range loop runs zero times.
    TCHAR* end() { return Data.GetData() + Len(); }
    const TCHAR* begin() const { return Data.GetData(); }
    const TCHAR* end() const { return Data.GetData() + Len(); }

    // Appending

    FString& Append(const TCHAR* Str, int32 Count);
    FString& Append(const TCHAR* Str) { return Append(Str, Str ? FCString::Strlen(Str) : 0); }
    FString& Append(const FString& Str) { return Append(Str.Data.GetData(), Str.Len()); }
    FString& AppendChars(const TCHAR* Str, int32 Count) { return Append(Str, Count); }
    // Char is a by-value copy, so its address stays valid even when the caller passed an element
    // of this same string and the append moves the buffer.
    FString& AppendChar(TCHAR Char) { return Append(&Char, 1); }
    FString& AppendInt(int32 Value);

    FString& operator+=(const TCHAR* Str) { return Append(Str); }
    FString& operator+=(const FString& Str) { return Append(Str); }
    // Restricted to the two character types, so that S += 65 does not compile instead of quietly
    // appending 'A'.
    template <typename CharType>
        requires(std::is_same_v<CharType, TCHAR> || std::is_same_v<CharType, char>)
    FString& operator+=(CharType Char)
    {
        return AppendChar(static_cast<TCHAR>(Char));
    }

    // Path concatenation: inserts one '/' unless either side already has it.
    FString& PathAppend(const TCHAR* Str, int32 StrLength);
    FString& operator/=(const TCHAR* Str) { return PathAppend(Str, Str ? FCString::Strlen(Str) : 0); }
    FString& operator/=(const FString& Str) { return PathAppend(*Str, Str.Len()); }

    // The text is formatted into a separate string before anything is appended, so arguments may
    // point into this string: with S holding u"ab", S.Appendf(u"%s", *S) gives u"abab".
    template <typename... Types>
    FString& Appendf(const TCHAR* Fmt, const Types&... Args)
    {
        return Append(Printf(Fmt, Args...));
    }

    void InsertAt(int32 Index, TCHAR Char);
    void InsertAt(int32 Index, const FString& Str);
    void RemoveAt(int32 Index, int32 Count = 1, FAllowShrinking bAllowShrinking = true);
    bool RemoveFromStart(const TCHAR* Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
    bool RemoveFromStart(const FString& Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase)
    {
        return RemoveFromStart(*Prefix, SearchCase);
    }
    bool RemoveFromEnd(const TCHAR* Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
    bool RemoveFromEnd(const FString& Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase)
    {
        return RemoveFromEnd(*Suffix, SearchCase);
    }

    // Comparison

    bool Equals(const FString& Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const;
    int32 Compare(const FString& Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const;

    friend bool operator==(const FString& A, const FString& B) { return A.Equals(B, ESearchCase::IgnoreCase); }
    // Compares without building a temporary FString, and a null B counts as the empty string.
    // C++20 also tries this overload with the operands swapped, so u"x" == S needs no overload of
    // its own.
    friend bool operator==(const FString& A, const TCHAR* B)
    {
        return FCString::Stricmp(*A, B ? B : u"") == 0;
    }
    // The ordering is weak rather than strong because two strings can compare as equivalent and
    // still differ in case. Comparing the Stricmp result with 0 turns its sign into the ordering
    // value.
    friend std::weak_ordering operator<=>(const FString& A, const FString& B)
    {
        return FCString::Stricmp(*A, *B) <=> 0;
    }
    friend std::weak_ordering operator<=>(const FString& A, const TCHAR* B)
    {
        return FCString::Stricmp(*A, B ? B : u"") <=> 0;
    }

    // Searching (ignore case unless told otherwise)

    bool StartsWith(const TCHAR* Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
    bool StartsWith(const FString& Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const
    {
        return StartsWith(*Prefix, SearchCase);
    }
    bool EndsWith(const TCHAR* Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
    bool EndsWith(const FString& Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const
    {
        return EndsWith(*Suffix, SearchCase);
    }

    // FromStart looks from StartPosition on; FromEnd finds the last match that ends at or
    // before StartPosition (the whole string when INDEX_NONE).
    int32 Find(const TCHAR* SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
               ESearchDir::Type SearchDir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const;
    int32 Find(const FString& SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
               ESearchDir::Type SearchDir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const
    {
        return Find(*SubStr, SearchCase, SearchDir, StartPosition);
    }
    bool Contains(const TCHAR* SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
                  ESearchDir::Type SearchDir = ESearchDir::FromStart) const
    {
        return Find(SubStr, SearchCase, SearchDir) != INDEX_NONE;
    }
    bool Contains(const FString& SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
                  ESearchDir::Type SearchDir = ESearchDir::FromStart) const
    {
        return Find(*SubStr, SearchCase, SearchDir) != INDEX_NONE;
    }
    bool FindChar(TCHAR Char, int32& OutIndex) const;
    bool FindLastChar(TCHAR Char, int32& OutIndex) const;
    // Walks backwards over the first Count characters only. A Count above the length is clamped,
    // and zero or less skips the loop and gives INDEX_NONE. For u"a/b/c" with Count 3 and a
    // predicate that accepts '/', the scan starts at index 2 and returns 1, never seeing the slash
    // at 3.
    template <typename PredicateType>
    int32 FindLastCharByPredicate(PredicateType Predicate, int32 Count) const
    {
        for (int32 i = (Count < Len() ? Count : Len()) - 1; i >= 0; --i)
        {
            if (Predicate(Data.GetData()[i]))
            {
                return i;
            }
        }
        return INDEX_NONE;
    }
    template <typename PredicateType>
    int32 FindLastCharByPredicate(PredicateType Predicate) const
    {
        return FindLastCharByPredicate(Predicate, Len());
    }

    // Substrings (counts are clamped to the string)

    FString Left(int32 Count) const { return Mid(0, Count); }
    // Drops characters from the end: LeftChop(2) on u"abcdef" asks for Mid(0, 4), which is
    // u"abcd". Chopping more than the length passes a negative count, so Mid has to accept one.
    FString LeftChop(int32 Count) const { return Mid(0, Len() - Count); }
    FString Right(int32 Count) const;
    // Drops characters from the front: RightChop(2) on u"abcdef" gives u"cdef".
    FString RightChop(int32 Count) const { return Mid(Count); }
    // The default Count is the largest int32 and stands for everything up to the end. Start +
    // Count would overflow for a Start above 0, so clamping has to compare Count with what is left
    // after Start.
    FString Mid(int32 Start, int32 Count = 0x7fffffff) const;
    void LeftInline(int32 Count, FAllowShrinking bAllowShrinking = true) { MidInline(0, Count, bAllowShrinking); }
    void LeftChopInline(int32 Count, FAllowShrinking bAllowShrinking = true) { MidInline(0, Len() - Count, bAllowShrinking); }
    void RightInline(int32 Count, FAllowShrinking bAllowShrinking = true);
    void RightChopInline(int32 Count, FAllowShrinking bAllowShrinking = true) { MidInline(Count, 0x7fffffff, bAllowShrinking); }
    void MidInline(int32 Start, int32 Count = 0x7fffffff, FAllowShrinking bAllowShrinking = true);

    bool Split(const FString& InS, FString* LeftS, FString* RightS, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
               ESearchDir::Type SearchDir = ESearchDir::FromStart) const;

    // Transformations

    FString ToUpper() const;
    FString ToLower() const;
    void ToUpperInline();
    void ToLowerInline();

    FString TrimStart() const;
    FString TrimEnd() const;
    FString TrimStartAndEnd() const;
    void TrimStartInline();
    void TrimEndInline();
    void TrimStartAndEndInline();
    // Removes one pair of surrounding double quotes; bQuotesRemoved tells whether it did.
    FString TrimQuotes(bool* bQuotesRemoved = nullptr) const;
    void TrimQuotesInline(bool* bQuotesRemoved = nullptr);
    FString TrimChar(TCHAR Char, bool* bCharRemoved = nullptr) const;

    FString LeftPad(int32 ChCount) const;
    FString RightPad(int32 ChCount) const;

    FString Reverse() const;
    void ReverseString();

    // Replaces every occurrence; returns the copy / the number of replacements.
    FString Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
    int32 ReplaceInline(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
    void ReplaceCharInline(TCHAR From, TCHAR To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);

    // Splits at Delim (matched case-sensitively); OutArray is replaced. Returns its count.
    int32 ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delim, bool bCullEmpty = true) const;
    int32 ParseIntoArray(TArray<FString>& OutArray, const TCHAR* const* DelimArray, int32 NumDelims, bool bCullEmpty = true) const;
    // Splits at space, tab, CR and LF (and ExtraDelim if given).
    int32 ParseIntoArrayWS(TArray<FString>& OutArray, const TCHAR* ExtraDelim = nullptr, bool bCullEmpty = true) const;
    int32 ParseIntoArrayLines(TArray<FString>& OutArray, bool bCullEmpty = true) const;

    // The emptiness test comes first, so an empty string is not numeric whatever the character
    // check would answer.
    bool IsNumeric() const { return !IsEmpty() && FCString::IsNumeric(**this); }
    bool ToBool() const { return FCString::ToBool(**this); }

    // Conversions

    std::string ToUtf8() const { return ZDStringConv::Utf16ToUtf8(**this, static_cast<SIZE_T>(Len())); }
    // Uses the stored length and does not search for the terminator, so zero characters inside the
    // text are copied too.
    std::u16string ToU16String() const { return std::u16string(**this, static_cast<SIZE_T>(Len())); }
    static FString FromUtf8(const char* Str, int32 Length = -1);
    static FString FromUtf8(const std::string& Str) { return FString(std::string_view(Str)); }

    static FString Chr(TCHAR Char) { return FString(1, &Char); }
    static FString ChrN(int32 NumCharacters, TCHAR Char);
    static FString FromInt(int32 Num);
    // %f without trailing zeros, keeping at least MinFractionalDigits.
    static FString SanitizeFloat(double InFloat, int32 InMinFractionalDigits = 1);

    // Writes the separator before each element except the first, so none trails at the end: a, b
    // and c joined with u"," give u"a,b,c". An empty range gives an empty string. Elements can be
    // of any type that operator+= accepts.
    template <typename RangeType>
    static FString Join(const RangeType& Range, const TCHAR* Separator)
    {
        FString Result;
        bool bFirst = true;
        for (const auto& Element : Range)
        {
            if (!bFirst)
            {
                Result += Separator;
            }
            bFirst = false;
            Result += Element;
        }
        return Result;
    }

    // Type-checked printf: %s takes const TCHAR* (also FString or UTF-8 const char*),
    // %d %i %u %x %X %o %c %f %e %g %p %% with flags, width and precision as in C.
    template <typename... Types>
    static FString Printf(const TCHAR* Fmt, const Types&... Args)
    {
        // An array of zero length is not legal C++, so a call without arguments takes its own
        // path. Fmt still goes through the same formatter, which means that a literal percent sign
        // must be doubled here as well.
        if constexpr (sizeof...(Types) == 0)
        {
            return PrintfImpl(Fmt, nullptr, 0);
        }
        else
        {
            const FStringFormatArg Packed[] = {MakeArg(Args)...};
            return PrintfImpl(Fmt, Packed, static_cast<int32>(sizeof...(Types)));
        }
    }

    // Printf passes a null Args only together with a NumArgs of 0.
    static FString PrintfImpl(const TCHAR* Fmt, const FStringFormatArg* Args, int32 NumArgs);

private:
    // Catches FString before the general mapping, which would end in its static_assert for that
    // type. No decay is needed for the comparison, since deduction from const T& already leaves
    // out the const.
    template <typename T>
    static FStringFormatArg MakeArg(const T& Value)
    {
        if constexpr (std::is_same_v<T, FString>)
        {
            FStringFormatArg Arg;
            Arg.Kind = FStringFormatArg::WideString;
            Arg.Bytes = sizeof(void*);
            // Points into the string's own buffer, or at the literal u"" when it is empty, so this
            // pointer is never null.
            Arg.Wide = *Value;
            return Arg;
        }
        else
        {
            return ZDStringPrivate::MakeFormatArg(Value);
        }
    }

    // Str can be null, but the callers in this class then pass a Count of 0.
    void AssignChars(const TCHAR* Str, int32 Count);
    // The range includes the terminator, so a pointer to the very end of the text also counts as
    // inside. The Num() test rules out an array without elements before any address is compared.
    bool IsInside(const TCHAR* Str) const
    {
        return Data.Num() && Str >= Data.GetData() && Str < Data.GetData() + Data.Num();
    }

    // Characters plus a terminator, or nothing at all when empty.
    TArray<TCHAR> Data;
};

// Concatenation

inline FString operator+(const FString& A, const FString& B)
{
    FString Result;
    // Asks for the full size up front so that the two appends need not grow the buffer again.
    // Reserve adds the terminator slot itself: lengths 2 and 3 ask for 6 elements.
    Result.Reserve(A.Len() + B.Len());
    Result += A;
    Result += B;
    return Result;
}
// A temporary left operand is extended in place and moved out, so a chain such as A + B + C keeps
// using the buffer of its first result instead of copying it at each step.
inline FString operator+(FString&& A, const FString& B)
{
    A += B;
    return MoveTemp(A);
}
inline FString operator+(const FString& A, const TCHAR* B)
{
    FString Result(A);
    Result += B;
    return Result;
}
inline FString operator+(FString&& A, const TCHAR* B)
{
    A += B;
    return MoveTemp(A);
}
inline FString operator+(const TCHAR* A, const FString& B)
{
    FString Result(A);
    Result += B;
    return Result;
}
// Taking A by value lets one overload serve both cases: a named string is copied and stays
// unchanged, while a temporary is moved in.
template <typename CharType>
    requires(std::is_same_v<CharType, TCHAR> || std::is_same_v<CharType, char>)
FString operator+(FString A, CharType B)
{
    A += B;
    return A;
}
template <typename CharType>
    requires(std::is_same_v<CharType, TCHAR> || std::is_same_v<CharType, char>)
FString operator+(CharType A, const FString& B)
{
    // Chr returns a temporary, which selects the rvalue overload above, so B is appended to it
    // directly.
    return FString::Chr(static_cast<TCHAR>(A)) + B;
}

// Works on a copy of A and leaves the separator to PathAppend, so u"a" / u"b" and u"a/" / u"b"
// both give u"a/b".
inline FString operator/(const FString& A, const FString& B)
{
    FString Result(A);
    Result /= B;
    return Result;
}
inline FString operator/(const FString& A, const TCHAR* B)
{
    FString Result(A);
    Result /= B;
    return Result;
}
inline FString operator/(const TCHAR* A, const FString& B)
{
    FString Result(A);
    Result /= B;
    return Result;
}

// Case-insensitive, to match operator==.
uint32 GetTypeHash(const FString& Str);

// Lexical conversions used for config values and debug text.
inline FString LexToString(const FString& Value) { return Value; }
// Needed beside the bool overload. Without it a const TCHAR* would convert to bool, since a
// built-in conversion beats the FString constructor, and the result would be u"true" for any
// non-null text.
inline FString LexToString(const TCHAR* Value) { return FString(Value); }
inline FString LexToString(bool Value) { return FString(Value ? u"true" : u"false"); }
inline FString LexToString(int32 Value) { return FString::Printf(u"%d", Value); }
inline FString LexToString(uint32 Value) { return FString::Printf(u"%u", Value); }
inline FString LexToString(int64 Value) { return FString::Printf(u"%lld", Value); }
inline FString LexToString(uint64 Value) { return FString::Printf(u"%llu", Value); }
// The default of at least one fractional digit applies, so 2.0f reads as 2.0 and not as 2.
inline FString LexToString(float Value) { return FString::SanitizeFloat(Value); }
inline FString LexToString(double Value) { return FString::SanitizeFloat(Value); }

// None of these overloads reports success: Out is overwritten in each case, so a caller that must
// tell bad text from a real value has to check Str beforehand.
inline void LexFromString(int32& Out, const TCHAR* Str) { Out = _wtoi(Str); }
inline void LexFromString(int64& Out, const TCHAR* Str) { Out = _wtoi64(Str); }
inline void LexFromString(float& Out, const TCHAR* Str) { Out = static_cast<float>(_wtof(Str)); }
inline void LexFromString(double& Out, const TCHAR* Str) { Out = _wtof(Str); }
inline void LexFromString(bool& Out, const TCHAR* Str) { Out = FCString::ToBool(Str); }
inline void LexFromString(FString& Out, const TCHAR* Str) { Out = FString(Str); }
