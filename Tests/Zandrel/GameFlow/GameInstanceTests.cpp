// The game instance: the settings slot read at start-up, key bindings, the progress slot and
// its title-screen summary, video settings and difficulty factors.
#include "GameFlowTestKit.h"

#include "GameFramework/GameUserSettings.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/DateTime.h"
#include "Misc/FileHelper.h"
#include "UObject/UObjectGlobals.h"
#include "ZDGameInstance.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
// A file that cannot be read gives an empty array, so a missing slot compares equal before and
// after as long as it stays missing.
TArray<uint8> ReadFile(const FString& Path)
{
    TArray<uint8> Bytes;
    FFileHelper::LoadFileToArray(Bytes, *Path);
    return Bytes;
}

bool WriteFile(const FString& Path, const TArray<uint8>& Bytes)
{
    // The save folder may not exist yet in a fresh run, and writing the file does not create it
    // here.
    std::filesystem::create_directories(std::filesystem::path(Path.ToUtf8()).parent_path());
    return FFileHelper::SaveArrayToFile(Bytes, *Path);
}

// In order of action index, which the tests rely on: 0 is Forward, 4 Jump, 6 Fire and 9 Pause.
TArray<FKey> DefaultBindings()
{
    return {EKeys::W,         EKeys::S,         EKeys::A,
            EKeys::D,         EKeys::SpaceBar,  EKeys::LeftShift,
            EKeys::LeftMouseButton, EKeys::RightMouseButton, EKeys::Q,
            EKeys::Escape};
}

// Builds a record by hand instead of through SaveProgress, so a test can store values outside the
// normal range.
UZDProgressSave* NewProgress(int32 Sector, int32 Score, float Health, const TArray<int32>& Ammo)
{
    UZDProgressSave* Save =
        Cast<UZDProgressSave>(UGameplayStatics::CreateSaveGameObject(UZDProgressSave::StaticClass()));
    Save->Sector = Sector;
    Save->Score = Score;
    Save->Health = Health;
    Save->OwnedWeapons = 5;
    Save->Ammo = Ammo;
    return Save;
}
}

// Each case prepares the slot first and then calls Start, because the settings are read when the
// game instance is created. A new run per case keeps one slot from leaking into the next.
TEST(GameFlowSettings, StartUpLoadsTheSlotOrFallsBackToDefaultsWithoutWriting)
{
    enum class ESlot
    {
        Missing,
        // One key short of the full ten: the options are kept, but the whole key list is replaced.
        NineBindings,
        // A well-formed save file that holds a progress record in place of settings.
        Foreign,
        Damaged,
    };
    const struct
    {
        ESlot Slot;
        const char* Name;
        bool bKeepsStoredOptions;
    } Cases[] = {
        {ESlot::Missing, "missing", false},
        {ESlot::NineBindings, "nine bindings", true},
        {ESlot::Foreign, "foreign record", false},
        {ESlot::Damaged, "damaged file", false},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FGameFlowRun Run;
        // The slot's path comes from the harness's saved folder, so the harness has to be ready
        // before the file is prepared.
        ASSERT_TRUE(Run.Harness.IsReady()) << Run.Harness.GetError().ToUtf8();
        const FString File = Run.SlotFile(TEXT("ZandrelSettings"));
        switch (Case.Slot)
        {
        case ESlot::Missing:
            break;
        case ESlot::NineBindings:
        {
            UZDSettingsSave* Stored =
                Cast<UZDSettingsSave>(UGameplayStatics::CreateSaveGameObject(UZDSettingsSave::StaticClass()));
            Stored->MouseSensitivity = 2.5f;
            Stored->Difficulty = EZDDifficulty::Hard;
            Stored->bScreenShake = false;
            Stored->Bindings = DefaultBindings();
            // Makes the first key differ from its default. The test later expects W again, which
            // shows that a short list is dropped as a whole and not just filled up with the
            // missing key.
            Stored->Bindings[0] = EKeys::Up;
            Stored->Bindings.RemoveAt(9);
            ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(Stored, TEXT("ZandrelSettings"), 0));
            break;
        }
        case ESlot::Foreign:
            ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(NewProgress(7, 1, 50.0f, {}), TEXT("ZandrelSettings"), 0));
            break;
        case ESlot::Damaged:
            // Written straight to disk, since the save functions would only produce a well-formed
            // file.
            ASSERT_TRUE(WriteFile(File, {'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e', 0, 1, 2, 3}));
            break;
        }
        // Taken after the slot is prepared and before Start, so any write during start-up shows as
        // a difference.
        const TArray<uint8> Before = ReadFile(File);

        ASSERT_TRUE(Run.Start());
        UZDSettingsSave* Settings = Run.Instance()->Settings;
        ASSERT_NE(Settings, nullptr);
        EXPECT_EQ(Settings->Bindings, DefaultBindings());
        EXPECT_EQ(Settings->MouseSensitivity, Case.bKeepsStoredOptions ? 2.5f : 1.0f);
        EXPECT_EQ(Settings->Difficulty, Case.bKeepsStoredOptions ? EZDDifficulty::Hard : EZDDifficulty::Normal);
        EXPECT_EQ(Settings->bScreenShake, !Case.bKeepsStoredOptions);
        // No case stores these three, so they have their defaults even where the record is
        // accepted.
        EXPECT_EQ(Settings->FieldOfView, 100.0f);
        EXPECT_EQ(Settings->MusicVolume, 0.6f);
        EXPECT_EQ(Settings->GraphicsQuality, 3);

        // Start-up writes nothing; the slot is left exactly as found.
        EXPECT_EQ(ReadFile(File), Before);
        // Needed besides the byte comparison: a newly created empty file would also read as an
        // empty array.
        EXPECT_EQ(std::filesystem::exists(File.ToUtf8()), Case.Slot != ESlot::Missing);
    }
}

