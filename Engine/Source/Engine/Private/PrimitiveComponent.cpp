/*
 * Holds a component's collision, visibility, material and per-primitive float settings and passes
 * changes on to physics and rendering. Collision setters change the fields and then call
 * UpdateCollisionSettings; appearance setters change a field and call MarkRenderStateDirty. A
 * profile name stands for a whole set of collision values, and editing the responses directly
 * turns that name into Custom. Registration joins the component to its world, and only a
 * registered component forwards its moves.
 */
#include "Components/PrimitiveComponent.h"
#include "GameFramework/Actor.h"
#include "Engine/World.h"
#include "Materials/MaterialInterface.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "WorldCollision.h"

UPrimitiveComponent::UPrimitiveComponent()
{
    static const FName DefaultProfile(TEXT("BlockAllDynamic"));
    // Going through a profile gives a new component a matching enabled state, object type and
    // response set. UpdateCollisionSettings therefore runs during construction too, before
    // OnRegister.
    SetCollisionProfileName(DefaultProfile);
}

namespace
{
FName CustomProfileName()
{
    static const FName Custom(TEXT("Custom"));
    return Custom;
}
}

bool UPrimitiveComponent::IsCollisionEnabled() const
{
    return CollisionEnabled != ECollisionEnabled::NoCollision;
}

bool UPrimitiveComponent::IsQueryCollisionEnabled() const
{
    return CollisionEnabled == ECollisionEnabled::QueryOnly || CollisionEnabled == ECollisionEnabled::QueryAndPhysics;
}

// Only queries count: a component enabled for physics alone answers false. Without an owner, the
// component's own setting decides.
bool UPrimitiveComponent::ShouldCollideInWorld() const
{
    const AActor* OwnerActor = GetOwner();
    return IsQueryCollisionEnabled() && (!OwnerActor || OwnerActor->GetActorEnableCollision());
}

void UPrimitiveComponent::SetCollisionEnabled(ECollisionEnabled::Type NewType)
{
    if (CollisionEnabled != NewType)
    {
        CollisionEnabled = NewType;
        UpdateCollisionSettings();
    }
}

void UPrimitiveComponent::SetCollisionObjectType(ECollisionChannel Channel)
{
    if (ObjectType != Channel)
    {
        ObjectType = Channel;
        UpdateCollisionSettings();
    }
}

void UPrimitiveComponent::SetCollisionResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse)
{
    // The range test must come first, because it keeps GetResponse from being asked about a
    // channel at or past ECC_MAX. Setting a response the channel already has changes nothing, so
    // BlockAll told to block pawns keeps its name, while BlockAll told to overlap them becomes
    // Custom.
    if (Channel < ECC_MAX && Responses.GetResponse(Channel) != NewResponse)
    {
        Responses.SetResponse(Channel, NewResponse);
        CollisionProfileName = CustomProfileName();
        UpdateCollisionSettings();
    }
}

void UPrimitiveComponent::SetCollisionResponseToAllChannels(ECollisionResponse NewResponse)
{
    // There is no comparison here, so the profile becomes Custom and the settings are pushed even
    // when the values are the same as before.
    Responses.SetAllChannels(NewResponse);
    CollisionProfileName = CustomProfileName();
    UpdateCollisionSettings();
}

void UPrimitiveComponent::SetCollisionResponseToChannels(const FCollisionResponseContainer& NewResponses)
{
    Responses = NewResponses;
    CollisionProfileName = CustomProfileName();
    UpdateCollisionSettings();
}

ECollisionResponse UPrimitiveComponent::GetCollisionResponseToChannel(ECollisionChannel Channel) const
{
    // A channel out of range reads as ignored, which matches the setter dropping it.
    return Channel < ECC_MAX ? Responses.GetResponse(Channel) : ECR_Ignore;
}

namespace
{
struct FCollisionProfile
{
    FName Name;
    ECollisionEnabled::Type Enabled;
    ECollisionChannel ObjectType;
    // Response given to all channels before SetCollisionProfileName applies its exceptions.
    ECollisionResponse Default;
};

// The profiles the platform knows; per-channel exceptions are applied by the caller. Built
// once: components are created by the thousand.
const TArray<FCollisionProfile>& CollisionProfiles()
{
    static const TArray<FCollisionProfile> Profiles = {
        {FName(TEXT("NoCollision")), ECollisionEnabled::NoCollision, ECC_WorldStatic, ECR_Ignore},
        {FName(TEXT("BlockAll")), ECollisionEnabled::QueryAndPhysics, ECC_WorldStatic, ECR_Block},
        {FName(TEXT("BlockAllDynamic")), ECollisionEnabled::QueryAndPhysics, ECC_WorldDynamic, ECR_Block},
        {FName(TEXT("OverlapAll")), ECollisionEnabled::QueryOnly, ECC_WorldStatic, ECR_Overlap},
        {FName(TEXT("OverlapAllDynamic")), ECollisionEnabled::QueryOnly, ECC_WorldDynamic, ECR_Overlap},
        {FName(TEXT("Pawn")), ECollisionEnabled::QueryAndPhysics, ECC_Pawn, ECR_Block},
        {FName(TEXT("IgnoreOnlyPawn")), ECollisionEnabled::QueryOnly, ECC_WorldDynamic, ECR_Block},
    };
    return Profiles;
}
}

