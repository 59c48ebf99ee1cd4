/*
 * Carries the tint and foreground colours down the widget tree and resolves FSlateColor values
 * against them. Both setters change the object in place and return it for chaining, so a parent
 * that needs its own values afterwards must work on a copy.
 */
#pragma once

// What a parent hands its children while painting: the accumulated colour-and-opacity tint
// and the foreground colour that "use foreground" colours resolve to.
#include "CoreMinimal.h"
#include "Math/Color.h"
#include "Styling/SlateColor.h"

class FWidgetStyle
{
public:
    FWidgetStyle() = default;

    FWidgetStyle& BlendColorAndOpacityTint(const FLinearColor& InTint)
    {
        // Tints multiply channel by channel: opacity 0.5 inside opacity 0.5 gives 0.25.
        ColorAndOpacityTint = ColorAndOpacityTint * InTint;
        return *this;
    }

    FWidgetStyle& SetForegroundColor(const FSlateColor& InForeground)
    {
        // Resolved against the current colours before they are overwritten, so passing
        // UseForeground changes nothing. Passing the subdued colour compounds: alpha 1 becomes
        // 0.6, and the new subdued alpha 0.36.
        ForegroundColor = InForeground.GetColor(*this);
        SubduedForegroundColor = FLinearColor(ForegroundColor.R, ForegroundColor.G, ForegroundColor.B, ForegroundColor.A * 0.6f);
        return *this;
    }

    const FLinearColor& GetColorAndOpacityTint() const { return ColorAndOpacityTint; }
    const FLinearColor& GetForegroundColor() const { return ForegroundColor; }
    const FLinearColor& GetSubduedForegroundColor() const { return SubduedForegroundColor; }

private:
    FLinearColor ColorAndOpacityTint = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
    FLinearColor ForegroundColor = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
    FLinearColor SubduedForegroundColor = FLinearColor(1.0f, 1.0f, 1.0f, 0.6f);
};

// Defined here because it needs the full FWidgetStyle, which SlateColor.h only forward-declares;
// code that calls GetColor must include this header.
inline FLinearColor FSlateColor::GetColor(const FWidgetStyle& InWidgetStyle) const
{
    switch (ColorUseRule)
    {
    case ESlateColorStylingMode::UseColor_Foreground:
        return InWidgetStyle.GetForegroundColor();
    case ESlateColorStylingMode::UseColor_Foreground_Subdued:
        return InWidgetStyle.GetSubduedForegroundColor();
    default:
        return SpecifiedColor;
    }
}
