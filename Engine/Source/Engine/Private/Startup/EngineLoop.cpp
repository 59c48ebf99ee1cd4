/*
 * Carries one engine from launch options to an exit code. PreInit sets up the clock, config,
 * engine object and viewport, Init chooses the map and classes and starts the engine, Tick
 * advances one frame, and Exit tears it all down. They must be called in that order, with
 * ShouldExit telling the caller when to stop ticking. Quit and failure requests arrive through
 * flags shared by the whole process, which PreInit clears for each run.
 */
#include "Misc/EngineLoop.h"

#include "Components/InstancedStaticMeshComponent.h"
#include "Containers/Ticker.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/GameUserSettings.h"
#include "HAL/PlatformTime.h"
#include "Misc/App.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/EngineModuleRegistry.h"
#include "Misc/Paths.h"
#include "UObject/Package.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <thread>

namespace
{
const TCHAR* const MapsSection = TEXT("/Script/EngineSettings.GameMapsSettings");
const TCHAR* const DefaultMapPath = TEXT("/Game/Maps/Main");
const TCHAR* const MapsFolder = TEXT("/Game/Maps/");

// Frame rate of a headless run on real time, which nothing else paces.
constexpr double HeadlessRealTimeHz = 60.0;

// Atomic, so the request can come from a thread other than the one that ticks. It stays set until
// the next PreInit.
std::atomic<bool> GExternalQuit{false};
// Read in Exit, where it turns the exit code from 0 into 1; it does not end the run by itself.
bool GRunFailed = false;

void Warn(const FString& Message)
{
    std::fprintf(stderr, "Zandrel: %s\n", Message.ToUtf8().c_str());
}

void AppendJsonString(std::string& Out, const std::string& Value)
{
    Out += '"';
    for (const char Char : Value)
    {
        switch (Char)
        {
        case '"': Out += "\\\""; break;
        case '\\': Out += "\\\\"; break;
        case '\n': Out += "\\n"; break;
        case '\r': Out += "\\r"; break;
        case '\t': Out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(Char) < 0x20)
            {
                // An escape takes six characters and a terminator, so eight bytes are enough.
                char Escape[8];
                std::snprintf(Escape, sizeof(Escape), "\\u%04x", unsigned(static_cast<unsigned char>(Char)));
                Out += Escape;
            }
            else
            {
                Out += Char;
            }
        }
    }
    Out += '"';
}

// {"A": 1, "B": 2} in key order.
void AppendJsonCounts(std::string& Out, const std::map<std::string, int64>& Counts)
{
    Out += '{';
    bool bFirst = true;
    for (const auto& [Name, Count] : Counts)
    {
        Out += bFirst ? "" : ", ";
        bFirst = false;
        AppendJsonString(Out, Name);
        Out += ": " + std::to_string(Count);
    }
    Out += '}';
}
}

FEngineLoop::~FEngineLoop()
{
    Exit();
}

void FEngineLoop::RequestExternalQuit()
{
    GExternalQuit = true;
}

void FEngineLoop::ReportRunFailure()
{
    GRunFailed = true;
}

// Turns a short name into a package path: "Main" becomes "/Game/Maps/Main", and a name that starts
// with a slash keeps its own folder. Blank input comes back empty, without the maps folder in
// front.
FString FEngineLoop::ResolveMapPath(const FString& MapName)
{
    FString Path = MapName.TrimStartAndEnd();
    if (Path.IsEmpty())
    {
        return Path;
    }
    if (!Path.StartsWith(TEXT("/")))
    {
        Path = FString(MapsFolder) + Path;
    }
    // "/Game/Maps/Main.Main" names the world object inside the map package.
    int32 Slash = INDEX_NONE, Dot = INDEX_NONE;
    Path.FindLastChar(u'/', Slash);
    // Only a dot after the last slash separates an object name, so a folder such as
    // "/Game/v1.2/Main" is not cut.
    if (Path.FindLastChar(u'.', Dot) && Dot > Slash)
    {
        Path.LeftInline(Dot);
    }
    return Path;
}