// Copies the matching table row into the component. A name that is not in the table, Custom
// included, leaves every field and the current name untouched. For Pawn the result is
// QueryAndPhysics, ECC_Pawn and Block on all channels except ECC_Visibility, which is ignored.
void UPrimitiveComponent::SetCollisionProfileName(FName InCollisionProfileName, bool bUpdateOverlaps)
{
    static const FName PawnProfile(TEXT("Pawn"));
    static const FName IgnoreOnlyPawnProfile(TEXT("IgnoreOnlyPawn"));
    for (const FCollisionProfile& Profile : CollisionProfiles())
    {
        if (InCollisionProfileName != Profile.Name)
        {
            continue;
        }
        CollisionProfileName = InCollisionProfileName;
        CollisionEnabled = Profile.Enabled;
        ObjectType = Profile.ObjectType;
        // This overwrites the whole container, so the per-channel exceptions below have to follow
        // it.
        Responses.SetAllChannels(Profile.Default);
        if (InCollisionProfileName == PawnProfile)
        {
            // Pawns are not in the way of visibility traces.
            Responses.SetResponse(ECC_Visibility, ECR_Ignore);
        }
        if (InCollisionProfileName == IgnoreOnlyPawnProfile)
        {
            Responses.SetResponse(ECC_Pawn, ECR_Ignore);
        }
        // Called once, after all the fields agree, so no half-applied profile is pushed.
        UpdateCollisionSettings();
        return;
    }
}

bool UPrimitiveComponent::GetCollisionShape(FCollisionShape& OutShape) const
{
    // The base class has no shape: OutShape is left as the caller passed it and must not be read
    // after a false result.
    return false;
}

void UPrimitiveComponent::SetCastShadow(bool NewCastShadow)
{
    if (CastShadow != NewCastShadow)
    {
        CastShadow = NewCastShadow;
        MarkRenderStateDirty();
    }
}

void UPrimitiveComponent::SetOnlyOwnerSee(bool bNewOnlyOwnerSee)
{
    if (bOnlyOwnerSee != bNewOnlyOwnerSee)
    {
        bOnlyOwnerSee = bNewOnlyOwnerSee;
        MarkRenderStateDirty();
    }
}

void UPrimitiveComponent::SetOwnerNoSee(bool bNewOwnerNoSee)
{
    if (bOwnerNoSee != bNewOwnerNoSee)
    {
        bOwnerNoSee = bNewOwnerNoSee;
        MarkRenderStateDirty();
    }
}

int32 UPrimitiveComponent::GetNumMaterials() const
{
    // Counts override slots, including empty ones left by SetMaterial growing the array.
    return OverrideMaterials.Num();
}

UMaterialInterface* UPrimitiveComponent::GetMaterial(int32 ElementIndex) const
{
    return OverrideMaterials.IsValidIndex(ElementIndex) ? OverrideMaterials[ElementIndex].Get() : nullptr;
}

void UPrimitiveComponent::SetMaterial(int32 ElementIndex, UMaterialInterface* Material)
{
    if (ElementIndex < 0)
    {
        return;
    }
    if (OverrideMaterials.Num() <= ElementIndex)
    {
        // Setting element 3 on an empty array makes four slots; 0 to 2 stay null, and GetMaterial
        // returns null for them.
        OverrideMaterials.SetNum(ElementIndex + 1);
    }
    OverrideMaterials[ElementIndex] = Material;
    MarkRenderStateDirty();
}

UMaterialInstanceDynamic* UPrimitiveComponent::CreateDynamicMaterialInstance(int32 ElementIndex,
                                                                             UMaterialInterface* SourceMaterial,
                                                                             FName OptionalName)
{
    UMaterialInterface* Parent = SourceMaterial ? SourceMaterial : GetMaterial(ElementIndex);
    // With no source given, a slot that already holds a dynamic instance returns it, so repeated
    // calls do not stack instances on each other. An explicit source gets a new instance even if
    // it is dynamic itself.
    if (UMaterialInstanceDynamic* Existing = Cast<UMaterialInstanceDynamic>(Parent); Existing && !SourceMaterial)
    {
        return Existing;
    }
    UMaterialInstanceDynamic* Instance = UMaterialInstanceDynamic::Create(Parent, this, OptionalName);
    SetMaterial(ElementIndex, Instance);
    return Instance;
}

UMaterialInstanceDynamic* UPrimitiveComponent::CreateAndSetMaterialInstanceDynamic(int32 ElementIndex)
{
    return CreateDynamicMaterialInstance(ElementIndex);
}

void UPrimitiveComponent::SetCustomPrimitiveDataFloat(int32 DataIndex, float Value)
{
    if (DataIndex < 0)
    {
        return;
    }
    if (CustomPrimitiveData.Num() <= DataIndex)
    {
        // Writing index 5 into an empty array gives six floats, with 0 to 4 at zero.
        CustomPrimitiveData.SetNumZeroed(DataIndex + 1);
    }
    CustomPrimitiveData[DataIndex] = Value;
    MarkRenderStateDirty();
}

void UPrimitiveComponent::OnRegister()
{
    Super::OnRegister();
    if (UWorld* World = GetWorld())
    {
        World->RegisterPrimitive(this);
    }
    RecreatePhysicsState();
    MarkRenderStateDirty();
}

void UPrimitiveComponent::OnUnregister()
{
    // Undoes OnRegister in reverse: physics goes first, while the component is still registered
    // with its world.
    DestroyPhysicsState();
    if (UWorld* World = GetWorld())
    {
        World->UnregisterPrimitive(this);
    }
    Super::OnUnregister();
}

void UPrimitiveComponent::OnUpdateTransform(ETeleportType Teleport)
{
    Super::OnUpdateTransform(Teleport);
    // Moves made before registration need no forwarding here, as OnRegister recreates the physics
    // state and marks the render state dirty.
    if (bRegistered)
    {
        SendPhysicsTransform();
        // A move flags only the transform, not the whole render state as the setters above do.
        bRenderTransformDirty = true;
    }
}
