#pragma once

// EWindowMode lives with the other engine enums.
#include "Engine/EngineTypes.h"
