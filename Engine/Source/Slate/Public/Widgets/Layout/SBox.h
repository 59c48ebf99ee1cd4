/*
 * Wraps one child to control the size it asks for. The box overrides ComputeDesiredSize but not
 * OnPaint, so it affects layout and draws no background of its own. Alignment and padding are kept
 * in the inherited ChildSlot, and the size limits are attributes of the box that feed the desired
 * size.
 */
#pragma once

// One padded, aligned child with size overrides: a width or height override replaces the
// desired size, minimum and maximum desired sizes clamp it.
#include "Layout/Margin.h"
#include "Types/SlateStructs.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

class SBox : public SCompoundWidget
{
public:
    // The size arguments get no default here, so a limit applies only if the caller gives one.
    // Padding starts at 0, unlike the 2 units of SBorder.
    SLATE_BEGIN_ARGS(SBox) : _HAlign(HAlign_Fill), _VAlign(VAlign_Fill), _Padding(FMargin(0.0f)) {}
    SLATE_DEFAULT_SLOT(FArguments, Content)
    SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
    SLATE_ARGUMENT(EVerticalAlignment, VAlign)
    SLATE_ATTRIBUTE(FMargin, Padding)
    SLATE_MARGIN_OVERLOADS(Padding)
    SLATE_ATTRIBUTE(FOptionalSize, WidthOverride)
    SLATE_ATTRIBUTE(FOptionalSize, HeightOverride)
    SLATE_ATTRIBUTE(FOptionalSize, MinDesiredWidth)
    SLATE_ATTRIBUTE(FOptionalSize, MinDesiredHeight)
    SLATE_ATTRIBUTE(FOptionalSize, MaxDesiredWidth)
    SLATE_ATTRIBUTE(FOptionalSize, MaxDesiredHeight)
    SLATE_END_ARGS()

    void Construct(const FArguments& InArgs);

    // Replaces the content; the old content is released (unless held elsewhere).
    void SetContent(const TSharedRef<SWidget>& InContent);
    // The reference is to the slot's pointer, so copy it if the child is needed after SetContent.
    const TSharedRef<SWidget>& GetContent() const { return ChildSlot.GetWidget(); }
    void SetHAlign(EHorizontalAlignment HAlign) { ChildSlot.SetHorizontalAlignment(HAlign); }
    void SetVAlign(EVerticalAlignment VAlign) { ChildSlot.SetVerticalAlignment(VAlign); }
    void SetPadding(const TAttribute<FMargin>& InPadding) { ChildSlot.SetPadding(InPadding); }
    // Assigning an empty attribute removes the override, and the width then follows the content
    // again.
    void SetWidthOverride(const TAttribute<FOptionalSize>& InWidth) { WidthOverride = InWidth; }
    void SetHeightOverride(const TAttribute<FOptionalSize>& InHeight) { HeightOverride = InHeight; }
    // Raises a smaller desired width and leaves a larger one alone: with a minimum of 100, content
    // asking for 80 gets 100 and content asking for 150 keeps 150.
    void SetMinDesiredWidth(const TAttribute<FOptionalSize>& InWidth) { MinDesiredWidth = InWidth; }
    void SetMinDesiredHeight(const TAttribute<FOptionalSize>& InHeight) { MinDesiredHeight = InHeight; }
    // Lowers a larger desired width only: with a maximum of 120, content asking for 150 gets 120
    // and content asking for 80 keeps 80.
    void SetMaxDesiredWidth(const TAttribute<FOptionalSize>& InWidth) { MaxDesiredWidth = InWidth; }
    void SetMaxDesiredHeight(const TAttribute<FOptionalSize>& InHeight) { MaxDesiredHeight = InHeight; }

protected:
    FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;

private:
    // A size can be missing in two ways, as an unset attribute or as an attribute holding an unset
    // FOptionalSize, so code reading these members has to allow for both.
    TAttribute<FOptionalSize> WidthOverride;
    TAttribute<FOptionalSize> HeightOverride;
    TAttribute<FOptionalSize> MinDesiredWidth;
    TAttribute<FOptionalSize> MinDesiredHeight;
    TAttribute<FOptionalSize> MaxDesiredWidth;
    TAttribute<FOptionalSize> MaxDesiredHeight;
};
