// Scripts played into a running engine: the -inputscript= file replays in time order on the
// fixed-step clock; key taps, typed text and clicks take the real input path (UI first, then
// the bound actions); screenshots are requested as the game requests them; dumps written at
// the frame's end see that frame's input.
#include "AutomationTestTypes.h"
#include "Automation/InputScriptPlayer.h"
#include "Engine/Engine.h"
#include "Framework/Application/SlateApplication.h"
#include "Framework/Testing/SlateTestHost.h"
#include "GameFramework/PlayerController.h"
#include "Harness/EngineTestHarness.h"
#include "UnrealClient.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

#include <gtest/gtest.h>

namespace
{
// The line of a dump (one widget a line) that holds every fragment, or empty.
FString FindLine(const FString& Json, std::initializer_list<const TCHAR*> Fragments)
{
    // Case matters, and the first line that passes wins. Because a widget fills one line, finding
    // two fragments together proves they belong to the same widget, which a search of the whole
    // dump would not. An empty result means that no line held them, so callers test IsEmpty().
    TArray<FString> Lines;
    Json.ParseIntoArrayLines(Lines);
    for (const FString& Line : Lines)
    {
        bool bAll = true;
        for (const TCHAR* Fragment : Fragments)
        {
            bAll = bAll && Line.Contains(Fragment, ESearchCase::CaseSensitive);
        }
        if (bAll)
        {
            return Line;
        }
    }
    return FString();
}

// Members are destroyed in reverse order of declaration, so the scratch folder is still there
// while the harness shuts down. Player refers to the one shared instance that Get() returns, not
// to a fresh player for each test.
class InputScriptPlayback : public testing::Test
{
protected:
    FScratchDir Dir;
    FEngineTestHarness Harness;
    FInputScriptPlayer& Player = FInputScriptPlayer::Get();

    void SetUp() override { ASSERT_TRUE(Harness.StartMap(TEXT("Main"), AAutomationTestGameMode::StaticClass())); }

    void Play(const FString& Text)
    {
        FInputScript Script;
        FString Error;
        // A failed ASSERT returns from Play alone, not from the test that called it: the test then
        // goes on with no script started.
        ASSERT_TRUE(FInputScript::Parse(Text, TEXT("test.txt"), Script, Error)) << Error.ToUtf8();
        Player.Start(MoveTemp(Script));
    }

    // Null when the player has no pawn or one of another class.
    AAutomationTestPawn* Pawn() const { return Cast<AAutomationTestPawn>(Harness.GetPlayerPawn()); }
};
}

TEST(InputScriptPlayer, TheCommandLineScriptReplaysInTimeOrderOnTheFixedStepClock)
{
    FScratchDir Dir;
    const FString Path = Dir.WriteFile(TEXT("order.txt"), TEXT("at 1 quit\n"
                                                               "at 0.5 mousemove 1 0\n"
                                                               "at 0.25 mousemove 2 0\n"
                                                               "at 0 mousemove 3 0\n"
                                                               "at 0.5 mousemove 4 0\n"
                                                               "at 0.51 mousemove 5 0\n"));
    FEngineTestHarnessOptions Options;
    Options.ExtraCommandLine = FString(TEXT("-inputscript=")) + Path;
    FEngineTestHarness Harness(Options);
    ASSERT_TRUE(Harness.IsReady()) << Harness.GetError().ToUtf8();
    ASSERT_TRUE(Harness.StartMap(TEXT("Main"), AAutomationTestGameMode::StaticClass()));

    // The quit at 1 s ends the run after its frame: the 60th at 60 Hz.
    EXPECT_EQ(Harness.StepFrames(1000), 60);
    // StepFrames returns the frames really run: 60 of the 1000 allowed means that the quit cut the
    // run short.
    EXPECT_TRUE(Harness.IsQuitRequested());

    // At 60 Hz the first frame stands at 1/60 s, so an event at t plays in frame ceil(60 t)
    // (at least the first); equal times keep their file order.
    struct FExpected
    {
        int32 Line;
        uint64 Frame;
    };
    const FExpected Expected[] = {{4, 1}, {3, 15}, {2, 30}, {5, 30}, {6, 31}, {1, 60}};
    const TArray<FInputScriptPlayer::FPlayedEvent>& Played = FInputScriptPlayer::Get().GetPlayedEvents();
    // The counts must agree before the loop, which indexes Expected by the length of Played.
    ASSERT_EQ(Played.Num(), int32(UE_ARRAY_COUNT(Expected)));
    for (int32 Index = 0; Index < Played.Num(); ++Index)
    {
        EXPECT_EQ(Played[Index].Line, Expected[Index].Line) << "event " << Index;
        EXPECT_EQ(Played[Index].Frame, Expected[Index].Frame) << "event " << Index;
        EXPECT_NEAR(Played[Index].Time, double(Expected[Index].Frame) / 60.0, 1e-9) << "event " << Index;
    }
    EXPECT_TRUE(FInputScriptPlayer::Get().IsFinished());
}

