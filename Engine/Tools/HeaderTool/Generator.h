#pragma once

#include "Model.h"

#include <map>
#include <string>
#include <vector>

namespace ZDHT
{
struct FModule
{
    std::string Name;
    std::vector<FHeader> Headers;
    std::vector<FImportedType> Imports;
};

struct FGeneratedFile
{
    std::string Path;
    std::string Contents;
};

// Checks every property type against the types the module and its dependencies reflect.
bool ResolveModule(FModule& Module, std::vector<FToolError>& Errors);

// The generated header and source of every header, the module's registration source and
// its manifest (the types dependents may name), all under OutputDir.
std::vector<FGeneratedFile> GenerateModule(const FModule& Module, const std::string& OutputDir);

bool ReadManifest(const std::string& Path, std::vector<FImportedType>& Out, std::string& Error);
}
