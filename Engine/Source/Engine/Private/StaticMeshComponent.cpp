/*
 * Stores the mesh of a component and, for the instanced variant, the placement and custom data of
 * many copies of it. Instances live in two parallel arrays: one component-space transform each,
 * and a flat float array holding NumCustomDataFloats values per instance. World-space input is
 * converted on the way in and converted back on reading. Methods that change instances finish with
 * MarkInstancesDirty. An instance index is just an array position, so it stays good only until an
 * earlier instance is removed.
 */
#include "Components/StaticMeshComponent.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "WorldCollision.h"

UStaticMesh::UStaticMesh()
{
    // A 100-unit cube centred on the origin, so the bounds are never empty; GetCollisionShape
    // sizes its box from them.
    Bounds = FBox(FVector(-50.0, -50.0, -50.0), FVector(50.0, 50.0, 50.0));
}

UStaticMeshComponent::UStaticMeshComponent()
{
}

bool UStaticMeshComponent::SetStaticMesh(UStaticMesh* NewMesh)
{
    // Setting the same mesh again costs no render or physics rebuild, and the false result tells
    // the caller nothing changed.
    if (StaticMesh == NewMesh)
    {
        return false;
    }
    StaticMesh = NewMesh;
    MarkRenderStateDirty();
    // The physics state depends on the mesh, so it is rebuilt after the new pointer is stored. An
    // unregistered component skips this.
    if (bRegistered)
    {
        RecreatePhysicsState();
    }
    return true;
}

int32 UStaticMeshComponent::GetNumMaterials() const
{
    // Reports at least one material slot even when nothing is overridden.
    return FMath::Max(1, OverrideMaterials.Num());
}

bool UStaticMeshComponent::GetCollisionShape(FCollisionShape& OutShape) const
{
    if (!StaticMesh)
    {
        return false;
    }
    const FBox Box = StaticMesh->GetBoundingBox();
    // GetExtent is the half size. The absolute scale keeps a mirrored component's box positive:
    // half size 50 with scale -2 gives 100, not -100.
    OutShape = FCollisionShape::MakeBox(Box.GetExtent() * GetComponentScale().GetAbs());
    return true;
}

UInstancedStaticMeshComponent::UInstancedStaticMeshComponent()
{
    static const FName NoCollisionProfile(TEXT("NoCollision"));
    // Instances do not collide by default, in line with GetCollisionShape below, which offers no
    // shape.
    SetCollisionProfileName(NoCollisionProfile);
}

void UInstancedStaticMeshComponent::MarkInstancesDirty()
{
    // The revision changes with each edit, so a reader that remembers the last value it saw can
    // tell that its copy is out of date.
    ++InstanceRevision;
    MarkRenderStateDirty();
}

int32 UInstancedStaticMeshComponent::AddInstance(const FTransform& InstanceTransform, bool bWorldSpace)
{
    // Stored relative to the component, so moving the component carries its instances along
    // without touching the array.
    const FTransform Local = bWorldSpace ? InstanceTransform.GetRelativeTransform(GetComponentTransform())
                                         : InstanceTransform;
    const int32 Index = InstanceTransforms.Add(Local);
    // Keeps the float array at exactly instances times NumCustomDataFloats; the index arithmetic
    // in SetCustomDataValue and RemoveInstance relies on it.
    PerInstanceSMCustomData.AddZeroed(NumCustomDataFloats);
    MarkInstancesDirty();
    return Index;
}

TArray<int32> UInstancedStaticMeshComponent::AddInstances(const TArray<FTransform>& NewTransforms,
                                                          bool bShouldReturnIndices, bool bWorldSpace,
                                                          bool bUpdateNavigation)
{
    TArray<int32> Indices;
    const int32 FirstIndex = InstanceTransforms.Num();
    if (bWorldSpace)
    {
        InstanceTransforms.Reserve(FirstIndex + NewTransforms.Num());
        // Fetched once, since the component does not move during the loop.
        const FTransform ComponentTransform = GetComponentTransform();
        for (const FTransform& Transform : NewTransforms)
        {
            InstanceTransforms.Add(Transform.GetRelativeTransform(ComponentTransform));
        }
    }
    else
    {
        // Voxel chunks add thousands at once: one block copy.
        InstanceTransforms.Append(NewTransforms);
    }
    // New instances sit in one run at the end: with 5 present and 3 added, the indices are 5, 6
    // and 7. Without the flag the returned array is empty, even though instances were added.
    if (bShouldReturnIndices)
    {
        Indices.Reserve(NewTransforms.Num());
        for (int32 Index = FirstIndex; Index < InstanceTransforms.Num(); ++Index)
        {
            Indices.Add(Index);
        }
    }
    PerInstanceSMCustomData.AddZeroed(NumCustomDataFloats * NewTransforms.Num());
    MarkInstancesDirty();
    return Indices;
}

bool UInstancedStaticMeshComponent::UpdateInstanceTransform(int32 InstanceIndex, const FTransform& NewTransform,
                                                            bool bWorldSpace, bool bMarkRenderStateDirty,
                                                            bool bTeleport)
{
    if (!InstanceTransforms.IsValidIndex(InstanceIndex))
    {
        return false;
    }
    InstanceTransforms[InstanceIndex] =
        bWorldSpace ? NewTransform.GetRelativeTransform(GetComponentTransform()) : NewTransform;
    MarkInstancesDirty();
    return true;
}

