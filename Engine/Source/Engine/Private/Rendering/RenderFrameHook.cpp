/*
 * Connects the engine's frame loop to a render device. StartRendering picks a device, creates a
 * canvas and adds the frame hook; RenderScene then syncs the world and opens a frame, RenderHUD
 * and PaintUI draw into it, and Present ends it. PaintUI and Present open a frame themselves if
 * none is open, so a frame without a world still works. The steps share one FRenderGlueState, and
 * the drawing steps do nothing while it holds no device. OnShutdown hands over the last screenshot
 * requests before it lets the device go.
 */
#include "Rendering/EngineRendering.h"

#include "Camera/CameraTypes.h"
#include "Engine/Canvas.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Engine/World.h"
#include "GameFramework/GameUserSettings.h"
#include "GameFramework/HUD.h"
#include "GameFramework/PlayerController.h"
#include "Misc/App.h"
#include "Misc/EngineModuleRegistry.h"
#include "Misc/LaunchOptions.h"
#include "Rendering/RenderMaterials.h"
#include "Rendering/RenderSceneMirror.h"
#include "Rendering/UIPaint.h"
#include "UObject/Package.h"
#include "UnrealClient.h"

#include <cstdio>

namespace
{
using namespace ZDRendering;

// The engine's near clipping plane.
constexpr float NearPlane = 10.0f;

// State shared by the frame hook, the settings hook and the static FEngineRendering functions.
struct FRenderGlueState
{
    std::unique_ptr<IRenderDevice> Device;
    // Zero while no device is installed; otherwise a number that differs for each installed
    // device, so a holder of device ids can notice a replacement.
    uint32 Generation = 0;
    // Not reset on shutdown: the first device gets 1, removing it sets Generation to 0, and the
    // next device gets 2, not 1 again.
    uint32 NextGeneration = 1;
    FRenderSceneMirror Scene;
    FEngineRenderSyncStats LastStats;
    FRenderView LastView;
    FRenderPostProcess LastPost;
    // True from OpenFrame until Present or a change of device. It keeps BeginFrame and EndFrame
    // paired.
    bool bFrameOpen = false;
    // Tells OnShutdown whether there is a finished frame for late screenshots to show.
    bool bAnyFrameEnded = false;
    // What the window was last set to, so applying unchanged settings leaves it alone.
    ERenderWindowMode AppliedMode = ERenderWindowMode::Windowed;
    FIntPoint AppliedSize = FIntPoint(0, 0);
    // A weak pointer does not keep the canvas alive; the AddToRoot call in StartRendering does.
    TWeakObjectPtr<UCanvas> Canvas;
};

// Never destroyed: objects released at exit may still ask for the device.
FRenderGlueState& State()
{
    static FRenderGlueState* Instance = new FRenderGlueState();
    return *Instance;
}

ERenderWindowMode ToRenderWindowMode(EWindowMode::Type Mode)
{
    // Exclusive fullscreen is never used: it is windowed fullscreen too.
    return Mode == EWindowMode::Windowed ? ERenderWindowMode::Windowed : ERenderWindowMode::WindowedFullscreen;
}

void SyncViewportSize(UEngine& Engine)
{
    IRenderDevice* Device = State().Device.get();
    if (Device && Engine.GameViewport)
    {
        // The device's size is the one that counts; the viewport client only follows it.
        Engine.GameViewport->SetViewportSize(Device->GetViewportSize());
    }
}

void OpenFrame(IRenderDevice& Device, const FRenderView& View, const FRenderPostProcess& Post)
{
    FRenderGlueState& S = State();
    Device.BeginFrame(View, Post);
    // The view and post-process are kept so that GetLastView and GetLastPostProcess can report
    // what the frame was opened with.
    S.LastView = View;
    S.LastPost = Post;
    S.bFrameOpen = true;
}

// A frame with no world (nothing to draw but the UI) still needs a camera and canvases.
void EnsureFrameOpen(UEngine& Engine, IRenderDevice& Device)
{
    // A frame already opened by RenderScene, or by PaintUI before Present, is not begun a second
    // time.
    if (!State().bFrameOpen)
    {
        SyncViewportSize(Engine);
        OpenFrame(Device, FEngineRendering::MakeRenderView(Engine.GetFrameView()), FRenderPostProcess());
    }
}

void HandOverScreenshots(IRenderDevice& Device)
{
    // Taking the requests also removes them from the pending list, so each is handed to the device
    // once.
    for (const FScreenshotRequest::FPending& Request : FScreenshotRequest::TakePendingRequests())
    {
        Device.RequestScreenshot(Request.Path.ToUtf8(), Request.bShowUI);
    }
}

// Installed as the settings' apply hook. Quality and vsync are sent on every call, but the window
// is touched only if mode or size differ from the last applied ones: turning vsync on at an
// unchanged 1920 by 1080 leaves the window alone.
void ApplyUserSettings(const UGameUserSettings& Settings)
{
    FRenderGlueState& S = State();
    IRenderDevice* Device = S.Device.get();
    if (!Device)
    {
        return;
    }
    Device->SetQualityLevel(Settings.GetOverallScalabilityLevel());
    Device->SetVSync(Settings.IsVSyncEnabled());
    const ERenderWindowMode Mode = ToRenderWindowMode(Settings.GetFullscreenMode());
    const FIntPoint Size = Settings.GetScreenResolution();
    if (Mode != S.AppliedMode || Size != S.AppliedSize)
    {
        Device->SetWindowMode(Mode, Size.X, Size.Y);
        S.AppliedMode = Mode;
        S.AppliedSize = Size;
    }
    if (GEngine)
    {
        // A new window mode may have changed the device's viewport size, so the client is brought
        // up to date at once and not at the next frame.
        SyncViewportSize(*GEngine);
    }
}

class FRenderFrameHook final : public IEngineFrameHook
{
public:
    void RouteInput(UEngine& Engine, float RealDeltaSeconds) override { SyncViewportSize(Engine); }

