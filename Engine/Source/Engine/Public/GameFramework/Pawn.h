/*
 * Holds the pawn's side of possession: a pointer back to its controller, the hooks for a change of
 * control, and the view and rotation queries. Movement requests are gathered in one vector and the
 * last input is kept in another, so input can be asked for both before and after it is consumed.
 */
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "Pawn.generated.h"

class AController;
class APlayerController;
class UInputComponent;
class UPawnMovementComponent;

// An actor a controller can possess. Movement input accumulates until the movement
// component consumes it.
UCLASS()
class ENGINE_API APawn : public AActor
{
    GENERATED_BODY()

public:
    APawn();

    // Controller rotation drives the pawn's rotation on these axes.
    uint8 bUseControllerRotationPitch : 1 = false;
    // The only axis that follows the controller by default, so looking up or down does not tilt
    // the pawn's body.
    uint8 bUseControllerRotationYaw : 1 = true;
    uint8 bUseControllerRotationRoll : 1 = false;

    EAutoPossessAI AutoPossessAI = EAutoPossessAI::PlacedInWorld;
    float BaseEyeHeight = 64.0f;

    // Engine virtuals the game overrides.
    virtual void PossessedBy(AController* NewController);
    virtual void UnPossessed();
    virtual void PawnClientRestart();
    virtual void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent);
    virtual void Restart();

    AController* GetController() const { return Controller; }
    // Null when there is no controller or it is of another class.
    template <class T>
    T* GetController() const { return Cast<T>(Controller); }
    bool IsPlayerControlled() const;
    bool IsLocallyControlled() const;
    APlayerController* GetLocalViewingPlayerController() const;

    virtual FRotator GetControlRotation() const;
    virtual FRotator GetViewRotation() const;
    virtual FVector GetPawnViewLocation() const;
    virtual void GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const;
    FRotator GetBaseAimRotation() const;

    // Movement and look input.
    virtual void AddMovementInput(FVector WorldDirection, float ScaleValue = 1.0f, bool bForce = false);
    // Reads without clearing, unlike ConsumeMovementInputVector, so looking at the input here does
    // not take it from the movement component.
    FVector GetPendingMovementInputVector() const { return ControlInputVector; }
    FVector GetLastMovementInputVector() const { return LastControlInputVector; }
    FVector ConsumeMovementInputVector();
    virtual void AddControllerPitchInput(float Val);
    virtual void AddControllerYawInput(float Val);
    virtual void AddControllerRollInput(float Val);
    void FaceRotation(FRotator NewControlRotation, float DeltaTime = 0.0f);

    virtual UPawnMovementComponent* GetMovementComponent() const;

    // Engine-side: builds the input component and calls SetupPlayerInputComponent.
    void CreatePlayerInputComponent();
    void DestroyPlayerInputComponent();
    // Stores the pointer only: PossessedBy and UnPossessed are not called, and the controller's
    // own Pawn link stays as it was. Both sides have to be updated together, or GetPawn and
    // GetController disagree.
    void SetController(AController* InController) { Controller = InController; }

    void Tick(float DeltaSeconds) override;

protected:
    UPROPERTY()
    TObjectPtr<AController> Controller;

    FVector ControlInputVector = FVector::ZeroVector;
    FVector LastControlInputVector = FVector::ZeroVector;
};
