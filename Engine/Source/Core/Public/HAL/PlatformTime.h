#pragma once

// Monotonic clocks. In fixed-step mode (FApp::SetFixedStep) Seconds() reads a clock that
// only AdvanceFixedClock moves, so frame-time rules that mix it with FApp's clock agree.
#include "HAL/Platform.h"

struct FPlatformTime
{
    // Seconds on a monotonic clock; 1000.0 or more, so "now - 0" always exceeds any cooldown.
    static double Seconds();

    // Real-clock counter for profiling (never the fixed clock): 1 cycle = 1 ns.
    static uint32 Cycles();
    static uint64 Cycles64();
    static double GetSecondsPerCycle() { return 1e-9; }
    static double GetSecondsPerCycle64() { return 1e-9; }
    static double ToMilliseconds(uint32 CycleDiff) { return static_cast<double>(CycleDiff) * 1e-6; }
    static double ToMilliseconds64(uint64 CycleDiff) { return static_cast<double>(CycleDiff) * 1e-6; }
    static double ToSeconds(uint32 CycleDiff) { return static_cast<double>(CycleDiff) * 1e-9; }
    static double ToSeconds64(uint64 CycleDiff) { return static_cast<double>(CycleDiff) * 1e-9; }

    // The fixed clock: starts at FixedClockBase; the engine loop advances it once per frame.
    static constexpr double FixedClockBase = 1000.0;
    static void AdvanceFixedClock(double DeltaSeconds);
    static void SetFixedClock(double NewSeconds);
    static double GetFixedClock();
};
