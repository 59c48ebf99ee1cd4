/*
 * Stands in for the real renderer so that tests can see what the engine sends. Primitives, lights,
 * materials and screenshot paths are recorded here and go no further. Window modes and textures
 * are recorded and also passed to an inner null device, which handles the frame, canvas, quality
 * and view calls as well. Tests read the public containers and counters directly, usually calling
 * ResetCounts before the step they want to measure.
 */
#pragma once

// A render device for tests: records every call of the engine into a null device it forwards to.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CoreMinimal.h"
#include "Renderer/RenderDevice.h"

class FSpyRenderDevice final : public IRenderDevice
{
public:
    // The latest state sent for one primitive, plus how often parts of it were sent. Setters
    // replace whole values, so earlier ones are not kept.
    struct FPrimitive
    {
        bool bInstanced = false;
        // Set on destruction while the rest of the entry stays; Find and LivePrimitives skip such
        // entries.
        bool bDestroyed = false;
        ERenderMesh Mesh = ERenderMesh::None;
        FTransform Transform;
        FRenderPrimitiveFlags Flags;
        // Stays -1 until a material is set, a value RegisterMaterial does not hand out.
        FRenderMaterialId Material = -1;
        std::vector<float> Parameters;
        std::vector<float> Custom;
        std::vector<FTransform> Instances;
        // Flat list with NumCustomPerInstance floats for each entry of Instances, in the same
        // order.
        std::vector<float> InstanceCustom;
        int32 NumCustomPerInstance = 0;
        int32 TransformCalls = 0;
        int32 FlagCalls = 0;
        int32 MaterialCalls = 0;
        int32 InstanceCalls = 0;
    };
    // The last description sent for a light; Desc holds its defaults between CreateLight and the
    // first SetLight.
    struct FLight
    {
        bool bDestroyed = false;
        FRenderPointLight Desc;
        int32 SetCalls = 0;
    };

    // The size goes to the inner null device, which reports it through GetViewportSize until
    // SetWindowMode is forwarded.
    explicit FSpyRenderDevice(int32 Width = 640, int32 Height = 360);

    // Calls since the last ResetCounts.
    int32 InstanceCallsSinceReset = 0;
    int32 MaterialCallsSinceReset = 0;
    int32 TransformCallsSinceReset = 0;
    int32 FlagCallsSinceReset = 0;
    int32 LightCallsSinceReset = 0;
    void ResetCounts();

    std::map<FRenderPrimitiveId, FPrimitive> Primitives;
    std::map<FRenderLightId, FLight> Lights;
    // Keyed by name, not by the id RegisterMaterial returns, so tests can look a material up
    // without knowing its id.
    std::map<std::string, FMaterialFileData> Materials;
    // One entry per SetWindowMode call, oldest first, so an empty list means the window was left
    // alone.
    std::vector<std::pair<ERenderWindowMode, FIntPoint>> WindowModes;
    int32 LivePrimitives() const;
    int32 LiveLights() const;
    const FPrimitive* Find(uint64 Id) const;
    // The offset of a material parameter in Materials[Name]'s block (-1 when it has none).
    int32 ParameterOffset(const std::string& MaterialName, const std::string& Parameter) const;

