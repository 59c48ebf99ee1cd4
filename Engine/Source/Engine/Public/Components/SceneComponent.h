/*
 * Gives components a place in the world and in an attachment tree. The location, rotation and
 * scale relative to the parent are stored, and ComponentToWorld is derived from them and the
 * parent's transform, then passed down to the children. Moves can sweep and report a hit, with the
 * work done in virtual functions that primitives override. Parent and child links are kept on both
 * sides and must change together.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "Engine/HitResult.h"
#include "SceneComponent.generated.h"

enum EMoveComponentFlags : uint8
{
    MOVECOMP_NoFlags = 0x00,
    MOVECOMP_IgnoreBases = 0x01,
};

// A component with a transform, attachable into a hierarchy. The world transform is kept
// current on every change: setting a relative transform updates this component and its children.
UCLASS()
class ENGINE_API USceneComponent : public UActorComponent
{
    GENERATED_BODY()

public:
    USceneComponent();

    void SetupAttachment(USceneComponent* InParent, FName InSocketName = NAME_None);
    bool AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules,
                           FName SocketName = NAME_None);
    void DetachFromComponent(const FDetachmentTransformRules& DetachmentRules);
    USceneComponent* GetAttachParent() const { return AttachParent; }
    // The order is not stable across attaching and detaching, so do not keep an index into this
    // array. Copy the array before a loop that detaches or destroys children.
    const TArray<TObjectPtr<USceneComponent>>& GetAttachChildren() const { return AttachChildren; }
    int32 GetNumChildrenComponents() const { return AttachChildren.Num(); }
    USceneComponent* GetChildComponent(int32 ChildIndex) const;
    // With bIncludeAllDescendants false only direct children are collected; true adds their
    // children at every depth.
    void GetChildrenComponents(bool bIncludeAllDescendants, TArray<USceneComponent*>& Children) const;
    bool IsAttachedTo(const USceneComponent* Other) const;

    // Relative transform (to the parent, or to the world for a root).
    FVector GetRelativeLocation() const { return RelativeLocation; }
    FRotator GetRelativeRotation() const { return RelativeRotation; }
    FVector GetRelativeScale3D() const { return RelativeScale3D; }
    FTransform GetRelativeTransform() const;
    void SetRelativeLocation(const FVector& NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                             ETeleportType Teleport = ETeleportType::None);
    void SetRelativeRotation(const FRotator& NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                             ETeleportType Teleport = ETeleportType::None);
    // RelativeRotation is stored as a rotator, so a quaternion has to be converted on the way in,
    // and the angles read back may be a different but equivalent set.
    void SetRelativeRotation(const FQuat& NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                             ETeleportType Teleport = ETeleportType::None);
    void SetRelativeLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation, bool bSweep = false,
                                        FHitResult* OutSweepHitResult = nullptr,
                                        ETeleportType Teleport = ETeleportType::None);
    void SetRelativeLocationAndRotation(const FVector& NewLocation, const FQuat& NewRotation, bool bSweep = false,
                                        FHitResult* OutSweepHitResult = nullptr,
                                        ETeleportType Teleport = ETeleportType::None);
    // Scale changes take no sweep arguments, so growing a shape this way reports no hit.
    void SetRelativeScale3D(const FVector& NewScale3D);
    void SetRelativeTransform(const FTransform& NewTransform, bool bSweep = false,
                              FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
    void AddRelativeLocation(const FVector& DeltaLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                             ETeleportType Teleport = ETeleportType::None);
    void AddRelativeRotation(const FRotator& DeltaRotation, bool bSweep = false,
                             FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
    // The offset is along the component's own axes, whereas AddRelativeLocation works along the
    // parent's. For a component with a relative yaw of 90, a local offset of (10, 0, 0) adds (0,
    // 10, 0) to its relative location.
    void AddLocalOffset(const FVector& DeltaLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                        ETeleportType Teleport = ETeleportType::None);
    void AddLocalRotation(const FRotator& DeltaRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                          ETeleportType Teleport = ETeleportType::None);
    void AddWorldOffset(const FVector& DeltaLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                        ETeleportType Teleport = ETeleportType::None);
    void AddWorldRotation(const FRotator& DeltaRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                          ETeleportType Teleport = ETeleportType::None);

    // World transform.
    const FTransform& GetComponentTransform() const { return ComponentToWorld; }
    // Another name for GetComponentTransform; both return a reference to the live transform, so
    // copy it if the old value is needed after a move.
    const FTransform& GetComponentToWorld() const { return ComponentToWorld; }
    FVector GetComponentLocation() const { return ComponentToWorld.GetLocation(); }
    // Converts from the stored quaternion on each call; use GetComponentQuat where the rotation is
    // only going to be combined with others.
    FRotator GetComponentRotation() const { return ComponentToWorld.Rotator(); }
    FQuat GetComponentQuat() const { return ComponentToWorld.GetRotation(); }
    FVector GetComponentScale() const { return ComponentToWorld.GetScale3D(); }
    FVector GetForwardVector() const;
    FVector GetRightVector() const;
    FVector GetUpVector() const;
    // A world-space value also has to end up in the relative fields, because the next
    // UpdateComponentToWorld rebuilds the world transform from those and would otherwise undo the
    // move.
    void SetWorldLocation(const FVector& NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                          ETeleportType Teleport = ETeleportType::None);
    void SetWorldRotation(const FRotator& NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                          ETeleportType Teleport = ETeleportType::None);
    void SetWorldRotation(const FQuat& NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                          ETeleportType Teleport = ETeleportType::None);
    void SetWorldScale3D(const FVector& NewScale);
    void SetWorldTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                           ETeleportType Teleport = ETeleportType::None);
    void SetWorldLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation, bool bSweep = false,
                                     FHitResult* OutSweepHitResult = nullptr,
                                     ETeleportType Teleport = ETeleportType::None);
    void SetWorldLocationAndRotation(const FVector& NewLocation, const FQuat& NewRotation, bool bSweep = false,
                                     FHitResult* OutSweepHitResult = nullptr,
                                     ETeleportType Teleport = ETeleportType::None);

    // Moves by Delta in world space and turns to NewRotation; a primitive sweeps its shape when
    // asked (stopping at the first blocking hit). False when blocked without moving.
    bool MoveComponent(const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult* OutHit = nullptr,
                       EMoveComponentFlags MoveFlags = MOVECOMP_NoFlags, ETeleportType Teleport = ETeleportType::None)
    {
        // The public function is not virtual and only forwards, so the default arguments live in
        // one place and subclasses change the behaviour by overriding MoveComponentImpl.
        return MoveComponentImpl(Delta, NewRotation, bSweep, OutHit, Teleport);
    }

    // Absolute flags: the axis ignores the parent.
    void SetUsingAbsoluteLocation(bool bInAbsolute);
    // Each part has its own flag: with only rotation absolute, a child still follows its parent's
    // location but does not turn with it.
    void SetUsingAbsoluteRotation(bool bInAbsolute);
    void SetUsingAbsoluteScale(bool bInAbsolute);
    bool IsUsingAbsoluteLocation() const { return bAbsoluteLocation; }
    bool IsUsingAbsoluteRotation() const { return bAbsoluteRotation; }
    bool IsUsingAbsoluteScale() const { return bAbsoluteScale; }

    // Visibility: drawn when visible and not hidden in game and the owner is not hidden.
    // Hidden components still collide.
    void SetVisibility(bool bNewVisibility, bool bPropagateToChildren = false);
    // Flips this component's own flag and, when propagating, sends the result down rather than
    // toggling each child. A visible parent with a hidden child ends with both hidden.
    void ToggleVisibility(bool bPropagateToChildren = false) { SetVisibility(!bVisible, bPropagateToChildren); }
    void SetHiddenInGame(bool bNewHidden, bool bPropagateToChildren = false);
    bool IsVisible() const;
    // The component's own flag alone; being true does not mean the component is drawn, since
    // bHiddenInGame and the owner also count.
    bool GetVisibleFlag() const { return bVisible; }
    // Assigning this directly does not mark the render state dirty, so use SetHiddenInGame on a
    // live component.
    bool bHiddenInGame = false;

    // Only records the value; no transform or render update follows from it here.
    void SetMobility(EComponentMobility::Type NewMobility) { Mobility = NewMobility; }
    EComponentMobility::Type Mobility = EComponentMobility::Movable;

    // Returns the stored ComponentVelocity, which is a separate field and not worked out from
    // location changes here. Subclasses can override this to report a velocity of their own.
    virtual FVector GetComponentVelocity() const { return ComponentVelocity; }
    FVector ComponentVelocity = FVector::ZeroVector;

    // Recomputes the world transform from the parent and the relative transform, then the children's.
    void UpdateComponentToWorld(ETeleportType Teleport = ETeleportType::None);

    // Overrides of these hooks in subclasses should call up to this class, so that each level's
    // registration work is done.
    void OnRegister() override;
    void OnUnregister() override;
    void OnComponentDestroyed(bool bDestroyingHierarchy) override;

protected:
    // Called after the world transform changed; primitives move their collision and render state.
    virtual void OnUpdateTransform(ETeleportType Teleport);
    // Moves this component in world space by Delta; primitives sweep when asked.
    virtual bool MoveComponentImpl(const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult* OutHit,
                                   ETeleportType Teleport);
    // An override should still mark the render state dirty, or the renderer has no sign that
    // visibility changed.
    virtual void OnVisibilityChanged() { MarkRenderStateDirty(); }

    void SetRelativeTransformInternal(const FVector& NewLocation, const FRotator& NewRotation, const FVector& NewScale);
    FTransform GetParentTransform() const;
    // The relative rotation as a quaternion, converted only when the rotator changed
    // (components are moved far more often than they are turned).
    const FQuat& GetRelativeRotationQuat() const;

    // Takes the target location, unlike MoveComponentImpl, which takes the distance to go: from
    // (100, 0, 0), a target of (130, 0, 0) is a delta of (30, 0, 0).
    bool MoveToWorld(const FVector& NewWorldLocation, const FQuat& NewWorldRotation, bool bSweep, FHitResult* OutHit,
                     ETeleportType Teleport);

    // UPROPERTY lets the garbage collector see this reference. It has to agree with the parent's
    // AttachChildren, so change it together with AddAttachChild or RemoveAttachChild.
    UPROPERTY()
    TObjectPtr<USceneComponent> AttachParent;

    // Children are kept unordered; each knows its slot (AttachChildIndex) so attaching and
    // detaching cost O(1) under parents with thousands of children.
    void AddAttachChild(USceneComponent* Child);
    void RemoveAttachChild(USceneComponent* Child);

    UPROPERTY()
    TArray<TObjectPtr<USceneComponent>> AttachChildren;

    // Slot in the parent's AttachChildren, INDEX_NONE when not attached.
    // AttachParent->AttachChildren[AttachChildIndex] must be this component, so moving an entry
    // means updating that child's index too: if the last of four children goes from slot 3 to slot
    // 1, its index becomes 1.
    int32 AttachChildIndex = INDEX_NONE;

    FName AttachSocketName;
    // The relative values are the source and ComponentToWorld the result. Writing one of them
    // without then calling UpdateComponentToWorld leaves this component and its children at their
    // old world transforms.
    FVector RelativeLocation = FVector::ZeroVector;
    FRotator RelativeRotation = FRotator::ZeroRotator;
    FVector RelativeScale3D = FVector::OneVector;
    // For an unscaled parent at (100, 0, 0) with a yaw of 90, a child at relative (10, 0, 0) has
    // its world location at (100, 10, 0).
    FTransform ComponentToWorld = FTransform::Identity;
    // The rotator that RotationCacheQuat was made from; the cache holds while it equals
    // RelativeRotation. Both are mutable so that a const getter can refresh them, and they must be
    // written as a pair. The defaults already match, since a zero rotator is the identity
    // quaternion.
    mutable FRotator RotationCacheRotator = FRotator::ZeroRotator;
    mutable FQuat RotationCacheQuat = FQuat::Identity;
    bool bVisible = true;
    // With all three flags false the component follows its parent in full.
    bool bAbsoluteLocation = false;
    bool bAbsoluteRotation = false;
    bool bAbsoluteScale = false;
};
