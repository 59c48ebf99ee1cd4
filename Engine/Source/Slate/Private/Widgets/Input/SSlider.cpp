/*
 * Maps mouse positions along a track to a value between a minimum and a maximum, and paints a bar
 * with a thumb at that value. A left press and the captured moves after it run through
 * PositionToValue into CommitValue, which stores or reports the result. OnPaint goes the other way
 * through GetNormalizedValue, with the same handle indent, so the thumb follows the cursor. The
 * bDragging flag links press, move, release and capture loss, and keeps the end of a drag from
 * being announced twice.
 */
#include "Widgets/Input/SSlider.h"

#include "Rendering/DrawElements.h"
#include "Styling/CoreStyle.h"
#include "Styling/WidgetStyle.h"

#include <cmath>
#include <utility>

namespace
{
constexpr float SliderDesiredLength = 16.0f;
}

const FSliderStyle& SSlider::DefaultSliderStyle()
{
    return FCoreStyle::Get().GetWidgetStyle<FSliderStyle>(FName(TEXT("Slider")));
}

void SSlider::Construct(const FArguments& InArgs)
{
    // Only the address is kept, so a style passed in has to outlive the slider.
    Style = InArgs._Style ? InArgs._Style : &DefaultSliderStyle();
    IndentHandle = InArgs._IndentHandle;
    MouseUsesStep = InArgs._MouseUsesStep;
    LockedAttribute = InArgs._Locked;
    Orientation = InArgs._Orientation;
    SliderBarColor = InArgs._SliderBarColor;
    SliderHandleColor = InArgs._SliderHandleColor;
    StepSize = InArgs._StepSize;
    ValueAttribute = InArgs._Value;
    MinValue = InArgs._MinValue;
    MaxValue = InArgs._MaxValue;
    OnMouseCaptureBegin = InArgs._OnMouseCaptureBegin;
    OnMouseCaptureEnd = InArgs._OnMouseCaptureEnd;
    OnValueChanged = InArgs._OnValueChanged;
}

// An inverted range collapses onto its minimum: (5, 2) becomes 5 to 5. The current value is left
// alone, and GetNormalizedValue clamps it for painting.
void SSlider::SetMinAndMaxValues(float InMinValue, float InMaxValue)
{
    MinValue = InMinValue;
    MaxValue = InMaxValue < InMinValue ? InMinValue : InMaxValue;
}

float SSlider::GetNormalizedValue() const
{
    // An empty range would divide by zero below; it puts the thumb at the far end instead.
    if (MaxValue == MinValue)
    {
        return 1.0f;
    }
    const float Normalized = (GetValue() - MinValue) / (MaxValue - MinValue);
    return Normalized < 0.0f ? 0.0f : (Normalized > 1.0f ? 1.0f : Normalized);
}

// Measured on the normal thumb image even while hovered or disabled, so the mapping does not shift
// with the widget's state.
float SSlider::HandleLength() const
{
    const FVector2D ThumbSize = Style->NormalThumbImage.ImageSize;
    return float(Orientation == Orient_Horizontal ? ThumbSize.X : ThumbSize.Y);
}

// Example: a horizontal slider 216 wide with an indented 16 wide thumb has a length of 200. For a
// range of 0 to 10 and a step of 0.5, local X 71 gives (71 - 8) / 200 = 0.315, so 3.15, which
// snaps to 3.
float SSlider::PositionToValue(const FGeometry& MyGeometry, const FVector2D& AbsolutePosition) const
{
    const FVector2D Local = MyGeometry.AbsoluteToLocal(AbsolutePosition);
    const FVector2D Size = MyGeometry.GetLocalSize();
    const float Indent = IndentHandle.Get(true) ? HandleLength() : 0.0f;
    const float Length = float(Orientation == Orient_Horizontal ? Size.X : Size.Y) - Indent;
    // Vertical sliders grow upwards.
    const float Along = Orientation == Orient_Horizontal ? float(Local.X) : float(Size.Y - Local.Y);
    float Relative = Length > 0.0f ? (Along - Indent * 0.5f) / Length : 0.0f;
    // A captured drag can leave the widget, so positions past either end saturate there.
    Relative = Relative < 0.0f ? 0.0f : (Relative > 1.0f ? 1.0f : Relative);
    float Value = MinValue + Relative * (MaxValue - MinValue);
    const float Step = StepSize.Get(0.01f);
    if (MouseUsesStep.Get(false) && Step > 0.0f)
    {
        // Steps count from MinValue, not from zero: with a minimum of 1 and a step of 2 the stops
        // are 1, 3, 5.
        Value = MinValue + std::round((Value - MinValue) / Step) * Step;
        // Rounding can overshoot when the range is not a whole number of steps: 10 in 0 to 10 with
        // a step of 4 rounds to 12.
        Value = Value > MaxValue ? MaxValue : Value;
    }
    return Value;
}

void SSlider::CommitValue(float NewValue)
{
    // Moves that stay within one step end here and send no notification.
    if (NewValue == GetValue())
    {
        return;
    }
    // A bound value belongs to whoever supplied the binding, so it is only reported; the thumb
    // moves once the binding returns the new value.
    if (!ValueAttribute.IsBound())
    {
        ValueAttribute.Set(NewValue);
    }
    OnValueChanged.ExecuteIfBound(NewValue);
}