// If another action already holds the new key, that action receives the old key in exchange.
// Forward set to Q gives Q to index 0 and W to index 8, so no key is bound twice and no action is
// left without one.
TEST(GameFlowSettings, SetBindingSwapsAKeyAlreadyInUse)
{
    FGameFlowRun Run;
    ASSERT_TRUE(Run.Start());
    UZDGameInstance* Instance = Run.Instance();
    const struct
    {
        EZDAction Action;
        FKey Key;
        // Expected changes against the defaults: action index -> key.
        TArray<TPair<int32, FKey>> Changed;
    } Cases[] = {
        {EZDAction::Forward, EKeys::Q, {{0, EKeys::Q}, {8, EKeys::W}}},
        {EZDAction::Forward, EKeys::W, {}},
        {EZDAction::Pause, EKeys::LeftMouseButton, {{9, EKeys::LeftMouseButton}, {6, EKeys::Escape}}},
        {EZDAction::Jump, EKeys::F, {{4, EKeys::F}}},
        {EZDAction::Count, EKeys::Q, {}},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Key.ToString().ToUtf8());
        // Starts each row from the defaults, so the rows do not depend on each other.
        Instance->ResetBindings();
        Instance->SetBinding(Case.Action, Case.Key);
        TArray<FKey> Expected = DefaultBindings();
        for (const auto& Change : Case.Changed)
        {
            Expected[Change.Key] = Change.Value;
        }
        // Comparing the whole list also catches a change to an action that should not have moved.
        EXPECT_EQ(Instance->Settings->Bindings, Expected);
    }
    // The last row changed nothing, so the bindings are the defaults here. Out of range, the key
    // is Invalid and the label empty.
    EXPECT_EQ(Instance->GetBinding(EZDAction::Fire), EKeys::LeftMouseButton);
    EXPECT_EQ(Instance->GetBinding(EZDAction::Count), EKeys::Invalid);
    EXPECT_EQ(UZDGameInstance::GetActionLabel(EZDAction::AltFire).ToString(), TEXT("Zoom (sniper)"));
    EXPECT_TRUE(UZDGameInstance::GetActionLabel(EZDAction::Count).IsEmpty());
}

