/*
 * Supplies seconds and cycle counts from the steady clock; in fixed-step mode Seconds returns a
 * manually advanced value instead.
 */
#include "HAL/PlatformTime.h"

#include "Misc/App.h"

#include <chrono>

namespace
{
struct FClocks
{
    // Taken when Clocks is first called, so real seconds count up from FixedClockBase at that
    // moment.
    std::chrono::steady_clock::time_point Start = std::chrono::steady_clock::now();
    double Fixed = FPlatformTime::FixedClockBase;
};

FClocks& Clocks()
{
    static FClocks Instance;
    return Instance;
}
}

double FPlatformTime::Seconds()
{
    FClocks& State = Clocks();
    if (FApp::IsFixedStep())
    {
        return State.Fixed;
    }
    const std::chrono::duration<double> Elapsed = std::chrono::steady_clock::now() - State.Start;
    return FixedClockBase + Elapsed.count();
}

uint64 FPlatformTime::Cycles64()
{
    return static_cast<uint64>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

uint32 FPlatformTime::Cycles()
{
    // Keeps the low 32 bits of a nanosecond count, so it wraps about every 4.29 seconds.
    return static_cast<uint32>(Cycles64());
}

void FPlatformTime::AdvanceFixedClock(double DeltaSeconds)
{
    Clocks().Fixed += DeltaSeconds;
}

void FPlatformTime::SetFixedClock(double NewSeconds)
{
    Clocks().Fixed = NewSeconds;
}

double FPlatformTime::GetFixedClock()
{
    return Clocks().Fixed;
}
