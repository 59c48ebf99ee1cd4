#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "Templates/SubclassOf.h"
#include "GameModeBase.generated.h"

class AController;
class APawn;
class APlayerController;
class AHUD;
class APlayerStart;

// Rules of a level: the engine spawns one per loaded level. InitGame runs before any player
// exists; ChoosePlayerStart may be asked more than once, before BeginPlay.
UCLASS()
class ENGINE_API AGameModeBase : public AActor
{
    GENERATED_BODY()

public:
    AGameModeBase();

    TSubclassOf<APawn> DefaultPawnClass;
    TSubclassOf<AHUD> HUDClass;
    TSubclassOf<APlayerController> PlayerControllerClass;

    virtual void InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage);
    AActor* ChoosePlayerStart(AController* Player) { return ChoosePlayerStart_Implementation(Player); }
    virtual AActor* ChoosePlayerStart_Implementation(AController* Player);
    AActor* FindPlayerStart(AController* Player, const FString& IncomingName = FString());

    // Start-up of the local player: controller, start spot, pawn, possession, HUD.
    APlayerController* Login();
    virtual void RestartPlayer(AController* NewPlayer);
    virtual APawn* SpawnDefaultPawnFor(AController* NewPlayer, AActor* StartSpot);
    virtual void InitializeHUDForPlayer(APlayerController* NewPlayer);
};
