#pragma once

// What one painted frame of the UI consists of, in paint order (later on top): solid boxes
// and runs of glyphs, each with its final linear colour and the clip rectangle it must be
// cut to. Positions and sizes are absolute viewport pixels, already snapped to whole pixels
// for boxes. This list is the whole interface between the toolkit and a renderer.
#include "CoreMinimal.h"
#include "Fonts/FontCache.h"
#include "Fonts/SlateFontInfo.h"
#include "Layout/Geometry.h"
#include "Layout/SlateRect.h"
#include "Math/Color.h"
#include "Misc/EnumClassFlags.h"
#include "Styling/SlateBrush.h"

class FSlateWindowElementList;

enum class ESlateDrawEffect : uint8
{
    None = 0,
    // The colour was already turned grey and faint by the disabled look.
    DisabledEffect = 1 << 0,
};
ENUM_CLASS_FLAGS(ESlateDrawEffect)

enum class ESlateDrawElementType : uint8
{
    Box,
    Text,
};

struct FSlateDrawElement
{
    ESlateDrawElementType Type = ESlateDrawElementType::Box;
    int32 LayerId = 0;
    FVector2D Position = FVector2D::ZeroVector;
    FVector2D Size = FVector2D::ZeroVector;
    // Pixels per Slate unit of the widget that drew it.
    float Scale = 1.0f;
    FLinearColor Tint = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
    FSlateRect ClipRect;
    ESlateDrawEffect Effects = ESlateDrawEffect::None;

    // Box: the brush's resource name, for tests and debugging.
    FName BrushResource;

    // Text: one line, its font and the glyphs to draw (atlas texels in pixels).
    FString Text;
    FSlateFontInfo Font;
    TArray<FSlateGlyphQuad> Glyphs;

    // A filled rectangle (or a frame, for a Border brush) in the brush's tint times Tint.
    static void MakeBox(FSlateWindowElementList& ElementList, int32 InLayer, const FPaintGeometry& PaintGeometry,
                        const FSlateBrush* InBrush, ESlateDrawEffect InDrawEffects = ESlateDrawEffect::None,
                        const FLinearColor& InTint = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f));

    // One line of text whose top-left corner is the geometry's position.
    static void MakeText(FSlateWindowElementList& ElementList, int32 InLayer, const FPaintGeometry& PaintGeometry,
                         const FString& InText, const FSlateFontInfo& InFontInfo,
                         ESlateDrawEffect InDrawEffects = ESlateDrawEffect::None,
                         const FLinearColor& InTint = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f));
};

class FSlateWindowElementList
{
public:
    FSlateWindowElementList() { ClipStack.Add(FSlateRect(-1.0e9f, -1.0e9f, 1.0e9f, 1.0e9f)); }

    // Empties the list for a new frame over a viewport of this many pixels.
    void Reset(const FVector2D& InViewportSize, float InDPIScale);

    const TArray<FSlateDrawElement>& GetDrawElements() const { return Elements; }
    FSlateDrawElement& AddUninitialized()
    {
        const int32 Index = Elements.AddDefaulted();
        return Elements[Index];
    }
    const FVector2D& GetViewportSize() const { return ViewportSize; }
    float GetDPIScale() const { return DPIScale; }

    // Everything added until the matching PopClip is cut to the rectangle (absolute pixels),
    // within any rectangle already pushed.
    void PushClip(const FSlateRect& AbsoluteRect);
    void PopClip();
    const FSlateRect& GetClipRect() const { return ClipStack.Last(); }

private:
    TArray<FSlateDrawElement> Elements;
    TArray<FSlateRect> ClipStack;
    FVector2D ViewportSize = FVector2D::ZeroVector;
    float DPIScale = 1.0f;
};
