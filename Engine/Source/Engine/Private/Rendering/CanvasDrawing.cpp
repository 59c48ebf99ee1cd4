/*
 * Turns canvas items and HUD calls into draw calls on an FCanvasDrawList. The AHUD helpers build
 * an item and give it to the UCanvas, which hands it the bound draw list; the item settles its
 * colour through ResolveColor and then emits a rectangle, textured quad, line or triangle list. A
 * canvas draws only between Bind and Unbind; outside them items are dropped silently. Projection
 * uses one helper, whether the view comes from the canvas or from the engine's frame camera.
 */
#include "CanvasItem.h"
#include "CanvasTypes.h"
#include "Engine/Canvas.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "GameFramework/HUD.h"
#include "Renderer/CanvasDrawList.h"
#include "Rendering/EngineRendering.h"

#include <vector>

namespace
{
FTexture GWhiteTextureObject;

FRenderTextureId TextureOf(const FTexture* Texture)
{
    return Texture ? Texture->RenderTexture : 0;
}

FVector ProjectWith(const FViewTransform& View, const FVector& Location, bool bClampToNearPlane)
{
    const double World[3] = {Location.X, Location.Y, Location.Z};
    const FScreenProjection P = ProjectToScreen(View, World);
    // Clamping affects only points that are not in front of the camera: their depth becomes 0,
    // while X and Y stay as projected.
    const float Depth = bClampToNearPlane && !P.bInFront ? 0.0f : P.Depth;
    return FVector(double(P.X), double(P.Y), double(Depth));
}
}

FTexture* GWhiteTexture = &GWhiteTextureObject;

// Applies the blend mode to a colour and returns whether to draw at all. Opaque draws even at
// alpha 0. Masked cuts at one half: alpha 0.5 is drawn at full alpha, 0.49 is not drawn. Other
// modes keep the alpha and skip only what is at or below zero. Out is written even when the answer
// is false.
bool FCanvasItem::ResolveColor(const FLinearColor& In, FLinearColor& Out) const
{
    Out = In;
    switch (BlendMode)
    {
    case SE_BLEND_Opaque:
        Out.A = 1.0f;
        return true;
    case SE_BLEND_Masked:
        Out.A = 1.0f;
        return In.A >= 0.5f;
    default:
        return In.A > 0.0f;
    }
}

FCanvasTileItem::FCanvasTileItem(const FVector2D& InPosition, const FTexture* InTexture, const FVector2D& InSize,
                                 const FLinearColor& InColor)
    : FCanvasItem(InPosition), Size(InSize), Texture(InTexture)
{
    // Color belongs to the base class, so it cannot go in the initializer list.
    Color = InColor;
}

FCanvasTileItem::FCanvasTileItem(const FVector2D& InPosition, const FTexture* InTexture, const FVector2D& InSize,
                                 const FVector2D& InUV0, const FVector2D& InUV1, const FLinearColor& InColor)
    : FCanvasItem(InPosition), Size(InSize), UV0(InUV0), UV1(InUV1), Texture(InTexture)
{
    Color = InColor;
}

void FCanvasTileItem::Draw(FCanvasDrawList& DrawList) const
{
    FLinearColor Drawn;
    if (!ResolveColor(Color, Drawn))
    {
        return;
    }
    const FRenderTextureId Id = TextureOf(Texture);
    // An id of 0 covers both a null texture and one without a render texture. Either becomes a
    // plain rectangle, for which the UVs play no part.
    if (Id == 0)
    {
        DrawList.DrawRect(Drawn, float(Position.X), float(Position.Y), float(Size.X), float(Size.Y));
        return;
    }
    DrawList.DrawTexturedQuad(Id, float(Position.X), float(Position.Y), float(Size.X), float(Size.Y), float(UV0.X),
                              float(UV0.Y), float(UV1.X), float(UV1.Y), Drawn);
}

void FCanvasLineItem::Draw(FCanvasDrawList& DrawList) const
{
    FLinearColor Drawn;
    if (ResolveColor(Color, Drawn))
    {
        // Thickness has a floor of one, so 0.25 is drawn as 1.
        DrawList.DrawLine(float(Position.X), float(Position.Y), float(EndPos.X), float(EndPos.Y), Drawn,
                          FMath::Max(LineThickness, 1.0f));
    }
}

FCanvasTriangleItem::FCanvasTriangleItem(const FVector2D& InPointA, const FVector2D& InPointB, const FVector2D& InPointC,
                                         const FTexture* InTexture)
    : FCanvasTriangleItem(InPointA, InPointB, InPointC, FVector2D::ZeroVector, FVector2D::ZeroVector,
                          FVector2D::ZeroVector, InTexture)
{
}

FCanvasTriangleItem::FCanvasTriangleItem(const FVector2D& InPointA, const FVector2D& InPointB, const FVector2D& InPointC,
                                         const FVector2D& InUVA, const FVector2D& InUVB, const FVector2D& InUVC,
                                         const FTexture* InTexture)
    : FCanvasItem(InPointA), Texture(InTexture)
{
    FCanvasUVTri Tri;
    Tri.V0_Pos = InPointA;
    Tri.V1_Pos = InPointB;
    Tri.V2_Pos = InPointC;
    Tri.V0_UV = InUVA;
    Tri.V1_UV = InUVB;
    Tri.V2_UV = InUVC;
    // The vertex colours keep the defaults of FCanvasUVTri, since this constructor takes none.
    TriangleList.Add(Tri);
}

