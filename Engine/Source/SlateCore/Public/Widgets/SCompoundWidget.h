/*
 * Holds exactly one content slot and shares the sizing, arranging and painting of it among widgets
 * composed from others. A subclass fills ChildSlot and may set the colours, which are attributes
 * and so can be bound to a delegate instead of a fixed value.
 */
#pragma once

// A widget built from other widgets: one child slot (ChildSlot[ ... ]) with padding and
// alignment, painted with the widget's colour-and-opacity and foreground colour.
#include "Layout/Children.h"
#include "Layout/SlotMixins.h"
#include "Styling/SlateColor.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SWidget.h"

class SCompoundWidget : public SWidget
{
public:
    // The slot doubles as the child list, so no separate container has to be kept in step with it.
    FChildren* GetChildren() override { return &ChildSlot; }

    void SetColorAndOpacity(const TAttribute<FLinearColor>& InColorAndOpacity) { ColorAndOpacity = InColorAndOpacity; }
    void SetForegroundColor(const TAttribute<FSlateColor>& InForegroundColor) { ForegroundColor = InForegroundColor; }
    // An unset attribute falls back to UseForeground(), the same value the field starts with.
    FSlateColor GetForegroundColor() const { return ForegroundColor.Get(FSlateColor::UseForeground()); }

protected:
    SCompoundWidget();

    FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
    void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override;

    TSupportsOneChildMixin<FSimpleSlot> ChildSlot;
    TAttribute<FLinearColor> ColorAndOpacity = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
    TAttribute<FSlateColor> ForegroundColor = FSlateColor::UseForeground();
    FVector2D ContentScale = FVector2D(1.0, 1.0);
};
