#pragma once

// Plain C++ interfaces that engine classes carry as extra bases. They are not reflected (the
// header tool ignores bases after the first), so Cast<> to them falls back to dynamic_cast.
#include "CoreMinimal.h"

// Pawns that navigation can move.
class INavAgentInterface
{
public:
    virtual ~INavAgentInterface() = default;
};

// Objects that answer console commands.
class FExec
{
public:
    virtual ~FExec() = default;
};
