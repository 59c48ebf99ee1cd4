#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "Templates/SubclassOf.h"
#include "GameplayStatics.generated.h"

class AActor;
class ACharacter;
class AGameModeBase;
class APawn;
class APlayerController;
class UAudioComponent;
class UGameInstance;
class UInitialActiveSoundParams;
class USaveGame;
class USoundAttenuation;
class USoundBase;
class USoundConcurrency;

// Game-wide helpers. A world context is any object of the world (an actor, a component, the
// game instance); a null or world-less context makes every call a no-op returning null/false.
UCLASS()
class ENGINE_API UGameplayStatics : public UBlueprintFunctionLibrary
{
    GENERATED_BODY()

public:
    // The game framework.
    static UGameInstance* GetGameInstance(const UObject* WorldContextObject);
    static APlayerController* GetPlayerController(const UObject* WorldContextObject, int32 PlayerIndex);
    static APawn* GetPlayerPawn(const UObject* WorldContextObject, int32 PlayerIndex);
    static ACharacter* GetPlayerCharacter(const UObject* WorldContextObject, int32 PlayerIndex);
    static AGameModeBase* GetGameMode(const UObject* WorldContextObject);

    // Level travel, deferred to the end of the frame (the last request of a frame wins). A
    // bare name ("Main") means the map "/Game/Maps/Main". Options are not used.
    static void OpenLevel(const UObject* WorldContextObject, FName LevelName, bool bAbsolute = true,
                          FString Options = FString(TEXT("")));
    // The current map's short name ("Main").
    static FString GetCurrentLevelName(const UObject* WorldContextObject, bool bRemovePrefixString = true);

    // Pause and time.
    static bool SetGamePaused(const UObject* WorldContextObject, bool bPaused);
    static bool IsGamePaused(const UObject* WorldContextObject);
    // Clamped to 0.0001..20; actor deltas are the real delta times this.
    static void SetGlobalTimeDilation(const UObject* WorldContextObject, float TimeDilation);
    static float GetGlobalTimeDilation(const UObject* WorldContextObject);
    static float GetWorldDeltaSeconds(const UObject* WorldContextObject);
    // Dilated play time, frozen while paused.
    static float GetTimeSeconds(const UObject* WorldContextObject);
    static float GetUnpausedTimeSeconds(const UObject* WorldContextObject);
    // Undilated play time, running while paused.
    static float GetRealTimeSeconds(const UObject* WorldContextObject);
    static float GetAudioTimeSeconds(const UObject* WorldContextObject);

    // Completes SpawnActorDeferred.
    static AActor* FinishSpawningActor(AActor* Actor, const FTransform& SpawnTransform);

    // Save games: <saved>/SaveGames/<slot>.sav. The slot name must be a plain file name
    // (letters, digits, '_', '-', '.', ' '; no ".."): anything else is refused. The user
    // index is accepted and not used (one local user).
    static USaveGame* CreateSaveGameObject(TSubclassOf<USaveGame> SaveGameClass);
    // Atomic: the slot holds the old or the new record, never a mix.
    static bool SaveGameToSlot(USaveGame* SaveGameObject, const FString& SlotName, const int32 UserIndex);
    // A new record of the stored class, or null (no slot, unreadable, malformed, unknown class).
    static USaveGame* LoadGameFromSlot(const FString& SlotName, const int32 UserIndex);
    // True when the slot's file exists, loadable or not.
    static bool DoesSaveGameExist(const FString& SlotName, const int32 UserIndex);
    static bool DeleteGameInSlot(const FString& SlotName, const int32 UserIndex);
    static bool SaveGameToMemory(USaveGame* SaveGameObject, TArray<uint8>& OutSaveData);
    static USaveGame* LoadGameFromMemory(const TArray<uint8>& InSaveData);

    // Sound (defined by the audio glue).
    static void PlaySound2D(const UObject* WorldContextObject, USoundBase* Sound, float VolumeMultiplier = 1.f,
                            float PitchMultiplier = 1.f, float StartTime = 0.f,
                            USoundConcurrency* ConcurrencySettings = nullptr, const AActor* OwningActor = nullptr,
                            bool bIsUISound = true);
    static void PlaySoundAtLocation(const UObject* WorldContextObject, USoundBase* Sound, FVector Location,
                                    FRotator Rotation, float VolumeMultiplier = 1.f, float PitchMultiplier = 1.f,
                                    float StartTime = 0.f, USoundAttenuation* AttenuationSettings = nullptr,
                                    USoundConcurrency* ConcurrencySettings = nullptr,
                                    const AActor* OwningActor = nullptr,
                                    const UInitialActiveSoundParams* InitialParams = nullptr);
    static void PlaySoundAtLocation(const UObject* WorldContextObject, USoundBase* Sound, FVector Location,
                                    float VolumeMultiplier = 1.f, float PitchMultiplier = 1.f, float StartTime = 0.f,
                                    USoundAttenuation* AttenuationSettings = nullptr,
                                    USoundConcurrency* ConcurrencySettings = nullptr,
                                    const UInitialActiveSoundParams* InitialParams = nullptr)
    {
        PlaySoundAtLocation(WorldContextObject, Sound, Location, FRotator::ZeroRotator, VolumeMultiplier,
                            PitchMultiplier, StartTime, AttenuationSettings, ConcurrencySettings, nullptr,
                            InitialParams);
    }
    static UAudioComponent* SpawnSound2D(const UObject* WorldContextObject, USoundBase* Sound,
                                         float VolumeMultiplier = 1.f, float PitchMultiplier = 1.f,
                                         float StartTime = 0.f, USoundConcurrency* ConcurrencySettings = nullptr,
                                         bool bPersistAcrossLevelTransition = false, bool bAutoDestroy = true);
};
