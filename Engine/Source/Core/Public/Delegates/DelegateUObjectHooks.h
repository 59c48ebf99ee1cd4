#pragma once

// Core cannot see the object model, so UObject-bound delegates reach it through these two
// hooks, which CoreUObject fills at start-up: MakeWeakHandle turns an object into a weak
// handle (index + serial), IsHandleAlive says whether that object still lives. Bindings
// made while MakeWeakHandle is null are treated as always alive.
#include "CoreTypes.h"

class UObject;

struct CORE_API FDelegateUObjectHooks
{
    static uint64 (*MakeWeakHandle)(const UObject* Object);
    static bool (*IsHandleAlive)(uint64 Handle);
};
