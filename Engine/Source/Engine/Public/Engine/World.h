#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"
#include "Engine/EngineTypes.h"
#include "Engine/HitResult.h"
#include "CollisionQueryParams.h"
#include "WorldCollision.h"
#include "World.generated.h"

class AActor;
class APawn;
class APlayerController;
class AGameModeBase;
class UGameInstance;
class UGameViewportClient;
class UPrimitiveComponent;
class FTimerManager;
class FCollisionScene;
class ULevel;

// How a spawned actor is set up. Owner and Instigator are set before the constructor's
// components are registered; collision handling judges the spawn spot at finish time.
struct FActorSpawnParameters
{
    FName Name;
    AActor* Template = nullptr;
    AActor* Owner = nullptr;
    APawn* Instigator = nullptr;
    ESpawnActorCollisionHandlingMethod SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::Undefined;
    bool bNoFail = false;
    bool bDeferConstruction = false;
    EObjectFlags ObjectFlags = RF_NoFlags;
};

// One loaded level: its actors (in spawn order, with per-class lists), its timers, its
// collision scene and its clocks.
UCLASS()
class ENGINE_API UWorld : public UObject
{
    GENERATED_BODY()

public:
    UWorld();
    ~UWorld() override;

    UWorld* GetWorld() const override { return const_cast<UWorld*>(this); }

    // Spawning. Actors spawned before the world begins play get BeginPlay when it does; later
    // ones inside the spawn call. An actor spawned during a tick first ticks next frame.
    AActor* SpawnActor(UClass* Class, const FVector* Location = nullptr, const FRotator* Rotation = nullptr,
                       const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());
    AActor* SpawnActor(UClass* Class, const FTransform* Transform,
                       const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());

