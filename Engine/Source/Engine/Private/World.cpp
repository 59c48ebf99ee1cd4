/*
 * Owns the life of actors in a world: spawning, lookup by class, play start and end, ticking and
 * destruction. A spawned actor enters the lists before its construction finishes. Destruction has
 * two stages: DestroyActor marks and queues the actor, and FlushDestroyedActors later unlists and
 * frees it, so pointers stay usable in between. Tick advances the clocks, then actors, then timers
 * and life spans. The world also tracks controllers and registered primitives.
 */
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/GameModeBase.h"
#include "Components/PrimitiveComponent.h"
#include "TimerManager.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"

UWorld::UWorld()
    : TimerManager(MakeUnique<FTimerManager>())
{
}

UWorld::~UWorld()
{
    ReleaseCollisionScene();
}

AActor* UWorld::SpawnActor(UClass* Class, const FVector* Location, const FRotator* Rotation,
                           const FActorSpawnParameters& SpawnParameters)
{
    // A missing rotation or location falls back to zero; the other overload does the spawning.
    const FTransform Transform(Rotation ? *Rotation : FRotator::ZeroRotator,
                               Location ? *Location : FVector::ZeroVector);
    return SpawnActor(Class, &Transform, SpawnParameters);
}

AActor* UWorld::SpawnActor(UClass* Class, const FTransform* Transform, const FActorSpawnParameters& SpawnParameters)
{
    // Refusing spawns during teardown keeps end-of-play code from adding actors that would miss
    // their own clean-up.
    if (!Class || !Class->IsChildOf(AActor::StaticClass()) || bIsTearingDown)
    {
        return nullptr;
    }
    AActor* Actor = NewObject<AActor>(this, Class, SpawnParameters.Name, SpawnParameters.ObjectFlags);
    if (!Actor)
    {
        return nullptr;
    }
    Actor->SetOwningWorld(this);
    Actor->SetOwner(SpawnParameters.Owner);
    Actor->SetInstigator(SpawnParameters.Instigator);
    Actor->SetSpawnSerial(NextSpawnSerial++);
    AddActorToLists(Actor);
    if (SpawnParameters.SpawnCollisionHandlingOverride != ESpawnActorCollisionHandlingMethod::Undefined)
    {
        Actor->SpawnCollisionHandlingMethod = SpawnParameters.SpawnCollisionHandlingOverride;
    }
    // With deferred construction the transform passed here is not applied; the caller has to call
    // FinishSpawning with one.
    if (!SpawnParameters.bDeferConstruction)
    {
        Actor->FinishSpawning(Transform ? *Transform : FTransform::Identity);
        // The actor may destroy itself while it finishes spawning; the caller then gets null
        // instead of a dying actor.
        if (Actor->IsActorBeingDestroyed())
        {
            return nullptr;
        }
    }
    return Actor;
}

bool UWorld::DestroyActor(AActor* Actor, bool bNetForce, bool bShouldModifyLevel)
{
    if (!Actor || Actor->GetWorld() != this)
    {
        return false;
    }
    // Also stops recursion: the actor is marked before its callbacks run, so destroying it again
    // from Destroyed or EndPlay returns here.
    if (Actor->IsActorBeingDestroyed())
    {
        return true;
    }
    Actor->MarkDestroyed();
    PendingDestroy.Add(Actor);
    // It stops colliding at once, though it is freed at the frame's end.
    for (UActorComponent* Component : Actor->GetComponents())
    {
        if (UPrimitiveComponent* Primitive = Cast<UPrimitiveComponent>(Component))
        {
            Primitive->DestroyPhysicsState();
        }
    }
    Actor->Destroyed();
    Actor->DispatchEndPlay(EEndPlayReason::Destroyed);
    return true;
}

void UWorld::NotifyActorDestroyed(AActor* Actor)
{
    // AddUnique keeps an actor that is already queued from being freed twice.
    PendingDestroy.AddUnique(Actor);
}

