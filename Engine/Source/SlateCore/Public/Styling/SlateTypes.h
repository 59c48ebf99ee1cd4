/*
 * Defines one plain record of brushes, colours, paddings and sizes per kind of widget, each
 * deriving from FSlateWidgetStyle so that a style set can store and look it up by name. Two macros
 * generate the shared parts: the type's identity and default, and each property with its chained
 * setter. The constructors set just the values whose own default would not do; the rest keep the
 * defaults of their types, which for a brush is a white 32 by 32 Image.
 */
#pragma once

// The widget styles of the core style set.
#include "Brushes/SlateColorBrush.h"
#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"
#include "Layout/Margin.h"
#include "Styling/SlateBrush.h"
#include "Styling/SlateColor.h"
#include "Styling/SlateWidgetStyle.h"

// Gives a style type what ISlateStyle::GetWidgetStyle needs: TypeName to ask for the right type,
// and GetDefault to fall back on when the lookup finds nothing. Both statics are only declared
// here, so each style type also needs their definitions in one source file.
#define ZD_SLATE_STYLE_TYPE(StyleType)                                       \
    static const FName TypeName;                                             \
    const FName GetTypeName() const override { return TypeName; }            \
    static const StyleType& GetDefault();

// Declares a public member and a setter that copies the value in and returns the style itself, so
// calls chain as in FButtonStyle().SetNormal(A).SetPressed(B). StyleType must be the enclosing
// struct, because the setter returns *this. A property type with a bare comma, such as a
// two-argument template, needs an alias first, since the macro would split it.
#define ZD_SLATE_STYLE_PROPERTY(StyleType, PropertyType, Property) \
    PropertyType Property;                                         \
    StyleType& Set##Property(const PropertyType& InValue)          \
    {                                                              \
        Property = InValue;                                        \
        return *this;                                              \
    }

// Text starts in Regular at size 9 and in the inherited foreground colour. The shadow colour
// starts as opaque black while its offset is zero.
struct FTextBlockStyle : public FSlateWidgetStyle
{
    ZD_SLATE_STYLE_TYPE(FTextBlockStyle)
    ZD_SLATE_STYLE_PROPERTY(FTextBlockStyle, FSlateFontInfo, Font)
    ZD_SLATE_STYLE_PROPERTY(FTextBlockStyle, FSlateColor, ColorAndOpacity)
    ZD_SLATE_STYLE_PROPERTY(FTextBlockStyle, FVector2D, ShadowOffset)
    ZD_SLATE_STYLE_PROPERTY(FTextBlockStyle, FLinearColor, ShadowColorAndOpacity)

    FTextBlockStyle()
        : Font(FName(TEXT("Regular")), 9.0f), ColorAndOpacity(FSlateColor::UseForeground()), ShadowOffset(FVector2D::ZeroVector),
          ShadowColorAndOpacity(FLinearColor(0.0f, 0.0f, 0.0f, 1.0f))
    {
    }
};

// One brush and one foreground colour for each of four states. The brushes are set to
// FSlateNoResource on purpose: a default FSlateBrush is a white Image and would fill the button.
// Storing the derived brush in a plain FSlateBrush loses nothing, as it adds no fields. The two
// paddings keep FMargin's own default.
struct FButtonStyle : public FSlateWidgetStyle
{
    ZD_SLATE_STYLE_TYPE(FButtonStyle)
    ZD_SLATE_STYLE_PROPERTY(FButtonStyle, FSlateBrush, Normal)
    ZD_SLATE_STYLE_PROPERTY(FButtonStyle, FSlateBrush, Hovered)
    ZD_SLATE_STYLE_PROPERTY(FButtonStyle, FSlateBrush, Pressed)
    ZD_SLATE_STYLE_PROPERTY(FButtonStyle, FSlateBrush, Disabled)
    ZD_SLATE_STYLE_PROPERTY(FButtonStyle, FMargin, NormalPadding)
    ZD_SLATE_STYLE_PROPERTY(FButtonStyle, FMargin, PressedPadding)
    ZD_SLATE_STYLE_PROPERTY(FButtonStyle, FSlateColor, NormalForeground)
    ZD_SLATE_STYLE_PROPERTY(FButtonStyle, FSlateColor, HoveredForeground)
    ZD_SLATE_STYLE_PROPERTY(FButtonStyle, FSlateColor, PressedForeground)
    ZD_SLATE_STYLE_PROPERTY(FButtonStyle, FSlateColor, DisabledForeground)

    FButtonStyle()
        : Normal(FSlateNoResource()), Hovered(FSlateNoResource()), Pressed(FSlateNoResource()), Disabled(FSlateNoResource()),
          NormalForeground(FSlateColor::UseForeground()), HoveredForeground(FSlateColor::UseForeground()),
          PressedForeground(FSlateColor::UseForeground()), DisabledForeground(FSlateColor::UseForeground())
    {
    }
};