// First an empty slot, then a full save and load, then records with values out of range, and last
// a record of the wrong type. A failed load must leave the run state as it was.
TEST(GameFlowProgress, RoundTripClampsHealthAmmoAndSector)
{
    FGameFlowRun Run;
    ASSERT_TRUE(Run.Start());
    UZDGameInstance* Instance = Run.Instance();

    // Nothing to continue: false and the run state untouched.
    Instance->Sector = 2;
    EXPECT_FALSE(UZDGameInstance::HasSave());
    EXPECT_FALSE(Instance->LoadProgress());
    EXPECT_EQ(Instance->Sector, 2);

    Instance->Sector = 4;
    Instance->Score = 12500;
    Instance->Health = 80.0f;
    Instance->OwnedWeapons = 11;
    Instance->Ammo = {9, 8, 7, 6, 5};
    ASSERT_TRUE(Instance->SaveProgress());
    EXPECT_TRUE(UZDGameInstance::HasSave());
    // Wipes the values just saved, otherwise they would match even if LoadProgress did nothing.
    Instance->ResetRun();
    // ResetRun sets this flag, so it is cleared by hand to prove that loading sets it.
    Instance->bResume = false;
    // Set after ResetRun, which would clear it.
    Instance->bHasSword = true;
    ASSERT_TRUE(Instance->LoadProgress());
    EXPECT_EQ(Instance->Sector, 4);
    EXPECT_EQ(Instance->Score, 12500);
    EXPECT_EQ(Instance->Health, 80.0f);
    EXPECT_EQ(Instance->OwnedWeapons, 11);
    EXPECT_EQ(Instance->Ammo, TArray<int32>({9, 8, 7, 6, 5}));
    EXPECT_TRUE(Instance->bResume);
    EXPECT_TRUE(Instance->bHasSword); // not part of the record

    const struct
    {
        int32 Sector;
        float Health;
        TArray<int32> Ammo;
        // Clamped to 1..99: 0 and -7 become 1, and 100000 becomes 99.
        int32 ExpectedSector;
        // Raised to at least 25, so 10 loads as 25. 150 comes back unchanged, so 100 is no upper
        // limit.
        float ExpectedHealth;
        // Always five entries: shorter lists are filled up with zeros, longer ones are cut.
        TArray<int32> ExpectedAmmo;
    } Cases[] = {
        {3, 10.0f, {1, 2, 3}, 3, 25.0f, {1, 2, 3, 0, 0}},
        {5, 150.0f, {1, 2, 3, 4, 5, 6, 7}, 5, 150.0f, {1, 2, 3, 4, 5}},
        {0, 50.0f, {}, 1, 50.0f, {0, 0, 0, 0, 0}},
        {-7, 50.0f, {}, 1, 50.0f, {0, 0, 0, 0, 0}},
        {99, 50.0f, {}, 99, 50.0f, {0, 0, 0, 0, 0}},
        {100000, 50.0f, {}, 99, 50.0f, {0, 0, 0, 0, 0}},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Sector);
        // Overwrites the slot directly, so the clamping seen below is done by LoadProgress and not
        // while saving.
        ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(NewProgress(Case.Sector, 700, Case.Health, Case.Ammo),
                                                     TEXT("ZandrelSave"), 0));
        ASSERT_TRUE(Instance->LoadProgress());
        EXPECT_EQ(Instance->Sector, Case.ExpectedSector);
        EXPECT_EQ(Instance->Score, 700);
        EXPECT_EQ(Instance->Health, Case.ExpectedHealth);
        EXPECT_EQ(Instance->Ammo, Case.ExpectedAmmo);
    }

    // A slot holding some other record does not continue.
    ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(
        UGameplayStatics::CreateSaveGameObject(UZDSettingsSave::StaticClass()), TEXT("ZandrelSave"), 0));
    // A value no record in this test holds, so any change by the failed load would show.
    Instance->Sector = 6;
    EXPECT_FALSE(Instance->LoadProgress());
    EXPECT_EQ(Instance->Sector, 6);
}

