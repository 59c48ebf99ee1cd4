/*
 * Checks the cheat console by typing lines into a running game and comparing both the reply and
 * the state each line leaves behind. Every test starts its own FConsoleTestRun, and commands other
 * than help and close need "bosun" first. Tables of cases go through RunCases in order against one
 * run, so a line acts on what the line before it left. Sector changes are tested apart, because
 * they reload the level and replace the game mode.
 */
#include "ConsoleTestRun.h"

#include "Kismet/GameplayStatics.h"
#include "Templates/Function.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "ZDCharacter.h"
#include "ZDConsole.h"
#include "ZDGameInstance.h"
#include "ZDGameMode.h"
#include "ZDLevel.h"

#include <gtest/gtest.h>

namespace
{
const TCHAR* const Locked = TEXT("Nice try! Type 'bosun' first.");
const TCHAR* const NoRoom = TEXT("No room like that. Try 'warp list'.");

// The constructor gives the check a default, so a table row can be just a line and its reply.
struct FLineCase
{
    FLineCase(const TCHAR* InLine, const TCHAR* InReply, TFunction<void(FConsoleTestRun&)> InCheck = nullptr)
        : Line(InLine), Reply(InReply), Check(MoveTemp(InCheck))
    {
    }
    const TCHAR* Line;
    const TCHAR* Reply;
    // Checks what the line changed; may be empty.
    TFunction<void(FConsoleTestRun&)> Check;
};

// Nothing is reset between cases, so reordering the rows of a table can change what a bare toggle
// is expected to do.
void RunCases(FConsoleTestRun& Run, const TArray<FLineCase>& Cases)
{
    for (const FLineCase& Case : Cases)
    {
        SCOPED_TRACE(TCHAR_TO_UTF8(Case.Line));
        EXPECT_EQ(Run.Run(Case.Line), FString(Case.Reply));
        // An unset TFunction tests as false, and calling it would be an error.
        if (Case.Check)
        {
            Case.Check(Run);
        }
    }
}

// The setting is kept on both the player and the game instance, and the god command must change
// the two together. Freecam is tested separately because it touches only the player's.
void ExpectGod(FConsoleTestRun& Run, bool bOn)
{
    EXPECT_EQ(Run.Player()->bGodMode, bOn);
    EXPECT_EQ(Run.Instance()->bGodMode, bOn);
}

void ExpectDilation(FConsoleTestRun& Run, float Expected)
{
    EXPECT_FLOAT_EQ(UGameplayStatics::GetGlobalTimeDilation(Run.Mode()), Expected);
}
}

// While locked, a blank line gets an empty reply and an unknown word gets the same locked reply as
// a real command, so the lock is checked before the command name.
TEST(ConsoleCommands, LockedUntilBosunExceptHelpAndClose)
{
    FConsoleTestRun Run;
    ASSERT_TRUE(Run.Start());
    ASSERT_NE(Run.Player(), nullptr);
    RunCases(Run, {
        {TEXT(""), TEXT("")},
        {TEXT(" \t\r\n "), TEXT("")},
        {TEXT("GOD"), Locked, [](FConsoleTestRun& R) { ExpectGod(R, false); }},
        {TEXT("noclip on"), Locked, [](FConsoleTestRun& R) { EXPECT_FALSE(R.Player()->bNoclip); }},
        {TEXT("sector 4"), Locked, [](FConsoleTestRun& R) { EXPECT_EQ(R.Instance()->Sector, 1); }},
        {TEXT("frobnicate"), Locked},
        {TEXT("HELP"),
         TEXT("bosun, god, noclip, invisible, freecam, give all, heal, warp <room|next|boss|list>, sector <n>, "
              "killall, spawn <bitling|grunt|zapper|chonk|zipper|boss> [n], slowmo <0.1-2>, hud on|off, clear, "
              "close")},
    });
    // None of the lines above, help included, may unlock the console.
    EXPECT_FALSE(Run.Instance()->bCheatsUnlocked);

    // "close" and "exit" toggle the open console shut, with no reply.
    Run.Mode()->ToggleConsole();
    ASSERT_TRUE(Run.Mode()->Console.IsValid());
    EXPECT_EQ(Run.Run(TEXT("close")), FString());
    EXPECT_FALSE(Run.Mode()->Console.IsValid());
    Run.Mode()->ToggleConsole();
    ASSERT_TRUE(Run.Mode()->Console.IsValid());
    // Blanks around the word and its letter case make no difference.
    EXPECT_EQ(Run.Run(TEXT("  EXIT  ")), FString());
    EXPECT_FALSE(Run.Mode()->Console.IsValid());

    // Reached while still locked, so the close and exit lines above worked without the unlock.
    EXPECT_EQ(Run.Run(TEXT("  Bosun ")),
              FString(TEXT("Bosun mode ON. You are now the boss of the bosses. Type 'help' for commands.")));
    EXPECT_TRUE(Run.Instance()->bCheatsUnlocked);
    // The reply names only the first word of the line; "now" is dropped.
    EXPECT_EQ(Run.Run(TEXT("frobnicate now")), FString(TEXT("Unknown command 'frobnicate'. Type 'help'.")));
}