    template <class T>
    T* SpawnActor(const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
    {
        return Cast<T>(SpawnActor(T::StaticClass(), nullptr, nullptr, SpawnParameters));
    }
    template <class T>
    T* SpawnActor(const FVector& Location, const FRotator& Rotation,
                  const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
    {
        return Cast<T>(SpawnActor(T::StaticClass(), &Location, &Rotation, SpawnParameters));
    }
    template <class T>
    T* SpawnActor(UClass* Class, const FVector& Location, const FRotator& Rotation,
                  const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
    {
        return Cast<T>(SpawnActor(Class, &Location, &Rotation, SpawnParameters));
    }
    template <class T>
    T* SpawnActor(UClass* Class, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
    {
        return Cast<T>(SpawnActor(Class, nullptr, nullptr, SpawnParameters));
    }
    template <class T>
    T* SpawnActor(UClass* Class, const FTransform& Transform,
                  const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
    {
        return Cast<T>(SpawnActor(Class, &Transform, SpawnParameters));
    }
    template <class T>
    T* SpawnActor(const FTransform& Transform, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
    {
        return Cast<T>(SpawnActor(T::StaticClass(), &Transform, SpawnParameters));
    }

    // Deferred spawning: the actor is constructed and its components exist, but it is not
    // placed, registered or begun until FinishSpawning.
    template <class T>
    T* SpawnActorDeferred(UClass* Class, const FTransform& Transform, AActor* Owner = nullptr,
                          APawn* Instigator = nullptr,
                          ESpawnActorCollisionHandlingMethod CollisionHandlingOverride =
                              ESpawnActorCollisionHandlingMethod::Undefined)
    {
        FActorSpawnParameters Params;
        Params.Owner = Owner;
        Params.Instigator = Instigator;
        Params.SpawnCollisionHandlingOverride = CollisionHandlingOverride;
        Params.bDeferConstruction = true;
        return Cast<T>(SpawnActor(Class, &Transform, Params));
    }

    bool DestroyActor(AActor* Actor, bool bNetForce = false, bool bShouldModifyLevel = true);

    // All live actors in spawn order (actors pending destruction included until freed; the
    // iterators skip them).
    const TArray<AActor*>& GetActors() const { return Actors; }
    // Live actors of a class and its subclasses, in spawn order.
    const TArray<AActor*>& GetActorsOfClass(const UClass* Class) const;
    int32 GetActorCount() const { return Actors.Num(); }

    // Play.
    void BeginPlay();
    bool HasBegunPlay() const { return bBegunPlay; }
    void EndPlay(EEndPlayReason::Type Reason);
    bool IsTearingDown() const { return bIsTearingDown; }
    bool bIsTearingDown = false;

    // One world tick: actors in spawn order (each Tick then its ticking components; while
    // paused only tick-when-paused actors), then timers, then life spans.
    void Tick(float RealDeltaSeconds);
    // Frees the actors destroyed this frame.
    void FlushDestroyedActors();

    float GetTimeSeconds() const { return float(TimeSeconds); }
    float GetUnpausedTimeSeconds() const { return float(UnpausedTimeSeconds); }
    float GetRealTimeSeconds() const { return float(RealTimeSeconds); }
    float GetAudioTimeSeconds() const { return float(AudioTimeSeconds); }
    float GetDeltaSeconds() const { return DeltaTimeSeconds; }
    double TimeSince(double Time) const { return TimeSeconds - Time; }

    bool IsPaused() const { return bPaused; }
    void SetPaused(bool bInPaused) { bPaused = bInPaused; }
    float GetGlobalTimeDilation() const { return GlobalTimeDilation; }
    // Clamped to 0.0001..20.
    void SetGlobalTimeDilation(float InTimeDilation);

    FTimerManager& GetTimerManager() const;

    AGameModeBase* GetAuthGameMode() const { return AuthorityGameMode; }
    template <class T>
    T* GetAuthGameMode() const { return Cast<T>(AuthorityGameMode); }
    void SetGameMode(AGameModeBase* InGameMode) { AuthorityGameMode = InGameMode; }

    UGameInstance* GetGameInstance() const { return OwningGameInstance; }
    template <class T>
    T* GetGameInstance() const { return Cast<T>(OwningGameInstance); }
    void SetGameInstance(UGameInstance* InGameInstance) { OwningGameInstance = InGameInstance; }

    APlayerController* GetFirstPlayerController() const;
    template <class T>
    T* GetFirstPlayerController() const { return Cast<T>(GetFirstPlayerController()); }
    void AddController(APlayerController* Controller);
    void RemoveController(APlayerController* Controller);
    const TArray<APlayerController*>& GetPlayerControllers() const { return PlayerControllers; }

    UGameViewportClient* GetGameViewport() const;

    // The map this world was loaded from, e.g. "Main" (package "/Game/Maps/Main").
    FString GetMapName() const { return MapName; }
    void SetMapName(const FString& InMapName) { MapName = InMapName; }
    EWorldType::Type WorldType = EWorldType::Game;

    // Primitives registered in this world, for the renderer.
    const TArray<UPrimitiveComponent*>& GetPrimitiveComponents() const { return PrimitiveComponents; }
    void RegisterPrimitive(UPrimitiveComponent* Primitive);
    void UnregisterPrimitive(UPrimitiveComponent* Primitive);

    // The collision scene of this world (created on first use).
    FCollisionScene& GetCollisionScene();
    bool HasCollisionScene() const { return CollisionScene != nullptr; }

    // A primitive registered since the last query gets its collision object just before the
    // next one, at its final place and size (colliders are placed and sized right after they
    // are registered). Every query of this world flushes first.
    void QueueCollisionObject(UPrimitiveComponent* Primitive);
    void CancelCollisionObject(UPrimitiveComponent* Primitive);
    void FlushCollisionObjects() const;

    // Traces and sweeps (visibility and camera channels, object types).
    bool LineTraceSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End,
                                  ECollisionChannel TraceChannel,
                                  const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
                                  const FCollisionResponseParams& ResponseParam =
                                      FCollisionResponseParams::DefaultResponseParam) const;
    bool LineTraceMultiByChannel(TArray<FHitResult>& OutHits, const FVector& Start, const FVector& End,
                                 ECollisionChannel TraceChannel,
                                 const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
                                 const FCollisionResponseParams& ResponseParam =
                                     FCollisionResponseParams::DefaultResponseParam) const;
    bool LineTraceTestByChannel(const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
                                const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
                                const FCollisionResponseParams& ResponseParam =
                                    FCollisionResponseParams::DefaultResponseParam) const;
    bool SweepSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, const FQuat& Rot,
                              ECollisionChannel TraceChannel, const FCollisionShape& CollisionShape,
                              const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
                              const FCollisionResponseParams& ResponseParam =
                                  FCollisionResponseParams::DefaultResponseParam) const;
    bool OverlapAnyTestByChannel(const FVector& Pos, const FQuat& Rot, ECollisionChannel TraceChannel,
                                 const FCollisionShape& CollisionShape,
                                 const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
                                 const FCollisionResponseParams& ResponseParam =
                                     FCollisionResponseParams::DefaultResponseParam) const;
    bool OverlapBlockingTestByChannel(const FVector& Pos, const FQuat& Rot, ECollisionChannel TraceChannel,
                                      const FCollisionShape& CollisionShape,
                                      const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
                                      const FCollisionResponseParams& ResponseParam =
                                          FCollisionResponseParams::DefaultResponseParam) const;

    // Finds a spot near TestLocation where the actor's root shape does not collide; moves
    // TestLocation there. False when no free spot was found (TestLocation is then the best try).
    bool FindTeleportSpot(const AActor* TestActor, FVector& TestLocation, FRotator TestRotation) const;

    // Engine-side bookkeeping.
    void NotifyActorDestroyed(AActor* Actor);
    bool IsTicking() const { return bTicking; }
    uint64 GetFrameCounter() const { return FrameCounter; }

private:
    void AddActorToLists(AActor* Actor);
    void RemoveActorFromLists(AActor* Actor);
    void TickLifeSpans(float DeltaSeconds);
    // Frees the collision scene (the world owns it).
    void ReleaseCollisionScene();

    UPROPERTY()
    TObjectPtr<AGameModeBase> AuthorityGameMode;

    UPROPERTY()
    TObjectPtr<UGameInstance> OwningGameInstance;

    UPROPERTY()
    TArray<AActor*> Actors;

    mutable TMap<const UClass*, TArray<AActor*>> ActorsByClass;
    TArray<AActor*> PendingDestroy;
    TArray<AActor*> PendingBeginPlay;
    TArray<APlayerController*> PlayerControllers;
    TArray<UPrimitiveComponent*> PrimitiveComponents;
    TUniquePtr<FTimerManager> TimerManager;
    FCollisionScene* CollisionScene = nullptr;
    mutable TArray<UPrimitiveComponent*> PendingCollisionObjects;
    FString MapName;
    double TimeSeconds = 0.0;
    double UnpausedTimeSeconds = 0.0;
    double RealTimeSeconds = 0.0;
    double AudioTimeSeconds = 0.0;
    float DeltaTimeSeconds = 0.0f;
    float GlobalTimeDilation = 1.0f;
    uint64 NextSpawnSerial = 1;
    uint64 FrameCounter = 0;
    bool bBegunPlay = false;
    bool bPaused = false;
    bool bTicking = false;
};