    void RenderScene(UEngine& Engine, UWorld& World, const FMinimalViewInfo& View) override
    {
        FRenderGlueState& S = State();
        IRenderDevice* Device = S.Device.get();
        if (!Device)
        {
            return;
        }
        SyncViewportSize(Engine);
        const APlayerController* Controller = World.GetFirstPlayerController();
        const AActor* ViewTarget = Controller ? Controller->GetViewTarget() : nullptr;
        // The scene is brought up to date before the frame opens, so RenderScene on the device
        // draws this frame's state of the world.
        S.Scene.Sync(World, *Device, ViewTarget, S.LastStats);
        OpenFrame(*Device, FEngineRendering::MakeRenderView(View, FEngineRendering::GetActorRenderId(ViewTarget)),
                  FRenderSceneMirror::ResolvePostProcess(World));
        Device->RenderScene();
    }

    void RenderHUD(UEngine& Engine, UWorld& World, const FMinimalViewInfo& View) override
    {
        FRenderGlueState& S = State();
        UCanvas* Canvas = S.Canvas.Get();
        // Needs the frame opened by RenderScene; unlike PaintUI it does not open one itself.
        if (!S.Device || !S.bFrameOpen || !Canvas)
        {
            return;
        }
        // Walks a copy of the controller list, so a HUD that adds or removes controllers while
        // drawing does not disturb the loop.
        for (APlayerController* Controller : TArray<APlayerController*>(World.GetPlayerControllers()))
        {
            AHUD* HUD = IsValid(Controller) ? Controller->GetHUD() : nullptr;
            if (IsValid(HUD) && !HUD->IsActorBeingDestroyed())
            {
                // Bound anew for each HUD and released straight after, so a canvas kept by game
                // code draws nothing outside PostRender.
                Canvas->Bind(S.Device->GetCanvas(ECanvasLayer::HUD), S.Device->GetViewTransform());
                HUD->PostRender(Canvas);
                Canvas->Unbind();
            }
        }
    }

