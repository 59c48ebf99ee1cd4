#pragma once

// UPackage: a top-level object naming a group of objects: "/Script/Zandrel" holds the game's
// classes, "/Engine/Transient" the objects created without an outer, "/Game/..." the assets.
#include "UObject/Object.h"

class COREUOBJECT_API UPackage : public UObject
{
    DECLARE_ZD_INTRINSIC_CLASS(UPackage, UObject)

public:
    UPackage() = default;
};