FString FEngineLoop::GetMapShortName(const FString& MapPath)
{
    FString Name = MapPath;
    int32 Slash = INDEX_NONE;
    if (Name.FindLastChar(u'/', Slash))
    {
        Name.RightChopInline(Slash + 1);
    }
    int32 Dot = INDEX_NONE;
    // The folders are already gone, so the first dot ends the name: "/Game/Maps/Main.Main" gives
    // "Main".
    if (Name.FindChar(u'.', Dot))
    {
        Name.LeftInline(Dot);
    }
    return Name;
}

// A missing or empty key quietly gives Fallback; a path that finds no class, or one not derived
// from BaseClass, warns first. Fallback must not be null, since the warning prints its name.
UClass* FEngineLoop::ResolveConfiguredClass(const TCHAR* Section, const TCHAR* Key, UClass* BaseClass, UClass* Fallback)
{
    FString Path;
    if (!GConfig || !GConfig->GetString(Section, Key, Path, GEngineIni) || Path.IsEmpty())
    {
        return Fallback;
    }
    UClass* Class = UClass::FindClassByPath(Path);
    if (!Class || !Class->IsChildOf(BaseClass))
    {
        Warn(FString::Printf(TEXT("%s=%s is not a %s class; using %s"), Key, *Path, *BaseClass->GetName(),
                             *Fallback->GetName()));
        return Fallback;
    }
    return Class;
}

bool FEngineLoop::PreInit(const FLaunchOptions& InOptions, FString& OutError)
{
    // GEngine is shared by the process, so only one loop can own an engine at a time. The test
    // comes before any state changes, so a refused call leaves the running engine's clock, flags
    // and config as they were.
    if (GEngine)
    {
        OutError = TEXT("an engine is already running in this process");
        return false;
    }
    Options = InOptions;
    FrameCount = 0;
    ElapsedSeconds = 0.0;
    bExited = false;
    GExternalQuit = false;
    GRunFailed = false;

    FApp::SetFixedStep(Options.GetFixedStepSeconds());
    FPlatformTime::SetFixedClock(FPlatformTime::FixedClockBase);
    FApp::SetCanEverRender(!Options.bNullRHI);

    // Must exist before Init, which reads the map and class names from it. A missing ini file only
    // warns, as those lookups have defaults. Exit deletes the object.
    GConfig = new FConfigCacheIni();
    if (!GConfig->LoadEngineConfig())
    {
        Warn(FString::Printf(TEXT("%sDefaultEngine.ini not found; using the engine defaults"), *FPaths::ProjectConfigDir()));
    }

    Engine = NewObject<UEngine>(GetTransientPackage());
    // The root reference keeps garbage collection from destroying the engine until Exit removes
    // it.
    Engine->AddToRoot();
    GEngine = Engine;

    UGameUserSettings* Settings = UGameUserSettings::GetGameUserSettings();
    // Only a positive size replaces the one in the user settings, so each axis can be overridden
    // alone.
    if (Options.ResX > 0)
    {
        Settings->ResolutionSizeX = Options.ResX;
    }
    if (Options.ResY > 0)
    {
        Settings->ResolutionSizeY = Options.ResY;
    }
    if (Options.bWindowed)
    {
        Settings->FullscreenMode = EWindowMode::Windowed;
    }
    else if (Options.bFullscreen)
    {
        Settings->FullscreenMode = EWindowMode::WindowedFullscreen;
    }
    Settings->LastConfirmedResolutionSizeX = Settings->ResolutionSizeX;
    Settings->LastConfirmedResolutionSizeY = Settings->ResolutionSizeY;
    Settings->LastConfirmedFullscreenMode = Settings->FullscreenMode;

    Engine->GameViewport = NewObject<UGameViewportClient>(Engine);
    // Must come after the overrides above, or the viewport would get the size from before the
    // command line was applied.
    Engine->GameViewport->SetViewportSize(Settings->GetScreenResolution());

    // Runs last so that hooks find the engine, settings and viewport in place. No map has been
    // started yet; that happens in Init.
    FEngineModuleRegistry::RunStartupHooks(*Engine, Options);
    return true;
}

