#pragma once

#include "HAL/Platform.h"
#include "Misc/AssertionMacros.h"

// Module API markers are empty: everything links statically.
#ifndef CORE_API
#define CORE_API
#endif
#ifndef COREUOBJECT_API
#define COREUOBJECT_API
#endif
#ifndef ENGINE_API
#define ENGINE_API
#endif
#ifndef ZANDREL_API
#define ZANDREL_API
#endif

#define INDEX_NONE (-1)

enum EForceInit { ForceInit, ForceInitToZero };
enum ENoInit { NoInit };
