/*
 * Lays out a list of slots along one axis, which the concrete box fixes at construction. SBoxPanel
 * owns the slots and declares the sizing and arranging for both directions; the two box classes
 * add their construction, slot type and typed slot access. Chained setters write into the plain
 * fields of SBoxPanel::FSlot, the type the panel stores, so the shared layout needs no knowledge
 * of the derived slot types.
 */
#pragma once

// Children in a row (SHorizontalBox) or column (SVerticalBox). An auto slot takes its
// child's desired size along the box; fill slots share what is left by their coefficients.
#include "Layout/Children.h"
#include "Layout/SlotMixins.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SPanel.h"

class SBoxPanel : public SPanel
{
public:
    class FSlot : public TSlotBase<FSlot>, public TSupportsContentAlignmentMixin<FSlot>, public TSupportsContentPaddingMixin<FSlot>
    {
    public:
        FSlot() : TSupportsContentAlignmentMixin<FSlot>(HAlign_Fill, VAlign_Fill) {}

        // A slot on which no sizing setter is called stays a fill slot with coefficient 1.
        bool bAutoSize = false;
        float FillCoefficient = 1.0f;
        // Largest size along the box; 0 for no limit.
        float MaxSize = 0.0f;
    };

    FChildren* GetChildren() override { return &Children; }

    int32 NumSlots() const { return Children.Num(); }
    // Index of the removed slot, or INDEX_NONE.
    int32 RemoveSlot(const TSharedRef<SWidget>& SlotWidget);
    void ClearChildren() { Children.Empty(); }

protected:
    explicit SBoxPanel(EOrientation InOrientation);

    FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
    void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

    TPanelChildren<FSlot> Children;
    const EOrientation Orientation;
};

// The setters every box slot has, returning the box's own slot type for chaining.
template <typename SlotType>
class TBoxSlot : public SBoxPanel::FSlot
{
public:
    SlotType& HAlign(EHorizontalAlignment InHAlignment)
    {
        // The qualified name reaches the inherited setter; an unqualified call would recurse into
        // this one. Returning Self() keeps the box's own type, so AutoWidth() can still follow in
        // the chain.
        SBoxPanel::FSlot::HAlign(InHAlignment);
        return Self();
    }
    SlotType& VAlign(EVerticalAlignment InVAlignment)
    {
        SBoxPanel::FSlot::VAlign(InVAlignment);
        return Self();
    }
    template <typename... ArgTypes>
    SlotType& Padding(ArgTypes&&... Args)
    {
        SBoxPanel::FSlot::Padding(Forward<ArgTypes>(Args)...);
        return Self();
    }
    SlotType& operator[](const TSharedRef<SWidget>& InWidget)
    {
        SBoxPanel::FSlot::operator[](InWidget);
        return Self();
    }
    SlotType& Expose(SlotType*& OutVarToInit)
    {
        // The pointer does not own the slot and dangles once the slot is destroyed.
        OutVarToInit = &Self();
        return Self();
    }

protected:
    SlotType& AutoSize()
    {
        bAutoSize = true;
        return Self();
    }
    SlotType& Fill(float StretchCoefficient)
    {
        // Clearing the flag lets the last sizing call win: AutoWidth().FillWidth(2.0f) ends as a
        // fill slot with coefficient 2, while the reverse order ends as an auto slot with the 2
        // still stored.
        bAutoSize = false;
        FillCoefficient = StretchCoefficient;
        return Self();
    }
    SlotType& Max(float InMaxSize)
    {
        MaxSize = InMaxSize;
        return Self();
    }

private:
    // The cast is unchecked, so SlotType must itself derive from TBoxSlot<SlotType>.
    SlotType& Self() { return static_cast<SlotType&>(*this); }
};

class SHorizontalBox : public SBoxPanel
{
public:
    class FSlot : public TBoxSlot<FSlot>
    {
    public:
        FSlot& AutoWidth() { return AutoSize(); }
        FSlot& FillWidth(float StretchCoefficient) { return Fill(StretchCoefficient); }
        FSlot& MaxWidth(float InMaxWidth) { return Max(InMaxWidth); }
    };

    SLATE_BEGIN_ARGS(SHorizontalBox) {}
    SLATE_SUPPORTS_SLOT(SHorizontalBox::FSlot)
    SLATE_END_ARGS()

    SHorizontalBox() : SBoxPanel(Orient_Horizontal) {}
    void Construct(const FArguments& InArgs);

    // Allocated on the heap and returned by reference, so whoever receives the slot must pass it
    // to an owner.
    static FSlot& Slot() { return *(new FSlot()); }
    FSlot& AddSlot();
    FSlot& InsertSlot(int32 Index = INDEX_NONE);
    // The downcast relies on every entry in Children having been created as this class's FSlot.
    FSlot& GetSlot(int32 Index) { return static_cast<FSlot&>(Children[Index]); }
};

class SVerticalBox : public SBoxPanel
{
public:
    class FSlot : public TBoxSlot<FSlot>
    {
    public:
        FSlot& AutoHeight() { return AutoSize(); }
        FSlot& FillHeight(float StretchCoefficient) { return Fill(StretchCoefficient); }
        FSlot& MaxHeight(float InMaxHeight) { return Max(InMaxHeight); }
    };

    SLATE_BEGIN_ARGS(SVerticalBox) {}
    SLATE_SUPPORTS_SLOT(SVerticalBox::FSlot)
    SLATE_END_ARGS()

    SVerticalBox() : SBoxPanel(Orient_Vertical) {}
    void Construct(const FArguments& InArgs);

    static FSlot& Slot() { return *(new FSlot()); }
    FSlot& AddSlot();
    FSlot& InsertSlot(int32 Index = INDEX_NONE);
    // Index must lie between 0 and NumSlots() - 1.
    FSlot& GetSlot(int32 Index) { return static_cast<FSlot&>(Children[Index]); }
};
