#pragma once

// Layout of widgets with one padded, aligned child (compound widgets, borders, boxes, buttons).
#include "Layout/ArrangedChildren.h"
#include "Layout/Margin.h"
#include "Types/SlateEnums.h"

namespace SlateLayoutPrivate
{
void ArrangeSingleChild(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren, const TSharedRef<SWidget>& Child,
                        const FMargin& Padding, EHorizontalAlignment HAlign, EVerticalAlignment VAlign);
FVector2D SingleChildDesiredSize(const TSharedRef<SWidget>& Child, const FMargin& Padding);
}
