#pragma once

// Start-up, frame loop and shut-down of the engine, shared by the Zandrel executable and the
// in-process test harness.
#include "CoreMinimal.h"
#include "Misc/LaunchOptions.h"

class UClass;
class UEngine;
class UWorld;

class ENGINE_API FEngineLoop
{
public:
    FEngineLoop() = default;
    ~FEngineLoop();
    FEngineLoop(const FEngineLoop&) = delete;
    FEngineLoop& operator=(const FEngineLoop&) = delete;

    // Applies the options (fixed step, null RHI), loads Config/DefaultEngine.ini, creates
    // GEngine with its viewport and user settings, then runs the modules' start-up hooks.
    bool PreInit(const FLaunchOptions& Options, FString& OutError);
    // Creates the game instance and opens the first map. Empty/null arguments come from the
    // options and the config (GameDefaultMap, GameInstanceClass, GlobalDefaultGameMode); a
    // configured class that does not exist falls back to the engine's base class.
    bool Init(const FString& MapOverride = FString(), UClass* GameModeClass = nullptr,
              UClass* GameInstanceClass = nullptr);
    // One frame: advances the frame clock (fixed step or measured), ticks the engine and
    // requests the quit when -quitafter's time is used up.
    void Tick();
    // A quit was requested (QuitGame, -quitafter, SIGINT/SIGTERM in the executable).
    bool ShouldExit() const;
    // Writes the -dumpworld file, shuts the engine down and clears the process-wide state
    // (GEngine, the core ticker, the config). Returns the process exit code.
    int32 Exit();

    UEngine* GetEngine() const { return Engine; }
    const FLaunchOptions& GetOptions() const { return Options; }
    uint64 GetFrameCount() const { return FrameCount; }
    double GetElapsedSeconds() const { return ElapsedSeconds; }

    // "Main" -> "/Game/Maps/Main"; object paths ("/Game/Maps/Main.Main") lose the object part.
    static FString ResolveMapPath(const FString& MapName);
    // "/Game/Maps/Main" -> "Main".
    static FString GetMapShortName(const FString& MapPath);
    // The class a config key names, or Fallback with a one-line warning on stderr.
    static UClass* ResolveConfiguredClass(const TCHAR* Section, const TCHAR* Key, UClass* BaseClass, UClass* Fallback);
    // The -dumpworld summary: level, actor counts per class, instances per instanced-mesh
    // component class, collider count.
    static FString BuildWorldDumpJson(UWorld& World);
    static bool WriteWorldDump(UWorld& World, const FString& Filename);

    // Set by the executable's signal handler; the next Tick requests the quit.
    static void RequestExternalQuit();
    // Something the run was asked to do failed (an input script's dump was not written): the
    // run goes on, and Exit returns 1.
    static void ReportRunFailure();

private:
    FLaunchOptions Options;
    UEngine* Engine = nullptr;
    uint64 FrameCount = 0;
    double ElapsedSeconds = 0.0;
    bool bExited = false;
};
