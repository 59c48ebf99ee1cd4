/*
 * Implements a check box as a row holding a painted mark and a content slot. SCheckBox owns the
 * state and the mouse handling, while the mark is a leaf that reads hover and checked state from
 * its owner at each paint. A left press captures the mouse, and a release over the widget toggles
 * the state and reports it. The state may live in a bound attribute, in which case the listener
 * has to update its source.
 */
#include "Widgets/Input/SCheckBox.h"

#include "Rendering/DrawElements.h"
#include "Styling/CoreStyle.h"
#include "Styling/WidgetStyle.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SLeafWidget.h"

namespace
{
// The box itself: background, frame and, when checked, the mark.
class SCheckBoxMark : public SLeafWidget
{
public:
    SLATE_BEGIN_ARGS(SCheckBoxMark) {}
    SLATE_END_ARGS()

    void Construct(const FArguments& InArgs, const SCheckBox* InOwner, const FCheckBoxStyle* InStyle)
    {
        // A plain pointer back to the check box that holds this mark as a child; the mark must not
        // be painted after its owner is gone.
        Owner = InOwner;
        Style = InStyle;
        // The mark does not take the mouse itself, so presses go to the check box.
        SetVisibility(EVisibility::SelfHitTestInvisible);
    }

protected:
    // Uses the normal background's size even while the hovered one is drawn, so hovering does not
    // shift the layout.
    FVector2D ComputeDesiredSize(float) const override { return Style->BackgroundImage.ImageSize; }

    // Background and frame share LayerId, with the frame added second, and the mark goes one layer
    // above. LayerId + 1 is returned even when there is no mark, so toggling does not change the
    // layers of what follows.
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override
    {
        const ESlateDrawEffect Effects = ShouldBeEnabled(bParentEnabled) ? ESlateDrawEffect::None : ESlateDrawEffect::DisabledEffect;
        const FLinearColor Tint = InWidgetStyle.GetColorAndOpacityTint();
        const FSlateBrush& Background = Owner->IsHovered() ? Style->BackgroundHoveredImage : Style->BackgroundImage;
        const FPaintGeometry Whole = AllottedGeometry.ToPaintGeometry();
        FSlateDrawElement::MakeBox(OutDrawElements, LayerId, Whole, &Background, Effects, Background.GetTint(InWidgetStyle) * Tint);
        FSlateDrawElement::MakeBox(OutDrawElements, LayerId, Whole, &Style->BorderImage, Effects, Style->BorderImage.GetTint(InWidgetStyle) * Tint);
        const ECheckBoxState State = Owner->GetCheckedState();
        if (State != ECheckBoxState::Unchecked)
        {
            const FSlateBrush& Mark = State == ECheckBoxState::Checked ? Style->CheckedImage : Style->UndeterminedImage;
            // Leaves 4 units on each side: a 16 by 16 box gets an 8 by 8 mark at (4, 4).
            const FVector2D Inset(4.0, 4.0);
            FSlateDrawElement::MakeBox(OutDrawElements, LayerId + 1, AllottedGeometry.ToPaintGeometry(Inset, AllottedGeometry.GetLocalSize() - Inset * 2.0),
                                       &Mark, Effects, Mark.GetTint(InWidgetStyle) * Tint);
        }
        return LayerId + 1;
    }

private:
    const SCheckBox* Owner = nullptr;
    const FCheckBoxStyle* Style = nullptr;
};
}

const FCheckBoxStyle& SCheckBox::DefaultCheckBoxStyle()
{
    return FCoreStyle::Get().GetWidgetStyle<FCheckBoxStyle>(FName(TEXT("Checkbox")));
}

void SCheckBox::Construct(const FArguments& InArgs)
{
    Style = InArgs._Style ? InArgs._Style : &DefaultCheckBoxStyle();
    IsCheckboxChecked = InArgs._IsChecked;
    OnCheckStateChanged = InArgs._OnCheckStateChanged;
    ForegroundColor = InArgs._ForegroundColor;
    // Without a padding argument, the style's padding is copied once as a fixed value.
    const TAttribute<FMargin> ContentPadding = InArgs._Padding.IsSet() ? InArgs._Padding : TAttribute<FMargin>(Style->Padding);

    // The mark's slot takes its desired width. The content sits inside ContentHolder so that
    // SetContent can swap it without rebuilding the row.
    ChildSlot
    [
        SNew(SHorizontalBox)
        + SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)
        [
            SNew(SCheckBoxMark, this, Style)
        ]
        + SHorizontalBox::Slot().VAlign(VAlign_Center).HAlign(InArgs._HAlign).Padding(ContentPadding)
        [
            SAssignNew(ContentHolder, SBox)[InArgs._Content.Widget]
        ]
    ];
}

void SCheckBox::SetContent(const TSharedRef<SWidget>& InContent)
{
    ContentHolder->SetContent(InContent);
}

// Unchecked and undetermined both become checked, and checked becomes unchecked; toggling does not
// produce the undetermined state.
void SCheckBox::ToggleCheckedState()
{
    const ECheckBoxState NewState = GetCheckedState() == ECheckBoxState::Checked ? ECheckBoxState::Unchecked : ECheckBoxState::Checked;
    // A bound attribute is left alone, because setting it would cut the binding. The handler must
    // then change the bound source, or the box keeps showing the old state.
    if (!IsCheckboxChecked.IsBound())
    {
        IsCheckboxChecked.Set(NewState);
    }
    OnCheckStateChanged.ExecuteIfBound(NewState);
}

FReply SCheckBox::OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton || !IsEnabled())
    {
        return FReply::Unhandled();
    }
    bIsPressed = true;
    // Capture brings the release here even if the cursor leaves, so the press can be ended.
    return FReply::Handled().CaptureMouse(AsShared());
}

// Treats the second press of a quick pair as an ordinary one, so two fast clicks toggle twice.
FReply SCheckBox::OnMouseButtonDoubleClick(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    return OnMouseButtonDown(MyGeometry, MouseEvent);
}

FReply SCheckBox::OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton || !bIsPressed)
    {
        return FReply::Unhandled();
    }
    // Cleared before toggling, so a change handler sees the press as finished. A release outside
    // the box gets this far too, but does not toggle.
    bIsPressed = false;
    if (IsEnabled() && MyGeometry.IsUnderLocation(MouseEvent.GetScreenSpacePosition()))
    {
        ToggleCheckedState();
    }
    return FReply::Handled().ReleaseMouseCapture();
}

// Drops the press without toggling; a later release is then left unhandled.
void SCheckBox::OnMouseCaptureLost(const FCaptureLostEvent& CaptureLostEvent)
{
    bIsPressed = false;
}
