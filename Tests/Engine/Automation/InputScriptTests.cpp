// The script format: every verb with its arguments, comments and ordering, the messages for
// malformed lines, unreadable files, and the -inputscript= check that stops a run before it
// starts.
#include "AutomationTestTypes.h"
#include "Automation/InputScript.h"
#include "Misc/LaunchOptions.h"

#include <gtest/gtest.h>

TEST(InputScript, ParsesEveryVerbAndOrdersByTimeThenLine)
{
    const FString Text = TEXT("# a whole-line comment, then a blank line\r\n"
                              "\n"
                              "at 2 quit\r\n"
                              "AT 0.5 KEY spacebar TAP   # trailing comment\n"
                              "at 0.5 text  say #1 to all\r\n"
                              "at 0.25 key LeftShift down\n"
                              "at 0.25 key LeftShift up\n"
                              "at 1 mousemove -12.5 4\n"
                              "at 1 mousepos 640 360\n"
                              "at 1 click right\n"
                              "at 1 click Left 10 20\n"
                              "at 1 wheel -2\n"
                              "at 1.5 screenshot shot.png\n"
                              "at 1.5 screenshot menu ui\n"
                              "at 1.5 dumpworld out/world.json\n"
                              "at 1.5 dumpui ui.json\n"
                              "   at 0 key LeftMouseButton tap\n");
    FInputScript Script;
    FString Error;
    ASSERT_TRUE(FInputScript::Parse(Text, TEXT("play.txt"), Script, Error)) << Error.ToUtf8();
    EXPECT_EQ(Script.SourceName, TEXT("play.txt"));

    const int32 ExpectedLines[] = {17, 6, 7, 4, 5, 8, 9, 10, 11, 12, 13, 14, 15, 16, 3};
    ASSERT_EQ(Script.Events.Num(), int32(UE_ARRAY_COUNT(ExpectedLines)));
    for (int32 Index = 0; Index < Script.Events.Num(); ++Index)
    {
        EXPECT_EQ(Script.Events[Index].Line, ExpectedLines[Index]) << "event " << Index;
    }
    // Finds an event by its source line, so the checks below can follow the script text instead of
    // the sorted positions.
    auto At = [&Script](int32 Line) -> const FInputScriptEvent& {
        for (const FInputScriptEvent& Event : Script.Events)
        {
            if (Event.Line == Line)
            {
                return Event;
            }
        }
        // Static, so that the returned reference stays valid after the lambda ends. ADD_FAILURE
        // records the miss without returning, which an ASSERT could not do in a function with a
        // return value.
        static FInputScriptEvent None;
        ADD_FAILURE() << "no event from line " << Line;
        return None;
    };

    // The blanks before "at" on this line are skipped.
    EXPECT_EQ(At(17).Key, EKeys::LeftMouseButton);
    // Verb, key name and action match in whatever case they are written: "KEY spacebar TAP" gives
    // SpaceBar and Tap.
    EXPECT_EQ(At(4).Verb, EInputScriptVerb::Key);
    EXPECT_EQ(At(4).Key, EKeys::SpaceBar);
    EXPECT_EQ(At(4).KeyAction, EInputScriptKeyAction::Tap);
    EXPECT_DOUBLE_EQ(At(4).Time, 0.5);
    EXPECT_EQ(At(6).KeyAction, EInputScriptKeyAction::Down);
    EXPECT_EQ(At(7).KeyAction, EInputScriptKeyAction::Up);
    // Text runs from after the verb's blanks to the end of the line, '#' included.
    EXPECT_EQ(At(5).Verb, EInputScriptVerb::Text);
    // The line ends in \r\n, and the \r must not become part of the typed text.
    EXPECT_EQ(At(5).Text, TEXT("say #1 to all"));
    EXPECT_EQ(At(8).Verb, EInputScriptVerb::MouseMove);
    EXPECT_EQ(At(8).Vector, FVector2D(-12.5, 4.0));
    EXPECT_EQ(At(9).Verb, EInputScriptVerb::MousePos);
    EXPECT_EQ(At(9).Vector, FVector2D(640.0, 360.0));
    // A click keeps its button in Key, as the key verb does.
    EXPECT_EQ(At(10).Key, EKeys::RightMouseButton);
    // The flag tells a click without coordinates from one at a given point, which Vector alone
    // could not.
    EXPECT_FALSE(At(10).bHasPosition);
    EXPECT_EQ(At(11).Key, EKeys::LeftMouseButton);
    EXPECT_TRUE(At(11).bHasPosition);
    EXPECT_EQ(At(11).Vector, FVector2D(10.0, 20.0));
    EXPECT_FLOAT_EQ(At(12).Notches, -2.0f);
    EXPECT_EQ(At(13).Text, TEXT("shot.png"));
    EXPECT_FALSE(At(13).bShowUI);
    EXPECT_EQ(At(14).Text, TEXT("menu"));
    EXPECT_TRUE(At(14).bShowUI);
    EXPECT_EQ(At(15).Verb, EInputScriptVerb::DumpWorld);
    EXPECT_EQ(At(15).Text, TEXT("out/world.json"));
    EXPECT_EQ(At(16).Verb, EInputScriptVerb::DumpUI);
    EXPECT_EQ(At(3).Verb, EInputScriptVerb::Quit);
}