// The brushes keep the default white Image look. BarThickness has to be set in the constructor,
// because a bare float member would otherwise hold an indeterminate value.
struct FSliderStyle : public FSlateWidgetStyle
{
    ZD_SLATE_STYLE_TYPE(FSliderStyle)
    // Drawn in white and tinted by the slider's bar and handle colours.
    ZD_SLATE_STYLE_PROPERTY(FSliderStyle, FSlateBrush, NormalBarImage)
    ZD_SLATE_STYLE_PROPERTY(FSliderStyle, FSlateBrush, HoveredBarImage)
    ZD_SLATE_STYLE_PROPERTY(FSliderStyle, FSlateBrush, DisabledBarImage)
    ZD_SLATE_STYLE_PROPERTY(FSliderStyle, FSlateBrush, NormalThumbImage)
    ZD_SLATE_STYLE_PROPERTY(FSliderStyle, FSlateBrush, HoveredThumbImage)
    ZD_SLATE_STYLE_PROPERTY(FSliderStyle, FSlateBrush, DisabledThumbImage)
    ZD_SLATE_STYLE_PROPERTY(FSliderStyle, float, BarThickness)

    FSliderStyle() : BarThickness(2.0f) {}
};

// A style that leaves BackgroundImage alone gets a 32 by 32 box, the default ImageSize of a brush.
struct FCheckBoxStyle : public FSlateWidgetStyle
{
    ZD_SLATE_STYLE_TYPE(FCheckBoxStyle)
    // The box (its ImageSize is the box size), its frame, and the mark shown when checked.
    ZD_SLATE_STYLE_PROPERTY(FCheckBoxStyle, FSlateBrush, BackgroundImage)
    ZD_SLATE_STYLE_PROPERTY(FCheckBoxStyle, FSlateBrush, BackgroundHoveredImage)
    ZD_SLATE_STYLE_PROPERTY(FCheckBoxStyle, FSlateBrush, BorderImage)
    ZD_SLATE_STYLE_PROPERTY(FCheckBoxStyle, FSlateBrush, CheckedImage)
    ZD_SLATE_STYLE_PROPERTY(FCheckBoxStyle, FSlateBrush, UndeterminedImage)
    // Around the content beside the box.
    ZD_SLATE_STYLE_PROPERTY(FCheckBoxStyle, FMargin, Padding)
    ZD_SLATE_STYLE_PROPERTY(FCheckBoxStyle, FSlateColor, ForegroundColor)

    FCheckBoxStyle() : ForegroundColor(FSlateColor::UseForeground()) {}
};

// Apart from the font, everything keeps its type's default. The colours therefore start as
// specified opaque white, not as the inherited foreground that the text and button styles start
// with.
struct FEditableTextBoxStyle : public FSlateWidgetStyle
{
    ZD_SLATE_STYLE_TYPE(FEditableTextBoxStyle)
    ZD_SLATE_STYLE_PROPERTY(FEditableTextBoxStyle, FSlateBrush, BackgroundImageNormal)
    ZD_SLATE_STYLE_PROPERTY(FEditableTextBoxStyle, FSlateBrush, BackgroundImageHovered)
    ZD_SLATE_STYLE_PROPERTY(FEditableTextBoxStyle, FSlateBrush, BackgroundImageFocused)
    ZD_SLATE_STYLE_PROPERTY(FEditableTextBoxStyle, FSlateBrush, BackgroundImageReadOnly)
    ZD_SLATE_STYLE_PROPERTY(FEditableTextBoxStyle, FSlateBrush, BorderImageNormal)
    ZD_SLATE_STYLE_PROPERTY(FEditableTextBoxStyle, FSlateBrush, BorderImageFocused)
    ZD_SLATE_STYLE_PROPERTY(FEditableTextBoxStyle, FSlateBrush, CaretImage)
    ZD_SLATE_STYLE_PROPERTY(FEditableTextBoxStyle, FMargin, Padding)
    ZD_SLATE_STYLE_PROPERTY(FEditableTextBoxStyle, FSlateFontInfo, Font)
    ZD_SLATE_STYLE_PROPERTY(FEditableTextBoxStyle, FSlateColor, ForegroundColor)
    ZD_SLATE_STYLE_PROPERTY(FEditableTextBoxStyle, FSlateColor, BackgroundColor)
    ZD_SLATE_STYLE_PROPERTY(FEditableTextBoxStyle, FSlateColor, ReadOnlyForegroundColor)
    ZD_SLATE_STYLE_PROPERTY(FEditableTextBoxStyle, FSlateColor, HintTextColor)

    FEditableTextBoxStyle() : Font(FName(TEXT("Regular")), 9.0f) {}
};

// Thickness is a bare float, so the constructor must give it a value.
struct FScrollBarStyle : public FSlateWidgetStyle
{
    ZD_SLATE_STYLE_TYPE(FScrollBarStyle)
    ZD_SLATE_STYLE_PROPERTY(FScrollBarStyle, FSlateBrush, VerticalBackgroundImage)
    ZD_SLATE_STYLE_PROPERTY(FScrollBarStyle, FSlateBrush, NormalThumbImage)
    ZD_SLATE_STYLE_PROPERTY(FScrollBarStyle, float, Thickness)

    FScrollBarStyle() : Thickness(6.0f) {}
};

// Holds its own full copy of the bar style, so a later change to the FScrollBarStyle it was set
// from has no effect here. With the default wheel amount, three notches make 96 units.
struct FScrollBoxStyle : public FSlateWidgetStyle
{
    ZD_SLATE_STYLE_TYPE(FScrollBoxStyle)
    ZD_SLATE_STYLE_PROPERTY(FScrollBoxStyle, FScrollBarStyle, BarStyle)
    // Units scrolled per wheel notch.
    ZD_SLATE_STYLE_PROPERTY(FScrollBoxStyle, float, WheelScrollAmount)

    FScrollBoxStyle() : WheelScrollAmount(32.0f) {}
};
