/*
 * Gives a pawn a capsule and a movement component, and keeps the crouch and jump state that the
 * two share. Requests such as Crouch, Jump and LaunchCharacter only record a wish; the movement
 * component acts on it in its next update and calls back through OnStartCrouch, OnEndCrouch and
 * OnMovementModeChanged. In that update CheckJumpInput runs before the physics and ClearJumpInput
 * follows it, also before the physics. The jump count lasts through the air and goes back to zero
 * on the ground.
 */
#include "GameFramework/Character.h"
#include "Components/CapsuleComponent.h"
#include "GameFramework/CharacterMovementComponent.h"

ACharacter::ACharacter()
{
    CapsuleComponent = CreateDefaultSubobject<UCapsuleComponent>(TEXT("CollisionCylinder"));
    CapsuleComponent->InitCapsuleSize(34.0f, 88.0f);
    CapsuleComponent->SetCollisionProfileName(FName(TEXT("Pawn")));
    RootComponent = CapsuleComponent;

    CharacterMovement = CreateDefaultSubobject<UCharacterMovementComponent>(TEXT("CharMoveComp"));
    CharacterMovement->SetUpdatedComponent(CapsuleComponent);
    // Read from the movement component, so that has to exist first. A crouched half height of 40
    // gives an eye height of 32.
    CrouchedEyeHeight = CharacterMovement->CrouchedHalfHeight * 0.8f;

    bUseControllerRotationPitch = false;
    bUseControllerRotationYaw = true;
    bUseControllerRotationRoll = false;
}

UPawnMovementComponent* ACharacter::GetMovementComponent() const
{
    return CharacterMovement;
}

void ACharacter::PawnClientRestart()
{
    if (CharacterMovement)
    {
        CharacterMovement->StopMovementImmediately();
    }
    Super::PawnClientRestart();
}

// -- Crouch ------------------------------------------------------------------------------------

void ACharacter::Crouch(bool bClientSimulation)
{
    if (CharacterMovement && CanCrouch())
    {
        CharacterMovement->bWantsToCrouch = true;
    }
}

void ACharacter::UnCrouch(bool bClientSimulation)
{
    if (CharacterMovement)
    {
        CharacterMovement->bWantsToCrouch = false;
    }
}

bool ACharacter::CanCrouch() const
{
    return !bIsCrouched && CharacterMovement && CharacterMovement->CanEverCrouch() && GetRootComponent();
}

void ACharacter::OnStartCrouch(float HalfHeightAdjust, float ScaledHalfHeightAdjust)
{
    // The capsule has already shrunk here, so adding the loss back gives the standing size: 40 +
    // 48 = 88. UnCrouch needs this value to grow back.
    StandingHalfHeight = CapsuleComponent->GetUnscaledCapsuleHalfHeight() + HalfHeightAdjust;
    RecalculateBaseEyeHeight();
}

void ACharacter::OnEndCrouch(float HalfHeightAdjust, float ScaledHalfHeightAdjust)
{
    // Zero means no standing size is saved, and GetDefaultHalfHeight then reads the capsule
    // itself.
    StandingHalfHeight = 0.0f;
    RecalculateBaseEyeHeight();
}

void ACharacter::RecalculateBaseEyeHeight()
{
    if (bIsCrouched)
    {
        // A negative StandingEyeHeight means nothing is saved. Without this test, a second call
        // while crouched would save the crouched height as the standing one.
        if (StandingEyeHeight < 0.0f)
        {
            StandingEyeHeight = BaseEyeHeight;
        }
        BaseEyeHeight = CrouchedEyeHeight;
    }
    else if (StandingEyeHeight >= 0.0f)
    {
        BaseEyeHeight = StandingEyeHeight;
        StandingEyeHeight = -1.0f;
    }
}

float ACharacter::GetDefaultHalfHeight() const
{
    if (StandingHalfHeight > 0.0f)
    {
        return StandingHalfHeight;
    }
    return CapsuleComponent ? CapsuleComponent->GetUnscaledCapsuleHalfHeight() : 0.0f;
}

// -- Jump --------------------------------------------------------------------------------------

void ACharacter::Jump()
{
    bPressedJump = true;
    JumpKeyHoldTime = 0.0f;
}

void ACharacter::StopJumping()
{
    bPressedJump = false;
    ResetJumpState();
}

bool ACharacter::CanJump() const
{
    return CanJumpInternal();
}

