/*
 * Paints a panel's arranged children one after another, each above everything drawn before it, and
 * returns the highest layer used.
 */
#include "Widgets/SPanel.h"

#include "Layout/ArrangedChildren.h"

int32 SPanel::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                      FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
    FArrangedChildren ArrangedChildren(EVisibility::Visible);
    ArrangeChildren(AllottedGeometry, ArrangedChildren);
    return PaintArrangedChildren(Args, ArrangedChildren, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
}

int32 SPanel::PaintArrangedChildren(const FPaintArgs& Args, const FArrangedChildren& ArrangedChildren, const FSlateRect& MyCullingRect,
                                    FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                                    bool bParentEnabled) const
{
    const bool bEnabled = ShouldBeEnabled(bParentEnabled);
    int32 MaxLayerId = LayerId;
    for (const FArrangedWidget& Child : ArrangedChildren)
    {
        // Starting above the highest layer so far keeps siblings from mixing: from layer 4 the
        // first child paints at 5, and if it returns 7 the next starts at 8. With no children the
        // incoming layer comes back.
        const int32 ChildLayer = Child.Widget->Paint(Args, Child.Geometry, MyCullingRect, OutDrawElements, MaxLayerId + 1, InWidgetStyle, bEnabled);
        MaxLayerId = ChildLayer > MaxLayerId ? ChildLayer : MaxLayerId;
    }
    return MaxLayerId;
}
