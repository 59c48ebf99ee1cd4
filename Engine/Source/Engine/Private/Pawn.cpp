/*
 * Links a pawn to its controller and gathers movement input until a movement component takes it.
 * AddMovementInput sums into ControlInputVector, and ConsumeMovementInputVector empties that into
 * LastControlInputVector. PossessedBy has to come before PawnClientRestart, which looks at
 * Controller to decide whether the pawn gets an input component; UnPossessed takes both away
 * again. View and look methods lean on the controller, with fallbacks when there is none.
 */
#include "GameFramework/Pawn.h"
#include "GameFramework/Controller.h"
#include "GameFramework/PlayerController.h"
#include "Components/InputComponent.h"

APawn::APawn()
{
    PrimaryActorTick.bCanEverTick = true;
}

void APawn::PossessedBy(AController* NewController)
{
    Controller = NewController;
    SetOwner(NewController);
}

void APawn::UnPossessed()
{
    DestroyPlayerInputComponent();
    Controller = nullptr;
    SetOwner(nullptr);
}

// Restart drops input left from before. Only a player controller leads to an input component; a
// pawn run by another kind of controller gets none.
void APawn::PawnClientRestart()
{
    Restart();
    if (Cast<APlayerController>(Controller))
    {
        CreatePlayerInputComponent();
    }
}

void APawn::SetupPlayerInputComponent(UInputComponent* PlayerInputComponent)
{
}

void APawn::Restart()
{
    ConsumeMovementInputVector();
}

bool APawn::IsPlayerControlled() const
{
    return Cast<APlayerController>(Controller) != nullptr;
}

bool APawn::IsLocallyControlled() const
{
    return Controller != nullptr;
}

APlayerController* APawn::GetLocalViewingPlayerController() const
{
    return Cast<APlayerController>(Controller);
}

FRotator APawn::GetControlRotation() const
{
    return Controller ? Controller->GetControlRotation() : FRotator::ZeroRotator;
}

// Without a controller this falls back to the actor's own rotation, whereas GetControlRotation
// falls back to zero.
FRotator APawn::GetViewRotation() const
{
    return Controller ? Controller->GetControlRotation() : GetActorRotation();
}

FVector APawn::GetPawnViewLocation() const
{
    // The eye height is added along world Z, so it does not tilt with the pawn.
    return GetActorLocation() + FVector(0.0, 0.0, BaseEyeHeight);
}

void APawn::GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const
{
    OutLocation = GetPawnViewLocation();
    OutRotation = GetViewRotation();
}

FRotator APawn::GetBaseAimRotation() const
{
    return GetViewRotation();
}

// Calls add up and the sum is not clamped: full input along X and along Y gives (1, 1, 0), longer
// than 1, so the consumer has to limit it. bForce gets past a controller that ignores move input.
void APawn::AddMovementInput(FVector WorldDirection, float ScaleValue, bool bForce)
{
    if (ScaleValue == 0.0f || WorldDirection.IsZero())
    {
        return;
    }
    if (!bForce && Controller && Controller->IsMoveInputIgnored())
    {
        return;
    }
    ControlInputVector += WorldDirection * double(ScaleValue);
}

FVector APawn::ConsumeMovementInputVector()
{
    // Saved before the reset, so the last input can still be read after it was consumed.
    LastControlInputVector = ControlInputVector;
    ControlInputVector = FVector::ZeroVector;
    return LastControlInputVector;
}

void APawn::AddControllerPitchInput(float Val)
{
    if (Val == 0.0f)
    {
        return;
    }
    // Look input goes to the player controller, which turns it into control rotation; with another
    // controller or none it is dropped.
    if (APlayerController* PC = Cast<APlayerController>(Controller))
    {
        PC->AddPitchInput(Val);
    }
}

void APawn::AddControllerYawInput(float Val)
{
    if (Val == 0.0f)
    {
        return;
    }
    if (APlayerController* PC = Cast<APlayerController>(Controller))
    {
        PC->AddYawInput(Val);
    }
}

void APawn::AddControllerRollInput(float Val)
{
    if (Val == 0.0f)
    {
        return;
    }
    if (APlayerController* PC = Cast<APlayerController>(Controller))
    {
        PC->AddRollInput(Val);
    }
}

void APawn::FaceRotation(FRotator NewControlRotation, float DeltaTime)
{
    if (!bUseControllerRotationPitch && !bUseControllerRotationYaw && !bUseControllerRotationRoll)
    {
        return;
    }
    const FRotator Current = GetActorRotation();
    // Axes without their flag keep the actor's value. With only yaw on, a control rotation of
    // pitch 30 and yaw 90 turns a level pawn to yaw 90 and leaves its pitch at 0.
    const FRotator Target(bUseControllerRotationPitch ? NewControlRotation.Pitch : Current.Pitch,
                          bUseControllerRotationYaw ? NewControlRotation.Yaw : Current.Yaw,
                          bUseControllerRotationRoll ? NewControlRotation.Roll : Current.Roll);
    SetActorRotation(Target);
}

UPawnMovementComponent* APawn::GetMovementComponent() const
{
    return nullptr;
}

void APawn::CreatePlayerInputComponent()
{
    // PawnClientRestart can run more than once; an existing component is kept, so the bindings are
    // not set up twice.
    if (InputComponent)
    {
        return;
    }
    InputComponent = CreatePlayerInputComponentObject(this);
    if (InputComponent)
    {
        SetupPlayerInputComponent(InputComponent);
    }
}

void APawn::DestroyPlayerInputComponent()
{
    if (InputComponent)
    {
        InputComponent->DestroyComponent();
        // Must be cleared, or the check in CreatePlayerInputComponent would stop the next
        // possession from getting a new one.
        InputComponent = nullptr;
    }
}

void APawn::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
}
