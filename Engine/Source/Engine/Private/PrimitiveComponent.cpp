#include "Components/PrimitiveComponent.h"
#include "GameFramework/Actor.h"
#include "Engine/World.h"
#include "Materials/MaterialInterface.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "WorldCollision.h"

UPrimitiveComponent::UPrimitiveComponent()
{
    SetCollisionProfileName(FName(TEXT("BlockAllDynamic")));
}

bool UPrimitiveComponent::IsCollisionEnabled() const
{
    return CollisionEnabled != ECollisionEnabled::NoCollision;
}

bool UPrimitiveComponent::IsQueryCollisionEnabled() const
{
    return CollisionEnabled == ECollisionEnabled::QueryOnly || CollisionEnabled == ECollisionEnabled::QueryAndPhysics;
}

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
    if (Channel < ECC_MAX && Responses.GetResponse(Channel) != NewResponse)
    {
        Responses.SetResponse(Channel, NewResponse);
        CollisionProfileName = FName(TEXT("Custom"));
        UpdateCollisionSettings();
    }
}

void UPrimitiveComponent::SetCollisionResponseToAllChannels(ECollisionResponse NewResponse)
{
    Responses.SetAllChannels(NewResponse);
    CollisionProfileName = FName(TEXT("Custom"));
    UpdateCollisionSettings();
}

void UPrimitiveComponent::SetCollisionResponseToChannels(const FCollisionResponseContainer& NewResponses)
{
    Responses = NewResponses;
    CollisionProfileName = FName(TEXT("Custom"));
    UpdateCollisionSettings();
}

ECollisionResponse UPrimitiveComponent::GetCollisionResponseToChannel(ECollisionChannel Channel) const
{
    return Channel < ECC_MAX ? Responses.GetResponse(Channel) : ECR_Ignore;
}

void UPrimitiveComponent::SetCollisionProfileName(FName InCollisionProfileName, bool bUpdateOverlaps)
{
    struct FProfile
    {
        const TCHAR* Name;
        ECollisionEnabled::Type Enabled;
        ECollisionChannel ObjectType;
        ECollisionResponse Default;
    };
    // The profiles the platform knows; per-channel exceptions are applied below.
    static const FProfile Profiles[] = {
        {TEXT("NoCollision"), ECollisionEnabled::NoCollision, ECC_WorldStatic, ECR_Ignore},
        {TEXT("BlockAll"), ECollisionEnabled::QueryAndPhysics, ECC_WorldStatic, ECR_Block},
        {TEXT("BlockAllDynamic"), ECollisionEnabled::QueryAndPhysics, ECC_WorldDynamic, ECR_Block},
        {TEXT("OverlapAll"), ECollisionEnabled::QueryOnly, ECC_WorldStatic, ECR_Overlap},
        {TEXT("OverlapAllDynamic"), ECollisionEnabled::QueryOnly, ECC_WorldDynamic, ECR_Overlap},
        {TEXT("Pawn"), ECollisionEnabled::QueryAndPhysics, ECC_Pawn, ECR_Block},
        {TEXT("IgnoreOnlyPawn"), ECollisionEnabled::QueryOnly, ECC_WorldDynamic, ECR_Block},
    };
    for (const FProfile& Profile : Profiles)
    {
        if (InCollisionProfileName == FName(Profile.Name))
        {
            CollisionProfileName = InCollisionProfileName;
            CollisionEnabled = Profile.Enabled;
            ObjectType = Profile.ObjectType;
            Responses.SetAllChannels(Profile.Default);
            if (InCollisionProfileName == FName(TEXT("Pawn")))
            {
                // Pawns are not in the way of visibility traces.
                Responses.SetResponse(ECC_Visibility, ECR_Ignore);
            }
            if (InCollisionProfileName == FName(TEXT("IgnoreOnlyPawn")))
            {
                Responses.SetResponse(ECC_Pawn, ECR_Ignore);
            }
            UpdateCollisionSettings();
            return;
        }
    }
}

bool UPrimitiveComponent::GetCollisionShape(FCollisionShape& OutShape) const
{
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
    if (bRegistered)
    {
        SendPhysicsTransform();
        bRenderTransformDirty = true;
    }
}
