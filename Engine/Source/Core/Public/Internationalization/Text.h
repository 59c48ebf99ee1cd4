/*
 * Holds display text as a plain string and turns numbers and patterns into such text. Strings come
 * in through the static factories, and numbers pass through AsNumber or through the constructors
 * of the format argument type. Format packs its arguments into an array and hands it to
 * FormatOrdered, which works from a pointer and a count. Comparisons go through CompareTo and
 * EqualTo with a level that decides how much detail counts. Case changes and trimming build a new
 * text and leave the source untouched.
 */
#pragma once

// FText: display text. There is one culture, so it wraps an FString; numbers are formatted
// the way the engine's default (English) culture does: grouping commas, at most three
// fractional digits, ties to even.
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "UObject/NameTypes.h"

// Default is zero and the named strengths follow from loosest to strictest, so their order carries
// meaning. The case-ignoring helpers of FText pass Secondary, the last strength before case starts
// to count.
enum class ETextComparisonLevel : uint8
{
    Default,
    Primary,
    Secondary,
    Tertiary,
    Quaternary,
    Quinary,
};

struct FNumberFormattingOptions
{
    bool AlwaysSign = false;
    bool UseGrouping = true;
    int32 MinimumIntegralDigits = 1;
    int32 MaximumIntegralDigits = 324;
    int32 MinimumFractionalDigits = 0;
    int32 MaximumFractionalDigits = 3;

    // The setters return the object itself, so options can be built in one expression, such as
    // FNumberFormattingOptions().SetUseGrouping(false).SetMaximumFractionalDigits(1).
    FNumberFormattingOptions& SetAlwaysSign(bool bValue) { AlwaysSign = bValue; return *this; }
    FNumberFormattingOptions& SetUseGrouping(bool bValue) { UseGrouping = bValue; return *this; }
    FNumberFormattingOptions& SetMinimumIntegralDigits(int32 Value) { MinimumIntegralDigits = Value; return *this; }
    FNumberFormattingOptions& SetMaximumIntegralDigits(int32 Value) { MaximumIntegralDigits = Value; return *this; }
    FNumberFormattingOptions& SetMinimumFractionalDigits(int32 Value) { MinimumFractionalDigits = Value; return *this; }
    FNumberFormattingOptions& SetMaximumFractionalDigits(int32 Value) { MaximumFractionalDigits = Value; return *this; }

    // Both presets are handed out by const reference; copy one before changing a setting.
    static const FNumberFormattingOptions& DefaultWithGrouping();
    static const FNumberFormattingOptions& DefaultNoGrouping();
};

class FText;

// An argument of FText::Format: text or a number.
struct FFormatArgumentValue
{
    // The constructors are left implicit and cover text plus five number types. Smaller integers
    // and bool promote to int32, while a uint64 matches no overload better than the others and
    // needs a cast at the call.
    FFormatArgumentValue(const FText& Value);
    FFormatArgumentValue(int32 Value);
    FFormatArgumentValue(int64 Value);
    FFormatArgumentValue(uint32 Value);
    FFormatArgumentValue(float Value);
    FFormatArgumentValue(double Value);
    FString ToFormattedString() const { return Formatted; }

private:
    // The finished text of the argument. It is the sole state, so a number's type and value are
    // gone once construction ends, and formatting options cannot be applied later.
    FString Formatted;
};

class FText
{
public:
    FText() = default;

    static FText FromString(const FString& String);
    // Chosen for temporaries, such as the results of Text.ToUpper() and the trim calls below.
    static FText FromString(FString&& String);
    static FText FromName(const FName& Name) { return FromString(Name.ToString()); }
    static FText AsCultureInvariant(const FString& String) { return FromString(String); }
    static FText AsCultureInvariant(FString&& String) { return FromString(MoveTemp(String)); }
    static const FText& GetEmpty();

