#pragma once

// The widgets the last painted frame drew, in paint order, with where they were: mouse
// events find the topmost one under the cursor here, as the user saw it.
#include "CoreMinimal.h"
#include "Layout/Geometry.h"
#include "Layout/SlateRect.h"
#include "Templates/SharedPointer.h"

class SWidget;

class FHittestGrid
{
public:
    struct FEntry
    {
        TWeakPtr<SWidget> Widget;
        FGeometry Geometry;
        FSlateRect ClipRect;
    };

    void Reset() { Entries.Reset(); }
    void AddWidget(const TSharedRef<SWidget>& Widget, const FGeometry& Geometry, const FSlateRect& ClipRect)
    {
        Entries.Add(FEntry{Widget, Geometry, ClipRect});
    }

    // The last-painted live widget whose clipped rectangle holds the point.
    TSharedPtr<SWidget> FindTopmostWidgetAt(const FVector2D& AbsolutePoint) const
    {
        for (int32 Index = Entries.Num() - 1; Index >= 0; --Index)
        {
            const FEntry& Entry = Entries[Index];
            if (Entry.ClipRect.ContainsPoint(AbsolutePoint) && Entry.Geometry.IsUnderLocation(AbsolutePoint))
            {
                if (TSharedPtr<SWidget> Widget = Entry.Widget.Pin())
                {
                    return Widget;
                }
            }
        }
        return nullptr;
    }

    const TArray<FEntry>& GetEntries() const { return Entries; }

private:
    TArray<FEntry> Entries;
};
