/*
 * Interns names so that each is carried as a table index plus a number. The text constructors
 * split a trailing number off the text, look the base up in one shared table and keep only the
 * index and the number. Printing and comparing read the base back through that index. Index 0 is
 * None, and it is also the answer when a lookup finds nothing. Entries are never removed, so an
 * index stays good once handed out.
 */
#include "UObject/NameTypes.h"

#include <deque>
#include <unordered_map>

namespace
{
struct FNameTable
{
    // Entries never move once added, so GetPlainNameChars() stays valid.
    std::deque<FString> Spellings;
    // Maps a hash to indices in Spellings; a multimap because different names can share a hash.
    // Index 0 is not entered here, which is why FindOrAdd tests for None itself.
    std::unordered_multimap<uint32, uint32> ByHash;

    FNameTable() { Spellings.emplace_back(u"None"); }

    static FNameTable& Get()
    {
        static FNameTable Table;
        return Table;
    }

    uint32 FindOrAdd(const TCHAR* Chars, int32 Length, bool bAdd)
    {
        if (Length <= 0)
        {
            return 0;
        }
        FString Name(Length, Chars);
        if (Name == TEXT("None"))
        {
            return 0;
        }
        const uint32 Hash = GetTypeHash(Name);
        const auto Range = ByHash.equal_range(Hash);
        for (auto It = Range.first; It != Range.second; ++It)
        {
            if (Spellings[It->second] == Name)
            {
                return It->second;
            }
        }
        if (!bAdd)
        {
            return 0;
        }
        // The new index is the size before the push, so it has to be read first.
        const uint32 NewIndex = static_cast<uint32>(Spellings.size());
        Spellings.push_back(MoveTemp(Name));
        ByHash.emplace(Hash, NewIndex);
        return NewIndex;
    }
};
}

namespace
{
// Length of the base when Chars ends in "_<digits>" that can be a number, else Length; the
// internal number goes to OutNumber. Leading zeros stay part of the base so that every name
// prints back as it was spelt.
int32 SplitNumber(const TCHAR* Chars, int32 Length, uint32& OutNumber)
{
    OutNumber = NAME_NO_NUMBER_INTERNAL;
    int32 Digits = 0;
    while (Digits < Length && Chars[Length - 1 - Digits] >= u'0' && Chars[Length - 1 - Digits] <= u'9')
    {
        ++Digits;
    }
    const int32 BaseLength = Length - Digits - 1;
    // BaseLength is -1 when the whole text is digits, so it is tested before it serves as an
    // index. "Item_12" gives Digits 2 and BaseLength 4 and is split; "Item_012", "_5" and "Item12"
    // stay whole.
    if (Digits == 0 || Digits > 10 || BaseLength < 1 || Chars[BaseLength] != u'_' || (Digits > 1 && Chars[BaseLength + 1] == u'0'))
    {
        return Length;
    }
    uint64 Value = 0;
    for (int32 I = BaseLength + 1; I < Length; ++I)
    {
        Value = Value * 10 + static_cast<uint64>(Chars[I] - u'0');
    }
    // Ten digits fit in 64 bits, so the sum cannot wrap before this test. The largest number split
    // off is 2147483646.
    if (Value >= 0x7fffffffu)
    {
        return Length;
    }
    OutNumber = NAME_EXTERNAL_TO_INTERNAL(static_cast<uint32>(Value));
    return BaseLength;
}

void AppendNumber(FString& Out, uint32 Number)
{
    if (Number == NAME_NO_NUMBER_INTERNAL)
    {
        return;
    }
    TCHAR Digits[12];
    int32 Count = 0;
    // Digits come out last to first and are reversed below. The Count test makes zero print as one
    // digit.
    for (uint32 Value = NAME_INTERNAL_TO_EXTERNAL(Number); Count == 0 || Value; Value /= 10)
    {
        Digits[Count++] = static_cast<TCHAR>(u'0' + Value % 10);
    }
    TCHAR Text[13];
    int32 Len = 0;
    Text[Len++] = u'_';
    while (Count)
    {
        Text[Len++] = Digits[--Count];
    }
    Out.Append(Text, Len);
}
}

FName::FName(int32 Length, const TCHAR* Name, EFindName FindType)
{
    if (!Name)
    {
        return;
    }
    uint32 NewNumber = NAME_NO_NUMBER_INTERNAL;
    const int32 BaseLength = SplitNumber(Name, Length, NewNumber);
    Index = FNameTable::Get().FindOrAdd(Name, BaseLength, FindType == FNAME_Add);
    // A name looked up with FNAME_Find whose base does not exist is None, number and all.
    if (Index != 0 || (BaseLength == 4 && FCString::Strnicmp(Name, u"None", 4) == 0))
    {
        // Index 0 alone cannot tell None from a failed lookup, so the text is checked as well:
        // "None_3" keeps its number.
        Number = NewNumber;
    }
}

FName::FName(const TCHAR* Name, EFindName FindType) : FName(Name ? FCString::Strlen(Name) : 0, Name, FindType) {}

FName::FName(const char* Name, EFindName FindType)
{
    if (Name)
    {
        const FString Wide(Name);
        *this = FName(Wide.Len(), *Wide, FindType);
    }
}

// The text is not split here, so "Item_3" stays a base of its own, and InNumber is stored as the
// internal form.
FName::FName(const TCHAR* Name, int32 InNumber, EFindName FindType)
    : Index(Name ? FNameTable::Get().FindOrAdd(Name, FCString::Strlen(Name), FindType == FNAME_Add) : 0),
      Number(static_cast<uint32>(InNumber))
{
}

FString FName::ToString() const
{
    if (Number == NAME_NO_NUMBER_INTERNAL)
    {
        return FNameTable::Get().Spellings[Index];
    }
    FString Out;
    AppendString(Out);
    return Out;
}

void FName::AppendString(FString& Out) const
{
    Out += FNameTable::Get().Spellings[Index];
    AppendNumber(Out, Number);
}

FString FName::GetPlainNameString() const { return FNameTable::Get().Spellings[Index]; }

const TCHAR* FName::GetPlainNameChars() const
{
    return *FNameTable::Get().Spellings[Index];
}

int32 FName::Compare(const FName& Other) const
{
    // Different bases order by text, not by index, so the result does not depend on the order in
    // which names were added.
    if (Index != Other.Index)
    {
        return FCString::Stricmp(GetPlainNameChars(), Other.GetPlainNameChars());
    }
    return Number == Other.Number ? 0 : Number < Other.Number ? -1 : 1;
}

bool FName::IsEqual(const FName& Other, ENameCase::Type) const
{
    // One spelling per base, so both comparisons agree.
    return *this == Other;
}

// Compares without adding B to the table. B is split as in the constructor, so "Item_12" matches
// base "Item" with number 12. Null or empty text matches None.
bool operator==(FName A, const TCHAR* B)
{
    if (!B || !*B)
    {
        return A.IsNone();
    }
    const int32 Length = FCString::Strlen(B);
    uint32 Number = NAME_NO_NUMBER_INTERNAL;
    const int32 BaseLength = SplitNumber(B, Length, Number);
    const FString& Base = FNameTable::Get().Spellings[A.Index];
    return Number == A.Number && Base.Len() == BaseLength && FCString::Strnicmp(*Base, B, static_cast<SIZE_T>(BaseLength)) == 0;
}
