/*
 * Turns numbers into display text and fills numbered placeholders in patterns. Integers and
 * floating-point values are first split into plain digit strings, then ComposeNumber applies the
 * digit limits, sign and grouping for both. Format arguments become strings when constructed, so
 * FormatOrdered only has to paste them. Comparison works on the stored string alone.
 */
#include "Internationalization/Text.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace
{
// Digits of the integral and fractional parts, already rounded.
FString ComposeNumber(bool bNegative, std::string Integral, std::string Fraction, const FNumberFormattingOptions& Options)
{
    const int32 MinFraction = Options.MinimumFractionalDigits < 0 ? 0 : Options.MinimumFractionalDigits;
    // Trims zeros beyond the minimum, and the next loop pads up to it: "50" becomes "5" with
    // minimum 0, and "5" becomes "500" with minimum 3.
    while (static_cast<int32>(Fraction.size()) > MinFraction && !Fraction.empty() && Fraction.back() == '0')
    {
        Fraction.pop_back();
    }
    while (static_cast<int32>(Fraction.size()) < MinFraction)
    {
        Fraction.push_back('0');
    }
    // Leading zeros of the integral part are not significant.
    const std::size_t FirstDigit = Integral.find_first_not_of('0');
    // A plain "0" becomes empty here; the minimum digit count or the fallbacks further down put a
    // zero back where one is needed.
    Integral = FirstDigit == std::string::npos ? std::string() : Integral.substr(FirstDigit);
    const int32 MinIntegral = Options.MinimumIntegralDigits < 0 ? 0 : Options.MinimumIntegralDigits;
    while (static_cast<int32>(Integral.size()) < MinIntegral)
    {
        Integral.insert(Integral.begin(), '0');
    }
    if (Options.MaximumIntegralDigits >= 0 && static_cast<int32>(Integral.size()) > Options.MaximumIntegralDigits)
    {
        // The low-order digits are kept: 1234 with a maximum of 2 becomes "34".
        Integral = Integral.substr(Integral.size() - static_cast<std::size_t>(Options.MaximumIntegralDigits));
    }

    // Tested on the final digits, so a value that rounds to zero loses its minus: -0.001 at two
    // decimals prints "0", or "+0" with AlwaysSign.
    const bool bZero = Integral.find_first_not_of('0') == std::string::npos && Fraction.find_first_not_of('0') == std::string::npos;
    std::string Out;
    if (bNegative && !bZero)
    {
        Out.push_back('-');
    }
    else if (Options.AlwaysSign)
    {
        Out.push_back('+');
    }
    for (std::size_t i = 0; i < Integral.size(); ++i)
    {
        // A comma goes in when the digits still to come are a multiple of three. For 1234567 that
        // is at i = 1 with six left and at i = 4 with three left, giving 1,234,567.
        if (Options.UseGrouping && i > 0 && (Integral.size() - i) % 3 == 0)
        {
            Out.push_back(',');
        }
        Out.push_back(Integral[i]);
    }
    if (!Fraction.empty())
    {
        // A fraction needs a digit before the point, so 0.5 prints as "0.5" even without required
        // integral digits.
        if (Integral.empty())
        {
            Out.push_back('0');
        }
        Out.push_back('.');
        Out += Fraction;
    }
    // Zero with no required digits has produced at most a sign so far.
    if (Out.empty() || Out == "-" || Out == "+")
    {
        Out.push_back('0');
    }
    return FString(Out);
}

FString FormatInteger(int64 Value, const FNumberFormattingOptions* Options)
{
    const FNumberFormattingOptions& Use = Options ? *Options : FNumberFormattingOptions::DefaultWithGrouping();
    // Negating in unsigned arithmetic also works for the lowest int64, whose magnitude does not
    // fit in int64.
    const uint64 Magnitude = Value < 0 ? static_cast<uint64>(0) - static_cast<uint64>(Value) : static_cast<uint64>(Value);
    return ComposeNumber(Value < 0, std::to_string(Magnitude), std::string(), Use);
}

FString FormatFloating(double Value, const FNumberFormattingOptions* Options)
{
    const FNumberFormattingOptions& Use = Options ? *Options : FNumberFormattingOptions::DefaultWithGrouping();
    if (std::isnan(Value))
    {
        return FString(TEXT("NaN"));
    }
    if (std::isinf(Value))
    {
        return FString(Value < 0 ? TEXT("-Infinity") : TEXT("Infinity"));
    }
    int32 MaxFraction = Use.MaximumFractionalDigits < 0 ? 0 : Use.MaximumFractionalDigits;
    // The cap keeps the text within Buffer: the largest double has 309 integral digits, and with
    // the point, 30 decimals and the terminator that makes 341 characters.
    MaxFraction = MaxFraction > 30 ? 30 : MaxFraction;
    // printf rounds the exact binary value to nearest, ties to even.
    char Buffer[400];
    // The sign is left out here and passed on separately, so ComposeNumber sees digits only.
    // 1234.5678 at three decimals gives "1234" and "568".
    std::snprintf(Buffer, sizeof(Buffer), "%.*f", MaxFraction, std::fabs(Value));
    const std::string Digits(Buffer);
    const std::size_t Dot = Digits.find('.');
    const std::string Integral = Digits.substr(0, Dot);
    const std::string Fraction = Dot == std::string::npos ? std::string() : Digits.substr(Dot + 1);
    // signbit is also true for negative zero, whose minus ComposeNumber then drops.
    return ComposeNumber(std::signbit(Value), Integral, Fraction, Use);
}
}

