/*
 * Carries an actor from spawning through play to destruction, and answers questions about its
 * place in the world. The actor stores no transform: getters and setters forward to RootComponent
 * and have a fallback for an actor without one. FinishSpawning picks and places the root,
 * registers the components, runs the construction hooks and may start play. DispatchBeginPlay and
 * DispatchEndPlay guard the virtual BeginPlay and EndPlay, so that each is dispatched at most
 * once. OwnedComponents is the list that play, ticking, registration, visibility and collision all
 * walk, and each entry's OwnedComponentIndex has to match its slot.
 */
#include "GameFramework/Actor.h"
#include "Components/ActorComponent.h"
#include "Components/PrimitiveComponent.h"
#include "Components/SceneComponent.h"
#include "Engine/World.h"
#include "GameFramework/Pawn.h"
#include "Engine/GameInstance.h"
#include "TimerManager.h"

AActor::AActor()
{
    // Ticking is opt-in: TickActorAndComponents tests bCanEverTick before the enabled state, so
    // enabling the tick has no effect while this stays false.
    PrimaryActorTick.bCanEverTick = false;
    PrimaryActorTick.bStartWithTickEnabled = true;
}

// Passes begin play on to the components registered so far. One registered later is started by
// RegisterComponent instead, because the actor already plays by then. An override that leaves out
// the call to this version leaves its registered components unstarted.
void AActor::BeginPlay()
{
    for (UActorComponent* Component : OwnedComponents)
    {
        // DispatchBeginPlay sets the actor's flag before this loop runs, so a component registered
        // meanwhile may have started itself; HasBegunPlay skips it.
        if (IsValid(Component) && Component->IsRegistered() && !Component->HasBegunPlay())
        {
            Component->DispatchBeginPlay();
        }
    }
}

void AActor::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    for (UActorComponent* Component : OwnedComponents)
    {
        // Registration is not tested here: a component that began play and was unregistered since
        // still gets its end play.
        if (Component && Component->HasBegunPlay())
        {
            Component->DispatchEndPlay(EndPlayReason);
        }
    }
}

void AActor::Tick(float DeltaSeconds)
{
}

void AActor::Destroyed()
{
    // DispatchEndPlay drops this call if play never began or has already ended.
    DispatchEndPlay(EEndPlayReason::Destroyed);
}

void AActor::PostInitializeComponents()
{
}

void AActor::PostActorCreated()
{
}

void AActor::OnConstruction(const FTransform& Transform)
{
}

FVector AActor::GetVelocity() const
{
    return RootComponent ? RootComponent->GetComponentVelocity() : FVector::ZeroVector;
}

UWorld* AActor::GetWorld() const
{
    return OwningWorld;
}

UGameInstance* AActor::GetGameInstance() const
{
    return OwningWorld ? OwningWorld->GetGameInstance() : nullptr;
}

AController* AActor::GetInstigatorController() const
{
    return Instigator ? Instigator->GetController() : nullptr;
}

// The actor's location is the root's world location. Without a root the result is the origin, so a
// caller can't tell a rootless actor from one that stands there.
FVector AActor::GetActorLocation() const
{
    return RootComponent ? RootComponent->GetComponentLocation() : FVector::ZeroVector;
}

FRotator AActor::GetActorRotation() const
{
    return RootComponent ? RootComponent->GetComponentRotation() : FRotator::ZeroRotator;
}

FQuat AActor::GetActorQuat() const
{
    return RootComponent ? RootComponent->GetComponentQuat() : FQuat::Identity;
}

FVector AActor::GetActorScale3D() const
{
    // The fallback is one on each axis, not zero, so multiplying by it leaves sizes unchanged.
    return RootComponent ? RootComponent->GetComponentScale() : FVector::OneVector;
}

FVector AActor::GetActorRelativeScale3D() const
{
    return RootComponent ? RootComponent->GetRelativeScale3D() : FVector::OneVector;
}

FTransform AActor::GetActorTransform() const
{
    return RootComponent ? RootComponent->GetComponentTransform() : FTransform::Identity;
}

