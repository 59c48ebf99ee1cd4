// What the render frame hook sends to the device: primitives created, updated only when
// something changed, destroyed with their components and worlds; flags, lights, post-process,
// user settings and screenshot requests. A spy device records the calls.
#include "RenderingTestHelpers.h"
#include "RenderingTestTypes.h"
#include "SpyRenderDevice.h"
#include "Harness/EngineTestHarness.h"

#include "Components/PointLightComponent.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Engine/PointLight.h"
#include "Engine/PostProcessVolume.h"
#include "GameFramework/GameUserSettings.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Rendering/EngineRendering.h"
#include "UnrealClient.h"

#include <memory>

using namespace RenderingTest;

namespace
{
// Starts the engine on a map with the spy installed as its render device. Tests change the world
// through World, step frames through Harness and then read from Spy what arrived. The device is
// brought up to date while a frame runs, so most checks come after a StepFrames.
class SceneMirror : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The callback is static and outlives a test, so one left behind would run in this test's
        // frames.
        ARenderTestHUD::OnDraw() = nullptr;
        Spy = new FSpyRenderDevice();
        // Ownership moves to the engine here and Spy stays as a plain observer. It is installed
        // before the harness starts, and the GetDevice check below confirms that starting up did
        // not replace it.
        FEngineRendering::InstallDevice(std::unique_ptr<IRenderDevice>(Spy));
        Harness = std::make_unique<FEngineTestHarness>();
        // A fatal assertion in SetUp keeps the test body from running, so the tests can use World
        // and Spy without checking them.
        ASSERT_TRUE(Harness->IsReady()) << Harness->GetError().ToUtf8();
        ASSERT_TRUE(Harness->StartMap(TEXT("Main"), ARenderTestGameMode::StaticClass()));
        ASSERT_EQ(FEngineRendering::GetDevice(), Spy) << "the installed device is kept";
        World = Harness->GetWorld();
    }

    // Only the harness is released; Spy does not own the device and must not be deleted here.
    void TearDown() override { Harness.reset(); }

    const FSpyRenderDevice::FPrimitive* Mirrored(const UPrimitiveComponent* Component) const
    {
        // Looks the handle up afresh at each call, so it follows a component that has been given a
        // new device primitive. Null when the handle has no live primitive.
        return Spy->Find(Component->RenderHandle);
    }

    // Reads one float of a primitive's parameter block by name. The offset comes from the glow
    // material's layout, so the primitive must use that material. Lane steps through a vector:
    // "Color" with lane 2 is blue. An unknown name fails the test and returns -1 instead of
    // indexing out of range.
    float Parameter(const FSpyRenderDevice::FPrimitive& Primitive, const char* Name, int32 Lane = 0) const
    {
        const int32 Offset = Spy->ParameterOffset(GlowMaterialName, Name);
        EXPECT_GE(Offset, 0) << Name;
        return Offset >= 0 ? Primitive.Parameters[size_t(Offset + Lane)] : -1.0f;
    }

    FSpyRenderDevice* Spy = nullptr;  // owned by the engine's renderer glue
    std::unique_ptr<FEngineTestHarness> Harness;
    // Belongs to the map started in SetUp; a later StartMap does not refresh it.
    UWorld* World = nullptr;
};
}

