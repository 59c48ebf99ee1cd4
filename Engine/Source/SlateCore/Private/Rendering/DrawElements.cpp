/*
 * Converts boxes and text into draw elements holding pixel positions, final tint and the current
 * clip rectangle. Boxes are snapped to whole pixels, and a border becomes up to four solid strips.
 * Text is laid out by the font cache as soon as it is added, so its glyph quads refer to the atlas
 * as it is then. Reset must start each list, since it puts the viewport at the bottom of the clip
 * stack on which later clips build.
 */
#include "Rendering/DrawElements.h"

#include <algorithm>
#include <cmath>

namespace
{
// Grey and faint: the engine's look for disabled widgets.
FLinearColor ApplyEffects(const FLinearColor& Color, ESlateDrawEffect Effects)
{
    if (!EnumHasAnyFlags(Effects, ESlateDrawEffect::DisabledEffect))
    {
        return Color;
    }
    // A weighted brightness, towards which each channel moves by 80 percent. Opaque red (1, 0, 0)
    // has grey 0.3 and becomes (0.44, 0.24, 0.24) with alpha 0.45.
    const float Grey = Color.R * 0.3f + Color.G * 0.59f + Color.B * 0.11f;
    const auto Towards = [Grey](float Channel) { return Channel + (Grey - Channel) * 0.8f; };
    return FLinearColor(Towards(Color.R), Towards(Color.G), Towards(Color.B), Color.A * 0.45f);
}

void AddSolidRect(FSlateWindowElementList& ElementList, int32 Layer, double Left, double Top, double Right, double Bottom, float Scale,
                  const FLinearColor& Tint, ESlateDrawEffect Effects, const FName& Resource)
{
    // Whole pixels, so adjacent boxes neither overlap nor leave gaps; a box thinner than a
    // pixel (a frame edge, the caret at a small DPI scale) keeps one pixel.
    const double X0 = std::round(Left);
    const double Y0 = std::round(Top);
    // A box from 10.2 to 10.4 rounds to 10 on both sides and is widened to end at 11. One with no
    // extent is not widened, so the test below drops it.
    const double X1 = Right > Left && std::round(Right) <= X0 ? X0 + 1.0 : std::round(Right);
    const double Y1 = Bottom > Top && std::round(Bottom) <= Y0 ? Y0 + 1.0 : std::round(Bottom);
    if (X1 <= X0 || Y1 <= Y0 || Tint.A <= 0.0f)
    {
        return;
    }
    FSlateDrawElement& Element = ElementList.AddUninitialized();
    Element.Type = ESlateDrawElementType::Box;
    Element.LayerId = Layer;
    Element.Position = FVector2D(X0, Y0);
    Element.Size = FVector2D(X1 - X0, Y1 - Y0);
    Element.Scale = Scale;
    Element.Tint = Tint;
    Element.ClipRect = ElementList.GetClipRect();
    Element.Effects = Effects;
    Element.BrushResource = Resource;
}
}