const FTransform& AActor::GetTransform() const
{
    return RootComponent ? RootComponent->GetComponentTransform() : FTransform::Identity;
}

// The three direction getters fall back to the world axes, which match the identity rotation
// returned by GetActorQuat in the same case.
FVector AActor::GetActorForwardVector() const
{
    return RootComponent ? RootComponent->GetForwardVector() : FVector::ForwardVector;
}

FVector AActor::GetActorRightVector() const
{
    return RootComponent ? RootComponent->GetRightVector() : FVector::RightVector;
}

FVector AActor::GetActorUpVector() const
{
    return RootComponent ? RootComponent->GetUpVector() : FVector::UpVector;
}

bool AActor::SetActorLocation(const FVector& NewLocation, bool bSweep, FHitResult* OutSweepHitResult,
                              ETeleportType Teleport)
{
    if (!RootComponent)
    {
        // Clears what an earlier call may have left in the caller's struct, so that no old hit is
        // read as the result of this move.
        if (OutSweepHitResult)
        {
            *OutSweepHitResult = FHitResult();
        }
        return false;
    }
    const FVector Delta = NewLocation - GetActorLocation();
    RootComponent->AddWorldOffset(Delta, bSweep, OutSweepHitResult, Teleport);
    // False needs all of these: a sweep, a hit struct to look at, a blocking hit, and an end
    // position away from the target. A move from X 0 to X 100 that is blocked at X 60 leaves a
    // difference of 40 and gives false. Without OutSweepHitResult a blocked sweep still returns
    // true.
    return !bSweep || !OutSweepHitResult || !OutSweepHitResult->bBlockingHit ||
           (GetActorLocation() - NewLocation).IsNearlyZero();
}

bool AActor::SetActorRotation(const FRotator& NewRotation, ETeleportType Teleport)
{
    if (!RootComponent)
    {
        return false;
    }
    // The rotation is set without a sweep, so true means only that there was a root to turn.
    RootComponent->SetWorldRotation(NewRotation, false, nullptr, Teleport);
    return true;
}

bool AActor::SetActorRotation(const FQuat& NewRotation, ETeleportType Teleport)
{
    if (!RootComponent)
    {
        return false;
    }
    RootComponent->SetWorldRotation(NewRotation, false, nullptr, Teleport);
    return true;
}

bool AActor::SetActorLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation, bool bSweep,
                                         FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
    // Converting here keeps the actual move in the quaternion overload alone.
    return SetActorLocationAndRotation(NewLocation, NewRotation.Quaternion(), bSweep, OutSweepHitResult, Teleport);
}

bool AActor::SetActorLocationAndRotation(const FVector& NewLocation, const FQuat& NewRotation, bool bSweep,
                                         FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
    if (!RootComponent)
    {
        return false;
    }
    RootComponent->SetWorldLocationAndRotation(NewLocation, NewRotation, bSweep, OutSweepHitResult, Teleport);
    // True says that a root was there to move. Whether a sweep was blocked has to be read from
    // OutSweepHitResult, unlike in SetActorLocation.
    return true;
}

bool AActor::SetActorTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult,
                               ETeleportType Teleport)
{
    if (!RootComponent)
    {
        return false;
    }
    RootComponent->SetWorldTransform(NewTransform, bSweep, OutSweepHitResult, Teleport);
    return true;
}

void AActor::SetActorScale3D(const FVector& NewScale3D)
{
    if (RootComponent)
    {
        RootComponent->SetWorldScale3D(NewScale3D);
    }
}

void AActor::SetActorRelativeScale3D(const FVector& NewRelativeScale)
{
    if (RootComponent)
    {
        RootComponent->SetRelativeScale3D(NewRelativeScale);
    }
}

void AActor::AddActorWorldOffset(const FVector& DeltaLocation, bool bSweep, FHitResult* OutSweepHitResult,
                                 ETeleportType Teleport)
{
    if (RootComponent)
    {
        RootComponent->AddWorldOffset(DeltaLocation, bSweep, OutSweepHitResult, Teleport);
    }
    else if (OutSweepHitResult)
    {
        *OutSweepHitResult = FHitResult();
    }
}

