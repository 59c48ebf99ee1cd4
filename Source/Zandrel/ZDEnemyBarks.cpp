// What enemies say: the bark tables, the pop words, the sleeper's Zs, and the one routine that
// turns a table line into the line an enemy is saying.
#include "ZDEnemy.h"

#include <initializer_list>

namespace
{
// Seconds until another table line may replace the one just said.
constexpr float BarkQuietTime = 1.1f;

// The table keeps the pointers, not copies of the text, so the lines must outlive it, as string
// literals do.
FZDBarkTable MakeBarkTable(std::initializer_list<const TCHAR*> Lines)
{
    FZDBarkTable Table;
    Table.Reserve(int32(Lines.size()));
    for (const TCHAR* Line : Lines)
    {
        Table.Add(Line);
    }
    return Table;
}
}

// EnemyBecomeAlert draws from these with a chance of 1. Like the other tables it is filled during
// static initialisation, so static initialisers in other source files must not rely on it.
FZDBarkTable BarksRecognize = MakeBarkTable({
    TEXT("INTRUDER!!"),
    TEXT("IT'S DOT FROM BLOCK 0X7F3!"),
    TEXT("SECURITY!!"),
    TEXT("HE STOPPED MINING!"),
    TEXT("GET HIM!"),
    TEXT("DOT?! YOU WERE SO GOOD AT MINING!"),
});

FZDBarkTable BarksSmallHurt = MakeBarkTable({
    TEXT("EEP!"),
    TEXT("EEK!"),
    TEXT("TEAMWORK!"),
    TEXT("WHO'S DRIVING?!"),
    TEXT("EEP EEP!"),
});

FZDBarkTable BarksBossHurt = MakeBarkTable({
    TEXT("MY CROWN!"),
    TEXT("HOW DARE YOU!"),
    TEXT("I AM YOUR KING!"),
    TEXT("MINIONS! HELP!"),
    TEXT("THAT WAS RENTED!"),
});

// With two lines, the rule against repeats makes them alternate as long as no other line comes
// between.
FZDBarkTable BarksBossTaunt = MakeBarkTable({
    TEXT("BOW BEFORE YOUR KING!"),
    TEXT("A CHALLENGER! HOW ADORABLE."),
});

// Said by calm, waking enemies every 9 to 20 s while the player is near. Lines can be added
// freely, since EnemySayBark reads the table's size.
FZDBarkTable BarksIdle = MakeBarkTable({
    TEXT("I'VE MINED THIS BLOCK FOR SIX YEARS."),
    TEXT("IS IT HOT IN HERE?"),
    TEXT("I HEARD THERE'S A PLACE CALLED OUTSIDE."),
    TEXT("MORE COOLANT. ALWAYS MORE COOLANT."),
    TEXT("MY HASH RATE IS DOWN 2%. I'M SCARED."),
    TEXT("WHO TOOK MY STAPLER?"),
    TEXT("COFFEE MACHINE'S MINING AGAIN."),
    TEXT("HAPPY BIRTHDAY TO ME..."),
    TEXT("ONE MORE BIT. ONE MORE BIT."),
    TEXT("I DREAMT I WAS A SCREENSAVER."),
    TEXT("DO YOU EVER WONDER WHY WE MINE?"),
    TEXT("NO."),
});

FZDBarkTable BarksChonkHurt = MakeBarkTable({
    TEXT("HEY! I'M DELICATE!"),
    TEXT("THAT TICKLES... OW!"),
    TEXT("I'M NOT FAT, I'M VOXEL-DENSE!"),
    TEXT("OOF!"),
});

FZDBarkTable BarksFanBoy = MakeBarkTable({
    TEXT("BACK TO WORK, DOT!"),
    TEXT("FEEL THE BREEZE!"),
    TEXT("I'M A PEOPLE PERSON! AND A FAN!"),
    TEXT("YOU'RE FIRED! ...UP!"),
    TEXT("SUCK IT UP, DOT!"),
    TEXT("NOBODY OUTRUNS A FAN!"),
});

