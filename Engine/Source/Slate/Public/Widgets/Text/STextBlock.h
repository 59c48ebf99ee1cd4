/*
 * Declares a leaf widget that keeps its text, look and wrapping settings as attributes, each
 * holding either a value or a getter that is asked when the attribute is read. Construct takes the
 * declared arguments, and the setters replace single attributes later. Measuring and painting are
 * linked through ArrangedTextWidth: painting records the room inside the margin, and auto-wrapping
 * measures with that width. The height of auto-wrapped text therefore depends on an earlier paint.
 */
#pragma once

// Text in one font and colour. Line breaks in the text start new lines; with AutoWrapText
// it also wraps at the width it is given (settled within the frame it first appears in).
#include "Fonts/SlateFontInfo.h"
#include "Internationalization/Text.h"
#include "Layout/Margin.h"
#include "Styling/SlateColor.h"
#include "Styling/SlateTypes.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SLeafWidget.h"

class STextBlock : public SLeafWidget
{
public:
    // Font, ColorAndOpacity, ShadowOffset and ShadowColorAndOpacity get no default here, so they
    // stay unset unless the caller supplies them, whereas TextStyle starts at the default style.
    SLATE_BEGIN_ARGS(STextBlock)
        : _TextStyle(&FTextBlockStyle::GetDefault()), _WrapTextAt(0.0f), _AutoWrapText(false), _Margin(FMargin()),
          _LineHeightPercentage(1.0f), _Justification(ETextJustify::Left), _MinDesiredWidth(0.0f)
    {
    }
    SLATE_ATTRIBUTE(FText, Text)
    SLATE_STYLE_ARGUMENT(FTextBlockStyle, TextStyle)
    SLATE_ATTRIBUTE(FSlateFontInfo, Font)
    SLATE_ATTRIBUTE(FSlateColor, ColorAndOpacity)
    SLATE_ATTRIBUTE(FVector2D, ShadowOffset)
    SLATE_ATTRIBUTE(FLinearColor, ShadowColorAndOpacity)
    SLATE_ATTRIBUTE(float, WrapTextAt)
    SLATE_ATTRIBUTE(bool, AutoWrapText)
    SLATE_ATTRIBUTE(FMargin, Margin)
    SLATE_ATTRIBUTE(float, LineHeightPercentage)
    SLATE_ATTRIBUTE(ETextJustify::Type, Justification)
    SLATE_ATTRIBUTE(float, MinDesiredWidth)
    SLATE_END_ARGS()

    void Construct(const FArguments& InArgs);

    // Yields empty text while nothing is set. The result is a reference, so copy it if it is
    // needed after the next SetText.
    const FText& GetText() const { return BoundText.Get(FText::GetEmpty()); }
    // Like the setters below, this just swaps the attribute. It neither measures nor resets
    // ArrangedTextWidth, so the recorded width stays until a paint replaces it.
    void SetText(const TAttribute<FText>& InText) { BoundText = InText; }
    void SetFont(const TAttribute<FSlateFontInfo>& InFont) { Font = InFont; }
    void SetColorAndOpacity(const TAttribute<FSlateColor>& InColorAndOpacity) { ColorAndOpacity = InColorAndOpacity; }
    void SetShadowOffset(const TAttribute<FVector2D>& InShadowOffset) { ShadowOffset = InShadowOffset; }
    void SetShadowColorAndOpacity(const TAttribute<FLinearColor>& InShadowColor) { ShadowColorAndOpacity = InShadowColor; }
    void SetAutoWrapText(const TAttribute<bool>& InAutoWrapText) { AutoWrapText = InAutoWrapText; }
    void SetWrapTextAt(const TAttribute<float>& InWrapTextAt) { WrapTextAt = InWrapTextAt; }
    void SetJustification(const TAttribute<ETextJustify::Type>& InJustification) { Justification = InJustification; }
    void SetMargin(const TAttribute<FMargin>& InMargin) { Margin = InMargin; }

    FSlateFontInfo GetFont() const;
    FSlateColor GetColorAndOpacity() const;

protected:
    // Const like OnPaint, which is why the width passed from one to the other lives in a mutable
    // member.
    FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override;

private:
    // The width text wraps at when given TextWidth of room (0: no wrapping).
    float WrapWidthFor(float TextWidth) const;

    TAttribute<FText> BoundText;
    // A plain pointer that does not keep the style alive, so the style must outlive this widget.
    const FTextBlockStyle* TextStyle = nullptr;
    TAttribute<FSlateFontInfo> Font;
    TAttribute<FSlateColor> ColorAndOpacity;
    TAttribute<FVector2D> ShadowOffset;
    TAttribute<FLinearColor> ShadowColorAndOpacity;
    TAttribute<float> WrapTextAt;
    TAttribute<bool> AutoWrapText;
    TAttribute<FMargin> Margin;
    TAttribute<float> LineHeightPercentage;
    TAttribute<ETextJustify::Type> Justification;
    TAttribute<float> MinDesiredWidth;
    // The room (inside the margin) the text was last painted in; auto-wrapping measures with it.
    mutable float ArrangedTextWidth = 0.0f;
};
