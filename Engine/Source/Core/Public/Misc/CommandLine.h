#pragma once

// The process command line, without the executable name. Tests set it directly.
#include "Containers/UnrealString.h"
#include "CoreTypes.h"

struct FCommandLine
{
    // Never null.
    static const TCHAR* Get();
    static const TCHAR* GetOriginal();
    static bool Set(const TCHAR* NewCommandLine);
    static void Append(const TCHAR* AppendString);
    static bool IsInitialized();

    // Joins argv[1..] with spaces; an argument with white space is quoted
    // (-key="a b" for -key=a b, "a b" otherwise).
    static FString BuildFromArgV(const TCHAR* Prefix, int32 ArgC, char** ArgV, const TCHAR* Suffix);
};
