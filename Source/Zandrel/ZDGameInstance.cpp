/*
 * Keeps player settings and run state alive across level loads and moves them to and from two save
 * slots. Init loads or creates the settings, repairs the key list and applies the video options.
 * Before a level opens, ResetRun or LoadProgress fills the run state, which SaveProgress can write
 * back. The settings are saved separately, so a new run does not touch them.
 */
#include "ZDGameInstance.h"

#include "GameFramework/GameUserSettings.h"
#include "Kismet/GameplayStatics.h"

namespace
{
const TCHAR* const SettingsSlot = TEXT("ZandrelSettings");
const TCHAR* const ProgressSlot = TEXT("ZandrelSave");
constexpr int32 UserIndex = 0;
constexpr int32 WeaponSlots = 5;
// The console's sector range; a damaged save must not hand the level builder anything else.
constexpr int32 MinSector = 1;
constexpr int32 MaxSector = 99;

// The table follows the order of EZDAction. The assertion catches a missing key but not a swapped
// one, and Action must lie in 0 to Count - 1, since it is not checked here.
const FKey& DefaultKey(int32 Action)
{
    static const FKey Defaults[] = {
        EKeys::W,         EKeys::S,         EKeys::A,
        EKeys::D,         EKeys::SpaceBar,  EKeys::LeftShift,
        EKeys::LeftMouseButton, EKeys::RightMouseButton, EKeys::Q,
        EKeys::Escape,
    };
    static_assert(UE_ARRAY_COUNT(Defaults) == int32(EZDAction::Count));
    return Defaults[Action];
}

// Normal difficulty and missing settings both give 1, so callers can multiply without a test.
float DifficultyFactor(const UZDSettingsSave* Settings, float Easy, float Hard)
{
    if (!Settings)
    {
        return 1.0f;
    }
    switch (Settings->Difficulty)
    {
    case EZDDifficulty::Easy:
        return Easy;
    case EZDDifficulty::Hard:
        return Hard;
    default:
        return 1.0f;
    }
}
}

UZDSettingsSave::~UZDSettingsSave() = default;
UZDProgressSave::~UZDProgressSave() = default;
UZDGameInstance::~UZDGameInstance() = default;

UZDGameInstance* GetZDGameInstance(const UObject* WorldContext)
{
    if (!WorldContext)
    {
        return nullptr;
    }
    return Cast<UZDGameInstance>(UGameplayStatics::GetGameInstance(WorldContext));
}

void UZDGameInstance::Init()
{
    UGameInstance::Init();

    Settings = Cast<UZDSettingsSave>(UGameplayStatics::LoadGameFromSlot(SettingsSlot, UserIndex));
    // Cast passes null through, so an absent slot and a record of another class both end in a
    // fresh record.
    if (!Settings)
    {
        Settings = Cast<UZDSettingsSave>(UGameplayStatics::CreateSaveGameObject(UZDSettingsSave::StaticClass()));
    }
    // A fresh record has no keys and gets its defaults here. A stored list of another length is
    // replaced whole, because its indexes might no longer match the actions.
    if (Settings && Settings->Bindings.Num() != int32(EZDAction::Count))
    {
        ResetBindings();
    }
    ResetRun();
    // Must follow ResetRun, which sets the flag; otherwise the first level would skip the title.
    bResume = false;
    ApplyVideoSettings();
}

// The cheat flags and BestScore are left alone: they belong to the process, not to a run.
void UZDGameInstance::ResetRun()
{
    Sector = 1;
    Score = 0;
    bHasSword = false;
    bIntroSeen = false;
    Health = 100.0f;
    OwnedWeapons = 0;
    Ammo.Init(0, WeaponSlots);
    bResume = true;
}

bool UZDGameInstance::LoadProgress()
{
    const UZDProgressSave* Save = Cast<UZDProgressSave>(UGameplayStatics::LoadGameFromSlot(ProgressSlot, UserIndex));
    if (!Save)
    {
        return false;
    }
    // A stored 0 becomes 1 and a stored 500 becomes 99.
    Sector = FMath::Clamp(Save->Sector, MinSector, MaxSector);
    Score = Save->Score;
    OwnedWeapons = Save->OwnedWeapons;
    // A run saved near death continues with at least 25 health.
    Health = FMath::Max(Save->Health, 25.0f);
    Ammo = Save->Ammo;
    // Gives exactly five entries whatever the record held: missing ones become 0 and surplus ones
    // are dropped.
    Ammo.SetNumZeroed(WeaponSlots);
    bResume = true;
    return true;
}

