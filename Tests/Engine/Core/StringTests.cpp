/*
 * Checks string formatting, FString, the C-style string helpers and FName against fixed expected
 * results. Much of it is table-driven: a local struct pairs an input or a finished result with its
 * expectation, and one loop compares them. Strings usually pass through U8 first, so they are
 * compared as UTF-8 bytes with narrow literals. The FName tests also depend on names being
 * registered process-wide, so their spellings must stay unused elsewhere wherever a test needs a
 * name to be new.
 */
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
// Converts to a narrow string so that expectations can be plain literals and failed checks print
// readable text.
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
    // The rows run when the array is built, so the loop only compares. %s takes wide text, narrow
    // text or an FString itself. A sign counts towards the width, so -7 under %03d gives -07.
    // Exact ties round to even (2.5 gives 2, 2.25 gives 2.2), but -0.05 gives -0.1 because the
    // nearest double lies slightly beyond the tie.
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
    // The type of the argument decides the output when it disagrees with the specifier: text under
    // %d is printed as text, and 2.75 is cut to 2. A specifier without an argument, or one that is
    // unknown, is copied to the output unchanged.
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
    // An oversized width is capped, so the result has 4096 characters and not 99999.
    const FString Wide = FString::Printf(TEXT("%99999d"), 1);
    EXPECT_EQ(Wide.Len(), 4096);
    EXPECT_FALSE(FString::Printf(TEXT("%p"), &Wide).IsEmpty());
    // The cast gives the null pointer a string type. A null format yields an empty string.
    EXPECT_EQ(FString::Printf(static_cast<const TCHAR*>(nullptr)).Len(), 0);
}

TEST(FStringPrintf, KeepsNonAsciiText)
{
    // The accented letter occurs in both the format and the argument, because the two take
    // different routes into the result. U+00E9 becomes the two bytes C3 A9 in UTF-8.
    const FString Result = FString::Printf(TEXT("%s \u00e9 %d"), TEXT("caf\u00e9"), 1);
    EXPECT_EQ(U8(Result), "caf\xc3\xa9 \xc3\xa9 1");
}

TEST(FStringTest, CaseRulesForEqualityHashAndOrder)
{
    const FString A(TEXT("Sector"));
    const FString B(TEXT("SECTOR"));
    EXPECT_TRUE(A == B);
    EXPECT_TRUE(A == TEXT("sector"));
    EXPECT_TRUE(TEXT("sEcToR") == A);
    EXPECT_FALSE(A != B);
    // Equals is case-sensitive by default, unlike the == operator tested above. Compare has the
    // same default.
    EXPECT_FALSE(A.Equals(B));
    EXPECT_TRUE(A.Equals(B, ESearchCase::IgnoreCase));
    // The hash has to ignore case because == does. Otherwise equal keys could land in different
    // buckets of a map.
    EXPECT_EQ(GetTypeHash(A), GetTypeHash(B));
    EXPECT_NE(A.Compare(B), 0);
    EXPECT_EQ(A.Compare(B, ESearchCase::IgnoreCase), 0);
    // By raw character codes the capital B (0x42) would come before the small a (0x61), so this
    // holds only when case is ignored.
    EXPECT_TRUE(FString(TEXT("apple")) < FString(TEXT("Banana")));
    EXPECT_FALSE(FString(TEXT("b")) < FString(TEXT("B")));
    // The underscore (0x5F) lies between the capital and the small letters. It sorts before a
    // (0x61), but would sort after A (0x41) if both sides were upper-cased.
    EXPECT_TRUE(FString(TEXT("_")) < FString(TEXT("a")));  // compared lower-cased, as the engine
    EXPECT_FALSE(FString(TEXT("ab")) == FString(TEXT("abc")));
    EXPECT_EQ(FCString::Stricmp(TEXT("HELLO"), TEXT("hello")), 0);
    EXPECT_LT(FCString::Stricmp(TEXT("abc"), TEXT("ABD")), 0);
}

