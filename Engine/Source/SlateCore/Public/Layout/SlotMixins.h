/*
 * Adds alignment and padding to a slot type through base classes that take the slot itself as
 * template argument. The chaining setters return that slot type, so calls from different bases can
 * follow one another, while the Set versions return nothing and suit later changes.
 */
#pragma once

// Per-slot settings shared by several kinds of slot.
#include "CoreMinimal.h"
#include "Layout/Margin.h"
#include "Misc/Attribute.h"
#include "Types/SlateEnums.h"

// MixedIntoType must be the class that derives from this one, or the static_cast in the setters is
// invalid. There is no default constructor, so each slot type has to choose its starting
// alignment.
template <typename MixedIntoType>
class TSupportsContentAlignmentMixin
{
public:
    TSupportsContentAlignmentMixin(EHorizontalAlignment InHAlign, EVerticalAlignment InVAlign) : HAlignment(InHAlign), VAlignment(InVAlign) {}

    MixedIntoType& HAlign(EHorizontalAlignment InHAlignment)
    {
        HAlignment = InHAlignment;
        return static_cast<MixedIntoType&>(*this);
    }
    MixedIntoType& VAlign(EVerticalAlignment InVAlignment)
    {
        VAlignment = InVAlignment;
        return static_cast<MixedIntoType&>(*this);
    }

    void SetHorizontalAlignment(EHorizontalAlignment InHAlignment) { HAlignment = InHAlignment; }
    void SetVerticalAlignment(EVerticalAlignment InVAlignment) { VAlignment = InVAlignment; }
    EHorizontalAlignment GetHorizontalAlignment() const { return HAlignment; }
    EVerticalAlignment GetVerticalAlignment() const { return VAlignment; }

    EHorizontalAlignment HAlignment;
    EVerticalAlignment VAlignment;
};

template <typename MixedIntoType>
class TSupportsContentPaddingMixin
{
public:
    MixedIntoType& Padding(const TAttribute<FMargin>& InPadding)
    {
        SlotPadding = InPadding;
        return static_cast<MixedIntoType&>(*this);
    }
    // Needed as its own overload because a float would take two user-defined conversions, to
    // FMargin and then to TAttribute, and C++ applies only one implicitly.
    MixedIntoType& Padding(float Uniform) { return Padding(TAttribute<FMargin>(FMargin(Uniform))); }
    MixedIntoType& Padding(float Horizontal, float Vertical) { return Padding(TAttribute<FMargin>(FMargin(Horizontal, Vertical))); }
    MixedIntoType& Padding(float Left, float Top, float Right, float Bottom)
    {
        return Padding(TAttribute<FMargin>(FMargin(Left, Top, Right, Bottom)));
    }

    void SetPadding(const TAttribute<FMargin>& InPadding) { SlotPadding = InPadding; }
    // Reads the attribute on each call, so a bound padding is evaluated anew; an unset one gives
    // zero margins.
    FMargin GetPadding() const { return SlotPadding.Get(FMargin()); }

    TAttribute<FMargin> SlotPadding = FMargin();
};

// A slot with content alignment and padding (compound widgets, borders, boxes, buttons).
#include "SlotBase.h"

class FSimpleSlot : public TSlotBase<FSimpleSlot>,
                    public TSupportsContentAlignmentMixin<FSimpleSlot>,
                    public TSupportsContentPaddingMixin<FSimpleSlot>
{
public:
    // Starts with Fill on both axes, so content takes the whole padded room until an alignment is
    // set.
    FSimpleSlot() : TSupportsContentAlignmentMixin<FSimpleSlot>(HAlign_Fill, VAlign_Fill) {}
};