    void PaintUI(UEngine& Engine, float RealDeltaSeconds) override
    {
        IRenderDevice* Device = State().Device.get();
        if (Device)
        {
            EnsureFrameOpen(Engine, *Device);
            PaintViewportUI(*Device, Device->GetViewportSize(), RealDeltaSeconds);
        }
    }

    void CaptureScreenshots(UEngine& Engine) override
    {
        if (IRenderDevice* Device = State().Device.get())
        {
            HandOverScreenshots(*Device);
        }
    }

    void Present(UEngine& Engine) override
    {
        FRenderGlueState& S = State();
        if (!S.Device)
        {
            return;
        }
        // Covers a frame in which neither RenderScene nor PaintUI opened one, so EndFrame has a
        // matching BeginFrame.
        EnsureFrameOpen(Engine, *S.Device);
        S.Device->EndFrame(false);
        S.bFrameOpen = false;
        S.bAnyFrameEnded = true;
    }

    // Passes the live device, unlike InstallDevice, because here the device outlives the world's
    // primitives.
    void OnWorldTeardown(UEngine& Engine, UWorld& World) override { State().Scene.Clear(State().Device.get()); }

    void OnShutdown(UEngine& Engine) override
    {
        FRenderGlueState& S = State();
        if (S.Device)
        {
            // Requests made after the last frame's capture (in the quit frame's teardown) get
            // that frame's picture.
            HandOverScreenshots(*S.Device);
            // Flushing is skipped when no frame has ended, as there is no picture to write.
            if (S.bAnyFrameEnded && !S.Device->FlushScreenshots())
            {
                std::fprintf(stderr, "Zandrel: a screenshot could not be written\n");
            }
        }
        FScreenshotRequest::Reset();
        ShutdownViewportUI();
        if (UCanvas* Canvas = S.Canvas.Get())
        {
            // Balances AddToRoot, after which garbage collection may take the canvas. The weak
            // pointer has to be read before it is reset below.
            Canvas->RemoveFromRoot();
        }
        S.Canvas.Reset();
        // Last, because the screenshot and UI steps above come before the device is destroyed.
        FEngineRendering::ShutdownDevice();
    }
};

FRenderFrameHook GRenderFrameHook;

// Builds the device from the saved settings, or from the description's defaults if there are none.
// A failed GL window is not fatal: the null device takes its place and the application is told it
// cannot render, so callers go on as usual.
std::unique_ptr<IRenderDevice> CreateDevice(const FLaunchOptions& Options, const UGameUserSettings* Settings)
{
    FRenderDeviceDesc Desc;
    if (Settings)
    {
        Desc.Width = Settings->GetScreenResolution().X;
        Desc.Height = Settings->GetScreenResolution().Y;
        Desc.WindowMode = ToRenderWindowMode(Settings->GetFullscreenMode());
        Desc.bVSync = Settings->IsVSyncEnabled();
        Desc.QualityLevel = Settings->GetOverallScalabilityLevel();
    }
    if (Options.bNullRHI)
    {
        return CreateNullRenderDevice(Desc);
    }
    std::string Error;
    std::unique_ptr<IRenderDevice> Device = CreateGLRenderDevice(Desc, Error);
    if (!Device)
    {
        std::fprintf(stderr, "Zandrel: no GL window (%s); running without rendering\n", Error.c_str());
        FApp::SetCanEverRender(false);
        Device = CreateNullRenderDevice(Desc);
    }
    return Device;
}

void StartRendering(UEngine& Engine, const FLaunchOptions& Options)
{
    RegisterRenderAssetLoaders();
    FRenderGlueState& S = State();
    const UGameUserSettings* Settings = UGameUserSettings::GetGameUserSettings();
    // A device installed before the engine started (a test's) stays.
    if (!S.Device)
    {
        FEngineRendering::InstallDevice(CreateDevice(Options, Settings));
    }
    if (Settings)
    {
        // Records what CreateDevice already used, so the first apply of unchanged settings does
        // not set the window again.
        S.AppliedMode = ToRenderWindowMode(Settings->GetFullscreenMode());
        S.AppliedSize = Settings->GetScreenResolution();
    }
    // The state outlives an engine run, so a frame ended in an earlier run must not count for this
    // one.
    S.bAnyFrameEnded = false;
    UGameUserSettings::SetApplyHook(&ApplyUserSettings);
    UCanvas* Canvas = NewObject<UCanvas>(GetTransientPackage());
    Canvas->AddToRoot();
    S.Canvas = Canvas;
    SyncViewportSize(Engine);
    Engine.AddFrameHook(&GRenderFrameHook);
}

// After UEngine::Shutdown has run the hooks, so the list is not changed while it is walked.
const bool GRenderShutdownRegistered = (FEngineModuleRegistry::AddShutdownHook(TEXT("Renderer"),
                                                                               [](UEngine& Engine) {
                                                                                   // Undoes what StartRendering added. The constant is
                                                                                   // there for its initializer: registration runs
                                                                                   // during static initialization, and the comma
                                                                                   // expression then yields true.
                                                                                   Engine.RemoveFrameHook(&GRenderFrameHook);
                                                                                   UGameUserSettings::SetApplyHook(
                                                                                       UGameUserSettings::FApplyHook());
                                                                               }),
                                        true);
}

