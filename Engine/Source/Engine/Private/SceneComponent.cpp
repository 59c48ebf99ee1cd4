/*
 * Keeps a tree of components whose world transforms follow from their parents. The relative
 * location, rotation and scale are the stored source; UpdateComponentToWorld derives
 * ComponentToWorld from them and carries the change down to the children. World-space setters
 * therefore convert their target into the parent's frame before storing it. Attaching and
 * detaching keep three things in step: the child's AttachParent, the parent's AttachChildren and
 * the child's AttachChildIndex.
 */
#include "Components/SceneComponent.h"
#include "GameFramework/Actor.h"
#include "Engine/World.h"

const FAttachmentTransformRules FAttachmentTransformRules::KeepRelativeTransform(EAttachmentRule::KeepRelative, false);
const FAttachmentTransformRules FAttachmentTransformRules::KeepWorldTransform(EAttachmentRule::KeepWorld, false);
const FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetNotIncludingScale(
    EAttachmentRule::SnapToTarget, EAttachmentRule::SnapToTarget, EAttachmentRule::KeepWorld, false);
const FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetIncludingScale(EAttachmentRule::SnapToTarget,
                                                                                      false);
const FDetachmentTransformRules FDetachmentTransformRules::KeepRelativeTransform(EDetachmentRule::KeepRelative, true);
const FDetachmentTransformRules FDetachmentTransformRules::KeepWorldTransform(EDetachmentRule::KeepWorld, true);

USceneComponent::USceneComponent()
{
}

// Links without preserving the world position: the relative fields stay as they are and are read
// against the new parent. A null InParent only detaches.
void USceneComponent::SetupAttachment(USceneComponent* InParent, FName InSocketName)
{
    // Attaching to itself or to a descendant would close a loop, and the parent walk in
    // IsAttachedTo and the recursion in UpdateComponentToWorld would not end.
    if (InParent == this || (InParent && InParent->IsAttachedTo(this)))
    {
        return;
    }
    // Leave the old parent's list first, because AttachChildIndex holds a single slot and
    // AddAttachChild below overwrites it.
    if (AttachParent)
    {
        AttachParent->RemoveAttachChild(this);
    }
    AttachParent = InParent;
    AttachSocketName = InSocketName;
    if (InParent)
    {
        InParent->AddAttachChild(this);
    }
    // An unregistered component gets its world transform when it registers or moves; voxel
    // rebuilds attach thousands of new colliders and place each before registering it.
    if (bRegistered)
    {
        UpdateComponentToWorld();
    }
}

// Relinks the component, then picks each relative part by its own rule: KeepWorld takes the value
// that reproduces the old world transform, SnapToTarget resets the part to identity, and the
// default branch leaves it unchanged. Returns false and changes nothing for a null parent or one
// that would form a cycle.
bool USceneComponent::AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules,
                                        FName SocketName)
{
    if (!Parent || Parent == this || Parent->IsAttachedTo(this))
    {
        return false;
    }
    const FTransform WorldTransform = ComponentToWorld;
    if (AttachParent)
    {
        AttachParent->RemoveAttachChild(this);
    }
    AttachParent = Parent;
    AttachSocketName = SocketName;
    Parent->AddAttachChild(this);

    const FTransform ParentTransform = Parent->GetComponentTransform();
    // Composed with the parent's transform, this gives back the old world transform. With an
    // unrotated, unscaled parent at X=100 and this component at X=150, the KeepWorld location is
    // 50.
    const FTransform RelativeToParent = WorldTransform.GetRelativeTransform(ParentTransform);
    FVector NewLocation = RelativeLocation;
    FRotator NewRotation = RelativeRotation;
    FVector NewScale = RelativeScale3D;
    switch (AttachmentRules.LocationRule)
    {
    case EAttachmentRule::KeepWorld: NewLocation = RelativeToParent.GetTranslation(); break;
    case EAttachmentRule::SnapToTarget: NewLocation = FVector::ZeroVector; break;
    default: break;
    }
    switch (AttachmentRules.RotationRule)
    {
    case EAttachmentRule::KeepWorld: NewRotation = RelativeToParent.Rotator(); break;
    case EAttachmentRule::SnapToTarget: NewRotation = FRotator::ZeroRotator; break;
    default: break;
    }
    switch (AttachmentRules.ScaleRule)
    {
    case EAttachmentRule::KeepWorld: NewScale = RelativeToParent.GetScale3D(); break;
    case EAttachmentRule::SnapToTarget: NewScale = FVector::OneVector; break;
    default: break;
    }
    SetRelativeTransformInternal(NewLocation, NewRotation, NewScale);
    return true;
}