TEST(FStringTest, EmptyStringIsNeverNull)
{
    const FString Empty;
    // This is an ASSERT because the next line reads through the pointer.
    ASSERT_NE(*Empty, nullptr);
    EXPECT_EQ(**Empty, 0);
    EXPECT_EQ(Empty.Len(), 0);
    EXPECT_TRUE(Empty.IsEmpty());
    FString Cleared(TEXT("x"));
    Cleared.Empty();
    EXPECT_EQ(**Cleared, 0);
    EXPECT_EQ(FString(static_cast<const TCHAR*>(nullptr)).Len(), 0);
    // An empty string stores no terminator, so its array has 0 elements and not 1. Code that reads
    // the array directly cannot count on a closing zero.
    EXPECT_EQ(FString(TEXT("")).GetCharArray().Num(), 0);
}

TEST(FStringTest, TrimAndSplitAtWhitespace)
{
    const FString Line(TEXT("  \tGive   Shotgun\r\n 30 \n"));
    EXPECT_EQ(U8(Line.TrimStartAndEnd()), "Give   Shotgun\r\n 30");
    EXPECT_EQ(U8(Line.TrimStart()), "Give   Shotgun\r\n 30 \n");
    EXPECT_EQ(U8(Line.TrimEnd()), "  \tGive   Shotgun\r\n 30");
    TArray<FString> Words;
    // Runs of mixed whitespace count as one separator, so the three spaces and the line break
    // produce no empty words.
    EXPECT_EQ(Line.TrimStartAndEnd().ToLower().ParseIntoArrayWS(Words), 3);
    EXPECT_EQ(U8(Words[0]), "give");
    EXPECT_EQ(U8(Words[1]), "shotgun");
    EXPECT_EQ(U8(Words[2]), "30");
    EXPECT_EQ(FString(TEXT(" \t\r\n")).ParseIntoArrayWS(Words), 0);
    // The extra delimiter is added to the whitespace set. The comma is in neither, so the pieces
    // are "a,b" and "c".
    EXPECT_EQ(FString(TEXT("a,b;c")).ParseIntoArrayWS(Words, TEXT(";")), 2);

    struct FCase
    {
        const TCHAR* Source;
        const TCHAR* Delim;
        bool bCull;
        int32 Count;
        const char* Joined;
    };
    // With culling off, each delimiter produces a boundary, so ",a," gives an empty piece on both
    // sides of a. An empty source still gives 0 pieces, not one empty piece.
    const FCase Cases[] = {
        {TEXT("a,b,,c"), TEXT(","), true, 3, "a|b|c"},
        {TEXT("a,b,,c"), TEXT(","), false, 4, "a|b||c"},
        {TEXT(",a,"), TEXT(","), false, 3, "|a|"},
        {TEXT("one--two--"), TEXT("--"), true, 2, "one|two"},
        {TEXT("noDelim"), TEXT(","), true, 1, "noDelim"},
        {TEXT(""), TEXT(","), false, 0, ""},
        {TEXT("A,a"), TEXT("A"), true, 1, ",a"},  // delimiters match case-sensitively
    };
    for (const FCase& Case : Cases)
    {
        // The array starts with an old entry to prove that parsing replaces the contents. If it
        // appended, the joined text would begin with "stale".
        TArray<FString> Parts{FString(TEXT("stale"))};
        EXPECT_EQ(FString(Case.Source).ParseIntoArray(Parts, Case.Delim, Case.bCull), Case.Count) << U8(Case.Source);
        EXPECT_EQ(U8(FString::Join(Parts, TEXT("|"))), Case.Joined) << U8(Case.Source);
    }
}

