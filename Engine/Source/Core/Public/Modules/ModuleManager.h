/*
 * Collects the modules compiled into the program without any central list. An IMPLEMENT_ macro in
 * a module's source file defines a function that yields the module object and a global whose
 * constructor passes that function and the module's name to FModuleManager. Registration therefore
 * runs during static initialisation, where the order between source files is not fixed.
 */
#pragma once

#include "CoreTypes.h"
#include "Modules/ModuleInterface.h"

// Records the modules linked into the program, in registration order.
class FModuleManager
{
public:
    using FInitializer = IModuleInterface* (*)();

    // Called from constructors of globals, so it must work before other files' globals exist.
    static void RegisterModule(const char* ModuleName, FInitializer Initializer, bool bPrimaryGame);
    // Name of the primary game module, or nullptr when none is linked.
    static const char* GetPrimaryGameModuleName();
    static bool IsModuleLinked(const char* ModuleName);
};

// The module object is a function-local static: registering passes only a function pointer, and
// the object is built on the initializer's first call. ModuleName is pasted into identifiers and
// also turned into a string, so it must be a bare identifier: Foo gives InitializeModule_Foo and
// "Foo".
#define ZD_MODULE_REGISTRAR(ModuleImplClass, ModuleName, bPrimary)                                      \
    namespace                                                                                            \
    {                                                                                                    \
    IModuleInterface* InitializeModule_##ModuleName()                                                   \
    {                                                                                                    \
        static ModuleImplClass Instance;                                                                 \
        return &Instance;                                                                                \
    }                                                                                                    \
    struct FModuleRegistrar_##ModuleName                                                                 \
    {                                                                                                    \
        FModuleRegistrar_##ModuleName()                                                                  \
        {                                                                                                \
            FModuleManager::RegisterModule(#ModuleName, &InitializeModule_##ModuleName, bPrimary);       \
        }                                                                                                \
    } GModuleRegistrar_##ModuleName;                                                                     \
    }

#define IMPLEMENT_MODULE(ModuleImplClass, ModuleName) ZD_MODULE_REGISTRAR(ModuleImplClass, ModuleName, false)
#define IMPLEMENT_GAME_MODULE(ModuleImplClass, ModuleName) ZD_MODULE_REGISTRAR(ModuleImplClass, ModuleName, false)
// The only one of the three forms that passes true for bPrimaryGame.
#define IMPLEMENT_PRIMARY_GAME_MODULE(ModuleImplClass, ModuleName, GameName)                              \
    ZD_MODULE_REGISTRAR(ModuleImplClass, ModuleName, true)