// KeepWorld copies the world transform into the relative fields, since without a parent the two
// are the same. Otherwise the relative values stay, so a component at relative X=50 under a plain
// parent at X=100 jumps from world 150 to 50.
void USceneComponent::DetachFromComponent(const FDetachmentTransformRules& DetachmentRules)
{
    if (!AttachParent)
    {
        return;
    }
    const FTransform WorldTransform = ComponentToWorld;
    AttachParent->RemoveAttachChild(this);
    AttachParent = nullptr;
    AttachSocketName = NAME_None;
    if (DetachmentRules.LocationRule == EDetachmentRule::KeepWorld)
    {
        SetRelativeTransformInternal(WorldTransform.GetTranslation(), WorldTransform.Rotator(),
                                     WorldTransform.GetScale3D());
    }
    else
    {
        UpdateComponentToWorld();
    }
}

// Stores the slot in the child so that removal needs no search. The index alone could belong to
// another parent's list, so the slot must also hold this child before a repeated add is ignored.
void USceneComponent::AddAttachChild(USceneComponent* Child)
{
    if (AttachChildren.IsValidIndex(Child->AttachChildIndex) && AttachChildren[Child->AttachChildIndex] == Child)
    {
        return;
    }
    Child->AttachChildIndex = AttachChildren.Add(Child);
}

// Removes without a search by moving the last child into the gap, so sibling order is not
// preserved. For [A, B, C], removing A gives [C, B], with C's index set to 0 and A's to
// INDEX_NONE. A child that is not in this list is left untouched.
void USceneComponent::RemoveAttachChild(USceneComponent* Child)
{
    const int32 Index = Child->AttachChildIndex;
    if (!AttachChildren.IsValidIndex(Index) || AttachChildren[Index] != Child)
    {
        return;
    }
    AttachChildren.RemoveAtSwap(Index);
    if (Index < AttachChildren.Num() && AttachChildren[Index])
    {
        AttachChildren[Index]->AttachChildIndex = Index;
    }
    Child->AttachChildIndex = INDEX_NONE;
}

USceneComponent* USceneComponent::GetChildComponent(int32 ChildIndex) const
{
    return AttachChildren.IsValidIndex(ChildIndex) ? AttachChildren[ChildIndex].Get() : nullptr;
}

void USceneComponent::GetChildrenComponents(bool bIncludeAllDescendants, TArray<USceneComponent*>& Children) const
{
    Children.Reset();
    for (USceneComponent* Child : AttachChildren)
    {
        if (Child)
        {
            Children.Add(Child);
        }
    }
    if (bIncludeAllDescendants)
    {
        // Breadth-first walk that uses Children as its own queue: Num is read again on each pass,
        // so descendants appended here are visited in turn. It goes by index because Add can
        // reallocate the array. With A and B as children and A1 under A, the result is A, B, A1.
        for (int32 Index = 0; Index < Children.Num(); ++Index)
        {
            for (USceneComponent* Grandchild : Children[Index]->AttachChildren)
            {
                if (Grandchild)
                {
                    Children.Add(Grandchild);
                }
            }
        }
    }
}

bool USceneComponent::IsAttachedTo(const USceneComponent* Other) const
{
    for (const USceneComponent* Parent = AttachParent; Parent; Parent = Parent->AttachParent)
    {
        if (Parent == Other)
        {
            return true;
        }
    }
    return false;
}

