#pragma once

// An input script: timed events that drive a run unattended (-inputscript=<file>). One event
// a line, times in seconds on the run's clock (real or fixed-step), '#' starts a comment:
//
//   # open the menu, type into the console, look around, dump, quit
//   at 0.5  key Escape tap                 key <FKeyName> down|up|tap (tap: up the next frame)
//   at 1.0  text hello world               the rest of the line, typed as text ('#' included)
//   at 1.2  mousemove 40 -10               relative counts, +x right, +y down
//   at 1.3  mousepos 640 360               window pixels
//   at 1.5  click Left 640 360             Left|Right|Middle, optionally moving there first
//   at 1.6  wheel -2                       notches, > 0 away from the user
//   at 2.0  screenshot title.png [ui]      <saved>/Screenshots/<name>, the UI only with "ui"
//   at 2.0  dumpworld world.json           the -dumpworld summary, now
//   at 2.0  dumpui ui.json                 the viewport's widgets (Automation/WidgetDump.h)
//   at 3.0  quit
//
// Events replay in time order, lines of equal time in file order. Verbs, down/up/tap and
// button names ignore case; key names are the key table's (SpaceBar, LeftShift, One, ...).
// Dump paths are relative to the working directory, like -dumpworld=.
#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "Math/Vector2D.h"

enum class EInputScriptVerb : uint8
{
    Key,
    Text,
    MouseMove,
    MousePos,
    Click,
    Wheel,
    Screenshot,
    DumpWorld,
    DumpUI,
    Quit,
};

enum class EInputScriptKeyAction : uint8
{
    Down,
    Up,
    // Down at the event's frame, up the frame after.
    Tap,
};

struct FInputScriptEvent
{
    double Time = 0.0;
    // 1-based line in the source.
    int32 Line = 0;
    EInputScriptVerb Verb = EInputScriptVerb::Quit;
    // key, click: the key or mouse button.
    FKey Key;
    EInputScriptKeyAction KeyAction = EInputScriptKeyAction::Tap;
    // text: the characters; screenshot: the file name; dumpworld, dumpui: the path.
    FString Text;
    // mousemove: counts; mousepos and click with a position: window pixels.
    FVector2D Vector = FVector2D::ZeroVector;
    // click: whether a position was given.
    bool bHasPosition = false;
    // wheel.
    float Notches = 0.0f;
    // screenshot: with the UI layer.
    bool bShowUI = false;
};

struct FInputScript
{
    // Where the script came from, as messages name it.
    FString SourceName;
    // By time, then line.
    TArray<FInputScriptEvent> Events;

    // False with "<SourceName>:<line>: <message>" for the first malformed line or unknown key.
    static bool Parse(const FString& Text, const FString& SourceName, FInputScript& OutScript, FString& OutError);
    // Reads the file (UTF-8) and parses it, named by its path; an unreadable file fails with
    // "<path>: cannot read the file".
    static bool LoadFile(const FString& Path, FInputScript& OutScript, FString& OutError);

    static const TCHAR* GetVerbName(EInputScriptVerb Verb);
};
