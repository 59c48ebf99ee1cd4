#pragma once

// Things the HUD draws with UCanvas::DrawItem: tiles (filled or textured rectangles), lines and
// triangle lists. Items are plain values; one item may be changed and drawn again many times.
#include "CoreMinimal.h"
#include "CanvasTypes.h"

class FCanvasDrawList;

class ENGINE_API FCanvasItem
{
public:
    explicit FCanvasItem(const FVector2D& InPosition) : Position(InPosition) {}
    virtual ~FCanvasItem() = default;

    // Appends the item to a canvas layer at its Position.
    virtual void Draw(FCanvasDrawList& DrawList) const = 0;

    void SetColor(const FLinearColor& InColor) { Color = InColor; }

    FVector2D Position;
    FLinearColor Color = FLinearColor::White;
    ESimpleElementBlendMode BlendMode = SE_BLEND_Opaque;

protected:
    // The colour as the blend mode draws it; false when nothing is to be drawn.
    bool ResolveColor(const FLinearColor& In, FLinearColor& Out) const;
};

// A rectangle of Size pixels at Position, filled with Color or with the texture's UV0..UV1 tinted by it.
class ENGINE_API FCanvasTileItem : public FCanvasItem
{
public:
    FCanvasTileItem(const FVector2D& InPosition, const FTexture* InTexture, const FVector2D& InSize,
                    const FLinearColor& InColor);
    FCanvasTileItem(const FVector2D& InPosition, const FTexture* InTexture, const FVector2D& InSize,
                    const FVector2D& InUV0, const FVector2D& InUV1, const FLinearColor& InColor);

    void Draw(FCanvasDrawList& DrawList) const override;

    FVector2D Size;
    FVector2D UV0 = FVector2D(0.0, 0.0);
    FVector2D UV1 = FVector2D(1.0, 1.0);
    const FTexture* Texture = nullptr;
};

// A straight line from Position to EndPos, LineThickness pixels wide (0 draws the thinnest line).
class ENGINE_API FCanvasLineItem : public FCanvasItem
{
public:
    FCanvasLineItem(const FVector2D& InPosition, const FVector2D& InEndPos) : FCanvasItem(InPosition), EndPos(InEndPos)
    {
        BlendMode = SE_BLEND_Translucent;
    }

    void Draw(FCanvasDrawList& DrawList) const override;

    FVector2D EndPos;
    float LineThickness = 0.0f;
};

// A list of triangles in screen pixels with per-vertex colours times Color (Position is the first
// point and not otherwise used). The three-point constructors seed the list with one white triangle.
class ENGINE_API FCanvasTriangleItem : public FCanvasItem
{
public:
    FCanvasTriangleItem(const FVector2D& InPointA, const FVector2D& InPointB, const FVector2D& InPointC,
                        const FTexture* InTexture);
    FCanvasTriangleItem(const FVector2D& InPointA, const FVector2D& InPointB, const FVector2D& InPointC,
                        const FVector2D& InUVA, const FVector2D& InUVB, const FVector2D& InUVC, const FTexture* InTexture);
    FCanvasTriangleItem(const TArray<FCanvasUVTri>& InTriangleList, const FTexture* InTexture);

    void Draw(FCanvasDrawList& DrawList) const override;

    TArray<FCanvasUVTri> TriangleList;
    const FTexture* Texture = nullptr;
};
