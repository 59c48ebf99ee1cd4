/*
 * Adds a painted background to a single-child widget. Padding, alignment and content live in the
 * inherited ChildSlot, and the setters forward to it, while the brush and its tint are attributes
 * of the border itself. Only painting is overridden here; the desired size comes from the base
 * class.
 */
#pragma once

// A brush drawn behind one padded, aligned child. The brush is tinted by the background
// colour, so one white brush can carry every fill.
#include "Layout/Margin.h"
#include "Styling/SlateBrush.h"
#include "Styling/SlateColor.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

class SBorder : public SCompoundWidget
{
public:
    // FMargin(2) puts 2 units on all four sides, so even a border with default arguments insets
    // its child. The white colours are neutral as tints and leave the brush as drawn.
    SLATE_BEGIN_ARGS(SBorder)
        : _HAlign(HAlign_Fill), _VAlign(VAlign_Fill), _Padding(FMargin(2.0f)), _BorderImage(DefaultBorderImage()),
          _ColorAndOpacity(FLinearColor(1.0f, 1.0f, 1.0f, 1.0f)), _BorderBackgroundColor(FLinearColor(1.0f, 1.0f, 1.0f, 1.0f)),
          _ForegroundColor(FSlateColor::UseForeground()), _ShowEffectWhenDisabled(true)
    {
    }
    SLATE_DEFAULT_SLOT(FArguments, Content)
    SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
    SLATE_ARGUMENT(EVerticalAlignment, VAlign)
    SLATE_ATTRIBUTE(FMargin, Padding)
    SLATE_MARGIN_OVERLOADS(Padding)
    SLATE_ATTRIBUTE(const FSlateBrush*, BorderImage)
    SLATE_ATTRIBUTE(FLinearColor, ColorAndOpacity)
    SLATE_ATTRIBUTE(FSlateColor, BorderBackgroundColor)
    SLATE_ATTRIBUTE(FSlateColor, ForegroundColor)
    SLATE_ARGUMENT(bool, ShowEffectWhenDisabled)
    SLATE_END_ARGS()

    void Construct(const FArguments& InArgs);

    void SetContent(TSharedRef<SWidget> InContent);
    // Returns a reference to the slot's own pointer, not a copy. Take a copy to keep the child
    // beyond a later SetContent or ClearContent.
    const TSharedRef<SWidget>& GetContent() const { return ChildSlot.GetWidget(); }
    void ClearContent() { ChildSlot.DetachWidget(); }

    void SetBorderImage(const TAttribute<const FSlateBrush*>& InBorderImage) { BorderImage = InBorderImage; }
    void SetBorderBackgroundColor(const TAttribute<FSlateColor>& InColor) { BorderBackgroundColor = InColor; }
    // Falls back to a default-constructed FSlateColor when no colour is set, so callers need no
    // check of their own.
    FSlateColor GetBorderBackgroundColor() const { return BorderBackgroundColor.Get(FSlateColor()); }
    void SetPadding(const TAttribute<FMargin>& InPadding) { ChildSlot.SetPadding(InPadding); }
    void SetHAlign(EHorizontalAlignment HAlign) { ChildSlot.SetHorizontalAlignment(HAlign); }
    void SetVAlign(EVerticalAlignment VAlign) { ChildSlot.SetVerticalAlignment(VAlign); }

    static const FSlateBrush* DefaultBorderImage();

protected:
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override;

    // Holds a raw pointer, so whoever supplies the brush must keep it alive while the border can
    // still paint it. It is protected, which lets derived widgets such as SButton set it directly.
    TAttribute<const FSlateBrush*> BorderImage;
    TAttribute<FSlateColor> BorderBackgroundColor;
    bool bShowDisabledEffect = true;
};
