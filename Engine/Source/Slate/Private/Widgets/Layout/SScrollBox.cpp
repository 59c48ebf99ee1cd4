/*
 * Scrolls a stack of slots by shifting them inside an inner panel and clipping whatever falls
 * outside. The scroll state lives in SScrollPanel: the outer box writes the offset or the pin
 * flag, and the panel's arrange pass measures content and view, then settles the offset against
 * them. The getters, the wheel handler and the painted bar read those results, so they reflect the
 * last arrange pass rather than slots changed since.
 */
#include "Widgets/Layout/SScrollBox.h"

#include "Layout/ArrangedChildren.h"
#include "Layout/LayoutUtils.h"
#include "Rendering/DrawElements.h"
#include "Styling/CoreStyle.h"
#include "Styling/WidgetStyle.h"

// Stacks the slots along the scroll axis at their desired lengths, shifted by the offset.
class SScrollPanel : public SPanel
{
public:
    SLATE_BEGIN_ARGS(SScrollPanel) {}
    SLATE_END_ARGS()

    SScrollPanel() : Children(this) {}
    void Construct(const FArguments& InArgs, EOrientation InOrientation) { Orientation = InOrientation; }

    FChildren* GetChildren() override { return &Children; }

    TPanelChildren<SScrollBox::FSlot> Children;
    EOrientation Orientation = Orient_Vertical;
    // Mutable because the const arrange pass brings it back into range.
    mutable float ScrollOffset = 0.0f;
    // While set, each arrange pass moves the offset to the current end, so the view follows
    // content that grows.
    mutable bool bPinnedToEnd = false;
    // Both lengths are written by OnArrangeChildren and stay zero until it first runs, which makes
    // MaxOffset zero as well.
    mutable float ContentLength = 0.0f;
    mutable float ViewLength = 0.0f;

    // Content of 800 in a view of 200 can scroll by 600; content that fits cannot scroll.
    float MaxOffset() const { return ContentLength > ViewLength ? ContentLength - ViewLength : 0.0f; }

protected:
    FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override
    {
        double Along = 0.0;
        double Across = 0.0;
        for (int32 Index = 0; Index < Children.Num(); ++Index)
        {
            const SScrollBox::FSlot& Slot = Children[Index];
            // Must skip the same children as OnArrangeChildren, or the content length would not
            // match the space the slots really fill.
            if (!Slot.GetWidget()->GetVisibility().TakesSpace())
            {
                continue;
            }
            const FVector2D Size = Slot.GetWidget()->GetDesiredSize() + Slot.GetPadding().GetDesiredSize();
            Along += IsVertical() ? Size.Y : Size.X;
            const double ChildAcross = IsVertical() ? Size.X : Size.Y;
            Across = ChildAcross > Across ? ChildAcross : Across;
        }
        return IsVertical() ? FVector2D(Across, Along) : FVector2D(Along, Across);
    }

