/*
 * Gives the character the capsule and movement tuning from which the tests' expected numbers are
 * worked out, replays the held input in each tick, and notes the movement mode and jump count at
 * the moment of landing.
 */
#include "CollisionTestTypes.h"

#include "Components/CapsuleComponent.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "TimerManager.h"

ATestCharacter::ATestCharacter()
{
    PrimaryActorTick.bCanEverTick = true;
    GetCapsuleComponent()->InitCapsuleSize(34.0f, 90.0f);
    GetCapsuleComponent()->SetCollisionResponseToChannel(ECC_Visibility, ECR_Ignore);
    bUseControllerRotationYaw = true;
    JumpMaxCount = 2;
    UCharacterMovementComponent* Movement = GetCharacterMovement();
    Movement->NavAgentProps.bCanCrouch = true;
    Movement->SetCrouchedHalfHeight(58.0f);
    Movement->MaxWalkSpeed = 780.0f;
    Movement->MaxWalkSpeedCrouched = 320.0f;
    Movement->JumpZVelocity = 600.0f;
    Movement->AirControl = 0.7f;
    Movement->GravityScale = 1.6f;
    Movement->BrakingDecelerationWalking = 3200.0f;
    Movement->MaxAcceleration = 4500.0f;
    Movement->GroundFriction = 10.0f;
}

void ATestCharacter::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    if (!HeldInput.IsZero())
    {
        AddMovementInput(HeldInput);
    }
}

void ATestCharacter::Landed(const FHitResult& Hit)
{
    Super::Landed(Hit);
    ++LandedCount;
    // Landed runs before the movement mode and jump count are reset, so the tests find
    // MOVE_Falling and the jumps spent here.
    ModeAtLanded = GetCharacterMovement()->MovementMode;
    JumpCountAtLanded = JumpCurrentCount;
    if (bJumpOnNextTickAfterLanding)
    {
        // Cleared before the timer is set, so one request gives one extra jump and the landing
        // after it does not start another.
        bJumpOnNextTickAfterLanding = false;
        GetWorldTimerManager().SetTimerForNextTick([this] { Jump(); });
    }
}
