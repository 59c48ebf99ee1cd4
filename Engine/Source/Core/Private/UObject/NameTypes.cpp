#include "UObject/NameTypes.h"

#include <deque>
#include <unordered_map>

namespace
{
struct FNameTable
{
    // Entries never move once added, so GetPlainNameChars() stays valid.
    std::deque<FString> Spellings;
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
        const uint32 NewIndex = static_cast<uint32>(Spellings.size());
        Spellings.push_back(MoveTemp(Name));
        ByHash.emplace(Hash, NewIndex);
        return NewIndex;
    }
};
}

FName::FName(const TCHAR* Name, EFindName FindType)
    : Index(Name ? FNameTable::Get().FindOrAdd(Name, FCString::Strlen(Name), FindType == FNAME_Add) : 0)
{
}

FName::FName(const char* Name, EFindName FindType)
{
    if (Name)
    {
        const FString Wide(Name);
        Index = FNameTable::Get().FindOrAdd(*Wide, Wide.Len(), FindType == FNAME_Add);
    }
}

FName::FName(int32 Length, const TCHAR* Name, EFindName FindType)
    : Index(Name ? FNameTable::Get().FindOrAdd(Name, Length, FindType == FNAME_Add) : 0)
{
}

FString FName::ToString() const
{
    return FNameTable::Get().Spellings[Index];
}

const TCHAR* FName::GetPlainNameChars() const
{
    return *FNameTable::Get().Spellings[Index];
}

int32 FName::Compare(const FName& Other) const
{
    if (Index == Other.Index)
    {
        return 0;
    }
    return FCString::Stricmp(GetPlainNameChars(), Other.GetPlainNameChars());
}

bool FName::IsEqual(const FName& Other, ENameCase::Type) const
{
    // One spelling per name, so both comparisons agree.
    return Index == Other.Index;
}

bool operator==(FName A, const TCHAR* B)
{
    if (!B || !*B)
    {
        return A.IsNone();
    }
    return FCString::Stricmp(A.GetPlainNameChars(), B) == 0;
}
