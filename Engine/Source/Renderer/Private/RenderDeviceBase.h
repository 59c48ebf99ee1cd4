#pragma once

// What the null and GL devices share: the frame's camera, canvas layers and their record.
#include "GLRenderer.h"
#include "Renderer/RenderDevice.h"

class FRenderDeviceBase : public IRenderDevice
{
public:
    FCanvasDrawList& GetCanvas(ECanvasLayer Layer) override { return Canvases[Index(Layer)]; }
    const FCanvasDrawList& GetLastCanvas(ECanvasLayer Layer) const override { return LastCanvases[Index(Layer)]; }
    const FViewTransform& GetViewTransform() const override { return ViewTransform; }
    const FRenderFrameStats& GetLastFrameStats() const override { return LastStats; }
    void SetQualityLevel(int32 Level) override { QualityLevel = Level < 0 ? 0 : (Level > 3 ? 3 : Level); }
    int32 GetQualityLevel() const override { return QualityLevel; }
    void SetEnvironment(const FRenderEnvironment& InEnvironment) override { Environment = InEnvironment; }

protected:
    static int Index(ECanvasLayer Layer) { return Layer == ECanvasLayer::HUD ? 0 : 1; }
    void BeginFrameCommon(const FRenderView& InView, const FRenderPostProcess& InPost);
    void EndFrameCommon();

    FRenderView View;
    FRenderPostProcess Post;
    FViewTransform ViewTransform;
    FRenderEnvironment Environment;
    FCanvasDrawList Canvases[2];
    FCanvasDrawList LastCanvases[2];
    FRenderFrameStats Stats;
    FRenderFrameStats LastStats;
    int32 QualityLevel = 3;
};

// Component transform to the renderer's float linear part + double translation.
FPrimitiveTransform ToPrimitiveTransform(const FTransform& T);
// Instance transform to a float affine map.
FAffine3x4 ToAffine(const FTransform& T);
