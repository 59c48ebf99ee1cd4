/*
 * Runs a real engine loop without rendering inside a test, at a fixed step and with its own
 * temporary save directory. The constructor prepares the command line and pre-initialises the
 * loop, StartMap brings up a world, the Step methods tick it, and Shutdown ends it and removes the
 * directory. Steps before StartMap or after Shutdown run no frames. The command line and the core
 * ticker belong to the whole process, so harnesses have to be used one after another.
 */
#include "Harness/EngineTestHarness.h"

#include "Containers/Ticker.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "Misc/CommandLine.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace
{
FString MakeTemporaryDir()
{
    std::error_code Ignored;
    std::filesystem::path Base = std::filesystem::temp_directory_path(Ignored);
    if (Base.empty())
    {
        Base = "/tmp";
    }
    // mkdtemp overwrites the six X characters in place, so it needs a writable buffer, and it
    // creates the directory itself. An empty result tells the constructor that this failed.
    std::string Template = (Base / "zd-harness-XXXXXX").string();
    if (!::mkdtemp(Template.data()))
    {
        return FString();
    }
    return FString(Template) + TEXT("/");
}
}

FEngineTestHarness::FEngineTestHarness(const FEngineTestHarnessOptions& InOptions) : Options(InOptions)
{
    // Written as a negated comparison so that NaN gets the default too, along with zero and
    // negative rates.
    if (!(Options.FixedStepHz > 0.0))
    {
        Options.FixedStepHz = 60.0;
    }
    SavedDir = MakeTemporaryDir();
    if (SavedDir.IsEmpty())
    {
        Error = TEXT("could not create a temporary saved dir");
        return;
    }
    FString CommandLine = FString::Printf(TEXT("-nullrhi -fixedstep=%.6f -saveddir=\"%s\""), Options.FixedStepHz, *SavedDir);
    if (!Options.ExtraCommandLine.IsEmpty())
    {
        CommandLine += TEXT(" ") + Options.ExtraCommandLine;
    }
    FCommandLine::Set(*CommandLine);
    // Tickers a previous test left behind must not fire into this engine.
    FTSTicker::GetCoreTicker().Reset();

    FLaunchOptions LaunchOptions;
    // PreInit runs only if parsing succeeded. If either fails, bReady is not set and StartMap
    // refuses to run.
    if (!FLaunchOptions::Parse(FCommandLine::Get(), LaunchOptions, Error) || !Loop.PreInit(LaunchOptions, Error))
    {
        return;
    }
    bReady = true;
}

FEngineTestHarness::~FEngineTestHarness()
{
    Shutdown();
}

bool FEngineTestHarness::StartMap(const FString& MapName, UClass* GameModeClass, UClass* GameInstanceClass)
{
    UEngine* Engine = GetEngine();
    if (!bReady || bShutDown || !Engine)
    {
        return false;
    }
    UClass* ModeClass = GameModeClass ? GameModeClass : AGameModeBase::StaticClass();
    // Loop.Init runs at most once per harness. Later calls change the map in the running engine
    // and ignore GameInstanceClass, since the game instance already exists.
    if (!bStarted)
    {
        bStarted = true;
        return Loop.Init(MapName, ModeClass, GameInstanceClass ? GameInstanceClass : UGameInstance::StaticClass());
    }
    Engine->DefaultGameModeClass = ModeClass;
    Engine->RequestLoadMap(FEngineLoop::ResolveMapPath(MapName));
    return Engine->GetCurrentWorld() != nullptr;
}

int32 FEngineTestHarness::StepFrames(int32 Count)
{
    int32 Frames = 0;
    // Checked before every frame because a tick may itself ask to exit; the result can then be
    // less than Count.
    while (Frames < Count && bStarted && !bShutDown && !Loop.ShouldExit())
    {
        Loop.Tick();
        ++Frames;
    }
    return Frames;
}

int32 FEngineTestHarness::StepSeconds(double Seconds)
{
    // A hair under a whole number of steps counts as that number (1.0 s at 60 Hz is 60 frames).
    const int32 Frames = int32(std::ceil(Seconds * Options.FixedStepHz - 1e-6));
    return StepFrames(Frames > 1 ? Frames : 1);
}

UEngine* FEngineTestHarness::GetEngine() const
{
    return Loop.GetEngine();
}

UWorld* FEngineTestHarness::GetWorld() const
{
    UEngine* Engine = GetEngine();
    return Engine ? Engine->GetCurrentWorld() : nullptr;
}

UGameInstance* FEngineTestHarness::GetGameInstance() const
{
    UEngine* Engine = GetEngine();
    return Engine ? Engine->GetGameInstance() : nullptr;
}

AGameModeBase* FEngineTestHarness::GetGameMode() const
{
    UWorld* World = GetWorld();
    return World ? World->GetAuthGameMode() : nullptr;
}

APlayerController* FEngineTestHarness::GetPlayerController() const
{
    UWorld* World = GetWorld();
    return World ? World->GetFirstPlayerController() : nullptr;
}

// Null at any link, from engine to world to controller, gives null, so tests can call this before
// a map is running.
APawn* FEngineTestHarness::GetPlayerPawn() const
{
    APlayerController* Controller = GetPlayerController();
    return Controller ? Controller->GetPawn() : nullptr;
}

bool FEngineTestHarness::IsQuitRequested() const
{
    UEngine* Engine = GetEngine();
    return Engine && Engine->IsQuitRequested();
}

void FEngineTestHarness::Shutdown()
{
    if (bShutDown)
    {
        return;
    }
    // Set before Exit so that a second call, such as the destructor's after an explicit Shutdown,
    // does nothing.
    bShutDown = true;
    Loop.Exit();
    FCommandLine::Set(TEXT(""));
    if (!SavedDir.IsEmpty() && !Options.bKeepSavedDir)
    {
        std::error_code Ignored;
        // Comes after Loop.Exit so that the directory still exists while the engine closes. The
        // error_code form reports file errors instead of throwing, which matters inside a
        // destructor.
        std::filesystem::remove_all(std::filesystem::path(SavedDir.ToUtf8()), Ignored);
    }
}