// Takes one cube and one instanced chunk through creation, idle frames, edits and destruction. The
// counters run on between the ResetCounts calls, so the expected numbers depend on the order of
// the steps, and a new step in the middle may shift the ones after it.
TEST_F(SceneMirror, PrimitivesAreCreatedUpdatedOnlyWhenChangedAndDestroyedWithTheirComponents)
{
    AStaticMeshActor* CubeActor = SpawnCube(*World, FVector(300, 0, 0), FLinearColor(1, 0, 0, 1));
    UStaticMeshComponent* Mesh = CubeActor->GetStaticMeshComponent();
    UInstancedStaticMeshComponent* Chunk = SpawnInstanced(*World, FVector(0, 500, 0), Material(SolidMaterialPath), 4);
    Chunk->AddInstances({FTransform(FVector(0, 0, 0)), FTransform(FVector(100, 0, 0))}, false);
    // Sets float 2 of instance 1; the other seven floats are left at zero.
    Chunk->SetCustomDataValue(1, 2, 0.75f);
    Harness->StepFrames(1);

    const FSpyRenderDevice::FPrimitive* Cube = Mirrored(Mesh);
    ASSERT_NE(Cube, nullptr);
    EXPECT_FALSE(Cube->bInstanced);
    EXPECT_EQ(Cube->Mesh, ERenderMesh::Cube);
    EXPECT_EQ(Cube->Transform.GetLocation(), FVector(300, 0, 0));
    EXPECT_EQ(Parameter(*Cube, "Color", 0), 1.0f);
    EXPECT_EQ(Parameter(*Cube, "Color", 1), 0.0f);
    EXPECT_EQ(Parameter(*Cube, "FillGlow"), 1.5f);
    // GlowMaterial sets just Color and FillGlow, which is why this value must come from the
    // material's own data.
    EXPECT_EQ(Parameter(*Cube, "EdgeGlow"), 6.0f) << "the file's default where the instance sets nothing";
    EXPECT_EQ(Spy->Materials.at(GlowMaterialName).CustomDefaults[0], 1.0f) << "custom defaults come from the file";

    const FSpyRenderDevice::FPrimitive* Instanced = Mirrored(Chunk);
    ASSERT_NE(Instanced, nullptr);
    EXPECT_TRUE(Instanced->bInstanced);
    ASSERT_EQ(Instanced->Instances.size(), 2u);
    EXPECT_EQ(Instanced->Instances[1].GetLocation(), FVector(100, 0, 0)) << "instances stay in component space";
    // The chunk's offset travels in the primitive's transform, so moving the component need not
    // touch its instances.
    EXPECT_EQ(Instanced->Transform.GetLocation(), FVector(0, 500, 0));
    EXPECT_EQ(Instanced->NumCustomPerInstance, 4);
    // Two instances of four floats in one flat list: instance 1, float 2 lands at 1 * 4 + 2 = 6.
    EXPECT_EQ(Instanced->InstanceCustom, (std::vector<float>{0, 0, 0, 0, 0, 0, 0.75f, 0}));

    // Nothing changed: nothing is sent.
    Spy->ResetCounts();
    // Two frames, so a repeat that comes one frame late would be caught as well.
    Harness->StepFrames(2);
    EXPECT_EQ(Spy->TransformCallsSinceReset + Spy->FlagCallsSinceReset + Spy->MaterialCallsSinceReset +
                  Spy->InstanceCallsSinceReset,
              0);

    // A rebuild in one frame (clear, add, custom data, one dirty mark) is one upload with all of it.
    Chunk->ClearInstances();
    TArray<FTransform> Three = {FTransform(FVector(0, 0, 0)), FTransform(FVector(0, 100, 0)), FTransform(FVector(0, 200, 0))};
    Chunk->AddInstances(Three, false);
    for (int32 Index = 0; Index < 3; ++Index)
    {
        // Gives the instances 0.5, 1.5 and 2.5 in float 0, so a mixed-up order would show.
        Chunk->SetCustomDataValue(Index, 0, float(Index) + 0.5f);
    }
    Chunk->MarkRenderStateDirty();
    Harness->StepFrames(1);
    // One clear, one add, three custom values and a dirty mark all fall between two frames and
    // must merge into one upload.
    EXPECT_EQ(Spy->InstanceCallsSinceReset, 1);
    ASSERT_EQ(Instanced->Instances.size(), 3u);
    // Float 0 of instance 2 is at 2 * 4 + 0 = 8. Index 9 is the next float of the same instance,
    // which was not set and must be zero.
    EXPECT_EQ(Instanced->InstanceCustom[8], 2.5f);
    EXPECT_EQ(Instanced->InstanceCustom[9], 0.0f);

    // Per-frame batch updates of every instance: one upload a frame.
    Spy->ResetCounts();
    for (int32 Frame = 0; Frame < 3; ++Frame)
    {
        for (FTransform& T : Three)
        {
            // Three rounds of 10 raise each instance to a height of 30, the value checked after
            // the loop.
            T.AddToTranslation(FVector(0, 0, 10));
        }
        // The first false means the transforms are in component space, so the result is compared
        // without the chunk's own offset of 500.
        Chunk->BatchUpdateInstancesTransforms(0, Three, false, true, true);
        Harness->StepFrames(1);
    }
    // Nine instance transforms changed over three frames, yet the count follows the frames.
    EXPECT_EQ(Spy->InstanceCallsSinceReset, 3);
    EXPECT_EQ(Spy->MaterialCallsSinceReset, 0) << "instance edits leave the material alone";
    EXPECT_EQ(Instanced->Instances[2].GetLocation(), FVector(0, 200, 30));

    // A parameter change of the material instance re-sends the block; one the material lacks does nothing.
    UMaterialInstanceDynamic* Instance = Cast<UMaterialInstanceDynamic>(Mesh->GetMaterial(0));
    // Last reset in this test: the material and transform counts below all run from here.
    Spy->ResetCounts();
    Instance->SetScalarParameterValue(TEXT("EdgeGlow"), 3.0f);
    Harness->StepFrames(1);
    EXPECT_EQ(Spy->MaterialCallsSinceReset, 1);
    EXPECT_EQ(Parameter(*Cube, "EdgeGlow"), 3.0f);
    Instance->SetScalarParameterValue(TEXT("NoSuchParameter"), 9.0f);
    Harness->StepFrames(1);
    // Still 1 from the EdgeGlow change, so the unknown name caused no upload.
    EXPECT_EQ(Spy->MaterialCallsSinceReset, 1);

    // Another material instance on the slot.
    Mesh->SetMaterial(0, GlowMaterial(CubeActor, FLinearColor(0, 0, 1, 1)));
    Harness->StepFrames(1);
    // The second upload since the reset; the first was the EdgeGlow change.
    EXPECT_EQ(Spy->MaterialCallsSinceReset, 2);
    EXPECT_EQ(Parameter(*Cube, "Color", 2), 1.0f);
    // Back to 6 from the 3 set above, since that value belonged to the replaced instance and must
    // not leak into the new one.
    EXPECT_EQ(Parameter(*Cube, "EdgeGlow"), 6.0f);

    // Moving sends the transform once.
    CubeActor->SetActorLocation(FVector(320, 10, 0));
    Harness->StepFrames(2);
    // One send over two frames. As the count runs from the last reset, it also shows that the
    // material edits sent no transform.
    EXPECT_EQ(Spy->TransformCallsSinceReset, 1);
    EXPECT_EQ(Cube->Transform.GetLocation(), FVector(320, 10, 0));

    // Gone from the world: gone from the device.
    const uint64 CubeHandle = Mesh->RenderHandle;
    // Both handles are copied first so that the checks below do not have to read destroyed
    // components.
    const uint64 ChunkHandle = Chunk->RenderHandle;
    CubeActor->Destroy();
    Chunk->DestroyComponent();
    Harness->StepFrames(1);
    EXPECT_EQ(Spy->Find(CubeHandle), nullptr);
    EXPECT_EQ(Spy->Find(ChunkHandle), nullptr);
    EXPECT_EQ(Spy->LivePrimitives(), 0);
}

