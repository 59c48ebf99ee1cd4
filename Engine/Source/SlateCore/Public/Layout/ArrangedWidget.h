#pragma once

#include "Layout/Geometry.h"
#include "Templates/SharedPointer.h"

class SWidget;

// A child and the geometry its parent gave it.
class FArrangedWidget
{
public:
    FArrangedWidget(TSharedRef<SWidget> InWidget, const FGeometry& InGeometry) : Geometry(InGeometry), Widget(MoveTemp(InWidget)) {}

    SWidget* GetWidgetPtr() const { return Widget.Get(); }

    FGeometry Geometry;
    TSharedRef<SWidget> Widget;
};
