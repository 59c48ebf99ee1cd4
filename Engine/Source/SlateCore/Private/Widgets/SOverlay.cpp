/*
 * Stacks children on top of each other in the same area. Slots are arranged in list order, so
 * AddSlot with a ZOrder searches for the right position, while RemoveSlot simply takes a slot out.
 * The desired size is the largest width and the largest height found among the padded children,
 * and arranging aligns each child against the full area on its own.
 */
#include "Widgets/SOverlay.h"

#include "Layout/ArrangedChildren.h"
#include "Layout/LayoutUtils.h"

SOverlay::SOverlay() : Children(this)
{
}

void SOverlay::Construct(const FArguments& InArgs)
{
    for (TUniquePtr<FOverlaySlot>& Slot : InArgs.Slots.TakeAll())
    {
        Children.Add(MoveTemp(Slot));
    }
}

SOverlay::FOverlaySlot& SOverlay::AddSlot(int32 ZOrder)
{
    if (ZOrder == INDEX_NONE)
    {
        // One above the last slot's ZOrder, so the new slot goes on top; the first slot gets 0.
        const int32 TopZ = Children.Num() > 0 ? Children[Children.Num() - 1].ZOrder + 1 : 0;
        FOverlaySlot* NewSlot = new FOverlaySlot(TopZ);
        Children.Add(NewSlot);
        return *NewSlot;
    }
    int32 Index = 0;
    // The <= puts a new slot after those of equal ZOrder: adding 5 to 0, 5, 10 gives index 2,
    // between 5 and 10.
    while (Index < Children.Num() && Children[Index].ZOrder <= ZOrder)
    {
        ++Index;
    }
    FOverlaySlot* NewSlot = new FOverlaySlot(ZOrder);
    Children.Insert(NewSlot, Index);
    return *NewSlot;
}

bool SOverlay::RemoveSlot(const TSharedRef<SWidget>& Widget)
{
    const int32 Index = Children.Find(*Widget);
    if (Index == INDEX_NONE)
    {
        return false;
    }
    Children.RemoveAt(Index);
    return true;
}

FVector2D SOverlay::ComputeDesiredSize(float LayoutScaleMultiplier) const
{
    FVector2D MaxSize = FVector2D::ZeroVector;
    for (int32 Index = 0; Index < Children.Num(); ++Index)
    {
        const FOverlaySlot& Slot = Children[Index];
        if (!Slot.GetWidget()->GetVisibility().TakesSpace())
        {
            continue;
        }
        const FVector2D Size = Slot.GetWidget()->GetDesiredSize() + Slot.GetPadding().GetDesiredSize();
        // Width and height are compared separately: 100 by 20 and 40 by 60 give 100 by 60.
        MaxSize.X = Size.X > MaxSize.X ? Size.X : MaxSize.X;
        MaxSize.Y = Size.Y > MaxSize.Y ? Size.Y : MaxSize.Y;
    }
    return MaxSize;
}

void SOverlay::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
    const FVector2D Size = AllottedGeometry.GetLocalSize();
    for (int32 Index = 0; Index < Children.Num(); ++Index)
    {
        const FOverlaySlot& Slot = Children[Index];
        const EVisibility ChildVisibility = Slot.GetWidget()->GetVisibility();
        // A refused child affects no other, since slots share no running position.
        if (!ArrangedChildren.Accepts(ChildVisibility))
        {
            continue;
        }
        const FVector2D Desired = Slot.GetWidget()->GetDesiredSize();
        const FMargin Padding = Slot.GetPadding();
        const AlignmentArrangeResult X = AlignChildHorizontally(float(Size.X), float(Desired.X), Padding, Slot.GetHorizontalAlignment());
        const AlignmentArrangeResult Y = AlignChildVertically(float(Size.Y), float(Desired.Y), Padding, Slot.GetVerticalAlignment());
        ArrangedChildren.AddWidget(ChildVisibility, FArrangedWidget(Slot.GetWidget(), AllottedGeometry.MakeChild(FVector2D(X.Offset, Y.Offset),
                                                                                                               FVector2D(X.Size, Y.Size))));
    }
}
