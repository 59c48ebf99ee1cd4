/*
 * Measures, arranges and paints a widget that has a single child slot. The desired size is the
 * child's plus padding, times ContentScale; arranging aligns the child inside the padded area;
 * painting arranges again and passes the child a style tinted with this widget's own colour. The
 * two helpers take the child and its padding as arguments and keep no state.
 */
#include "Widgets/SCompoundWidget.h"

#include "Layout/ArrangedChildren.h"
#include "Layout/LayoutUtils.h"
#include "Layout/SingleChildLayout.h"
#include "Styling/WidgetStyle.h"

namespace SlateLayoutPrivate
{
// Arranges the one child of a single-slot widget inside the area left by Padding.
void ArrangeSingleChild(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren, const TSharedRef<SWidget>& Child,
                        const FMargin& Padding, EHorizontalAlignment HAlign, EVerticalAlignment VAlign)
{
    const EVisibility ChildVisibility = Child->GetVisibility();
    // Checked before measuring, so a child the list's filter refuses costs no layout work.
    if (!ArrangedChildren.Accepts(ChildVisibility))
    {
        return;
    }
    const FVector2D Desired = Child->GetDesiredSize();
    const FVector2D Size = AllottedGeometry.GetLocalSize();
    const AlignmentArrangeResult X = AlignChildHorizontally(float(Size.X), float(Desired.X), Padding, HAlign);
    const AlignmentArrangeResult Y = AlignChildVertically(float(Size.Y), float(Desired.Y), Padding, VAlign);
    ArrangedChildren.AddWidget(ChildVisibility, FArrangedWidget(Child, AllottedGeometry.MakeChild(FVector2D(X.Offset, Y.Offset), FVector2D(X.Size, Y.Size))));
}

FVector2D SingleChildDesiredSize(const TSharedRef<SWidget>& Child, const FMargin& Padding)
{
    if (!Child->GetVisibility().TakesSpace())
    {
        // Padding still counts when the child takes no space, so a collapsed child with 5 units on
        // each side leaves 10 by 10.
        return Padding.GetDesiredSize();
    }
    return Child->GetDesiredSize() + Padding.GetDesiredSize();
}
}

SCompoundWidget::SCompoundWidget() : ChildSlot(this)
{
}

FVector2D SCompoundWidget::ComputeDesiredSize(float LayoutScaleMultiplier) const
{
    return SlateLayoutPrivate::SingleChildDesiredSize(ChildSlot.GetWidget(), ChildSlot.GetPadding()) * ContentScale;
}

void SCompoundWidget::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
    SlateLayoutPrivate::ArrangeSingleChild(AllottedGeometry, ArrangedChildren, ChildSlot.GetWidget(), ChildSlot.GetPadding(),
                                           ChildSlot.GetHorizontalAlignment(), ChildSlot.GetVerticalAlignment());
}

int32 SCompoundWidget::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                               FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                               bool bParentEnabled) const
{
    FArrangedChildren ArrangedChildren(EVisibility::Visible);
    ArrangeChildren(AllottedGeometry, ArrangedChildren);
    if (ArrangedChildren.Num() == 0)
    {
        return LayerId;
    }
    // A copy, because the incoming style is const and the tint must reach only this widget's
    // child.
    FWidgetStyle CompoundStyle = InWidgetStyle;
    CompoundStyle.BlendColorAndOpacityTint(ColorAndOpacity.Get(FLinearColor(1.0f, 1.0f, 1.0f, 1.0f)));
    CompoundStyle.SetForegroundColor(GetForegroundColor());
    const FArrangedWidget& Child = ArrangedChildren[0];
    // The child starts on the same layer, as this widget draws nothing itself here, and the layer
    // it returns goes straight back to the parent.
    return Child.Widget->Paint(Args, Child.Geometry, MyCullingRect, OutDrawElements, LayerId, CompoundStyle, ShouldBeEnabled(bParentEnabled));
}
