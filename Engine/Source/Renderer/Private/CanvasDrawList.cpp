/*
 * Records 2D draw calls as plain elements for a renderer to replay in order. Each element carries
 * an index into the clip rectangles, taken from the top of the clip stack when it is added, so
 * later pushes and pops don't affect it.
 */
#include "Renderer/CanvasDrawList.h"

#include <algorithm>

FCanvasElement& FCanvasDrawList::Add(ECanvasElementType Type)
{
    FCanvasElement& E = Elements.emplace_back();
    E.Type = Type;
    // -1 means unclipped.
    E.ClipIndex = ClipStack.empty() ? -1 : ClipStack.back();
    return E;
}

void FCanvasDrawList::DrawRect(const FLinearColor& Color, float X, float Y, float Width, float Height)
{
    FCanvasElement& E = Add(ECanvasElementType::Rect);
    E.Color = Color;
    E.Min = FVector2D(X, Y);
    E.Max = FVector2D(X + Width, Y + Height);
}

void FCanvasDrawList::DrawLine(float X0, float Y0, float X1, float Y1, const FLinearColor& Color, float Thickness)
{
    FCanvasElement& E = Add(ECanvasElementType::Line);
    E.Color = Color;
    E.Min = FVector2D(X0, Y0);
    E.Max = FVector2D(X1, Y1);
    E.Thickness = Thickness;
}

void FCanvasDrawList::DrawTexturedQuad(FRenderTextureId Texture, float X, float Y, float Width, float Height, float U0,
                                       float V0, float U1, float V1, const FLinearColor& Tint)
{
    FCanvasElement& E = Add(ECanvasElementType::TexturedQuad);
    E.Color = Tint;
    E.Texture = Texture;
    E.Min = FVector2D(X, Y);
    E.Max = FVector2D(X + Width, Y + Height);
    E.UVMin = FVector2D(U0, V0);
    E.UVMax = FVector2D(U1, V1);
}

void FCanvasDrawList::DrawTriangles(const FCanvasVertex* InVertices, int32 Count, FRenderTextureId Texture)
{
    // Drops an incomplete last triangle: a count of 8 becomes 6, and 2 becomes 0 and adds nothing.
    Count -= Count % 3;
    if (!InVertices || Count <= 0)
    {
        return;
    }
    FCanvasElement& E = Add(ECanvasElementType::Triangles);
    E.Texture = Texture;
    E.FirstVertex = static_cast<int32>(Vertices.size());
    E.NumVertices = Count;
    Vertices.insert(Vertices.end(), InVertices, InVertices + Count);
}

void FCanvasDrawList::PushClip(float X, float Y, float Width, float Height)
{
    FCanvasClipRect R{X, Y, X + Width, Y + Height};
    if (!ClipStack.empty())
    {
        // The top entry is already cut to its own parents, so intersecting with it alone covers
        // the whole stack.
        const FCanvasClipRect& Outer = ClipRects[static_cast<size_t>(ClipStack.back())];
        R.X0 = std::max(R.X0, Outer.X0);
        R.Y0 = std::max(R.Y0, Outer.Y0);
        R.X1 = std::min(R.X1, Outer.X1);
        R.Y1 = std::min(R.Y1, Outer.Y1);
    }
    // Disjoint clips collapse to zero size instead of going negative: 60..80 inside 0..50 gives
    // 60..50, then 60..60.
    R.X1 = std::max(R.X1, R.X0);
    R.Y1 = std::max(R.Y1, R.Y0);
    ClipStack.push_back(static_cast<int32>(ClipRects.size()));
    ClipRects.push_back(R);
}

void FCanvasDrawList::PopClip()
{
    if (!ClipStack.empty())
    {
        // The rectangle stays in ClipRects because recorded elements still refer to it by index.
        ClipStack.pop_back();
    }
}

void FCanvasDrawList::Reset()
{
    Elements.clear();
    Vertices.clear();
    ClipRects.clear();
    ClipStack.clear();
}
