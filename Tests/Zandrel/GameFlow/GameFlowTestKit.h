#pragma once

// A headless run of the game: fixed 60 Hz step, recording audio, the game's own game
// instance and game mode on the "Main" map.
#include "CoreMinimal.h"
#include "Harness/EngineTestHarness.h"
#include "Templates/Function.h"

#include <vector>

class AZDGameMode;
class UZDGameInstance;
class FRecordingAudioDevice;
struct FAudioPlayRecord;

class FGameFlowRun
{
public:
    explicit FGameFlowRun(const FString& ExtraCommandLine = FString());

    // Creates the game instance (its Init reads the settings slot) and opens the first level.
    bool Start();

    AZDGameMode* Mode() const;
    UZDGameInstance* Instance() const;
    FRecordingAudioDevice* Audio() const { return AudioDevice; }
    std::vector<FAudioPlayRecord> PlaysOf(const TCHAR* Name) const;

    int32 StepFrames(int32 Count = 1) { return Harness.StepFrames(Count); }
    int32 StepSeconds(double Seconds) { return Harness.StepSeconds(Seconds); }
    // Steps until the game mode is a new one (a reload happened); false after MaxSeconds.
    bool StepUntilReload(double MaxSeconds, double* OutSeconds = nullptr);
    // Runs Action inside the next frame, as a menu click would (a reload it asks for happens at
    // the end of that frame), then steps until the reload; false when none came in MaxSeconds.
    bool ReloadBy(TFunction<void()> Action, double MaxSeconds = 1.0);
    // Starts, then reloads into a playing level of the sector as a resumed run with its intro
    // already seen (sector 1 is the story floor); false when any step fails.
    bool ResumeInSector(int32 Sector, int32 Score = 0);

    // <saved>/SaveGames/<Slot>.sav
    FString SlotFile(const TCHAR* Slot) const;

    FEngineTestHarness Harness;

private:
    FRecordingAudioDevice* AudioDevice = nullptr;
};

FEngineTestHarnessOptions MakeGameFlowOptions(const FString& ExtraCommandLine);