    bool IsNull() const override { return true; }
    std::string GetRendererName() const override { return "spy"; }
    void* GetNativeWindow() const override { return nullptr; }
    FIntPoint GetViewportSize() const override { return Inner->GetViewportSize(); }
    void SetWindowMode(ERenderWindowMode Mode, int32 Width, int32 Height) override;
    void SetVSync(bool bEnabled) override { Inner->SetVSync(bEnabled); }
    void SetQualityLevel(int32 Level) override { Inner->SetQualityLevel(Level); }
    int32 GetQualityLevel() const override { return Inner->GetQualityLevel(); }
    void SetEnvironment(const FRenderEnvironment& Environment) override { Inner->SetEnvironment(Environment); }
    FRenderMaterialId RegisterMaterial(const std::string& Name, const FMaterialFileData& Data) override;
    FRenderPrimitiveId CreatePrimitive(bool bInstanced) override;
    void DestroyPrimitive(FRenderPrimitiveId Id) override;
    void SetPrimitiveMesh(FRenderPrimitiveId Id, ERenderMesh Mesh) override;
    void SetPrimitiveTransform(FRenderPrimitiveId Id, const FTransform& LocalToWorld) override;
    void SetPrimitiveFlags(FRenderPrimitiveId Id, const FRenderPrimitiveFlags& Flags) override;
    void SetPrimitiveMaterial(FRenderPrimitiveId Id, FRenderMaterialId Material,
                              const float Parameters[MaxMaterialParameterFloats]) override;
    void SetPrimitiveCustomData(FRenderPrimitiveId Id, const float* Data, int32 Count) override;
    void SetPrimitiveInstances(FRenderPrimitiveId Id, const FTransform* Instances, int32 Count, const float* CustomData,
                               int32 NumCustomPerInstance) override;
    FRenderLightId CreateLight() override;
    void DestroyLight(FRenderLightId Id) override;
    void SetLight(FRenderLightId Id, const FRenderPointLight& Light) override;
    FRenderTextureId CreateTexture(int32 Width, int32 Height, ERenderTextureFormat Format, const void* Pixels) override
    {
        const FRenderTextureId Id = Inner->CreateTexture(Width, Height, Format, Pixels);
        // The id comes from the inner device, unlike primitive, light and material ids, which the
        // spy numbers itself.
        Textures.push_back({Id, FIntPoint(Width, Height), Format});
        return Id;
    }
    void UpdateTexture(FRenderTextureId Id, int32 X, int32 Y, int32 Width, int32 Height, const void* Pixels) override
    {
        // A running total over all textures, which ResetCounts leaves alone.
        ++TextureUpdates;
        Inner->UpdateTexture(Id, X, Y, Width, Height, Pixels);
    }
    // The entry in Textures stays, so that list shows what was created and not what is still
    // alive.
    void DestroyTexture(FRenderTextureId Id) override { Inner->DestroyTexture(Id); }

    struct FTextureRecord
    {
        FRenderTextureId Id = 0;
        FIntPoint Size;
        ERenderTextureFormat Format = ERenderTextureFormat::A8;
    };
    std::vector<FTextureRecord> Textures;
    int32 TextureUpdates = 0;
    void BeginFrame(const FRenderView& View, const FRenderPostProcess& Post) override { Inner->BeginFrame(View, Post); }
    void RenderScene() override { Inner->RenderScene(); }
    FCanvasDrawList& GetCanvas(ECanvasLayer Layer) override { return Inner->GetCanvas(Layer); }
    void EndFrame(bool bWaitForGpu) override { Inner->EndFrame(bWaitForGpu); }
    const FRenderFrameStats& GetLastFrameStats() const override { return Inner->GetLastFrameStats(); }
    const FCanvasDrawList& GetLastCanvas(ECanvasLayer Layer) const override { return Inner->GetLastCanvas(Layer); }
    const FViewTransform& GetViewTransform() const override { return Inner->GetViewTransform(); }
    // Keeps the path and drops bShowUI; nothing is written to disk.
    void RequestScreenshot(const std::string& Path, bool bShowUI) override { Screenshots.push_back(Path); }
    // Reports success at once, as there is no pending image to wait for.
    bool FlushScreenshots() override { return true; }

    std::vector<std::string> Screenshots;

private:
    // Owned by the spy, and the canvas, stats and view references handed out above come from it,
    // so they must not outlive the spy.
    std::unique_ptr<IRenderDevice> Inner;
    // The three counters start at 1 and only go up, so 0 is not handed out and a destroyed id does
    // not come back.
    FRenderPrimitiveId NextPrimitive = 1;
    FRenderLightId NextLight = 1;
    FRenderMaterialId NextMaterial = 1;
};
