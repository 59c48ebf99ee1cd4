#pragma once

#include "Input/InputRouter.h"

// The router's default UI: the Slate application's event processing, or null when the
// toolkit is not built.
IInputUIHandler* GetSlateInputHandler();
