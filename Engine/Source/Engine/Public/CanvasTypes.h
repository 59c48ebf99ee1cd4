#pragma once

// The canvas's value types: blend modes, textures and textured triangles.
#include "CoreMinimal.h"

// How a canvas item is combined with what is below it.
enum ESimpleElementBlendMode
{
    // Covers what is below; the colour's alpha is ignored.
    SE_BLEND_Opaque = 0,
    // Drawn fully where alpha is at least one half, not at all elsewhere.
    SE_BLEND_Masked,
    // Alpha-blended over what is below.
    SE_BLEND_Translucent,
};

// A texture the canvas can draw with. RenderTexture is the render device's texture handle;
// 0 stands for plain white (untextured drawing).
class ENGINE_API FTexture
{
public:
    FTexture() = default;
    explicit FTexture(uint64 InRenderTexture) : RenderTexture(InRenderTexture) {}
    virtual ~FTexture() = default;

    uint64 RenderTexture = 0;
};

// Plain white: canvas items with it draw in their colour alone.
extern ENGINE_API FTexture* GWhiteTexture;

// One triangle of a triangle item, in screen pixels, with per-vertex texture coordinates and colours.
struct FCanvasUVTri
{
    FVector2D V0_Pos = FVector2D::ZeroVector;
    FVector2D V0_UV = FVector2D::ZeroVector;
    FLinearColor V0_Color = FLinearColor::White;
    FVector2D V1_Pos = FVector2D::ZeroVector;
    FVector2D V1_UV = FVector2D::ZeroVector;
    FLinearColor V1_Color = FLinearColor::White;
    FVector2D V2_Pos = FVector2D::ZeroVector;
    FVector2D V2_UV = FVector2D::ZeroVector;
    FLinearColor V2_Color = FLinearColor::White;
};
