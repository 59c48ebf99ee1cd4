#pragma once

// The world as the render device holds it: one device primitive per registered static mesh
// component, one device light per point light. Each pass sends only what changed; what the
// world no longer has is destroyed in the device.
#include <unordered_map>
#include <vector>

#include "CoreMinimal.h"
#include "Rendering/EngineRendering.h"
#include "Rendering/RenderMaterials.h"
#include "UObject/WeakObjectPtrTemplates.h"

class AActor;
class UPointLightComponent;
class UStaticMeshComponent;
class UWorld;
struct FPostProcessSettings;

namespace ZDRendering
{
class FRenderSceneMirror
{
public:
    // Brings the device up to date with the world; ViewTarget decides owner-only visibility.
    void Sync(UWorld& World, IRenderDevice& Device, const AActor* ViewTarget, FEngineRenderSyncStats& OutStats);
    // Destroys every mirrored primitive and light in Device (when given) and forgets them.
    void Clear(IRenderDevice* Device);

    FMaterialCache& GetMaterials() { return Materials; }

    // The post-process settings of the world's enabled unbound volumes, by priority and weight.
    static FRenderPostProcess ResolvePostProcess(UWorld& World);

private:
    struct FPrimitiveEntry
    {
        const UStaticMeshComponent* Component = nullptr;
        uint64 Pass = 0;
        FRenderPrimitiveFlags Flags;
        // Weak: a new material where a freed one lived still counts as a change.
        TWeakObjectPtr<UMaterialInterface> Material;
        uint64 MaterialRevision = 0;
        uint32 InstanceRevision = 0;
    };
    struct FLightEntry
    {
        TWeakObjectPtr<UPointLightComponent> Component;
        FRenderLightId Id = 0;
        uint64 Pass = 0;
        FRenderPointLight Light;
    };

    void SyncPrimitive(UStaticMeshComponent& Component, IRenderDevice& Device, const AActor* ViewTarget,
                       uint64 ViewerId, FEngineRenderSyncStats& Stats);
    void SyncLights(UWorld& World, IRenderDevice& Device, FEngineRenderSyncStats& Stats);

    std::unordered_map<FRenderPrimitiveId, FPrimitiveEntry> Primitives;
    std::unordered_map<const UPointLightComponent*, FLightEntry> Lights;
    FMaterialCache Materials;
    uint64 Pass = 0;
    std::vector<float> CustomScratch;
};
}
