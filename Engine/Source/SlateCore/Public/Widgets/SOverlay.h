#pragma once

// Children stacked on top of each other, each aligned within the whole area; later slots
// draw over earlier ones.
#include "Layout/Children.h"
#include "Layout/SlotMixins.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SPanel.h"

class SOverlay : public SPanel
{
public:
    class FOverlaySlot : public TSlotBase<FOverlaySlot>,
                         public TSupportsContentAlignmentMixin<FOverlaySlot>,
                         public TSupportsContentPaddingMixin<FOverlaySlot>
    {
    public:
        explicit FOverlaySlot(int32 InZOrder = 0) : TSupportsContentAlignmentMixin<FOverlaySlot>(HAlign_Fill, VAlign_Fill), ZOrder(InZOrder) {}
        int32 ZOrder;
    };

    SLATE_BEGIN_ARGS(SOverlay) {}
    SLATE_SUPPORTS_SLOT(FOverlaySlot)
    SLATE_END_ARGS()

    SOverlay();
    void Construct(const FArguments& InArgs);

    static FOverlaySlot& Slot() { return *(new FOverlaySlot()); }

    // A new slot drawn above the others with a lower or equal z order (the top when
    // ZOrder is INDEX_NONE).
    FOverlaySlot& AddSlot(int32 ZOrder = INDEX_NONE);
    // False when no slot holds the widget.
    bool RemoveSlot(const TSharedRef<SWidget>& Widget);
    void ClearChildren() { Children.Empty(); }
    int32 GetNumWidgets() const { return Children.Num(); }

    FChildren* GetChildren() override { return &Children; }

protected:
    FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
    void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

private:
    TPanelChildren<FOverlaySlot> Children;
};