// Recomputes the quaternion only when the rotator differs from the cached one, so code can assign
// RelativeRotation directly without invalidating anything. The returned reference points at the
// cache, and a later call after a rotation change alters what it shows.
const FQuat& USceneComponent::GetRelativeRotationQuat() const
{
    if (!(RotationCacheRotator == RelativeRotation))
    {
        RotationCacheRotator = RelativeRotation;
        RotationCacheQuat = RelativeRotation.Quaternion();
    }
    return RotationCacheQuat;
}

FTransform USceneComponent::GetRelativeTransform() const
{
    return FTransform(GetRelativeRotationQuat(), RelativeLocation, RelativeScale3D);
}

FTransform USceneComponent::GetParentTransform() const
{
    return AttachParent ? AttachParent->GetComponentTransform() : FTransform::Identity;
}

// Derives ComponentToWorld from the relative fields, then does the same for the subtree. The
// parent's transform must already be current, as it is read here and not recomputed.
void USceneComponent::UpdateComponentToWorld(ETeleportType Teleport)
{
    const FTransform Relative = GetRelativeTransform();
    if (!AttachParent)
    {
        ComponentToWorld = Relative;
    }
    else
    {
        const FTransform Parent = AttachParent->GetComponentTransform();
        // The left transform applies first, so the parent scales, rotates and moves the relative
        // values: relative X=25 under an unrotated parent at X=100 with scale 2 lands at 25 * 2 +
        // 100 = 150.
        FTransform World = Relative * Parent;
        // An absolute flag replaces just its own part of the composed transform with the relative
        // value, which then counts as a world value.
        if (bAbsoluteLocation)
        {
            World.SetTranslation(RelativeLocation);
        }
        if (bAbsoluteRotation)
        {
            World.SetRotation(GetRelativeRotationQuat());
        }
        if (bAbsoluteScale)
        {
            World.SetScale3D(RelativeScale3D);
        }
        ComponentToWorld = World;
    }
    // Runs once this component's transform is set but before the children are updated, so code in
    // the hook still finds their old transforms.
    OnUpdateTransform(Teleport);
    for (USceneComponent* Child : AttachChildren)
    {
        if (Child)
        {
            Child->UpdateComponentToWorld(Teleport);
        }
    }
}

void USceneComponent::OnUpdateTransform(ETeleportType Teleport)
{
}

void USceneComponent::SetRelativeTransformInternal(const FVector& NewLocation, const FRotator& NewRotation,
                                                   const FVector& NewScale)
{
    RelativeLocation = NewLocation;
    RelativeRotation = NewRotation;
    RelativeScale3D = NewScale;
    UpdateComponentToWorld();
}

// Moves to the current location plus Delta, with NewRotation in world space, and stores the result
// as relative values. It does no collision test: bSweep is not read, a supplied hit result is
// reset and the move goes the full way.
bool USceneComponent::MoveComponentImpl(const FVector& Delta, const FQuat& NewRotation, bool bSweep,
                                        FHitResult* OutHit, ETeleportType Teleport)
{
    if (OutHit)
    {
        *OutHit = FHitResult(1.0f);
    }
    const FVector NewWorldLocation = GetComponentLocation() + Delta;
    // Convert the world target into the relative frame, keeping scale.
    FVector NewRelLocation = NewWorldLocation;
    FQuat NewRelRotation = NewRotation;
    if (AttachParent)
    {
        const FTransform Parent = AttachParent->GetComponentTransform();
        // Undoes the parent's translation, rotation and scale. A target at X=150 under an
        // unrotated parent at X=100 with scale 2 becomes (150 - 100) / 2 = 25.
        if (!bAbsoluteLocation)
        {
            NewRelLocation = Parent.InverseTransformPosition(NewWorldLocation);
        }
        if (!bAbsoluteRotation)
        {
            // World rotation is parent * relative, so the parent's inverse goes on the left.
            NewRelRotation = Parent.GetRotation().Inverse() * NewRotation;
        }
    }
    RelativeLocation = NewRelLocation;
    RelativeRotation = NewRelRotation.Rotator();
    UpdateComponentToWorld(Teleport);
    return true;
}