// An empty list is allowed: the position falls back to zero and Draw returns early. Draw takes its
// points from the triangles, not from Position.
FCanvasTriangleItem::FCanvasTriangleItem(const TArray<FCanvasUVTri>& InTriangleList, const FTexture* InTexture)
    : FCanvasItem(InTriangleList.Num() > 0 ? InTriangleList[0].V0_Pos : FVector2D::ZeroVector),
      TriangleList(InTriangleList),
      Texture(InTexture)
{
}

void FCanvasTriangleItem::Draw(FCanvasDrawList& DrawList) const
{
    if (TriangleList.Num() == 0)
    {
        return;
    }
    // Reused across calls: starbursts draw many small lists a frame.
    static std::vector<FCanvasVertex> Vertices;
    // Clearing keeps the capacity, so later lists of the same size or smaller need no allocation.
    // All triangle items share this one buffer, so its contents last only until the next Draw.
    Vertices.clear();
    Vertices.reserve(size_t(TriangleList.Num()) * 3);
    const auto Add = [this](const FVector2D& Pos, const FVector2D& UV, const FLinearColor& VertexColor) {
        FLinearColor Drawn;
        if (!ResolveColor(VertexColor * Color, Drawn))
        {
            // A rejected vertex is kept but made transparent, because dropping it would shift the
            // groups of three: two triangles must always give six vertices. In masked mode, vertex
            // alpha 0.8 times item alpha 0.5 gives 0.4, which is below the cut and becomes 0.
            Drawn.A = 0.0f;
        }
        FCanvasVertex Vertex;
        Vertex.Position = Pos;
        Vertex.UV = UV;
        Vertex.Color = Drawn;
        Vertices.push_back(Vertex);
    };
    for (const FCanvasUVTri& Tri : TriangleList)
    {
        Add(Tri.V0_Pos, Tri.V0_UV, Tri.V0_Color);
        Add(Tri.V1_Pos, Tri.V1_UV, Tri.V1_Color);
        Add(Tri.V2_Pos, Tri.V2_UV, Tri.V2_Color);
    }
    DrawList.DrawTriangles(Vertices.data(), int32(Vertices.size()), TextureOf(Texture));
}

void UCanvas::Bind(FCanvasDrawList& InDrawList, const FViewTransform& InView)
{
    // The canvas only borrows the list, so it must outlive the stretch up to Unbind. The view is
    // copied.
    DrawList = &InDrawList;
    View = InView;
    ClipX = float(InView.Width);
    ClipY = float(InView.Height);
}

void UCanvas::Unbind()
{
    // The view and clip size stay, so Project still answers with the last bound view.
    DrawList = nullptr;
}

void UCanvas::DrawItem(FCanvasItem& Item)
{
    if (DrawList)
    {
        Item.Draw(*DrawList);
    }
}

void UCanvas::DrawItem(FCanvasItem& Item, const FVector2D& InPosition)
{
    // The new position stays in the caller's item after the draw.
    Item.Position = InPosition;
    DrawItem(Item);
}

FVector UCanvas::Project(FVector Location, bool bClampToNearPlane) const
{
    return ProjectWith(View, Location, bClampToNearPlane);
}

void AHUD::DrawRect(FLinearColor RectColor, float ScreenX, float ScreenY, float ScreenW, float ScreenH)
{
    if (!Canvas)
    {
        return;
    }
    FCanvasTileItem Tile(FVector2D(ScreenX, ScreenY), GWhiteTexture, FVector2D(ScreenW, ScreenH), RectColor);
    // Translucent keeps the caller's alpha, so a half-transparent rectangle blends and one with
    // alpha 0 is skipped.
    Tile.BlendMode = SE_BLEND_Translucent;
    Canvas->DrawItem(Tile);
}

void AHUD::DrawLine(float StartScreenX, float StartScreenY, float EndScreenX, float EndScreenY, FLinearColor LineColor,
                    float LineThickness)
{
    if (!Canvas)
    {
        return;
    }
    FCanvasLineItem Line(FVector2D(StartScreenX, StartScreenY), FVector2D(EndScreenX, EndScreenY));
    Line.SetColor(LineColor);
    Line.LineThickness = LineThickness;
    Canvas->DrawItem(Line);
}

FVector AHUD::Project(FVector Location, bool bClampToZeroPlane) const
{
    if (Canvas)
    {
        return Canvas->Project(Location, bClampToZeroPlane);
    }
    // Outside the HUD pass: the frame's camera over the viewport.
    const UGameViewportClient* Viewport = GEngine ? GEngine->GameViewport.Get() : nullptr;
    // With no engine or viewport there is nothing to project onto, and the zero vector returned
    // looks the same as a real result of zero.
    if (!Viewport)
    {
        return FVector::ZeroVector;
    }
    const FIntPoint Size = Viewport->GetViewportSize();
    return ProjectWith(MakeViewTransform(FEngineRendering::MakeRenderView(GEngine->GetFrameView()), Size.X, Size.Y),
                       Location, bClampToZeroPlane);
}