ZD_REGISTER_ENGINE_STARTUP_HOOK(Renderer, 100, &StartRendering);

IRenderDevice* FEngineRendering::GetDevice()
{
    return State().Device.get();
}

IRenderDevice* FEngineRendering::InstallDevice(std::unique_ptr<IRenderDevice> Device)
{
    FRenderGlueState& S = State();
    // The old device's primitives and materials go with it.
    S.Scene.Clear(nullptr);
    S.Scene.GetMaterials().Reset();
    // Emptying the pointer first means GetDevice answers null while the old device is being
    // destroyed, not the new device.
    S.Device.reset();
    S.Device = std::move(Device);
    // Installing null gives generation 0 and uses up no number.
    S.Generation = S.Device ? S.NextGeneration++ : 0;
    S.bFrameOpen = false;
    S.LastStats = FEngineRenderSyncStats();
    return S.Device.get();
}

void FEngineRendering::ShutdownDevice()
{
    InstallDevice(nullptr);
}

uint32 FEngineRendering::GetDeviceGeneration()
{
    return State().Generation;
}

const FEngineRenderSyncStats& FEngineRendering::GetLastSyncStats()
{
    return State().LastStats;
}

const FRenderView& FEngineRendering::GetLastView()
{
    return State().LastView;
}

const FRenderPostProcess& FEngineRendering::GetLastPostProcess()
{
    return State().LastPost;
}

// Shifts ids up by one so that 0 can mean no actor: unique id 0 becomes 1. Widening before the
// addition keeps the largest 32-bit id from wrapping to 0.
uint64 FEngineRendering::GetActorRenderId(const AActor* Actor)
{
    return Actor ? uint64(Actor->GetUniqueID()) + 1 : 0;
}

FRenderView FEngineRendering::MakeRenderView(const FMinimalViewInfo& View, uint64 ViewerId)
{
    FRenderView Out;
    Out.Location = View.Location;
    Out.Rotation = View.Rotation;
    Out.FOVDegrees = View.FOV;
    Out.NearPlane = NearPlane;
    Out.ViewerId = ViewerId;
    return Out;
}

FRenderMaterialId FEngineRendering::ResolveMaterial(const UMaterialInterface* Material,
                                                    float OutParameters[MaxMaterialParameterFloats])
{
    FRenderGlueState& S = State();
    if (!S.Device)
    {
        // Without a device the caller still gets a filled parameter block, that of the basic
        // shape, along with id 0.
        MakeBasicShapeMaterial().FillDefaults(OutParameters);
        return 0;
    }
    return S.Scene.GetMaterials().Resolve(*S.Device, Material, OutParameters);
}
