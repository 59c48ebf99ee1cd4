#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"
#include "Engine/EngineTypes.h"
#include "Engine/EngineBaseTypes.h"
#include "Engine/HitResult.h"
#include "Components/SceneComponent.h"
#include "Actor.generated.h"

class UWorld;
class UActorComponent;
class UPrimitiveComponent;
class UGameInstance;
class APawn;
class AController;
class UInputComponent;
class FTimerManager;

// Anything placed in a world. Actors belong to their world: spawned through UWorld::SpawnActor,
// destroyed (deferred to the end of the frame) through Destroy, ended with the world.
UCLASS()
class ENGINE_API AActor : public UObject
{
    GENERATED_BODY()

public:
    AActor();

    FActorTickFunction PrimaryActorTick;

    // Seconds until the actor destroys itself; 0 means never. Set before spawning finishes
    // (constructor) or through SetLifeSpan.
    float InitialLifeSpan = 0.0f;

    // Multiplies the world's dilated delta for this actor.
    float CustomTimeDilation = 1.0f;

    TArray<FName> Tags;

    EAutoReceiveInput AutoReceiveInput = EAutoReceiveInput::Disabled;

    // Engine virtuals the game overrides.
    virtual void BeginPlay();
    virtual void EndPlay(const EEndPlayReason::Type EndPlayReason);
    virtual void Tick(float DeltaSeconds);
    virtual void Destroyed();
    virtual void PostInitializeComponents();
    virtual void PostActorCreated();
    virtual void OnConstruction(const FTransform& Transform);
    virtual FVector GetVelocity() const;

    UWorld* GetWorld() const override;
    UGameInstance* GetGameInstance() const;
    template <typename T>
    T* GetGameInstance() const;

    // Transform of the root component (identity without one).
    FVector GetActorLocation() const;
    FRotator GetActorRotation() const;
    FQuat GetActorQuat() const;
    FVector GetActorScale3D() const;
    FVector GetActorRelativeScale3D() const;
    FTransform GetActorTransform() const;
    const FTransform& GetTransform() const;
    FVector GetActorForwardVector() const;
    FVector GetActorRightVector() const;
    FVector GetActorUpVector() const;

