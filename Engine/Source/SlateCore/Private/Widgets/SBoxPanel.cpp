/*
 * Lays children out in a row or a column with one set of code. Along and Across pick the axis, so
 * the measuring and arranging passes work in lengths along and across the box and turn them back
 * into X and Y only at the end. ComputeDesiredSize sums lengths along the box and takes the
 * largest across it; OnArrangeChildren then divides the real space, relying on the desired sizes
 * the children already hold. The horizontal and vertical boxes only add slots to the shared child
 * list.
 */
#include "Widgets/SBoxPanel.h"

#include "Layout/ArrangedChildren.h"
#include "Layout/LayoutUtils.h"

namespace
{
double Along(const FVector2D& Vector, EOrientation Orientation)
{
    return Orientation == Orient_Horizontal ? Vector.X : Vector.Y;
}

double Across(const FVector2D& Vector, EOrientation Orientation)
{
    return Orientation == Orient_Horizontal ? Vector.Y : Vector.X;
}

float PaddingAlong(const FMargin& Padding, EOrientation Orientation)
{
    // The orientation is a template argument of GetTotalSpaceAlong, so a runtime value has to
    // choose between two instantiations.
    return Orientation == Orient_Horizontal ? Padding.GetTotalSpaceAlong<Orient_Horizontal>() : Padding.GetTotalSpaceAlong<Orient_Vertical>();
}

// The child's desired length along the box, limited by the slot's maximum.
float DesiredAlong(const SBoxPanel::FSlot& Slot, EOrientation Orientation)
{
    const float Desired = float(Along(Slot.GetWidget()->GetDesiredSize(), Orientation));
    // A MaxSize of zero or less means no limit: with 50, a desired 80 becomes 50; with 0 it stays
    // 80.
    return Slot.MaxSize > 0.0f && Desired > Slot.MaxSize ? Slot.MaxSize : Desired;
}

// Allotted is the whole slot including its padding, and the resulting offset counts from the
// slot's start, which is why the caller adds Position.
AlignmentArrangeResult AlignAlong(EOrientation Orientation, const SBoxPanel::FSlot& Slot, float Allotted, float Desired, const FMargin& Padding)
{
    return Orientation == Orient_Horizontal ? AlignChildHorizontally(Allotted, Desired, Padding, Slot.GetHorizontalAlignment())
                                            : AlignChildVertically(Allotted, Desired, Padding, Slot.GetVerticalAlignment());
}

AlignmentArrangeResult AlignAcross(EOrientation Orientation, const SBoxPanel::FSlot& Slot, float Allotted, float Desired, const FMargin& Padding)
{
    return Orientation == Orient_Horizontal ? AlignChildVertically(Allotted, Desired, Padding, Slot.GetVerticalAlignment())
                                            : AlignChildHorizontally(Allotted, Desired, Padding, Slot.GetHorizontalAlignment());
}
}

SBoxPanel::SBoxPanel(EOrientation InOrientation) : Children(this), Orientation(InOrientation)
{
}

// Returns the index the slot had, or INDEX_NONE when the widget is not in this box; later slots
// move down by one.
int32 SBoxPanel::RemoveSlot(const TSharedRef<SWidget>& SlotWidget)
{
    const int32 Index = Children.Find(*SlotWidget);
    if (Index != INDEX_NONE)
    {
        Children.RemoveAt(Index);
    }
    return Index;
}

FVector2D SBoxPanel::ComputeDesiredSize(float LayoutScaleMultiplier) const
{
    double TotalAlong = 0.0;
    double MaxAcross = 0.0;
    for (int32 Index = 0; Index < Children.Num(); ++Index)
    {
        const FSlot& Slot = Children[Index];
        if (!Slot.GetWidget()->GetVisibility().TakesSpace())
        {
            continue;
        }
        const FMargin Padding = Slot.GetPadding();
        // Fill slots count with their desired length too, since the space to share is unknown
        // until arranging.
        TotalAlong += DesiredAlong(Slot, Orientation) + PaddingAlong(Padding, Orientation);
        const double ChildAcross = Across(Slot.GetWidget()->GetDesiredSize(), Orientation) +
                                   Across(Padding.GetDesiredSize(), Orientation);
        MaxAcross = ChildAcross > MaxAcross ? ChildAcross : MaxAcross;
    }
    return Orientation == Orient_Horizontal ? FVector2D(TotalAlong, MaxAcross) : FVector2D(MaxAcross, TotalAlong);
}

