#pragma once

// How backend modules (renderer, audio, input, UI) join the engine without the launcher
// naming them. A module registers a start-up hook from a static initialiser:
//
//   ZD_REGISTER_ENGINE_STARTUP_HOOK(Renderer, 100, [](UEngine& Engine, const FLaunchOptions& Options)
//   {
//       Engine.AddFrameHook(&GRendererFrameHook);   // -nullrhi: Options.bNullRHI
//   });
//
// and its CMakeLists makes every program that links it keep that object file:
//
//   target_link_options(Renderer INTERFACE "LINKER:--undefined=ZDEngineStartup_Renderer")
//
// The launcher and the test harness run the hooks (by priority, then name) after the engine
// object, the config and the viewport exist and before the game instance and the first map.
// A test process may start several engines one after the other: hooks run once per engine,
// and shutdown hooks once per engine after UEngine::Shutdown.
#include "CoreMinimal.h"
#include "Templates/Function.h"

class UEngine;
class UWorld;
struct FLaunchOptions;

class ENGINE_API FEngineModuleRegistry
{
public:
    using FStartupHook = TFunction<void(UEngine& Engine, const FLaunchOptions& Options)>;
    using FShutdownHook = TFunction<void(UEngine& Engine)>;
    using FColliderCounter = TFunction<int32(UWorld& World)>;

    // Lower priorities run first.
    static void AddStartupHook(const TCHAR* ModuleName, int32 Priority, FStartupHook Hook);
    static void AddShutdownHook(const TCHAR* ModuleName, FShutdownHook Hook);
    static void RunStartupHooks(UEngine& Engine, const FLaunchOptions& Options);
    static void RunShutdownHooks(UEngine& Engine);
    static bool HasModule(const TCHAR* ModuleName);

    // The number of collision objects of a world, for -dumpworld; the collision glue installs
    // it. Without one the dump counts registered primitives that take part in queries.
    static void SetColliderCounter(FColliderCounter Counter);
    static int32 CountColliders(UWorld& World);
};

#define ZD_REGISTER_ENGINE_STARTUP_HOOK(ModuleName, Priority, ...)                                  \
    extern "C" void ZDEngineStartup_##ModuleName() {}                                              \
    static const bool ZDEngineStartupRegistered_##ModuleName =                                     \
        (FEngineModuleRegistry::AddStartupHook(TEXT(#ModuleName), Priority, __VA_ARGS__), true)
