// The whole path on offscreen GL: a small world rendered by the engine's frame and written
// through FScreenshotRequest, then read back. Skipped where no GL context can be made.
#include "RenderingTestHelpers.h"
#include "RenderingTestTypes.h"
#include "Harness/EngineTestHarness.h"

#include "Components/PointLightComponent.h"
#include "Engine/Engine.h"
#include "Engine/PointLight.h"
#include "Engine/PostProcessVolume.h"
#include "Kismet/KismetSystemLibrary.h"
#include "Misc/Paths.h"
#include "Renderer/PngFile.h"
#include "Rendering/EngineRendering.h"
#include "UnrealClient.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

using namespace RenderingTest;

namespace
{
// The HUD rectangles and the pixels sampled for them are absolute positions within this size; a
// change here can move the scene under them.
constexpr int32 Width = 320;
constexpr int32 Height = 180;

// Fixture for tests that need real pixels. Start must be called first in the test body and its
// result checked, since World and Harness are null until then. Screenshots go to SavedDir, which
// TearDown removes unless the environment variable asks to keep it.
class RenderedFrame : public ::testing::Test
{
protected:
    // Installs an offscreen GL device of the given size and starts the engine over it.
    bool Start(int32 W, int32 H)
    {
        ARenderTestHUD::OnDraw() = nullptr;
        // The last argument 0 leaves a driver already set in the environment in place. It has to
        // be set before the device is created below.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        FRenderDeviceDesc Desc;
        Desc.Width = W;
        Desc.Height = H;
        Desc.bVSync = false;
        std::string Error;
        std::unique_ptr<IRenderDevice> Device = CreateGLRenderDevice(Desc, Error);
        if (!Device)
        {
            // Kept in a member because GTEST_SKIP only leaves the function it is written in: the
            // test body has to skip by itself and needs the reason.
            GLFailure = Error;
            return false;
        }
        // Ownership passes to the engine here, before the harness exists, so that the engine
        // starts over this device. Where no device is installed first, as in the canvas tests, it
        // runs on the null device.
        FEngineRendering::InstallDevice(std::move(Device));
        FEngineTestHarnessOptions Options;
        // The directory has to outlive the harness, because one screenshot is written during
        // shutdown and read afterwards. TearDown does the removal instead.
        Options.bKeepSavedDir = true;
        Harness = std::make_unique<FEngineTestHarness>(Options);
        EXPECT_TRUE(Harness->IsReady()) << Harness->GetError().ToUtf8();
        EXPECT_TRUE(Harness->StartMap(TEXT("Main"), ARenderTestGameMode::StaticClass()));
        // Copied to a string of its own, since TearDown still needs the path after the harness is
        // gone.
        SavedDir = Harness->GetSavedDir().ToUtf8();
        World = Harness->GetWorld();
        return World != nullptr;
    }

    void TearDown() override
    {
        // The reverse of Start: the engine goes before the device it renders with. World is not to
        // be used after this.
        Harness.reset();
        FEngineRendering::ShutdownDevice();
        // ZD_KEEP_RENDER_OUTPUT leaves the screenshots for a look.
        if (!SavedDir.empty() && !std::getenv("ZD_KEEP_RENDER_OUTPUT"))
        {
            // The error_code overload keeps a failed clean-up from throwing out of TearDown.
            std::error_code Ignored;
            std::filesystem::remove_all(SavedDir, Ignored);
        }
        else if (!SavedDir.empty())
        {
            std::printf("render output kept in %s\n", SavedDir.c_str());
        }
    }

    // A plain picture: no bloom, vignette or fringe, neutral exposure.
    void SpawnPlainPostProcess()
    {
        APostProcessVolume* Volume = World->SpawnActor<APostProcessVolume>(FVector::ZeroVector, FRotator::ZeroRotator);
        // Unbound, so the settings apply wherever a test puts its camera.
        Volume->bUnbound = true;
        FPostProcessSettings& S = Volume->Settings;
        // A value in the settings counts only when its override flag is set; without the flags the
        // zeros below would have no effect.
        S.bOverride_BloomIntensity = S.bOverride_SceneFringeIntensity = S.bOverride_VignetteIntensity = true;
        S.bOverride_AutoExposureBias = true;
        S.BloomIntensity = 0.0f;
        S.SceneFringeIntensity = 0.0f;
        S.VignetteIntensity = 0.0f;
        S.AutoExposureBias = 0.0f;
    }

    // No separator is added after SavedDir, so the path relies on it ending in a slash.
    std::string Shot(const char* Name) const { return SavedDir + "Screenshots/" + Name; }

