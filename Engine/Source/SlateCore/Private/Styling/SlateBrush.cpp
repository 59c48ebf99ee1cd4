/*
 * Resolves the brush's tint colour against the caller's widget style.
 */
#include "Styling/SlateBrush.h"

#include "Styling/WidgetStyle.h"

FLinearColor FSlateBrush::GetTint(const FWidgetStyle& InWidgetStyle) const
{
    return TintColor.GetColor(InWidgetStyle);
}