// Fills a new record and writes it over the slot at once; false means that the record could not be
// created or written.
bool UZDGameInstance::SaveProgress()
{
    UZDProgressSave* Save = Cast<UZDProgressSave>(UGameplayStatics::CreateSaveGameObject(UZDProgressSave::StaticClass()));
    if (!Save)
    {
        return false;
    }
    Save->Sector = Sector;
    Save->Score = Score;
    Save->Health = Health;
    Save->OwnedWeapons = OwnedWeapons;
    Save->Ammo = Ammo;
    Save->SavedAt = FDateTime::Now();
    return UGameplayStatics::SaveGameToSlot(Save, ProgressSlot, UserIndex);
}

void UZDGameInstance::SaveSettings()
{
    if (Settings)
    {
        UGameplayStatics::SaveGameToSlot(Settings, SettingsSlot, UserIndex);
    }
}

bool UZDGameInstance::HasSave()
{
    return UGameplayStatics::DoesSaveGameExist(ProgressSlot, UserIndex);
}

FString UZDGameInstance::GetSaveSummary()
{
    const UZDProgressSave* Save = Cast<UZDProgressSave>(UGameplayStatics::LoadGameFromSlot(ProgressSlot, UserIndex));
    if (!Save)
    {
        return TEXT("No save yet");
    }
    return FString::Printf(TEXT("Sector %d  -  %d pts  -  %s"), Save->Sector, Save->Score,
                           *Save->SavedAt.ToString(TEXT("%b %d %H:%M")));
}

FKey UZDGameInstance::GetBinding(EZDAction Action) const
{
    const int32 Index = int32(Action);
    // The bound also covers Count, which has no key and yields Invalid.
    if (Settings && Index < Settings->Bindings.Num())
    {
        return Settings->Bindings[Index];
    }
    return EKeys::Invalid;
}

void UZDGameInstance::SetBinding(EZDAction Action, const FKey& Key)
{
    const int32 Index = int32(Action);
    if (!Settings || Index >= Settings->Bindings.Num())
    {
        return;
    }
    TArray<FKey>& Bindings = Settings->Bindings;
    // Copied before the loop because the other action needs it. With Jump on the space bar and
    // Dash on left shift, binding Jump to left shift leaves Dash on the space bar.
    const FKey Previous = Bindings[Index];
    for (int32 Other = 0; Other < Bindings.Num(); ++Other)
    {
        if (Other != Index && Bindings[Other] == Key)
        {
            Bindings[Other] = Previous;
        }
    }
    Bindings[Index] = Key;
}

void UZDGameInstance::ResetBindings()
{
    if (!Settings)
    {
        return;
    }
    // Emptied first, so calling this on a full list does not append a second set.
    Settings->Bindings.Reset();
    for (int32 Action = 0; Action < int32(EZDAction::Count); ++Action)
    {
        Settings->Bindings.Add(DefaultKey(Action));
    }
}

void UZDGameInstance::ApplyVideoSettings()
{
    UGameUserSettings* UserSettings = UGameUserSettings::GetGameUserSettings();
    if (!UserSettings || !Settings)
    {
        return;
    }
    // The value comes from a saved record, so it is held to the four levels offered.
    UserSettings->SetOverallScalabilityLevel(FMath::Clamp(Settings->GraphicsQuality, 0, 3));
    UserSettings->SetFullscreenMode(Settings->bFullscreen ? EWindowMode::WindowedFullscreen : EWindowMode::Windowed);
    // False tells the engine not to let command-line overrides take part.
    UserSettings->ApplySettings(false);
}

float UZDGameInstance::GetWaveSizeScale() const
{
    return DifficultyFactor(Settings, 0.75f, 1.35f);
}

float UZDGameInstance::GetEnemyLevelScale() const
{
    return DifficultyFactor(Settings, 0.75f, 1.3f);
}

float UZDGameInstance::GetPlayerDamageScale() const
{
    return DifficultyFactor(Settings, 0.5f, 1.5f);
}

FText UZDGameInstance::GetActionLabel(EZDAction Action)
{
    static const TCHAR* const Labels[] = {
        TEXT("Move forward"), TEXT("Move back"), TEXT("Strafe left"),   TEXT("Strafe right"),  TEXT("Jump"),
        TEXT("Light dash"),   TEXT("Fire"),      TEXT("Zoom (sniper)"), TEXT("Next weapon"), TEXT("Pause menu"),
    };
    static_assert(UE_ARRAY_COUNT(Labels) == int32(EZDAction::Count));
    const int32 Index = int32(Action);
    // Rejects Count and anything beyond it, which would read past the table.
    if (Index < 0 || Index >= int32(EZDAction::Count))
    {
        return FText::GetEmpty();
    }
    return FText::FromString(Labels[Index]);
}

FText UZDGameInstance::GetDifficultyLabel(EZDDifficulty Difficulty)
{
    switch (Difficulty)
    {
    case EZDDifficulty::Easy:
        return FText::FromString(TEXT("Easy (snack mode)"));
    case EZDDifficulty::Hard:
        return FText::FromString(TEXT("Hard (spicy)"));
    default:
        return FText::FromString(TEXT("Medium"));
    }
}