const TArray<AActor*>& UWorld::GetActorsOfClass(const UClass* Class) const
{
    static const TArray<AActor*> Empty;
    if (!Class)
    {
        return Empty;
    }
    // AddActorToLists makes no per-class list for AActor itself, since Actors already holds
    // everything.
    if (Class == AActor::StaticClass())
    {
        return Actors;
    }
    TArray<AActor*>& List = ActorsByClass.FindOrAdd(Class);
    // This is the live list, subclasses included. Copy it before spawning actors while iterating.
    return List;
}

void UWorld::AddActorToLists(AActor* Actor)
{
    Actors.Add(Actor);
    // Files the actor under its own class and each parent below AActor, so a lookup by a base
    // class needs no search. RemoveActorFromLists must walk the same chain.
    for (const UClass* Class = Actor->GetClass(); Class && Class != AActor::StaticClass();
         Class = Class->GetSuperClass())
    {
        ActorsByClass.FindOrAdd(Class).Add(Actor);
    }
}

void UWorld::RemoveActorFromLists(AActor* Actor)
{
    Actors.RemoveSingle(Actor);
    for (const UClass* Class = Actor->GetClass(); Class && Class != AActor::StaticClass();
         Class = Class->GetSuperClass())
    {
        if (TArray<AActor*>* List = ActorsByClass.Find(Class))
        {
            List->RemoveSingle(Actor);
        }
    }
}

void UWorld::BeginPlay()
{
    if (bBegunPlay)
    {
        return;
    }
    bBegunPlay = true;
    // Index loop: BeginPlay may spawn actors, which begin play inside their spawn call.
    for (int32 Index = 0; Index < Actors.Num(); ++Index)
    {
        AActor* Actor = Actors[Index];
        if (IsValid(Actor) && Actor->IsActorInitialized())
        {
            Actor->DispatchBeginPlay();
        }
    }
}

void UWorld::EndPlay(EEndPlayReason::Type Reason)
{
    // Set first, so the EndPlay calls below cannot spawn new actors.
    bIsTearingDown = true;
    for (int32 Index = 0; Index < Actors.Num(); ++Index)
    {
        if (AActor* Actor = Actors[Index])
        {
            Actor->DispatchEndPlay(Reason);
        }
    }
    // A second pass, so each actor gets its EndPlay before the remaining ones are marked
    // destroyed.
    for (AActor* Actor : Actors)
    {
        if (Actor && !Actor->IsActorBeingDestroyed())
        {
            Actor->MarkDestroyed();
            PendingDestroy.Add(Actor);
        }
    }
    FlushDestroyedActors();
}

void UWorld::SetGlobalTimeDilation(float InTimeDilation)
{
    // The lower bound keeps game time moving: a dilation of 0 becomes 0.0001. Stopping time is the
    // job of the pause flag.
    GlobalTimeDilation = FMath::Clamp(InTimeDilation, 0.0001f, 20.0f);
}

FTimerManager& UWorld::GetTimerManager() const
{
    return *TimerManager;
}

void UWorld::Tick(float RealDeltaSeconds)
{
    ++FrameCounter;
    bTicking = true;
    // At dilation 0.5, a real frame of 0.016 s advances game time by 0.008 s, while
    // RealTimeSeconds still gains 0.016.
    const float DilatedDelta = RealDeltaSeconds * GlobalTimeDilation;
    DeltaTimeSeconds = DilatedDelta;
    RealTimeSeconds += RealDeltaSeconds;
    UnpausedTimeSeconds += DilatedDelta;
    // The frame is paused or not as a whole: an actor pausing the game mid-tick affects the next frame.
    const bool bPausedThisFrame = bPaused;
    if (!bPausedThisFrame)
    {
        TimeSeconds += DilatedDelta;
        AudioTimeSeconds += DilatedDelta;
    }

    // Actors spawned during this tick first tick next frame.
    const int32 NumToTick = Actors.Num();
    for (int32 Index = 0; Index < NumToTick && Index < Actors.Num(); ++Index)
    {
        AActor* Actor = Actors[Index];
        if (!IsValid(Actor) || !Actor->HasActorBegunPlay())
        {
            continue;
        }
        // Actors are called even in a paused frame and are told about the pause, whereas timers
        // and life spans below stand still.
        Actor->TickActorAndComponents(DilatedDelta, bPausedThisFrame);
    }

    if (!bPausedThisFrame)
    {
        TimerManager->Tick(DilatedDelta);
        TickLifeSpans(DilatedDelta);
    }
    bTicking = false;
}

