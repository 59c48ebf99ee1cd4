/*
 * Checks the tables of spoken lines and the rules by which an enemy picks one. The random draws
 * are scripted, and a model of the generator tells which number should come next, so a test can
 * see both the chosen line and how many draws it cost. Saying a line replaces the text, sets its
 * age to 0 and starts a cooldown; a refused line leaves all three as they were. The last test lets
 * the world's tick run that cooldown down.
 */
#include "EnemyTestWorld.h"

#include <cstdlib>

TEST(EnemyBarks, TablesHoldTheirLinesInOrder)
{
    struct FTable
    {
        const char* Name;
        const FZDBarkTable& Table;
        int32 Count;
        const TCHAR* First;
        const TCHAR* Last;
    };
    // Each row pins the size and both ends of a table, so a line added, lost or moved at either
    // end shows up.
    const FTable Tables[] = {
        {"recognize", BarksRecognize, 6, TEXT("INTRUDER!!"), TEXT("DOT?! YOU WERE SO GOOD AT MINING!")},
        {"small hurt", BarksSmallHurt, 5, TEXT("EEP!"), TEXT("EEP EEP!")},
        {"boss hurt", BarksBossHurt, 5, TEXT("MY CROWN!"), TEXT("THAT WAS RENTED!")},
        {"boss taunt", BarksBossTaunt, 2, TEXT("BOW BEFORE YOUR KING!"), TEXT("A CHALLENGER! HOW ADORABLE.")},
        {"idle", BarksIdle, 12, TEXT("I'VE MINED THIS BLOCK FOR SIX YEARS."), TEXT("NO.")},
        {"chonk hurt", BarksChonkHurt, 4, TEXT("HEY! I'M DELICATE!"), TEXT("OOF!")},
        {"fan boy", BarksFanBoy, 6, TEXT("BACK TO WORK, DOT!"), TEXT("NOBODY OUTRUNS A FAN!")},
        {"panic", BarksPanic, 8, TEXT("KEVIN?! NOOO!"), TEXT("HE POPPED BOB!")},
        {"hurt", BarksHurt, 15, TEXT("OW! MY LEG!"), TEXT("MY VOXELS!")},
        {"spot", BarksSpot, 7, TEXT("INTRUDER!"), TEXT("GET HIM! ...YOU FIRST.")},
        {"suspicious", BarksSuspicious, 5, TEXT("HUH?"), TEXT("WHO'S THERE?")},
        {"zipper hurt", BarksZipperHurt, 4, TEXT("MAYDAY!"), TEXT("I'M ALLERGIC TO BULLETS!")},
    };
    for (const FTable& Table : Tables)
    {
        SCOPED_TRACE(Table.Name);
        // Has to stop here on a wrong size, since the reads of the first and last line need a
        // table that is not empty.
        ASSERT_EQ(Table.Table.Num(), Table.Count);
        EXPECT_EQ(FString(Table.Table[0]), FString(Table.First));
        EXPECT_EQ(FString(Table.Table.Last()), FString(Table.Last));
        for (const TCHAR* Line : Table.Table)
        {
            // Every line is written in capitals throughout.
            EXPECT_EQ(FString(Line), FString(Line).ToUpper());
        }
    }
    // The two lines the fan boss sets directly are lines of its own table.
    EXPECT_EQ(FString(BarksFanBoy[1]), TEXT("FEEL THE BREEZE!"));
    // Positions 1 and 4 are pinned as well, so reordering the middle of this table fails even when
    // its ends stay put.
    EXPECT_EQ(FString(BarksFanBoy[4]), TEXT("SUCK IT UP, DOT!"));
    EXPECT_EQ(FString(PopWords[0]), TEXT("POP!"));
    EXPECT_EQ(FString(PopWords[8]), TEXT("KABLOOEY!"));
    EXPECT_EQ(FString(PopWords[9]), TEXT("YOINK!"));
    EXPECT_EQ(FString(SleepZs[0]), TEXT("Z"));
    EXPECT_EQ(FString(SleepZs[2]), TEXT("ZZZ"));
}