void FSlateDrawElement::MakeBox(FSlateWindowElementList& ElementList, int32 InLayer, const FPaintGeometry& PaintGeometry,
                                const FSlateBrush* InBrush, ESlateDrawEffect InDrawEffects, const FLinearColor& InTint)
{
    if (!InBrush || InBrush->DrawAs == ESlateBrushDrawType::NoDrawType)
    {
        return;
    }
    // The colour comes from InTint alone; the brush supplies the drawing type, margin and resource
    // name.
    const FLinearColor Tint = ApplyEffects(InTint, InDrawEffects);
    const double Left = PaintGeometry.DrawPosition.X;
    const double Top = PaintGeometry.DrawPosition.Y;
    const double Right = Left + PaintGeometry.DrawSize.X;
    const double Bottom = Top + PaintGeometry.DrawSize.Y;
    const float Scale = PaintGeometry.DrawScale;
    if (InBrush->DrawAs != ESlateBrushDrawType::Border)
    {
        AddSolidRect(ElementList, InLayer, Left, Top, Right, Bottom, Scale, Tint, InDrawEffects, InBrush->ResourceName);
        return;
    }
    // Edges of whole pixels, at least one, inside the snapped outer rectangle.
    const auto EdgePixels = [Scale](float Thickness) { return Thickness > 0.0f ? std::max(1.0, std::round(double(Thickness) * Scale)) : 0.0; };
    const double X0 = std::round(Left);
    const double Y0 = std::round(Top);
    const double X1 = std::round(Right);
    const double Y1 = std::round(Bottom);
    const double EdgeLeft = EdgePixels(InBrush->Margin.Left);
    const double EdgeTop = EdgePixels(InBrush->Margin.Top);
    const double EdgeRight = EdgePixels(InBrush->Margin.Right);
    const double EdgeBottom = EdgePixels(InBrush->Margin.Bottom);
    const FName& Resource = InBrush->ResourceName;
    // The top and bottom strips span the full width and the side strips fit between them, so a
    // translucent tint is not blended twice in the corners.
    AddSolidRect(ElementList, InLayer, X0, Y0, X1, Y0 + EdgeTop, Scale, Tint, InDrawEffects, Resource);
    AddSolidRect(ElementList, InLayer, X0, Y1 - EdgeBottom, X1, Y1, Scale, Tint, InDrawEffects, Resource);
    AddSolidRect(ElementList, InLayer, X0, Y0 + EdgeTop, X0 + EdgeLeft, Y1 - EdgeBottom, Scale, Tint, InDrawEffects, Resource);
    AddSolidRect(ElementList, InLayer, X1 - EdgeRight, Y0 + EdgeTop, X1, Y1 - EdgeBottom, Scale, Tint, InDrawEffects, Resource);
}

void FSlateDrawElement::MakeText(FSlateWindowElementList& ElementList, int32 InLayer, const FPaintGeometry& PaintGeometry,
                                 const FString& InText, const FSlateFontInfo& InFontInfo, ESlateDrawEffect InDrawEffects,
                                 const FLinearColor& InTint)
{
    const FLinearColor Tint = ApplyEffects(InTint, InDrawEffects);
    // Returning here also spares the font cache from rasterising glyphs for text that would not
    // show.
    if (InText.IsEmpty() || Tint.A <= 0.0f)
    {
        return;
    }
    FSlateDrawElement& Element = ElementList.AddUninitialized();
    Element.Type = ESlateDrawElementType::Text;
    Element.LayerId = InLayer;
    Element.Position = PaintGeometry.DrawPosition;
    Element.Size = PaintGeometry.DrawSize;
    Element.Scale = PaintGeometry.DrawScale;
    Element.Tint = Tint;
    Element.ClipRect = ElementList.GetClipRect();
    // The flags are kept for information about the element; Tint already includes their effect.
    Element.Effects = InDrawEffects;
    Element.Text = InText;
    Element.Font = InFontInfo;
    // Runs last because it fills the quads of the stored element. The position is passed
    // unrounded, as LayoutLine does the snapping.
    FSlateFontCache::Get().LayoutLine(InText, InFontInfo, PaintGeometry.DrawScale, PaintGeometry.DrawPosition, Element.Glyphs);
}

void FSlateWindowElementList::Reset(const FVector2D& InViewportSize, float InDPIScale)
{
    Elements.Reset();
    ClipStack.Reset();
    ViewportSize = InViewportSize;
    DPIScale = InDPIScale;
    ClipStack.Add(FSlateRect(0.0f, 0.0f, float(InViewportSize.X), float(InViewportSize.Y)));
}

void FSlateWindowElementList::PushClip(const FSlateRect& AbsoluteRect)
{
    // A nested clip can narrow the area but not widen it: in an 800 wide viewport, pushing 700 to
    // 900 leaves 700 to 800.
    const FSlateRect Current = ClipStack.Num() > 0 ? ClipStack.Last() : AbsoluteRect;
    ClipStack.Add(Current.IntersectionWith(AbsoluteRect));
}

void FSlateWindowElementList::PopClip()
{
    // The bottom entry, the viewport set by Reset, is kept, so a surplus pop has no effect.
    if (ClipStack.Num() > 1)
    {
        ClipStack.RemoveAt(ClipStack.Num() - 1);
    }
}
