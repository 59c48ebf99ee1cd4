#pragma once

// The children of a widget, as the layout and routing code walks them.
#include "CoreMinimal.h"
#include "SlotBase.h"
#include "Templates/SharedPointer.h"
#include "Templates/UniquePtr.h"
#include "Widgets/SNullWidget.h"

class SWidget;

class FChildren
{
public:
    explicit FChildren(SWidget* InOwner) : Owner(InOwner) {}
    virtual ~FChildren() = default;
    FChildren(const FChildren&) = delete;
    FChildren& operator=(const FChildren&) = delete;

    virtual int32 Num() const = 0;
    virtual TSharedRef<SWidget> GetChildAt(int32 Index) = 0;
    virtual TSharedRef<const SWidget> GetChildAt(int32 Index) const = 0;

    SWidget& GetOwner() const { return *Owner; }

protected:
    SWidget* Owner;
};

class FNoChildren : public FChildren
{
public:
    explicit FNoChildren(SWidget* InOwner = nullptr) : FChildren(InOwner) {}
    int32 Num() const override { return 0; }
    TSharedRef<SWidget> GetChildAt(int32 Index) override { return SNullWidget::NullWidget; }
    TSharedRef<const SWidget> GetChildAt(int32 Index) const override { return SNullWidget::NullWidget; }
};

// One slot that is its own children list (compound widgets, borders, boxes, buttons).
template <typename SlotType>
class TSupportsOneChildMixin : public FChildren, public SlotType
{
public:
    explicit TSupportsOneChildMixin(SWidget* InOwner) : FChildren(InOwner) { SlotType::SetOwnerWidget(InOwner); }

    int32 Num() const override { return 1; }
    TSharedRef<SWidget> GetChildAt(int32 Index) override { return SlotType::GetWidget(); }
    TSharedRef<const SWidget> GetChildAt(int32 Index) const override { return SlotType::GetWidget(); }
};

// The slots of a panel, which owns them.
template <typename SlotType>
class TPanelChildren : public FChildren
{
public:
    explicit TPanelChildren(SWidget* InOwner) : FChildren(InOwner) {}

    int32 Num() const override { return Slots.Num(); }
    TSharedRef<SWidget> GetChildAt(int32 Index) override { return Slots[Index]->GetWidget(); }
    TSharedRef<const SWidget> GetChildAt(int32 Index) const override { return Slots[Index]->GetWidget(); }

    // Takes ownership.
    int32 Add(SlotType* Slot)
    {
        Slot->SetOwnerWidget(Owner);
        return Slots.Add(TUniquePtr<SlotType>(Slot));
    }
    int32 Add(TUniquePtr<SlotType>&& Slot)
    {
        Slot->SetOwnerWidget(Owner);
        return Slots.Add(MoveTemp(Slot));
    }
    void Insert(SlotType* Slot, int32 Index)
    {
        Slot->SetOwnerWidget(Owner);
        Slots.Insert(TUniquePtr<SlotType>(Slot), Index);
    }
    void RemoveAt(int32 Index) { Slots.RemoveAt(Index); }
    // Index of the slot that holds Widget, or INDEX_NONE.
    int32 Find(const SWidget& Widget) const
    {
        for (int32 Index = 0; Index < Slots.Num(); ++Index)
        {
            if (Slots[Index]->GetWidget().Get() == &Widget)
            {
                return Index;
            }
        }
        return INDEX_NONE;
    }
    // Removes every slot. The slots are released only after the list is empty, so a dying
    // child that reaches back into this panel finds a consistent one.
    void Empty()
    {
        TArray<TUniquePtr<SlotType>> Released = MoveTemp(Slots);
        Slots.Reset();
    }

    SlotType& operator[](int32 Index) { return *Slots[Index]; }
    const SlotType& operator[](int32 Index) const { return *Slots[Index]; }

private:
    TArray<TUniquePtr<SlotType>> Slots;
};
