#pragma once

// Small reflected classes the engine tests drive: a game mode, pawn and actor that log the
// engine's calls, and save records covering the property types the game stores.
#include "CoreMinimal.h"
#include "Engine/GameInstance.h"
#include "GameFramework/Actor.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/SaveGame.h"
#include "InputCoreTypes.h"
#include "Templates/Function.h"
#include "EngineTestTypes.generated.h"

// The calls the engine made, in order ("GameMode.InitGame", "Pawn.BeginPlay", ...).
TArray<FString>& TestEvents();
void LogTestEvent(const FString& Event);
// Index of the first event equal to Event, or INDEX_NONE.
int32 FindTestEvent(const FString& Event);

UCLASS()
class UTestGameInstance : public UGameInstance
{
    GENERATED_BODY()

public:
    void Init() override;
    static int32 InitCount;
};

UCLASS()
class ATestPawn : public APawn
{
    GENERATED_BODY()

public:
    ATestPawn();
    void PossessedBy(AController* NewController) override;
    void PawnClientRestart() override;
    void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent) override;
    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;
    int32 TickCount = 0;
};

// Spawns its player start (yaw 90, at (100, 200, 300)) the first time it is asked for one.
UCLASS()
class ATestGameMode : public AGameModeBase
{
    GENERATED_BODY()

public:
    ATestGameMode();
    void InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage) override;
    AActor* ChoosePlayerStart_Implementation(AController* Player) override;
    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;
    void EndPlay(const EEndPlayReason::Type EndPlayReason) override;

    UPROPERTY()
    TObjectPtr<AActor> StartSpot;

    int32 ChooseCount = 0;
    int32 TickCount = 0;
};

// A ticking actor that records what the engine does to it and runs an optional action in
// its Tick.
UCLASS()
class ATestTickActor : public AActor
{
    GENERATED_BODY()

public:
    ATestTickActor();
    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;
    void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
    void Destroyed() override;

    FString Label;
    TFunction<void(ATestTickActor& Self)> OnTick;
    int32 TickCount = 0;
    float LastDelta = 0.0f;
    int32 EndPlayCount = 0;
    int32 DestroyedCount = 0;
    EEndPlayReason::Type LastEndPlayReason = EEndPlayReason::Quit;
    TArray<int32> Payload;
};

UCLASS()
class ATestTickActorChild : public ATestTickActor
{
    GENERATED_BODY()
};

UENUM()
enum class ETestDifficulty : uint8
{
    Easy,
    Normal,
    Hard,
};

USTRUCT()
struct FTestKey
{
    GENERATED_BODY()

    UPROPERTY()
    FName KeyName;

    bool operator==(const FTestKey& Other) const { return KeyName == Other.KeyName; }
};

// Every property type the game's records use, with non-zero defaults.
UCLASS()
class UTestSaveRecord : public USaveGame
{
    GENERATED_BODY()

public:
    UPROPERTY()
    float MouseSensitivity = 1.0f;

    UPROPERTY()
    bool bInvertY = false;

    UPROPERTY()
    ETestDifficulty Difficulty = ETestDifficulty::Normal;

    UPROPERTY()
    int32 GraphicsQuality = 3;

    UPROPERTY()
    bool bScreenShake = true;

    UPROPERTY()
    TArray<FTestKey> Bindings;

    UPROPERTY()
    TArray<FKey> Keys;

    UPROPERTY()
    TArray<int32> Ammo;

    UPROPERTY()
    FDateTime SavedAt;

    UPROPERTY()
    FString Note = TEXT("default");

    UPROPERTY()
    FVector Spot = FVector(1.0, 2.0, 3.0);

    UPROPERTY(Transient)
    int32 NotSaved = 7;
};

// Shares names with UTestSaveRecord, some with other types, plus names it lacks.
UCLASS()
class UTestSaveOther : public USaveGame
{
    GENERATED_BODY()

public:
    UPROPERTY()
    int32 GraphicsQuality = 1;

    UPROPERTY()
    int32 MouseSensitivity = 5;

    UPROPERTY()
    FString Difficulty = TEXT("Hard");

    UPROPERTY()
    TArray<float> Ammo;

    UPROPERTY()
    FString OnlyHere = TEXT("x");
};
