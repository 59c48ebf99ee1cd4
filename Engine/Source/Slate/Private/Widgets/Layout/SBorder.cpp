/*
 * Paints a brush across the whole allotted area, then the single child on top of it. The image and
 * its colour are attributes read at paint time, so bound ones can change between frames without a
 * new Construct call.
 */
#include "Widgets/Layout/SBorder.h"

#include "Rendering/DrawElements.h"
#include "Styling/CoreStyle.h"
#include "Styling/WidgetStyle.h"

const FSlateBrush* SBorder::DefaultBorderImage()
{
    return FCoreStyle::Get().GetBrush(FName(TEXT("Border")));
}

void SBorder::Construct(const FArguments& InArgs)
{
    BorderImage = InArgs._BorderImage;
    BorderBackgroundColor = InArgs._BorderBackgroundColor;
    ColorAndOpacity = InArgs._ColorAndOpacity;
    ForegroundColor = InArgs._ForegroundColor;
    bShowDisabledEffect = InArgs._ShowEffectWhenDisabled;
    ChildSlot.HAlign(InArgs._HAlign).VAlign(InArgs._VAlign).Padding(InArgs._Padding)[InArgs._Content.Widget];
}

void SBorder::SetContent(TSharedRef<SWidget> InContent)
{
    ChildSlot[InContent];
}

int32 SBorder::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                       FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
    const FSlateBrush* Brush = BorderImage.Get(nullptr);
    // Without a drawable brush only the background is skipped; the child is still painted below.
    if (Brush && Brush->DrawAs != ESlateBrushDrawType::NoDrawType)
    {
        const bool bDisabled = bShowDisabledEffect && !ShouldBeEnabled(bParentEnabled);
        const FLinearColor Tint = Brush->GetTint(InWidgetStyle) * InWidgetStyle.GetColorAndOpacityTint() *
                                  BorderBackgroundColor.Get(FSlateColor()).GetColor(InWidgetStyle);
        FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), Brush,
                                   bDisabled ? ESlateDrawEffect::DisabledEffect : ESlateDrawEffect::None, Tint);
    }
    // The child starts one layer up whether or not a background was drawn, and gets the incoming
    // style, so BorderBackgroundColor tints the brush alone.
    return SCompoundWidget::OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId + 1, InWidgetStyle, bParentEnabled);
}