    bool Read(const std::string& Path, FImageRGBA8& Image) const
    {
        std::string Error;
        const bool bOk = ReadPng(Path, Image, Error);
        EXPECT_TRUE(bOk) << Path << ": " << Error;
        return bOk;
    }

    // The pixel under a world point in the last frame's camera.
    static const uint8_t* PixelAt(const FImageRGBA8& Image, const FVector& World, std::string& OutWhere)
    {
        // This uses the view of the last rendered frame, so sample an image before stepping on
        // with another camera.
        const FScreenProjection P = ProjectWorldToScreen(FEngineRendering::GetLastView(), Image.Width, Image.Height, World);
        // A point outside the picture reads the nearest edge pixel instead of memory outside the
        // image. The position is returned as text, so a failed check shows where it looked.
        const int X = FMath::Clamp(int(P.X), 0, Image.Width - 1);
        const int Y = FMath::Clamp(int(P.Y), 0, Image.Height - 1);
        const uint8_t* Pixel = Image.At(X, Y);
        OutWhere = "(" + std::to_string(Pixel[0]) + ", " + std::to_string(Pixel[1]) + ", " + std::to_string(Pixel[2]) +
                   ") at " + std::to_string(X) + "," + std::to_string(Y);
        return Pixel;
    }

    std::unique_ptr<FEngineTestHarness> Harness;
    UWorld* World = nullptr;
    std::string SavedDir;
    std::string GLFailure;
};

// The channel clearly leads: glow and tone mapping lift the others a good deal.
bool Dominant(const uint8_t* P, int Channel)
{
    const int Value = P[Channel];
    // The modulo wraps round to the two other channels: for blue (2) they are 0 and 1. A pixel of
    // (200, 130, 120) counts as red, since 200 exceeds both 190 and 180, while (200, 150, 120)
    // does not.
    return Value > 100 && Value > P[(Channel + 1) % 3] + 60 && Value > P[(Channel + 2) % 3] + 60;
}
}

