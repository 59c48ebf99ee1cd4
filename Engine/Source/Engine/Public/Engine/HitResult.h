/*
 * Carries the outcome of a trace or sweep: where it ran, where it hit and what it touched. A
 * default result reads as a miss, with Time at 1 and no blocking flag. Init and Reset clear a used
 * one for the next query.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtrTemplates.h"

class AActor;
class UPrimitiveComponent;

// The result of a trace or a swept move.
struct FHitResult
{
    int32 FaceIndex = INDEX_NONE;
    float Time = 1.0f;
    float Distance = 0.0f;
    FVector Location = FVector::ZeroVector;
    FVector ImpactPoint = FVector::ZeroVector;
    FVector Normal = FVector::ZeroVector;
    FVector ImpactNormal = FVector::ZeroVector;
    FVector TraceStart = FVector::ZeroVector;
    FVector TraceEnd = FVector::ZeroVector;
    float PenetrationDepth = 0.0f;
    int32 Item = INDEX_NONE;
    FName BoneName;
    uint8 bBlockingHit : 1 = false;
    uint8 bStartPenetrating : 1 = false;
    // Weak, so a stored result does not keep the actor alive, and the actor may be gone when it is
    // read.
    TWeakObjectPtr<AActor> HitActor;
    TWeakObjectPtr<UPrimitiveComponent> Component;

    FHitResult() = default;
    explicit FHitResult(float InTime) : Time(InTime) {}
    FHitResult(const FVector& Start, const FVector& End) : TraceStart(Start), TraceEnd(End) {}

    void Init() { *this = FHitResult(); }
    void Init(const FVector& Start, const FVector& End) { *this = FHitResult(Start, End); }
    void Reset(float InTime = 1.0f, bool bPreserveTraceData = true)
    {
        // Copied out first because the assignment below overwrites the whole struct, endpoints
        // included.
        const FVector SavedStart = TraceStart;
        const FVector SavedEnd = TraceEnd;
        *this = FHitResult(InTime);
        if (bPreserveTraceData)
        {
            TraceStart = SavedStart;
            TraceEnd = SavedEnd;
        }
    }

    AActor* GetActor() const;
    UPrimitiveComponent* GetComponent() const;
    // Blocking alone is not enough: a hit flagged as starting in penetration gives false.
    bool IsValidBlockingHit() const { return bBlockingHit && !bStartPenetrating; }
};
