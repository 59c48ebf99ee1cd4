#pragma once

// The character the movement tests drive: tuned as the game tunes its player, with a held
// movement input and a record of its landings.
#include "CoreMinimal.h"
#include "GameFramework/Character.h"
#include "CollisionTestTypes.generated.h"

UCLASS()
class ATestCharacter : public ACharacter
{
    GENERATED_BODY()

public:
    ATestCharacter();
    void Tick(float DeltaSeconds) override;
    void Landed(const FHitResult& Hit) override;

    // Added as movement input in every Tick, as a held key would be.
    FVector HeldInput = FVector::ZeroVector;

    // Jump again from a next-tick timer set in Landed (the game's jump buffer).
    bool bJumpOnNextTickAfterLanding = false;

    int32 LandedCount = 0;
    // The state Landed saw.
    EMovementMode ModeAtLanded = MOVE_None;
    int32 JumpCountAtLanded = -1;
};
