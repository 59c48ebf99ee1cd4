/*
 * Implements the render device interface without a window or GPU. Creation calls hand out counted
 * ids, scene updates are dropped, and the frame calls go to FRenderDeviceBase, which keeps the
 * camera, canvases and statistics. Projection and canvas recording therefore work as long as
 * callers still pair BeginFrame with EndFrame.
 */
#include "RenderDeviceBase.h"

namespace
{
// Draws nothing. Handles are counted so callers can tell them apart; canvases are recorded.
class FNullRenderDevice final : public FRenderDeviceBase
{
public:
    // Both sides are held to at least one pixel, so a 0 x 0 request becomes 1 x 1.
    explicit FNullRenderDevice(const FRenderDeviceDesc& Desc) : Size(std::max(Desc.Width, 1), std::max(Desc.Height, 1))
    {
        QualityLevel = Desc.QualityLevel;
    }

    bool IsNull() const override { return true; }
    std::string GetRendererName() const override { return "null"; }
    void* GetNativeWindow() const override { return nullptr; }
    FIntPoint GetViewportSize() const override { return Size; }
    // The new size reaches the projection at the next BeginFrame, which is when the view transform
    // is rebuilt.
    void SetWindowMode(ERenderWindowMode, int32 Width, int32 Height) override
    {
        Size = FIntPoint(std::max(Width, 1), std::max(Height, 1));
    }
    void SetVSync(bool) override {}

    // Counting up before returning makes the first id 1, leaving 0 to the built-in material.
    FRenderMaterialId RegisterMaterial(const std::string&, const FMaterialFileData&) override { return ++LastMaterial; }

    // Primitives, lights and textures share one counter, so a primitive, a light and a texture
    // made in turn get 1, 2 and 3. Destroying one does not free its number for reuse.
    FRenderPrimitiveId CreatePrimitive(bool) override { return ++LastHandle; }
    void DestroyPrimitive(FRenderPrimitiveId) override {}
    void SetPrimitiveMesh(FRenderPrimitiveId, ERenderMesh) override {}
    void SetPrimitiveTransform(FRenderPrimitiveId, const FTransform&) override {}
    void SetPrimitiveFlags(FRenderPrimitiveId, const FRenderPrimitiveFlags&) override {}
    void SetPrimitiveMaterial(FRenderPrimitiveId, FRenderMaterialId, const float[MaxMaterialParameterFloats]) override {}
    void SetPrimitiveCustomData(FRenderPrimitiveId, const float*, int32) override {}
    void SetPrimitiveInstances(FRenderPrimitiveId, const FTransform*, int32, const float*, int32) override {}

    FRenderLightId CreateLight() override { return ++LastHandle; }
    void DestroyLight(FRenderLightId) override {}
    void SetLight(FRenderLightId, const FRenderPointLight&) override {}

    FRenderTextureId CreateTexture(int32 Width, int32 Height, ERenderTextureFormat, const void*) override
    {
        // A texture without area gets 0, the id that canvas drawing treats as untextured, and uses
        // up no handle.
        return Width > 0 && Height > 0 ? ++LastHandle : 0;
    }
    void UpdateTexture(FRenderTextureId, int32, int32, int32, int32, const void*) override {}
    void DestroyTexture(FRenderTextureId) override {}

    void BeginFrame(const FRenderView& InView, const FRenderPostProcess& InPost) override { BeginFrameCommon(InView, InPost); }
    void RenderScene() override {}
    void EndFrame(bool) override { EndFrameCommon(); }

    void RequestScreenshot(const std::string&, bool) override {}
    // Requests are dropped, so nothing is ever pending and no write can have failed.
    bool FlushScreenshots() override { return true; }

private:
    FIntPoint Size;
    FRenderMaterialId LastMaterial = 0;
    uint64 LastHandle = 0;
};
}

std::unique_ptr<IRenderDevice> CreateNullRenderDevice(const FRenderDeviceDesc& Desc)
{
    return std::make_unique<FNullRenderDevice>(Desc);
}