// Covers two ways a primitive goes away without its actor being destroyed by the test:
// unregistering the component and starting another map.
TEST_F(SceneMirror, UnregisteringAndWorldTeardownDestroyDevicePrimitives)
{
    AStaticMeshActor* CubeActor = SpawnCube(*World, FVector(300, 0, 0), FLinearColor(0, 1, 0, 1));
    UStaticMeshComponent* Mesh = CubeActor->GetStaticMeshComponent();
    SpawnCube(*World, FVector(300, 200, 0), FLinearColor(0, 0, 1, 1));
    Harness->StepFrames(1);
    // Two cubes, two primitives: the map and the player must add none, or the zero counts below
    // would not hold either.
    EXPECT_EQ(Spy->LivePrimitives(), 2);

    // Unregistered and registered again: a fresh device primitive with the whole state.
    const uint64 First = Mesh->RenderHandle;
    Mesh->UnregisterComponent();
    // The removal is looked for after a frame has run, as with the other component changes.
    Harness->StepFrames(1);
    EXPECT_EQ(Spy->Find(First), nullptr);
    Mesh->RegisterComponent();
    Harness->StepFrames(1);
    const FSpyRenderDevice::FPrimitive* Again = Mirrored(Mesh);
    ASSERT_NE(Again, nullptr);
    // The spy counts its ids upwards and does not reuse them, so a different handle proves that a
    // new primitive was created rather than the old one revived.
    EXPECT_NE(Mesh->RenderHandle, First);
    EXPECT_EQ(Again->Mesh, ERenderMesh::Cube);
    EXPECT_EQ(Again->Transform.GetLocation(), FVector(300, 0, 0));

    ASSERT_TRUE(Harness->StartMap(TEXT("Other"), ARenderTestGameMode::StaticClass()));
    // Checked before any frame of the new map, so the teardown itself must destroy the primitives.
    // World, Mesh and CubeActor belong to the old map and are not to be used from here on.
    EXPECT_EQ(Spy->LivePrimitives(), 0) << "the old world's primitives go with it";
    // A further frame shows that nothing from the old world is mirrored again.
    Harness->StepFrames(1);
    EXPECT_EQ(Spy->LivePrimitives(), 0);
}

