/*
 * Gives panels a common paint step, while each subclass still supplies its child list, desired
 * size and arrangement.
 */
#pragma once

// A widget that arranges any number of children and paints them in order.
#include "Layout/ArrangedChildren.h"
#include "Layout/Children.h"
#include "Widgets/SWidget.h"

class SPanel : public SWidget
{
protected:
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override;

    // Takes children that are already arranged, so a subclass with its own OnPaint can arrange
    // them first and still reuse this step.
    int32 PaintArrangedChildren(const FPaintArgs& Args, const FArrangedChildren& ArrangedChildren, const FSlateRect& MyCullingRect,
                                FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                                bool bParentEnabled) const;
};