    void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override
    {
        const FVector2D Desired = GetDesiredSize();
        const FVector2D Allotted = AllottedGeometry.GetLocalSize();
        ContentLength = float(IsVertical() ? Desired.Y : Desired.X);
        ViewLength = float(IsVertical() ? Allotted.Y : Allotted.X);
        // Runs after both lengths are fresh, so an offset left too large by removed slots or a
        // taller view is pulled back here.
        ScrollOffset = bPinnedToEnd ? MaxOffset() : (ScrollOffset < 0.0f ? 0.0f : (ScrollOffset > MaxOffset() ? MaxOffset() : ScrollOffset));

        // Starts above the view by the scrolled amount: at offset 30, a first child 50 long sits
        // at -30 and the second at 20.
        float Position = -ScrollOffset;
        const float AcrossRoom = float(IsVertical() ? Allotted.X : Allotted.Y);
        for (int32 Index = 0; Index < Children.Num(); ++Index)
        {
            const SScrollBox::FSlot& Slot = Children[Index];
            const EVisibility ChildVisibility = Slot.GetWidget()->GetVisibility();
            if (!ChildVisibility.TakesSpace())
            {
                continue;
            }
            const FMargin Padding = Slot.GetPadding();
            const FVector2D ChildDesired = Slot.GetWidget()->GetDesiredSize();
            if (IsVertical())
            {
                // Alignment works only across the scroll axis; along it a child keeps its desired
                // length, however small the view is.
                const AlignmentArrangeResult X = AlignChildHorizontally(AcrossRoom, float(ChildDesired.X), Padding, Slot.GetHorizontalAlignment());
                ArrangedChildren.AddWidget(ChildVisibility, FArrangedWidget(Slot.GetWidget(), AllottedGeometry.MakeChild(
                                                                                                  FVector2D(X.Offset, Position + Padding.Top),
                                                                                                  FVector2D(X.Size, ChildDesired.Y))));
                Position += float(ChildDesired.Y) + Padding.Top + Padding.Bottom;
            }
            else
            {
                const AlignmentArrangeResult Y = AlignChildVertically(AcrossRoom, float(ChildDesired.Y), Padding, Slot.GetVerticalAlignment());
                ArrangedChildren.AddWidget(ChildVisibility, FArrangedWidget(Slot.GetWidget(), AllottedGeometry.MakeChild(
                                                                                                  FVector2D(Position + Padding.Left, Y.Offset),
                                                                                                  FVector2D(ChildDesired.X, Y.Size))));
                Position += float(ChildDesired.X) + Padding.Left + Padding.Right;
            }
        }
    }

private:
    bool IsVertical() const { return Orientation == Orient_Vertical; }
};

const FScrollBoxStyle& SScrollBox::DefaultScrollBoxStyle()
{
    return FCoreStyle::Get().GetWidgetStyle<FScrollBoxStyle>(FName(TEXT("ScrollBox")));
}

SScrollBox::SScrollBox()
{
    // Scrolled children are arranged at negative positions or past the far edge, so without
    // clipping they would paint outside the box.
    Clipping = EWidgetClipping::ClipToBounds;
}

void SScrollBox::Construct(const FArguments& InArgs)
{
    Style = InArgs._Style ? InArgs._Style : &DefaultScrollBoxStyle();
    ScrollBarVisibility = InArgs._ScrollBarVisibility;
    bScrollBarAlwaysVisible = InArgs._ScrollBarAlwaysVisible;
    OnUserScrolled = InArgs._OnUserScrolled;
    // The panel has to exist before the slots are moved into it, and before the other slot and
    // scroll methods are called, as they use it unchecked.
    ChildSlot[SAssignNew(ScrollPanel, SScrollPanel, InArgs._Orientation)];
    for (TUniquePtr<FSlot>& Slot : InArgs.Slots.TakeAll())
    {
        ScrollPanel->Children.Add(MoveTemp(Slot));
    }
}

// The panel's child list takes over the new slot; the reference returned is for configuring it and
// ends with the slot's removal.
SScrollBox::FSlot& SScrollBox::AddSlot()
{
    FSlot* NewSlot = new FSlot();
    ScrollPanel->Children.Add(NewSlot);
    return *NewSlot;
}

void SScrollBox::RemoveSlot(const TSharedRef<SWidget>& WidgetToRemove)
{
    const int32 Index = ScrollPanel->Children.Find(*WidgetToRemove);
    // A widget that is not in the box is ignored.
    if (Index != INDEX_NONE)
    {
        ScrollPanel->Children.RemoveAt(Index);
    }
}

void SScrollBox::ClearChildren()
{
    ScrollPanel->Children.Empty();
}

int32 SScrollBox::NumSlots() const
{
    return ScrollPanel->Children.Num();
}

void SScrollBox::ScrollToStart()
{
    ScrollPanel->bPinnedToEnd = false;
    ScrollPanel->ScrollOffset = 0.0f;
}

void SScrollBox::ScrollToEnd()
{
    // The end is not known until the content is measured, so only the flag is set; GetScrollOffset
    // keeps its old value until the next arrange pass.
    ScrollPanel->bPinnedToEnd = true;
}

void SScrollBox::SetScrollOffset(float NewScrollOffset)
{
    ScrollPanel->bPinnedToEnd = false;
    // Only the lower bound is applied here. The upper one waits for the arrange pass, so an offset
    // can be set before new content is measured.
    ScrollPanel->ScrollOffset = NewScrollOffset < 0.0f ? 0.0f : NewScrollOffset;
}

