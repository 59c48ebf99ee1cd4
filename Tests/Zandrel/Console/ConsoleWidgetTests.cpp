/*
 * Drives the console widget through simulated typing and key presses, then reads back its log,
 * input line, history and focus. Most tests use a lone widget with no game mode, which shows what
 * the widget does by itself: echo, store, clear and recall. The last test opens the console
 * through a running game mode, where lines also get replies and closing destroys the widget. Log
 * checks go through LogOf, which reads the text blocks on display rather than a separate record.
 */
#include "ConsoleTestRun.h"

#include "Framework/Testing/SlateTestHost.h"
#include "Input/Events.h"
#include "InputCoreTypes.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"
#include "Zandrel.h"
#include "ZDConsole.h"
#include "ZDGameInstance.h"
#include "ZDGameMode.h"

#include <gtest/gtest.h>

namespace
{
const TCHAR* const Welcome = TEXT("Welcome! Type 'bosun' to unlock cheats, then 'help'.");
const FLinearColor ReplyColor(0.8f, 1.0f, 0.85f, 1.0f);

struct FLogLine
{
    FString Text;
    FLinearColor Color;
};

// Reads the log from the child widgets, oldest first. The cast is unchecked, so LinesBox may hold
// nothing but text blocks.
TArray<FLogLine> LogOf(const SZDConsole& Console)
{
    TArray<FLogLine> Lines;
    FChildren* Children = Console.LinesBox->GetChildren();
    for (int32 Index = 0; Index < Children->Num(); ++Index)
    {
        const STextBlock& Block = static_cast<const STextBlock&>(*Children->GetChildAt(Index));
        Lines.Add({Block.GetText().ToString(), Block.GetColorAndOpacity().GetSpecifiedColor()});
    }
    return Lines;
}

TArray<FString> LogTextOf(const SZDConsole& Console)
{
    TArray<FString> Texts;
    for (const FLogLine& Line : LogOf(Console))
    {
        Texts.Add(Line.Text);
    }
    return Texts;
}

FString InputOf(const SZDConsole& Console)
{
    return Console.InputBox->GetText().ToString();
}

// Types the text into the focused input line and presses Enter.
void Commit(FSlateTestHost& Host, const FString& Text)
{
    Host.TypeText(Text);
    Host.PressKey(EKeys::Enter);
}

// A console on its own, focused, with no game mode behind it.
struct FLoneConsole
{
    // The widget has to be in the host before it can take focus, and the frame lets both settle
    // before a test starts typing.
    FLoneConsole()
    {
        Console = SNew(SZDConsole);
        Host.Add(Console.ToSharedRef(), 90);
        Console->FocusInput();
        Host.Frame();
    }
    // Takes the widget out while both members still exist; Console is then released before Host,
    // in reverse order of declaration.
    ~FLoneConsole() { Host.Remove(Console.ToSharedRef()); }

    FSlateTestHost Host;
    TSharedPtr<SZDConsole> Console;
};
}

TEST(ConsoleWidget, BuildsTitleWelcomeAndHintWithFocusOnTheInput)
{
    FLoneConsole Lone;
    const TArray<FLogLine> Log = LogOf(*Lone.Console);
    ASSERT_EQ(Log.Num(), 1);
    EXPECT_EQ(Log[0].Text, FString(Welcome));
    EXPECT_EQ(Log[0].Color, ZDColors::Pink);
    EXPECT_EQ(Lone.Console->HistoryIndex, INDEX_NONE);
    EXPECT_TRUE(Lone.Host.HasText(TEXT("BOSUN CONSOLE   (~ to close, Up/Down for history)")));
    EXPECT_TRUE(Lone.Host.HasText(TEXT("type a command... (try: bosun, then help)")));
    EXPECT_EQ(Lone.Host.GetApp().GetKeyboardFocusedWidget(), StaticCastSharedPtr<SWidget>(Lone.Console->InputBox));
}

