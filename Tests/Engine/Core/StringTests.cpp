#include "CoreMinimal.h"
#include "Containers/StringConv.h"
#include "Containers/UnrealString.h"
#include "Misc/CString.h"
#include "UObject/NameTypes.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace
{
std::string U8(const FString& S)
{
    return S.ToUtf8();
}
}

TEST(FStringPrintf, FormatsTable)
{
    struct FCase
    {
        FString Actual;
        const char* Expected;
    };
    const FString Name(TEXT("Ammo"));
    const FCase Cases[] = {
        {FString::Printf(TEXT("plain")), "plain"},
        {FString::Printf(TEXT("%s"), TEXT("wide")), "wide"},
        {FString::Printf(TEXT("%s"), "narrow"), "narrow"},
        {FString::Printf(TEXT("%s"), Name), "Ammo"},
        {FString::Printf(TEXT("%s"), *Name), "Ammo"},
        {FString::Printf(TEXT("[%-8s]"), TEXT("ab")), "[ab      ]"},
        {FString::Printf(TEXT("[%8s]"), TEXT("ab")), "[      ab]"},
        {FString::Printf(TEXT("[%.2s]"), TEXT("abcdef")), "[ab]"},
        {FString::Printf(TEXT("%s"), static_cast<const TCHAR*>(nullptr)), "(null)"},
        {FString::Printf(TEXT("%d"), 42), "42"},
        {FString::Printf(TEXT("%d"), -7), "-7"},
        {FString::Printf(TEXT("%i"), 13), "13"},
        {FString::Printf(TEXT("%u"), 4000000000u), "4000000000"},
        {FString::Printf(TEXT("%u"), -1), "4294967295"},
        {FString::Printf(TEXT("%03d"), 7), "007"},
        {FString::Printf(TEXT("%03d"), -7), "-07"},
        {FString::Printf(TEXT("[%5d]"), 42), "[   42]"},
        {FString::Printf(TEXT("[%-5d]"), 42), "[42   ]"},
        {FString::Printf(TEXT("%+d"), 5), "+5"},
        {FString::Printf(TEXT("%x"), 255), "ff"},
        {FString::Printf(TEXT("%X"), 255), "FF"},
        {FString::Printf(TEXT("%08X"), 0xBEEFu), "0000BEEF"},
        {FString::Printf(TEXT("%x"), -1), "ffffffff"},
        {FString::Printf(TEXT("%lld"), static_cast<int64>(-9000000000LL)), "-9000000000"},
        {FString::Printf(TEXT("%llu"), static_cast<uint64>(18000000000000000000ULL)), "18000000000000000000"},
        {FString::Printf(TEXT("%ld"), 12L), "12"},
        {FString::Printf(TEXT("%f"), 1.5f), "1.500000"},
        {FString::Printf(TEXT("%.2f"), 3.14159), "3.14"},
        {FString::Printf(TEXT("%.0f"), 2.5), "2"},
        {FString::Printf(TEXT("%.1f"), -0.05), "-0.1"},
        {FString::Printf(TEXT("%6.2f"), 3.14159), "  3.14"},
        {FString::Printf(TEXT("%e"), 12345.678), "1.234568e+04"},
        {FString::Printf(TEXT("%g"), 0.0001), "0.0001"},
        {FString::Printf(TEXT("%c"), TEXT('Z')), "Z"},
        {FString::Printf(TEXT("%c%c"), 'o', 'k'), "ok"},
        {FString::Printf(TEXT("100%%")), "100%"},
        {FString::Printf(TEXT("%d%%"), 50), "50%"},
        {FString::Printf(TEXT("%*d"), 4, 9), "   9"},
        {FString::Printf(TEXT("%.*f"), 1, 2.25), "2.2"},
        {FString::Printf(TEXT("%d"), true), "1"},
        {FString::Printf(TEXT("%d"), static_cast<uint8>(200)), "200"},
        {FString::Printf(TEXT("Sector %d  -  %d pts  -  %s"), 3, 1200, TEXT("Mar 07 09:05")), "Sector 3  -  1200 pts  -  Mar 07 09:05"},
        {FString::Printf(TEXT("Time speed x%.2f (slowmo 1 to reset)."), 0.3f), "Time speed x0.30 (slowmo 1 to reset)."},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(U8(Case.Actual), Case.Expected);
    }
}

TEST(FStringPrintf, MismatchedAndMalformedDoNotCrash)
{
    struct FCase
    {
        FString Actual;
        const char* Expected;
    };
    const FCase Cases[] = {
        {FString::Printf(TEXT("%d")), "%d"},                       // no argument
        {FString::Printf(TEXT("%d %d"), 1), "1 %d"},               // too few
        {FString::Printf(TEXT("%s"), 12), "12"},                   // number to %s
        {FString::Printf(TEXT("%d"), TEXT("abc")), "abc"},         // string to %d
        {FString::Printf(TEXT("%d"), 2.75), "2"},                  // float to %d
        {FString::Printf(TEXT("%.1f"), 3), "3.0"},                 // int to %f
        {FString::Printf(TEXT("%q"), 1), "%q"},                    // unknown conversion
        {FString::Printf(TEXT("end %")), "end %"},                 // dangling percent
        {FString::Printf(TEXT("%n"), 1), ""},                      // never writes memory
        {FString::Printf(TEXT("%d"), 1, 2, 3), "1"},               // extra arguments ignored
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(U8(Case.Actual), Case.Expected);
    }
    const FString Wide = FString::Printf(TEXT("%99999d"), 1);
    EXPECT_EQ(Wide.Len(), 4096);
    EXPECT_FALSE(FString::Printf(TEXT("%p"), &Wide).IsEmpty());
    EXPECT_EQ(FString::Printf(static_cast<const TCHAR*>(nullptr)).Len(), 0);
}

TEST(FStringPrintf, KeepsNonAsciiText)
{
    const FString Result = FString::Printf(TEXT("%s \u00e9 %d"), TEXT("caf\u00e9"), 1);
    EXPECT_EQ(U8(Result), "caf\xc3\xa9 \xc3\xa9 1");
}
