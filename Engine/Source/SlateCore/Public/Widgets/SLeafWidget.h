/*
 * Supplies the child-related overrides for widgets that have no children, leaving desired size and
 * painting to the subclass.
 */
#pragma once

// A widget without children.
#include "Layout/Children.h"
#include "Widgets/SWidget.h"

class SLeafWidget : public SWidget
{
public:
    FChildren* GetChildren() override { return &NoChildrenInstance; }

protected:
    void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override {}

private:
    FNoChildren NoChildrenInstance;
};