void AActor::AddActorWorldRotation(const FRotator& DeltaRotation, bool bSweep, FHitResult* OutSweepHitResult,
                                   ETeleportType Teleport)
{
    AddActorWorldRotation(DeltaRotation.Quaternion(), bSweep, OutSweepHitResult, Teleport);
}

void AActor::AddActorWorldRotation(const FQuat& DeltaRotation, bool bSweep, FHitResult* OutSweepHitResult,
                                   ETeleportType Teleport)
{
    if (RootComponent)
    {
        // The delta stands on the left, so it is applied after the current rotation and about the
        // world axes. For an actor yawed by 90 degrees, a roll delta turns it about world X,
        // although its own forward axis now lies along world Y. Swapping the factors would turn it
        // about its own axes, as AddActorLocalRotation does.
        RootComponent->SetWorldRotation(DeltaRotation * RootComponent->GetComponentQuat(), bSweep, OutSweepHitResult,
                                        Teleport);
    }
}

void AActor::AddActorLocalOffset(const FVector& DeltaLocation, bool bSweep, FHitResult* OutSweepHitResult,
                                 ETeleportType Teleport)
{
    if (RootComponent)
    {
        RootComponent->AddLocalOffset(DeltaLocation, bSweep, OutSweepHitResult, Teleport);
    }
}

void AActor::AddActorLocalRotation(const FRotator& DeltaRotation, bool bSweep, FHitResult* OutSweepHitResult,
                                   ETeleportType Teleport)
{
    if (RootComponent)
    {
        RootComponent->AddLocalRotation(DeltaRotation, bSweep, OutSweepHitResult, Teleport);
    }
}

// Moves the actor without a sweep, after looking for room at the destination. The search is
// skipped with bNoCheck or when the actor's collision is off. With bIsATest the answer is worked
// out in the same way but nothing moves.
bool AActor::TeleportTo(const FVector& DestLocation, const FRotator& DestRotation, bool bIsATest, bool bNoCheck)
{
    if (!RootComponent || !OwningWorld)
    {
        return false;
    }
    // A copy, because FindTeleportSpot may change it; the actor can therefore end up beside
    // DestLocation rather than exactly on it.
    FVector Location = DestLocation;
    if (!bNoCheck && GetActorEnableCollision() && !OwningWorld->FindTeleportSpot(this, Location, DestRotation))
    {
        return false;
    }
    if (!bIsATest)
    {
        RootComponent->SetWorldLocationAndRotation(Location, DestRotation.Quaternion(), false, nullptr,
                                                   ETeleportType::TeleportPhysics);
    }
    return true;
}

FTimerManager& AActor::GetWorldTimerManager() const
{
    // A reference can't express a missing timer manager, so the actor must be in a world before
    // this is called.
    check(OwningWorld);
    return OwningWorld->GetTimerManager();
}

// A null actor gives 0, the same as an actor at the same spot, so callers that compare against a
// range should test for null first. The squared and horizontal versions do the same.
float AActor::GetDistanceTo(const AActor* OtherActor) const
{
    return OtherActor ? float(FVector::Dist(GetActorLocation(), OtherActor->GetActorLocation())) : 0.0f;
}

float AActor::GetSquaredDistanceTo(const AActor* OtherActor) const
{
    return OtherActor ? float(FVector::DistSquared(GetActorLocation(), OtherActor->GetActorLocation())) : 0.0f;
}

float AActor::GetHorizontalDistanceTo(const AActor* OtherActor) const
{
    // Height is ignored: from (0, 0, 0) to (3, 4, 100) the result is 5, where GetDistanceTo gives
    // about 100.1.
    return OtherActor ? float(FVector::Dist2D(GetActorLocation(), OtherActor->GetActorLocation())) : 0.0f;
}

// Refuses a component that belongs to another actor. Null is accepted and leaves the actor without
// a root. Only the pointer changes: the previous root stays in OwnedComponents and keeps its
// attachments.
bool AActor::SetRootComponent(USceneComponent* NewRootComponent)
{
    if (NewRootComponent && NewRootComponent->GetOwner() != this)
    {
        return false;
    }
    RootComponent = NewRootComponent;
    return true;
}

