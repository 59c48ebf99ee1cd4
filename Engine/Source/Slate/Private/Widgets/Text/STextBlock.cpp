/*
 * Wraps, measures and paints a block of text, taking font, colour and shadow from the style where
 * no own value is set. Auto wrapping needs a width that is known only after arranging, so OnPaint
 * records it in ArrangedTextWidth and asks for another layout pass, and ComputeDesiredSize then
 * wraps to that width. Both methods must compute wrapping and line height alike, or the text would
 * not fit the space requested for it.
 */
#include "Widgets/Text/STextBlock.h"

#include "Fonts/FontCache.h"
#include "Rendering/DrawElements.h"
#include "Styling/WidgetStyle.h"

#include <cmath>

void STextBlock::Construct(const FArguments& InArgs)
{
    BoundText = InArgs._Text;
    // The style is held by address and read again on later calls, so a style passed in must
    // outlive the block.
    TextStyle = InArgs._TextStyle ? InArgs._TextStyle : &FTextBlockStyle::GetDefault();
    Font = InArgs._Font;
    ColorAndOpacity = InArgs._ColorAndOpacity;
    ShadowOffset = InArgs._ShadowOffset;
    ShadowColorAndOpacity = InArgs._ShadowColorAndOpacity;
    WrapTextAt = InArgs._WrapTextAt;
    AutoWrapText = InArgs._AutoWrapText;
    Margin = InArgs._Margin;
    LineHeightPercentage = InArgs._LineHeightPercentage;
    Justification = InArgs._Justification;
    MinDesiredWidth = InArgs._MinDesiredWidth;
}

FSlateFontInfo STextBlock::GetFont() const
{
    return Font.IsSet() ? Font.Get() : TextStyle->Font;
}

FSlateColor STextBlock::GetColorAndOpacity() const
{
    return ColorAndOpacity.IsSet() ? ColorAndOpacity.Get() : TextStyle->ColorAndOpacity;
}

// With both kinds of wrapping active the narrower width wins: a fixed 300 and an available 200
// give 200. The result is 0 when neither applies.
float STextBlock::WrapWidthFor(float TextWidth) const
{
    const float FixedWrap = WrapTextAt.Get(0.0f);
    const float AutoWrap = AutoWrapText.Get(false) ? TextWidth : 0.0f;
    if (FixedWrap > 0.0f && AutoWrap > 0.0f)
    {
        return FixedWrap < AutoWrap ? FixedWrap : AutoWrap;
    }
    return FixedWrap > 0.0f ? FixedWrap : AutoWrap;
}

FVector2D STextBlock::ComputeDesiredSize(float LayoutScaleMultiplier) const
{
    FSlateFontCache& Cache = FSlateFontCache::Get();
    const FSlateFontInfo FontInfo = GetFont();
    TArray<FString> Lines;
    // Uses the width recorded by the last paint, since the coming one is not decided yet.
    Cache.WrapText(GetText().ToString(), FontInfo, LayoutScaleMultiplier, WrapWidthFor(ArrangedTextWidth), Lines);
    double Width = 0.0;
    for (const FString& Line : Lines)
    {
        const double LineWidth = Cache.Measure(Line, FontInfo, LayoutScaleMultiplier).X;
        Width = LineWidth > Width ? LineWidth : Width;
    }
    const double LineHeight = Cache.GetLineHeight(FontInfo, LayoutScaleMultiplier) * LineHeightPercentage.Get(1.0f);
    const FVector2D Shadow = ShadowOffset.Get(TextStyle->ShadowOffset);
    const double MinWidth = MinDesiredWidth.Get(0.0f);
    const FMargin TextMargin = Margin.Get(FMargin());
    // The minimum applies to the text alone, with shadow and margins added after: text 40, minimum
    // 60, shadow 1 and margins of 5 each side give 71. Absolute values make a shadow to the left
    // or above take up room too.
    return FVector2D((Width > MinWidth ? Width : MinWidth) + std::abs(Shadow.X) + TextMargin.Left + TextMargin.Right,
                     LineHeight * Lines.Num() + std::abs(Shadow.Y) + TextMargin.Top + TextMargin.Bottom);
}

int32 STextBlock::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                          FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
    const FMargin TextMargin = Margin.Get(FMargin());
    const float TextWidth = float(AllottedGeometry.GetLocalSize().X) - TextMargin.Left - TextMargin.Right;
    // The half unit tolerance keeps tiny rounding differences from requesting a new layout on
    // every paint.
    if (AutoWrapText.Get(false) && std::abs(TextWidth - ArrangedTextWidth) > 0.5f)
    {
        // The desired size was measured for another width: lay the frame out again.
        ArrangedTextWidth = TextWidth;
        Args.RequestLayoutPass();
    }

    FSlateFontCache& Cache = FSlateFontCache::Get();
    const FSlateFontInfo FontInfo = GetFont();
    const float Scale = AllottedGeometry.GetScale();
    TArray<FString> Lines;
    Cache.WrapText(GetText().ToString(), FontInfo, Scale, WrapWidthFor(TextWidth), Lines);
    const float LineHeight = Cache.GetLineHeight(FontInfo, Scale) * LineHeightPercentage.Get(1.0f);
    const ETextJustify::Type Justify = Justification.Get(ETextJustify::Left);
    const ESlateDrawEffect Effects = ShouldBeEnabled(bParentEnabled) ? ESlateDrawEffect::None : ESlateDrawEffect::DisabledEffect;
    const FLinearColor Color = GetColorAndOpacity().GetColor(InWidgetStyle) * InWidgetStyle.GetColorAndOpacityTint();
    const FVector2D Shadow = ShadowOffset.Get(TextStyle->ShadowOffset);
    const FLinearColor ShadowColor = ShadowColorAndOpacity.Get(TextStyle->ShadowColorAndOpacity) * InWidgetStyle.GetColorAndOpacityTint();
    // A shadow with no offset would be hidden behind the text and a transparent one would not
    // show, so neither is drawn.
    const bool bDrawShadow = (Shadow.X != 0.0 || Shadow.Y != 0.0) && ShadowColor.A > 0.0f;

    for (int32 Index = 0; Index < Lines.Num(); ++Index)
    {
        const FVector2D Size(Cache.Measure(Lines[Index], FontInfo, Scale).X, LineHeight);
        double X = TextMargin.Left;
        if (Justify == ETextJustify::Center)
        {
            // Centres within the width between the margins: a 50 wide line in 200 starts 75 after
            // the left margin.
            X += (TextWidth - Size.X) * 0.5;
        }
        else if (Justify == ETextJustify::Right)
        {
            X += TextWidth - Size.X;
        }
        const FVector2D Position(X, TextMargin.Top + LineHeight * Index);
        if (bDrawShadow)
        {
            // Shadows stay one layer below the text, so the shadow of one line cannot cover the
            // glyphs of a neighbouring line.
            FSlateDrawElement::MakeText(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(Position + Shadow, Size), Lines[Index],
                                        FontInfo, Effects, ShadowColor);
        }
        FSlateDrawElement::MakeText(OutDrawElements, LayerId + 1, AllottedGeometry.ToPaintGeometry(Position, Size), Lines[Index], FontInfo,
                                    Effects, Color);
    }
    // Returned even when no shadow was drawn, so the layer count does not depend on the style.
    return LayerId + 1;
}