TEST(InputScriptPlayer, ABadScriptStopsTheHarnessBeforeTheEngineStarts)
{
    FScratchDir Dir;
    const FString Path = Dir.WriteFile(TEXT("bad.txt"), TEXT("at 0 key SpaceBar tap\nat 0.5 click Centre\n"));
    FEngineTestHarnessOptions Options;
    Options.ExtraCommandLine = FString(TEXT("-inputscript=")) + Path;
    FEngineTestHarness Harness(Options);
    // The script is checked before an engine exists, so the failure shows as a harness that is not
    // ready, a null engine and the parser's message with its path and line.
    EXPECT_FALSE(Harness.IsReady());
    EXPECT_EQ(Harness.GetError(), Path + TEXT(":2: click: expected Left, Right or Middle, not 'Centre'"));
    EXPECT_EQ(Harness.GetEngine(), nullptr);
}

TEST_F(InputScriptPlayback, AKeyTapReachesItsBoundActionExactlyOnce)
{
    Play(TEXT("at 0.1 key SpaceBar tap\n"
              "at 0.5 key LeftMouseButton tap\n"));
    // Runs 30 frames past the last event, so a repeated trigger would show up in the counts.
    Harness.StepSeconds(1.0);
    ASSERT_NE(Pawn(), nullptr);
    for (int32 Event = 0; Event < 3; ++Event)
    {
        // Index 0 counts the start of a press, index 1 each frame it is held and index 2 its
        // release. A 1 in each therefore means that a tap is held for a single frame.
        EXPECT_EQ(Pawn()->JumpCounts[Event], 1) << "trigger event " << Event;
        EXPECT_EQ(Pawn()->FireCounts[Event], 1) << "trigger event " << Event;
    }
    EXPECT_TRUE(Player.IsFinished());
    EXPECT_FALSE(Player.IsPlaying());
}

TEST_F(InputScriptPlayback, DownAndUpHoldTheKeyForTheFramesBetween)
{
    // Down in frame 6, up in frame 12: held through frames 6 to 11.
    Play(TEXT("at 0.1 key SpaceBar down\n"
              "at 0.2 key SpaceBar up\n"));
    Harness.StepSeconds(0.5);
    ASSERT_NE(Pawn(), nullptr);
    EXPECT_EQ(Pawn()->JumpCounts[0], 1);
    // The frame of the up event no longer counts as held: 12 - 6 = 6.
    EXPECT_EQ(Pawn()->JumpCounts[1], 6);
    EXPECT_EQ(Pawn()->JumpCounts[2], 1);
}