// The spy draws nothing, so being seen is tested through the flags and ids sent to it. A part with
// bOnlyOwnerSee shows when its OwnerId equals the view's ViewerId, and one with bOwnerNoSee is
// hidden in that same case.
TEST_F(SceneMirror, VisibilityFlagsFollowComponentsOwnersAndTheViewTarget)
{
    AStaticMeshActor* Parent = SpawnCube(*World, FVector(300, 0, 0), FLinearColor(1, 1, 1, 1));
    // The child has the parent actor as its owner and the parent's mesh as its attachment, so it
    // can be hidden through either link.
    UStaticMeshComponent* Child = NewObject<UStaticMeshComponent>(Parent);
    Child->SetStaticMesh(Cube());
    Child->SetupAttachment(Parent->GetStaticMeshComponent());
    Child->RegisterComponent();
    Harness->StepFrames(1);
    const auto Visible = [&](const UPrimitiveComponent* C) { return Mirrored(C)->Flags.bVisible; };
    EXPECT_TRUE(Visible(Parent->GetStaticMeshComponent()));
    EXPECT_TRUE(Visible(Child));

    struct FCase
    {
        const char* Name;
        TFunction<void(bool bHide)> Apply;
    };
    // The first two cases reach the child by propagation along the attachment, the third through
    // the actor both components share. SetVisibility takes the opposite sense, hence the negation.
    const FCase Cases[] = {
        {"SetVisibility with propagation", [&](bool bHide) { Parent->GetStaticMeshComponent()->SetVisibility(!bHide, true); }},
        {"SetHiddenInGame with propagation", [&](bool bHide) { Parent->GetStaticMeshComponent()->SetHiddenInGame(bHide, true); }},
        {"hidden owner", [&](bool bHide) { Parent->SetActorHiddenInGame(bHide); }},
    };
    for (const FCase& Case : Cases)
    {
        Case.Apply(true);
        Harness->StepFrames(1);
        EXPECT_FALSE(Visible(Parent->GetStaticMeshComponent())) << Case.Name;
        EXPECT_FALSE(Visible(Child)) << Case.Name;
        // Undoing the case both tests the way back and leaves the two components visible for the
        // next case.
        Case.Apply(false);
        Harness->StepFrames(1);
        EXPECT_TRUE(Visible(Parent->GetStaticMeshComponent())) << Case.Name;
        EXPECT_TRUE(Visible(Child)) << Case.Name;
    }

    // Owner-only parts: on a weapon owned by the pawn (indirectly) and on the pawn's own actor.
    APawn* Pawn = Harness->GetPlayerPawn();
    ASSERT_NE(Pawn, nullptr);
    // The pawn is passed as owner, so the mirrored OwnerId must be the pawn's id and not that of
    // the weapon actor holding the mesh.
    AStaticMeshActor* Weapon = SpawnCube(*World, FVector(50, 0, 0), FLinearColor(1, 1, 1, 1), 0.2, Pawn);
    UStaticMeshComponent* Gun = Weapon->GetStaticMeshComponent();
    Gun->SetOnlyOwnerSee(true);
    AStaticMeshActor* Body = SpawnCube(*World, FVector(0, 0, 0), FLinearColor(1, 1, 1, 1), 0.5, Pawn);
    Body->GetStaticMeshComponent()->SetOwnerNoSee(true);
    Harness->StepFrames(1);
    const uint64 Viewer = FEngineRendering::GetLastView().ViewerId;
    EXPECT_EQ(Viewer, FEngineRendering::GetActorRenderId(Pawn));
    EXPECT_TRUE(Mirrored(Gun)->Flags.bOnlyOwnerSee);
    EXPECT_EQ(Mirrored(Gun)->Flags.OwnerId, Viewer) << "the pawn is the view target: its weapon is seen";

    ACameraActor* Camera = SpawnCamera(*World, FVector(-300, 0, 100), FRotator::ZeroRotator);
    Harness->GetPlayerController()->SetViewTarget(Camera);
    Harness->StepFrames(1);
    const uint64 CameraViewer = FEngineRendering::GetLastView().ViewerId;
    EXPECT_EQ(CameraViewer, FEngineRendering::GetActorRenderId(Camera));
    EXPECT_NE(Mirrored(Gun)->Flags.OwnerId, CameraViewer) << "another view target: the weapon is not seen";
    EXPECT_TRUE(Mirrored(Body->GetStaticMeshComponent())->Flags.bOwnerNoSee);
    // The ids differ, so the body that is hidden from its owner can be seen through this camera.
    EXPECT_NE(Mirrored(Body->GetStaticMeshComponent())->Flags.OwnerId, CameraViewer);

    // Going back to the pawn makes the ids match again, which shows the gun and hides the body.
    Harness->GetPlayerController()->SetViewTarget(Pawn);
    Harness->StepFrames(1);
    EXPECT_EQ(Mirrored(Gun)->Flags.OwnerId, FEngineRendering::GetLastView().ViewerId);
    EXPECT_EQ(Mirrored(Body->GetStaticMeshComponent())->Flags.OwnerId, FEngineRendering::GetLastView().ViewerId);
}

