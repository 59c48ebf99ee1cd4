#pragma once

#include "Model.h"

namespace ZDHT
{
// Reads the reflection markers of one header. Types stay unresolved; the module-wide pass
// checks them once every header of the module is known.
bool ParseHeader(const std::string& Path, const std::string& Source, FHeader& Out, FToolError& Error);
}
