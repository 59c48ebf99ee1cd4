#pragma once

// A vertical (or horizontal) list of slots that scrolls with the mouse wheel and clips its
// content. ScrollToEnd keeps the newest content in view, also once later layout makes it
// taller, until the user scrolls or the offset is set.
#include "Framework/SlateDelegates.h"
#include "Layout/Children.h"
#include "Layout/SlotMixins.h"
#include "Styling/SlateTypes.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"
#include "Widgets/SPanel.h"

class SScrollBox : public SCompoundWidget
{
public:
    class FSlot : public TSlotBase<FSlot>, public TSupportsContentAlignmentMixin<FSlot>, public TSupportsContentPaddingMixin<FSlot>
    {
    public:
        FSlot() : TSupportsContentAlignmentMixin<FSlot>(HAlign_Fill, VAlign_Fill) {}
    };

    SLATE_BEGIN_ARGS(SScrollBox)
        : _Style(&DefaultScrollBoxStyle()), _Orientation(Orient_Vertical), _ScrollBarVisibility(EVisibility::Visible),
          _ScrollBarAlwaysVisible(false)
    {
    }
    SLATE_SUPPORTS_SLOT(SScrollBox::FSlot)
    SLATE_STYLE_ARGUMENT(FScrollBoxStyle, Style)
    SLATE_ARGUMENT(EOrientation, Orientation)
    SLATE_ARGUMENT(EVisibility, ScrollBarVisibility)
    SLATE_ARGUMENT(bool, ScrollBarAlwaysVisible)
    SLATE_EVENT(FOnUserScrolled, OnUserScrolled)
    SLATE_END_ARGS()

    SScrollBox();
    void Construct(const FArguments& InArgs);

    static FSlot& Slot() { return *(new FSlot()); }
    FSlot& AddSlot();
    void RemoveSlot(const TSharedRef<SWidget>& WidgetToRemove);
    void ClearChildren();
    int32 NumSlots() const;

    void ScrollToStart();
    void ScrollToEnd();
    void SetScrollOffset(float NewScrollOffset);
    float GetScrollOffset() const;
    // The largest offset of the last layout (0 when everything fits).
    float GetScrollOffsetOfEnd() const;
    // Visible fraction of the content in the last layout (1 when everything fits).
    float GetViewFraction() const;

    FReply OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;

    static const FScrollBoxStyle& DefaultScrollBoxStyle();

protected:
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override;

private:
    TSharedPtr<class SScrollPanel> ScrollPanel;
    const FScrollBoxStyle* Style = nullptr;
    EVisibility ScrollBarVisibility = EVisibility::Visible;
    bool bScrollBarAlwaysVisible = false;
    FOnUserScrolled OnUserScrolled;
};