TEST_F(RenderedFrame, ScreenshotShowsTheMirroredWorldAndTheHud)
{
    if (!Start(Width, Height))
    {
        GTEST_SKIP() << "no GL context: " << GLFailure;
    }
    SpawnPlainPostProcess();
    ACameraActor* Camera = SpawnCamera(*World, FVector(0, 0, 0), FRotator::ZeroRotator);
    Harness->GetPlayerController()->SetViewTarget(Camera);

    // Two cubes with material instances of the glowing voxel material.
    SpawnCube(*World, FVector(500, -190, 0), FLinearColor(1.0f, 0.04f, 0.04f, 1.0f));
    // At scale 0.8 the cube is 80 units wide, so its near face is at x = 500 - 40 = 460, where the
    // green check samples.
    SpawnCube(*World, FVector(500, 0, 100), FLinearColor(0.04f, 1.0f, 0.04f, 1.0f), 0.8);
    // A 2 x 2 instanced chunk of the solid material, each instance its own colour and a little glow.
    UInstancedStaticMeshComponent* Chunk = SpawnInstanced(*World, FVector(480, 150, -60), Material(SolidMaterialPath), 4);
    const FLinearColor Colors[4] = {FLinearColor(0.05f, 0.1f, 1.0f), FLinearColor(1.0f, 0.9f, 0.05f),
                                    FLinearColor(0.05f, 1.0f, 0.9f), FLinearColor(1.0f, 0.05f, 1.0f)};
    TArray<FTransform> Cells;
    for (int32 Index = 0; Index < 4; ++Index)
    {
        // Indices 0 to 3 give (Y, Z) offsets of (0, 0), (60, 0), (0, 60) and (60, 60). The scale
        // of 0.6 makes each cube 60 units wide, so neighbours touch without overlapping.
        Cells.Add(FTransform(FQuat::Identity, FVector(0, (Index % 2) * 60.0, (Index / 2) * 60.0), FVector(0.6, 0.6, 0.6)));
    }
    Chunk->AddInstances(Cells, false);
    for (int32 Index = 0; Index < 4; ++Index)
    {
        // Four floats per instance, matching the 4 passed when the component was spawned: the
        // colour, then the glow.
        Chunk->SetCustomData(Index, {Colors[Index].R, Colors[Index].G, Colors[Index].B, 0.6f});
    }
    // Marked once after all the custom data is set, so the render state is renewed with the final
    // colours.
    Chunk->MarkRenderStateDirty();
    APointLight* Light = World->SpawnActor<APointLight>(FVector(250, 0, 150), FRotator::ZeroRotator);
    Light->GetLightComponent()->SetIntensityUnits(ELightUnits::Candelas);
    Light->GetLightComponent()->SetIntensity(150.0f);
    // The red cube's centre is about 350 units from the light, well within this radius.
    Light->PointLightComponent->SetAttenuationRadius(1200.0f);

    ARenderTestHUD::OnDraw() = [](ARenderTestHUD& HUD) {
        HUD.DrawRect(FLinearColor(1, 1, 0, 1), 8, 8, 40, 20);
        HUD.DrawRect(FLinearColor(0, 0, 1, 0.5f), 60, 8, 30, 20);
        HUD.DrawLine(8, 40, 120, 40, FLinearColor(1, 1, 1, 1), 3.0f);
    };
    Harness->StepFrames(1);
    // The request is served by the next frame, so the file exists only after the second step.
    FScreenshotRequest::RequestScreenshot(TEXT("world.png"), false, false);
    Harness->StepFrames(1);

    FImageRGBA8 Image;
    ASSERT_TRUE(Read(Shot("world.png"), Image));
    EXPECT_EQ(Image.Width, Width);
    EXPECT_EQ(Image.Height, Height);
    std::string Where;
    // The full-size cube is centred at x = 500, so x = 450 is the middle of the face towards the
    // camera. Aiming at the centre of the cube would project to a slightly different pixel.
    EXPECT_TRUE(Dominant(PixelAt(Image, FVector(450, -190, 0), Where), 0)) << "red cube " << Where;
    EXPECT_TRUE(Dominant(PixelAt(Image, FVector(460, 0, 100), Where), 1)) << "green cube " << Where;
    // The near face of the first instance: its centre at 480 less half its width of 60. The other
    // instances are reached by adding their cell offsets.
    const FVector ChunkFront = FVector(480 - 30, 150, -60);
    EXPECT_TRUE(Dominant(PixelAt(Image, ChunkFront, Where), 2)) << "blue instance " << Where;
    const uint8_t* Yellow = PixelAt(Image, ChunkFront + FVector(0, 60, 0), Where);
    // Yellow and magenta have two strong channels, so Dominant cannot pass for them; the weak
    // channel is compared instead.
    EXPECT_TRUE(Yellow[0] > 100 && Yellow[1] > 100 && Yellow[2] + 60 < Yellow[0]) << "yellow instance " << Where;
    const uint8_t* Magenta = PixelAt(Image, ChunkFront + FVector(0, 60, 60), Where);
    EXPECT_TRUE(Magenta[0] > 100 && Magenta[2] > 100 && Magenta[1] + 60 < Magenta[0]) << "magenta instance " << Where;
    // Bottom centre of the picture, clear of the cubes, the chunk and the HUD shapes.
    const uint8_t* Background = Image.At(Width / 2, Height - 4);
    EXPECT_LT(Background[0] + Background[1] + Background[2], 40) << "dark background";

    // The HUD: an opaque yellow rect, a half-blue one over the dark background, a white line.
    const uint8_t* Rect = Image.At(28, 18);
    EXPECT_GE(Rect[0], 250);
    EXPECT_GE(Rect[1], 250);
    EXPECT_LE(Rect[2], 5);
    const uint8_t* Half = Image.At(75, 18);
    // Half alpha over near black gives a blue of about 128 when blended in display values and
    // about 188 in linear light. The bounds accept both, but not a fully opaque or missing rect.
    EXPECT_TRUE(Half[2] > 100 && Half[2] < 250 && Half[0] < 40 && Half[1] < 40)
        << "half-transparent blue " << int(Half[0]) << "," << int(Half[1]) << "," << int(Half[2]);
    // The middle row of a line three pixels thick, so softened edges do not affect the sample.
    const uint8_t* Line = Image.At(64, 40);
    EXPECT_GE(Line[0] + Line[1] + Line[2], 3 * 240);

    // Frame cost of this scene, for the record (not a pass/fail figure).
    const auto Start = std::chrono::steady_clock::now();
    const int32 Frames = Harness->StepFrames(20);
    // Divided by the number of frames that StepFrames reports as run, not by the number asked for.
    const double WallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count() / Frames;
    const FRenderFrameStats& Stats = FEngineRendering::GetDevice()->GetLastFrameStats();
    std::printf("%dx%d on %s: %.2f ms a frame (engine + render), submit %.2f ms, mirror pass %.3f ms, %d draw calls\n",
                Width, Height, FEngineRendering::GetDevice()->GetRendererName().c_str(), WallMs,
                Stats.CpuSubmitSeconds * 1000.0, FEngineRendering::GetLastSyncStats().SyncSeconds * 1000.0, Stats.DrawCalls);

    // Asked for in the frame that quits: written when that frame ends. Asked for after the last
    // frame: written from it at shutdown.
    ARenderTestHUD::OnDraw() = [this](ARenderTestHUD& HUD) {
        FScreenshotRequest::RequestScreenshot(TEXT("quit_frame.png"), false, false);
        UKismetSystemLibrary::QuitGame(World, nullptr, EQuitPreference::Quit, false);
        ARenderTestHUD::OnDraw() = nullptr;
    };
    // Five frames are asked for but only one runs: QuitGame, called while the HUD draws, lets the
    // current frame finish and stops the stepping after it.
    EXPECT_EQ(Harness->StepFrames(5), 1);
    EXPECT_TRUE(std::filesystem::exists(Shot("quit_frame.png")));
    FScreenshotRequest::RequestScreenshot(TEXT("after_last_frame.png"), false, false);
    // No frame follows the last request, so the file can come only from the shutdown. It has to be
    // complete before the read below.
    Harness->Shutdown();
    FImageRGBA8 Last;
    ASSERT_TRUE(Read(Shot("after_last_frame.png"), Last));
    EXPECT_EQ(Last.Width, Width);
}

