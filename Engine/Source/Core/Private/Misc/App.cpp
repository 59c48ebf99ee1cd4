/*
 * Keeps the process-wide frame clock and a few application settings in one lazily created state
 * object. AdvanceFrameClock, called once per frame, moves the times on; the getters report what it
 * last stored.
 */
#include "Misc/App.h"

#include "HAL/PlatformTime.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"

namespace
{
struct FAppState
{
    double DeltaTime = 1.0 / 30.0;
    double CurrentTime = 0.0;
    double LastTime = 0.0;
    double FixedDeltaTime = 1.0 / 30.0;
    bool bUseFixedTimeStep = false;
    bool bHasFrame = false;
    bool bCanEverRender = true;
    FString ProjectName = TEXT("Zandrel");
};

FAppState& State()
{
    // Built on first use, so it is ready even when called from another file's static initialiser.
    static FAppState Instance;
    return Instance;
}
}

double FApp::GetDeltaTime() { return State().DeltaTime; }
void FApp::SetDeltaTime(double Seconds) { State().DeltaTime = Seconds; }
double FApp::GetCurrentTime() { return State().CurrentTime; }
void FApp::SetCurrentTime(double Seconds) { State().CurrentTime = Seconds; }
double FApp::GetLastTime() { return State().LastTime; }
void FApp::UpdateLastTime() { State().LastTime = State().CurrentTime; }

void FApp::SetFixedStep(double StepSeconds)
{
    FAppState& App = State();
    // Zero or less switches fixed stepping off but keeps the last FixedDeltaTime for a later
    // SetUseFixedTimeStep(true).
    App.bUseFixedTimeStep = StepSeconds > 0.0;
    if (StepSeconds > 0.0)
    {
        App.FixedDeltaTime = StepSeconds;
    }
}

bool FApp::IsFixedStep() { return State().bUseFixedTimeStep; }
double FApp::GetFixedStep() { return State().bUseFixedTimeStep ? State().FixedDeltaTime : 0.0; }
void FApp::SetUseFixedTimeStep(bool bVal) { State().bUseFixedTimeStep = bVal; }
double FApp::GetFixedDeltaTime() { return State().FixedDeltaTime; }
void FApp::SetFixedDeltaTime(double Seconds)
{
    if (Seconds > 0.0)
    {
        State().FixedDeltaTime = Seconds;
    }
}

double FApp::AdvanceFrameClock(double MaxDeltaSeconds)
{
    FAppState& App = State();
    // Must run before CurrentTime is overwritten below.
    App.LastTime = App.CurrentTime;
    if (App.bUseFixedTimeStep)
    {
        // The clock is advanced before it is read, so CurrentTime includes this step.
        // MaxDeltaSeconds has no effect in this mode.
        FPlatformTime::AdvanceFixedClock(App.FixedDeltaTime);
        App.DeltaTime = App.FixedDeltaTime;
        App.CurrentTime = FPlatformTime::Seconds();
    }
    else
    {
        const double Now = FPlatformTime::Seconds();
        // The first frame has no earlier time to subtract, so it uses the stored DeltaTime, 1/30 s
        // unless set.
        double Delta = App.bHasFrame ? Now - App.CurrentTime : App.DeltaTime;
        if (Delta < 0.0)
        {
            Delta = 0.0;
        }
        if (MaxDeltaSeconds > 0.0 && Delta > MaxDeltaSeconds)
        {
            Delta = MaxDeltaSeconds;
        }
        App.DeltaTime = Delta;
        // Stores the real time even when Delta was capped. With a cap of 0.1, a 2 s stall yields
        // 0.1 and the other 1.9 s are dropped, not carried into the next frame.
        App.CurrentTime = Now;
    }
    App.bHasFrame = true;
    return App.DeltaTime;
}

FString FApp::GetProjectName() { return State().ProjectName; }
void FApp::SetProjectName(const TCHAR* Name) { State().ProjectName = Name; }
bool FApp::CanEverRender() { return State().bCanEverRender; }
void FApp::SetCanEverRender(bool bCanRender) { State().bCanEverRender = bCanRender; }

bool FApp::IsUnattended()
{
    return FParse::Param(FCommandLine::Get(), TEXT("unattended"));
}
