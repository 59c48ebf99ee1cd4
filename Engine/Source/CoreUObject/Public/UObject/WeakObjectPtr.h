#pragma once

// FWeakObjectPtr: an object's index and serial number in the object array. It resolves to the
// object while it lives and turns null once it is marked as garbage or destroyed; a later
// object in the same slot has another serial number, so the pointer never resolves to it.
#include "CoreTypes.h"
#include "Templates/TypeHash.h"

class UObject;

class COREUOBJECT_API FWeakObjectPtr
{
public:
    FWeakObjectPtr() = default;
    FWeakObjectPtr(const UObject* Object) { operator=(Object); }
    FWeakObjectPtr& operator=(const UObject* Object);

    // Null for null, dead and garbage objects (with bEvenIfGarbage, garbage ones resolve).
    UObject* Get(bool bEvenIfGarbage = false) const;
    bool IsValid(bool bEvenIfGarbage = false) const { return Get(bEvenIfGarbage) != nullptr; }
    // Once pointed to an object that is now dead (or garbage, with bIncludingIfGarbage).
    bool IsStale(bool bIncludingIfGarbage = true) const;
    bool IsExplicitlyNull() const { return ObjectIndex == INDEX_NONE; }
    void Reset()
    {
        ObjectIndex = INDEX_NONE;
        ObjectSerialNumber = 0;
    }

    int32 GetObjectIndex() const { return ObjectIndex; }
    int32 GetObjectSerialNumber() const { return ObjectSerialNumber; }

    friend bool operator==(const FWeakObjectPtr& A, const FWeakObjectPtr& B)
    {
        return (A.ObjectIndex == B.ObjectIndex && A.ObjectSerialNumber == B.ObjectSerialNumber) ||
               (!A.IsValid() && !B.IsValid());
    }
    friend uint32 GetTypeHash(const FWeakObjectPtr& Ptr)
    {
        return HashCombineFast(static_cast<uint32>(Ptr.ObjectIndex), static_cast<uint32>(Ptr.ObjectSerialNumber));
    }

private:
    int32 ObjectIndex = INDEX_NONE;
    int32 ObjectSerialNumber = 0;
};
