/*
 * Checks how FText wraps strings and names, compares them, prints numbers and fills in format
 * patterns. The expected numbers assume a default culture that groups thousands with commas and
 * marks decimals with a point.
 */
#include "Internationalization/Text.h"

#include <gtest/gtest.h>

TEST(FTextTest, WrapsStringsAndNames)
{
    const FText Text = FText::FromString(TEXT("Game Over"));
    EXPECT_EQ(Text.ToString(), TEXT("Game Over"));
    EXPECT_FALSE(Text.IsEmpty());
    EXPECT_TRUE(FText::GetEmpty().IsEmpty());
    EXPECT_TRUE(FText().IsEmpty());
    EXPECT_TRUE(FText::FromString(TEXT(" \t")).IsEmptyOrWhitespace());
    EXPECT_EQ(FText::FromName(FName(TEXT("Shotgun"))).ToString(), TEXT("Shotgun"));
    EXPECT_TRUE(Text.EqualTo(FText::FromString(TEXT("Game Over"))));
    EXPECT_FALSE(Text.EqualTo(FText::FromString(TEXT("GAME OVER"))));
    EXPECT_TRUE(Text.EqualToCaseIgnored(FText::FromString(TEXT("GAME OVER"))));
    EXPECT_EQ(LOCTEXT("Key", "Resume").ToString().ToUtf8(), "Resume");
    EXPECT_EQ(NSLOCTEXT("Menu", "Key", "Quit").ToString().ToUtf8(), "Quit");
    EXPECT_EQ(INVTEXT("x").ToString().ToUtf8(), "x");
}

TEST(FTextTest, NumbersUseTheDefaultCulture)
{
    struct FCase
    {
        FText Actual;
        const char* Expected;
    };
    FNumberFormattingOptions TwoDigits;
    // Equal minimum and maximum fix the fraction length, so 1234.5 gains a zero and prints as
    // 1,234.50. Without options trailing zeros go and three decimals are kept: 2.0 prints as 2,
    // 3.14159 as 3.142.
    TwoDigits.MinimumFractionalDigits = 2;
    TwoDigits.MaximumFractionalDigits = 2;
    FNumberFormattingOptions Padded = FNumberFormattingOptions::DefaultNoGrouping();
    Padded.MinimumIntegralDigits = 3;
    // At three decimals -0.0001 rounds to zero, and the sign must go with it.
    const FCase Cases[] = {
        {FText::AsNumber(0), "0"},
        {FText::AsNumber(999), "999"},
        {FText::AsNumber(1234), "1,234"},
        {FText::AsNumber(-1234567), "-1,234,567"},
        {FText::AsNumber(1234, &FNumberFormattingOptions::DefaultNoGrouping()), "1234"},
        {FText::AsNumber(1.5f), "1.5"},
        {FText::AsNumber(2.0f), "2"},
        {FText::AsNumber(3.14159), "3.142"},
        {FText::AsNumber(0.0625), "0.062"},  // ties to even
        {FText::AsNumber(-0.0001), "0"},
        {FText::AsNumber(1234.5, &TwoDigits), "1,234.50"},
        {FText::AsNumber(7, &Padded), "007"},
        {FText::AsPercent(0.25), "25%"},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(Case.Actual.ToString().ToUtf8(), Case.Expected);
    }
}

TEST(FTextTest, FormatOrderedArguments)
{
    // The backtick escapes the brace after it, so that {0} stays literal. {2} has no matching
    // argument and is left as written, while 1500 is formatted as a number with grouping.
    const FText Result = FText::Format(FText::FromString(TEXT("{0} of {1}: {0} `{0} {2}")), FText::FromString(TEXT("A")), 1500);
    EXPECT_EQ(Result.ToString().ToUtf8(), "A of 1,500: A {0} {2}");
}
