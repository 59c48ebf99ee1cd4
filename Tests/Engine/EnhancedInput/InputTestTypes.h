#pragma once

// A pawn that sets up its input the way the game's character does (mapping context built in
// code, rebuilt at restart with held keys ignored, handlers bound in SetupPlayerInputComponent)
// and records every handler call, and the game mode that spawns it.
#include "CoreMinimal.h"
#include "EnhancedInputComponent.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/Pawn.h"
#include "InputAction.h"
#include "InputActionValue.h"
#include "InputMappingContext.h"
#include "InputTriggers.h"
#include "Templates/Function.h"
#include "InputTestTypes.generated.h"

struct FInputRecord
{
    FString Action;
    ETriggerEvent Event = ETriggerEvent::None;
    FInputActionValue Value;
    uint64 Frame = 0;
};

// A base class whose member is bound on the derived pawn, as the game binds ACharacter::StopJumping.
UCLASS()
class AInputTestPawnBase : public APawn
{
    GENERATED_BODY()

public:
    void StopJumpingInBase();
    int32 StopJumpingCalls = 0;
};

UCLASS()
class AInputTestPawn : public AInputTestPawnBase
{
    GENERATED_BODY()

public:
    void PawnClientRestart() override;
    void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent) override;

    void CreateInputObjects();
    // UnmapAll, then the table below; then ClearAllMappings + AddMappingContext(ignore held keys).
    void RebuildInputMappings();

    // W/S/D/A move (swizzle, negate), Mouse2D look (negate Y), Space jump, LMB fire,
    // C + LeftControl crouch, LeftControl sink, Escape + P pause, wheel, One/Two slots.
    UPROPERTY()
    TObjectPtr<UInputMappingContext> Mapping;

    UPROPERTY()
    TObjectPtr<UInputAction> MoveAction;
    UPROPERTY()
    TObjectPtr<UInputAction> LookAction;
    UPROPERTY()
    TObjectPtr<UInputAction> JumpAction;
    UPROPERTY()
    TObjectPtr<UInputAction> FireAction;
    UPROPERTY()
    TObjectPtr<UInputAction> CrouchAction;
    UPROPERTY()
    TObjectPtr<UInputAction> SinkAction;
    UPROPERTY()
    TObjectPtr<UInputAction> PauseAction;
    UPROPERTY()
    TObjectPtr<UInputAction> WheelAction;
    UPROPERTY()
    TObjectPtr<UInputAction> SlotAction0;
    UPROPERTY()
    TObjectPtr<UInputAction> SlotAction1;

    FKey ForwardKey = EKeys::W;
    TArray<FInputRecord> Records;
    // Runs inside the pause handler (a test switches the input mode there, as the game's menu does).
    TFunction<void()> OnPause;

    int32 Count(const TCHAR* Action, ETriggerEvent Event) const;
    // The value of the last record of that action and event, or zero.
    FInputActionValue LastValue(const TCHAR* Action, ETriggerEvent Event) const;

private:
    void Record(const TCHAR* Action, ETriggerEvent Event, const FInputActionValue& Value);
    void OnMove(const FInputActionValue& Value);
    void OnLook(const FInputActionValue& Value);
    void OnJumpStarted();
    void OnSelectSlot(int32 Slot);
    UInputAction* MakeAction(EInputActionValueType Type);
};

UCLASS()
class AInputTestGameMode : public AGameModeBase
{
    GENERATED_BODY()

public:
    AInputTestGameMode();
};