// Runs each switch through its bare, on, off and odd forms. The checks read the flags behind the
// reply, so a correct message with an unchanged flag still fails.
TEST(ConsoleCommands, CheatFlagsHudAndSlowmo)
{
    FConsoleTestRun Run;
    ASSERT_TRUE(Run.Start());
    ASSERT_NE(Run.Player(), nullptr);
    Run.Run(TEXT("bosun"));
    const TCHAR* const GodOn = TEXT("God mode ON. Nothing can hurt you.");
    const TCHAR* const GodOff = TEXT("God mode OFF.");
    const TCHAR* const InvisibleOn = TEXT("Invisible ON. Enemies can't see you.");
    const TCHAR* const InvisibleOff = TEXT("Invisible OFF.");
    const TCHAR* const NoclipOn = TEXT("Noclip ON. Fly with WASD, Space up, Ctrl down.");
    const TCHAR* const NoclipOff = TEXT("Noclip OFF.");
    // Each of these helpers takes the expected state and returns a check for it, which lets a
    // table row write God(true) in place of a whole lambda.
    auto God = [](bool bOn) { return [bOn](FConsoleTestRun& R) { ExpectGod(R, bOn); }; };
    auto Invisible = [](bool bOn) {
        return [bOn](FConsoleTestRun& R) {
            EXPECT_EQ(R.Player()->bInvisible, bOn);
            EXPECT_EQ(R.Instance()->bInvisible, bOn);
        };
    };
    auto Noclip = [](bool bOn) { return [bOn](FConsoleTestRun& R) { EXPECT_EQ(R.Player()->bNoclip, bOn); }; };
    // Hiding the HUD hides the player's weapons as well, so both flags are expected to agree.
    auto Hud = [](bool bHidden) {
        return [bHidden](FConsoleTestRun& R) {
            EXPECT_EQ(R.Mode()->bHudHidden, bHidden);
            EXPECT_EQ(R.Player()->bWeaponsHidden, bHidden);
        };
    };
    auto Dilation = [](float Expected) { return [Expected](FConsoleTestRun& R) { ExpectDilation(R, Expected); }; };
    // A bare word flips the state left by the row above; "on" or "1" switches on, and another word
    // such as "yes" switches off. For hud, an odd word means shown. Slowmo is held between 0.05
    // and 3, so 10 becomes 3 and 0 becomes 0.05; no number gives 0.3, and "fast" is treated like
    // 0.
    RunCases(Run, {
        {TEXT("god"), GodOn, God(true)},
        {TEXT("GOD"), GodOff, God(false)},
        {TEXT("god on"), GodOn, God(true)},
        {TEXT("god on"), GodOn, God(true)},
        {TEXT("god off"), GodOff, God(false)},
        {TEXT("god 1"), GodOn, God(true)},
        {TEXT("god 0"), GodOff, God(false)},
        {TEXT("god ON"), GodOn, God(true)},
        {TEXT("god yes"), GodOff, God(false)},
        {TEXT("invisible"), InvisibleOn, Invisible(true)},
        {TEXT("ghost"), InvisibleOff, Invisible(false)},
        {TEXT("ghost 1"), InvisibleOn, Invisible(true)},
        {TEXT("invisible nope"), InvisibleOff, Invisible(false)},
        {TEXT("noclip"), NoclipOn, Noclip(true)},
        {TEXT("fly"), NoclipOff, Noclip(false)},
        {TEXT("fly on"), NoclipOn, Noclip(true)},
        {TEXT("noclip off"), NoclipOff, Noclip(false)},
        {TEXT("hud"), TEXT("HUD hidden."), Hud(true)},
        {TEXT("hud"), TEXT("HUD shown."), Hud(false)},
        {TEXT("hud off"), TEXT("HUD hidden."), Hud(true)},
        {TEXT("hud on"), TEXT("HUD shown."), Hud(false)},
        {TEXT("hud off"), TEXT("HUD hidden."), Hud(true)},
        {TEXT("hud sometimes"), TEXT("HUD shown."), Hud(false)},
        {TEXT("slowmo 10"), TEXT("Time speed x3.00 (slowmo 1 to reset)."), Dilation(3.0f)},
        {TEXT("slowmo 0"), TEXT("Time speed x0.05 (slowmo 1 to reset)."), Dilation(0.05f)},
        {TEXT("slomo"), TEXT("Time speed x0.30 (slowmo 1 to reset)."), Dilation(0.3f)},
        {TEXT("slowmo 0.5"), TEXT("Time speed x0.50 (slowmo 1 to reset)."), Dilation(0.5f)},
        {TEXT("slowmo fast"), TEXT("Time speed x0.05 (slowmo 1 to reset)."), Dilation(0.05f)},
        {TEXT("slowmo 1"), TEXT("Time speed x1.00 (slowmo 1 to reset)."), Dilation(1.0f)},
        {TEXT("give all"), TEXT("Every gun, full ammo, full health. Go wild.")},
        {TEXT("heal"), TEXT("Healed.")},
        {TEXT("killall"), TEXT("Popped 0 enemies.")},
        {TEXT("Spawn grunt 3"), TEXT("Spawned 3 grunt.")},
    });
}

