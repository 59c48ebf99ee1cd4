#pragma once

// The platform's own command-line switches, read once at start-up. Switches the game reads
// itself (-autotest, ...) pass through untouched.
#include "CoreMinimal.h"
#include "Templates/Function.h"

struct ENGINE_API FLaunchOptions
{
    // -nullrhi: no window and no GL; everything else still runs.
    bool bNullRHI = false;
    // -fixedstep=<hz>: every frame lasts exactly 1/hz seconds (0 = measured real time).
    double FixedStepHz = 0.0;
    // -saveddir=<path>: where save games and screenshots go (FPaths::ProjectSavedDir).
    FString SavedDir;
    // -windowed / -fullscreen (windowed fullscreen); neither: the configured mode.
    bool bWindowed = false;
    bool bFullscreen = false;
    // -ResX= / -ResY=: window size in pixels (0 = configured).
    int32 ResX = 0;
    int32 ResY = 0;
    // -quitafter=<seconds>: quit cleanly after that much frame time (real, or fixed-step).
    double QuitAfterSeconds = 0.0;
    // -dumpworld=<file>: on quit, write a JSON summary of the world there.
    FString DumpWorldPath;
    // -inputscript=<file>: play the timed input events of the file (Automation/InputScript.h).
    FString InputScriptPath;
    // A first argument that is not a switch names the map to open ("Main").
    FString MapOverride;

    double GetFixedStepSeconds() const { return FixedStepHz > 0.0 ? 1.0 / FixedStepHz : 0.0; }

    // Reads the switches of a command line. False with a one-line message for a malformed
    // value (-fixedstep=abc, -ResX=-5, an empty -saveddir=).
    static bool Parse(const TCHAR* CommandLine, FLaunchOptions& OutOptions, FString& OutError);

    // A module that gives a switch its meaning checks the value at parse time, so a bad one
    // stops the run before it starts (the input script player reads and checks its file).
    // Parse runs the checks, by name, after every switch is read; the first false return
    // fails it with that check's message.
    using FCheck = TFunction<bool(const FLaunchOptions& Options, FString& OutError)>;
    static void AddCheck(const TCHAR* Name, FCheck Check);
};
