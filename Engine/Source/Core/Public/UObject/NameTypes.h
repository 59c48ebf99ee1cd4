#pragma once

// FName: an interned, case-insensitive name plus a number. Copies are an index and a number;
// the first spelling seen of a base is the one ToString() gives back. "None" and the empty
// string are NAME_None. A trailing "_<digits>" (no leading zero, below 2^31 - 1) is kept as the
// number rather than interned, so "Box_7" is the base "Box" with number 8 and unique object
// names cost no table entry.
#include "Containers/UnrealString.h"
#include "CoreTypes.h"

#include <compare>

enum EName : uint32
{
    NAME_None = 0,
};

// Numbers are stored one above the "_N" suffix they print as; 0 means no suffix.
#define NAME_NO_NUMBER_INTERNAL 0
#define NAME_EXTERNAL_TO_INTERNAL(x) ((x) + 1)
#define NAME_INTERNAL_TO_EXTERNAL(x) ((x) - 1)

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
    // The base of Other (or of Name, taken whole) with an internal number.
    constexpr FName(FName Other, int32 InNumber) : Index(Other.Index), Number(static_cast<uint32>(InNumber)) {}
    FName(const TCHAR* Name, int32 InNumber, EFindName FindType = FNAME_Add);

    bool IsNone() const { return Index == 0 && Number == 0; }
    // Also false for names looked up with FNAME_Find that do not exist (they are None).
    bool IsValid() const { return true; }

    FString ToString() const;
    void ToString(FString& Out) const { Out = ToString(); }
    void AppendString(FString& Out) const;
    // The base without the number.
    FString GetPlainNameString() const;
    // The stored spelling of the base; valid for the life of the process.
    const TCHAR* GetPlainNameChars() const;
    int32 GetNumber() const { return static_cast<int32>(Number); }
    void SetNumber(int32 InNumber) { Number = static_cast<uint32>(InNumber); }

    uint32 GetComparisonIndex() const { return Index; }
    uint32 GetDisplayIndex() const { return Index; }

    // Lexical order of the bases ignoring case, then by number; 0 when equal.
    int32 Compare(const FName& Other) const;
    bool LexicalLess(const FName& Other) const { return Compare(Other) < 0; }
    bool FastLess(const FName& Other) const { return Index != Other.Index ? Index < Other.Index : Number < Other.Number; }
    bool IsEqual(const FName& Other, ENameCase::Type CompareMethod = ENameCase::IgnoreCase) const;

    friend bool operator==(FName A, FName B) { return A.Index == B.Index && A.Number == B.Number; }
    friend bool operator==(FName A, EName B) { return A.Index == static_cast<uint32>(B) && A.Number == 0; }
    friend bool operator==(FName A, const TCHAR* B);
    friend std::weak_ordering operator<=>(FName A, FName B) { return A.Compare(B) <=> 0; }

    friend uint32 GetTypeHash(FName Name) { return (Name.Index * 2654435761u) ^ (Name.Number * 0x9E3779B9u + (Name.Number >> 3)); }

private:
    uint32 Index = 0;
    uint32 Number = NAME_NO_NUMBER_INTERNAL;
};

inline FString LexToString(const FName& Name) { return Name.ToString(); }
inline void LexFromString(FName& Out, const TCHAR* Str) { Out = FName(Str); }
