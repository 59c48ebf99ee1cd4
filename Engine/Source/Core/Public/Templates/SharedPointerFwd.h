#pragma once

#include "HAL/Platform.h"

// The game runs its shared objects on one thread; both modes share one non-atomic
// implementation and exist so that code naming a mode compiles.
enum class ESPMode : uint8
{
    NotThreadSafe = 0,
    ThreadSafe = 1
};

template <class ObjectType, ESPMode Mode = ESPMode::ThreadSafe> class TSharedRef;
template <class ObjectType, ESPMode Mode = ESPMode::ThreadSafe> class TSharedPtr;
template <class ObjectType, ESPMode Mode = ESPMode::ThreadSafe> class TWeakPtr;
template <class ObjectType, ESPMode Mode = ESPMode::ThreadSafe> class TSharedFromThis;
