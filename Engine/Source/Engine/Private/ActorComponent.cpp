/*
 * Takes a component through registration, activation, play and destruction, with flags that make
 * repeated register, play and destroy calls return early. The owner is the nearest actor in the
 * outer chain, and the component enters itself in that actor's list. Registering can lead straight
 * on to activation and begin play. DestroyComponent goes the other way: end play, unregister, the
 * destroy hook, then removal from the owner.
 */
#include "Components/ActorComponent.h"
#include "GameFramework/Actor.h"
#include "Engine/World.h"

UActorComponent::UActorComponent()
{
    PrimaryComponentTick.bCanEverTick = false;
    if (AActor* OwnerActor = GetTypedOuter<AActor>())
    {
        OwnerActor->AddOwnedComponent(this);
    }
}

void UActorComponent::BeginPlay()
{
}

void UActorComponent::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
}

void UActorComponent::TickComponent(float DeltaTime, ELevelTick TickType,
                                    FActorComponentTickFunction* ThisTickFunction)
{
}

void UActorComponent::OnRegister()
{
}

void UActorComponent::OnUnregister()
{
}

void UActorComponent::OnComponentDestroyed(bool bDestroyingHierarchy)
{
}

void UActorComponent::Activate(bool bReset)
{
    bIsActive = true;
}

void UActorComponent::Deactivate()
{
    bIsActive = false;
}

void UActorComponent::SetActive(bool bNewActive, bool bReset)
{
    if (bNewActive)
    {
        Activate(bReset);
    }
    else
    {
        Deactivate();
    }
}

UWorld* UActorComponent::GetWorld() const
{
    const AActor* OwnerActor = GetOwner();
    return OwnerActor ? OwnerActor->GetWorld() : nullptr;
}

AActor* UActorComponent::GetOwner() const
{
    return GetTypedOuter<AActor>();
}

void UActorComponent::RegisterComponent()
{
    if (bRegistered || bIsBeingDestroyed)
    {
        return;
    }
    AActor* OwnerActor = GetOwner();
    if (OwnerActor)
    {
        // Has no effect if the constructor's entry still stands.
        OwnerActor->AddOwnedComponent(this);
    }
    // Set before OnRegister and cleared after OnUnregister, so the component counts as registered
    // inside both hooks.
    bRegistered = true;
    OnRegister();
    if (bAutoActivate && !bIsActive)
    {
        Activate();
    }
    // A component registered on an actor that already plays begins play at once.
    if (OwnerActor && OwnerActor->HasActorBegunPlay() && !bHasBegunPlay)
    {
        DispatchBeginPlay();
    }
}

void UActorComponent::UnregisterComponent()
{
    if (!bRegistered)
    {
        return;
    }
    OnUnregister();
    bRegistered = false;
}

void UActorComponent::DestroyComponent(bool bPromoteChildren)
{
    if (bIsBeingDestroyed)
    {
        return;
    }
    // Set first, so a hook that calls DestroyComponent again returns at once and RegisterComponent
    // refuses from now on.
    bIsBeingDestroyed = true;
    if (bHasBegunPlay)
    {
        DispatchEndPlay(EEndPlayReason::Destroyed);
    }
    UnregisterComponent();
    OnComponentDestroyed(false);
    if (AActor* OwnerActor = GetOwner())
    {
        OwnerActor->RemoveOwnedComponent(this);
    }
    MarkAsGarbage();
}

void UActorComponent::DispatchBeginPlay()
{
    if (bHasBegunPlay)
    {
        return;
    }
    bHasBegunPlay = true;
    BeginPlay();
}

void UActorComponent::DispatchEndPlay(EEndPlayReason::Type Reason)
{
    if (!bHasBegunPlay)
    {
        return;
    }
    // Cleared, unlike the actor's flag, so the component can begin play again later.
    bHasBegunPlay = false;
    EndPlay(Reason);
}
