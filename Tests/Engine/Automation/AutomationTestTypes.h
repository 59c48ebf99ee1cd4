#pragma once

// A pawn with two bound actions (SpaceBar jumps, the left mouse button fires) that counts
// each trigger event, its game mode, and a scratch folder for script and dump files.
#include "CoreMinimal.h"
#include "EnhancedInputComponent.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/Pawn.h"
#include "InputAction.h"
#include "InputMappingContext.h"
#include "InputTriggers.h"
#include "AutomationTestTypes.generated.h"

UCLASS()
class AAutomationTestPawn : public APawn
{
    GENERATED_BODY()

public:
    void PawnClientRestart() override;
    void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent) override;

    UPROPERTY()
    TObjectPtr<UInputMappingContext> Mapping;
    UPROPERTY()
    TObjectPtr<UInputAction> JumpAction;
    UPROPERTY()
    TObjectPtr<UInputAction> FireAction;

    // Per action, per event (Started, Triggered, Completed).
    int32 JumpCounts[3] = {0, 0, 0};
    int32 FireCounts[3] = {0, 0, 0};

private:
    void CreateInputObjects();
};

UCLASS()
class AAutomationTestGameMode : public AGameModeBase
{
    GENERATED_BODY()

public:
    AAutomationTestGameMode();
};

// A temporary folder, removed with everything in it when the object goes.
class FScratchDir
{
public:
    FScratchDir();
    ~FScratchDir();
    FScratchDir(const FScratchDir&) = delete;
    FScratchDir& operator=(const FScratchDir&) = delete;

    // The path of a file in the folder.
    FString File(const TCHAR* Name) const;
    FString WriteFile(const TCHAR* Name, const FString& Contents) const;
    static FString ReadFile(const FString& Path);

private:
    FString Root;
};
