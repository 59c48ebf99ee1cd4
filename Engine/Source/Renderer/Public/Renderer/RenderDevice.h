#pragma once

// The render device: a window with a GL 3.3 context (or nothing, for -nullrhi), a retained
// scene of primitives and point lights, two canvas layers, screenshots.
//
// A frame, in the engine's order:
//   BeginFrame(view, post)    camera and post-process of this frame; canvases cleared
//   (update dirty primitives / lights at any time before RenderScene)
//   RenderScene()             shadows, lit scene, bloom, tone map into the frame
//   GetCanvas(HUD) / (UI)     the HUD and the UI record their 2D drawing (Project works now)
//   EndFrame()                HUD drawn, screenshots without UI taken, UI drawn, screenshots
//                             with UI taken, presented
//
// How the engine's components map onto it: a registered static mesh component is one
// primitive (CreatePrimitive(false)), an instanced static mesh component one instanced
// primitive; the component sends only what changed since the last frame: its world transform,
// visibility flags, material (the flattened parameter block of its material instance) and
// custom data, or for instanced components the whole instance list once per change. A point
// light component is one light. Handles live in UPrimitiveComponent::RenderHandle and the like.
#include <memory>
#include <string>

#include "CoreMinimal.h"
#include "Renderer/CanvasDrawList.h"
#include "Renderer/MaterialFile.h"
#include "Renderer/RenderTypes.h"
#include "Renderer/ViewTransform.h"

enum class ECanvasLayer : uint8
{
    HUD,  // always in screenshots
    UI,   // in screenshots only when asked for
};

struct FRenderDeviceDesc
{
    int32 Width = 1280;
    int32 Height = 720;
    ERenderWindowMode WindowMode = ERenderWindowMode::Windowed;
    bool bVSync = true;
    int32 QualityLevel = 3;
    // Empty: the tree's Engine/Shaders.
    std::string ShaderDirectory;
    // Off draws every face of every instance (for checking that hiding shared faces changes nothing).
    bool bHideSharedFaces = true;
};

class IRenderDevice
{
public:
    virtual ~IRenderDevice() = default;

    // --- Device and window ---
    virtual bool IsNull() const = 0;
    // "llvmpipe (LLVM ...)" and the like; "null" for the null device.
    virtual std::string GetRendererName() const = 0;
    // The SDL_Window* for the input layer's event polling; null for the null device.
    virtual void* GetNativeWindow() const = 0;
    // Size of the area drawn into, in pixels (the window's drawable size, or the desc's size).
    virtual FIntPoint GetViewportSize() const = 0;
    // Switches between a resizable window of the given size and windowed fullscreen.
    virtual void SetWindowMode(ERenderWindowMode Mode, int32 Width, int32 Height) = 0;
    virtual void SetVSync(bool bEnabled) = 0;
    // Scalability 0..3: scene resolution 50/71/87/100 %, bloom and shadow quality; applies next frame.
    virtual void SetQualityLevel(int32 Level) = 0;
    virtual int32 GetQualityLevel() const = 0;
    virtual void SetEnvironment(const FRenderEnvironment& Environment) = 0;

    // --- Materials ---
    // Registers a material program under a name (its object path); registering a name again
    // replaces its data and keeps its id. Id 0 is the built-in basic shape material.
    virtual FRenderMaterialId RegisterMaterial(const std::string& Name, const FMaterialFileData& Data) = 0;

    // --- Primitives: static meshes and instanced static meshes ---
    virtual FRenderPrimitiveId CreatePrimitive(bool bInstanced) = 0;
    virtual void DestroyPrimitive(FRenderPrimitiveId Id) = 0;
    virtual void SetPrimitiveMesh(FRenderPrimitiveId Id, ERenderMesh Mesh) = 0;
    // Component to world.
    virtual void SetPrimitiveTransform(FRenderPrimitiveId Id, const FTransform& LocalToWorld) = 0;
    virtual void SetPrimitiveFlags(FRenderPrimitiveId Id, const FRenderPrimitiveFlags& Flags) = 0;
    // The material and its parameter block, laid out as the material's data says
    // (FMaterialFileData::FillDefaults, then SetMaterialParameter for each override).
    virtual void SetPrimitiveMaterial(FRenderPrimitiveId Id, FRenderMaterialId Material,
                                      const float Parameters[MaxMaterialParameterFloats]) = 0;
    // Static meshes: the custom primitive floats (materials read the first four).
    virtual void SetPrimitiveCustomData(FRenderPrimitiveId Id, const float* Data, int32 Count) = 0;
    // Instanced meshes: instance transforms in component space and NumCustomPerInstance floats
    // per instance (instance-major). Copied now, uploaded once at the next RenderScene.
    virtual void SetPrimitiveInstances(FRenderPrimitiveId Id, const FTransform* Instances, int32 Count,
                                       const float* CustomData, int32 NumCustomPerInstance) = 0;

