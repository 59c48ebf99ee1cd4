/*
 * Plays a loaded input script into the engine, frame by frame. RouteInput moves the script clock,
 * releases the taps of the frame before, then takes each due event: input goes to FInputEventQueue
 * at once, while dumps and the quit are parked as indices in FrameEndEvents until Present runs
 * them. NextEvent is the cursor into the time-ordered events, and PendingReleases carries taps
 * over to the next frame. The start-up hook resets the single player, hooks it into the engine and
 * starts the script; a shutdown hook takes it out again.
 */
#include "Automation/InputScriptPlayer.h"

#include "Automation/WidgetDump.h"
#include "Engine/World.h"
#include "Input/InputEventQueue.h"
#include "Misc/App.h"
#include "Misc/EngineLoop.h"
#include "Misc/EngineModuleRegistry.h"
#include "Misc/LaunchOptions.h"
#include "UnrealClient.h"

#include <cstdio>

namespace
{
// The rounding of summing 1/hz steps, as -quitafter allows for it.
constexpr double DueTolerance = 1e-6;

// Presses and releases both go through here, so a tapped button is let go on the same queue path
// that pressed it.
void PushPress(FInputEventQueue& Queue, const FKey& Key, bool bDown)
{
    if (Key.IsMouseButton())
    {
        bDown ? Queue.PushMouseButtonDown(Key) : Queue.PushMouseButtonUp(Key);
    }
    else
    {
        bDown ? Queue.PushKeyDown(Key) : Queue.PushKeyUp(Key);
    }
}
}

FInputScriptPlayer& FInputScriptPlayer::Get()
{
    static FInputScriptPlayer Player;
    return Player;
}

void FInputScriptPlayer::Start(FInputScript InScript)
{
    // Runs while the old script is still in place, so the taps it holds are let go before its
    // state is replaced.
    Stop();
    Script = MoveTemp(InScript);
    // Stop left the cursor at the end of the old script, so it has to be rewound. Played is not
    // cleared here: entries of an earlier script stay until Reset.
    NextEvent = 0;
    bPlaying = true;
    // The origin is taken in the next RouteInput, so time spent between Start and that frame does
    // not count.
    bClockStarted = false;
    ScriptTime = 0.0;
}

void FInputScriptPlayer::Stop()
{
    FInputEventQueue& Queue = FInputEventQueue::Get();
    for (const FKey& Key : PendingReleases)
    {
        PushPress(Queue, Key, false);
    }
    PendingReleases.Reset();
    FrameEndEvents.Reset();
    // Putting the cursor at the end is what drops the remaining events and makes IsFinished true.
    NextEvent = Script.Events.Num();
    bPlaying = false;
}

void FInputScriptPlayer::Reset()
{
    // Emptied before Stop, which would otherwise push releases for the old taps into the queue.
    PendingReleases.Reset();
    Stop();
    Script = FInputScript();
    // With the empty script set above, a cursor of 0 already counts as finished.
    NextEvent = 0;
    ScriptTime = 0.0;
    bClockStarted = false;
    Played.Reset();
}

bool FInputScriptPlayer::IsFinished() const
{
    // A last event that is a tap or a dump keeps this false after its own RouteInput. The player
    // then stays playing until a later RouteInput finds both lists empty.
    return NextEvent >= Script.Events.Num() && PendingReleases.IsEmpty() && FrameEndEvents.IsEmpty();
}

void FInputScriptPlayer::RouteInput(UEngine& Engine, float RealDeltaSeconds)
{
    if (!bPlaying)
    {
        return;
    }
    if (!bClockStarted)
    {
        // One frame length is taken off so the first frame does not stand at zero: at time 10.0
        // with a step of 0.02 the origin is 9.98 and the script time 0.02.
        ClockOrigin = FApp::GetCurrentTime() - FApp::GetDeltaTime();
        bClockStarted = true;
    }
    ScriptTime = FApp::GetCurrentTime() - ClockOrigin;

    FInputEventQueue& Queue = FInputEventQueue::Get();
    // Releases go in ahead of this frame's events, so a key tapped in two frames running is seen
    // as down, up, down.
    for (const FKey& Key : PendingReleases)
    {
        PushPress(Queue, Key, false);
    }
    PendingReleases.Reset();

    // Stops at the first event not yet due, which relies on Events being sorted by time. A long
    // frame plays several events at once. An event at 0.5 also plays at 0.4999999, since the
    // tolerance lifts that to 0.5000009.
    while (NextEvent < Script.Events.Num() && Script.Events[NextEvent].Time <= ScriptTime + DueTolerance)
    {
        const int32 Index = NextEvent++;
        const FInputScriptEvent& Event = Script.Events[Index];
        // Logged when the event is taken, so a dump is listed here before Present has tried to
        // write it.
        Played.Add(FPlayedEvent{Event.Line, Event.Verb, Engine.GetFrameNumber(), ScriptTime});
        switch (Event.Verb)
        {
        case EInputScriptVerb::DumpWorld:
        case EInputScriptVerb::DumpUI:
        case EInputScriptVerb::Quit:
            // Kept as an index into Script.Events, which Present looks up again.
            FrameEndEvents.Add(Index);
            break;
        default:
            Play(Engine, Event);
            break;
        }
    }
    if (IsFinished())
    {
        bPlaying = false;
    }
}

