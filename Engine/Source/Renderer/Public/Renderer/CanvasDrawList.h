#pragma once

// One layer of 2D drawing for a frame (the HUD or the UI), kept as plain data in call order.
// The GL device batches it (thousands of quads in a few draws); with the null device it is
// simply a record tests can read. Coordinates are pixels with the origin at the top left;
// colours are linear and alpha-blended over what is below.
#include <vector>

#include "CoreMinimal.h"
#include "Renderer/RenderTypes.h"

enum class ECanvasElementType : uint8
{
    Rect,          // Min..Max filled with Color
    Line,          // Min to Max, Thickness pixels wide
    TexturedQuad,  // Min..Max with the texture's UVMin..UVMax, tinted by Color
    Triangles,     // NumVertices (a multiple of 3) from the list's vertices, optional texture
};

struct FCanvasVertex
{
    FVector2D Position = FVector2D(0.0, 0.0);
    FVector2D UV = FVector2D(0.0, 0.0);
    FLinearColor Color = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
};

struct FCanvasClipRect
{
    float X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
};

struct FCanvasElement
{
    ECanvasElementType Type = ECanvasElementType::Rect;
    FLinearColor Color = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
    FVector2D Min = FVector2D(0.0, 0.0);
    FVector2D Max = FVector2D(0.0, 0.0);
    float Thickness = 1.0f;
    FRenderTextureId Texture = 0;
    FVector2D UVMin = FVector2D(0.0, 0.0);
    FVector2D UVMax = FVector2D(1.0, 1.0);
    int32 FirstVertex = 0;
    int32 NumVertices = 0;
    // Index into GetClipRects(), or -1 when unclipped.
    int32 ClipIndex = -1;
};

class FCanvasDrawList
{
public:
    // A filled rectangle (translucent when Color.A < 1).
    void DrawRect(const FLinearColor& Color, float X, float Y, float Width, float Height);
    // A line of the given thickness in pixels (at least one pixel is covered).
    void DrawLine(float X0, float Y0, float X1, float Y1, const FLinearColor& Color, float Thickness = 1.0f);
    // A textured rectangle; Texture 0 draws it untextured.
    void DrawTexturedQuad(FRenderTextureId Texture, float X, float Y, float Width, float Height, float U0, float V0,
                          float U1, float V1, const FLinearColor& Tint);
    // A list of triangles with per-vertex colour; Count is rounded down to whole triangles.
    void DrawTriangles(const FCanvasVertex* Vertices, int32 Count, FRenderTextureId Texture = 0);
    // Later elements are clipped to this rectangle, intersected with the current one, until PopClip.
    void PushClip(float X, float Y, float Width, float Height);
    void PopClip();
    // Forgets everything (the device does this at the start of each frame).
    void Reset();

    const std::vector<FCanvasElement>& GetElements() const { return Elements; }
    const std::vector<FCanvasVertex>& GetVertices() const { return Vertices; }
    const std::vector<FCanvasClipRect>& GetClipRects() const { return ClipRects; }
    bool IsEmpty() const { return Elements.empty(); }

private:
    FCanvasElement& Add(ECanvasElementType Type);

    std::vector<FCanvasElement> Elements;
    std::vector<FCanvasVertex> Vertices;
    std::vector<FCanvasClipRect> ClipRects;
    std::vector<int32> ClipStack;
};
