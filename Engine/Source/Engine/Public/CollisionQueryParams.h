/*
 * Holds the options a caller hands to a scene query: what to skip, how channels respond and which
 * object types to look for. The three structs are independent plain values, each usable as
 * default-constructed. The ignore lists are private and grow through the Add methods, which drop
 * nulls and duplicates, so a reader of the getters needs no null check on the entries. Object
 * types are packed into a bit mask, one bit for each collision channel.
 */
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"

class AActor;
class UPrimitiveComponent;

// Parameters of a trace or sweep. The tag names the query's purpose (for debugging only).
struct FCollisionQueryParams
{
    FName TraceTag;
    FName OwnerTag;
    bool bTraceComplex = false;
    bool bFindInitialOverlaps = true;
    bool bReturnFaceIndex = false;
    bool bReturnPhysicalMaterial = false;
    bool bIgnoreBlocks = false;
    bool bIgnoreTouches = false;

    FCollisionQueryParams() = default;
    explicit FCollisionQueryParams(FName InTraceTag, bool bInTraceComplex = false,
                                   const AActor* InIgnoreActor = nullptr)
        : TraceTag(InTraceTag), bTraceComplex(bInTraceComplex)
    {
        // Null is the default argument and leaves the ignore list empty.
        if (InIgnoreActor)
        {
            AddIgnoredActor(InIgnoreActor);
        }
    }

    void AddIgnoredActor(const AActor* InIgnoreActor)
    {
        if (InIgnoreActor)
        {
            // AddUnique compares against the entries already there, so adding an actor twice keeps
            // one entry, and each add costs more as the list grows.
            IgnoredActors.AddUnique(InIgnoreActor);
        }
    }
    // Both array overloads are needed because TArray<AActor*> does not convert to TArray<const
    // AActor*>.
    void AddIgnoredActors(const TArray<AActor*>& InIgnoreActors)
    {
        for (const AActor* Actor : InIgnoreActors)
        {
            AddIgnoredActor(Actor);
        }
    }
    void AddIgnoredActors(const TArray<const AActor*>& InIgnoreActors)
    {
        for (const AActor* Actor : InIgnoreActors)
        {
            AddIgnoredActor(Actor);
        }
    }
    void AddIgnoredComponent(const UPrimitiveComponent* InIgnoreComponent)
    {
        if (InIgnoreComponent)
        {
            IgnoredComponents.AddUnique(InIgnoreComponent);
        }
    }
    // Empties the actors only; ignored components stay in force when the params are reused.
    void ClearIgnoredActors() { IgnoredActors.Reset(); }
    const TArray<const AActor*>& GetIgnoredActors() const { return IgnoredActors; }
    const TArray<const UPrimitiveComponent*>& GetIgnoredComponents() const { return IgnoredComponents; }

    static const FCollisionQueryParams DefaultQueryParam;

private:
    TArray<const AActor*> IgnoredActors;
    TArray<const UPrimitiveComponent*> IgnoredComponents;
};

// Overrides of the responses a trace has to each channel (all block by default).
struct FCollisionResponseParams
{
    FCollisionResponseContainer CollisionResponse;

    FCollisionResponseParams() = default;
    explicit FCollisionResponseParams(ECollisionResponse DefaultResponse) : CollisionResponse(DefaultResponse) {}

    static const FCollisionResponseParams DefaultResponseParam;
};

// Which object types an object query looks for.
struct FCollisionObjectQueryParams
{
    uint32 ObjectTypesToQuery = 0;

    FCollisionObjectQueryParams() = default;
    explicit FCollisionObjectQueryParams(ECollisionChannel QueryChannel) { AddObjectTypesToQuery(QueryChannel); }

    // The channel's number is the bit position, so it must be below 32. Channels numbered 1 and 3
    // give 2 | 8 = 10, and adding one again changes nothing.
    void AddObjectTypesToQuery(ECollisionChannel QueryChannel) { ObjectTypesToQuery |= (1u << QueryChannel); }
    bool IsValid() const { return ObjectTypesToQuery != 0; }
};
