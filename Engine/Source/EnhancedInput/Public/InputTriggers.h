#pragma once

// Trigger events an action reports each frame. Actions here use the implicit trigger: an
// action is triggered on every frame its value is non-zero. That gives Started on the first
// such frame, Triggered on each of them (the first included) and Completed on the frame the
// value returns to zero; Ongoing and Canceled need explicit triggers and never occur.
#include "CoreMinimal.h"
#include "InputTriggers.generated.h"

// Bit values, so one frame's events fit in a mask.
UENUM()
enum class ETriggerEvent : uint8
{
    None = 0,
    Triggered = 1,
    Started = 2,
    Ongoing = 4,
    Canceled = 8,
    Completed = 16,
};

UENUM()
enum class ETriggerState : uint8
{
    None,
    Ongoing,
    Triggered,
};