    // --- Point lights ---
    virtual FRenderLightId CreateLight() = 0;
    virtual void DestroyLight(FRenderLightId Id) = 0;
    virtual void SetLight(FRenderLightId Id, const FRenderPointLight& Light) = 0;

    // --- Canvas textures (font atlases, images) ---
    // Pixels: Width x Height texels, rows top to bottom (1 byte each for A8, 4 for RGBA8); may be null.
    virtual FRenderTextureId CreateTexture(int32 Width, int32 Height, ERenderTextureFormat Format,
                                           const void* Pixels) = 0;
    virtual void UpdateTexture(FRenderTextureId Id, int32 X, int32 Y, int32 Width, int32 Height,
                               const void* Pixels) = 0;
    virtual void DestroyTexture(FRenderTextureId Id) = 0;

    // --- Frame ---
    virtual void BeginFrame(const FRenderView& View, const FRenderPostProcess& Post) = 0;
    virtual void RenderScene() = 0;
    virtual FCanvasDrawList& GetCanvas(ECanvasLayer Layer) = 0;
    // Draws the canvases, takes screenshots, presents; with bWaitForGpu the GPU's finishing
    // time is measured too.
    virtual void EndFrame(bool bWaitForGpu = false) = 0;
    virtual const FRenderFrameStats& GetLastFrameStats() const = 0;
    // What the canvases of the last ended frame held (the record tests read).
    virtual const FCanvasDrawList& GetLastCanvas(ECanvasLayer Layer) const = 0;

    // --- Projection (exactly the frame's camera, for the HUD's Project) ---
    // The camera of the current frame at the viewport's size.
    virtual const FViewTransform& GetViewTransform() const = 0;
    FScreenProjection Project(const FVector& World) const;

    // --- Screenshots ---
    // PNG of the next ended frame (scene + HUD, + UI when bShowUI) at Path; parent folders are made.
    virtual void RequestScreenshot(const std::string& Path, bool bShowUI) = 0;
    // Writes what is still pending (from the last frame's image); false when a write failed
    // since the last flush.
    virtual bool FlushScreenshots() = 0;
};

// The GL device, or null with a reason when no window or GL 3.3 context can be made. With no
// display (DISPLAY and WAYLAND_DISPLAY unset) SDL's offscreen driver is used.
std::unique_ptr<IRenderDevice> CreateGLRenderDevice(const FRenderDeviceDesc& Desc, std::string& OutError);
// The -nullrhi device: draws nothing, still answers sizes, projects and records canvases.
std::unique_ptr<IRenderDevice> CreateNullRenderDevice(const FRenderDeviceDesc& Desc);

// The view maths of a camera at a viewport size.
FViewTransform MakeViewTransform(const FRenderView& View, int32 Width, int32 Height);
// Where a world point lands on a viewport of that size for that camera.
FScreenProjection ProjectWorldToScreen(const FRenderView& View, int32 Width, int32 Height, const FVector& World);

// Material object path ("/Game/Materials/M_Zandrel.M_Zandrel",
// "/Engine/BasicShapes/BasicShapeMaterial.BasicShapeMaterial") to its file under ContentDir
// ("<ContentDir>/Materials/M_Zandrel.mat", "<ContentDir>/Engine/BasicShapes/BasicShapeMaterial.mat");
// empty for paths outside /Game and /Engine or with "..".
std::string MaterialObjectPathToFile(const std::string& ObjectPath, const std::string& ContentDir);
// The tree's Content folder.
std::string DefaultContentDirectory();
