#pragma once

// Value types the engine hands to the render device.
#include "CoreMinimal.h"

// Handles are small integers; 0 is never a valid handle. A destroyed handle is never reused
// for a later object, so stale handles are ignored instead of hitting someone else's object.
using FRenderPrimitiveId = uint64;
using FRenderLightId = uint64;
using FRenderTextureId = uint64;
// Index of a material program registered with the device; 0 is the basic shape material.
using FRenderMaterialId = int32;

// Built-in geometry. The engine cube ("/Engine/BasicShapes/Cube.Cube") is 100 units on a side,
// centred on its origin.
enum class ERenderMesh : uint8
{
    None,
    Cube,
};

enum class ERenderTextureFormat : uint8
{
    A8,     // one byte per texel: coverage (font atlases)
    RGBA8,  // sRGB-encoded colour with straight alpha
};

enum class ERenderWindowMode : uint8
{
    Windowed,
    WindowedFullscreen,
};

// Visibility flags of one primitive.
struct FRenderPrimitiveFlags
{
    bool bVisible = true;
    bool bCastShadow = true;
    bool bOnlyOwnerSee = false;  // drawn only in views whose viewer is the owner
    bool bOwnerNoSee = false;    // hidden in views whose viewer is the owner
    uint64 OwnerId = 0;
};

// A point light: inverse-square falloff, smoothly windowed to zero at the radius.
struct FRenderPointLight
{
    FVector Position = FVector(0.0, 0.0, 0.0);
    FLinearColor Color = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);  // linear
    float Intensity = 8.0f;             // candelas
    float AttenuationRadius = 1000.0f;  // units
    bool bCastShadow = false;
    bool bVisible = true;
};

// The camera of one frame.
struct FRenderView
{
    FVector Location = FVector(0.0, 0.0, 0.0);
    FRotator Rotation = FRotator(0.0, 0.0, 0.0);
    float FOVDegrees = 90.0f;  // horizontal
    float NearPlane = 10.0f;
    // Owner id of the viewing actor, for owner-only and owner-hidden primitives.
    uint64 ViewerId = 0;
};

// The post-process settings of one frame, already resolved from volumes and overrides.
struct FRenderPostProcess
{
    float BloomIntensity = 0.675f;
    float BloomThreshold = -1.0f;  // below 0: everything blooms a little
    float SceneFringeIntensity = 0.0f;
    float VignetteIntensity = 0.4f;
    float ExposureBias = 0.0f;  // manual exposure: scene x 2^bias / 1.2
};

// Light that reaches every surface: a dim sky from above and a darker ground bounce.
struct FRenderEnvironment
{
    FLinearColor AmbientSky = FLinearColor(0.030f, 0.032f, 0.040f, 1.0f);
    FLinearColor AmbientGround = FLinearColor(0.012f, 0.011f, 0.012f, 1.0f);
    FLinearColor Background = FLinearColor(0.004f, 0.004f, 0.006f, 1.0f);
};

// What the last frame cost and drew.
struct FRenderFrameStats
{
    double CpuSubmitSeconds = 0.0;  // BeginFrame to the end of EndFrame's submission
    double GpuWaitSeconds = 0.0;    // waiting for the GPU to finish (only when asked to wait)
    int32 DrawCalls = 0;
    int64 FacesDrawn = 0;
    int32 PrimitivesDrawn = 0;
    int32 PrimitivesCulled = 0;
    int32 LightsInView = 0;
    int32 ShadowMapsRendered = 0;
    int32 CanvasBatches = 0;
    int32 SceneWidth = 0, SceneHeight = 0;
};

// Scalability: quality 0..3 scales the scene resolution and effect quality.
struct FRenderQualitySettings
{
    float ScreenPercentage = 100.0f;
    int32 BloomLevels = 6;
    int32 ShadowLights = 8;
    int32 ShadowTileSize = 512;

    static FRenderQualitySettings ForLevel(int32 Level);
};