TEST(FStringTest, SearchAndSubstrings)
{
    const FString S(TEXT("Reactor Core Room"));
    EXPECT_EQ(S.Find(TEXT("CORE")), 8);
    EXPECT_EQ(S.Find(TEXT("CORE"), ESearchCase::CaseSensitive), INDEX_NONE);
    EXPECT_EQ(S.Find(TEXT("o")), 5);
    EXPECT_EQ(S.Find(TEXT("o"), ESearchCase::IgnoreCase, ESearchDir::FromEnd), 15);
    EXPECT_EQ(S.Find(TEXT("o"), ESearchCase::IgnoreCase, ESearchDir::FromStart, 6), 9);
    // A backward search treats the start position as exclusive: there is an o at index 14 itself,
    // yet the match found is the one at 9.
    EXPECT_EQ(S.Find(TEXT("o"), ESearchCase::IgnoreCase, ESearchDir::FromEnd, 14), 9);
    EXPECT_EQ(S.Find(TEXT("missing")), INDEX_NONE);
    EXPECT_TRUE(S.Contains(TEXT("core room")));
    EXPECT_TRUE(S.StartsWith(TEXT("reactor")));
    EXPECT_FALSE(S.StartsWith(TEXT("reactor"), ESearchCase::CaseSensitive));
    EXPECT_TRUE(S.EndsWith(TEXT("ROOM")));
    // An empty prefix counts as no match, which differs from the usual rule that every string
    // starts with the empty string.
    EXPECT_FALSE(S.StartsWith(TEXT("")));

    EXPECT_EQ(U8(S.Left(7)), "Reactor");
    EXPECT_EQ(U8(S.Left(100)), "Reactor Core Room");
    EXPECT_EQ(U8(S.Left(-3)), "");
    EXPECT_EQ(U8(S.Right(4)), "Room");
    EXPECT_EQ(U8(S.Mid(8, 4)), "Core");
    EXPECT_EQ(U8(S.Mid(8)), "Core Room");
    // The range is taken first and clipped afterwards: -2 with length 4 covers -2 to 1, of which
    // characters 0 and 1 exist. Moving the start to 0 first would return four characters.
    EXPECT_EQ(U8(S.Mid(-2, 4)), "Re");
    EXPECT_EQ(U8(S.Mid(50, 4)), "");
    EXPECT_EQ(U8(S.LeftChop(5)), "Reactor Core");
    EXPECT_EQ(U8(S.RightChop(8)), "Core Room");
    EXPECT_EQ(U8(S.RightChop(99)), "");
    // The console's "goto <name>": drop the command and one separator.
    EXPECT_EQ(U8(FString(TEXT("goto  core")).RightChop(5).TrimStartAndEnd().ToUpper()), "CORE");

    FString Left, Right;
    EXPECT_TRUE(FString(TEXT("Key=Value=More")).Split(TEXT("="), &Left, &Right));
    EXPECT_EQ(U8(Left), "Key");
    EXPECT_EQ(U8(Right), "Value=More");
    // Searching from the end splits at the last delimiter, so the left part keeps the first equals
    // sign.
    EXPECT_TRUE(FString(TEXT("Key=Value=More")).Split(TEXT("="), &Left, &Right, ESearchCase::IgnoreCase, ESearchDir::FromEnd));
    EXPECT_EQ(U8(Left), "Key=Value");
    EXPECT_FALSE(FString(TEXT("none")).Split(TEXT("="), &Left, &Right));
    FString Self(TEXT("a:b"));
    // The output may be the string being split, so the source must not be overwritten before the
    // pieces are taken from it. Null means that half is not wanted.
    EXPECT_TRUE(Self.Split(TEXT(":"), &Self, nullptr));
    EXPECT_EQ(U8(Self), "a");
}