// Freecam bundles several flags, and the test checks that it switches them on and off together. It
// then checks the shared on/off parser directly.
TEST(ConsoleCommands, FreecamSetsThePlayersFlagsOnlyAndParseOnOff)
{
    FConsoleTestRun Run;
    ASSERT_TRUE(Run.Start());
    AZDCharacter* Player = Run.Player();
    ASSERT_NE(Player, nullptr);
    Run.Run(TEXT("bosun"));
    EXPECT_EQ(Run.Run(TEXT("freecam")),
              FString(TEXT("Freecam ON: flying, invisible, no HUD, no gun. Type 'freecam' again to return.")));
    EXPECT_TRUE(Player->bNoclip);
    EXPECT_TRUE(Player->bInvisible);
    EXPECT_TRUE(Player->bGodMode);
    EXPECT_TRUE(Player->bWeaponsHidden);
    EXPECT_TRUE(Run.Mode()->bHudHidden);
    // The game instance keeps its own values: freecam changes the player's god and invisible flags
    // without storing them there.
    EXPECT_FALSE(Run.Instance()->bGodMode);
    EXPECT_FALSE(Run.Instance()->bInvisible);
    EXPECT_EQ(Run.Run(TEXT("freecam")), FString(TEXT("Freecam OFF.")));
    // One check for four flags: it fails if any of them is still set.
    EXPECT_FALSE(Player->bNoclip || Player->bInvisible || Player->bGodMode || Player->bWeaponsHidden);
    EXPECT_FALSE(Run.Mode()->bHudHidden);
    // Its flag is the HUD's: with the HUD hidden, a bare "freecam" turns it off.
    Run.Run(TEXT("hud off"));
    EXPECT_EQ(Run.Run(TEXT("freecam")), FString(TEXT("Freecam OFF.")));

    // Words holds the whole typed line, so the command itself is the first entry and the switch
    // word, if there is one, the second.
    const struct
    {
        TArray<FString> Words;
        bool bCurrent;
        bool bExpected;
    } Cases[] = {
        {{TEXT("god")}, false, true},       {{TEXT("god")}, true, false},         {{TEXT("god"), TEXT("on")}, true, true},
        {{TEXT("god"), TEXT("1")}, false, true}, {{TEXT("god"), TEXT("off")}, true, false},
        {{TEXT("god"), TEXT("0")}, true, false}, {{TEXT("god"), TEXT("2")}, false, false},
    };
    for (const auto& Case : Cases)
    {
        // Only the bare command looks at the current state and inverts it. "on" and "1" give true
        // and "off", "0" and "2" give false, whatever the state was.
        EXPECT_EQ(AZDGameMode::ParseOnOff(Case.Words, Case.bCurrent), Case.bExpected)
            << TCHAR_TO_UTF8(*FString::Join(Case.Words, TEXT(" "))) << " from " << Case.bCurrent;
    }
}