// Lights are checked through what the spy recorded, post-process through the values the engine
// last blended for a frame.
TEST_F(SceneMirror, PointLightsAndUnboundPostProcessVolumesReachTheDevice)
{
    APointLight* Light = World->SpawnActor<APointLight>(FVector(100, 200, 300), FRotator::ZeroRotator);
    ULightComponent* Component = Light->GetLightComponent();
    Component->SetMobility(EComponentMobility::Movable);
    // In candelas the intensity reaches the device unchanged: 95 in, 95 out. The second light
    // shows the conversion for the default unit.
    Component->SetIntensityUnits(ELightUnits::Candelas);
    Component->SetIntensity(95.0f);
    Component->SetLightColor(FLinearColor(FColor(80, 200, 255, 255)));
    Light->PointLightComponent->SetAttenuationRadius(1280.0f);
    Light->PointLightComponent->SetSourceRadius(20.0f);
    Component->SetCastShadows(false);
    World->SpawnActor<APointLight>(FVector(0, 0, 0), FRotator::ZeroRotator);  // engine defaults
    Harness->StepFrames(1);

    ASSERT_EQ(Spy->LiveLights(), 2);
    const FSpyRenderDevice::FLight* Room = nullptr;
    const FSpyRenderDevice::FLight* Default = nullptr;
    // The lights are told apart by position, not by creation order. If neither or both matched,
    // one pointer would stay null and stop the test at the assertion below.
    for (const auto& Pair : Spy->Lights)
    {
        (Pair.second.Desc.Position == FVector(100, 200, 300) ? Room : Default) = &Pair.second;
    }
    ASSERT_TRUE(Room && Default);
    EXPECT_EQ(Room->Desc.Intensity, 95.0f);
    EXPECT_EQ(Room->Desc.AttenuationRadius, 1280.0f);
    EXPECT_FALSE(Room->Desc.bCastShadow);
    EXPECT_EQ(Room->Desc.Color, Component->GetLightColor()) << "linear, from the stored sRGB bytes";
    // The unitless value is divided by 625: 5000 / 625 = 8.
    EXPECT_FLOAT_EQ(Default->Desc.Intensity, 8.0f) << "5000 unitless";

    // Unchanged lights are not re-sent; a colour set every frame is sent every frame.
    Spy->ResetCounts();
    Harness->StepFrames(2);
    EXPECT_EQ(Spy->LightCallsSinceReset, 0);
    for (int32 Frame = 0; Frame < 3; ++Frame)
    {
        // Red goes 0, 0.3, 0.6, so each frame has a real change to send.
        Component->SetLightColor(FLinearColor(float(Frame) * 0.3f, 0.1f, 0.1f, 1.0f));
        Harness->StepFrames(1);
    }
    EXPECT_EQ(Spy->LightCallsSinceReset, 3);
    Light->Destroy();
    Harness->StepFrames(1);
    EXPECT_EQ(Spy->LiveLights(), 1);

    // No volume: the renderer's defaults. Then the game's unbound volume; bounded and disabled
    // ones do nothing; a higher priority wins.
    EXPECT_EQ(FEngineRendering::GetLastPostProcess().BloomIntensity, FRenderPostProcess().BloomIntensity);
    APostProcessVolume* Volume = World->SpawnActor<APostProcessVolume>(FVector::ZeroVector, FRotator::ZeroRotator);
    Volume->bUnbound = true;
    FPostProcessSettings& S = Volume->Settings;
    // A setting takes part in the blend when its override flag is set; the value alone is not
    // enough.
    S.bOverride_BloomIntensity = S.bOverride_BloomThreshold = S.bOverride_SceneFringeIntensity = true;
    S.bOverride_VignetteIntensity = S.bOverride_AutoExposureMethod = S.bOverride_AutoExposureBias = true;
    S.BloomIntensity = 1.8f;
    S.BloomThreshold = 0.7f;
    S.SceneFringeIntensity = 0.8f;
    S.VignetteIntensity = 0.5f;
    S.AutoExposureMethod = AEM_Manual;
    S.AutoExposureBias = 0.0f;
    // This volume and the disabled one each override a single field with a value far from the
    // expected one, so a vignette of 3 or a fringe of 5 would name the volume that leaked in.
    APostProcessVolume* Bounded = World->SpawnActor<APostProcessVolume>(FVector::ZeroVector, FRotator::ZeroRotator);
    Bounded->Settings.bOverride_VignetteIntensity = true;
    Bounded->Settings.VignetteIntensity = 3.0f;
    APostProcessVolume* Disabled = World->SpawnActor<APostProcessVolume>(FVector::ZeroVector, FRotator::ZeroRotator);
    Disabled->bUnbound = true;
    Disabled->bEnabled = false;
    Disabled->Settings.bOverride_SceneFringeIntensity = true;
    Disabled->Settings.SceneFringeIntensity = 5.0f;
    Harness->StepFrames(1);
    const FRenderPostProcess& Post = FEngineRendering::GetLastPostProcess();
    EXPECT_EQ(Post.BloomIntensity, 1.8f);
    EXPECT_EQ(Post.BloomThreshold, 0.7f);
    EXPECT_EQ(Post.SceneFringeIntensity, 0.8f);
    EXPECT_EQ(Post.VignetteIntensity, 0.5f);
    EXPECT_EQ(Post.ExposureBias, 0.0f);

    APostProcessVolume* Later = World->SpawnActor<APostProcessVolume>(FVector::ZeroVector, FRotator::ZeroRotator);
    Later->bUnbound = true;
    Later->Priority = 1.0f;
    Later->Settings.bOverride_BloomIntensity = true;
    Later->Settings.BloomIntensity = 0.5f;
    // The rival volume is newer and has a priority above the default, so the older one can win
    // with 1.8 over 0.5 through its priority of 2 and not through spawn order.
    Volume->Priority = 2.0f;
    Harness->StepFrames(1);
    EXPECT_EQ(FEngineRendering::GetLastPostProcess().BloomIntensity, 1.8f) << "the higher priority wins";
}

