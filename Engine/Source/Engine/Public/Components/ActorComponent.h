/*
 * Defines the life of an actor's component: registration with a world, begin and end of play,
 * activation, ticking and destruction. Subclasses override the virtual hooks, while callers use
 * the non-virtual entry points such as RegisterComponent, DestroyComponent and SetActive. Progress
 * is recorded in protected flags that outsiders can read through getters.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Engine/EngineTypes.h"
#include "Engine/EngineBaseTypes.h"
#include "ActorComponent.generated.h"

class AActor;
class UWorld;

// A piece of an actor. Components whose outer chain reaches an actor are released with it.
UCLASS()
class ENGINE_API UActorComponent : public UObject
{
    GENERATED_BODY()

public:
    UActorComponent();

    FActorComponentTickFunction PrimaryComponentTick;
    TArray<FName> ComponentTags;
    uint8 bAutoActivate : 1 = true;

    virtual void BeginPlay();
    virtual void EndPlay(const EEndPlayReason::Type EndPlayReason);
    virtual void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction);
    virtual void OnRegister();
    virtual void OnUnregister();
    virtual void OnComponentDestroyed(bool bDestroyingHierarchy);
    virtual void Activate(bool bReset = false);
    virtual void Deactivate();

    UWorld* GetWorld() const override;
    AActor* GetOwner() const;
    // Gives null when the owner is not a T as well as when there is no owner, so check the result
    // before use.
    template <typename T>
    T* GetOwner() const { return Cast<T>(GetOwner()); }

    // Adds the component to its world's scene, collision and tick lists.
    void RegisterComponent();
    void UnregisterComponent();
    bool IsRegistered() const { return bRegistered; }
    void DestroyComponent(bool bPromoteChildren = false);
    bool IsBeingDestroyed() const { return bIsBeingDestroyed; }

    bool IsActive() const { return bIsActive; }
    void SetActive(bool bNewActive, bool bReset = false);
    // The enabled state is kept in PrimaryComponentTick alone, and IsComponentTickEnabled reads it
    // back from there.
    void SetComponentTickEnabled(bool bEnabled) { PrimaryComponentTick.SetTickFunctionEnable(bEnabled); }
    bool IsComponentTickEnabled() const { return PrimaryComponentTick.IsTickFunctionEnabled(); }
    bool ComponentHasTag(FName Tag) const { return ComponentTags.Contains(Tag); }
    bool HasBegunPlay() const { return bHasBegunPlay; }

    // Render-state bookkeeping; the renderer glue reads these flags.
    virtual void MarkRenderStateDirty() { bRenderStateDirty = true; }
    bool IsRenderStateDirty() const { return bRenderStateDirty; }
    // Marking only sets the flag, so several changes before this call collapse into one refresh.
    // Clear it after the new state has been taken, or a change may go undrawn.
    void ClearRenderStateDirty() { bRenderStateDirty = false; }

    // Engine-side bookkeeping.
    int32 OwnedComponentIndex = INDEX_NONE;
    void DispatchBeginPlay();
    void DispatchEndPlay(EEndPlayReason::Type Reason);

protected:
    bool bRegistered = false;
    bool bIsActive = false;
    bool bHasBegunPlay = false;
    bool bIsBeingDestroyed = false;
    // Starts true so that a new component is seen as needing its first render update.
    bool bRenderStateDirty = true;
};
