#pragma once

// The empty widget every unfilled slot holds: no size, draws nothing, never hit.
#include "Templates/SharedPointer.h"

class SWidget;

class SNullWidget
{
public:
    static TSharedRef<SWidget> NullWidget;
};
