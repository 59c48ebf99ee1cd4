/*
 * Mirrors the world's static mesh components and point lights into the render device, and blends
 * post-process settings from the world's volumes. Sync raises the pass number, walks the
 * components, creates or updates the device object behind each one, stamps its entry with the
 * pass, and then destroys the entries whose stamp is old. SyncPrimitive and SyncLights compare
 * what they compute now with what the entry last sent, so an unchanged object costs no device
 * call. A component finds its entry through its RenderHandle, a light through its component's
 * address. Dirty marks are cleared on the component once they have been sent, so two mirrors could
 * not share one world.
 */
#include "Rendering/RenderSceneMirror.h"

#include "Components/InstancedStaticMeshComponent.h"
#include "Components/PointLightComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/PointLight.h"
#include "Engine/PostProcessVolume.h"
#include "Engine/StaticMesh.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Materials/MaterialInstanceDynamic.h"

#include <algorithm>
#include <chrono>

namespace ZDRendering
{
namespace
{
// Renderer candelas per unitless unit (the engine default of 5000 is 8 cd).
constexpr float CandelasPerUnitless = 1.0f / 625.0f;
// A point light that shines evenly spreads its lumens over 4 pi steradians, so 1256.6 lumens come
// out as about 100 candelas.
constexpr float FourPi = 12.566370614359172f;
// Owner id of an owner-flagged primitive without an owner: never a viewer's id.
constexpr uint64 NoOwnerId = ~uint64(0);
// The render handle of primitives the renderer never draws (device handles are small numbers).
constexpr uint64 NotDrawnHandle = ~uint64(0);

// Decides whether Sync may skip SetPrimitiveFlags. A field added to the flags has to be compared
// here as well, or its changes never reach the device on their own.
bool SameFlags(const FRenderPrimitiveFlags& A, const FRenderPrimitiveFlags& B)
{
    return A.bVisible == B.bVisible && A.bCastShadow == B.bCastShadow && A.bOnlyOwnerSee == B.bOnlyOwnerSee &&
           A.bOwnerNoSee == B.bOwnerNoSee && A.OwnerId == B.OwnerId;
}

// The same test for lights, compared exactly: the smallest move or colour change counts as an
// update. New light fields belong here too.
bool SameLight(const FRenderPointLight& A, const FRenderPointLight& B)
{
    return A.Position == B.Position && A.Color == B.Color && A.Intensity == B.Intensity &&
           A.AttenuationRadius == B.AttenuationRadius && A.bCastShadow == B.bCastShadow && A.bVisible == B.bVisible;
}

// True when Target is Owner or one of Owner's owners.
bool IsOwnedBy(const AActor* Owner, const AActor* Target)
{
    // The walk starts at Owner itself, so an actor counts as owned by itself. Without a Target the
    // loop ends at once and nothing is owned.
    for (const AActor* Actor = Owner; Actor && Target; Actor = Actor->GetOwner())
    {
        if (Actor == Target)
        {
            return true;
        }
    }
    return false;
}

// Computes the flags from scratch on every pass, since they depend on the owner's state and the
// view target as well as on the component.
FRenderPrimitiveFlags MakeFlags(const UStaticMeshComponent& Component, const AActor* ViewTarget, uint64 ViewerId)
{
    const AActor* Owner = Component.GetOwner();
    FRenderPrimitiveFlags Flags;
    // A hidden owner hides its parts even when the component itself is set visible.
    Flags.bVisible = Component.IsVisible() && !(Owner && Owner->IsHidden());
    Flags.bCastShadow = Component.CastShadow;
    Flags.bOnlyOwnerSee = Component.bOnlyOwnerSee;
    Flags.bOwnerNoSee = Component.bOwnerNoSee;
    // The owner id is filled in only when an owner rule needs it. For other primitives it keeps
    // its default, so a change of owner or view target causes no flag update for them.
    if (Flags.bOnlyOwnerSee || Flags.bOwnerNoSee)
    {
        // Owned indirectly counts too (a weapon owned by the viewed pawn); the device compares ids only.
        Flags.OwnerId = IsOwnedBy(Owner, ViewTarget) ? ViewerId
                        : Owner                      ? FEngineRendering::GetActorRenderId(Owner)
                                                     : NoOwnerId;
    }
    return Flags;
}

// Changes of a dynamic instance (or of any instance it is made from) raise this sum.
uint64 MaterialRevision(const UMaterialInterface* Material)
{
    // Walks up the parents for as long as they are dynamic instances. With an instance at revision
    // 3 made from one at revision 2 the sum is 5, and an edit of either that adds one makes it 6.
    // Any other material gives 0.
    uint64 Revision = 0;
    for (const UMaterialInstanceDynamic* Instance = Cast<UMaterialInstanceDynamic>(Material); Instance;
         Instance = Cast<UMaterialInstanceDynamic>(Instance->GetParent()))
    {
        Revision += Instance->ParameterRevision;
    }
    return Revision;
}

// Only the cube can be drawn: a component without a mesh, or with a mesh of another name, still
// gets a device primitive, but one with mesh None.
ERenderMesh MeshOf(const UStaticMeshComponent& Component)
{
    const UStaticMesh* Mesh = Component.GetStaticMesh();
    if (!Mesh)
    {
        return ERenderMesh::None;
    }
    // The cube is the one built-in mesh; a mesh made in code without a name is taken as it.
    static const FName Cube(TEXT("Cube"));
    return Mesh->GeometryName.IsNone() || Mesh->GeometryName == Cube ? ERenderMesh::Cube : ERenderMesh::None;
}

// Collects the light's whole state by value, so SyncLights can compare it with what was sent last.
// Intensity always leaves here in candelas.
FRenderPointLight MakeLight(const UPointLightComponent& Component, const AActor* Owner)
{
    FRenderPointLight Light;
    Light.Position = Component.GetComponentLocation();
    Light.Color = Component.GetLightColor();
    switch (Component.IntensityUnits)
    {
    case ELightUnits::Candelas: Light.Intensity = Component.Intensity; break;
    case ELightUnits::Lumens: Light.Intensity = Component.Intensity / FourPi; break;
    // Everything that is neither candelas nor lumens is taken as unitless: 5000 / 625 gives 8.
    default: Light.Intensity = Component.Intensity * CandelasPerUnitless; break;
    }
    Light.AttenuationRadius = Component.AttenuationRadius;
    Light.bCastShadow = Component.CastShadows;
    Light.bVisible = Component.IsVisible() && Component.bAffectsWorld && !(Owner && Owner->IsHidden());
    return Light;
}
}

// The order matters: the pass number rises before any entry is stamped, and the counters in
// OutStats start from zero because the sweeps below compare them with the map sizes.
void FRenderSceneMirror::Sync(UWorld& World, IRenderDevice& Device, const AActor* ViewTarget,
                              FEngineRenderSyncStats& OutStats)
{
    const auto Start = std::chrono::steady_clock::now();
    OutStats = FEngineRenderSyncStats();
    ++Pass;
    const uint64 ViewerId = FEngineRendering::GetActorRenderId(ViewTarget);
    for (UPrimitiveComponent* Primitive : World.GetPrimitiveComponents())
    {
        // Colliders and other shapes are many and never drawn: known at first sight.
        if (Primitive->RenderHandle == NotDrawnHandle)
        {
            continue;
        }
        UStaticMeshComponent* Mesh = Cast<UStaticMeshComponent>(Primitive);
        if (!Mesh)
        {
            // Marks the component for good, so later passes skip it before paying for the cast.
            Primitive->RenderHandle = NotDrawnHandle;
            continue;
        }
        // Parts of an actor destroyed this frame are gone already, though freed only at its end.
        const AActor* Owner = Mesh->GetOwner();
        // A component that fails this test is simply not stamped, which leaves its entry to the
        // sweep below.
        if (IsValid(Mesh) && !Mesh->IsBeingDestroyed() && !(Owner && Owner->IsActorBeingDestroyed()))
        {
            SyncPrimitive(*Mesh, Device, ViewTarget, ViewerId, OutStats);
        }
    }
    // Whatever was not seen has been unregistered or destroyed since the last pass.
    if (Primitives.size() != size_t(OutStats.Primitives))
    {
        for (auto It = Primitives.begin(); It != Primitives.end();)
        {
            if (It->second.Pass != Pass)
            {
                Device.DestroyPrimitive(It->first);
                ++OutStats.PrimitivesDestroyed;
                // Erasing invalidates the iterator, so the loop goes on from the one erase
                // returns.
                It = Primitives.erase(It);
            }
            else
            {
                ++It;
            }
        }
    }
    SyncLights(World, Device, OutStats);
    OutStats.SyncSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

// Brings one component's device primitive up to date. Each kind of state has its own test for
// change, and a new primitive fails them all, so it receives everything once.
void FRenderSceneMirror::SyncPrimitive(UStaticMeshComponent& Component, IRenderDevice& Device, const AActor* ViewTarget,
                                       uint64 ViewerId, FEngineRenderSyncStats& Stats)
{
    UInstancedStaticMeshComponent* Instanced = Cast<UInstancedStaticMeshComponent>(&Component);
    // Handle 0 means the component has never been mirrored, so the map need not be searched.
    auto Found = Component.RenderHandle ? Primitives.find(Component.RenderHandle) : Primitives.end();
    // A handle from an earlier registration (its device primitive is gone) or copied from
    // another component starts afresh.
    const bool bNew = Found == Primitives.end() || Found->second.Component != &Component;
    if (bNew)
    {
        const FRenderPrimitiveId Id = Device.CreatePrimitive(Instanced != nullptr);
        // Overwrites a stale or copied handle. In the copied case the entry of the other component
        // stays untouched and keeps its own primitive.
        Component.RenderHandle = Id;
        Found = Primitives.emplace(Id, FPrimitiveEntry()).first;
        Found->second.Component = &Component;
        ++Stats.PrimitivesCreated;
    }
    FPrimitiveEntry& Entry = Found->second;
    Entry.Pass = Pass;
    ++Stats.Primitives;
    const FRenderPrimitiveId Id = Found->first;
    // Has to be read before the dirty mark is cleared at the end of this method.
    const bool bStateDirty = bNew || Component.IsRenderStateDirty();

    // Registering marks the transform too.
    if (bNew || Component.bRenderTransformDirty)
    {
        Device.SetPrimitiveTransform(Id, Component.GetComponentTransform());
        Component.bRenderTransformDirty = false;
        ++Stats.TransformUpdates;
    }

    // Compared with the last flags sent instead of relying on a dirty mark, because hiding the
    // owner or changing the view target alters the result from outside the component.
    const FRenderPrimitiveFlags Flags = MakeFlags(Component, ViewTarget, ViewerId);
    if (bNew || !SameFlags(Flags, Entry.Flags))
    {
        Device.SetPrimitiveFlags(Id, Flags);
        Entry.Flags = Flags;
        ++Stats.FlagUpdates;
    }

    if (bStateDirty)
    {
        Device.SetPrimitiveMesh(Id, MeshOf(Component));
        // Instanced components send their custom floats per instance, together with the transforms
        // below.
        if (!Instanced)
        {
            const TArray<float>& Custom = Component.GetCustomPrimitiveData();
            Device.SetPrimitiveCustomData(Id, Custom.GetData(), Custom.Num());
        }
    }

    // Setting a material marks the state dirty too, but so do instance edits every frame:
    // the material and its revisions decide.
    UMaterialInterface* Material = Component.GetMaterial(0);
    // The pointer shows that another material was set, the revision that the same one was edited;
    // either is reason enough to resolve again.
    const uint64 Revision = MaterialRevision(Material);
    if (bNew || Material != Entry.Material.Get() || Revision != Entry.MaterialRevision)
    {
        float Parameters[MaxMaterialParameterFloats];
        // Resolve fills Parameters along with returning the id, so both go to the device together.
        const FRenderMaterialId MaterialId = Materials.Resolve(Device, Material, Parameters);
        Device.SetPrimitiveMaterial(Id, MaterialId, Parameters);
        Entry.Material = Material;
        Entry.MaterialRevision = Revision;
        ++Stats.MaterialUpdates;
    }

    // Instances are uploaded as a whole, so the revision keeps an unchanged set from being sent
    // again when something else made the component dirty.
    if (Instanced && (bNew || Instanced->InstanceRevision != Entry.InstanceRevision))
    {
        const TArray<FTransform>& Transforms = Instanced->GetInstanceTransforms();
        const int32 Count = Transforms.Num();
        // A negative float count is treated as no custom data.
        const int32 PerInstance = FMath::Max(Instanced->NumCustomDataFloats, 0);
        const float* Custom = nullptr;
        if (PerInstance > 0)
        {
            const TArray<float>& Stored = Instanced->PerInstanceSMCustomData;
            const int32 Needed = Count * PerInstance;
            // Enough floats are passed straight from the component without a copy. Ten instances
            // with 3 floats each need 30.
            if (Stored.Num() >= Needed)
            {
                Custom = Stored.GetData();
            }
            else
            {
                // Floats never set read 0.
                CustomScratch.assign(size_t(Needed), 0.0f);
                // Overwrites the front of the zeros with the floats there are: 24 stored of 30
                // needed leaves the last 6 at 0. The scratch buffer is a member, so its memory is
                // reused between components.
                std::copy(Stored.GetData(), Stored.GetData() + Stored.Num(), CustomScratch.begin());
                Custom = CustomScratch.data();
            }
        }
        // Without custom data the float count is passed as 0 too, to agree with the null pointer.
        Device.SetPrimitiveInstances(Id, Transforms.GetData(), Count, Custom, Custom ? PerInstance : 0);
        Entry.InstanceRevision = Instanced->InstanceRevision;
        ++Stats.InstanceUploads;
    }
    // Comes last, after every step that depends on the mark; clearing it earlier would lose mesh
    // and custom data changes.
    Component.ClearRenderStateDirty();
}

// Mirrors the component held by each point light actor. Point light components on other kinds of
// actors are not looked for. Lights have no dirty mark, so their state is rebuilt and compared on
// every pass.
void FRenderSceneMirror::SyncLights(UWorld& World, IRenderDevice& Device, FEngineRenderSyncStats& Stats)
{
    for (AActor* Actor : World.GetActorsOfClass(APointLight::StaticClass()))
    {
        APointLight* LightActor = static_cast<APointLight*>(Actor);
        UPointLightComponent* Component = IsValid(LightActor) && !LightActor->IsActorBeingDestroyed()
                                              ? LightActor->PointLightComponent.Get()
                                              : nullptr;
        if (!IsValid(Component) || !Component->IsRegistered())
        {
            continue;
        }
        const FRenderPointLight Light = MakeLight(*Component, LightActor);
        auto Found = Lights.find(Component);
        // The map is keyed by address, and a new component may get the address of a freed one. The
        // weak pointer in the entry no longer resolves to the old object then, which tells the two
        // apart.
        if (Found != Lights.end() && Found->second.Component.Get() != Component)
        {
            // Another light now lives where a freed one did.
            Device.DestroyLight(Found->second.Id);
            Lights.erase(Found);
            Found = Lights.end();
        }
        const bool bNew = Found == Lights.end();
        if (bNew)
        {
            FLightEntry Entry;
            Entry.Component = Component;
            Entry.Id = Device.CreateLight();
            Found = Lights.emplace(Component, Entry).first;
        }
        FLightEntry& Entry = Found->second;
        // Stamps new and known lights alike; an entry left without the current pass is destroyed
        // below.
        Entry.Pass = Pass;
        ++Stats.Lights;
        if (bNew || !SameLight(Light, Entry.Light))
        {
            Device.SetLight(Entry.Id, Light);
            Entry.Light = Light;
            ++Stats.LightUpdates;
        }
    }
    // The same shortcut as for primitives: equal counts mean that no light has gone.
    if (Lights.size() != size_t(Stats.Lights))
    {
        for (auto It = Lights.begin(); It != Lights.end();)
        {
            if (It->second.Pass != Pass)
            {
                Device.DestroyLight(It->second.Id);
                It = Lights.erase(It);
            }
            else
            {
                ++It;
            }
        }
    }
}

// Without a device the entries are only forgotten. Components keep their old handles, which is
// harmless: SyncPrimitive finds no entry for them, or one that belongs to another component, and
// creates a new primitive. The material cache is left alone and has its own Reset.
void FRenderSceneMirror::Clear(IRenderDevice* Device)
{
    if (Device)
    {
        for (const auto& Pair : Primitives)
        {
            Device->DestroyPrimitive(Pair.first);
        }
        for (const auto& Pair : Lights)
        {
            Device->DestroyLight(Pair.second.Id);
        }
    }
    Primitives.clear();
    Lights.clear();
}

// Starts from the default settings and lays the volumes over them in rising priority. Volumes
// bound to a region are ignored, so the camera's position plays no part.
FRenderPostProcess FRenderSceneMirror::ResolvePostProcess(UWorld& World)
{
    TArray<const APostProcessVolume*> Volumes;
    for (AActor* Actor : World.GetActorsOfClass(APostProcessVolume::StaticClass()))
    {
        const APostProcessVolume* Volume = static_cast<const APostProcessVolume*>(Actor);
        if (IsValid(Volume) && !Volume->IsActorBeingDestroyed() && Volume->bEnabled && Volume->bUnbound)
        {
            Volumes.Add(Volume);
        }
    }
    // Higher priority applies later, so it wins; equal priorities keep spawn order.
    std::stable_sort(Volumes.GetData(), Volumes.GetData() + Volumes.Num(),
                     [](const APostProcessVolume* A, const APostProcessVolume* B) { return A->Priority < B->Priority; });
    FRenderPostProcess Post;
    for (const APostProcessVolume* Volume : Volumes)
    {
        const float Weight = FMath::Clamp(Volume->BlendWeight, 0.0f, 1.0f);
        // Moves the value towards the target by the weight: 1 with target 3 and weight 0.5 becomes
        // 2. Full weight assigns the target directly, so no rounding creeps in and nothing of the
        // lower priorities remains.
        const auto Blend = [Weight](float& Value, float Target) { Value = Weight >= 1.0f ? Target : Value + (Target - Value) * Weight; };
        const FPostProcessSettings& S = Volume->Settings;
        // A setting takes part only when its override flag is set; otherwise the value from lower
        // priorities, or the default, shows through.
        if (S.bOverride_BloomIntensity)
        {
            Blend(Post.BloomIntensity, S.BloomIntensity);
        }
        if (S.bOverride_BloomThreshold)
        {
            Blend(Post.BloomThreshold, S.BloomThreshold);
        }
        if (S.bOverride_SceneFringeIntensity)
        {
            Blend(Post.SceneFringeIntensity, S.SceneFringeIntensity);
        }
        if (S.bOverride_VignetteIntensity)
        {
            Blend(Post.VignetteIntensity, S.VignetteIntensity);
        }
        if (S.bOverride_AutoExposureBias)
        {
            Blend(Post.ExposureBias, S.AutoExposureBias);
        }
    }
    return Post;
}
}