    bool SetActorLocation(const FVector& NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                          ETeleportType Teleport = ETeleportType::None);
    bool SetActorRotation(const FRotator& NewRotation, ETeleportType Teleport = ETeleportType::None);
    bool SetActorRotation(const FQuat& NewRotation, ETeleportType Teleport = ETeleportType::None);
    bool SetActorLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation, bool bSweep = false,
                                     FHitResult* OutSweepHitResult = nullptr,
                                     ETeleportType Teleport = ETeleportType::None);
    bool SetActorLocationAndRotation(const FVector& NewLocation, const FQuat& NewRotation, bool bSweep = false,
                                     FHitResult* OutSweepHitResult = nullptr,
                                     ETeleportType Teleport = ETeleportType::None);
    bool SetActorTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                           ETeleportType Teleport = ETeleportType::None);
    void SetActorScale3D(const FVector& NewScale3D);
    void SetActorRelativeScale3D(const FVector& NewRelativeScale);
    void AddActorWorldOffset(const FVector& DeltaLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                             ETeleportType Teleport = ETeleportType::None);
    void AddActorWorldRotation(const FRotator& DeltaRotation, bool bSweep = false,
                               FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
    void AddActorWorldRotation(const FQuat& DeltaRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                               ETeleportType Teleport = ETeleportType::None);
    void AddActorLocalOffset(const FVector& DeltaLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                             ETeleportType Teleport = ETeleportType::None);
    void AddActorLocalRotation(const FRotator& DeltaRotation, bool bSweep = false,
                               FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);

    // Moves the actor to Dest (no sweep), nudged to a free spot when its root collides there.
    bool TeleportTo(const FVector& DestLocation, const FRotator& DestRotation, bool bIsATest = false,
                    bool bNoCheck = false);

    FTimerManager& GetWorldTimerManager() const;

    float GetDistanceTo(const AActor* OtherActor) const;
    float GetSquaredDistanceTo(const AActor* OtherActor) const;
    float GetHorizontalDistanceTo(const AActor* OtherActor) const;

    USceneComponent* GetRootComponent() const { return RootComponent; }
    bool SetRootComponent(USceneComponent* NewRootComponent);

    // Every component whose owner is this actor (creation order until one is removed).
    const TArray<UActorComponent*>& GetComponents() const { return OwnedComponents; }
    template <typename T, typename AllocatorType>
    void GetComponents(TArray<T*, AllocatorType>& OutComponents, bool bIncludeFromChildActors = false) const;
    template <typename T>
    T* FindComponentByClass() const;
    UActorComponent* FindComponentByClass(const UClass* ComponentClass) const;
    template <typename T>
    T* GetComponentByClass() const { return FindComponentByClass<T>(); }
    void AddInstanceComponent(UActorComponent* Component);
    void AddOwnedComponent(UActorComponent* Component);
    void RemoveOwnedComponent(UActorComponent* Component);

    AActor* GetOwner() const { return Owner; }
    void SetOwner(AActor* NewOwner) { Owner = NewOwner; }
    APawn* GetInstigator() const { return Instigator; }
    void SetInstigator(APawn* InInstigator) { Instigator = InInstigator; }
    AController* GetInstigatorController() const;

    void SetActorHiddenInGame(bool bNewHidden);
    bool IsHidden() const { return bHidden; }
    void SetActorEnableCollision(bool bNewActorEnableCollision);
    bool GetActorEnableCollision() const { return bActorEnableCollision; }
    void SetActorTickEnabled(bool bEnabled);
    bool IsActorTickEnabled() const;
    void SetActorTickInterval(float TickInterval) { PrimaryActorTick.TickInterval = TickInterval; }

    void SetLifeSpan(float InLifespan);
    float GetLifeSpan() const;

    // Marks the actor for destruction at once (iterators skip it, weak pointers turn null)
    // and frees it after the frame's ticks. Idempotent.
    bool Destroy(bool bNetForce = false, bool bShouldModifyLevel = true);
    bool IsActorBeingDestroyed() const { return bActorIsBeingDestroyed; }
    bool HasActorBegunPlay() const { return bActorHasBegunPlay; }
    bool IsActorInitialized() const { return bActorInitialized; }

    void AttachToActor(AActor* ParentActor, const FAttachmentTransformRules& AttachmentRules,
                       FName SocketName = NAME_None);
    void AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules,
                           FName SocketName = NAME_None);
    void DetachFromActor(const FDetachmentTransformRules& DetachmentRules);
    AActor* GetAttachParentActor() const;

    bool ActorHasTag(FName Tag) const { return Tags.Contains(Tag); }

    // Completes a deferred spawn: places the root, judges the spawn spot by the collision
    // handling method, registers the components and begins play when the world plays.
    void FinishSpawning(const FTransform& Transform, bool bIsDefaultTransform = false);
    ESpawnActorCollisionHandlingMethod SpawnCollisionHandlingMethod = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;

    // Input: the component built for the possessing player (pawns) or for AutoReceiveInput.
    UInputComponent* InputComponent = nullptr;

    // Engine-side bookkeeping, called by the world.
    void DispatchBeginPlay();
    void DispatchEndPlay(EEndPlayReason::Type Reason);
    void TickActorAndComponents(float DeltaSeconds, bool bPausedTick);
    void MarkDestroyed();
    void RegisterAllComponents();
    void UnregisterAllComponents();
    void SetSpawnFinished() { bActorInitialized = true; }
    bool IsTickableWhenPaused() const { return PrimaryActorTick.bTickEvenWhenPaused; }
    uint64 GetSpawnSerial() const { return SpawnSerial; }
    void SetSpawnSerial(uint64 InSerial) { SpawnSerial = InSerial; }
    void SetOwningWorld(UWorld* InWorld) { OwningWorld = InWorld; }

    // Time left until the life span ends; < 0 when none.
    float LifeSpanRemaining = -1.0f;

protected:
    UPROPERTY()
    TObjectPtr<USceneComponent> RootComponent;

private:
    UPROPERTY()
    TObjectPtr<AActor> Owner;

    UPROPERTY()
    TObjectPtr<APawn> Instigator;

    // Each component knows its slot (UActorComponent::OwnedComponentIndex), so adding and
    // removing cost O(1) for actors with thousands of components.
    UPROPERTY()
    TArray<UActorComponent*> OwnedComponents;

    UWorld* OwningWorld = nullptr;
    uint64 SpawnSerial = 0;
    bool bHidden = false;
    bool bActorEnableCollision = true;
    bool bActorIsBeingDestroyed = false;
    bool bActorHasBegunPlay = false;
    bool bActorInitialized = false;
    bool bEndPlayDispatched = false;
};

template <typename T>
T* AActor::GetGameInstance() const
{
    return Cast<T>(GetGameInstance());
}

template <typename T, typename AllocatorType>
void AActor::GetComponents(TArray<T*, AllocatorType>& OutComponents, bool) const
{
    OutComponents.Reset();
    for (UActorComponent* Component : OwnedComponents)
    {
        if (T* Typed = Cast<T>(Component))
        {
            OutComponents.Add(Typed);
        }
    }
}

template <typename T>
T* AActor::FindComponentByClass() const
{
    for (UActorComponent* Component : OwnedComponents)
    {
        if (T* Typed = Cast<T>(Component))
        {
            return Typed;
        }
    }
    return nullptr;
}