TEST(FStringTest, EditingOperations)
{
    FString S(TEXT("the cat sat on the Mat"));
    EXPECT_EQ(U8(S.Replace(TEXT("at"), TEXT("og"))), "the cog sog on the Mog");
    // The return value is the number of replacements. With case respected nothing matches, and the
    // string stays as it was for the next call.
    EXPECT_EQ(S.ReplaceInline(TEXT("THE"), TEXT("a"), ESearchCase::CaseSensitive), 0);
    EXPECT_EQ(S.ReplaceInline(TEXT("THE"), TEXT("a")), 2);
    EXPECT_EQ(U8(S), "a cat sat on a Mat");
    // Inserted text is not searched again. If it were, replacing a with aa would never end.
    EXPECT_EQ(U8(FString(TEXT("aaa")).Replace(TEXT("a"), TEXT("aa"))), "aaaaaa");
    EXPECT_EQ(U8(FString(TEXT("abc")).Replace(TEXT(""), TEXT("x"))), "abc");

    FString Word(TEXT("Ammo"));
    Word.InsertAt(0, TEXT('['));
    Word.AppendChar(TEXT(']'));
    Word += TEXT("!");
    Word += TEXT('?');
    EXPECT_EQ(U8(Word), "[Ammo]!?");
    Word.RemoveAt(0);
    // The count is clipped to what is left. After the first removal the text is "Ammo]!?", so
    // everything from index 4 on goes.
    Word.RemoveAt(4, 99);
    EXPECT_EQ(U8(Word), "Ammo");
    Word[0] = TEXT('E');
    EXPECT_EQ(U8(Word), "Emmo");
    Word.InsertAt(2, FString(TEXT("--")));
    EXPECT_EQ(U8(Word), "Em--mo");
    // Reverse and ToUpper return new strings and leave Word alone, so the removals below still
    // start from "Em--mo".
    EXPECT_EQ(U8(Word.Reverse()), "om--mE");
    EXPECT_EQ(U8(Word.ToUpper()), "EM--MO");
    // Prefix and suffix match without regard to case and are removed in place, which leaves just
    // the two dashes.
    EXPECT_TRUE(Word.RemoveFromStart(TEXT("em")));
    EXPECT_TRUE(Word.RemoveFromEnd(TEXT("MO")));
    EXPECT_EQ(U8(Word), "--");
    EXPECT_EQ(U8(FString(TEXT("7")).LeftPad(3)), "  7");
    EXPECT_EQ(U8(FString(TEXT("7")).RightPad(3)), "7  ");
    EXPECT_EQ(U8(FString::ChrN(3, TEXT('='))), "===");
    EXPECT_EQ(U8(FString::Chr(TEXT('x'))), "x");
    EXPECT_EQ(U8(FString(TEXT("a")) + TEXT("b") + FString(TEXT("c")) + TEXT('d')), "abcd");
    EXPECT_EQ(U8(TEXT("x") + FString(TEXT("y"))), "xy");
    EXPECT_EQ(U8(FString(TEXT("dir")) / TEXT("file.txt")), "dir/file.txt");
    // The separator is added only when the left side does not already end with one.
    EXPECT_EQ(U8(FString(TEXT("dir/")) / TEXT("file.txt")), "dir/file.txt");
    FString Grow;
    for (int32 i = 0; i < 100; ++i)
    {
        // The first pass adds "ab" and each later one copies the first two characters, so 100
        // passes give 200 characters.
        Grow += Grow.IsEmpty() ? FString(TEXT("ab")) : Grow.Left(2);
    }
    EXPECT_EQ(Grow.Len(), 200);
    // The source pointer lies inside the buffer that is about to grow. A reallocation would leave
    // it dangling unless Append allows for that.
    Grow.Append(*Grow, 4);  // appending from itself
    EXPECT_EQ(U8(Grow.Right(6)), "ababab");
}

TEST(FStringTest, NumbersAndConversions)
{
    struct FNumericCase
    {
        const TCHAR* Text;
        bool bNumeric;
    };
    // A number here is an optional sign, digits and at most one dot. Exponents and surrounding
    // spaces are refused, although _wtof accepts both "1e3" and leading blanks.
    const FNumericCase Numeric[] = {
        {TEXT("12"), true}, {TEXT("-3"), true}, {TEXT("+4.5"), true}, {TEXT("0.25"), true},
        {TEXT(""), false},  {TEXT("1.2.3"), false}, {TEXT("12a"), false}, {TEXT(" 1"), false},
        {TEXT("1e5"), false},
    };
    for (const FNumericCase& Case : Numeric)
    {
        EXPECT_EQ(FString(Case.Text).IsNumeric(), Case.bNumeric) << U8(Case.Text);
    }
    EXPECT_EQ(U8(FString::FromInt(-45)), "-45");
    EXPECT_EQ(U8(FString::SanitizeFloat(1.0)), "1.0");
    EXPECT_EQ(U8(FString::SanitizeFloat(0.5)), "0.5");
    // The second argument is the minimum number of fractional digits, not a precision: with 0,
    // 3.25 keeps its digits while 2.0 loses the ".0".
    EXPECT_EQ(U8(FString::SanitizeFloat(3.25, 0)), "3.25");
    EXPECT_EQ(U8(FString::SanitizeFloat(2.0, 0)), "2");
    EXPECT_EQ(U8(FString::SanitizeFloat(-12.5)), "-12.5");

    // UTF-8 round trip through every path.
    const char* Utf8 = "na\xc3\xafve \xe2\x82\xac \xf0\x9f\x99\x82";
    const FString Wide(Utf8);
    // Length counts UTF-16 units: eight characters take one unit each and the emoji takes two.
    EXPECT_EQ(Wide.Len(), 10);  // the emoji is a surrogate pair
    EXPECT_EQ(Wide.ToUtf8(), Utf8);
    EXPECT_STREQ(TCHAR_TO_UTF8(*Wide), Utf8);
    EXPECT_EQ(FString(UTF8_TO_TCHAR(Utf8)), Wide);
    EXPECT_EQ(FString::FromUtf8(std::string(Utf8)), Wide);
    EXPECT_EQ(FString(std::string("abc")).Len(), 3);
    EXPECT_STREQ(StringCast<char>(TEXT("ok")).Get(), "ok");
    // Broken UTF-8 becomes U+FFFD instead of failing.
    EXPECT_EQ(FString("a\xff" "b").Len(), 3);
    // The literal is written in two parts because b is a hex digit and would otherwise be read as
    // part of the \xff escape. The single bad byte becomes one replacement character, so the b
    // after it survives.
    EXPECT_EQ(FString("a\xff" "b")[1], 0xFFFD);
}