TEST_F(InputScriptPlayback, TypedTextReachesTheFocusedEditableTextBox)
{
    FSlateTestHost Host(FVector2D(1280.0, 720.0));
    TSharedRef<SEditableTextBox> Box = SNew(SEditableTextBox);
    Host.Add(SNew(SBox).WidthOverride(400.0f).HeightOverride(40.0f)[Box]);
    Host.Frame();
    Harness.GetPlayerController()->SetInputMode(FInputModeUIOnly());
    ASSERT_TRUE(FSlateApplication::Get().SetKeyboardFocus(Box));

    // The box goes from "hello # world" to "hello # worl" with BackSpace, then to "hello # worl!".
    // The SpaceBar tap is a key without a character, so it adds no blank to the text.
    Play(TEXT("at 0.1 text hello # world\n"
              "at 0.2 key BackSpace tap\n"
              "at 0.3 text !\n"
              "at 0.3 key SpaceBar tap\n"));
    Harness.StepSeconds(0.5);
    EXPECT_EQ(Box->GetText().ToString(), TEXT("hello # worl!"));
    // The UI-only mode keeps the keys from the player.
    EXPECT_EQ(Pawn()->JumpCounts[0], 0);
}

TEST_F(InputScriptPlayback, AClickAtAButtonsCentreFiresItAndOneBesideItReachesThePlayer)
{
    FSlateTestHost Host(FVector2D(1280.0, 720.0));
    int32 Clicks = 0;
    TSharedRef<SButton> Button = SNew(SButton).OnClicked_Lambda([&Clicks] {
        ++Clicks;
        return FReply::Handled();
    });
    Host.Add(SNew(SBox).HAlign(HAlign_Center).VAlign(VAlign_Center)[SNew(SBox).WidthOverride(300.0f).HeightOverride(90.0f)[Button]]);
    Host.Frame();
    // Read after Frame(), because the button has no place on screen until it has been laid out.
    const FVector2D Centre = Host.CenterOf(*Button);
    Harness.GetPlayerController()->SetInputMode(FInputModeGameAndUI());

    // The button is 300 by 90 in the middle of 1280 by 720, so it covers x 490 to 790 and y 315 to
    // 405. The second click, at (20, 20), is well outside it.
    Play(FString::Printf(TEXT("at 0.1 click Left %.0f %.0f\n"
                              "at 0.3 click Left 20 20\n"),
                         Centre.X, Centre.Y));
    Harness.StepSeconds(0.5);
    EXPECT_EQ(Clicks, 1);
    // One shot from two clicks: the click that the button took did not reach the player as well.
    EXPECT_EQ(Pawn()->FireCounts[0], 1);
    EXPECT_EQ(FSlateApplication::Get().GetCursorPos(), FVector2D(20.0, 20.0));
}

TEST_F(InputScriptPlayback, DumpsAtTheFramesEndSeeItsInput)
{
    FSlateTestHost Host(FVector2D(1280.0, 720.0));
    TSharedRef<SEditableTextBox> Box = SNew(SEditableTextBox);
    Host.Add(SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[SNew(STextBlock).Text(FText::FromString(TEXT("Score: 42")))] +
             SVerticalBox::Slot().AutoHeight()[Box]);
    Host.Frame();
    Harness.GetPlayerController()->SetInputMode(FInputModeUIOnly());
    ASSERT_TRUE(FSlateApplication::Get().SetKeyboardFocus(Box));

    const FString UIPath = Dir.File(TEXT("ui.json"));
    const FString WorldPath = Dir.File(TEXT("world.json"));
    // The three events share 0.2 s and keep their file order in frame 12. StepSeconds(0.2) ends
    // with that same frame, so the dumps must already hold the typed text when it is over.
    Play(FString::Printf(TEXT("at 0.2 text typed\n"
                              "at 0.2 dumpui %s\n"
                              "at 0.2 dumpworld %s\n"),
                         *UIPath, *WorldPath));
    Harness.StepSeconds(0.2);

    const FString UI = FScratchDir::ReadFile(UIPath);
    EXPECT_FALSE(FindLine(UI, {TEXT("\"type\": \"STextBlock\""), TEXT("\"text\": \"Score: 42\"")}).IsEmpty()) << UI.ToUtf8();
    EXPECT_FALSE(FindLine(UI, {TEXT("\"type\": \"SEditableTextBox\""), TEXT("\"text\": \"typed\""), TEXT("\"focused\": true")})
                     .IsEmpty())
        << UI.ToUtf8();
    const FString World = FScratchDir::ReadFile(WorldPath);
    EXPECT_TRUE(World.Contains(TEXT("\"level\": \"Main\""))) << World.ToUtf8();
    // Actors are counted under the class name without its C++ prefix, while the widget types above
    // keep their S.
    EXPECT_TRUE(World.Contains(TEXT("\"AutomationTestPawn\": 1"))) << World.ToUtf8();
}