    // The overloads take the same five number types as FFormatArgumentValue. Options is a pointer
    // so that it can be left out.
    static FText AsNumber(int32 Value, const FNumberFormattingOptions* Options = nullptr);
    static FText AsNumber(int64 Value, const FNumberFormattingOptions* Options = nullptr);
    static FText AsNumber(uint32 Value, const FNumberFormattingOptions* Options = nullptr);
    static FText AsNumber(float Value, const FNumberFormattingOptions* Options = nullptr);
    static FText AsNumber(double Value, const FNumberFormattingOptions* Options = nullptr);
    // Value 0.25 gives "25%".
    static FText AsPercent(double Value, const FNumberFormattingOptions* Options = nullptr);

    // "{0} of {1}": each {N} becomes argument N; "`{" escapes a brace.
    template <typename... ArgTypes>
    static FText Format(const FText& Pattern, ArgTypes&&... Args)
    {
        // Braced initialisation runs left to right, so Values[N] is the argument that {N} refers
        // to. With the pattern "{0} of {1}" and the arguments 3 and 10, Values holds "3" and "10"
        // and the result is "3 of 10". The array lives on the stack and lasts just for the call
        // below.
        const FFormatArgumentValue Values[] = {FFormatArgumentValue(Args)...};
        return FormatOrdered(Pattern, Values, static_cast<int32>(sizeof...(ArgTypes)));
    }
    // Needed as its own overload because the template would declare an array of zero length, which
    // C++ does not allow. Overload resolution prefers this non-template when there are no
    // arguments.
    static FText Format(const FText& Pattern) { return FormatOrdered(Pattern, nullptr, 0); }
    // Args must point to at least NumArgs elements; it is null when NumArgs is 0, as in the
    // overload above.
    static FText FormatOrdered(const FText& Pattern, const FFormatArgumentValue* Args, int32 NumArgs);

    // Returns a reference into this object, so it must not outlive the text; BuildSourceString
    // returns a copy instead.
    const FString& ToString() const { return Text; }
    FString BuildSourceString() const { return Text; }
    bool IsEmpty() const { return Text.IsEmpty(); }
    bool IsEmptyOrWhitespace() const;
    bool IsNumeric() const { return Text.IsNumeric(); }
    bool IsTransient() const { return false; }
    bool IsCultureInvariant() const { return true; }
    // An exact, case-sensitive match of the strings, with no comparison level involved.
    bool IdenticalTo(const FText& Other) const { return Text.Equals(Other.Text, ESearchCase::CaseSensitive); }
    // Case matters from the tertiary level on, as in the engine's default comparison.
    bool EqualTo(const FText& Other, ETextComparisonLevel Level = ETextComparisonLevel::Default) const;
    bool EqualToCaseIgnored(const FText& Other) const { return EqualTo(Other, ETextComparisonLevel::Secondary); }
    int32 CompareTo(const FText& Other, ETextComparisonLevel Level = ETextComparisonLevel::Default) const;
    int32 CompareToCaseIgnored(const FText& Other) const { return CompareTo(Other, ETextComparisonLevel::Secondary); }

    FText ToUpper() const { return FromString(Text.ToUpper()); }
    FText ToLower() const { return FromString(Text.ToLower()); }
    static FText TrimPrecedingAndTrailing(const FText& InText) { return FromString(InText.Text.TrimStartAndEnd()); }
    static FText TrimPreceding(const FText& InText) { return FromString(InText.Text.TrimStart()); }
    static FText TrimTrailing(const FText& InText) { return FromString(InText.Text.TrimEnd()); }

private:
    FString Text;
};

inline FString LexToString(const FText& Text) { return Text.ToString(); }

// The key and namespace do not appear in the expansions, so they have no effect at run time and
// repeated keys cannot clash. The text must be a string literal because TEXT is applied to it, and
// a new FString is built on each evaluation.
#define LOCTEXT(InKey, InTextLiteral) FText::FromString(FString(TEXT(InTextLiteral)))
#define NSLOCTEXT(InNamespace, InKey, InTextLiteral) FText::FromString(FString(TEXT(InTextLiteral)))
#define INVTEXT(InTextLiteral) FText::AsCultureInvariant(FString(TEXT(InTextLiteral)))
