/*
 * Wraps one child and replaces or limits the desired size that the child reports, separately for
 * width and height.
 */
#include "Widgets/Layout/SBox.h"

#include "Layout/SingleChildLayout.h"

namespace
{
// An override wins outright and ignores both limits. Otherwise the maximum is applied last and so
// beats a larger minimum: child 10, minimum 50 and maximum 30 give 30.
float SizeWithLimits(float ChildSize, const FOptionalSize& Override, const FOptionalSize& Min, const FOptionalSize& Max)
{
    if (Override.IsSet())
    {
        return Override.Get();
    }
    float Size = ChildSize;
    if (Min.IsSet() && Size < Min.Get())
    {
        Size = Min.Get();
    }
    if (Max.IsSet() && Size > Max.Get())
    {
        Size = Max.Get();
    }
    return Size;
}
}

void SBox::Construct(const FArguments& InArgs)
{
    WidthOverride = InArgs._WidthOverride;
    HeightOverride = InArgs._HeightOverride;
    MinDesiredWidth = InArgs._MinDesiredWidth;
    MinDesiredHeight = InArgs._MinDesiredHeight;
    MaxDesiredWidth = InArgs._MaxDesiredWidth;
    MaxDesiredHeight = InArgs._MaxDesiredHeight;
    ChildSlot.HAlign(InArgs._HAlign).VAlign(InArgs._VAlign).Padding(InArgs._Padding)[InArgs._Content.Widget];
}

void SBox::SetContent(const TSharedRef<SWidget>& InContent)
{
    ChildSlot[InContent];
}

FVector2D SBox::ComputeDesiredSize(float LayoutScaleMultiplier) const
{
    // The child's size already includes the slot padding, so overrides and limits apply to the
    // padded size, not to the bare content.
    const FVector2D Child = SlateLayoutPrivate::SingleChildDesiredSize(ChildSlot.GetWidget(), ChildSlot.GetPadding());
    return FVector2D(SizeWithLimits(float(Child.X), WidthOverride.Get(FOptionalSize()), MinDesiredWidth.Get(FOptionalSize()),
                                    MaxDesiredWidth.Get(FOptionalSize())),
                     SizeWithLimits(float(Child.Y), HeightOverride.Get(FOptionalSize()), MinDesiredHeight.Get(FOptionalSize()),
                                    MaxDesiredHeight.Get(FOptionalSize())));
}
