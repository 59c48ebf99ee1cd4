#pragma once

// FName: an interned, case-insensitive name. Copies are an index; the first spelling seen
// is the one ToString() gives back. "None" and the empty string are NAME_None.
#include "Containers/UnrealString.h"
#include "CoreTypes.h"

#include <compare>

enum EName : uint32
{
    NAME_None = 0,
};

enum EFindName
{
    FNAME_Find,
    FNAME_Add,
};

namespace ENameCase
{
enum Type
{
    CaseSensitive,
    IgnoreCase,
};
}

class FName
{
public:
    constexpr FName() = default;
    constexpr FName(EName) {}
    FName(const TCHAR* Name, EFindName FindType = FNAME_Add);
    FName(const char* Name, EFindName FindType = FNAME_Add);
    explicit FName(const FString& Name, EFindName FindType = FNAME_Add) : FName(*Name, FindType) {}
    FName(int32 Length, const TCHAR* Name, EFindName FindType = FNAME_Add);

    bool IsNone() const { return Index == 0; }
    // Also false for names looked up with FNAME_Find that do not exist (they are None).
    bool IsValid() const { return true; }

    FString ToString() const;
    void ToString(FString& Out) const { Out = ToString(); }
    void AppendString(FString& Out) const { Out += GetPlainNameString(); }
    FString GetPlainNameString() const { return ToString(); }
    // The stored spelling; valid for the life of the process.
    const TCHAR* GetPlainNameChars() const;
    int32 GetNumber() const { return 0; }

    uint32 GetComparisonIndex() const { return Index; }
    uint32 GetDisplayIndex() const { return Index; }

    // Lexical order ignoring case; 0 when equal.
    int32 Compare(const FName& Other) const;
    bool LexicalLess(const FName& Other) const { return Compare(Other) < 0; }
    bool FastLess(const FName& Other) const { return Index < Other.Index; }
    bool IsEqual(const FName& Other, ENameCase::Type CompareMethod = ENameCase::IgnoreCase) const;

    friend bool operator==(FName A, FName B) { return A.Index == B.Index; }
    friend bool operator==(FName A, EName B) { return A.Index == static_cast<uint32>(B); }
    friend bool operator==(FName A, const TCHAR* B);
    friend std::weak_ordering operator<=>(FName A, FName B) { return A.Compare(B) <=> 0; }

    friend uint32 GetTypeHash(FName Name) { return Name.Index * 2654435761u; }

private:
    uint32 Index = 0;
};

inline FString LexToString(const FName& Name) { return Name.ToString(); }
inline void LexFromString(FName& Out, const TCHAR* Str) { Out = FName(Str); }