TEST_F(RenderedFrame, HiddenZeroScaleAndOtherOwnersPartsDrawNothing)
{
    if (!Start(64, 48))
    {
        GTEST_SKIP() << "no GL context: " << GLFailure;
    }
    FRenderEnvironment Dark;
    // With ambient light and background black and no light in the world, any lit pixel must come
    // from a part that should not have been drawn.
    Dark.AmbientSky = Dark.AmbientGround = Dark.Background = FLinearColor(0, 0, 0, 1);
    FEngineRendering::GetDevice()->SetEnvironment(Dark);
    SpawnPlainPostProcess();
    // Two cameras at the same spot: the owner-only cube belongs to the first.
    ACameraActor* Owner = SpawnCamera(*World, FVector(0, 0, 0), FRotator::ZeroRotator);
    ACameraActor* Other = SpawnCamera(*World, FVector(0, 0, 0), FRotator::ZeroRotator);
    // The view starts at the camera that does not own the cube. Both cameras share one spot, so
    // ownership is the only difference between the two pictures.
    Harness->GetPlayerController()->SetViewTarget(Other);

    // All the parts sit at one place straight ahead, so a single one that leaks through lights the
    // middle of the picture.
    const FVector Ahead(300, 0, 0);
    const FLinearColor White(1, 1, 1, 1);
    SpawnCube(*World, Ahead, White, 1.0, Owner)->GetStaticMeshComponent()->SetOnlyOwnerSee(true);
    SpawnCube(*World, Ahead, White)->GetStaticMeshComponent()->SetHiddenInGame(true);
    SpawnCube(*World, Ahead, White)->GetStaticMeshComponent()->SetVisibility(false);
    SpawnCube(*World, Ahead, White)->SetActorHiddenInGame(true);
    SpawnCube(*World, Ahead, White, 0.0);
    UInstancedStaticMeshComponent* Flat = SpawnInstanced(*World, Ahead, Material(GlowMaterialPath), 0);
    // Two degenerate scales: this instance is zero on every axis, the next only in Z, which leaves
    // a flat shape without volume. Neither may draw.
    Flat->AddInstance(FTransform(FQuat::Identity, FVector::ZeroVector, FVector(0, 0, 0)));
    Flat->AddInstance(FTransform(FQuat::Identity, FVector(0, 10, 0), FVector(1, 1, 0)));

    Harness->StepFrames(1);
    FScreenshotRequest::RequestScreenshot(TEXT("nothing.png"), false, false);
    Harness->StepFrames(1);
    FImageRGBA8 Image;
    ASSERT_TRUE(Read(Shot("nothing.png"), Image));
    int32 Lit = 0;
    for (size_t I = 0; I < Image.Pixels.size(); I += 4)
    {
        // Each pixel is four bytes and its alpha is left out. The comparison adds 0 or 1, so Lit
        // counts pixels; values up to 8 still pass as black.
        Lit += Image.Pixels[I] > 8 || Image.Pixels[I + 1] > 8 || Image.Pixels[I + 2] > 8;
    }
    EXPECT_EQ(Lit, 0);

    // Seen through its owner, the owner-only cube is there.
    Harness->GetPlayerController()->SetViewTarget(Owner);
    FScreenshotRequest::RequestScreenshot(TEXT("owner.png"), false, false);
    Harness->StepFrames(1);
    ASSERT_TRUE(Read(Shot("owner.png"), Image));
    // The centre of the 64 x 48 picture, where a point straight ahead of the camera lands.
    const uint8_t* Centre = Image.At(32, 24);
    EXPECT_GT(Centre[0], 100);
}