TEST(CStringTest, WtoiAndWtofFollowMsvc)
{
    struct FIntCase
    {
        const TCHAR* Text;
        int Expected;
    };
    // Leading whitespace and one sign are skipped, then digits are read up to the first other
    // character. That is why "0x1A" gives 0 and "- 5" gives 0. Values out of range stop at the
    // nearest limit instead of wrapping: 2147483648 gives INT_MAX.
    const FIntCase Ints[] = {
        {TEXT("42"), 42},
        {TEXT("  \t\n17"), 17},
        {TEXT("-8"), -8},
        {TEXT("+9"), 9},
        {TEXT("12abc"), 12},
        {TEXT("3.99"), 3},
        {TEXT("abc"), 0},
        {TEXT(""), 0},
        {TEXT("- 5"), 0},
        {TEXT("0x1A"), 0},
        {TEXT("2147483647"), INT_MAX},
        {TEXT("2147483648"), INT_MAX},
        {TEXT("99999999999999999999999"), INT_MAX},
        {TEXT("-2147483648"), INT_MIN},
        {TEXT("-2147483649"), INT_MIN},
        {TEXT("-99999999999999999999999"), INT_MIN},
        {TEXT("007"), 7},
    };
    for (const FIntCase& Case : Ints)
    {
        EXPECT_EQ(_wtoi(Case.Text), Case.Expected) << U8(Case.Text);
        EXPECT_EQ(FCString::Atoi(Case.Text), Case.Expected) << U8(Case.Text);
    }

    struct FFloatCase
    {
        const TCHAR* Text;
        double Expected;
    };
    // Unlike the integer parser, this one reads hex, so "0x10" is 16. An exponent without digits
    // is dropped, so "1e" is 1, and a comma ends the number.
    const FFloatCase Floats[] = {
        {TEXT("0.3"), 0.3},
        {TEXT("  -2.5"), -2.5},
        {TEXT("+.5"), 0.5},
        {TEXT("5."), 5.0},
        {TEXT("1e3"), 1000.0},
        {TEXT("2.5E-2"), 0.025},
        {TEXT("1e"), 1.0},
        {TEXT("3.5x"), 3.5},
        {TEXT("abc"), 0.0},
        {TEXT(""), 0.0},
        {TEXT("0x10"), 16.0},
        {TEXT("1,5"), 1.0},
    };
    for (const FFloatCase& Case : Floats)
    {
        // The comparison is exact, so parsing has to give the same double as the compiler does for
        // the literal.
        EXPECT_EQ(_wtof(Case.Text), Case.Expected) << U8(Case.Text);
    }
    EXPECT_TRUE(std::isinf(_wtof(TEXT("inf"))));
    EXPECT_TRUE(std::isinf(_wtof(TEXT("-INFINITY"))));
    // isinf is true for both signs, so the sign needs its own check.
    EXPECT_LT(_wtof(TEXT("-INFINITY")), 0.0);
    // NaN is not equal to itself, so EXPECT_EQ could not test this.
    EXPECT_TRUE(std::isnan(_wtof(TEXT("nan"))));
    EXPECT_TRUE(std::isinf(_wtof(TEXT("1e999"))));
    // Too large a value becomes infinity, while too small a value becomes zero.
    EXPECT_EQ(_wtof(TEXT("1e-999")), 0.0);
    EXPECT_FLOAT_EQ(FCString::Atof(TEXT("0.05")), 0.05f);
}