// The quality level and window calls are checked straight after ApplySettings, without a frame in
// between, so they must take effect at once.
TEST_F(SceneMirror, UserSettingsApplyScalabilityAndWindowModeLive)
{
    UGameUserSettings* Settings = UGameUserSettings::GetGameUserSettings();
    ASSERT_NE(Settings, nullptr);
    // Goes both up and down and repeats no level, so a setting that is not applied cannot pass on
    // an old value.
    for (int32 Level : {0, 2, 1, 3})
    {
        Settings->SetOverallScalabilityLevel(Level);
        Settings->ApplySettings(false);
        EXPECT_EQ(Spy->GetQualityLevel(), Level);
    }
    // Four applies have run by now, and none may have touched the window.
    EXPECT_TRUE(Spy->WindowModes.empty()) << "an unchanged window is left alone";

    Settings->SetFullscreenMode(EWindowMode::WindowedFullscreen);
    Settings->ApplySettings(false);
    ASSERT_EQ(Spy->WindowModes.size(), 1u);
    EXPECT_EQ(Spy->WindowModes.back().first, ERenderWindowMode::WindowedFullscreen);

    Settings->SetFullscreenMode(EWindowMode::Windowed);
    Settings->SetScreenResolution(FIntPoint(800, 600));
    Settings->ApplySettings(false);
    // Mode and size were changed together and must arrive as one call, the second in the list.
    ASSERT_EQ(Spy->WindowModes.size(), 2u);
    EXPECT_EQ(Spy->WindowModes.back().first, ERenderWindowMode::Windowed);
    EXPECT_EQ(Spy->WindowModes.back().second, FIntPoint(800, 600));
    EXPECT_EQ(GEngine->GameViewport->GetViewportSize(), FIntPoint(800, 600)) << "the viewport follows the window";
    Harness->StepFrames(1);
    // Unlike the checks above, the view transform is read after a frame has been drawn at the new
    // size.
    EXPECT_EQ(Spy->GetViewTransform().Width, 800);
}

