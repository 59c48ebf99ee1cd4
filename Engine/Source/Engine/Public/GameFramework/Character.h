#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Pawn.h"
#include "Character.generated.h"

class UCapsuleComponent;
class UCharacterMovementComponent;

// A pawn that walks: an upright capsule root ("CollisionCylinder", profile "Pawn") moved by a
// UCharacterMovementComponent. Jump, crouch and launch are requests the movement carries out
// at its next update (it ticks after this actor).
UCLASS()
class ENGINE_API ACharacter : public APawn
{
    GENERATED_BODY()

public:
    ACharacter();

    UCapsuleComponent* GetCapsuleComponent() const { return CapsuleComponent; }
    UCharacterMovementComponent* GetCharacterMovement() const { return CharacterMovement; }
    UPawnMovementComponent* GetMovementComponent() const override;

    // Crouching: bIsCrouched follows the capsule, which changes at the next movement update.
    uint8 bIsCrouched : 1 = false;
    float CrouchedEyeHeight = 32.0f;
    virtual void Crouch(bool bClientSimulation = false);
    virtual void UnCrouch(bool bClientSimulation = false);
    virtual bool CanCrouch() const;
    // The movement calls these after changing the capsule; the adjustments are the half
    // height lost (start) or regained (end).
    virtual void OnStartCrouch(float HalfHeightAdjust, float ScaledHalfHeightAdjust);
    virtual void OnEndCrouch(float HalfHeightAdjust, float ScaledHalfHeightAdjust);
    virtual void RecalculateBaseEyeHeight();
    // The capsule's half height when standing.
    float GetDefaultHalfHeight() const;

    // Jumping. Jump() asks for a jump at the next movement update; JumpCurrentCount counts the
    // jumps since the last landing (a walk off a ledge counts as one) and changes only then.
    uint8 bPressedJump : 1 = false;
    uint8 bWasJumping : 1 = false;
    float JumpKeyHoldTime = 0.0f;
    float JumpForceTimeRemaining = 0.0f;
    float JumpMaxHoldTime = 0.0f;
    int32 JumpMaxCount = 1;
    int32 JumpCurrentCount = 0;
    int32 JumpCurrentCountPreJump = 0;
    virtual void Jump();
    virtual void StopJumping();
    bool CanJump() const;
    virtual void CheckJumpInput(float DeltaTime);
    virtual void ClearJumpInput(float DeltaTime);
    void ResetJumpState();
    virtual float GetJumpMaxHoldTime() const { return JumpMaxHoldTime; }
    bool IsJumpProvidingForce() const;
    virtual void OnJumped() {}

    // Sets the velocity at the next movement update (replacing the current one on the axes
    // overridden, adding to it on the others) and starts falling.
    virtual void LaunchCharacter(FVector LaunchVelocity, bool bXYOverride, bool bZOverride);

    // Falling ended on a walkable floor; called before the switch to walking and the jump count
    // reset.
    virtual void Landed(const FHitResult& Hit);
    virtual void Falling() {}
    virtual void OnMovementModeChanged(EMovementMode PrevMovementMode, uint8 PreviousCustomMode = 0);

    void PawnClientRestart() override;

protected:
    virtual bool CanJumpInternal() const;
    bool JumpIsAllowedInternal() const;

private:
    UPROPERTY()
    TObjectPtr<UCapsuleComponent> CapsuleComponent;

    UPROPERTY()
    TObjectPtr<UCharacterMovementComponent> CharacterMovement;

    // Standing size, recorded when a crouch starts (the game sets it in its constructor).
    float StandingHalfHeight = 0.0f;
    float StandingEyeHeight = -1.0f;
};