TEST(CStringTest, StringHelpers)
{
    TCHAR Buffer[8];
    // The size includes the terminator, so an 8-element buffer keeps 7 characters.
    FCString::Strncpy(Buffer, TEXT("overflowing"), UE_ARRAY_COUNT(Buffer));
    EXPECT_EQ(FString(Buffer).ToUtf8(), "overflo");
    FCString::Strcpy(Buffer, TEXT("ab"));
    // The last argument is the size of the whole buffer, not the number of characters to append as
    // in C's strncat. With "ab" already there, five more fit before the terminator.
    FCString::Strncat(Buffer, TEXT("cdefghijk"), UE_ARRAY_COUNT(Buffer));
    EXPECT_EQ(FString(Buffer).ToUtf8(), "abcdefg");
    EXPECT_EQ(FCString::Strlen(TEXT("four")), 4);
    // The result is exactly -1, where the C function promises only a negative value.
    EXPECT_EQ(FCString::Strcmp(TEXT("a"), TEXT("b")), -1);
    EXPECT_NE(FCString::Strcmp(TEXT("a"), TEXT("A")), 0);
    EXPECT_EQ(FCString::Strnicmp(TEXT("ABCx"), TEXT("abcy"), 3), 0);
    EXPECT_NE(FCString::Stristr(TEXT("Big Room"), TEXT("ROOM")), nullptr);
    EXPECT_EQ(FCString::Strstr(TEXT("Big Room"), TEXT("ROOM")), nullptr);
    TCHAR* End = nullptr;
    const TCHAR* Hex = TEXT("0x1fZ");
    // The 0x prefix is accepted in base 16. Parsing stops at the first character that is not a hex
    // digit, and End is left pointing at it.
    EXPECT_EQ(FCString::Strtoi(Hex, &End, 16), 31);
    EXPECT_EQ(*End, TEXT('Z'));
    // Base 0 takes the base from the prefix. A leading zero means octal, so 077 is 7 * 8 + 7 = 63.
    EXPECT_EQ(FCString::Strtoi(TEXT("077"), nullptr, 0), 63);
    EXPECT_TRUE(FCString::ToBool(TEXT("True")));
    EXPECT_TRUE(FCString::ToBool(TEXT("1")));
    EXPECT_FALSE(FCString::ToBool(TEXT("off")));
    EXPECT_EQ(FString(FCString::Spc(3)).ToUtf8(), "   ");
    EXPECT_TRUE(FChar::IsWhitespace(TEXT('\t')));
    EXPECT_FALSE(FChar::IsWhitespace(TEXT('x')));
    EXPECT_TRUE(FChar::IsDigit(TEXT('7')));
    EXPECT_TRUE(FChar::IsAlpha(TEXT('q')));
    EXPECT_FALSE(FChar::IsAlpha(TEXT('_')));
    EXPECT_EQ(FChar::ToUpper(TEXT('a')), TEXT('A'));
    EXPECT_EQ(FChar::ToLower(TEXT('\u00C9')), TEXT('\u00E9'));
}

TEST(FNameTest, CaseInsensitiveWithFirstSpelling)
{
    // The first spelling registered is the one printed for every later variant, so this line must
    // come before the other two.
    const FName First(TEXT("PlayerStart_Zq"));
    const FName Second("playerstart_zq");
    const FName Third(FString(TEXT("PLAYERSTART_ZQ")));
    EXPECT_EQ(First, Second);
    EXPECT_EQ(Second, Third);
    EXPECT_EQ(GetTypeHash(First), GetTypeHash(Third));
    EXPECT_EQ(U8(Third.ToString()), "PlayerStart_Zq");
    EXPECT_EQ(U8(Second.GetPlainNameString()), "PlayerStart_Zq");
    EXPECT_TRUE(First == TEXT("PLAYERSTART_zq"));
    EXPECT_NE(First, FName(TEXT("PlayerStart_Zr")));

    EXPECT_TRUE(FName().IsNone());
    EXPECT_EQ(FName(), NAME_None);
    EXPECT_EQ(FName(TEXT("none")), NAME_None);
    EXPECT_EQ(FName(TEXT("")), NAME_None);
    EXPECT_EQ(U8(FName(NAME_None).ToString()), "None");
    EXPECT_FALSE(First.IsNone());
    // FNAME_Find looks a name up without adding it, so an unknown name comes back as None.
    // Creating this name anywhere earlier in the process would break the check.
    EXPECT_TRUE(FName(TEXT("NeverSeenBeforeXyz"), FNAME_Find).IsNone());

    // Lexical order ignoring case, not creation order.
    const FName Zeta(TEXT("zeta_q"));
    const FName Alpha(TEXT("Alpha_q"));
    EXPECT_TRUE(Alpha < Zeta);
    EXPECT_FALSE(Zeta < Alpha);
    EXPECT_FALSE(Alpha < FName(TEXT("ALPHA_Q")));
    TArray<FName> Names{Zeta, Alpha, FName(TEXT("beta_q"))};
    Names.Sort();
    // In creation order the middle element would be Alpha_q, since beta_q was made last.
    EXPECT_EQ(U8(Names[1].ToString()), "beta_q");
    static_assert(sizeof(FName) <= 8, "FName copies an index");
}

