/*
 * Pairs a linear colour with a rule that says whether that colour counts or a colour of the
 * inherited style is used instead. The rule is stored when the value is made and resolved when
 * GetColor is given a style, so one FSlateColor can give different results under different
 * parents.
 */
#pragma once

// A colour given outright, or "use the foreground colour" inherited from the parent widgets.
#include "CoreMinimal.h"
#include "Math/Color.h"

class FWidgetStyle;

enum class ESlateColorStylingMode : uint8
{
    UseColor_Specified,
    UseColor_Foreground,
    UseColor_Foreground_Subdued,
};

struct FSlateColor
{
    FSlateColor() : SpecifiedColor(FLinearColor(1.0f, 1.0f, 1.0f, 1.0f)), ColorUseRule(ESlateColorStylingMode::UseColor_Specified) {}
    FSlateColor(const FLinearColor& InColor) : SpecifiedColor(InColor), ColorUseRule(ESlateColorStylingMode::UseColor_Specified) {}

    static FSlateColor UseForeground() { return FSlateColor(ESlateColorStylingMode::UseColor_Foreground); }
    static FSlateColor UseSubduedForeground() { return FSlateColor(ESlateColorStylingMode::UseColor_Foreground_Subdued); }

    // The colour this resolves to under the given inherited style.
    FLinearColor GetColor(const FWidgetStyle& InWidgetStyle) const;
    const FLinearColor& GetSpecifiedColor() const { return SpecifiedColor; }
    bool IsColorSpecified() const { return ColorUseRule == ESlateColorStylingMode::UseColor_Specified; }

    bool operator==(const FSlateColor& Other) const
    {
        // Under a foreground rule the stored colour is left out of the comparison, because
        // GetColor does not read it then. Specified colours must match exactly in all four
        // channels, with no tolerance.
        return ColorUseRule == Other.ColorUseRule && (ColorUseRule != ESlateColorStylingMode::UseColor_Specified ||
                                                      (SpecifiedColor.R == Other.SpecifiedColor.R && SpecifiedColor.G == Other.SpecifiedColor.G &&
                                                       SpecifiedColor.B == Other.SpecifiedColor.B && SpecifiedColor.A == Other.SpecifiedColor.A));
    }

private:
    // White is a filler here: GetSpecifiedColor still returns it for a foreground colour, so check
    // IsColorSpecified first.
    explicit FSlateColor(ESlateColorStylingMode InRule) : SpecifiedColor(FLinearColor(1.0f, 1.0f, 1.0f, 1.0f)), ColorUseRule(InRule) {}

    FLinearColor SpecifiedColor;
    ESlateColorStylingMode ColorUseRule;
};
