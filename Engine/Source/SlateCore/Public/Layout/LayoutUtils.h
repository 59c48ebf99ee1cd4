/*
 * Computes a child's offset and size along one axis at a time. The horizontal and vertical entry
 * points pick the matching pair of padding edges, turn their alignment into a common placement,
 * and hand both to the same arithmetic, so the two axes follow identical rules.
 */
#pragma once

// Placing a child inside the room it was given: padding first, then the alignment decides
// whether it fills what is left or sits at the start, centre or end at its desired size.
#include "CoreMinimal.h"
#include "Layout/Margin.h"
#include "Types/SlateEnums.h"

// Offset is measured from the start of the allotted room, with the leading padding already
// included.
struct AlignmentArrangeResult
{
    AlignmentArrangeResult(float InOffset, float InSize) : Offset(InOffset), Size(InSize) {}
    float Offset;
    float Size;
};

namespace SlateLayoutPrivate
{
enum class EPlace : uint8
{
    Fill,
    Start,
    Center,
    End,
};

inline EPlace PlaceOf(EHorizontalAlignment Alignment)
{
    switch (Alignment)
    {
    case HAlign_Left:
        return EPlace::Start;
    case HAlign_Center:
        return EPlace::Center;
    case HAlign_Right:
        return EPlace::End;
    // Fill, and also a value not listed above, takes all the room inside the padding.
    default:
        return EPlace::Fill;
    }
}

inline EPlace PlaceOf(EVerticalAlignment Alignment)
{
    switch (Alignment)
    {
    case VAlign_Top:
        return EPlace::Start;
    case VAlign_Center:
        return EPlace::Center;
    case VAlign_Bottom:
        return EPlace::End;
    default:
        return EPlace::Fill;
    }
}

// With 100 allotted, margins 10 and 20 and a desired size of 30, the inner room is 70. Start gives
// offset 10, Center 30 and End 50, each with size 30; Fill gives offset 10 and size 70.
inline AlignmentArrangeResult Place(float AllottedSize, float ChildDesiredSize, float MarginPre, float MarginPost, EPlace Where)
{
    // Padding larger than the room leaves 0 instead of a negative size; the offset still includes
    // the full leading margin.
    const float Inner = AllottedSize - MarginPre - MarginPost > 0.0f ? AllottedSize - MarginPre - MarginPost : 0.0f;
    // Limits the child to between 0 and the inner room, so a desired 90 in 70 becomes 70 and the
    // placements then coincide.
    const float Child = ChildDesiredSize < Inner ? (ChildDesiredSize > 0.0f ? ChildDesiredSize : 0.0f) : Inner;
    switch (Where)
    {
    case EPlace::Start:
        return AlignmentArrangeResult(MarginPre, Child);
    case EPlace::Center:
        return AlignmentArrangeResult(MarginPre + (Inner - Child) * 0.5f, Child);
    case EPlace::End:
        return AlignmentArrangeResult(MarginPre + Inner - Child, Child);
    default:
        return AlignmentArrangeResult(MarginPre, Inner);
    }
}
}

inline AlignmentArrangeResult AlignChildHorizontally(float AllottedSize, float ChildDesiredSize, const FMargin& Padding,
                                                     EHorizontalAlignment Alignment)
{
    return SlateLayoutPrivate::Place(AllottedSize, ChildDesiredSize, Padding.Left, Padding.Right, SlateLayoutPrivate::PlaceOf(Alignment));
}

inline AlignmentArrangeResult AlignChildVertically(float AllottedSize, float ChildDesiredSize, const FMargin& Padding,
                                                   EVerticalAlignment Alignment)
{
    return SlateLayoutPrivate::Place(AllottedSize, ChildDesiredSize, Padding.Top, Padding.Bottom, SlateLayoutPrivate::PlaceOf(Alignment));
}
