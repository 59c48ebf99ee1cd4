#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "CanvasItem.h"
#include "Renderer/ViewTransform.h"
#include "Canvas.generated.h"

class FCanvasDrawList;

// The HUD's drawing surface for one frame: the viewport's size and the frame's camera, over
// one canvas layer of the render device. Draw order is call order.
UCLASS()
class ENGINE_API UCanvas : public UObject
{
    GENERATED_BODY()

public:
    // The viewport's size in pixels.
    float ClipX = 0.0f;
    float ClipY = 0.0f;

    void DrawItem(FCanvasItem& Item);
    // Draws the item with its Position moved to InPosition first.
    void DrawItem(FCanvasItem& Item, const FVector2D& InPosition);
    void DrawItem(FCanvasItem& Item, float X, float Y) { DrawItem(Item, FVector2D(X, Y)); }

    // World point to screen pixels with the frame's camera; Z is the distance in front of the
    // camera, and with bClampToNearPlane 0 for points not in front of the near plane.
    FVector Project(FVector Location, bool bClampToNearPlane = true) const;

    // Engine-side: the layer and camera of the frame being drawn; Unbind drops them.
    void Bind(FCanvasDrawList& InDrawList, const FViewTransform& InView);
    void Unbind();
    FCanvasDrawList* GetDrawList() const { return DrawList; }
    const FViewTransform& GetViewTransform() const { return View; }

private:
    FCanvasDrawList* DrawList = nullptr;
    FViewTransform View;
};