FReply SSlider::OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton || !IsInteractable())
    {
        return FReply::Unhandled();
    }
    bDragging = true;
    // Listeners hear that the drag began before they get its first value.
    OnMouseCaptureBegin.ExecuteIfBound();
    CommitValue(PositionToValue(MyGeometry, MouseEvent.GetScreenSpacePosition()));
    return FReply::Handled().CaptureMouse(AsShared());
}

FReply SSlider::OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton || !bDragging)
    {
        return FReply::Unhandled();
    }
    // Cleared before the reply releases the capture, so OnMouseCaptureLost finds no drag and does
    // not announce the end again.
    bDragging = false;
    OnMouseCaptureEnd.ExecuteIfBound();
    return FReply::Handled().ReleaseMouseCapture();
}

FReply SSlider::OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    if (!bDragging || !HasMouseCapture() || !IsInteractable())
    {
        return FReply::Unhandled();
    }
    CommitValue(PositionToValue(MyGeometry, MouseEvent.GetScreenSpacePosition()));
    return FReply::Handled();
}

// Ends a drag whose capture goes away without a button release.
void SSlider::OnMouseCaptureLost(const FCaptureLostEvent& CaptureLostEvent)
{
    if (bDragging)
    {
        bDragging = false;
        OnMouseCaptureEnd.ExecuteIfBound();
    }
}

FVector2D SSlider::ComputeDesiredSize(float LayoutScaleMultiplier) const
{
    const FVector2D ThumbSize = Style->NormalThumbImage.ImageSize;
    const float Thickness = float(Orientation == Orient_Horizontal ? ThumbSize.Y : ThumbSize.X);
    const float Across = Thickness > Style->BarThickness ? Thickness : Style->BarThickness;
    return Orientation == Orient_Horizontal ? FVector2D(SliderDesiredLength, Across) : FVector2D(Across, SliderDesiredLength);
}

int32 SSlider::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                       FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
    const bool bEnabled = ShouldBeEnabled(bParentEnabled);
    const ESlateDrawEffect Effects = bEnabled ? ESlateDrawEffect::None : ESlateDrawEffect::DisabledEffect;
    const FVector2D Size = AllottedGeometry.GetLocalSize();
    const bool bHorizontal = Orientation == Orient_Horizontal;
    const double Length = bHorizontal ? Size.X : Size.Y;
    const double Across = bHorizontal ? Size.Y : Size.X;
    const double Indent = IndentHandle.Get(true) ? HandleLength() : 0.0;
    const double Bar = Style->BarThickness;
    const FVector2D ThumbSize = Style->NormalThumbImage.ImageSize;
    const double ThumbAlong = bHorizontal ? ThumbSize.X : ThumbSize.Y;
    const double ThumbAcross = bHorizontal ? ThumbSize.Y : ThumbSize.X;
    const double Usable = Length - Indent > 0.0 ? Length - Indent : 0.0;
    // Inverse of PositionToValue: length 216, indent 16 and value 3 of 0 to 10 give 8 + 200 * 0.3
    // = 68.
    const double HandleCentre = Indent * 0.5 + Usable * GetNormalizedValue();

    // Converts along/across coordinates to X/Y. On a vertical slider of length 100, a piece
    // starting at 10 with size 20 gets its top at 70.
    const auto Rect = [bHorizontal, Length](double AlongStart, double AcrossStart, double AlongSize, double AcrossSize) {
        // Vertical sliders run bottom to top.
        return bHorizontal ? std::pair(FVector2D(AlongStart, AcrossStart), FVector2D(AlongSize, AcrossSize))
                           : std::pair(FVector2D(AcrossStart, Length - AlongStart - AlongSize), FVector2D(AcrossSize, AlongSize));
    };
    const auto [BarPosition, BarSize] = Rect(Indent * 0.5, (Across - Bar) * 0.5, Usable, Bar);
    const FSlateBrush& BarBrush = bEnabled ? (IsHovered() ? Style->HoveredBarImage : Style->NormalBarImage) : Style->DisabledBarImage;
    FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(BarPosition, BarSize), &BarBrush, Effects,
                               BarBrush.GetTint(InWidgetStyle) * SliderBarColor.Get(FSlateColor()).GetColor(InWidgetStyle) *
                                   InWidgetStyle.GetColorAndOpacityTint());

    const auto [ThumbPosition, ThumbDrawSize] = Rect(HandleCentre - ThumbAlong * 0.5, (Across - ThumbAcross) * 0.5, ThumbAlong, ThumbAcross);
    const FSlateBrush& ThumbBrush = bEnabled ? (IsHovered() ? Style->HoveredThumbImage : Style->NormalThumbImage) : Style->DisabledThumbImage;
    // One layer above the bar so the thumb covers it; that layer is returned as the highest one
    // used.
    FSlateDrawElement::MakeBox(OutDrawElements, LayerId + 1, AllottedGeometry.ToPaintGeometry(ThumbPosition, ThumbDrawSize), &ThumbBrush,
                               Effects,
                               ThumbBrush.GetTint(InWidgetStyle) * SliderHandleColor.Get(FSlateColor()).GetColor(InWidgetStyle) *
                                   InWidgetStyle.GetColorAndOpacityTint());
    return LayerId + 1;
}
