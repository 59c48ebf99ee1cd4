#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "PrimitiveComponent.generated.h"

class UMaterialInterface;
class UMaterialInstanceDynamic;
struct FCollisionShape;

// A component that draws and/or collides. Collision settings are kept here; the world's
// collision scene mirrors them (one collision object per primitive with a shape).
UCLASS()
class ENGINE_API UPrimitiveComponent : public USceneComponent
{
    GENERATED_BODY()

public:
    UPrimitiveComponent();

    // Collision.
    void SetCollisionProfileName(FName InCollisionProfileName, bool bUpdateOverlaps = true);
    FName GetCollisionProfileName() const { return CollisionProfileName; }
    void SetCollisionEnabled(ECollisionEnabled::Type NewType);
    ECollisionEnabled::Type GetCollisionEnabled() const { return CollisionEnabled; }
    bool IsCollisionEnabled() const;
    bool IsQueryCollisionEnabled() const;
    void SetCollisionObjectType(ECollisionChannel Channel);
    ECollisionChannel GetCollisionObjectType() const { return ObjectType; }
    void SetCollisionResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse);
    void SetCollisionResponseToAllChannels(ECollisionResponse NewResponse);
    void SetCollisionResponseToChannels(const FCollisionResponseContainer& NewResponses);
    ECollisionResponse GetCollisionResponseToChannel(ECollisionChannel Channel) const;
    const FCollisionResponseContainer& GetCollisionResponseToChannels() const { return Responses; }
    void SetGenerateOverlapEvents(bool bInGenerateOverlapEvents) { bGenerateOverlapEvents = bInGenerateOverlapEvents; }
    bool GetGenerateOverlapEvents() const { return bGenerateOverlapEvents; }
    void SetNotifyRigidBodyCollision(bool bNewNotify) { bNotifyRigidBodyCollision = bNewNotify; }
    void SetSimulatePhysics(bool bSimulate) { bSimulatePhysics = bSimulate; }
    bool IsSimulatingPhysics() const { return bSimulatePhysics; }
    void SetCanEverAffectNavigation(bool bRelevant) { bCanEverAffectNavigation = bRelevant; }
    void SetEnableGravity(bool bGravityEnabled) { bEnableGravity = bGravityEnabled; }

    // Collision is effective when enabled here and on the owning actor.
    bool ShouldCollideInWorld() const;

    // The shape this primitive collides as, in world units (scale applied); false for none.
    virtual bool GetCollisionShape(FCollisionShape& OutShape) const;

    // Rendering flags.
    uint8 CastShadow : 1 = true;
    uint8 bOnlyOwnerSee : 1 = false;
    uint8 bOwnerNoSee : 1 = false;
    uint8 bReceivesDecals : 1 = true;
    uint8 bRenderCustomDepth : 1 = false;
    uint8 bVisibleInReflectionCaptures : 1 = true;
    void SetCastShadow(bool NewCastShadow);
    void SetOnlyOwnerSee(bool bNewOnlyOwnerSee);
    void SetOwnerNoSee(bool bNewOwnerNoSee);
    void SetRenderCustomDepth(bool bValue) { bRenderCustomDepth = bValue; }
    void SetReceivesDecals(bool bNewReceivesDecals) { bReceivesDecals = bNewReceivesDecals; }
    float TranslucencySortPriority = 0;
    void SetTranslucentSortPriority(int32 NewTranslucentSortPriority) { TranslucencySortPriority = float(NewTranslucentSortPriority); }

    // Material slots.
    virtual int32 GetNumMaterials() const;
    virtual UMaterialInterface* GetMaterial(int32 ElementIndex) const;
    virtual void SetMaterial(int32 ElementIndex, UMaterialInterface* Material);
    UMaterialInstanceDynamic* CreateDynamicMaterialInstance(int32 ElementIndex, UMaterialInterface* SourceMaterial = nullptr,
                                                            FName OptionalName = NAME_None);
    UMaterialInstanceDynamic* CreateAndSetMaterialInstanceDynamic(int32 ElementIndex);

    // Per-primitive custom floats (read by materials).
    void SetCustomPrimitiveDataFloat(int32 DataIndex, float Value);
    const TArray<float>& GetCustomPrimitiveData() const { return CustomPrimitiveData; }

    // Render/collision hooks driven by registration and transform changes.
    void OnRegister() override;
    void OnUnregister() override;

    // Collision object in the world's collision scene (0 when none), and the place in the
    // world's list of objects still to be made.
    uint64 CollisionHandle = 0;
    int32 PendingCollisionIndex = INDEX_NONE;

    // Index in the world's list of registered primitives (renderer iteration).
    int32 WorldPrimitiveIndex = INDEX_NONE;

    // Renderer-side handle, owned by the renderer glue; the flag asks it to re-read the transform.
    uint64 RenderHandle = 0;
    bool bRenderTransformDirty = true;

    // Recreates or updates the collision object after a change of shape, settings or enable state.
    void RecreatePhysicsState();
    void UpdateCollisionSettings();
    void SendPhysicsTransform();
    void DestroyPhysicsState();

protected:
    void OnUpdateTransform(ETeleportType Teleport) override;
    bool MoveComponentImpl(const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult* OutHit,
                           ETeleportType Teleport) override;

    UPROPERTY()
    TArray<TObjectPtr<UMaterialInterface>> OverrideMaterials;

    TArray<float> CustomPrimitiveData;
    FName CollisionProfileName;
    ECollisionEnabled::Type CollisionEnabled = ECollisionEnabled::QueryAndPhysics;
    ECollisionChannel ObjectType = ECC_WorldDynamic;
    FCollisionResponseContainer Responses;
    bool bGenerateOverlapEvents = true;
    bool bNotifyRigidBodyCollision = false;
    bool bSimulatePhysics = false;
    bool bCanEverAffectNavigation = true;
    bool bEnableGravity = true;
};