TEST(ConsoleCommands, WarpToRoomsByNumberNameNextAndBoss)
{
    FConsoleTestRun Run;
    ASSERT_TRUE(Run.Start());
    ASSERT_NE(Run.Player(), nullptr);
    AZDLevel* Level = Run.Level();
    ASSERT_NE(Level, nullptr);
    Run.Run(TEXT("bosun"));

    // The look-test scene has no rooms: "next" must not divide by the room count.
    SetRooms(*Level, {});
    // With no rooms every warp must be refused, room 0 included, while the list still answers with
    // its bare heading.
    RunCases(Run, {
        {TEXT("warp next"), NoRoom},
        {TEXT("warp boss"), NoRoom},
        {TEXT("warp 0"), NoRoom},
        {TEXT("warp"), TEXT("Rooms: ")},
        {TEXT("warp list"), TEXT("Rooms: ")},
    });

    SetRooms(*Level, {TEXT("START"), TEXT("SPAWN BAY"), TEXT("HASH HALL"), TEXT("BOSS VAULT")});
    // Room i spans cells 10 i .. 10 i + 10 along x and 0 .. 10 along y.
    auto InRoom = [](int32 Index) {
        // Checks the player's real position and not just the reply: room 2 covers X from 2000 up
        // to 3000 and Y from 0 up to 1000.
        return [Index](FConsoleTestRun& R) {
            const FVector At = R.Player()->GetActorLocation();
            EXPECT_GE(At.X, Index * 1000.0);
            EXPECT_LT(At.X, Index * 1000.0 + 1000.0);
            EXPECT_GE(At.Y, 0.0);
            EXPECT_LT(At.Y, 1000.0);
        };
    };
    // Numbers are valid from 0 to 3. A name may match in part and in any letter case, and the
    // first match wins: "a" occurs in START and in later names but leads to START. Blanks at the
    // ends are ignored, while extra blanks inside a name stop it from matching.
    RunCases(Run, {
        {TEXT("warp"), TEXT("Rooms: 0=START  1=SPAWN BAY  2=HASH HALL  3=BOSS VAULT  ")},
        {TEXT("WARP LIST"), TEXT("Rooms: 0=START  1=SPAWN BAY  2=HASH HALL  3=BOSS VAULT  ")},
        {TEXT("warp 2"), TEXT("Warped to HASH HALL."), InRoom(2)},
        {TEXT("warp 4"), NoRoom},
        {TEXT("warp 99"), NoRoom},
        {TEXT("warp -1"), NoRoom},
        {TEXT("warp boss"), TEXT("Warped to BOSS VAULT."), InRoom(3)},
        {TEXT("warp   Spawn   bay"), NoRoom},
        {TEXT("  warp spawn bay  "), TEXT("Warped to SPAWN BAY.")},
        {TEXT("warp hall"), TEXT("Warped to HASH HALL.")},
        {TEXT("warp a"), TEXT("Warped to START.")},
        {TEXT("warp kitchen"), NoRoom},
    });

    // "next" counts from the room the player stands in, wrapping after the last.
    const struct
    {
        int32 CurrentRoom;
        const TCHAR* Reply;
    } NextCases[] = {
        {-1, TEXT("Warped to SPAWN BAY.")},
        {0, TEXT("Warped to SPAWN BAY.")},
        {2, TEXT("Warped to BOSS VAULT.")},
        {3, TEXT("Warped to START.")},
    };
    for (const auto& Case : NextCases)
    {
        // Set by hand so that each case starts from a known room. From -1 the answer is room 1,
        // the same as from room 0; adding one to -1 would have given START. From 3 the step wraps
        // round to 0.
        Level->CurrentRoom = Case.CurrentRoom;
        EXPECT_EQ(Run.Run(TEXT("warp next")), FString(Case.Reply)) << "from room " << Case.CurrentRoom;
    }
}