TEST(FNameTest, TrailingNumberIsKeptApartAndPrintsBackAsSpelt)
{
    struct FCase
    {
        const char16_t* Spelling;
        const char* Base;
        int32 Number; // internal: one above the printed suffix, 0 for none
    };
    // A suffix is split off only if it can be printed back exactly. "Crate_07" would lose its zero
    // and "_7" would leave no base, so both stay whole. The stored number is the suffix plus one,
    // so 2147483646 is the largest that fits in an int32. In "Crate_1_2" just the last part is
    // split off.
    const FCase Cases[] = {
        {u"Crate_7", "Crate", 8},
        {u"Crate_0", "Crate", 1},
        {u"Crate_07", "Crate_07", 0},
        {u"Crate7", "Crate7", 0},
        {u"Crate_", "Crate_", 0},
        {u"_7", "_7", 0},
        {u"Crate_1_2", "Crate_1", 3},
        {u"Crate_2147483646", "Crate", 2147483647},
        {u"Crate_2147483647", "Crate_2147483647", 0},
        {u"Crate_99999999999", "Crate_99999999999", 0},
    };
    for (const FCase& Case : Cases)
    {
        const FName Name(Case.Spelling);
        EXPECT_EQ(U8(Name.ToString()), U8(FString(Case.Spelling)));
        EXPECT_EQ(U8(Name.GetPlainNameString()), Case.Base) << U8(FString(Case.Spelling));
        EXPECT_EQ(Name.GetNumber(), Case.Number) << U8(FString(Case.Spelling));
        // Comparing with text has to take the number into account, although it is stored apart
        // from the base.
        EXPECT_TRUE(Name == Case.Spelling);
        FString Appended(TEXT(">"));
        Name.AppendString(Appended);
        EXPECT_EQ(U8(Appended), ">" + U8(FString(Case.Spelling)));
    }

    const FName Seven(TEXT("Crate_7"));
    EXPECT_EQ(Seven, FName(TEXT("CRATE_7")));
    // The macro turns the visible 7 into the stored 8, so building from base and number gives the
    // same name as parsing the text.
    EXPECT_EQ(Seven, FName(FName(TEXT("crate")), NAME_EXTERNAL_TO_INTERNAL(7)));
    EXPECT_EQ(GetTypeHash(Seven), GetTypeHash(FName(TEXT("crate_7"))));
    EXPECT_NE(Seven, FName(TEXT("Crate_8")));
    EXPECT_NE(Seven, FName(TEXT("Crate")));
    EXPECT_NE(Seven, FName(TEXT("Crate_07")));
    EXPECT_FALSE(Seven == TEXT("Crate_07"));
    EXPECT_FALSE(Seven == TEXT("Crate"));
    EXPECT_FALSE(FName(TEXT("Crate")) == TEXT("Crate_7"));
    // Compared as text, "10" would come before "2".
    EXPECT_TRUE(FName(TEXT("Crate_2")) < FName(TEXT("Crate_10"))) << "same base: by number";
    // The base decides before the number does, so 9 against 1 has no effect here.
    EXPECT_TRUE(FName(TEXT("Alpha_9")) < FName(TEXT("beta_1")));

    EXPECT_TRUE(FName(TEXT("NeverSeenBaseQx_3"), FNAME_Find).IsNone());
    // A name is None only without a number, so "None_3" is an ordinary name although its base is
    // None.
    EXPECT_FALSE(FName(TEXT("None_3")).IsNone());
    EXPECT_EQ(U8(FName(TEXT("None_3")).ToString()), "None_3");
}