void SBoxPanel::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
    const float AllottedAlong = float(Along(AllottedGeometry.GetLocalSize(), Orientation));
    const float AllottedAcross = float(Across(AllottedGeometry.GetLocalSize(), Orientation));

    // Auto slots and every padding take their room first; fill slots share the rest.
    float FixedTotal = 0.0f;
    float CoefficientTotal = 0.0f;
    for (int32 Index = 0; Index < Children.Num(); ++Index)
    {
        const FSlot& Slot = Children[Index];
        if (!Slot.GetWidget()->GetVisibility().TakesSpace())
        {
            continue;
        }
        FixedTotal += PaddingAlong(Slot.GetPadding(), Orientation);
        if (Slot.bAutoSize)
        {
            FixedTotal += DesiredAlong(Slot, Orientation);
        }
        else
        {
            CoefficientTotal += Slot.FillCoefficient;
        }
    }
    // Clamped at zero, so when the fixed parts overflow the box, fill slots shrink to nothing
    // instead of getting negative lengths.
    const float FreeSpace = AllottedAlong - FixedTotal > 0.0f ? AllottedAlong - FixedTotal : 0.0f;

    float Position = 0.0f;
    for (int32 Index = 0; Index < Children.Num(); ++Index)
    {
        const FSlot& Slot = Children[Index];
        const EVisibility ChildVisibility = Slot.GetWidget()->GetVisibility();
        if (!ChildVisibility.TakesSpace())
        {
            continue;
        }
        const FMargin Padding = Slot.GetPadding();
        // Example: 300 units, an auto slot of 60 and 20 of padding leave 220; fill coefficients 1
        // and 3 get 55 and 165. The test on the total avoids a division by zero when all
        // coefficients are zero.
        float ContentAlong = Slot.bAutoSize ? DesiredAlong(Slot, Orientation)
                                            : (CoefficientTotal > 0.0f ? FreeSpace * Slot.FillCoefficient / CoefficientTotal : 0.0f);
        // What the limit cuts off a fill slot is not shared out again: capped at 100, the 165
        // above leaves 65 unused at the end of the box.
        if (Slot.MaxSize > 0.0f && ContentAlong > Slot.MaxSize)
        {
            ContentAlong = Slot.MaxSize;
        }
        const float SlotAlong = ContentAlong + PaddingAlong(Padding, Orientation);
        const FVector2D Desired = Slot.GetWidget()->GetDesiredSize();
        const AlignmentArrangeResult AlongResult = AlignAlong(Orientation, Slot, SlotAlong, float(Along(Desired, Orientation)), Padding);
        const AlignmentArrangeResult AcrossResult = AlignAcross(Orientation, Slot, AllottedAcross, float(Across(Desired, Orientation)), Padding);
        const FVector2D Offset = Orientation == Orient_Horizontal ? FVector2D(Position + AlongResult.Offset, AcrossResult.Offset)
                                                                  : FVector2D(AcrossResult.Offset, Position + AlongResult.Offset);
        const FVector2D Size = Orientation == Orient_Horizontal ? FVector2D(AlongResult.Size, AcrossResult.Size)
                                                                : FVector2D(AcrossResult.Size, AlongResult.Size);
        ArrangedChildren.AddWidget(ChildVisibility, FArrangedWidget(Slot.GetWidget(), AllottedGeometry.MakeChild(Offset, Size)));
        // Advances by the slot, not the aligned child, so alignment inside one slot never shifts
        // the next.
        Position += SlotAlong;
    }
}

namespace
{
template <typename BoxType, typename SlotType>
SlotType& InsertBoxSlot(BoxType& Box, TPanelChildren<SBoxPanel::FSlot>& Children, int32 Index)
{
    SlotType* NewSlot = new SlotType();
    // INDEX_NONE or an index past the end appends: with three slots, 3 and 7 both add a fourth.
    if (Index == INDEX_NONE || Index >= Children.Num())
    {
        Children.Add(NewSlot);
    }
    else
    {
        Children.Insert(NewSlot, Index);
    }
    return *NewSlot;
}

template <typename SlotType>
void TakeSlots(TPanelChildren<SBoxPanel::FSlot>& Children, const TDeclarativeSlots<SlotType>& Slots)
{
    for (TUniquePtr<SlotType>& Slot : Slots.TakeAll())
    {
        // Release hands the raw pointer to the child list, so the unique pointer no longer deletes
        // the slot.
        Children.Add(Slot.Release());
    }
}
}

void SHorizontalBox::Construct(const FArguments& InArgs)
{
    TakeSlots(Children, InArgs.Slots);
}

SHorizontalBox::FSlot& SHorizontalBox::AddSlot()
{
    return InsertBoxSlot<SHorizontalBox, FSlot>(*this, Children, INDEX_NONE);
}

SHorizontalBox::FSlot& SHorizontalBox::InsertSlot(int32 Index)
{
    return InsertBoxSlot<SHorizontalBox, FSlot>(*this, Children, Index);
}

void SVerticalBox::Construct(const FArguments& InArgs)
{
    TakeSlots(Children, InArgs.Slots);
}

SVerticalBox::FSlot& SVerticalBox::AddSlot()
{
    return InsertBoxSlot<SVerticalBox, FSlot>(*this, Children, INDEX_NONE);
}

SVerticalBox::FSlot& SVerticalBox::InsertSlot(int32 Index)
{
    return InsertBoxSlot<SVerticalBox, FSlot>(*this, Children, Index);
}
