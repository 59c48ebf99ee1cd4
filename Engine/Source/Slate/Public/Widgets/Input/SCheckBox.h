#pragma once

// A box that shows a checked state and flips it on a click (press and release over it),
// with optional content beside it. The shown state comes from IsChecked; a click calls
// OnCheckStateChanged with the opposite state. It takes no keyboard focus.
#include "Framework/SlateDelegates.h"
#include "Styling/SlateTypes.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

class SCheckBox : public SCompoundWidget
{
public:
    SLATE_BEGIN_ARGS(SCheckBox)
        : _Style(&DefaultCheckBoxStyle()), _IsChecked(ECheckBoxState::Unchecked), _HAlign(HAlign_Fill),
          _ForegroundColor(FSlateColor::UseForeground()), _IsFocusable(true)
    {
    }
    SLATE_DEFAULT_SLOT(FArguments, Content)
    SLATE_STYLE_ARGUMENT(FCheckBoxStyle, Style)
    SLATE_ATTRIBUTE(ECheckBoxState, IsChecked)
    SLATE_EVENT(FOnCheckStateChanged, OnCheckStateChanged)
    SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
    SLATE_ATTRIBUTE(FMargin, Padding)
    SLATE_ATTRIBUTE(FSlateColor, ForegroundColor)
    // Accepted for compatibility: check boxes never take keyboard focus here.
    SLATE_ARGUMENT(bool, IsFocusable)
    SLATE_END_ARGS()

    void Construct(const FArguments& InArgs);

    bool IsChecked() const { return GetCheckedState() == ECheckBoxState::Checked; }
    ECheckBoxState GetCheckedState() const { return IsCheckboxChecked.Get(ECheckBoxState::Unchecked); }
    void SetIsChecked(const TAttribute<ECheckBoxState>& InIsChecked) { IsCheckboxChecked = InIsChecked; }
    // Flips the state as a click does.
    void ToggleCheckedState();
    void SetContent(const TSharedRef<SWidget>& InContent);
    bool IsPressed() const { return bIsPressed; }

    bool SupportsKeyboardFocus() const override { return false; }
    bool IsInteractable() const override { return IsEnabled(); }

    FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply OnMouseButtonDoubleClick(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    void OnMouseCaptureLost(const FCaptureLostEvent& CaptureLostEvent) override;

    static const FCheckBoxStyle& DefaultCheckBoxStyle();

private:
    const FCheckBoxStyle* Style = nullptr;
    TAttribute<ECheckBoxState> IsCheckboxChecked;
    FOnCheckStateChanged OnCheckStateChanged;
    TSharedPtr<class SBox> ContentHolder;
    bool bIsPressed = false;
};
