#pragma once

// Boots the engine inside a test process: headless (-nullrhi), on a fixed step, with an
// injected command line and a saved dir of its own (removed again at the end).
//
//   FEngineTestHarness Harness;                                   // 60 Hz, no extra switches
//   ASSERT_TRUE(Harness.StartMap(TEXT("Main"), AMyGameMode::StaticClass()));
//   Harness.StepFrames(10);
//   AMyGameMode* Mode = Harness.GetGameMode<AMyGameMode>();
//
// Backend modules the test links (renderer, audio, input) join through their start-up hooks
// exactly as in the game. One harness at a time; each one starts from fresh engine state.
#include "CoreMinimal.h"
#include "Misc/EngineLoop.h"

class UEngine;
class UWorld;
class UGameInstance;
class AGameModeBase;
class APlayerController;
class APawn;

struct FEngineTestHarnessOptions
{
    double FixedStepHz = 60.0;
    // Appended to the command line (e.g. TEXT("-autotest")).
    FString ExtraCommandLine;
    // Leave the saved dir on disk (for looking at a failure).
    bool bKeepSavedDir = false;
};

class FEngineTestHarness
{
public:
    explicit FEngineTestHarness(const FEngineTestHarnessOptions& InOptions = FEngineTestHarnessOptions());
    ~FEngineTestHarness();
    FEngineTestHarness(const FEngineTestHarness&) = delete;
    FEngineTestHarness& operator=(const FEngineTestHarness&) = delete;

    // False when the engine could not be created; GetError says why.
    bool IsReady() const { return bReady; }
    const FString& GetError() const { return Error; }

    // The first call creates the game instance and loads the map; later calls load another
    // map at once (with that game mode). Null classes: the engine's base classes (the project
    // config is not consulted, so tests never depend on the game module).
    bool StartMap(const FString& MapName = TEXT("Main"), UClass* GameModeClass = nullptr,
                  UClass* GameInstanceClass = nullptr);

    // Runs frames of the fixed step; stops early once a quit is requested. Returns the frames run.
    int32 StepFrames(int32 Count = 1);
    // Runs as many frames as cover Seconds (at least one).
    int32 StepSeconds(double Seconds);
    double GetStepSeconds() const { return 1.0 / Options.FixedStepHz; }

    UEngine* GetEngine() const;
    UWorld* GetWorld() const;
    UGameInstance* GetGameInstance() const;
    AGameModeBase* GetGameMode() const;
    template <class T>
    T* GetGameMode() const
    {
        return Cast<T>(GetGameMode());
    }
    APlayerController* GetPlayerController() const;
    APawn* GetPlayerPawn() const;
    bool IsQuitRequested() const;

    // The temporary <saved> directory (with a trailing '/').
    const FString& GetSavedDir() const { return SavedDir; }
    FEngineLoop& GetLoop() { return Loop; }

    // Ends the engine and removes the saved dir; the destructor does it too.
    void Shutdown();

private:
    FEngineTestHarnessOptions Options;
    FEngineLoop Loop;
    FString SavedDir;
    FString Error;
    bool bReady = false;
    bool bStarted = false;
    bool bShutDown = false;
};
