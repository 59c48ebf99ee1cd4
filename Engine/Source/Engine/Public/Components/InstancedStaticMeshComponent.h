/*
 * Keeps the per-instance data for drawing one mesh many times: an array of transforms and a flat
 * array of custom floats, both addressed by instance index. Edits go through the methods here, and
 * InstanceRevision tells the renderer that its uploaded copy is out of date. Transforms can be
 * passed in world space, but they are stored relative to the component.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/StaticMeshComponent.h"
#include "InstancedStaticMeshComponent.generated.h"

// Many copies of one mesh. Instance transforms live in component space; each instance has
// NumCustomDataFloats custom floats (PerInstanceSMCustomData, instance-major). Instanced
// components draw only; they never collide.
UCLASS()
class ENGINE_API UInstancedStaticMeshComponent : public UStaticMeshComponent
{
    GENERATED_BODY()

public:
    UInstancedStaticMeshComponent();

    int32 AddInstance(const FTransform& InstanceTransform, bool bWorldSpace = false);
    TArray<int32> AddInstances(const TArray<FTransform>& InstanceTransforms, bool bShouldReturnIndices,
                               bool bWorldSpace = false, bool bUpdateNavigation = true);
    bool UpdateInstanceTransform(int32 InstanceIndex, const FTransform& NewInstanceTransform, bool bWorldSpace = false,
                                 bool bMarkRenderStateDirty = false, bool bTeleport = false);
    // Takes a separate transform for each instance, starting at StartInstanceIndex; the next
    // method gives one transform to NumInstances instances.
    bool BatchUpdateInstancesTransforms(int32 StartInstanceIndex, const TArray<FTransform>& NewInstancesTransforms,
                                        bool bWorldSpace = false, bool bMarkRenderStateDirty = false,
                                        bool bTeleport = false);
    bool BatchUpdateInstancesTransform(int32 StartInstanceIndex, int32 NumInstances,
                                       const FTransform& NewInstancesTransform, bool bWorldSpace = false,
                                       bool bMarkRenderStateDirty = false, bool bTeleport = false);
    bool RemoveInstance(int32 InstanceIndex);
    void ClearInstances();
    int32 GetInstanceCount() const { return InstanceTransforms.Num(); }
    // Check an index with this before relying on it; negative indices and those at or past the
    // count are invalid.
    bool IsValidInstance(int32 InstanceIndex) const { return InstanceTransforms.IsValidIndex(InstanceIndex); }
    bool GetInstanceTransform(int32 InstanceIndex, FTransform& OutInstanceTransform, bool bWorldSpace = false) const;

    void SetNumCustomDataFloats(int32 InNumCustomDataFloats);
    int32 GetNumCustomDataFloats() const { return NumCustomDataFloats; }
    bool SetCustomDataValue(int32 InstanceIndex, int32 CustomDataIndex, float CustomDataValue,
                            bool bMarkRenderStateDirty = false);
    bool SetCustomData(int32 InstanceIndex, const TArray<float>& InCustomData, bool bMarkRenderStateDirty = false);

    // GetCollisionShape returning false means no shape, which is how a primitive stays out of
    // collision.
    bool GetCollisionShape(FCollisionShape& OutShape) const override;

    int32 NumCustomDataFloats = 0;
    // Float c of instance i sits at i * NumCustomDataFloats + c: with 3 floats per instance, float
    // 1 of instance 2 is at 2 * 3 + 1 = 7. The array therefore has to change size along with the
    // instance count and the float count.
    TArray<float> PerInstanceSMCustomData;

    // Component-space instance transforms.
    const TArray<FTransform>& GetInstanceTransforms() const { return InstanceTransforms; }

    // Bumped whenever instance transforms or custom data change, for the renderer's upload.
    uint32 InstanceRevision = 0;

protected:
    void MarkInstancesDirty();

    // The instance count and index checks come from this array, so its order must match that of
    // PerInstanceSMCustomData.
    TArray<FTransform> InstanceTransforms;
};
