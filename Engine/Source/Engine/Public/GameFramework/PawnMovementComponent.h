#pragma once

#include "CoreMinimal.h"
#include "GameFramework/NavMovementComponent.h"
#include "PawnMovementComponent.generated.h"

class APawn;

// Moves a pawn from the movement input it accumulates (APawn::AddMovementInput).
UCLASS(Abstract)
class ENGINE_API UPawnMovementComponent : public UNavMovementComponent
{
    GENERATED_BODY()

public:
    UPawnMovementComponent();

    void SetUpdatedComponent(USceneComponent* NewUpdatedComponent) override;

    APawn* GetPawnOwner() const { return PawnOwner; }

    void AddInputVector(FVector WorldVector, bool bForce = false);
    FVector GetPendingInputVector() const;
    FVector GetLastInputVector() const;
    // The input gathered since the last call, which clears it.
    virtual FVector ConsumeInputVector();
    virtual bool IsMoveInputIgnored() const;

protected:
    UPROPERTY()
    TObjectPtr<APawn> PawnOwner;
};