bool UInstancedStaticMeshComponent::BatchUpdateInstancesTransforms(int32 StartInstanceIndex,
                                                                   const TArray<FTransform>& NewTransforms,
                                                                   bool bWorldSpace, bool bMarkRenderStateDirty,
                                                                   bool bTeleport)
{
    // The whole range is checked before the first write, so a failed call changes nothing. With 10
    // instances, start 8 accepts 2 transforms and rejects 3.
    if (StartInstanceIndex < 0 || StartInstanceIndex + NewTransforms.Num() > InstanceTransforms.Num())
    {
        return false;
    }
    const FTransform ComponentTransform = GetComponentTransform();
    for (int32 Offset = 0; Offset < NewTransforms.Num(); ++Offset)
    {
        InstanceTransforms[StartInstanceIndex + Offset] =
            bWorldSpace ? NewTransforms[Offset].GetRelativeTransform(ComponentTransform) : NewTransforms[Offset];
    }
    MarkInstancesDirty();
    return true;
}

bool UInstancedStaticMeshComponent::BatchUpdateInstancesTransform(int32 StartInstanceIndex, int32 NumInstances,
                                                                  const FTransform& NewTransform, bool bWorldSpace,
                                                                  bool bMarkRenderStateDirty, bool bTeleport)
{
    if (StartInstanceIndex < 0 || NumInstances < 0 || StartInstanceIndex + NumInstances > InstanceTransforms.Num())
    {
        return false;
    }
    // All targets get the same transform, so the conversion is done once outside the loop.
    const FTransform Local = bWorldSpace ? NewTransform.GetRelativeTransform(GetComponentTransform()) : NewTransform;
    for (int32 Offset = 0; Offset < NumInstances; ++Offset)
    {
        InstanceTransforms[StartInstanceIndex + Offset] = Local;
    }
    MarkInstancesDirty();
    return true;
}

bool UInstancedStaticMeshComponent::RemoveInstance(int32 InstanceIndex)
{
    if (!InstanceTransforms.IsValidIndex(InstanceIndex))
    {
        return false;
    }
    // Later instances move down by one, so indices held by callers above this one must be
    // adjusted.
    InstanceTransforms.RemoveAt(InstanceIndex);
    if (NumCustomDataFloats > 0)
    {
        // Removes the matching block so later floats shift together with their transforms: with 2
        // floats per instance, removing instance 3 drops floats 6 and 7.
        PerInstanceSMCustomData.RemoveAt(InstanceIndex * NumCustomDataFloats, NumCustomDataFloats);
    }
    MarkInstancesDirty();
    return true;
}

void UInstancedStaticMeshComponent::ClearInstances()
{
    InstanceTransforms.Reset();
    // NumCustomDataFloats is kept, so instances added later still get their zeroed floats.
    PerInstanceSMCustomData.Reset();
    MarkInstancesDirty();
}

bool UInstancedStaticMeshComponent::GetInstanceTransform(int32 InstanceIndex, FTransform& OutInstanceTransform,
                                                         bool bWorldSpace) const
{
    if (!InstanceTransforms.IsValidIndex(InstanceIndex))
    {
        return false;
    }
    // The instance transform applies first and the component's second, undoing the
    // GetRelativeTransform done on storing.
    OutInstanceTransform = bWorldSpace ? InstanceTransforms[InstanceIndex] * GetComponentTransform()
                                       : InstanceTransforms[InstanceIndex];
    return true;
}

void UInstancedStaticMeshComponent::SetNumCustomDataFloats(int32 InNumCustomDataFloats)
{
    NumCustomDataFloats = FMath::Max(0, InNumCustomDataFloats);
    // Changing the count changes where each instance's block starts, so old values are dropped
    // rather than remapped. Set the count before filling in data.
    PerInstanceSMCustomData.Reset();
    PerInstanceSMCustomData.SetNumZeroed(NumCustomDataFloats * InstanceTransforms.Num());
    MarkInstancesDirty();
}

bool UInstancedStaticMeshComponent::SetCustomDataValue(int32 InstanceIndex, int32 CustomDataIndex,
                                                       float CustomDataValue, bool bMarkRenderStateDirty)
{
    if (!InstanceTransforms.IsValidIndex(InstanceIndex) || CustomDataIndex < 0 ||
        CustomDataIndex >= NumCustomDataFloats)
    {
        return false;
    }
    // Blocks lie one after another: with 3 floats per instance, value 1 of instance 2 is at 2 * 3
    // + 1 = 7.
    PerInstanceSMCustomData[InstanceIndex * NumCustomDataFloats + CustomDataIndex] = CustomDataValue;
    MarkInstancesDirty();
    return true;
}

bool UInstancedStaticMeshComponent::SetCustomData(int32 InstanceIndex, const TArray<float>& InCustomData,
                                                  bool bMarkRenderStateDirty)
{
    if (!InstanceTransforms.IsValidIndex(InstanceIndex))
    {
        return false;
    }
    // Surplus input is ignored, and a short array leaves the instance's remaining floats as they
    // were.
    const int32 Count = FMath::Min(InCustomData.Num(), NumCustomDataFloats);
    for (int32 Index = 0; Index < Count; ++Index)
    {
        PerInstanceSMCustomData[InstanceIndex * NumCustomDataFloats + Index] = InCustomData[Index];
    }
    MarkInstancesDirty();
    return true;
}

bool UInstancedStaticMeshComponent::GetCollisionShape(FCollisionShape& OutShape) const
{
    return false;
}