TEST(InputScript, AScriptOfOnlyCommentsHasNoEvents)
{
    FInputScript Script;
    FString Error;
    // A script without events is valid, so Parse succeeds. The last line also shows that a '#'
    // needs no blank after it and that the final line needs no line break.
    EXPECT_TRUE(FInputScript::Parse(TEXT("# nothing\n\n   \n#at 1 quit"), TEXT("empty.txt"), Script, Error));
    EXPECT_EQ(Script.Events.Num(), 0);
}

TEST(InputScript, AMalformedLineIsReportedWithItsFileAndLine)
{
    struct FCase
    {
        const TCHAR* Line;
        const TCHAR* Message;
    };
    // Each row pairs one bad line with the message expected after the file and line. Numbers must
    // be whole tokens and finite, so "1s" and "inf" are refused. A negative value is an error for
    // a time or a window position but not for mouse motion, and a click takes two coordinates or
    // none.
    const FCase Cases[] = {
        {TEXT("key SpaceBar tap"), TEXT("expected 'at <seconds> <verb> ...'")},
        {TEXT("at 1"), TEXT("expected 'at <seconds> <verb> ...'")},
        {TEXT("at soon quit"), TEXT("expected a time in seconds, 0 or more, after 'at', not 'soon'")},
        {TEXT("at -1 quit"), TEXT("expected a time in seconds, 0 or more, after 'at', not '-1'")},
        {TEXT("at 1s quit"), TEXT("expected a time in seconds, 0 or more, after 'at', not '1s'")},
        {TEXT("at inf quit"), TEXT("expected a time in seconds, 0 or more, after 'at', not 'inf'")},
        {TEXT("at 1 jump"), TEXT("unknown verb 'jump' (key, text, mousemove, mousepos, click, wheel, screenshot, dumpworld, dumpui or quit)")},
        {TEXT("at 1 key Spacebarr tap"), TEXT("key: unknown key name 'Spacebarr'")},
        {TEXT("at 1 key SpaceBar"), TEXT("key: expected <FKeyName> down|up|tap")},
        {TEXT("at 1 key SpaceBar press"), TEXT("key SpaceBar: expected down, up or tap, not 'press'")},
        {TEXT("at 1 key MouseX tap"), TEXT("key: 'MouseX' is mouse motion or the wheel; use mousemove or wheel")},
        {TEXT("at 1 key MouseScrollUp tap"), TEXT("key: 'MouseScrollUp' is mouse motion or the wheel; use mousemove or wheel")},
        {TEXT("at 1 text"), TEXT("text: expected the characters to type")},
        {TEXT("at 1 mousemove 5"), TEXT("mousemove: expected <dx> <dy> in counts")},
        {TEXT("at 1 mousemove 5 x"), TEXT("mousemove: expected <dx> <dy> in counts")},
        {TEXT("at 1 mousepos -1 5"), TEXT("mousepos: expected <x> <y> in window pixels")},
        {TEXT("at 1 click Up"), TEXT("click: expected Left, Right or Middle, not 'Up'")},
        {TEXT("at 1 click Left 5"), TEXT("click: expected Left|Right|Middle [<x> <y>] (window pixels)")},
        {TEXT("at 1 wheel 0"), TEXT("wheel: expected <notches>, a number other than 0")},
        {TEXT("at 1 screenshot ../shot.png"), TEXT("screenshot: expected <name> [ui], a file name without folders")},
        {TEXT("at 1 screenshot shot.png big"), TEXT("screenshot: expected <name> [ui], a file name without folders")},
        {TEXT("at 1 dumpui"), TEXT("dumpui: expected <file>")},
        {TEXT("at 1 dumpworld a.json b.json"), TEXT("dumpworld: expected <file>")},
        {TEXT("at 1 quit now"), TEXT("quit: expected no arguments")},
    };
    for (const FCase& Case : Cases)
    {
        const FString Text = FString(TEXT("# line 1\nat 0 quit\n")) + Case.Line + TEXT("\nat 5 key Bogus tap\n");
        FInputScript Script;
        FString Error;
        EXPECT_FALSE(FInputScript::Parse(Text, TEXT("bad.txt"), Script, Error)) << FString(Case.Line).ToUtf8();
        EXPECT_EQ(Error, FString(TEXT("bad.txt:3: ")) + Case.Message) << Error.ToUtf8();
        EXPECT_EQ(Script.Events.Num(), 0);
    }
}

