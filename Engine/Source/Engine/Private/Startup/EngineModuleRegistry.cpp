/*
 * Holds process-wide lists of startup and shutdown hooks, and an optional function that counts
 * colliders. Modules register early, and the engine loop later runs the hooks with its engine.
 * Running does not empty the lists, so a second engine in the same process gets the same hooks.
 */
#include "Misc/EngineModuleRegistry.h"

#include "Components/PrimitiveComponent.h"
#include "Engine/World.h"
#include "WorldCollision.h"

#include <algorithm>
#include <vector>

namespace
{
struct FStartupEntry
{
    FString Name;
    int32 Priority = 0;
    FEngineModuleRegistry::FStartupHook Hook;
};

struct FShutdownEntry
{
    FString Name;
    FEngineModuleRegistry::FShutdownHook Hook;
};

// Constructed on first use: registrations come from other modules' static initialisers.
struct FRegistry
{
    std::vector<FStartupEntry> Startup;
    std::vector<FShutdownEntry> Shutdown;
    FEngineModuleRegistry::FColliderCounter ColliderCounter;
};

FRegistry& Registry()
{
    static FRegistry Instance;
    return Instance;
}
}

void FEngineModuleRegistry::AddStartupHook(const TCHAR* ModuleName, int32 Priority, FStartupHook Hook)
{
    Registry().Startup.push_back(FStartupEntry{FString(ModuleName), Priority, MoveTemp(Hook)});
}

void FEngineModuleRegistry::AddShutdownHook(const TCHAR* ModuleName, FShutdownHook Hook)
{
    Registry().Shutdown.push_back(FShutdownEntry{FString(ModuleName), MoveTemp(Hook)});
}

void FEngineModuleRegistry::RunStartupHooks(UEngine& Engine, const FLaunchOptions& Options)
{
    // Static initialisation order between modules is unspecified; this order is not.
    std::vector<const FStartupEntry*> Ordered;
    // Sorts pointers and leaves the registered list in its own order. They point into the vector,
    // so a startup hook must not add another startup hook, as growth could move the entries.
    for (const FStartupEntry& Entry : Registry().Startup)
    {
        Ordered.push_back(&Entry);
    }
    std::stable_sort(Ordered.begin(), Ordered.end(), [](const FStartupEntry* A, const FStartupEntry* B) {
        // Lower priority runs first and names break ties: B at 10, Z at 0 and A at 10 run as Z, A,
        // B.
        return A->Priority != B->Priority ? A->Priority < B->Priority : A->Name.Compare(B->Name) < 0;
    });
    for (const FStartupEntry* Entry : Ordered)
    {
        if (Entry->Hook)
        {
            Entry->Hook(Engine, Options);
        }
    }
}

void FEngineModuleRegistry::RunShutdownHooks(UEngine& Engine)
{
    // Runs in the order of registration, with no sorting, so hooks from different modules should
    // not rely on each other's order.
    for (const FShutdownEntry& Entry : Registry().Shutdown)
    {
        if (Entry.Hook)
        {
            Entry.Hook(Engine);
        }
    }
}

// Searches the startup list alone; a module that added just a shutdown hook is not found.
bool FEngineModuleRegistry::HasModule(const TCHAR* ModuleName)
{
    const FString Name(ModuleName);
    for (const FStartupEntry& Entry : Registry().Startup)
    {
        if (Entry.Name == Name)
        {
            return true;
        }
    }
    return false;
}

void FEngineModuleRegistry::SetColliderCounter(FColliderCounter Counter)
{
    Registry().ColliderCounter = MoveTemp(Counter);
}

int32 FEngineModuleRegistry::CountColliders(UWorld& World)
{
    // An installed counter replaces the walk below completely; setting an empty one brings the
    // walk back.
    if (Registry().ColliderCounter)
    {
        return Registry().ColliderCounter(World);
    }
    int32 Count = 0;
    for (UPrimitiveComponent* Primitive : World.GetPrimitiveComponents())
    {
        FCollisionShape Shape;
        // Validity is tested first because the other calls use the pointer. The shape itself is
        // thrown away: only the result matters, leaving out primitives that cannot supply one.
        if (IsValid(Primitive) && Primitive->ShouldCollideInWorld() && Primitive->IsQueryCollisionEnabled() &&
            Primitive->GetCollisionShape(Shape))
        {
            ++Count;
        }
    }
    return Count;
}
