/*
 * Runs the GL renderer inside an SDL window and drives each frame. Init takes over a parked window
 * or creates one, then starts the renderer; the destructor parks the window again. Resource calls
 * go to the renderer or edit the records it looks up by id. A frame goes from BeginFrame through
 * RenderScene to EndFrame, which draws the canvases, serves queued screenshots and presents the
 * image.
 */
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "RenderDeviceBase.h"

namespace
{
constexpr const char* WindowTitle = "BLORPAZ!";

double NowSeconds()
{
    // The clock has no fixed starting point, so only differences between two calls mean something,
    // but it never jumps when the system time is changed.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The window and its context outlive a device: the next device of the process takes them
// over. Tearing a GL context down leaks inside the drivers, and a game has one window anyway.
struct FParkedWindow
{
    SDL_Window* Window = nullptr;
    SDL_GLContext Context = nullptr;
};
// Init empties this slot when it takes the window, so two live devices don't share one context.
FParkedWindow ParkedWindow;

struct FScreenshotRequest
{
    std::string Path;
    bool bShowUI = false;
};

class FGLRenderDevice final : public FRenderDeviceBase
{
public:
    ~FGLRenderDevice() override
    {
        // Pending screenshots need the renderer, so they are written before it goes. The renderer
        // is released next, while the context its GL objects belong to still exists.
        FlushScreenshots();
        Renderer.reset();
        if (Window && Context)
        {
            SDL_HideWindow(Window);
            ParkedWindow = {Window, Context};
        }
        else if (Window)
        {
            // Reached when the window was created but its context was not, so there is nothing
            // worth parking.
            SDL_DestroyWindow(Window);
        }
    }

    // On failure the members set so far are left in place and the destructor deals with them. The
    // steps depend on each other: attributes, window, context, then anything that calls GL.
    bool Init(const FRenderDeviceDesc& Desc, std::string& OutError)
    {
        // Headless machines still get GL: SDL's offscreen driver renders through EGL.
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        {
            OutError = std::string("SDL video: ") + SDL_GetError();
            return false;
        }
        // SDL reads these attributes when it creates the window and context, so setting them later
        // would have no effect.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // The window's own framebuffer only receives the finished image from BlitToDefault, so it
        // needs no depth buffer.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

        if (ParkedWindow.Window)
        {
            Window = std::exchange(ParkedWindow.Window, nullptr);
            Context = std::exchange(ParkedWindow.Context, nullptr);
            // A parked window still has the mode and size of its last device, so the requested
            // ones are applied before it is shown.
            SetWindowMode(Desc.WindowMode, Desc.Width, Desc.Height);
            SDL_ShowWindow(Window);
        }
        else
        {
            Uint32 Flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
            if (Desc.WindowMode == ERenderWindowMode::WindowedFullscreen)
            {
                Flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
            }
            Window = SDL_CreateWindow(WindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      std::max(Desc.Width, 1), std::max(Desc.Height, 1), Flags);
            if (!Window)
            {
                OutError = std::string("SDL window: ") + SDL_GetError();
                return false;
            }
            Context = SDL_GL_CreateContext(Window);
            if (!Context)
            {
                OutError = std::string("GL 3.3 core context: ") + SDL_GetError();
                return false;
            }
        }
        // The version query and all GL calls after it work on the current context.
        SDL_GL_MakeCurrent(Window, Context);
        if (epoxy_gl_version() < 33)
        {
            OutError = "GL 3.3 is not available";
            return false;
        }
        // The swap interval belongs to the current context, so this cannot move above
        // SDL_GL_MakeCurrent.
        SetVSync(Desc.bVSync);
        QualityLevel = Desc.QualityLevel;

        Renderer = std::make_unique<FGLRenderer>();
        const std::string ShaderDir =
            Desc.ShaderDirectory.empty() ? std::string(ZD_ROOT_DIR) + "/Engine/Shaders" : Desc.ShaderDirectory;
        if (!Renderer->Init(ShaderDir, OutError))
        {
            return false;
        }
        Renderer->SetHideSharedFaces(Desc.bHideSharedFaces);
        return true;
    }

    bool IsNull() const override { return false; }
    std::string GetRendererName() const override { return Renderer->GetRendererName(); }
    void* GetNativeWindow() const override { return Window; }

    FIntPoint GetViewportSize() const override
    {
        int W = 0, H = 0;
        // Returns pixels, not window units: on a display scaled by 2, a 1280 x 720 window reports
        // 2560 x 1440. The minimum of 1 keeps later divisions by the size valid.
        SDL_GL_GetDrawableSize(Window, &W, &H);
        return FIntPoint(std::max(W, 1), std::max(H, 1));
    }

    void SetWindowMode(ERenderWindowMode Mode, int32 Width, int32 Height) override
    {
        if (Mode == ERenderWindowMode::WindowedFullscreen)
        {
            // Width and Height are ignored here, as this mode takes the size of the desktop.
            SDL_SetWindowFullscreen(Window, SDL_WINDOW_FULLSCREEN_DESKTOP);
            return;
        }
        // Fullscreen is left first because a fullscreen window follows the display's size rather
        // than the one set below.
        SDL_SetWindowFullscreen(Window, 0);
        SDL_SetWindowSize(Window, std::max(Width, 1), std::max(Height, 1));
    }

    void SetVSync(bool bEnabled) override
    {
        // Adaptive sync first where offered; plain vsync otherwise.
        if (!bEnabled || SDL_GL_SetSwapInterval(-1) != 0)
        {
            SDL_GL_SetSwapInterval(bEnabled ? 1 : 0);
        }
    }

    FRenderMaterialId RegisterMaterial(const std::string& Name, const FMaterialFileData& Data) override
    {
        return Renderer->AddMaterial(Name, Data);
    }

    FRenderPrimitiveId CreatePrimitive(bool bInstanced) override { return Renderer->CreatePrimitive(bInstanced); }
    void DestroyPrimitive(FRenderPrimitiveId Id) override { Renderer->DestroyPrimitive(Id); }

    void SetPrimitiveMesh(FRenderPrimitiveId Id, ERenderMesh Mesh) override
    {
        // Unknown ids are ignored, here and in the other setters.
        if (FGLPrimitive* P = Renderer->FindPrimitive(Id))
        {
            P->Mesh = Mesh;
            ++P->Revision;
        }
    }

    void SetPrimitiveTransform(FRenderPrimitiveId Id, const FTransform& LocalToWorld) override
    {
        if (FGLPrimitive* P = Renderer->FindPrimitive(Id))
        {
            P->Transform = ToPrimitiveTransform(LocalToWorld);
            ++P->Revision;
        }
    }

    void SetPrimitiveFlags(FRenderPrimitiveId Id, const FRenderPrimitiveFlags& Flags) override
    {
        if (FGLPrimitive* P = Renderer->FindPrimitive(Id))
        {
            // Must compare before the flags are overwritten below. Revision moves only for changes
            // in visibility or shadow casting; other flags are stored without it.
            if (P->Flags.bVisible != Flags.bVisible || P->Flags.bCastShadow != Flags.bCastShadow)
            {
                ++P->Revision;
            }
            P->Flags = Flags;
        }
    }

    void SetPrimitiveMaterial(FRenderPrimitiveId Id, FRenderMaterialId Material,
                              const float Parameters[MaxMaterialParameterFloats]) override
    {
        if (FGLPrimitive* P = Renderer->FindPrimitive(Id))
        {
            // An id the renderer doesn't know is replaced by 0.
            P->Material = Renderer->GetMaterialData(Material) ? Material : 0;
            for (int I = 0; I < MaxMaterialParameterFloats; ++I)
            {
                // A non-null array must hold MaxMaterialParameterFloats values. Null sets them all
                // to zero, so nothing from an earlier material remains.
                P->Params[I] = Parameters ? Parameters[I] : 0.0f;
            }
        }
    }

    void SetPrimitiveCustomData(FRenderPrimitiveId Id, const float* Data, int32 Count) override
    {
        if (FGLPrimitive* P = Renderer->FindPrimitive(Id))
        {
            P->NumCustom = Data ? std::clamp(Count, 0, MaxMaterialCustomFloats) : 0;
            for (int I = 0; I < MaxMaterialCustomFloats; ++I)
            {
                // Slots past the given count are cleared: with Count = 2, slots 0 and 1 are copied
                // and the rest become 0.
                P->Custom[I] = I < P->NumCustom ? Data[I] : 0.0f;
            }
        }
    }

    void SetPrimitiveInstances(FRenderPrimitiveId Id, const FTransform* Instances, int32 Count, const float* CustomData,
                               int32 NumCustomPerInstance) override
    {
        FGLPrimitive* P = Renderer->FindPrimitive(Id);
        if (!P || !P->bInstanced)
        {
            return;
        }
        // A null array or a negative count empties the instance list.
        Count = Instances ? std::max(Count, 0) : 0;
        P->Instances.resize(static_cast<size_t>(Count));
        for (int32 I = 0; I < Count; ++I)
        {
            P->Instances[static_cast<size_t>(I)] = ToAffine(Instances[I]);
        }
        // Without custom data the stride becomes 0, which makes the range below empty even though
        // the pointer is null.
        P->NumCustomPerInstance = CustomData ? std::max(NumCustomPerInstance, 0) : 0;
        // CustomData must hold Count times NumCustomPerInstance floats, so 100 instances with 3
        // values each need 300.
        P->InstanceCustom.assign(CustomData, CustomData + static_cast<size_t>(Count) * P->NumCustomPerInstance);
        // Marks the new list as not yet processed; changes to the transform or flags leave this
        // alone.
        P->bInstancesDirty = true;
        ++P->Revision;
    }

    FRenderLightId CreateLight() override { return Renderer->CreateLight(); }
    void DestroyLight(FRenderLightId Id) override { Renderer->DestroyLight(Id); }
    void SetLight(FRenderLightId Id, const FRenderPointLight& Light) override
    {
        if (FGLLight* L = Renderer->FindLight(Id))
        {
            L->Desc = Light;
            ++L->Revision;
        }
    }

    FRenderTextureId CreateTexture(int32 Width, int32 Height, ERenderTextureFormat Format, const void* Pixels) override
    {
        return Renderer->CreateTexture(Width, Height, Format, Pixels);
    }
    void UpdateTexture(FRenderTextureId Id, int32 X, int32 Y, int32 Width, int32 Height, const void* Pixels) override
    {
        Renderer->UpdateTexture(Id, X, Y, Width, Height, Pixels);
    }
    void DestroyTexture(FRenderTextureId Id) override { Renderer->DestroyTexture(Id); }

    void BeginFrame(const FRenderView& InView, const FRenderPostProcess& InPost) override
    {
        // Taken before anything else so that CpuSubmitSeconds covers the whole frame.
        FrameStart = NowSeconds();
        BeginFrameCommon(InView, InPost);
        const FIntPoint Size = GetViewportSize();
        // The size is read again each frame, so the composite target follows window resizes.
        Renderer->PrepareComposite(Size.X, Size.Y);
        bSceneRendered = false;
    }

    void RenderScene() override
    {
        // Draws the scene at most once per frame; repeated calls do nothing until BeginFrame
        // clears the flag.
        if (bSceneRendered)
        {
            return;
        }
        bSceneRendered = true;
        Renderer->RenderScene(ViewTransform, View.ViewerId, Post, Environment, QualityLevel, Stats);
    }

    // The order decides what screenshots contain: those without UI are taken after the HUD is
    // drawn but before the UI layer, the others after both.
    void EndFrame(bool bWaitForGpu) override
    {
        Renderer->RenderCanvas(Canvases[Index(ECanvasLayer::HUD)], Stats);
        CaptureScreenshots(false);
        Renderer->RenderCanvas(Canvases[Index(ECanvasLayer::UI)], Stats);
        CaptureScreenshots(true);
        const FIntPoint Size = GetViewportSize();
        Renderer->BlitToDefault(Size.X, Size.Y);
        // Measured before glFinish, so the wait for the GPU is counted apart from the CPU time.
        const double Submitted = NowSeconds();
        Stats.CpuSubmitSeconds = Submitted - FrameStart;
        if (bWaitForGpu)
        {
            glFinish();
            Stats.GpuWaitSeconds = NowSeconds() - Submitted;
        }
        SDL_GL_SwapWindow(Window);
        EndFrameCommon();
    }

    // Only queues the request; EndFrame or FlushScreenshots writes the image.
    void RequestScreenshot(const std::string& Path, bool bShowUI) override { Pending.push_back({Path, bShowUI}); }

    // Writes whatever is still queued from the current composite, whatever bShowUI asks for. The
    // result covers every capture since the last flush, so false can come from an earlier
    // EndFrame; reading it clears the failure.
    bool FlushScreenshots() override
    {
        if (!Pending.empty() && Renderer)
        {
            FImageRGBA8 Image;
            if (Renderer->ReadComposite(Image))
            {
                for (const FScreenshotRequest& R : Pending)
                {
                    Write(R.Path, Image);
                }
            }
            else
            {
                bWriteFailed = true;
            }
            Pending.clear();
        }
        const bool bOk = !bWriteFailed;
        bWriteFailed = false;
        return bOk;
    }

private:
    void CaptureScreenshots(bool bWithUI)
    {
        // Reading pixels back stalls the CPU until the GPU has finished, so it is skipped when no
        // request matches. One read serves all matching requests.
        bool bAny = false;
        for (const FScreenshotRequest& R : Pending)
        {
            bAny |= R.bShowUI == bWithUI;
        }
        if (!bAny)
        {
            return;
        }
        FImageRGBA8 Image;
        const bool bRead = Renderer->ReadComposite(Image);
        for (size_t I = 0; I < Pending.size();)
        {
            if (Pending[I].bShowUI != bWithUI)
            {
                ++I;
                continue;
            }
            if (bRead)
            {
                Write(Pending[I].Path, Image);
            }
            else
            {
                bWriteFailed = true;
            }
            Pending.erase(Pending.begin() + static_cast<std::ptrdiff_t>(I));
        }
    }

    void Write(const std::string& Path, const FImageRGBA8& Image)
    {
        std::string Error;
        if (!WritePng(Path, Image, false, Error))
        {
            std::fprintf(stderr, "Renderer: screenshot %s: %s\n", Path.c_str(), Error.c_str());
            // Stays set until FlushScreenshots reports it, so one bad path doesn't stop the
            // remaining screenshots.
            bWriteFailed = true;
        }
    }

    SDL_Window* Window = nullptr;
    SDL_GLContext Context = nullptr;
    std::unique_ptr<FGLRenderer> Renderer;
    std::vector<FScreenshotRequest> Pending;
    bool bWriteFailed = false;
    bool bSceneRendered = false;
    double FrameStart = 0.0;
};
}

std::unique_ptr<IRenderDevice> CreateGLRenderDevice(const FRenderDeviceDesc& Desc, std::string& OutError)
{
    auto Device = std::make_unique<FGLRenderDevice>();
    if (!Device->Init(Desc, OutError))
    {
        // The failed device is destroyed on return, which parks or destroys its window; OutError
        // holds the reason.
        return nullptr;
    }
    return Device;
}
