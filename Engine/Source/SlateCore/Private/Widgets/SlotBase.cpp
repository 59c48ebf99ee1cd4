/*
 * Swaps the widget a slot holds and points newly held widgets back at the slot's owner.
 */
#include "SlotBase.h"

void FSlotBase::SetOwnerWidget(SWidget* InOwner)
{
    OwnerWidget = InOwner;
    // During the owner's constructor no shared pointer exists yet, so the link waits for
    // SlatePrepass.
    if (OwnerWidget && Widget != SNullWidget::NullWidget && OwnerWidget->DoesSharedInstanceExist())
    {
        Widget->AssignParentWidget(OwnerWidget->AsShared());
    }
}

void FSlotBase::AttachWidget(const TSharedRef<SWidget>& InWidget)
{
    // The old child may be released here; keep it alive until the slot is consistent.
    const TSharedRef<SWidget> Previous = Widget;
    Widget = InWidget;
    if (OwnerWidget && Widget != SNullWidget::NullWidget && OwnerWidget->DoesSharedInstanceExist())
    {
        Widget->AssignParentWidget(OwnerWidget->AsShared());
    }
}

TSharedPtr<SWidget> FSlotBase::DetachWidget()
{
    if (Widget == SNullWidget::NullWidget)
    {
        return nullptr;
    }
    const TSharedRef<SWidget> Detached = Widget;
    // The placeholder keeps Widget, a shared reference, from ever being empty.
    Widget = SNullWidget::NullWidget;
    return Detached;
}
