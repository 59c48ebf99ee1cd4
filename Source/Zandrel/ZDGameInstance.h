#pragma once

#include "CoreMinimal.h"
#include "Engine/GameInstance.h"
#include "GameFramework/SaveGame.h"
#include "InputCoreTypes.h"
#include "Misc/DateTime.h"
#include "ZDGameInstance.generated.h"

UENUM()
enum class EZDDifficulty : uint8
{
    Easy,
    Normal,
    Hard,
};

// The rebindable actions; indexes UZDSettingsSave::Bindings. Count is never bound.
UENUM()
enum class EZDAction : uint8
{
    Forward,
    Back,
    Left,
    Right,
    Jump,
    Dash,
    Fire,
    AltFire,
    NextWeapon,
    Pause,
    Count,
};

// Player options and the ten rebindable keys, kept in the "ZandrelSettings" slot.
UCLASS()
class UZDSettingsSave : public USaveGame
{
    GENERATED_BODY()

public:
    ~UZDSettingsSave() override;

    UPROPERTY()
    float MouseSensitivity = 1.0f;

    UPROPERTY()
    bool bInvertY = false;

    UPROPERTY()
    float FieldOfView = 100.0f;

    UPROPERTY()
    float MasterVolume = 1.0f;

    UPROPERTY()
    float MusicVolume = 0.6f;

    UPROPERTY()
    float SfxVolume = 1.0f;

    UPROPERTY()
    EZDDifficulty Difficulty = EZDDifficulty::Normal;

    // Overall scalability level, 0 (low) to 3 (highest).
    UPROPERTY()
    int32 GraphicsQuality = 3;

    // Windowed fullscreen when set, a window when clear.
    UPROPERTY()
    bool bFullscreen = false;

    UPROPERTY()
    bool bScreenShake = true;

    // One key per EZDAction, in that order.
    UPROPERTY()
    TArray<FKey> Bindings;
};

// The "ZandrelSave" slot: where a continued game starts.
UCLASS()
class UZDProgressSave : public USaveGame
{
    GENERATED_BODY()

public:
    ~UZDProgressSave() override;

    UPROPERTY()
    int32 Sector = 1;

    UPROPERTY()
    int32 Score = 0;

    UPROPERTY()
    float Health = 100.0f;

    UPROPERTY()
    int32 OwnedWeapons = 1;

    UPROPERTY()
    TArray<int32> Ammo;

    UPROPERTY()
    FDateTime SavedAt;
};

// Lives for the whole process: the settings record and the run state that must survive the
// reload of a level (sector, score, what the player carries, the flags of the run).
UCLASS(Transient)
class UZDGameInstance : public UGameInstance
{
    GENERATED_BODY()

public:
    ~UZDGameInstance() override;

    void Init() override;

    // Run state of a new game (the resume flag is set: the next level plays at once).
    void ResetRun();
    // Progress slot into the run state; false (and nothing changed) without a progress record.
    bool LoadProgress();
    // Run state into the progress slot.
    bool SaveProgress();
    void SaveSettings();

    static bool HasSave();
    // Title-screen text of the progress slot, read from disk every call.
    static FString GetSaveSummary();

    FKey GetBinding(EZDAction Action) const;
    // Binds a key; an action that already had it takes this action's old key.
    void SetBinding(EZDAction Action, const FKey& Key);
    void ResetBindings();

    void ApplyVideoSettings();

    float GetWaveSizeScale() const;
    float GetEnemyLevelScale() const;
    float GetPlayerDamageScale() const;

    static FText GetActionLabel(EZDAction Action);
    static FText GetDifficultyLabel(EZDDifficulty Difficulty);

    // Never null after Init.
    UPROPERTY()
    TObjectPtr<UZDSettingsSave> Settings;

    // Sector the next level plays (1 is the story floor).
    int32 Sector = 1;
    int32 Score = 0;
    float Health = 100.0f;
    // Bit i: weapon i of the weapon table is owned.
    int32 OwnedWeapons = 0;
    // Per weapon slot; five entries once ResetRun or LoadProgress has run.
    TArray<int32> Ammo;
    bool bHasSword = false;
    bool bIntroSeen = false;
    // A reloaded level starts playing instead of showing the title.
    bool bResume = false;
    bool bCheatsUnlocked = false;
    bool bGodMode = false;
    bool bInvisible = false;
    // Not saved: the best score of this process.
    int32 BestScore = 0;
};

// The world's game instance when it is the game's own; null for a null context or another class.
UZDGameInstance* GetZDGameInstance(const UObject* WorldContext);