TEST_F(EnemyWorld, SayBarkKeepsItsCooldownChanceAndNoRepeatRules)
{
    AZDEnemy* Enemy = Spawn(EZDEnemyKind::Grunt);
    ASSERT_NE(Enemy, nullptr);
    const FZDBarkTable& Table = BarksRecognize;
    const int32 Last = Table.Num() - 1;
    // The draw that picks line L of this table.
    auto DrawFor = [&Table](int32 Line) { return (Line * 32767 + Table.Num() - 1) / Table.Num(); };

    struct FCase
    {
        const char* What;
        float Cooldown;
        float Chance;
        FString Showing;
        int32 ChanceDraw;
        int32 LineDraw;
        // Empty: nothing is said and the text stays.
        FString Said;
        // Counts the chance draw and the line draw: 0 when the cooldown stops it, 1 when the
        // chance is refused, 2 when a line is said. A chance of 1 still costs its draw.
        int32 DrawsUsed;
    };
    const FCase Cases[] = {
        {"cooling down draws nothing", 0.5f, 1.0f, TEXT("OLD"), 0, 0, FString(), 0},
        {"a cooldown of exactly 0 allows speech", 0.0f, 1.0f, FString(), 0, DrawFor(2), Table[2], 2},
        {"a cooldown run below 0 allows speech", -3.0f, 1.0f, FString(), 0, DrawFor(1), Table[1], 2},
        {"chance refused after one draw", 0.0f, 0.3f, TEXT("OLD"), 16384, 0, FString(), 1},
        {"chance taken", 0.0f, 0.6f, TEXT("OLD"), 16384, DrawFor(4), Table[4], 2},
        {"chance 1 passes the top draw", 0.0f, 1.0f, FString(), 32767, DrawFor(0), Table[0], 2},
        {"the top draw says the last line", 0.0f, 1.0f, FString(), 0, 32767, Table[Last], 2},
        {"the line showing is bumped, case ignored", 0.0f, 1.0f, FString(Table[2]).ToLower(), 0, DrawFor(2),
         Table[3], 2},
        {"the bump wraps to the first line", 0.0f, 1.0f, Table[Last], 0, 32767, Table[0], 2},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.What);
        Enemy->BarkCooldown = Case.Cooldown;
        Enemy->BarkText = Case.Showing;
        // A value that speaking would reset to 0, so finding 5 afterwards proves that nothing was
        // said.
        Enemy->BarkAge = 5.0f;
        FRandModel Model = ScriptRand(Case.ChanceDraw, Case.LineDraw);
        Enemy->EnemySayBark(Table, Case.Chance);
        // Moves the model past the draws the case should have used. If the call drew more or
        // fewer, the next real number no longer matches the model's.
        for (int32 Draw = 0; Draw < Case.DrawsUsed; ++Draw)
        {
            Model.Next();
        }
        EXPECT_EQ(rand(), Model.Next()) << "draws used";
        if (Case.Said.IsEmpty())
        {
            EXPECT_EQ(Enemy->BarkText, Case.Showing);
            EXPECT_EQ(Enemy->BarkAge, 5.0f);
            EXPECT_EQ(Enemy->BarkCooldown, Case.Cooldown);
        }
        else
        {
            EXPECT_EQ(Enemy->BarkText, Case.Said);
            EXPECT_EQ(Enemy->BarkAge, 0.0f);
            // Every line said starts the same quiet time of 1.1 seconds.
            EXPECT_FLOAT_EQ(Enemy->BarkCooldown, 1.1f);
        }
    }

    // An empty table says nothing and draws nothing; a table of one line may repeat it.
    Enemy->BarkCooldown = 0.0f;
    Enemy->BarkText = TEXT("KEEP");
    ScriptRand(777);
    Enemy->EnemySayBark(FZDBarkTable(), 1.0f);
    EXPECT_EQ(Enemy->BarkText, TEXT("KEEP"));
    // The scripted number is still waiting, so the empty table was turned away before any draw.
    EXPECT_EQ(rand(), 777);
    const FZDBarkTable Single = {TEXT("SOLO!")};
    Enemy->BarkText = TEXT("solo!");
    Enemy->EnemySayBark(Single, 1.0f);
    // With one line the bump wraps back to that line. The change from small letters to capitals
    // shows that it was said again and not skipped.
    EXPECT_EQ(Enemy->BarkText, TEXT("SOLO!"));
}

TEST_F(EnemyWorld, SecondBarkWithinTheQuietTimeIsDroppedUnlessZeroed)
{
    AZDEnemy* Enemy = SpawnAwake(EZDEnemyKind::Zapper);
    ASSERT_NE(Enemy, nullptr);
    EXPECT_TRUE(Enemy->BarkText.IsEmpty());
    // The age starts high although no line has been said yet.
    EXPECT_EQ(Enemy->BarkAge, 99.0f);

    Enemy->EnemySayBark(BarksHurt, 1.0f);
    const FString First = Enemy->BarkText;
    ASSERT_FALSE(First.IsEmpty());
    Harness.StepSeconds(1.0);
    EXPECT_NEAR(Enemy->BarkAge, 1.0f, 0.02f);
    // One second after the first line about 0.1 of its 1.1 seconds is left, so this one is dropped
    // even at full chance.
    Enemy->EnemySayBark(BarksSpot, 1.0f);
    EXPECT_EQ(Enemy->BarkText, First);

    // A caller that must be heard zeroes the cooldown first.
    Enemy->BarkCooldown = 0.0f;
    Enemy->EnemySayBark(BarksSpot, 1.0f);
    bool bSpotLine = false;
    for (const TCHAR* Line : BarksSpot)
    {
        // The draws are not scripted here, so any line of the table will do.
        bSpotLine = bSpotLine || Enemy->BarkText == Line;
    }
    EXPECT_TRUE(bSpotLine) << Enemy->BarkText.ToUtf8();

    // The tick runs the cooldown out (and below zero) by itself.
    Harness.StepSeconds(1.2);
    // 1.2 seconds take the 1.1 down to about -0.1; the countdown does not stop at zero.
    EXPECT_LT(Enemy->BarkCooldown, 0.0f);
    Enemy->EnemySayBark(BarksSuspicious, 1.0f);
    // An age of 0 shows that a new line was said, whichever one the draw picked.
    EXPECT_EQ(Enemy->BarkAge, 0.0f);
}
