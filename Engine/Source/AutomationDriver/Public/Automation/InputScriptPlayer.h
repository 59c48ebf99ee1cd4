#pragma once

// Plays an input script (Automation/InputScript.h) into the running engine. Each frame, ahead
// of the input router, the events whose time has come go into FInputEventQueue, so they take
// the path a person's input takes: UI first, then Enhanced Input as the input mode allows.
// Screenshots are requested the way the game requests them (the frame's capture writes
// them). Dumps and the quit wait for the end of the frame (its Present stage), so they see
// the frame's input handled and its UI laid out and painted. A dump that cannot be written
// is reported with its line and makes the run's exit code 1; the run goes on.
//
// The script's clock starts with the first frame after Start, which stands at that frame's
// length (one step on a fixed step): the clock -quitafter counts on. An event is due in the
// first frame whose time reaches its own.
//
// -inputscript=<file> is checked when the command line is parsed (a bad line fails the
// parse with "<file>:<line>: <message>"); the start-up hook then loads the file and starts it
// with the engine.
#include "Automation/InputScript.h"
#include "CoreMinimal.h"
#include "Engine/Engine.h"

class FInputScriptPlayer : public IEngineFrameHook
{
public:
    struct FPlayedEvent
    {
        int32 Line = 0;
        EInputScriptVerb Verb = EInputScriptVerb::Quit;
        // The engine frame that played it and the script's time then.
        uint64 Frame = 0;
        double Time = 0.0;
    };

    // The process's player (game thread only).
    static FInputScriptPlayer& Get();

    // Plays from the next frame on; a script already playing is stopped first.
    void Start(FInputScript InScript);
    // Drops the rest of the script; keys and buttons a tap still holds are released.
    void Stop();
    // Stops and forgets the script and what was played: a new engine starts from nothing.
    void Reset();

    bool IsPlaying() const { return bPlaying; }
    // Nothing is left to play: every event played (or dropped by Stop), taps released, dumps written.
    bool IsFinished() const;
    // The script's time in the last frame played (0 before the first).
    double GetScriptTime() const { return ScriptTime; }
    const FInputScript& GetScript() const { return Script; }
    // In the order played.
    const TArray<FPlayedEvent>& GetPlayedEvents() const { return Played; }

    // IEngineFrameHook
    void RouteInput(UEngine& Engine, float RealDeltaSeconds) override;
    void Present(UEngine& Engine) override;
    void OnShutdown(UEngine& Engine) override;

private:
    void Play(UEngine& Engine, const FInputScriptEvent& Event);
    void PlayAtFrameEnd(UEngine& Engine, const FInputScriptEvent& Event);
    // Reports "<script>:<line>: <message>" and makes the run's exit code 1.
    void Fail(const FInputScriptEvent& Event, const FString& Message) const;

    FInputScript Script;
    int32 NextEvent = 0;
    bool bPlaying = false;
    bool bClockStarted = false;
    double ClockOrigin = 0.0;
    double ScriptTime = 0.0;
    // Keys and buttons tapped this frame, released at the start of the next.
    TArray<FKey> PendingReleases;
    // Events of this frame that wait for its end.
    TArray<int32> FrameEndEvents;
    TArray<FPlayedEvent> Played;
};
