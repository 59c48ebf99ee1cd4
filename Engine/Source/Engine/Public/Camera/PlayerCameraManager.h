#pragma once

// The view-target blend functions (EViewTargetBlendFunction) live with the engine types; the
// player controller runs the camera itself.
#include "Engine/EngineTypes.h"