bool FEngineLoop::Init(const FString& MapOverride, UClass* GameModeClass, UClass* GameInstanceClass)
{
    if (!Engine)
    {
        return false;
    }
    // The argument wins over the command line, which wins over GameDefaultMap in the ini;
    // DefaultMapPath is used when none of them supplies a map.
    FString Map = !MapOverride.IsEmpty() ? MapOverride : Options.MapOverride;
    if (Map.IsEmpty() && !(GConfig && GConfig->GetString(MapsSection, TEXT("GameDefaultMap"), Map, GEngineIni)))
    {
        Map = DefaultMapPath;
    }
    // A class passed by the caller skips the ini lookup; the same holds for the game mode below.
    Engine->GameInstanceClass = GameInstanceClass
                                    ? GameInstanceClass
                                    : ResolveConfiguredClass(MapsSection, TEXT("GameInstanceClass"),
                                                             UGameInstance::StaticClass(), UGameInstance::StaticClass());
    Engine->DefaultGameModeClass = GameModeClass
                                       ? GameModeClass
                                       : ResolveConfiguredClass(MapsSection, TEXT("GlobalDefaultGameMode"),
                                                                AGameModeBase::StaticClass(), AGameModeBase::StaticClass());
    return Engine->Start(ResolveMapPath(Map));
}

void FEngineLoop::Tick()
{
    if (!Engine || bExited)
    {
        return;
    }
    // Hands the request on to the engine, which still runs this one frame.
    if (GExternalQuit)
    {
        Engine->RequestQuit();
    }
    // Taken before the frame's work, so that the sleep at the end covers only what is left of the
    // frame's time.
    const auto FrameStart = std::chrono::steady_clock::now();
    const double Delta = FApp::AdvanceFrameClock();
    Engine->Tick(float(Delta));
    ++FrameCount;
    // Adds up the frame deltas, not wall time, so with a fixed step of 50 Hz a limit of 2 seconds
    // is reached after 100 frames however fast they run. The sum stays in double although the
    // engine gets a float.
    ElapsedSeconds += Delta;
    // The tolerance absorbs the rounding of summing 1/hz steps.
    if (Options.QuitAfterSeconds > 0.0 && ElapsedSeconds >= Options.QuitAfterSeconds - 1e-6)
    {
        Engine->RequestQuit();
    }
    // A fixed-step headless run is not paced and goes as fast as it can. On real time a frame
    // lasts about 16.7 ms: after 5 ms of work it sleeps about 11.7 ms, and after 20 ms it does not
    // wait.
    if (Options.bNullRHI && !FApp::IsFixedStep())
    {
        std::this_thread::sleep_until(FrameStart + std::chrono::duration<double>(1.0 / HeadlessRealTimeHz));
    }
}

bool FEngineLoop::ShouldExit() const
{
    // Tests the external flag directly as well, so a request ends the loop without needing another
    // Tick to pass it to the engine.
    return !Engine || bExited || Engine->IsQuitRequested() || GExternalQuit;
}