// Returns the first match in list order. RemoveOwnedComponent reorders the list, so with several
// components of one class the answer can change after a removal.
UActorComponent* AActor::FindComponentByClass(const UClass* ComponentClass) const
{
    for (UActorComponent* Component : OwnedComponents)
    {
        if (Component && Component->IsA(ComponentClass))
        {
            return Component;
        }
    }
    return nullptr;
}

void AActor::AddInstanceComponent(UActorComponent* Component)
{
    AddOwnedComponent(Component);
}

void AActor::AddOwnedComponent(UActorComponent* Component)
{
    if (!Component)
    {
        return;
    }
    const int32 Index = Component->OwnedComponentIndex;
    // The stored index counts only if that slot really holds this component. The check makes a
    // second add do nothing, which matters because both the component's constructor and
    // RegisterComponent call this.
    if (OwnedComponents.IsValidIndex(Index) && OwnedComponents[Index] == Component)
    {
        return;
    }
    Component->OwnedComponentIndex = OwnedComponents.Add(Component);
}

void AActor::RemoveOwnedComponent(UActorComponent* Component)
{
    if (!Component)
    {
        return;
    }
    const int32 Index = Component->OwnedComponentIndex;
    if (!OwnedComponents.IsValidIndex(Index) || OwnedComponents[Index] != Component)
    {
        return;
    }
    // Removes in constant time by moving the last entry into the gap. Taking B out of [A, B, C, D]
    // gives [A, D, C], so D's index has to change from 3 to 1 below. Taking D out instead leaves
    // three entries, index 3 is past the end, and there is nothing to correct.
    OwnedComponents.RemoveAtSwap(Index);
    if (Index < OwnedComponents.Num() && OwnedComponents[Index])
    {
        OwnedComponents[Index]->OwnedComponentIndex = Index;
    }
    Component->OwnedComponentIndex = INDEX_NONE;
}

void AActor::SetActorHiddenInGame(bool bNewHidden)
{
    if (bHidden == bNewHidden)
    {
        return;
    }
    // Changed before the loop, so a component that looks at the flag while it is being marked sees
    // the new value.
    bHidden = bNewHidden;
    for (UActorComponent* Component : OwnedComponents)
    {
        if (Component)
        {
            Component->MarkRenderStateDirty();
        }
    }
}

void AActor::SetActorEnableCollision(bool bNewActorEnableCollision)
{
    if (bActorEnableCollision == bNewActorEnableCollision)
    {
        return;
    }
    // Stored first, so that anything UpdateCollisionSettings reads from the actor is already the
    // new state. Components that are not primitives are passed over by the cast.
    bActorEnableCollision = bNewActorEnableCollision;
    for (UActorComponent* Component : OwnedComponents)
    {
        if (UPrimitiveComponent* Primitive = Cast<UPrimitiveComponent>(Component))
        {
            Primitive->UpdateCollisionSettings();
        }
    }
}

void AActor::SetActorTickEnabled(bool bEnabled)
{
    PrimaryActorTick.SetTickFunctionEnable(bEnabled);
}

bool AActor::IsActorTickEnabled() const
{
    return PrimaryActorTick.IsTickFunctionEnabled();
}

void AActor::SetLifeSpan(float InLifespan)
{
    InitialLifeSpan = InLifespan;
    // Minus one stands for no limit, and GetLifeSpan reports it as 0. SetLifeSpan(5) therefore
    // reads back as 5, while SetLifeSpan(0) and SetLifeSpan(-3) both read back as 0.
    // InitialLifeSpan keeps the value as given, because FinishSpawning starts the count from it
    // again.
    LifeSpanRemaining = InLifespan > 0.0f ? InLifespan : -1.0f;
}

float AActor::GetLifeSpan() const
{
    return LifeSpanRemaining > 0.0f ? LifeSpanRemaining : 0.0f;
}