TEST(ConsoleWidget, CommitEchoesStoresAndClears)
{
    FLoneConsole Lone;
    SZDConsole& Console = *Lone.Console;
    // The rows build on one another: each lists the whole log and history after its own line and
    // all earlier ones. Spaces around a line are trimmed, and a line with nothing left adds to
    // neither list.
    const struct
    {
        const TCHAR* Typed;
        TArray<FString> Log;
        TArray<FString> History;
    } Cases[] = {
        // No game mode: echoed and stored, but nothing answers.
        {TEXT("  help  "), {Welcome, TEXT("> help")}, {TEXT("help")}},
        {TEXT("   "), {Welcome, TEXT("> help")}, {TEXT("help")}},
        {TEXT(""), {Welcome, TEXT("> help")}, {TEXT("help")}},
        {TEXT("god on"), {Welcome, TEXT("> help"), TEXT("> god on")}, {TEXT("help"), TEXT("god on")}},
        // "clear" empties the log after its own echo and is kept in the history.
        {TEXT(" ClEaR "), {}, {TEXT("help"), TEXT("god on"), TEXT("ClEaR")}},
        {TEXT("x"), {TEXT("> x")}, {TEXT("help"), TEXT("god on"), TEXT("ClEaR"), TEXT("x")}},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(TCHAR_TO_UTF8(Case.Typed));
        Commit(Lone.Host, Case.Typed);
        EXPECT_EQ(LogTextOf(Console), Case.Log);
        EXPECT_EQ(Console.History, Case.History);
        EXPECT_EQ(InputOf(Console), FString());
        EXPECT_EQ(Console.HistoryIndex, INDEX_NONE);
    }
    // The last line is the echo "> x", and echoes are cyan.
    EXPECT_EQ(LogOf(Console).Last().Color, ZDColors::Cyan);
    // Focus stays on the line after a commit.
    EXPECT_EQ(Lone.Host.GetApp().GetKeyboardFocusedWidget(), StaticCastSharedPtr<SWidget>(Console.InputBox));

    // Only Enter commits.
    Console.OnInputTextCommitted(FText::FromString(TEXT("lost")), ETextCommit::OnUserMovedFocus);
    // Losing focus or a default commit must not run a half-typed line. The counts stay at the four
    // stored lines and the one echo left since the clear.
    Console.OnInputTextCommitted(FText::FromString(TEXT("lost")), ETextCommit::Default);
    EXPECT_EQ(Console.History.Num(), 4);
    EXPECT_EQ(LogOf(Console).Num(), 1);
}

TEST(ConsoleWidget, ToggleCharactersNeverStayInTheLine)
{
    FLoneConsole Lone;
    Lone.Host.TypeText(TEXT("go~d`"));
    // The toggle characters are dropped wherever they stand, in the middle or at the end, and the
    // text around them closes up.
    EXPECT_EQ(InputOf(*Lone.Console), FString(TEXT("god")));
    Lone.Host.Char(TEXT('~'));
    Lone.Host.Char(TEXT('`'));
    Lone.Host.TypeText(TEXT(" on"));
    EXPECT_EQ(InputOf(*Lone.Console), FString(TEXT("god on")));
    // Calls the handler directly with several toggle characters at once, as a paste might deliver
    // them, where typing brings them one by one.
    Lone.Console->OnInputTextChanged(FText::FromString(TEXT("`~a~`b")));
    EXPECT_EQ(InputOf(*Lone.Console), FString(TEXT("ab")));
}

TEST(ConsoleWidget, HistoryWalksUpAndDown)
{
    FLoneConsole Lone;
    FSlateTestHost& Host = Lone.Host;
    SZDConsole& Console = *Lone.Console;
    // Nothing to walk yet: the keys go on to the input line.
    const FKeyEvent UpEvent(EKeys::Up, FModifierKeysState(), 0, false, 0, 0);
    const FKeyEvent DownEvent(EKeys::Down, FModifierKeysState(), 0, false, 0, 0);
    // With an empty history the handler must report the key as not handled, or the input line
    // would never see it.
    EXPECT_FALSE(Console.OnInputKeyDown(FGeometry(), UpEvent).IsEventHandled());
    EXPECT_FALSE(Console.OnInputKeyDown(FGeometry(), DownEvent).IsEventHandled());

    Commit(Host, TEXT("a"));
    Commit(Host, TEXT("b"));
    Commit(Host, TEXT("c"));
    // History holds a, b, c at 0, 1, 2, and -1 stands for the fresh line. Up from -1 goes to 2 and
    // stops at 0; Down goes past 2 back to -1 with an empty line and stays there.
    const struct
    {
        FKey Key;
        const TCHAR* Shown;
        int32 Index;
    } Steps[] = {
        {EKeys::Up, TEXT("c"), 2},  {EKeys::Up, TEXT("b"), 1},   {EKeys::Up, TEXT("a"), 0},
        {EKeys::Up, TEXT("a"), 0},  {EKeys::Down, TEXT("b"), 1}, {EKeys::Down, TEXT("c"), 2},
        {EKeys::Down, TEXT(""), -1}, {EKeys::Down, TEXT(""), -1}, {EKeys::Up, TEXT("c"), 2},
    };
    for (int32 Step = 0; Step < int32(UE_ARRAY_COUNT(Steps)); ++Step)
    {
        SCOPED_TRACE(Step);
        // Once there is a history, the key counts as handled even at either end, where the shown
        // line does not change.
        EXPECT_TRUE(Host.PressKey(Steps[Step].Key));
        EXPECT_EQ(InputOf(Console), FString(Steps[Step].Shown));
        EXPECT_EQ(Console.HistoryIndex, Steps[Step].Index);
    }
    // A recalled line commits like a typed one and starts a fresh line.
    Host.PressKey(EKeys::Enter);
    EXPECT_EQ(Console.History.Last(), FString(TEXT("c")));
    // The recalled "c" is stored again although it equals the entry before it, so three entries
    // become four.
    EXPECT_EQ(Console.History.Num(), 4);
    EXPECT_EQ(Console.HistoryIndex, INDEX_NONE);
    // Without a game mode Tilde and Escape are taken but close nothing.
    EXPECT_TRUE(Host.PressKey(EKeys::Tilde));
    EXPECT_TRUE(Host.PressKey(EKeys::Escape));
}