float SScrollBox::GetScrollOffset() const
{
    return ScrollPanel->ScrollOffset;
}

float SScrollBox::GetScrollOffsetOfEnd() const
{
    return ScrollPanel->MaxOffset();
}

// Share of the content that is in view, used for the thumb's length: 200 of 800 gives 0.25, and
// content that fits gives 1.
float SScrollBox::GetViewFraction() const
{
    return ScrollPanel->ContentLength > 0.0f && ScrollPanel->ContentLength > ScrollPanel->ViewLength
               ? ScrollPanel->ViewLength / ScrollPanel->ContentLength
               : 1.0f;
}

FReply SScrollBox::OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    const float MaxOffset = ScrollPanel->MaxOffset();
    // Leaving the event unhandled when nothing can scroll lets it go on to an enclosing widget.
    if (MaxOffset <= 0.0f || MouseEvent.GetWheelDelta() == 0.0f)
    {
        return FReply::Unhandled();
    }
    const float Previous = ScrollPanel->ScrollOffset;
    // A positive delta moves towards the start. With a scroll amount of 40, a delta of 1 at offset
    // 30 gives -10, which is clamped to 0.
    float Offset = Previous - MouseEvent.GetWheelDelta() * Style->WheelScrollAmount;
    Offset = Offset < 0.0f ? 0.0f : (Offset > MaxOffset ? MaxOffset : Offset);
    // Without this the next arrange pass would jump back to the end.
    ScrollPanel->bPinnedToEnd = false;
    ScrollPanel->ScrollOffset = Offset;
    // At a limit the wheel event is still handled, but listeners are told only about real
    // movement.
    if (Offset != Previous)
    {
        OnUserScrolled.ExecuteIfBound(Offset);
    }
    return FReply::Handled();
}

int32 SScrollBox::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                          FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
    const int32 ContentLayer = SCompoundWidget::OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
    const float Fraction = GetViewFraction();
    const bool bShowBar = ScrollBarVisibility.IsVisible() && (Fraction < 1.0f || bScrollBarAlwaysVisible);
    if (!bShowBar || ScrollPanel->Orientation != Orient_Vertical)
    {
        return ContentLayer;
    }
    // A thin bar over the right edge, not interactive: the wheel scrolls.
    const FScrollBarStyle& Bar = Style->BarStyle;
    const FVector2D Size = AllottedGeometry.GetLocalSize();
    const double Thickness = Bar.Thickness;
    // The floor of 12 keeps the thumb visible for long content: a view of 200 over 8000 would
    // otherwise give a thumb of 5.
    const double ThumbLength = Size.Y * Fraction > 12.0 ? Size.Y * Fraction : 12.0;
    const double MaxOffset = ScrollPanel->MaxOffset();
    // The offset is scaled to the track left over by the thumb, so a lengthened thumb still
    // touches the bottom exactly at the maximum offset.
    const double ThumbTop = MaxOffset > 0.0 ? (Size.Y - ThumbLength) * (ScrollPanel->ScrollOffset / MaxOffset) : 0.0;
    const FLinearColor Tint = InWidgetStyle.GetColorAndOpacityTint();
    // Background and thumb take the two layers above the highest one the content used, so the bar
    // covers the children.
    FSlateDrawElement::MakeBox(OutDrawElements, ContentLayer + 1,
                               AllottedGeometry.ToPaintGeometry(FVector2D(Size.X - Thickness, 0.0), FVector2D(Thickness, Size.Y)),
                               &Bar.VerticalBackgroundImage, ESlateDrawEffect::None, Bar.VerticalBackgroundImage.GetTint(InWidgetStyle) * Tint);
    FSlateDrawElement::MakeBox(OutDrawElements, ContentLayer + 2,
                               AllottedGeometry.ToPaintGeometry(FVector2D(Size.X - Thickness, ThumbTop), FVector2D(Thickness, ThumbLength)),
                               &Bar.NormalThumbImage, ESlateDrawEffect::None, Bar.NormalThumbImage.GetTint(InWidgetStyle) * Tint);
    return ContentLayer + 2;
}