// Returns true for an actor already being destroyed, so repeated calls do no further work. The
// world, if there is one, carries out the destruction and decides the result. Without a world the
// actor is only marked, and no end play is sent from here.
bool AActor::Destroy(bool bNetForce, bool bShouldModifyLevel)
{
    if (bActorIsBeingDestroyed)
    {
        return true;
    }
    if (OwningWorld)
    {
        return OwningWorld->DestroyActor(this, bNetForce, bShouldModifyLevel);
    }
    MarkDestroyed();
    return true;
}

void AActor::MarkDestroyed()
{
    // DispatchBeginPlay tests this flag, so a marked actor can no longer start playing.
    // MarkAsGarbage then makes IsValid fail for it.
    bActorIsBeingDestroyed = true;
    MarkAsGarbage();
}

void AActor::AttachToActor(AActor* ParentActor, const FAttachmentTransformRules& AttachmentRules, FName SocketName)
{
    // Attachment joins root to root; if either actor lacks one, the call does nothing and reports
    // nothing.
    if (RootComponent && ParentActor && ParentActor->GetRootComponent())
    {
        RootComponent->AttachToComponent(ParentActor->GetRootComponent(), AttachmentRules, SocketName);
    }
}

void AActor::AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules,
                               FName SocketName)
{
    if (RootComponent && Parent)
    {
        RootComponent->AttachToComponent(Parent, AttachmentRules, SocketName);
    }
}

void AActor::DetachFromActor(const FDetachmentTransformRules& DetachmentRules)
{
    if (RootComponent)
    {
        RootComponent->DetachFromComponent(DetachmentRules);
    }
}

AActor* AActor::GetAttachParentActor() const
{
    if (RootComponent && RootComponent->GetAttachParent())
    {
        return RootComponent->GetAttachParent()->GetOwner();
    }
    return nullptr;
}

void AActor::DispatchBeginPlay()
{
    if (bActorHasBegunPlay || bActorIsBeingDestroyed)
    {
        return;
    }
    // Set before BeginPlay runs, so that a nested dispatch returns at once and components
    // registered inside BeginPlay start immediately.
    bActorHasBegunPlay = true;
    BeginPlay();
}

void AActor::DispatchEndPlay(EEndPlayReason::Type Reason)
{
    // The end has its own flag because bActorHasBegunPlay stays true after play ends. Together
    // they allow one begin and one end, in that order, and no restart.
    if (bEndPlayDispatched || !bActorHasBegunPlay)
    {
        return;
    }
    bEndPlayDispatched = true;
    EndPlay(Reason);
}

// Ticks the actor first and then its components, all with the same dilated time: a frame of 0.02 s
// at a CustomTimeDilation of 0.5 passes on 0.01 s. While paused, only tick functions with
// bTickEvenWhenPaused run.
void AActor::TickActorAndComponents(float DeltaSeconds, bool bPausedTick)
{
    const float ActorDelta = DeltaSeconds * CustomTimeDilation;
    if (PrimaryActorTick.bCanEverTick && PrimaryActorTick.IsTickFunctionEnabled() &&
        (!bPausedTick || PrimaryActorTick.bTickEvenWhenPaused))
    {
        bool bDue = true;
        if (PrimaryActorTick.TickInterval > 0.0f)
        {
            PrimaryActorTick.IntervalRemaining -= ActorDelta;
            bDue = PrimaryActorTick.IntervalRemaining <= 0.0f;
            if (bDue)
            {
                // Adding the interval, rather than resetting to it, carries the overshoot into the
                // next wait and keeps the average rate. With an interval of 0.1, 0.02 remaining
                // and a step of 0.05, the value drops to -0.03, the actor ticks, and 0.07 remains.
                // However long the frame, there is at most one tick in it.
                PrimaryActorTick.IntervalRemaining += PrimaryActorTick.TickInterval;
            }
        }
        if (bDue)
        {
            Tick(ActorDelta);
        }
    }
    // Index loop: a tick may add components.
    for (int32 Index = 0; Index < OwnedComponents.Num(); ++Index)
    {
        UActorComponent* Component = OwnedComponents[Index];
        // Tested at each step, since an earlier tick in this frame may have destroyed or
        // unregistered the component.
        if (!IsValid(Component) || !Component->IsRegistered())
        {
            continue;
        }
        FActorComponentTickFunction& TickFunction = Component->PrimaryComponentTick;
        if (TickFunction.bCanEverTick && TickFunction.IsTickFunctionEnabled() &&
            (!bPausedTick || TickFunction.bTickEvenWhenPaused))
        {
            Component->TickComponent(ActorDelta, bPausedTick ? LEVELTICK_PauseTick : LEVELTICK_All, &TickFunction);
        }
    }
}