void UWorld::TickLifeSpans(float DeltaSeconds)
{
    const int32 Num = Actors.Num();
    for (int32 Index = 0; Index < Num && Index < Actors.Num(); ++Index)
    {
        AActor* Actor = Actors[Index];
        // A negative life span means no limit.
        if (!IsValid(Actor) || Actor->LifeSpanRemaining < 0.0f || !Actor->HasActorBegunPlay())
        {
            continue;
        }
        // The actor's own dilation applies on top of the world's: 1.0 s left, a 0.1 s step and a
        // factor of 2 leave 0.8 s.
        Actor->LifeSpanRemaining -= DeltaSeconds * Actor->CustomTimeDilation;
        if (Actor->LifeSpanRemaining <= 0.0f)
        {
            // Back to no limit, so the expiry cannot trigger a second time.
            Actor->LifeSpanRemaining = -1.0f;
            Actor->Destroy();
        }
    }
}

void UWorld::FlushDestroyedActors()
{
    // Destroying an actor may destroy others (a door ends its panel): loop until stable.
    while (PendingDestroy.Num() > 0)
    {
        // Takes the queue over, so actors destroyed during this pass collect in the emptied array
        // and form the next batch.
        TArray<AActor*> Batch = MoveTemp(PendingDestroy);
        PendingDestroy.Reset();
        TArray<UObject*> Objects;
        Objects.Reserve(Batch.Num());
        for (AActor* Actor : Batch)
        {
            Actor->UnregisterAllComponents();
            RemoveActorFromLists(Actor);
            // Runs backwards because RemoveAt shifts later entries down.
            for (int32 Index = PlayerControllers.Num() - 1; Index >= 0; --Index)
            {
                if (static_cast<AActor*>(PlayerControllers[Index]) == Actor)
                {
                    PlayerControllers.RemoveAt(Index);
                }
            }
            if (static_cast<AActor*>(AuthorityGameMode.Get()) == Actor)
            {
                AuthorityGameMode = nullptr;
            }
            Objects.Add(Actor);
        }
        // The batch is freed together, after the world's lists have let go of all its members.
        FUObjectDestroyer::DestroyNow(Objects);
    }
}

APlayerController* UWorld::GetFirstPlayerController() const
{
    for (APlayerController* Controller : PlayerControllers)
    {
        if (IsValid(Controller))
        {
            return Controller;
        }
    }
    return nullptr;
}

void UWorld::AddController(APlayerController* Controller)
{
    PlayerControllers.AddUnique(Controller);
}

void UWorld::RemoveController(APlayerController* Controller)
{
    PlayerControllers.Remove(Controller);
}

void UWorld::RegisterPrimitive(UPrimitiveComponent* Primitive)
{
    if (Primitive->WorldPrimitiveIndex != INDEX_NONE)
    {
        return;
    }
    // The primitive remembers its slot, which lets UnregisterPrimitive find it without a search.
    Primitive->WorldPrimitiveIndex = PrimitiveComponents.Add(Primitive);
}

void UWorld::UnregisterPrimitive(UPrimitiveComponent* Primitive)
{
    const int32 Index = Primitive->WorldPrimitiveIndex;
    // Verifies that the slot really holds this primitive, so a stale index cannot remove another
    // one.
    if (Index == INDEX_NONE || Index >= PrimitiveComponents.Num() || PrimitiveComponents[Index] != Primitive)
    {
        return;
    }
    PrimitiveComponents.RemoveAtSwap(Index);
    // The last entry fills the gap and must learn its new slot: removing B from A, B, C, D puts D
    // at index 1. If the last entry itself was removed, there is nothing to correct.
    if (Index < PrimitiveComponents.Num())
    {
        PrimitiveComponents[Index]->WorldPrimitiveIndex = Index;
    }
    Primitive->WorldPrimitiveIndex = INDEX_NONE;
}

UGameViewportClient* UWorld::GetGameViewport() const
{
    return GEngine ? GEngine->GameViewport.Get() : nullptr;
}