FZDBarkTable BarksPanic = MakeBarkTable({
    TEXT("KEVIN?! NOOO!"),
    TEXT("HE OWED ME MONEY!"),
    TEXT("RUN AWAAAY!"),
    TEXT("NOPE NOPE NOPE!"),
    TEXT("I DIDN'T SIGN UP FOR THIS!"),
    TEXT("RETREAT!"),
    TEXT("I WANT MY MOM-BOARD!"),
    TEXT("HE POPPED BOB!"),
});

FZDBarkTable BarksHurt = MakeBarkTable({
    TEXT("OW! MY LEG!"),
    TEXT("OH MY GOD!"),
    TEXT("WHAT'S GOING ON?!"),
    TEXT("NOT THE FACE!"),
    TEXT("I ONLY HAD TWO LEGS!"),
    TEXT("WHO DID THAT?!"),
    TEXT("OW OW OW OW!"),
    TEXT("MOMMY!"),
    TEXT("THAT'S MY GOOD SIDE!"),
    TEXT("I'M TELLING!"),
    TEXT("RUDE!!"),
    TEXT("HE'S REAL?!"),
    TEXT("WHY ME?!"),
    TEXT("I JUST GOT HERE!"),
    TEXT("MY VOXELS!"),
});

FZDBarkTable BarksSpot = MakeBarkTable({
    TEXT("INTRUDER!"),
    TEXT("THERE HE IS!"),
    TEXT("EVERYBODY PANIC!"),
    TEXT("ACT NATURAL!"),
    TEXT("IS THAT A PLAYER?!"),
    TEXT("UH OH."),
    TEXT("GET HIM! ...YOU FIRST."),
});

// Used both when suspicion first passes its threshold and when a noise is heard from further off.
FZDBarkTable BarksSuspicious = MakeBarkTable({
    TEXT("HUH?"),
    TEXT("WHAT WAS THAT?"),
    TEXT("HELLO?"),
    TEXT("...DOT?"),
    TEXT("WHO'S THERE?"),
});

FZDBarkTable BarksZipperHurt = MakeBarkTable({
    TEXT("MAYDAY!"),
    TEXT("WHEEE- OW!"),
    TEXT("MY PROPELLER!"),
    TEXT("I'M ALLERGIC TO BULLETS!"),
});

// The length is fixed by NumPopWords. Too many words do not compile, but too few would leave null
// entries at the end, so change both together.
const TCHAR* const PopWords[NumPopWords] = {
    TEXT("POP!"),  TEXT("BLAM!"), TEXT("SPLAT!"), TEXT("BONK!"),     TEXT("KAPOW!"),
    TEXT("ZAP!"),  TEXT("WHAM!"), TEXT("BLOOP!"), TEXT("KABLOOEY!"), TEXT("YOINK!"),
};

// The order matters: EnemyThinkUnaware steps through by time, 1.3 s each, so the text grows and
// then starts over.
const TCHAR* const SleepZs[NumSleepZs] = {TEXT("Z"), TEXT("ZZ"), TEXT("ZZZ")};

// Refuses or picks a line, then stores its text, age and cooldown together. A caller whose line
// must be said sets BarkCooldown to 0 and passes a chance of 1, which no draw exceeds.
void AZDEnemy::EnemySayBark(const FZDBarkTable& Table, float Chance)
{
    const int32 Count = Table.Num();
    // The chance is drawn only once the table and the cooldown allow a line.
    if (Count == 0 || BarkCooldown > 0.0f || RandomInRange(0.0f, 1.0f) > Chance)
    {
        return;
    }
    // The top draw returns Count itself, which would be one past the end: with 5 lines, 5.0
    // becomes index 4.
    int32 Line = FMath::Min(FMath::FloorToInt(RandomInRange(0.0f, float(Count))), Count - 1);
    // Compares text rather than an index because the current line may come from another table. A
    // table with a single line may repeat it.
    if (Count > 1 && BarkText.Equals(FString(Table[Line]), ESearchCase::IgnoreCase))
    {
        // Takes the following line instead of drawing again, and wraps from the last to the first:
        // in a table of 12, index 11 becomes 0.
        Line = (Line + 1) % Count;
    }
    BarkText = Table[Line];
    BarkAge = 0.0f;
    // Tick counts this down; until it reaches zero, further calls return without a draw.
    BarkCooldown = BarkQuietTime;
}