// The spy stores the requested paths and writes no image, so the test checks names and their
// order, and has to put a file on disk itself to make a name taken.
TEST_F(SceneMirror, ScreenshotRequestsNameFilesInTheSavedScreenshotsFolder)
{
    const FString Dir = Harness->GetSavedDir() + TEXT("Screenshots/");
    // The expected paths are built from the harness folder, so the engine must use the same one.
    ASSERT_EQ(FPaths::ProjectSavedDir(), Harness->GetSavedDir());
    FScreenshotRequest::RequestScreenshot(TEXT("look_3.png"), false, false);
    FScreenshotRequest::RequestScreenshot(TEXT("../../escape"), true, false);
    // The last argument asks for a number before the extension: shot.png becomes shot00000.png
    // while that name is free.
    FScreenshotRequest::RequestScreenshot(TEXT("shot.png"), false, true);
    EXPECT_TRUE(FScreenshotRequest::IsScreenshotRequested());
    Harness->StepFrames(1);
    EXPECT_FALSE(FScreenshotRequest::IsScreenshotRequested()) << "handed to the frame";
    ASSERT_EQ(Spy->Screenshots.size(), 3u);
    EXPECT_EQ(Spy->Screenshots[0], (Dir + TEXT("look_3.png")).ToUtf8());
    // The missing extension is added too.
    EXPECT_EQ(Spy->Screenshots[1], (Dir + TEXT("escape.png")).ToUtf8()) << "no folder part survives";
    EXPECT_EQ(Spy->Screenshots[2], (Dir + TEXT("shot00000.png")).ToUtf8());

    // The suffix skips names already on disk.
    ASSERT_TRUE(FPaths::MakeDirectory(Dir, true));
    // What the file holds does not matter; its existence makes number 00000 taken.
    ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("x"), *(Dir + TEXT("shot00000.png"))));
    FScreenshotRequest::RequestScreenshot(TEXT("shot.png"), false, true);
    // Neither request has a file on disk when the second is named, so a disk check alone would
    // give both the same number. They must come out as 00001 and 00002.
    FScreenshotRequest::RequestScreenshot(TEXT("shot.png"), false, true);
    // Asked for while the HUD draws: still this frame's.
    ARenderTestHUD::OnDraw() = [](ARenderTestHUD&) {
        FScreenshotRequest::RequestScreenshot(TEXT("from_hud.png"), false, false);
        ARenderTestHUD::OnDraw() = nullptr;
    };
    Harness->StepFrames(1);
    // Three from the first frame, two from before this one and one from the HUD, in the order they
    // were asked for.
    ASSERT_EQ(Spy->Screenshots.size(), 6u);
    EXPECT_EQ(Spy->Screenshots[3], (Dir + TEXT("shot00001.png")).ToUtf8());
    EXPECT_EQ(Spy->Screenshots[4], (Dir + TEXT("shot00002.png")).ToUtf8());
    EXPECT_EQ(Spy->Screenshots[5], (Dir + TEXT("from_hud.png")).ToUtf8());
}
