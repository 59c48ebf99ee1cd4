#pragma once

// Process-wide application state: the frame clock and fixed-step mode.
#include "Containers/UnrealString.h"
#include "CoreTypes.h"

class FApp
{
public:
    // Undilated duration of the current frame, in seconds.
    static double GetDeltaTime();
    static void SetDeltaTime(double Seconds);
    // Time of the current frame on FPlatformTime::Seconds()'s clock.
    static double GetCurrentTime();
    static void SetCurrentTime(double Seconds);
    static double GetLastTime();
    static void UpdateLastTime();

    // Fixed-step mode: every frame lasts exactly StepSeconds. A step <= 0 turns it off.
    static void SetFixedStep(double StepSeconds);
    static bool IsFixedStep();
    static double GetFixedStep();

    // The engine's spellings of the same switch.
    static bool UseFixedTimeStep() { return IsFixedStep(); }
    static void SetUseFixedTimeStep(bool bVal);
    static double GetFixedDeltaTime();
    static void SetFixedDeltaTime(double Seconds);

    // Called by the engine loop once per frame, before ticking: in fixed-step mode advances
    // FPlatformTime's fixed clock and the app clock by the step; otherwise measures the real
    // time since the previous call (MaxDeltaSeconds caps hitches; 0 = no cap). Returns the
    // new delta time.
    static double AdvanceFrameClock(double MaxDeltaSeconds = 0.0);

    static FString GetProjectName();
    static void SetProjectName(const TCHAR* Name);
    static bool IsGame() { return true; }
    static bool CanEverRender();
    static void SetCanEverRender(bool bCanRender);
    static bool IsUnattended();
};