bool ACharacter::CanJumpInternal() const
{
    return !bIsCrouched && JumpIsAllowedInternal();
}

bool ACharacter::JumpIsAllowedInternal() const
{
    if (!CharacterMovement || !CharacterMovement->CanAttemptJump())
    {
        return false;
    }
    // This branch judges a new press, or a jump without hold time. The code after it judges a jump
    // that is being held.
    if (!bWasJumping || GetJumpMaxHoldTime() <= 0.0f)
    {
        // In the air without having jumped (walked off a ledge), the first jump is spent.
        if (JumpCurrentCount == 0 && CharacterMovement->IsFalling())
        {
            // With JumpMaxCount 1 the test is 1 < 1 and the jump is refused; with 2 it is 1 < 2
            // and one jump in the air remains.
            return JumpCurrentCount + 1 < JumpMaxCount;
        }
        return JumpCurrentCount < JumpMaxCount;
    }
    const bool bJumpKeyHeld = bPressedJump && JumpKeyHoldTime < GetJumpMaxHoldTime();
    // A held jump has already been counted, so its count may equal the maximum. Without the second
    // test, holding the last permitted jump would stop working.
    return bJumpKeyHeld && (JumpCurrentCount < JumpMaxCount || (bWasJumping && JumpCurrentCount == JumpMaxCount));
}

void ACharacter::CheckJumpInput(float DeltaTime)
{
    JumpCurrentCountPreJump = JumpCurrentCount;
    if (!CharacterMovement || !bPressedJump)
    {
        return;
    }
    const bool bFirstJump = JumpCurrentCount == 0;
    if (bFirstJump && CharacterMovement->IsFalling())
    {
        // Charges the ledge fall to the count itself, so a jump made now becomes number two.
        ++JumpCurrentCount;
    }
    const bool bDidJump = CanJump() && CharacterMovement->DoJump(false);
    // While the key is held, DoJump succeeds again in later updates. Only the first success counts
    // as a jump and calls OnJumped.
    if (bDidJump && !bWasJumping)
    {
        ++JumpCurrentCount;
        JumpForceTimeRemaining = GetJumpMaxHoldTime();
        OnJumped();
    }
    bWasJumping = bDidJump;
}

void ACharacter::ClearJumpInput(float DeltaTime)
{
    if (bPressedJump)
    {
        // Without a hold time the request lasts one update.
        JumpKeyHoldTime += DeltaTime;
        if (JumpKeyHoldTime >= GetJumpMaxHoldTime())
        {
            bPressedJump = false;
        }
    }
    else
    {
        JumpForceTimeRemaining = 0.0f;
        bWasJumping = false;
    }
}

void ACharacter::ResetJumpState()
{
    bPressedJump = false;
    bWasJumping = false;
    JumpKeyHoldTime = 0.0f;
    JumpForceTimeRemaining = 0.0f;
    // In the air the count is kept, so releasing the key there does not give back spent jumps.
    if (CharacterMovement && !CharacterMovement->IsFalling())
    {
        JumpCurrentCount = 0;
        JumpCurrentCountPreJump = 0;
    }
}

bool ACharacter::IsJumpProvidingForce() const
{
    return JumpForceTimeRemaining > 0.0f;
}

// -- Launch, landing, modes --------------------------------------------------------------------

void ACharacter::LaunchCharacter(FVector LaunchVelocity, bool bXYOverride, bool bZOverride)
{
    if (!CharacterMovement)
    {
        return;
    }
    // Axes without an override add to the current velocity. Moving at X 300, a launch of (0, 0,
    // 500) with only bZOverride set becomes (300, 0, 500).
    FVector FinalVelocity = LaunchVelocity;
    const FVector CurrentVelocity = GetVelocity();
    if (!bXYOverride)
    {
        FinalVelocity.X += CurrentVelocity.X;
        FinalVelocity.Y += CurrentVelocity.Y;
    }
    if (!bZOverride)
    {
        FinalVelocity.Z += CurrentVelocity.Z;
    }
    CharacterMovement->Launch(FinalVelocity);
}

void ACharacter::Landed(const FHitResult& Hit)
{
}

void ACharacter::OnMovementModeChanged(EMovementMode PrevMovementMode, uint8 PreviousCustomMode)
{
    // A jump that is starting keeps its count; anything else ends the jump state (and on the
    // ground resets the count).
    if (!bPressedJump || !CharacterMovement->IsFalling())
    {
        ResetJumpState();
    }
}