TEST(ConsoleWidget, LogKeepsTheNewestLineInView)
{
    FLoneConsole Lone;
    SZDConsole& Console = *Lone.Console;
    for (int32 Index = 0; Index < 40; ++Index)
    {
        Console.AddLine(FString::Printf(TEXT("line %d"), Index), ReplyColor);
    }
    // Sizes and scroll offsets come from layout, so frames have to run before they are read.
    Lone.Host.Frame();
    Lone.Host.Frame();
    // Proves that the log is taller than its box. Otherwise both offsets would be 0 and the next
    // check would pass without any scrolling.
    EXPECT_GT(Console.ScrollBox->GetScrollOffsetOfEnd(), 0.0f);
    EXPECT_FLOAT_EQ(Console.ScrollBox->GetScrollOffset(), Console.ScrollBox->GetScrollOffsetOfEnd());
    const FSlateRect Box = Lone.Host.RectOf(*Console.ScrollBox);
    const FSlateRect Newest = Lone.Host.RectOf(*Console.LinesBox->GetChildren()->GetChildAt(40));
    // The newest line must lie wholly inside the box, with half a unit of slack for rounding.
    EXPECT_LE(Newest.Bottom, Box.Bottom + 0.5f);
    EXPECT_GE(Newest.Top, Box.Top - 0.5f);
}

TEST(ConsoleWidget, RepliesFromTheGameModeAndClosing)
{
    FConsoleTestRun Run;
    ASSERT_TRUE(Run.Start());
    FSlateTestHost Host;
    AZDGameMode* Mode = Run.Mode();
    // The game mode creates the console and puts it on screen itself, so nothing is added to the
    // host here.
    Mode->ToggleConsole();
    ASSERT_TRUE(Mode->Console.IsValid());
    Host.Frame();

    Commit(Host, TEXT("god"));
    Commit(Host, TEXT("bosun"));
    const TArray<FLogLine> Log = LogOf(*Mode->Console);
    // The welcome line, then an echo and a reply for each of the two commands. "god" is refused
    // because it comes before "bosun".
    ASSERT_EQ(Log.Num(), 5);
    EXPECT_EQ(Log[1].Text, FString(TEXT("> god")));
    EXPECT_EQ(Log[1].Color, ZDColors::Cyan);
    EXPECT_EQ(Log[2].Text, FString(TEXT("Nice try! Type 'bosun' first.")));
    EXPECT_EQ(Log[2].Color, ReplyColor);
    EXPECT_EQ(Log[3].Text, FString(TEXT("> bosun")));
    EXPECT_EQ(Log[4].Color, ReplyColor);
    EXPECT_TRUE(Run.Instance()->bCheatsUnlocked);

    // "close" shuts the console from inside its own commit; the widget goes with it.
    const TWeakPtr<SZDConsole> Closed = Mode->Console;
    // Words after "close" are ignored, as are the extra spaces.
    Commit(Host, TEXT("close   me"));
    EXPECT_FALSE(Mode->Console.IsValid());
    // The weak pointer shows that the widget is really destroyed and not just dropped by the game
    // mode; a shared pointer held here would keep it alive.
    EXPECT_FALSE(Closed.IsValid());
    Host.Frame();

    // Tilde and Escape close it from the key handler; each opening starts afresh.
    for (const FKey& Key : {EKeys::Tilde, EKeys::Escape})
    {
        Mode->ToggleConsole();
        ASSERT_TRUE(Mode->Console.IsValid());
        // Only the welcome line is there, so nothing of the session closed before has carried
        // over.
        EXPECT_EQ(LogOf(*Mode->Console).Num(), 1);
        EXPECT_TRUE(Mode->Console->History.IsEmpty());
        Host.Frame();
        // Leaves a half-typed line in the input, which must not keep the key from closing the
        // console.
        Host.TypeText(TEXT("he"));
        const TWeakPtr<SZDConsole> Open = Mode->Console;
        EXPECT_TRUE(Host.PressKey(Key));
        EXPECT_FALSE(Mode->Console.IsValid());
        EXPECT_FALSE(Open.IsValid());
        Host.Frame();
    }
}
