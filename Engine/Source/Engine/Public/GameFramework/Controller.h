/*
 * Links a controller to at most one pawn and keeps an aim rotation of its own, held apart from the
 * pawn's actor rotation. Both GetPawn forms read the same link. Movement and look input have
 * independent counters, and each kind counts as ignored while its counter is above zero.
 */
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "Controller.generated.h"

class APawn;

// Possesses a pawn and holds the control rotation. Ignore-move and ignore-look requests stack:
// each true adds one, each false removes one.
UCLASS()
class ENGINE_API AController : public AActor
{
    GENERATED_BODY()

public:
    AController();

    virtual void Possess(APawn* InPawn);
    virtual void UnPossess();
    APawn* GetPawn() const { return Pawn; }
    // Null both when no pawn is possessed and when the pawn is not a T.
    template <class T>
    T* GetPawn() const { return Cast<T>(Pawn); }

    virtual FRotator GetControlRotation() const { return ControlRotation; }
    virtual void SetControlRotation(const FRotator& NewRotation);

    virtual void SetIgnoreMoveInput(bool bNewMoveInput);
    // Drops all stacked requests at once, where a single false would take a count of 2 only to 1.
    virtual void ResetIgnoreMoveInput() { IgnoreMoveInput = 0; }
    virtual bool IsMoveInputIgnored() const { return IgnoreMoveInput > 0; }
    virtual void SetIgnoreLookInput(bool bNewLookInput);
    virtual void ResetIgnoreLookInput() { IgnoreLookInput = 0; }
    virtual bool IsLookInputIgnored() const { return IgnoreLookInput > 0; }
    virtual void ResetIgnoreInputFlags()
    {
        ResetIgnoreMoveInput();
        ResetIgnoreLookInput();
    }

    virtual bool IsLocalPlayerController() const { return false; }
    virtual bool IsLocalController() const { return true; }

protected:
    UPROPERTY()
    TObjectPtr<APawn> Pawn;

    FRotator ControlRotation = FRotator::ZeroRotator;
    uint8 IgnoreMoveInput = 0;
    uint8 IgnoreLookInput = 0;
};
