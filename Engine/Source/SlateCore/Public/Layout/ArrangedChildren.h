#pragma once

// The children a widget arranged for one pass, in paint order. Children whose visibility the
// filter does not accept are left out (collapsed children never take part).
#include "CoreMinimal.h"
#include "Layout/ArrangedWidget.h"
#include "Layout/Visibility.h"

class FArrangedChildren
{
public:
    explicit FArrangedChildren(EVisibility InVisibilityFilter = EVisibility::Visible) : VisibilityFilter(InVisibilityFilter) {}

    bool Accepts(EVisibility InVisibility) const
    {
        return InVisibility.TakesSpace() && (InVisibility.IsVisible() || VisibilityFilter == EVisibility::All);
    }

    void AddWidget(EVisibility InVisibility, const FArrangedWidget& InWidget)
    {
        if (Accepts(InVisibility))
        {
            Array.Add(InWidget);
        }
    }
    void AddWidget(const FArrangedWidget& InWidget);

    int32 Num() const { return Array.Num(); }
    FArrangedWidget& operator[](int32 Index) { return Array[Index]; }
    const FArrangedWidget& operator[](int32 Index) const { return Array[Index]; }
    const TArray<FArrangedWidget>& GetInternalArray() const { return Array; }

    auto begin() { return Array.begin(); }
    auto end() { return Array.end(); }
    auto begin() const { return Array.begin(); }
    auto end() const { return Array.end(); }

private:
    TArray<FArrangedWidget> Array;
    EVisibility VisibilityFilter;
};