bool USceneComponent::MoveToWorld(const FVector& NewWorldLocation, const FQuat& NewWorldRotation, bool bSweep,
                                  FHitResult* OutHit, ETeleportType Teleport)
{
    // The location travels as a delta that MoveComponentImpl adds back: going from X=100 to X=150
    // passes 50.
    return MoveComponentImpl(NewWorldLocation - GetComponentLocation(), NewWorldRotation, bSweep, OutHit, Teleport);
}

void USceneComponent::SetRelativeLocation(const FVector& NewLocation, bool bSweep, FHitResult* OutSweepHitResult,
                                          ETeleportType Teleport)
{
    SetRelativeLocationAndRotation(NewLocation, RelativeRotation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetRelativeRotation(const FRotator& NewRotation, bool bSweep, FHitResult* OutSweepHitResult,
                                          ETeleportType Teleport)
{
    SetRelativeLocationAndRotation(RelativeLocation, NewRotation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetRelativeRotation(const FQuat& NewRotation, bool bSweep, FHitResult* OutSweepHitResult,
                                          ETeleportType Teleport)
{
    SetRelativeLocationAndRotation(RelativeLocation, NewRotation.Rotator(), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetRelativeLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation,
                                                     bool bSweep, FHitResult* OutSweepHitResult,
                                                     ETeleportType Teleport)
{
    // Without a sweep the values are stored directly, which keeps the rotator exactly as passed
    // instead of taking it through world space and a quaternion.
    if (!bSweep)
    {
        if (OutSweepHitResult)
        {
            *OutSweepHitResult = FHitResult(1.0f);
        }
        RelativeLocation = NewLocation;
        RelativeRotation = NewRotation;
        UpdateComponentToWorld(Teleport);
        return;
    }
    // The move functions take world-space targets, so the relative values are converted here and
    // MoveComponentImpl converts them back.
    const FTransform Parent = GetParentTransform();
    const FVector WorldTarget = bAbsoluteLocation ? NewLocation : Parent.TransformPosition(NewLocation);
    const FQuat WorldRotation = bAbsoluteRotation ? NewRotation.Quaternion()
                                                  : Parent.GetRotation() * NewRotation.Quaternion();
    MoveToWorld(WorldTarget, WorldRotation, true, OutSweepHitResult, Teleport);
}

void USceneComponent::SetRelativeLocationAndRotation(const FVector& NewLocation, const FQuat& NewRotation,
                                                     bool bSweep, FHitResult* OutSweepHitResult,
                                                     ETeleportType Teleport)
{
    SetRelativeLocationAndRotation(NewLocation, NewRotation.Rotator(), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetRelativeScale3D(const FVector& NewScale3D)
{
    RelativeScale3D = NewScale3D;
    UpdateComponentToWorld();
}

void USceneComponent::SetRelativeTransform(const FTransform& NewTransform, bool bSweep,
                                           FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
    // The scale is stored without an update of its own and relies on the call below to refresh the
    // world transform.
    RelativeScale3D = NewTransform.GetScale3D();
    SetRelativeLocationAndRotation(NewTransform.GetTranslation(), NewTransform.Rotator(), bSweep, OutSweepHitResult,
                                   Teleport);
}

void USceneComponent::AddRelativeLocation(const FVector& DeltaLocation, bool bSweep, FHitResult* OutSweepHitResult,
                                          ETeleportType Teleport)
{
    SetRelativeLocation(RelativeLocation + DeltaLocation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::AddRelativeRotation(const FRotator& DeltaRotation, bool bSweep, FHitResult* OutSweepHitResult,
                                          ETeleportType Teleport)
{
    // The right-hand quaternion applies first, so the delta turns the component about the parent's
    // axes; AddLocalRotation multiplies the other way round to turn it about its own.
    const FQuat NewRotation = DeltaRotation.Quaternion() * GetRelativeRotationQuat();
    SetRelativeRotation(NewRotation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::AddLocalOffset(const FVector& DeltaLocation, bool bSweep, FHitResult* OutSweepHitResult,
                                     ETeleportType Teleport)
{
    // Turns the offset from the component's own axes into the parent's frame: with a relative yaw
    // of 90 degrees, (10, 0, 0) becomes (0, 10, 0). The relative scale is not applied to it.
    const FVector RelativeDelta = GetRelativeRotationQuat().RotateVector(DeltaLocation);
    SetRelativeLocation(RelativeLocation + RelativeDelta, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::AddLocalRotation(const FRotator& DeltaRotation, bool bSweep, FHitResult* OutSweepHitResult,
                                       ETeleportType Teleport)
{
    const FQuat NewRotation = GetRelativeRotationQuat() * DeltaRotation.Quaternion();
    SetRelativeRotation(NewRotation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::AddWorldOffset(const FVector& DeltaLocation, bool bSweep, FHitResult* OutSweepHitResult,
                                     ETeleportType Teleport)
{
    MoveComponentImpl(DeltaLocation, GetComponentQuat(), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::AddWorldRotation(const FRotator& DeltaRotation, bool bSweep, FHitResult* OutSweepHitResult,
                                       ETeleportType Teleport)
{
    SetWorldRotation(DeltaRotation.Quaternion() * GetComponentQuat(), bSweep, OutSweepHitResult, Teleport);
}

FVector USceneComponent::GetForwardVector() const
{
    return ComponentToWorld.GetUnitAxis(EAxis::X);
}

FVector USceneComponent::GetRightVector() const
{
    return ComponentToWorld.GetUnitAxis(EAxis::Y);
}

FVector USceneComponent::GetUpVector() const
{
    return ComponentToWorld.GetUnitAxis(EAxis::Z);
}

void USceneComponent::SetWorldLocation(const FVector& NewLocation, bool bSweep, FHitResult* OutSweepHitResult,
                                       ETeleportType Teleport)
{
    MoveToWorld(NewLocation, GetComponentQuat(), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldRotation(const FRotator& NewRotation, bool bSweep, FHitResult* OutSweepHitResult,
                                       ETeleportType Teleport)
{
    SetWorldRotation(NewRotation.Quaternion(), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldRotation(const FQuat& NewRotation, bool bSweep, FHitResult* OutSweepHitResult,
                                       ETeleportType Teleport)
{
    // Only a sweep takes the full move path; otherwise the relative location is left alone and
    // picks up no rounding from a trip through world space.
    if (bSweep)
    {
        MoveToWorld(GetComponentLocation(), NewRotation, bSweep, OutSweepHitResult, Teleport);
        return;
    }
    if (OutSweepHitResult)
    {
        *OutSweepHitResult = FHitResult(1.0f);
    }
    FQuat NewRelRotation = NewRotation;
    if (AttachParent && !bAbsoluteRotation)
    {
        NewRelRotation = AttachParent->GetComponentQuat().Inverse() * NewRotation;
    }
    RelativeRotation = NewRelRotation.Rotator();
    UpdateComponentToWorld(Teleport);
}

void USceneComponent::SetWorldScale3D(const FVector& NewScale)
{
    FVector NewRelScale = NewScale;
    if (AttachParent && !bAbsoluteScale)
    {
        const FVector ParentScale = AttachParent->GetComponentScale();
        // World scale is treated as the per-axis product of parent and relative scale: for a
        // wanted 6 under a parent scale of 2, 3 is stored. A zero parent axis cannot be divided
        // out, so the relative scale becomes 0 there instead of infinity or NaN.
        NewRelScale = FVector(ParentScale.X != 0.0 ? NewScale.X / ParentScale.X : 0.0,
                              ParentScale.Y != 0.0 ? NewScale.Y / ParentScale.Y : 0.0,
                              ParentScale.Z != 0.0 ? NewScale.Z / ParentScale.Z : 0.0);
    }
    SetRelativeScale3D(NewRelScale);
}

void USceneComponent::SetWorldTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult,
                                        ETeleportType Teleport)
{
    SetWorldScale3D(NewTransform.GetScale3D());
    SetWorldLocationAndRotation(NewTransform.GetTranslation(), NewTransform.GetRotation(), bSweep, OutSweepHitResult,
                                Teleport);
}

void USceneComponent::SetWorldLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation,
                                                  bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
    SetWorldLocationAndRotation(NewLocation, NewRotation.Quaternion(), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldLocationAndRotation(const FVector& NewLocation, const FQuat& NewRotation, bool bSweep,
                                                  FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
    MoveToWorld(NewLocation, NewRotation, bSweep, OutSweepHitResult, Teleport);
}

// RelativeLocation is not converted, only read differently, so an attached component can jump:
// relative X=50 under a plain parent at X=100 goes from world 150 to 50 when the flag is set.
void USceneComponent::SetUsingAbsoluteLocation(bool bInAbsolute)
{
    bAbsoluteLocation = bInAbsolute;
    UpdateComponentToWorld();
}

void USceneComponent::SetUsingAbsoluteRotation(bool bInAbsolute)
{
    bAbsoluteRotation = bInAbsolute;
    UpdateComponentToWorld();
}

void USceneComponent::SetUsingAbsoluteScale(bool bInAbsolute)
{
    bAbsoluteScale = bInAbsolute;
    UpdateComponentToWorld();
}

// The hook fires only on a change, but the recursion runs regardless, so children whose flag
// differs from this component's are still brought into line.
void USceneComponent::SetVisibility(bool bNewVisibility, bool bPropagateToChildren)
{
    if (bVisible != bNewVisibility)
    {
        bVisible = bNewVisibility;
        OnVisibilityChanged();
    }
    if (bPropagateToChildren)
    {
        for (USceneComponent* Child : AttachChildren)
        {
            if (Child)
            {
                Child->SetVisibility(bNewVisibility, true);
            }
        }
    }
}

void USceneComponent::SetHiddenInGame(bool bNewHidden, bool bPropagateToChildren)
{
    if (bHiddenInGame != bNewHidden)
    {
        bHiddenInGame = bNewHidden;
        OnVisibilityChanged();
    }
    if (bPropagateToChildren)
    {
        for (USceneComponent* Child : AttachChildren)
        {
            if (Child)
            {
                Child->SetHiddenInGame(bNewHidden, true);
            }
        }
    }
}

bool USceneComponent::IsVisible() const
{
    // Looks only at this component's own flags; a parent's state counts only if it was passed down
    // through bPropagateToChildren.
    return bVisible && !bHiddenInGame;
}

void USceneComponent::OnRegister()
{
    Super::OnRegister();
    // SetupAttachment skips the update while a component is unregistered, so its world transform
    // is brought up to date here.
    UpdateComponentToWorld();
}

void USceneComponent::OnUnregister()
{
    Super::OnUnregister();
}

void USceneComponent::OnComponentDestroyed(bool bDestroyingHierarchy)
{
    Super::OnComponentDestroyed(bDestroyingHierarchy);
    // Children of a destroyed component move to its parent, keeping their world transform.
    USceneComponent* NewParent = AttachParent;
    // Iterate over a copy, since each reattach or detach removes the child from AttachChildren and
    // would disturb the loop.
    const TArray<TObjectPtr<USceneComponent>> Children = AttachChildren;
    for (USceneComponent* Child : Children)
    {
        if (!Child)
        {
            continue;
        }
        if (NewParent)
        {
            Child->AttachToComponent(NewParent, FAttachmentTransformRules::KeepWorldTransform);
        }
        else
        {
            Child->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
        }
    }
    if (AttachParent)
    {
        AttachParent->RemoveAttachChild(this);
        AttachParent = nullptr;
    }
}
