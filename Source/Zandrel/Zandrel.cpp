#include "Zandrel.h"
#include "Modules/ModuleManager.h"

IMPLEMENT_PRIMARY_GAME_MODULE(FDefaultGameModuleImpl, Zandrel, "Zandrel");

bool GSolidVoxelLook = false;