void FInputScriptPlayer::Play(UEngine& Engine, const FInputScriptEvent& Event)
{
    FInputEventQueue& Queue = FInputEventQueue::Get();
    switch (Event.Verb)
    {
    case EInputScriptVerb::Key:
        // Anything but Up presses the key, so a tap starts as a plain press and differs only in
        // the release noted below.
        PushPress(Queue, Event.Key, Event.KeyAction != EInputScriptKeyAction::Up);
        if (Event.KeyAction == EInputScriptKeyAction::Tap)
        {
            PendingReleases.Add(Event.Key);
        }
        break;
    case EInputScriptVerb::Text:
        Queue.PushText(Event.Text);
        break;
    case EInputScriptVerb::MouseMove:
        Queue.PushMouseMoveRelative(Event.Vector);
        break;
    case EInputScriptVerb::MousePos:
        Queue.PushMouseMoveAbsolute(Event.Vector);
        break;
    case EInputScriptVerb::Click:
        if (Event.bHasPosition)
        {
            // The move is queued ahead of the press, so the press comes with the cursor already at
            // the given position.
            Queue.PushMouseMoveAbsolute(Event.Vector);
        }
        PushPress(Queue, Event.Key, true);
        // A click has no action of its own: it is held for one frame, as a tap is.
        PendingReleases.Add(Event.Key);
        break;
    case EInputScriptVerb::Wheel:
        Queue.PushMouseWheel(Event.Notches);
        break;
    case EInputScriptVerb::Screenshot:
        FScreenshotRequest::RequestScreenshot(Event.Text, Event.bShowUI, false);
        break;
    case EInputScriptVerb::DumpWorld:
    case EInputScriptVerb::DumpUI:
    case EInputScriptVerb::Quit:
        // At the frame's end (PlayAtFrameEnd).
        break;
    }
}

void FInputScriptPlayer::Present(UEngine& Engine)
{
    // Taken first: a dump that fails or a quit must not see this list change under it.
    const TArray<int32> Due = MoveTemp(FrameEndEvents);
    FrameEndEvents.Reset();
    for (const int32 Index : Due)
    {
        // Due outlives any change to Script made while this loop runs, so each index is checked
        // against the script as it is now.
        if (Script.Events.IsValidIndex(Index))
        {
            PlayAtFrameEnd(Engine, Script.Events[Index]);
        }
    }
}

void FInputScriptPlayer::PlayAtFrameEnd(UEngine& Engine, const FInputScriptEvent& Event)
{
    switch (Event.Verb)
    {
    case EInputScriptVerb::DumpWorld:
    {
        UWorld* World = Engine.GetCurrentWorld();
        // Having no current world is reported in the same way as a failed write.
        if (!World || !FEngineLoop::WriteWorldDump(*World, Event.Text))
        {
            Fail(Event, FString::Printf(TEXT("could not write the world dump to %s"), *Event.Text));
        }
        break;
    }
    case EInputScriptVerb::DumpUI:
        if (!FWidgetDump::Write(Event.Text))
        {
            Fail(Event, FString::Printf(TEXT("could not write the UI dump to %s"), *Event.Text));
        }
        break;
    case EInputScriptVerb::Quit:
        // This does not leave the loop in Present: frame-end events listed after the quit in the
        // same batch still get their turn.
        Engine.RequestQuit();
        break;
    default:
        break;
    }
}

void FInputScriptPlayer::Fail(const FInputScriptEvent& Event, const FString& Message) const
{
    std::fprintf(stderr, "Zandrel: %s:%d: %s\n", Script.SourceName.ToUtf8().c_str(), Event.Line, Message.ToUtf8().c_str());
    FEngineLoop::ReportRunFailure();
}

void FInputScriptPlayer::OnShutdown(UEngine& Engine)
{
    // Stop and not Reset, so the script and the list of played events can still be read after the
    // engine has shut down.
    Stop();
}

namespace
{
// A bad script stops the run before it starts, as a bad switch does.
const bool GInputScriptCheckAdded = (FLaunchOptions::AddCheck(TEXT("InputScript"),
                                                              [](const FLaunchOptions& Options, FString& OutError) {
                                                                  // Parsed only for its verdict and its error text;
                                                                  // the start-up hook loads the file again for
                                                                  // playing.
                                                                  FInputScript Script;
                                                                  return Options.InputScriptPath.IsEmpty() ||
                                                                         FInputScript::LoadFile(Options.InputScriptPath,
                                                                                                Script, OutError);
                                                              }),
                                     true);

// After UEngine::Shutdown has run the hooks, so the list is not changed while it is walked.
const bool GInputScriptShutdownAdded = (FEngineModuleRegistry::AddShutdownHook(TEXT("AutomationDriver"),
                                                                               [](UEngine& Engine) {
                                                                                   // The player is a static that outlives the engine,
                                                                                   // so the engine's pointer to it is taken out by
                                                                                   // hand.
                                                                                   Engine.RemoveFrameHook(&FInputScriptPlayer::Get());
                                                                               }),
                                        true);
}

// Before Enhanced Input's router (priority 10), so the frame's script events are queued
// before the router takes the queue.
ZD_REGISTER_ENGINE_STARTUP_HOOK(AutomationDriver, 5, [](UEngine& Engine, const FLaunchOptions& Options) {
    FInputScriptPlayer& Player = FInputScriptPlayer::Get();
    Player.Reset();
    // Hooked in even without a script on the command line, so one handed to Start later plays too.
    Engine.AddFrameHook(&Player);
    if (Options.InputScriptPath.IsEmpty())
    {
        return;
    }
    FInputScript Script;
    FString Error;
    if (!FInputScript::LoadFile(Options.InputScriptPath, Script, Error))
    {
        // Checked at parse time; only a file changed since then gets here.
        std::fprintf(stderr, "Zandrel: %s\n", Error.ToUtf8().c_str());
        // The player stays reset and idle here; the run is marked as failed and asked to quit.
        FEngineLoop::ReportRunFailure();
        Engine.RequestQuit();
        return;
    }
    Player.Start(MoveTemp(Script));
});