// Only the first call after a PreInit that created an engine does the work and returns the real
// exit code. Later calls return 0, which lets the destructor call it again after an explicit Exit.
int32 FEngineLoop::Exit()
{
    if (bExited || !Engine)
    {
        return 0;
    }
    // Set before the teardown, so a nested call to Exit or Tick returns at once.
    bExited = true;
    int32 ExitCode = GRunFailed ? 1 : 0;
    // The dump reads the live world, so it must be written before Shutdown. A missing world or a
    // failed write makes the exit code 1 but does not stop the teardown.
    if (!Options.DumpWorldPath.IsEmpty())
    {
        UWorld* World = Engine->GetCurrentWorld();
        if (!World || !WriteWorldDump(*World, Options.DumpWorldPath))
        {
            Warn(FString::Printf(TEXT("could not write the world dump to %s"), *Options.DumpWorldPath));
            ExitCode = 1;
        }
    }
    Engine->Shutdown();
    // The hooks receive a reference to the engine, so they run while it is still rooted, before
    // the collection below.
    FEngineModuleRegistry::RunShutdownHooks(*Engine);

    UGameUserSettings::ResetForNewEngine();
    // Unrooting and clearing both pointers come before the collection, so that it can free the
    // engine and no global is left pointing at it.
    Engine->RemoveFromRoot();
    if (GEngine == Engine)
    {
        GEngine = nullptr;
    }
    Engine = nullptr;
    CollectGarbage(RF_NoFlags);
    FTSTicker::GetCoreTicker().Reset();
    delete GConfig;
    GConfig = nullptr;
    FApp::SetFixedStep(0.0);
    return ExitCode;
}

// Counts valid actors and their instanced mesh components by class name. Two components of one
// class holding 10 and 5 instances add 2 to the component count and 15 to the instance count. The
// maps are sorted by name, so key order does not depend on the order of actors in the world.
FString FEngineLoop::BuildWorldDumpJson(UWorld& World)
{
    std::map<std::string, int64> ActorCounts, InstanceCounts, InstancedComponentCounts;
    int64 TotalActors = 0;
    for (AActor* Actor : World.GetActors())
    {
        if (!IsValid(Actor))
        {
            continue;
        }
        ++TotalActors;
        ++ActorCounts[Actor->GetClass()->GetName().ToUtf8()];
        for (UActorComponent* Component : Actor->GetComponents())
        {
            if (UInstancedStaticMeshComponent* Instanced = Cast<UInstancedStaticMeshComponent>(Component))
            {
                const std::string ClassName = Instanced->GetClass()->GetName().ToUtf8();
                InstanceCounts[ClassName] += Instanced->GetInstanceCount();
                ++InstancedComponentCounts[ClassName];
            }
        }
    }

    std::string Json = "{\n  \"level\": ";
    AppendJsonString(Json, GetMapShortName(World.GetMapName()).ToUtf8());
    Json += ",\n  \"map\": ";
    AppendJsonString(Json, World.GetMapName().ToUtf8());
    Json += ",\n  \"actorCount\": " + std::to_string(TotalActors);
    Json += ",\n  \"actors\": ";
    AppendJsonCounts(Json, ActorCounts);
    Json += ",\n  \"instancedMeshComponents\": ";
    AppendJsonCounts(Json, InstancedComponentCounts);
    Json += ",\n  \"instances\": ";
    AppendJsonCounts(Json, InstanceCounts);
    Json += ",\n  \"colliders\": " + std::to_string(FEngineModuleRegistry::CountColliders(World));
    Json += ",\n  \"timeSeconds\": " + std::to_string(World.GetTimeSeconds());
    Json += ",\n  \"realTimeSeconds\": " + std::to_string(World.GetRealTimeSeconds());
    Json += "\n}\n";
    return FString(Json);
}

bool FEngineLoop::WriteWorldDump(UWorld& World, const FString& Filename)
{
    const std::string Json = BuildWorldDumpJson(World).ToUtf8();
    // Binary mode keeps line ends as written on every platform, and an existing file is replaced.
    std::ofstream Stream(Filename.ToUtf8(), std::ios::binary | std::ios::trunc);
    Stream << Json;
    // Buffered data may fail only when it reaches the disk. Flushing first lets the returned
    // stream state include that failure, which the destructor would otherwise swallow.
    Stream.flush();
    return bool(Stream);
}