void AActor::RegisterAllComponents()
{
    // The count is read again on each pass, so components that are added while others register are
    // registered too.
    for (int32 Index = 0; Index < OwnedComponents.Num(); ++Index)
    {
        UActorComponent* Component = OwnedComponents[Index];
        if (IsValid(Component) && !Component->IsRegistered())
        {
            Component->RegisterComponent();
        }
    }
}

void AActor::UnregisterAllComponents()
{
    // Walks backwards: if unregistering removes the current entry, the one swapped into its slot
    // has already been visited, and none is skipped.
    for (int32 Index = OwnedComponents.Num() - 1; Index >= 0; --Index)
    {
        UActorComponent* Component = OwnedComponents[Index];
        if (Component && Component->IsRegistered())
        {
            Component->UnregisterComponent();
        }
    }
}

// Completes a spawn, once per actor. The order matters: the root is placed before registration so
// that components register at their final position, and the hooks run after it so that they find
// registered components.
void AActor::FinishSpawning(const FTransform& SpawnTransform, bool bIsDefaultTransform)
{
    if (bActorInitialized)
    {
        return;
    }
    if (!RootComponent)
    {
        for (UActorComponent* Component : OwnedComponents)
        {
            USceneComponent* Scene = Cast<USceneComponent>(Component);
            // Without a chosen root, the first scene component that is not attached to anything
            // takes the role.
            if (Scene && !Scene->GetAttachParent())
            {
                RootComponent = Scene;
                break;
            }
        }
    }
    if (RootComponent)
    {
        FTransform RootTransform = SpawnTransform;
        // The root's own scale is kept and multiplied: a root scale of 2 spawned with a scale of 3
        // ends at 6. Using the spawn scale alone would lose the scale set on the component.
        RootTransform.SetScale3D(RootComponent->GetRelativeScale3D() * SpawnTransform.GetScale3D());
        if (OwningWorld && SpawnCollisionHandlingMethod != ESpawnActorCollisionHandlingMethod::AlwaysSpawn &&
            SpawnCollisionHandlingMethod != ESpawnActorCollisionHandlingMethod::Undefined)
        {
            FVector Location = RootTransform.GetLocation();
            // Location is both input and output here. The two adjusting methods take over the
            // changed spot; the remaining one keeps the requested location and uses just the yes
            // or no.
            const bool bFree = OwningWorld->FindTeleportSpot(this, Location, RootTransform.Rotator());
            const bool bMayAdjust =
                SpawnCollisionHandlingMethod == ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn ||
                SpawnCollisionHandlingMethod ==
                    ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButDontSpawnIfColliding;
            if (bMayAdjust)
            {
                RootTransform.SetLocation(Location);
            }
            // AdjustIfPossibleButAlwaysSpawn goes on even when no free spot was found. The other
            // methods give the actor up before registration, so none of the hooks run and
            // bActorInitialized stays false.
            if (!bFree && SpawnCollisionHandlingMethod !=
                              ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn)
            {
                Destroy();
                return;
            }
        }
        RootComponent->SetWorldTransform(RootTransform);
    }
    RegisterAllComponents();
    PostActorCreated();
    OnConstruction(SpawnTransform);
    PostInitializeComponents();
    bActorInitialized = true;
    if (InitialLifeSpan > 0.0f)
    {
        LifeSpanRemaining = InitialLifeSpan;
    }
    // In a world that already plays the actor starts at once. Otherwise DispatchBeginPlay has to
    // be called when play starts.
    if (OwningWorld && OwningWorld->HasBegunPlay())
    {
        DispatchBeginPlay();
    }
}
