/*
 * Links a controller to one pawn at a time and keeps its control rotation and input-ignore counts.
 * Possess frees both sides from earlier partners before joining them.
 */
#include "GameFramework/Controller.h"
#include "GameFramework/Pawn.h"

AController::AController()
{
    PrimaryActorTick.bCanEverTick = true;
}

void AController::Possess(APawn* InPawn)
{
    if (!InPawn || InPawn == Pawn)
    {
        return;
    }
    if (Pawn)
    {
        UnPossess();
    }
    if (AController* OldController = InPawn->GetController())
    {
        OldController->UnPossess();
    }
    Pawn = InPawn;
    InPawn->PossessedBy(this);
    SetControlRotation(InPawn->GetActorRotation());
    InPawn->Restart();
}

void AController::UnPossess()
{
    if (Pawn)
    {
        APawn* OldPawn = Pawn;
        // Cleared before the callback, so code run by UnPossessed already sees a controller
        // without a pawn.
        Pawn = nullptr;
        OldPawn->UnPossessed();
    }
}

void AController::SetControlRotation(const FRotator& NewRotation)
{
    ControlRotation = NewRotation;
}

void AController::SetIgnoreMoveInput(bool bNewMoveInput)
{
    // Requests nest: true, true, false leaves 1. Surplus false calls stop at 0.
    IgnoreMoveInput = FMath::Max(IgnoreMoveInput + (bNewMoveInput ? +1 : -1), 0);
}

void AController::SetIgnoreLookInput(bool bNewLookInput)
{
    IgnoreLookInput = FMath::Max(IgnoreLookInput + (bNewLookInput ? +1 : -1), 0);
}