TEST_F(InputScriptPlayback, ScreenshotsAreRequestedAsTheGameRequestsThem)
{
    // Looks at the requests after the script and the router have run, before the frame's capture takes them.
    struct FProbe : IEngineFrameHook
    {
        // Parallel arrays: entry N of both describes the same request.
        TArray<FString> Paths;
        TArray<bool> ShowUI;
        void RouteInput(UEngine& Engine, float RealDeltaSeconds) override
        {
            if (FScreenshotRequest::IsScreenshotRequested())
            {
                Paths.Add(FScreenshotRequest::GetFilename());
                ShowUI.Add(FScreenshotRequest::ShouldShowUI());
            }
        }
    } Probe;
    // The engine is given a pointer to a local, so the hook has to be removed before the test
    // returns. An ASSERT placed between here and RemoveFrameHook could leave the engine with a
    // dangling pointer.
    Harness.GetEngine()->AddFrameHook(&Probe);
    Play(TEXT("at 0.1 screenshot shot\n"
              "at 0.2 screenshot menu.png ui\n"));
    Harness.StepSeconds(0.3);
    Harness.GetEngine()->RemoveFrameHook(&Probe);

    // Two entries also mean that each request was pending in one frame only; one that lingered
    // would be recorded again in the next.
    ASSERT_EQ(Probe.Paths.Num(), 2);
    // A name without an extension gains .png, while "menu.png" below is kept as it is.
    EXPECT_EQ(Probe.Paths[0], Harness.GetSavedDir() + TEXT("Screenshots/shot.png"));
    EXPECT_FALSE(Probe.ShowUI[0]);
    EXPECT_EQ(Probe.Paths[1], Harness.GetSavedDir() + TEXT("Screenshots/menu.png"));
    EXPECT_TRUE(Probe.ShowUI[1]);
}

TEST_F(InputScriptPlayback, StoppingReleasesWhatATapHolds)
{
    // The quit at 1 s keeps the script unfinished, so Stop() comes in the middle of play.
    Play(TEXT("at 0 key SpaceBar tap\n"
              "at 1 quit\n"));
    Harness.StepFrames(1);
    EXPECT_EQ(Pawn()->JumpCounts[0], 1);
    Player.Stop();
    Harness.StepFrames(5);
    // Without the release the key would count as held in the five further frames too, and this
    // would be more than 1.
    EXPECT_EQ(Pawn()->JumpCounts[1], 1);
    EXPECT_EQ(Pawn()->JumpCounts[2], 1);
    EXPECT_FALSE(Harness.IsQuitRequested());
}

TEST_F(InputScriptPlayback, ADumpThatCannotBeWrittenFailsTheRunButNotThePlay)
{
    // The folders in this path are not created, so the write fails.
    const FString Unwritable = Dir.File(TEXT("no/such/folder/ui.json"));
    const FString Written = Dir.File(TEXT("world.json"));
    Play(FString::Printf(TEXT("at 0.1 dumpui %s\n"
                              "at 0.2 dumpworld %s\n"),
                         *Unwritable, *Written));
    Harness.StepSeconds(0.3);
    EXPECT_TRUE(Player.IsFinished());
    EXPECT_FALSE(FScratchDir::ReadFile(Written).IsEmpty());
    // The failed dump shows up in the exit code, although the later dump was written and the
    // script ran to its end.
    EXPECT_EQ(Harness.GetLoop().Exit(), 1);
}
