#pragma once

// The engine's render device and what the frame hook mirrors into it.
//
// At start-up the renderer hook makes the device (the null device under -nullrhi, else a GL
// window sized from -ResX/-ResY or the user settings); a device installed before the engine
// starts (a test's offscreen GL device or a spy) is kept instead. Each rendered frame the
// hook mirrors the world's static mesh primitives, point lights and unbound post-process
// volumes into the device, draws the scene from the frame's view, runs the HUD on the HUD
// canvas layer, paints the UI on the UI layer, hands over screenshot requests and presents.
#include <memory>

#include "CoreMinimal.h"
#include "Renderer/RenderDevice.h"

class AActor;
class UMaterialInterface;
class UPrimitiveComponent;
class UWorld;

// What the last frame's mirror pass did.
struct FEngineRenderSyncStats
{
    int32 Primitives = 0;          // mirrored static mesh primitives after the pass
    int32 PrimitivesCreated = 0;
    int32 PrimitivesDestroyed = 0;
    int32 TransformUpdates = 0;
    int32 FlagUpdates = 0;
    int32 MaterialUpdates = 0;
    int32 InstanceUploads = 0;     // SetPrimitiveInstances calls (one per dirty component at most)
    int32 Lights = 0;
    int32 LightUpdates = 0;
    double SyncSeconds = 0.0;      // CPU time of the mirror pass
};

class ENGINE_API FEngineRendering
{
public:
    // The running engine's device; null before start-up and after shutdown.
    static IRenderDevice* GetDevice();
    // Replaces the device (the old one goes first); everything mirrored into the old one is
    // forgotten. Returns the new device.
    static IRenderDevice* InstallDevice(std::unique_ptr<IRenderDevice> Device);
    static void ShutdownDevice();
    // Changes whenever another device is installed, so caches of device objects know to renew.
    static uint32 GetDeviceGeneration();

    static const FEngineRenderSyncStats& GetLastSyncStats();
    // The view and post-process settings the last frame began with.
    static const FRenderView& GetLastView();
    static const FRenderPostProcess& GetLastPostProcess();
    // The owner id the renderer uses for an actor (0 for none).
    static uint64 GetActorRenderId(const AActor* Actor);

    // Frame view to the renderer's camera (near plane 10).
    static FRenderView MakeRenderView(const struct FMinimalViewInfo& View, uint64 ViewerId = 0);

    // The device material (registered on first use) and the parameter block of a material
    // interface: the base material's defaults, then each dynamic instance's values from the
    // root of the chain to Material. Null draws with the basic shape material.
    static FRenderMaterialId ResolveMaterial(const UMaterialInterface* Material,
                                             float OutParameters[MaxMaterialParameterFloats]);
};
