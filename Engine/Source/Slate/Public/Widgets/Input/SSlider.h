/*
 * Keeps a value as an attribute together with a plain minimum and maximum, and converts between
 * cursor position, value and normalized value. Mouse presses and moves go through PositionToValue,
 * which needs the geometry the slider was painted with, and bDragging marks a drag in progress
 * across those separate events. Being a leaf widget, it has no child and measures and paints
 * itself.
 */
#pragma once

// A bar with a handle. Pressing and dragging sets the value from the cursor's position
// between MinValue and MaxValue, calling OnValueChanged on every change. It takes no
// keyboard focus.
#include "Framework/SlateDelegates.h"
#include "Styling/SlateColor.h"
#include "Styling/SlateTypes.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SLeafWidget.h"

class SSlider : public SLeafWidget
{
public:
    // Value is in the units of MinValue and MaxValue, not a fraction. The default of 1.0 is the
    // top of the default range 0 to 1, but in a range of 0 to 10 it lies only a tenth of the way
    // along.
    SLATE_BEGIN_ARGS(SSlider)
        : _IndentHandle(true), _MouseUsesStep(false), _Locked(false), _Orientation(Orient_Horizontal),
          _SliderBarColor(FLinearColor(1.0f, 1.0f, 1.0f, 1.0f)), _SliderHandleColor(FLinearColor(1.0f, 1.0f, 1.0f, 1.0f)),
          _Style(&DefaultSliderStyle()), _StepSize(0.01f), _Value(1.0f), _MinValue(0.0f), _MaxValue(1.0f), _IsFocusable(true)
    {
    }
    SLATE_ATTRIBUTE(bool, IndentHandle)
    SLATE_ATTRIBUTE(bool, MouseUsesStep)
    SLATE_ATTRIBUTE(bool, Locked)
    SLATE_ARGUMENT(EOrientation, Orientation)
    SLATE_ATTRIBUTE(FSlateColor, SliderBarColor)
    SLATE_ATTRIBUTE(FSlateColor, SliderHandleColor)
    SLATE_STYLE_ARGUMENT(FSliderStyle, Style)
    SLATE_ATTRIBUTE(float, StepSize)
    SLATE_ATTRIBUTE(float, Value)
    SLATE_ARGUMENT(float, MinValue)
    SLATE_ARGUMENT(float, MaxValue)
    // Accepted for compatibility: sliders never take keyboard focus here.
    SLATE_ARGUMENT(bool, IsFocusable)
    SLATE_EVENT(FSimpleDelegate, OnMouseCaptureBegin)
    SLATE_EVENT(FSimpleDelegate, OnMouseCaptureEnd)
    SLATE_EVENT(FOnFloatValueChanged, OnValueChanged)
    SLATE_END_ARGS()

    void Construct(const FArguments& InArgs);

    // With no value set, this returns MinValue, so changing the range then also changes the
    // result. A value that is set comes back as it is, without clamping: in a range of 0 to 1, a
    // value of 5 is returned as 5.
    float GetValue() const { return ValueAttribute.Get(MinValue); }
    // The value between 0 (MinValue) and 1 (MaxValue).
    float GetNormalizedValue() const;
    // Replaces the whole attribute, including any binding it had. Nothing is clamped and
    // OnValueChanged is not called here, so a handler may call this without setting itself off
    // again.
    void SetValue(const TAttribute<float>& InValueAttribute) { ValueAttribute = InValueAttribute; }
    void SetMinAndMaxValues(float InMinValue, float InMaxValue);
    float GetMinValue() const { return MinValue; }
    float GetMaxValue() const { return MaxValue; }
    void SetLocked(const TAttribute<bool>& InLocked) { LockedAttribute = InLocked; }
    void SetSliderBarColor(const TAttribute<FSlateColor>& InColor) { SliderBarColor = InColor; }
    void SetSliderHandleColor(const TAttribute<FSlateColor>& InColor) { SliderHandleColor = InColor; }
    void SetStepSize(const TAttribute<float>& InStepSize) { StepSize = InStepSize; }
    bool IsDragging() const { return bDragging; }

    bool SupportsKeyboardFocus() const override { return false; }
    // An unset lock counts as unlocked. The lock is an attribute, so a bound one can change the
    // answer without any call to SetLocked.
    bool IsInteractable() const override { return IsEnabled() && !LockedAttribute.Get(false); }

    FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    // Capture can be lost without a button release, so a drag may end here and not only in
    // OnMouseButtonUp.
    void OnMouseCaptureLost(const FCaptureLostEvent& CaptureLostEvent) override;

    // The value under an absolute position, for the geometry the slider was painted with.
    float PositionToValue(const FGeometry& MyGeometry, const FVector2D& AbsolutePosition) const;

    // The default arguments keep the address of this object, so it has to outlive the sliders that
    // use it.
    static const FSliderStyle& DefaultSliderStyle();

protected:
    FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override;

private:
    void CommitValue(float NewValue);
    float HandleLength() const;

    const FSliderStyle* Style = nullptr;
    TAttribute<bool> IndentHandle;
    TAttribute<bool> MouseUsesStep;
    TAttribute<bool> LockedAttribute;
    // Unlike the attributes around it, this is a plain value that cannot be bound, and no setter
    // changes it after construction.
    EOrientation Orientation = Orient_Horizontal;
    TAttribute<FSlateColor> SliderBarColor;
    TAttribute<FSlateColor> SliderHandleColor;
    TAttribute<float> StepSize;
    // May hold a constant or a binding to the owner's data. With a binding, the owner has to store
    // what OnValueChanged reports, or the next read gives the old value again.
    TAttribute<float> ValueAttribute;
    float MinValue = 0.0f;
    float MaxValue = 1.0f;
    FSimpleDelegate OnMouseCaptureBegin;
    FSimpleDelegate OnMouseCaptureEnd;
    FOnFloatValueChanged OnValueChanged;
    bool bDragging = false;
};
