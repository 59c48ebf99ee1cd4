/*
 * Brings a player into a world. Login spawns the controller, ties it to the local player, then has
 * RestartPlayer spawn and possess a pawn at a start spot, and finally creates the HUD. The pawn
 * may fail to spawn without stopping the login, so a controller can exist with no pawn.
 */
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerStart.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/HUD.h"
#include "Engine/World.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "EngineUtils.h"

AGameModeBase::AGameModeBase()
{
    DefaultPawnClass = APawn::StaticClass();
    HUDClass = AHUD::StaticClass();
    PlayerControllerClass = APlayerController::StaticClass();
}

void AGameModeBase::InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage)
{
}

AActor* AGameModeBase::ChoosePlayerStart_Implementation(AController* Player)
{
    for (TActorIterator<APlayerStart> It(GetWorld()); It; ++It)
    {
        // The first start the iterator yields is used for whichever player asks; a map without one
        // gives null, and the pawn then spawns at the origin.
        return *It;
    }
    return nullptr;
}

AActor* AGameModeBase::FindPlayerStart(AController* Player, const FString& IncomingName)
{
    return ChoosePlayerStart(Player);
}

APlayerController* AGameModeBase::Login()
{
    UWorld* World = GetWorld();
    if (!World)
    {
        return nullptr;
    }
    UClass* ControllerClass = PlayerControllerClass ? PlayerControllerClass.Get() : APlayerController::StaticClass();
    APlayerController* Controller = World->SpawnActor<APlayerController>(ControllerClass);
    if (!Controller)
    {
        return nullptr;
    }
    World->AddController(Controller);
    if (UGameInstance* GameInstance = World->GetGameInstance())
    {
        ULocalPlayer* LocalPlayer = GameInstance->GetFirstGamePlayer();
        // The local player hangs on the game instance, not the world, so after a map change the
        // existing one is reused and pointed at the new controller.
        if (!LocalPlayer)
        {
            LocalPlayer = NewObject<ULocalPlayer>(GameInstance);
            GameInstance->SetLocalPlayer(LocalPlayer);
        }
        LocalPlayer->PlayerController = Controller;
        Controller->SetPlayer(LocalPlayer);
    }
    RestartPlayer(Controller);
    InitializeHUDForPlayer(Controller);
    return Controller;
}

void AGameModeBase::RestartPlayer(AController* NewPlayer)
{
    if (!NewPlayer)
    {
        return;
    }
    AActor* StartSpot = FindPlayerStart(NewPlayer);
    APawn* NewPawn = SpawnDefaultPawnFor(NewPlayer, StartSpot);
    if (!NewPawn)
    {
        return;
    }
    // Possess sets the control rotation from the pawn, whose pitch was zeroed at spawn. The block
    // below must follow it to bring back the start's pitch: for a start at pitch -20, yaw 90, roll
    // 5, the pawn stands at (0, 90, 0) while the control rotation ends at (-20, 90, 0).
    NewPlayer->Possess(NewPawn);
    if (StartSpot)
    {
        FRotator StartRotation = StartSpot->GetActorRotation();
        StartRotation.Roll = 0.0;
        NewPlayer->SetControlRotation(StartRotation);
    }
    NewPawn->PawnClientRestart();
    if (APlayerController* PC = Cast<APlayerController>(NewPlayer))
    {
        PC->SetViewTarget(NewPawn);
    }
}

APawn* AGameModeBase::SpawnDefaultPawnFor(AController* NewPlayer, AActor* StartSpot)
{
    UWorld* World = GetWorld();
    if (!World || !DefaultPawnClass)
    {
        return nullptr;
    }
    FActorSpawnParameters Params;
    Params.Instigator = nullptr;
    // A blocked start may shift the pawn, but does not prevent the spawn.
    Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn;
    const FVector Location = StartSpot ? StartSpot->GetActorLocation() : FVector::ZeroVector;
    FRotator Rotation = StartSpot ? StartSpot->GetActorRotation() : FRotator::ZeroRotator;
    // Only yaw is kept, so a tilted start does not tilt the pawn's body.
    Rotation.Pitch = 0.0;
    Rotation.Roll = 0.0;
    return World->SpawnActor<APawn>(DefaultPawnClass.Get(), Location, Rotation, Params);
}

void AGameModeBase::InitializeHUDForPlayer(APlayerController* NewPlayer)
{
    UWorld* World = GetWorld();
    if (!World || !NewPlayer || !HUDClass)
    {
        return;
    }
    FActorSpawnParameters Params;
    // AHUD::GetOwningPlayerController finds its controller by casting the owner, so the HUD
    // depends on this being set.
    Params.Owner = NewPlayer;
    AHUD* HUD = World->SpawnActor<AHUD>(HUDClass.Get(), Params);
    NewPlayer->SetHUD(HUD);
}