const FNumberFormattingOptions& FNumberFormattingOptions::DefaultWithGrouping()
{
    // Built on first use and kept for the program's life, so callers may hold on to the reference.
    static const FNumberFormattingOptions Options;
    return Options;
}

const FNumberFormattingOptions& FNumberFormattingOptions::DefaultNoGrouping()
{
    static const FNumberFormattingOptions Options = FNumberFormattingOptions().SetUseGrouping(false);
    return Options;
}

FFormatArgumentValue::FFormatArgumentValue(const FText& Value) : Formatted(Value.ToString()) {}
FFormatArgumentValue::FFormatArgumentValue(int32 Value) : Formatted(FText::AsNumber(Value).ToString()) {}
FFormatArgumentValue::FFormatArgumentValue(int64 Value) : Formatted(FText::AsNumber(Value).ToString()) {}
FFormatArgumentValue::FFormatArgumentValue(uint32 Value) : Formatted(FText::AsNumber(Value).ToString()) {}
FFormatArgumentValue::FFormatArgumentValue(float Value) : Formatted(FText::AsNumber(Value).ToString()) {}
FFormatArgumentValue::FFormatArgumentValue(double Value) : Formatted(FText::AsNumber(Value).ToString()) {}

FText FText::FromString(const FString& String)
{
    FText Result;
    Result.Text = String;
    return Result;
}

FText FText::FromString(FString&& String)
{
    FText Result;
    Result.Text = MoveTemp(String);
    return Result;
}

const FText& FText::GetEmpty()
{
    static const FText Empty;
    return Empty;
}

FText FText::AsNumber(int32 Value, const FNumberFormattingOptions* Options) { return FromString(FormatInteger(Value, Options)); }
FText FText::AsNumber(int64 Value, const FNumberFormattingOptions* Options) { return FromString(FormatInteger(Value, Options)); }
// Every uint32 fits in the int64 that FormatInteger takes, so large values stay positive.
FText FText::AsNumber(uint32 Value, const FNumberFormattingOptions* Options) { return FromString(FormatInteger(Value, Options)); }
FText FText::AsNumber(float Value, const FNumberFormattingOptions* Options) { return FromString(FormatFloating(Value, Options)); }
FText FText::AsNumber(double Value, const FNumberFormattingOptions* Options) { return FromString(FormatFloating(Value, Options)); }

// Scales by 100 before rounding, so 0.256 prints as "26%" by default. Options from the caller
// replace the default entirely, including its limit of no decimals.
FText FText::AsPercent(double Value, const FNumberFormattingOptions* Options)
{
    static const FNumberFormattingOptions PercentDefault = FNumberFormattingOptions().SetMaximumFractionalDigits(0);
    return FromString(FormatFloating(Value * 100.0, Options ? Options : &PercentDefault) + TEXT("%"));
}

// Copies the pattern in one pass and replaces {N} with argument N, counted from 0: "{0} of {1}"
// with 3 and 10 gives "3 of 10". Inserted text is not scanned again, so braces inside an argument
// stay as they are.
FText FText::FormatOrdered(const FText& Pattern, const FFormatArgumentValue* Args, int32 NumArgs)
{
    const FString& Source = Pattern.Text;
    FString Out;
    const int32 Length = Source.Len();
    for (int32 i = 0; i < Length; ++i)
    {
        const TCHAR Char = Source[i];
        // A backtick makes the next character literal, so "`{0}" prints "{0}". One at the very end
        // has nothing to escape and is printed itself.
        if (Char == u'`' && i + 1 < Length)
        {
            Out.AppendChar(Source[++i]);
            continue;
        }
        if (Char == u'{')
        {
            int32 End = i + 1;
            while (End < Length && FChar::IsDigit(Source[End]))
            {
                ++End;
            }
            // At least one digit and a closing brace are required; "{}" and "{name}" are copied as
            // ordinary text.
            if (End > i + 1 && End < Length && Source[End] == u'}')
            {
                const int32 ArgIndex = _wtoi(*Source.Mid(i + 1, End - i - 1));
                // An index without an argument falls through, so the placeholder stays visible in
                // the output.
                if (ArgIndex >= 0 && ArgIndex < NumArgs)
                {
                    Out += Args[ArgIndex].ToFormattedString();
                    // Stops on the closing brace; the loop's own increment steps past it.
                    i = End;
                    continue;
                }
            }
        }
        Out.AppendChar(Char);
    }
    return FromString(MoveTemp(Out));
}

// An empty text also returns true, since the loop finds nothing to reject.
bool FText::IsEmptyOrWhitespace() const
{
    for (const TCHAR Char : Text)
    {
        if (!FChar::IsWhitespace(Char))
        {
            return false;
        }
    }
    return true;
}

bool FText::EqualTo(const FText& Other, ETextComparisonLevel Level) const
{
    return CompareTo(Other, Level) == 0;
}

int32 FText::CompareTo(const FText& Other, ETextComparisonLevel Level) const
{
    // Primary and Secondary ignore case and the remaining levels respect it; EqualTo follows the
    // same rule through this method.
    const bool bIgnoreCase = Level == ETextComparisonLevel::Primary || Level == ETextComparisonLevel::Secondary;
    return Text.Compare(Other.Text, bIgnoreCase ? ESearchCase::IgnoreCase : ESearchCase::CaseSensitive);
}