// The cases build on each other: a bare "sector" goes one past the current one, so it gives 4 only
// because 3 was loaded just before. 150 is cut to 99, while -2 and "abc" both end at 1.
TEST(ConsoleCommands, SectorClampsAndRequestsOneReload)
{
    FConsoleTestRun Run;
    ASSERT_TRUE(Run.Start());
    Run.Run(TEXT("bosun"));
    const struct
    {
        const TCHAR* Line;
        int32 Sector;
    } Cases[] = {
        {TEXT("sector 150"), 99}, {TEXT("sector 3"), 3}, {TEXT("sector"), 4}, {TEXT("sector -2"), 1},
        {TEXT("sector 2"), 2},    {TEXT("sector abc"), 1},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(TCHAR_TO_UTF8(Case.Line));
        // Cleared before each case; otherwise the value left by the previous one would satisfy the
        // check below.
        Run.Instance()->bResume = false;
        // Held weakly so that the reload shows: once the old game mode has been destroyed, the
        // pointer turns invalid without keeping it alive.
        const TWeakObjectPtr<AZDGameMode> Before(Run.Mode());
        EXPECT_EQ(Run.RunInFrame(Case.Line), FString::Printf(TEXT("Loading sector %d..."), Case.Sector));
        EXPECT_EQ(Run.Instance()->Sector, Case.Sector);
        EXPECT_TRUE(Run.Instance()->bResume);
        ASSERT_FALSE(Before.IsValid());
        // The old mode is gone, so the checks that follow must fetch the new one and not reuse an
        // earlier pointer.
        ASSERT_NE(Run.Mode(), nullptr);
        EXPECT_EQ(Run.Mode()->Sector, Case.Sector);
        EXPECT_FALSE(Run.Mode()->bTitleMenu);
        // Exactly one reload: the new level stays.
        EXPECT_FALSE(Run.StepUntilReload(30));
    }
}

// Commands that act on the player must answer politely and change nothing when there is none,
// while a sector change must still go through.
TEST(ConsoleCommands, WithoutAPlayerOnlySectorWorks)
{
    FConsoleTestRun Run;
    ASSERT_TRUE(Run.Start());
    ASSERT_NE(Run.Player(), nullptr);
    Run.Run(TEXT("bosun"));
    Run.Player()->Destroy();
    // Lets a frame pass after the player is destroyed; the assertion below makes sure that no new
    // one has taken its place before the commands run.
    Run.Harness.StepFrames(1);
    ASSERT_EQ(Run.Player(), nullptr);
    const TCHAR* const NoPlayer = TEXT("No player right now.");
    // Even "warp list" and an unknown word get this reply, so the player is looked for before the
    // command name is matched.
    RunCases(Run, {
        {TEXT("god"), NoPlayer, [](FConsoleTestRun& R) { EXPECT_FALSE(R.Instance()->bGodMode); }},
        {TEXT("noclip"), NoPlayer},
        {TEXT("freecam"), NoPlayer, [](FConsoleTestRun& R) { EXPECT_FALSE(R.Mode()->bHudHidden); }},
        {TEXT("hud off"), NoPlayer, [](FConsoleTestRun& R) { EXPECT_FALSE(R.Mode()->bHudHidden); }},
        {TEXT("warp list"), NoPlayer},
        {TEXT("frobnicate"), NoPlayer},
    });
    const TWeakObjectPtr<AZDGameMode> Before(Run.Mode());
    // Loading a sector needs no player, and the reload replaces the game mode as it does in the
    // sector test.
    EXPECT_EQ(Run.RunInFrame(TEXT("sector 3")), FString(TEXT("Loading sector 3...")));
    EXPECT_FALSE(Before.IsValid());
    ASSERT_NE(Run.Mode(), nullptr);
    EXPECT_EQ(Run.Mode()->Sector, 3);
}
