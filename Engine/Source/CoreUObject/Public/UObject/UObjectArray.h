#pragma once

// The global object array: one slot per live object, reused after the object is freed.
#include "CoreTypes.h"

class UObject;

struct COREUOBJECT_API FUObjectArray
{
    // One past the highest slot in use.
    static int32 GetObjectArrayNum();
    // Live objects.
    static int32 GetObjectArrayNumMinusAvailable();
    // The object in a slot; null for free slots, objects being destroyed and, unless
    // bEvenIfGarbage, garbage.
    static UObject* IndexToObject(int32 Index, bool bEvenIfGarbage = false);
};