TEST(InputScript, AnUnreadableFileIsReportedByItsPath)
{
    FScratchDir Dir;
    FInputScript Script;
    FString Error;
    const FString Missing = Dir.File(TEXT("missing.txt"));
    EXPECT_FALSE(FInputScript::LoadFile(Missing, Script, Error));
    // With no line to blame, the message has the path alone and no line number.
    EXPECT_EQ(Error, Missing + TEXT(": cannot read the file"));
    // A folder reads as nothing; it must not pass as an empty script.
    EXPECT_FALSE(FInputScript::LoadFile(Dir.File(TEXT("")), Script, Error));
    // Error is reused from the call above, but the two paths differ, so a message left over from
    // the first call would not pass.
    EXPECT_EQ(Error, Dir.File(TEXT("")) + TEXT(": cannot read the file"));
}

TEST(InputScript, TheInputScriptSwitchIsCheckedWhenTheCommandLineIsParsed)
{
    FScratchDir Dir;
    const FString Good = Dir.WriteFile(TEXT("good.txt"), TEXT("at 0.5 key Escape tap\nat 1 quit\n"));
    const FString Bad = Dir.WriteFile(TEXT("bad.txt"), TEXT("at 0.5 key Escape tap\n\nat 1 key Esc tap\n"));

    FLaunchOptions Options;
    FString Error;
    // Parsing the command line also reads and parses the script, so a mistake in it is found at
    // this point. The temporary string lives until the call ends, long enough for the pointer
    // passed in.
    ASSERT_TRUE(FLaunchOptions::Parse(*(FString(TEXT("-nullrhi -inputscript=")) + Good), Options, Error)) << Error.ToUtf8();
    EXPECT_EQ(Options.InputScriptPath, Good);

    EXPECT_FALSE(FLaunchOptions::Parse(*(FString(TEXT("-nullrhi -inputscript=")) + Bad), Options, Error));
    EXPECT_EQ(Error, Bad + TEXT(":3: key: unknown key name 'Esc'"));

    EXPECT_FALSE(FLaunchOptions::Parse(*(FString(TEXT("-inputscript=")) + Dir.File(TEXT("none.txt"))), Options, Error));
    EXPECT_EQ(Error, Dir.File(TEXT("none.txt")) + TEXT(": cannot read the file"));

    // An empty value gets its own message instead of being tried as a path or taken as a missing
    // switch.
    EXPECT_FALSE(FLaunchOptions::Parse(TEXT("-inputscript="), Options, Error));
    EXPECT_EQ(Error, TEXT("-inputscript=: expected a file name"));
}