TEST(GameFlowProgress, SummaryNamesSectorScoreAndSaveTime)
{
    FGameFlowRun Run;
    ASSERT_TRUE(Run.Start());
    UZDGameInstance* Instance = Run.Instance();
    EXPECT_EQ(UZDGameInstance::GetSaveSummary(), TEXT("No save yet"));

    // The clock is fixed only while saving. The summary is read after it runs freely again, so the
    // time shown must come from the record. Hours and minutes get two digits and the 41 seconds
    // are left out.
    FDateTime::SetNowOverride(FDateTime(2025, 3, 7, 9, 5, 41));
    Instance->Sector = 4;
    Instance->Score = 12500;
    ASSERT_TRUE(Instance->SaveProgress());
    FDateTime::ClearNowOverride();
    EXPECT_EQ(UZDGameInstance::GetSaveSummary(), TEXT("Sector 4  -  12500 pts  -  Mar 07 09:05"));

    ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(
        UGameplayStatics::CreateSaveGameObject(UZDSettingsSave::StaticClass()), TEXT("ZandrelSave"), 0));
    // HasSave is true for a slot with any kind of record, while the summary needs a progress
    // record. The two can therefore disagree.
    EXPECT_TRUE(UZDGameInstance::HasSave());
    EXPECT_EQ(UZDGameInstance::GetSaveSummary(), TEXT("No save yet"));
}

// Three separate checks on one run: video options passed to the engine, the factors and label of
// each difficulty, and what survives ResetRun.
TEST(GameFlowSettings, VideoSettingsDifficultyAndCarriedCheats)
{
    FGameFlowRun Run;
    ASSERT_TRUE(Run.Start());
    UZDGameInstance* Instance = Run.Instance();
    UGameUserSettings* UserSettings = UGameUserSettings::GetGameUserSettings();
    ASSERT_NE(UserSettings, nullptr);

    const struct
    {
        int32 Quality;
        bool bFullscreen;
        // Quality is limited to 0..3 when applied: 5 becomes 3 and -1 becomes 0.
        int32 AppliedLevel;
        EWindowMode::Type Mode;
    } Video[] = {
        {5, true, 3, EWindowMode::WindowedFullscreen},
        {-1, false, 0, EWindowMode::Windowed},
        {2, false, 2, EWindowMode::Windowed},
    };
    for (const auto& Case : Video)
    {
        // Writing the fields alone is not enough for video options; ApplyVideoSettings passes them
        // on. The difficulty below needs no such call, as its getters read the current setting.
        Instance->Settings->GraphicsQuality = Case.Quality;
        Instance->Settings->bFullscreen = Case.bFullscreen;
        Instance->ApplyVideoSettings();
        EXPECT_EQ(UserSettings->GetOverallScalabilityLevel(), Case.AppliedLevel);
        EXPECT_EQ(UserSettings->GetLastConfirmedFullscreenMode(), Case.Mode);
    }

    const struct
    {
        EZDDifficulty Difficulty;
        float Wave, Level, Damage;
        const TCHAR* Label;
    } Difficulty[] = {
        {EZDDifficulty::Easy, 0.75f, 0.75f, 0.5f, TEXT("Easy (snack mode)")},
        {EZDDifficulty::Normal, 1.0f, 1.0f, 1.0f, TEXT("Medium")},
        {EZDDifficulty::Hard, 1.35f, 1.3f, 1.5f, TEXT("Hard (spicy)")},
    };
    for (const auto& Case : Difficulty)
    {
        Instance->Settings->Difficulty = Case.Difficulty;
        EXPECT_EQ(Instance->GetWaveSizeScale(), Case.Wave);
        EXPECT_EQ(Instance->GetEnemyLevelScale(), Case.Level);
        EXPECT_EQ(Instance->GetPlayerDamageScale(), Case.Damage);
        EXPECT_EQ(UZDGameInstance::GetDifficultyLabel(Case.Difficulty).ToString(), Case.Label);
    }

    // A new game keeps the cheats and the best score of the process.
    Instance->bCheatsUnlocked = true;
    Instance->bGodMode = true;
    Instance->bInvisible = true;
    Instance->BestScore = 4321;
    Instance->bHasSword = true;
    Instance->bIntroSeen = true;
    Instance->ResetRun();
    EXPECT_TRUE(Instance->bCheatsUnlocked && Instance->bGodMode && Instance->bInvisible);
    EXPECT_EQ(Instance->BestScore, 4321);
    EXPECT_FALSE(Instance->bHasSword || Instance->bIntroSeen);
    // ResetRun leaves the run marked as resumed, which is why the progress test has to clear this
    // flag itself.
    EXPECT_TRUE(Instance->bResume);
}
