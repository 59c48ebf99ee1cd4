/*
 * Keeps a list of registered modules in order of registration and answers lookups by scanning it
 * from the front, so the first module flagged as primary game wins.
 */
#include "Modules/ModuleManager.h"

#include <cstring>
#include <vector>

namespace
{
struct FLinkedModule
{
    const char* Name;
    FModuleManager::FInitializer Initializer;
    bool bPrimaryGame;
};

std::vector<FLinkedModule>& LinkedModules()
{
    // Created on first use, so modules may register during static initialisation in whatever order
    // that runs.
    static std::vector<FLinkedModule> Modules;
    return Modules;
}
}

void FModuleManager::RegisterModule(const char* ModuleName, FInitializer Initializer, bool bPrimaryGame)
{
    // Only the name pointer is stored, so the text must outlive the list, as a string literal
    // does.
    LinkedModules().push_back({ModuleName, Initializer, bPrimaryGame});
}

const char* FModuleManager::GetPrimaryGameModuleName()
{
    for (const FLinkedModule& Module : LinkedModules())
    {
        if (Module.bPrimaryGame)
        {
            return Module.Name;
        }
    }
    return nullptr;
}

bool FModuleManager::IsModuleLinked(const char* ModuleName)
{
    for (const FLinkedModule& Module : LinkedModules())
    {
        if (std::strcmp(Module.Name, ModuleName) == 0)
        {
            return true;
        }
    }
    return false;
}
