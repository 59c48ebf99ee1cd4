#pragma once

// A slot: the place one child widget sits in its parent, with that parent's per-child
// settings (padding, alignment, size rule). `Slot[ Widget ]` fills it.
#include "CoreMinimal.h"
#include "Templates/SharedPointer.h"
#include "Widgets/SNullWidget.h"
#include "Widgets/SWidget.h"

class FSlotBase
{
public:
    FSlotBase() : Widget(SNullWidget::NullWidget) {}
    explicit FSlotBase(const TSharedRef<SWidget>& InWidget) : Widget(InWidget) {}
    virtual ~FSlotBase() = default;
    FSlotBase(const FSlotBase&) = delete;
    FSlotBase& operator=(const FSlotBase&) = delete;

    void AttachWidget(const TSharedRef<SWidget>& InWidget);
    // Empties the slot; returns what it held (null for the empty widget).
    TSharedPtr<SWidget> DetachWidget();
    const TSharedRef<SWidget>& GetWidget() const { return Widget; }

    // The widget whose children this slot belongs to (set when the slot is added).
    void SetOwnerWidget(SWidget* InOwner);
    SWidget* GetOwnerWidget() const { return OwnerWidget; }

private:
    SWidget* OwnerWidget = nullptr;
    TSharedRef<SWidget> Widget;
};

template <typename SlotType>
class TSlotBase : public FSlotBase
{
public:
    TSlotBase() = default;
    explicit TSlotBase(const TSharedRef<SWidget>& InWidget) : FSlotBase(InWidget) {}

    SlotType& operator[](const TSharedRef<SWidget>& InChildWidget)
    {
        AttachWidget(InChildWidget);
        return static_cast<SlotType&>(*this);
    }

    SlotType& Expose(SlotType*& OutVarToInit)
    {
        OutVarToInit = static_cast<SlotType*>(this);
        return static_cast<SlotType&>(*this);
    }
};
