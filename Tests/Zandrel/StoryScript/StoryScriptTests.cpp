// The story floor's per-frame update: when it runs, the tutorial, first entries into rooms, the
// coolant, the rigs, the hazards, the alarm lights and the announcer.
#include "StoryScriptWorld.h"

#include "AudioDevice/RecordingAudioDevice.h"
#include "Components/LightComponent.h"
#include "Engine/PointLight.h"
#include "EngineUtils.h"
#include "GameFramework/Controller.h"
#include "ZDCharacter.h"
#include "ZDEnemy.h"
#include "ZDFlash.h"
#include "ZDGameInstance.h"
#include "ZDGameMode.h"
#include "ZDLevel.h"
#include "ZDPropLibrary.h"
#include "ZDVoxelVolume.h"
#include "Zandrel.h"

#include <cmath>
#include <cstdlib>

namespace
{
const TCHAR* const TutorialText = TEXT("CLICK TO WHACK BLOCK 0X7F3 WITH YOUR BATON. LIKE EVERY DAY.");
const TCHAR* const MorningNotice = TEXT("GOOD MORNING, MINERS! TODAY IS DAY 2,190 OF MINING. HASH HARDER!");

// Callers compare this count before and after an update, since flashes from an earlier case in the
// same test can still be alive.
int32 CountFlashes(UWorld* World)
{
    int32 Count = 0;
    for (TActorIterator<AZDFlash> It(World); It; ++It)
    {
        ++Count;
    }
    return Count;
}
}

TEST_F(StoryScript, TheLevelUpdateRunsTheScriptOnlyOnTheStoryFloor)
{
    // Goes through whole world frames instead of calling FloorOneTick, so the level's own update
    // decides whether the script runs. Six frames at 1/60 s add 0.1 s.
    Step(6);
    EXPECT_NEAR(Level->FloorTime, 6.0f / 60.0f, 1e-5f);

    Level->bFloorOne = false;
    const float Before = Level->FloorTime;
    Step(6);
    EXPECT_FLOAT_EQ(Level->FloorTime, Before);
}

TEST_F(StoryScript, NothingRunsDuringTheIntroForADeadPlayerOrWithoutAPlayer)
{
    // With the drain on, an update that wrongly ran would also show up as lost coolant, not just
    // as floor time.
    Level->bCoolantDraining = true;
    // Zero still counts as the intro running; it is over once the timer is negative.
    Mode()->IntroTimer = 0.0f;
    Level->FloorOneTick(1.0f);
    Mode()->IntroTimer = -1.0f;
    // The intro is over by now, so the player's health is the one thing left to hold the script
    // back.
    Player->Health = 0.0f;
    Level->FloorOneTick(1.0f);
    EXPECT_FLOAT_EQ(Level->FloorTime, 0.0f);
    EXPECT_FLOAT_EQ(Level->Coolant, 80.0f);
    EXPECT_FLOAT_EQ(Level->AnnouncerTimer, 40.0f);

    Player->Health = 100.0f;
    Level->FloorOneTick(1.0f);
    // One second rather than three: the two held updates were dropped, not saved up.
    EXPECT_FLOAT_EQ(Level->FloorTime, 1.0f);
    // The cooldown starts at 0 and is counted down by the frame time without stopping at zero.
    EXPECT_FLOAT_EQ(Level->SpottedCooldown, -1.0f);

    if (AController* Controller = Player->GetController())
    {
        // The controller lets go of the pawn first, so that no player is left to find once the
        // pawn is destroyed.
        Controller->UnPossess();
    }
    Player->Destroy();
    Level->FloorOneTick(1.0f);
    EXPECT_FLOAT_EQ(Level->FloorTime, 1.0f);
}

TEST_F(StoryScript, TheTutorialRepeatsOnEveryUpdateStrictlyBetweenHalfASecondAndOne)
{
    // Steps of 1/8 s land exactly on 0.5 and 1.0, which are both outside.
    int32 Prompts = 0;
    // Twelve updates reach 1.5 s. An eighth of a second is exact in binary, so the sums carry no
    // rounding, and 0.625, 0.75 and 0.875 are the three times inside the window.
    for (int32 Update = 1; Update <= 12; ++Update)
    {
        // Emptied before each update, so that a match below means this update showed the prompt
        // and not an earlier one.
        Mode()->CenterText.Empty();
        Level->FloorOneTick(0.125f);
        const float T = Level->FloorTime;
        const bool bExpected = 0.5f < T && T < 1.0f;
        EXPECT_EQ(Mode()->CenterText == TutorialText, bExpected) << "at " << T;
        Prompts += bExpected ? 1 : 0;
    }
    EXPECT_EQ(Prompts, 3);
    // The loop empties the text but not the duration, so the value from the last prompt is still
    // there to read.
    EXPECT_FLOAT_EQ(Mode()->CenterTextDuration, 30.0f);
    EXPECT_EQ(Mode()->NoticeText, MorningNotice);
    // The notice chimes twice every time it is shown.
    EXPECT_EQ(CountPlaysOf(TEXT("SFX_Pickup")), 2 * Prompts);

    UseTestLayout();
    // The layout has put FloorTime back to 0, so these eight updates cross the same window up to
    // 1.0 s. Being awake is what keeps the tutorial quiet this time.
    Level->bAwake = 1;
    for (int32 Update = 0; Update < 8; ++Update)
    {
        Level->FloorOneTick(0.125f);
    }
    EXPECT_TRUE(Mode()->CenterText.IsEmpty());
    EXPECT_TRUE(Mode()->NoticeText.IsEmpty());
}

TEST_F(StoryScript, FirstEntryIntoEachStoryRoomShowsItsBannerAndPrompt)
{
    struct FCase
    {
        // A pointer to member, because the room indices are assigned when the test layout is
        // built; the table names the field and the loop reads its value.
        int32 AZDLevel::*Index;
        const TCHAR* CenterText;
        float Duration;
        const TCHAR* Notice;
    };
    const FCase Cases[] = {
        {&AZDLevel::MiningHallIndex, TEXT(""), 0.0f, TEXT("")},
        {&AZDLevel::SecurityOfficeIndex,
         TEXT("THE GUARD IS ASLEEP. SNEAK IN (HOLD C) AND GRAB HIS ZAP PISTOL OFF THE DESK."), 9.0f, TEXT("")},
        {&AZDLevel::LockerRoomIndex, TEXT("YOUR OLD LOCKER IS GLOWING. GO SEE WHAT'S INSIDE."), 7.0f, TEXT("")},
        {&AZDLevel::BreakRoomIndex, TEXT("WORKERS ON BREAK. SNEAK THROUGH... OR GO ALL OUT. YOUR CALL."), 7.0f,
         TEXT("")},
        {&AZDLevel::CoolantPumpsIndex,
         TEXT("SMASH THE MINING RIGS TO REFILL COOLANT! IF IT HITS 0%, THE RIG OVERHEATS."), 9.0f,
         TEXT("ATTENTION: COOLANT IS LOW. MORE COOLANT! MORE COOLANT!")},
        {&AZDLevel::FanBayIndex, TEXT(""), 0.0f, TEXT("")},
        {&AZDLevel::ElevatorIndex, TEXT("STEP ON THE PAD TO RIDE UP."), 5.0f, TEXT("")},
    };
    // Past the tutorial window.
    Level->FloorTime = 5.0f;
    for (const FCase& Case : Cases)
    {
        const int32 RoomIndex = Level->*Case.Index;
        // A reference to the live room, not a copy, so the visited flag read after the update is
        // the one the update set.
        const FZDRoom& Room = Level->Rooms[RoomIndex];
        SCOPED_TRACE(Room.Name.ToUtf8());
        ClearFeedback();
        // Set by hand: a direct FloorOneTick works from CurrentRoom, so the player can stay parked
        // away from the rooms.
        Level->CurrentRoom = RoomIndex;
        Level->FloorOneTick(0.01f);

        EXPECT_TRUE(Room.bVisited);
        // Must stop the test on failure, because the next line reads the first banner.
        ASSERT_EQ(Mode()->Banners.Num(), 1);
        const FZDBanner& Banner = Mode()->Banners[0];
        EXPECT_EQ(Banner.Text, Room.Name);
        EXPECT_EQ(Banner.Color, Room.Color);
        EXPECT_FLOAT_EQ(Banner.Duration, 1.8f);
        EXPECT_FALSE(Banner.bBig);
        EXPECT_EQ(Mode()->CenterText, Case.CenterText);
        // ClearFeedback zeroed the duration, so the 0 in the table means that no prompt was shown
        // at all.
        EXPECT_FLOAT_EQ(Mode()->CenterTextDuration, Case.Duration);
        EXPECT_EQ(Mode()->NoticeText, Case.Notice);
        // The fan bay is the one room of the table that also raises the lockdown title; the others
        // must leave it empty.
        const bool bFanBay = RoomIndex == Level->FanBayIndex;
        EXPECT_EQ(Mode()->LockdownTitle, bFanBay ? TEXT("FOREMAN FAN-BOY") : TEXT(""));
        EXPECT_EQ(Mode()->LockdownSubtitle, bFanBay ? TEXT("HAS NEVER ONCE TURNED HIMSELF OFF") : TEXT(""));

        // Coming back shows nothing.
        ClearFeedback();
        Level->FloorOneTick(0.01f);
        EXPECT_EQ(Mode()->Banners.Num(), 0);
        EXPECT_TRUE(Mode()->CenterText.IsEmpty());
        EXPECT_TRUE(Mode()->NoticeText.IsEmpty());
        EXPECT_TRUE(Mode()->LockdownTitle.IsEmpty());
    }
}

TEST_F(StoryScript, CorridorsAndPromptsAlreadyServedAreMarkedVisitedQuietly)
{
    Level->FloorTime = 5.0f;
    Level->CurrentRoom = Corridor;
    Level->FloorOneTick(0.01f);
    EXPECT_TRUE(Level->Rooms[Corridor].bVisited);
    EXPECT_EQ(Mode()->Banners.Num(), 0);

    // 1 | 4 is 5, which has bit 0 set, so the pistol is already owned. The room still gets its
    // banner and its visited flag; just the prompt is dropped.
    Player->OwnedWeapons = 1 | 4;
    Level->CurrentRoom = Level->SecurityOfficeIndex;
    Level->FloorOneTick(0.01f);
    EXPECT_TRUE(Level->Rooms[Level->SecurityOfficeIndex].bVisited);
    EXPECT_NE(FindBanner(TEXT("SECURITY OFFICE")), nullptr);
    EXPECT_TRUE(Mode()->CenterText.IsEmpty());

    // Owning the sword does for the locker room what the pistol does for the office: banner yes,
    // prompt no.
    Player->bHasSword = true;
    Level->CurrentRoom = Level->LockerRoomIndex;
    Level->FloorOneTick(0.01f);
    EXPECT_TRUE(Level->Rooms[Level->LockerRoomIndex].bVisited);
    EXPECT_NE(FindBanner(TEXT("LOCKER ROOM")), nullptr);
    EXPECT_TRUE(Mode()->CenterText.IsEmpty());

    // The pistol is bit 0: without it the prompt shows whatever else is owned.
    UseTestLayout();
    // Rebuilding the layout cleared the visited flags and put the clock back to 0, so the time
    // must be moved past the tutorial window again.
    Level->FloorTime = 5.0f;
    Player->OwnedWeapons = 2 | 4;
    Level->CurrentRoom = Level->SecurityOfficeIndex;
    Level->FloorOneTick(0.01f);
    EXPECT_FALSE(Mode()->CenterText.IsEmpty());
}

TEST_F(StoryScript, EnteringTheRoomsByWalkingAnnouncesThemAsTheLevelFindsThePlayer)
{
    // CurrentRoom is not touched here; the level has to work it out from the player's position
    // during real frames. Two frames leave the clock near 0.03 s, well before the tutorial could
    // replace the elevator prompt.
    PutPlayer(RoomMiddle(Level->ElevatorIndex));
    Step(2);
    EXPECT_EQ(Level->CurrentRoom, Level->ElevatorIndex);
    EXPECT_TRUE(Level->Rooms[Level->ElevatorIndex].bVisited);
    EXPECT_EQ(Mode()->CenterText, TEXT("STEP ON THE PAD TO RIDE UP."));
    EXPECT_NE(FindBanner(TEXT("ELEVATOR")), nullptr);
}

TEST_F(StoryScript, CoolantDrainsOnlyWhileDrainingAndClampsAtZeroWithAnOverheat)
{
    // This long step also carries the clock past the tutorial window for the rest of the test.
    Level->FloorOneTick(10.0f);
    EXPECT_FLOAT_EQ(Level->Coolant, 80.0f);

    Level->bCoolantDraining = true;
    Level->FloorOneTick(10.0f);
    // The drain is 0.14 per second, so 10 s cost 1.4.
    EXPECT_NEAR(Level->Coolant, 80.0f - 1.4f, 1e-4f);

    // From 80 it lasts 571 whole seconds and overheats in the 572nd.
    Level->Coolant = 80.0f;
    // 571 s cost 79.94 and leave 0.06, less than the 0.14 that one more second takes.
    for (int32 Second = 0; Second < 571; ++Second)
    {
        Level->FloorOneTick(1.0f);
    }
    EXPECT_GT(Level->Coolant, 0.0f);
    EXPECT_TRUE(Level->bCoolantDraining);
    EXPECT_EQ(FindBanner(TEXT("SYSTEM OVERHEAT!")), nullptr);
    // A negative DeathTimer means that no death is under way; from zero up it is running.
    EXPECT_LT(Mode()->DeathTimer, 0.0f);

    Level->FloorOneTick(1.0f);
    EXPECT_FLOAT_EQ(Level->Coolant, 0.0f);
    // The drain switches itself off at zero.
    EXPECT_FALSE(Level->bCoolantDraining);
    const FZDBanner* Banner = FindBanner(TEXT("SYSTEM OVERHEAT!"));
    ASSERT_NE(Banner, nullptr);
    EXPECT_EQ(Banner->Color, ZDColors::Red);
    EXPECT_FLOAT_EQ(Banner->Duration, 3.0f);
    EXPECT_TRUE(Banner->bBig);
    EXPECT_GE(Mode()->DeathTimer, 0.0f);

    // The death reload rebuilds the floor from the start.
    ASSERT_TRUE(Run.StepUntilReload(10.0));
    // Level belongs to the world before the reload, so the new one has to be looked up.
    AZDLevel* Fresh = AZDLevel::FindLevel(World());
    ASSERT_NE(Fresh, nullptr);
    EXPECT_FLOAT_EQ(Fresh->Coolant, 80.0f);
    EXPECT_EQ(Fresh->bAwake, 0);
}

// Fixture for the mining rigs. The test layout leaves the rig list empty, so a test adds the
// blocks it needs through AddRig and then sets VoxelCount by hand instead of shooting voxels away.
class StoryRigs : public StoryScript
{
protected:
    // A 10 x 10 x 10 block of 1000 voxels in the COOLANT PUMPS, the rigs side by side 400 apart.
    AZDVoxelVolume* AddRig(int32 Slot)
    {
        // Room coordinates are in units of 100 world units. COOLANT PUMPS starts at X0 = -160, so
        // slot 0 has its corner at X = -15900 and slot 3 at -14700.
        const FZDRoom& Room = Level->Rooms[Level->CoolantPumpsIndex];
        AZDVoxelVolume* Rig =
            AddBlock(FVector(Room.X0 * 100.0 + 100.0 + 400.0 * Slot, Room.Y0 * 100.0 + 300.0, 0.0), FIntVector(10, 10, 10));
        // The script watches the blocks in this list; a block that is merely spawned would not
        // count as a rig.
        Level->Rigs.Add(Rig);
        return Rig;
    }
};

TEST_F(StoryRigs, ARigIsSmashedBelowSixtyFivePercentOfItsVoxelsExactlyOnce)
{
    struct FCase
    {
        int32 Left;
        bool bSmashed;
    };
    // The limit is strict: 650 of 1000 is exactly 65% and still stands, while 649 is smashed. An
    // empty block counts as smashed too.
    const FCase Cases[] = {{1000, false}, {651, false}, {650, false}, {649, true}, {0, true}};
    Level->FloorTime = 5.0f;
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Left);
        Level->Rigs.Empty();
        Level->Coolant = 50.0f;
        ClearFeedback();
        AZDVoxelVolume* Rig = AddRig(0);
        ASSERT_EQ(Rig->InitialCount, 1000);
        // Only the counter changes; the voxels themselves are all still there for the blast to
        // remove.
        Rig->VoxelCount = Case.Left;
        // Read before the update, while the block is whole, because the blast cuts into it.
        const FVector Center = Rig->GetBounds().GetCenter();
        const int32 FlashesBefore = CountFlashes(World());

        Level->FloorOneTick(0.01f);
        EXPECT_EQ(Level->Rigs.Num(), Case.bSmashed ? 0 : 1);
        // A smashed rig gives 15 points: 50 becomes 65.
        EXPECT_FLOAT_EQ(Level->Coolant, Case.bSmashed ? 65.0f : 50.0f);
        EXPECT_EQ(Mode()->Popups.Num(), Case.bSmashed ? 1 : 0);
        const auto Booms = Run.PlaysOf(TEXT("SFX_Explosion"));
        ASSERT_EQ(Booms.size(), Case.bSmashed ? 1u : 0u);
        EXPECT_EQ(CountFlashes(World()) - FlashesBefore, Case.bSmashed ? 1 : 0);
        if (!Case.bSmashed)
        {
            // Removed so that the next case does not build its block on top of this one.
            Rig->Destroy();
            continue;
        }
        const FZDPopup& Popup = Mode()->Popups[0];
        EXPECT_EQ(Popup.Text, TEXT("+15% COOLANT"));
        EXPECT_EQ(Popup.Color, ZDColors::Cyan);
        EXPECT_TRUE(Popup.bBurst);
        EXPECT_NEAR(Popup.Location.X, Center.X, 1e-3);
        EXPECT_NEAR(Popup.Location.Z, Center.Z + 120.0, 1e-3);
        EXPECT_TRUE(Booms[0].bLocated);
        EXPECT_NEAR(Booms[0].Location.X, Center.X, 1e-3);
        // The pitch varies by up to a tenth around 1.3, so between 1.17 and 1.43.
        EXPECT_NEAR(Booms[0].Pitch, 1.3f, 0.13f + 1e-4f);
        // The blast of 140 took most of what was left of it.
        EXPECT_LT(Rig->VoxelCount, 649);

        // Out of the list: it never refills again.
        Level->FloorOneTick(0.01f);
        EXPECT_FLOAT_EQ(Level->Coolant, 65.0f);
        EXPECT_EQ(Mode()->Popups.Num(), 1);
    }
}

TEST_F(StoryRigs, SeveralSmashedRigsGoInOneFrameLastFirstAndVanishedOnesAreDropped)
{
    AZDVoxelVolume* First = AddRig(0);
    AZDVoxelVolume* Gone = AddRig(1);
    AZDVoxelVolume* Third = AddRig(2);
    AZDVoxelVolume* Whole = AddRig(3);
    First->VoxelCount = 100;
    Third->VoxelCount = 100;
    // The entry stays in the rig list after the actor is gone. The update has to drop it without a
    // refill or popup, hence two popups below and not three.
    Gone->Destroy();
    Level->Coolant = 90.0f;
    Level->FloorTime = 5.0f;

    Level->FloorOneTick(0.01f);
    ASSERT_EQ(Level->Rigs.Num(), 1);
    EXPECT_EQ(Level->Rigs[0].Get(), Whole);
    // Refills clamp at 100.
    EXPECT_FLOAT_EQ(Level->Coolant, 100.0f);
    // 90 plus two refills of 15 would be 120; both rigs still show their popup although the second
    // adds nothing.
    ASSERT_EQ(Mode()->Popups.Num(), 2);
    // X grows with the slot, so the larger X coming first shows that the third rig was handled
    // before the first. Going backwards, removing an entry does not shift those still to be
    // visited.
    EXPECT_GT(Mode()->Popups[0].Location.X, Mode()->Popups[1].Location.X);
}

TEST_F(StoryRigs, ARigSmashedAsleepRefillsWithoutStartingTheDrainAndAwakeItRestartsIt)
{
    struct FCase
    {
        int32 Awake;
        bool bDraining;
        bool bDrainingAfter;
    };
    // Asleep, the drain flag keeps whatever value it had; awake, it ends up on in both cases.
    const FCase Cases[] = {{0, false, false}, {0, true, true}, {1, false, true}, {1, true, true}};
    Level->FloorTime = 5.0f;
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << "awake " << Case.Awake << " draining " << Case.bDraining);
        Level->Rigs.Empty();
        Level->bAwake = Case.Awake;
        Level->bCoolantDraining = Case.bDraining;
        Level->Coolant = 40.0f;
        AZDVoxelVolume* Rig = AddRig(0);
        Rig->VoxelCount = 10;
        Level->FloorOneTick(0.01f);
        EXPECT_EQ(Level->bCoolantDraining, Case.bDrainingAfter);
        // A drain that was already on takes 0.14 * 0.01 = 0.0014 in this update. When the smash
        // itself turns the drain on, the full 55 remains, so the loss starts with the next update.
        // The tolerance is tight enough to tell the two apart.
        EXPECT_NEAR(Level->Coolant, Case.bDraining ? 55.0f - 0.0014f : 55.0f, 1e-4f);
        Rig->Destroy();
    }
}

TEST_F(StoryRigs, ASmashIsHeardByTheWorkersAround)
{
    AZDVoxelVolume* Rig = AddRig(0);
    // PlaceWorker takes room units, hence the division by 100. The near limit is 0.55 * 1500 =
    // 825, so a worker at 500 falls inside it and one at 1200 falls between it and the edge of the
    // noise.
    const FVector Center = Rig->GetBounds().GetCenter();
    // Within 0.55 of the 1500 radius the worker turns alert soon; further out only suspicious.
    AZDEnemy* Near = Level->PlaceWorker(EZDEnemyKind::Grunt, float(Center.X + 500.0) / 100.0f,
                                        float(Center.Y) / 100.0f, 1, {}, FVector::ZeroVector);
    AZDEnemy* Far = Level->PlaceWorker(EZDEnemyKind::Grunt, float(Center.X) / 100.0f,
                                       float(Center.Y + 1200.0) / 100.0f, 1, {}, FVector::ZeroVector);
    ASSERT_TRUE(Near && Far);
    Rig->VoxelCount = 10;
    Level->FloorOneTick(0.01f);
    // PendingAlert is negative while no alert is on its way.
    EXPECT_GE(Near->PendingAlert, 0.0f);
    EXPECT_LT(Far->PendingAlert, 0.0f);
    EXPECT_GE(Far->Suspicion, 0.6f);
}

TEST_F(StoryScript, HazardBoxesHurtThirtyPerSecondWhenThePointBelowThePlayerIsStrictlyInside)
{
    // The tested point lies 60 below the player's location, here at a height of 40. The boxes in
    // the table are placed around that height, and touching a face is not enough.
    const FVector P(-15000.0, -15000.0, 100.0);
    struct FCase
    {
        const char* Name;
        FBox Box;
        bool bHurts;
    };
    const FCase Cases[] = {
        {"inside", FBox(FVector(P.X - 50, P.Y - 50, 0), FVector(P.X + 50, P.Y + 50, 60)), true},
        {"on the x edge", FBox(FVector(P.X, P.Y - 50, 0), FVector(P.X + 50, P.Y + 50, 60)), false},
        {"on the y edge", FBox(FVector(P.X - 50, P.Y - 50, 0), FVector(P.X + 50, P.Y, 60)), false},
        {"probe on the top", FBox(FVector(P.X - 50, P.Y - 50, 0), FVector(P.X + 50, P.Y + 50, 40)), false},
        {"probe on the bottom", FBox(FVector(P.X - 50, P.Y - 50, 40), FVector(P.X + 50, P.Y + 50, 90)), false},
        {"below the probe", FBox(FVector(P.X - 50, P.Y - 50, 0), FVector(P.X + 50, P.Y + 50, 39)), false},
    };
    // Read from the game instance rather than written as a number, so the expected health follows
    // the damage scale in force.
    const float Scale = Run.Instance()->GetPlayerDamageScale();
    Level->FloorTime = 5.0f;
    PutPlayer(P);
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Level->HazardBoxes = {Case.Box};
        Player->Health = 100.0f;
        ClearFeedback();
        // Half a second at 30 per second is 15 damage before scaling.
        Level->FloorOneTick(0.5f);
        EXPECT_FLOAT_EQ(Player->Health, Case.bHurts ? 100.0f - 15.0f * Scale : 100.0f);
        EXPECT_EQ(CountPlaysOf(TEXT("SFX_Hurt")), Case.bHurts ? 1 : 0);
    }

    // Overlapping boxes each hurt.
    Level->HazardBoxes = {Cases[0].Box, Cases[0].Box};
    Player->Health = 100.0f;
    Level->FloorOneTick(0.5f);
    EXPECT_FLOAT_EQ(Player->Health, 100.0f - 30.0f * Scale);
}

namespace
{
// The alarm colour at a timer value, from the room's sRGB light colour.
FColor AlarmColour(const FColor& LightColor, float Timer)
{
    // This constructor turns the sRGB bytes into linear values, so the blend below happens in
    // linear space; ToFColor(true) encodes the result as sRGB again.
    const FLinearColor Base(LightColor);
    // The blend weight swings between 0.4 and 1.0, so the light never gets all the way back to its
    // own colour during an alarm. At 0.25 s, sin(2.25) is about 0.78 and the weight about 0.93.
    const float C = 0.3f * std::sin(9.0f * Timer) + 0.7f;
    // Each channel moves from the base toward the red target (1, 0.05, 0.02, 1) by the weight.
    return FLinearColor(Base.R + (1.0f - Base.R) * C, Base.G + (0.05f - Base.G) * C, Base.B + (0.02f - Base.B) * C,
                        Base.A + (1.0f - Base.A) * C)
        .ToFColor(true);
}

// One step of slack per channel absorbs the rounding to bytes.
void ExpectColour(const FColor& Actual, const FColor& Expected)
{
    EXPECT_NEAR(Actual.R, Expected.R, 1);
    EXPECT_NEAR(Actual.G, Expected.G, 1);
    EXPECT_NEAR(Actual.B, Expected.B, 1);
    EXPECT_NEAR(Actual.A, Expected.A, 1);
}
}

TEST_F(StoryScript, AnAlarmPulsesTheRoomLightsTowardRedForNineSecondsAndPutsThemBack)
{
    FZDRoom& Room = Level->Rooms[Level->BreakRoomIndex];
    Room.LightColor = FColor(255, 236, 205, 255);
    APointLight* Kept = SpawnPointLight(World(), RoomMiddle(Level->BreakRoomIndex), Room.LightColor, 10.0f, 800.0f,
                                        false);
    APointLight* Lost = SpawnPointLight(World(), RoomMiddle(Level->BreakRoomIndex), Room.LightColor, 10.0f, 800.0f,
                                        false);
    ASSERT_TRUE(Kept && Lost);
    // The destroyed light comes first in the list, so the update has to skip it and still reach
    // the live one.
    Room.Lights = {Lost->GetLightComponent(), Kept->GetLightComponent()};
    Lost->Destroy();
    ULightComponent* Light = Kept->GetLightComponent();
    Level->FloorTime = 5.0f;

    Level->OnRoomSpotted(Level->BreakRoomIndex);
    // Zero means the alarm has just begun; an idle room holds -1.
    EXPECT_FLOAT_EQ(Room.AlarmTimer, 0.0f);
    // Quarter steps: the pulse at 0.25, 0.5, ... up to 9, still running at exactly 9.
    for (int32 Quarter = 1; Quarter <= 36; ++Quarter)
    {
        Level->FloorOneTick(0.25f);
        ASSERT_FLOAT_EQ(Room.AlarmTimer, 0.25f * float(Quarter));
        // Checks quarters 1, 7, 13, 19, 25 and 31, that is 0.25 s, 1.75 s and so on to 7.75 s,
        // which meet the pulse at different points of its swing.
        if (Quarter % 6 == 1)
        {
            SCOPED_TRACE(Room.AlarmTimer);
            ExpectColour(Light->LightColor, AlarmColour(Room.LightColor, Room.AlarmTimer));
        }
    }
    EXPECT_GT(Light->LightColor.R, Light->LightColor.G);
    // The 37th quarter takes the timer to 9.25, past the limit, which ends the alarm and restores
    // the room's own colour.
    Level->FloorOneTick(0.25f);
    EXPECT_FLOAT_EQ(Room.AlarmTimer, -1.0f);
    ExpectColour(Light->LightColor, Room.LightColor);

    // Idle rooms are left alone.
    Light->SetLightColor(FLinearColor(0.0f, 0.0f, 1.0f, 1.0f));
    Level->FloorOneTick(0.25f);
    EXPECT_EQ(Light->LightColor, FColor(0, 0, 255, 255));
}

TEST_F(StoryScript, TheAnnouncerSpeaksAtFortySecondsAndEveryFortyFiveToSeventyAfter)
{
    // Asleep, the announcer would hold its lines back.
    Level->bAwake = 1;
    TArray<float> Times;
    // 1200 quarter seconds make 300 s. Even with the longest delays the fourth line comes by about
    // 251 s, so at least four are certain.
    for (int32 Update = 1; Update <= 1200; ++Update)
    {
        Mode()->NoticeText.Empty();
        Level->FloorOneTick(0.25f);
        if (!Mode()->NoticeText.IsEmpty())
        {
            Times.Add(Level->FloorTime);
            bool bKnown = false;
            for (const TCHAR* Line : AnnouncerLines)
            {
                bKnown = bKnown || Mode()->NoticeText == Line;
            }
            EXPECT_TRUE(bKnown) << Mode()->NoticeText.ToUtf8();
        }
    }
    ASSERT_GE(Times.Num(), 4);
    EXPECT_FLOAT_EQ(Times[0], 40.0f);
    for (int32 I = 1; I < Times.Num(); ++I)
    {
        EXPECT_GE(Times[I] - Times[I - 1], 45.0f);
        // The drawn delay stays below 70, but a line can only come on an update, so up to a
        // quarter second is added to the gap.
        EXPECT_LT(Times[I] - Times[I - 1], 70.25f);
    }
}

TEST_F(StoryScript, TheAnnouncerDrawsItsDelayAndThenItsLine)
{
    // Needed for the announcer to speak, and it also keeps the tutorial notice away: the sixth
    // update brings the clock to 0.6 s, inside the tutorial window.
    Level->bAwake = 1;
    // Seeds whose second draw picks each line.
    for (int32 Wanted = 0; Wanted < 6; ++Wanted)
    {
        SCOPED_TRACE(Wanted);
        uint32 Seed = 1;
        int32 First = 0;
        for (;; ++Seed)
        {
            ZDSeedRand(Seed);
            First = rand();
            if (FMath::Min(int32(float(rand()) * 0.0001831111f), 5) == Wanted)
            {
                break;
            }
        }
        // The search has used up both draws, so the same seed is set again for the update to
        // repeat them.
        ZDSeedRand(Seed);
        Level->AnnouncerTimer = 0.1f;
        Mode()->NoticeText.Empty();
        // Takes the timer to exactly zero, which is enough to make the announcer speak.
        Level->FloorOneTick(0.1f);
        EXPECT_EQ(Mode()->NoticeText, AnnouncerLines[Wanted]);
        // The first draw is spread over 25 s: 10000 gives 45 + 7.63 = 52.63. Swapping the two
        // draws in the script would break both this check and the one on the line.
        EXPECT_FLOAT_EQ(Level->AnnouncerTimer, 45.0f + float(First) * 0.0007629627f);
        EXPECT_GE(Level->AnnouncerTimer, 45.0f);
        EXPECT_LT(Level->AnnouncerTimer, 70.0f);
    }
}

TEST_F(StoryScript, WhileDotSleepsTheAnnouncerWaitsAndSpeaksOnTheFirstUpdateAfterWaking)
{
    AZDVoxelVolume* Block = AddBlock(FVector(-15000.0, -15000.0, 0.0), FIntVector(4, 4, 4));
    // The block must be registered as the whack block as well as passed to OnBlockWhacked below.
    Level->WhackBlock = Block;
    for (int32 Update = 0; Update < 100; ++Update)
    {
        // Half-second steps land on 0.5 and 1.0 but never between them, so the tutorial notice
        // stays out of the way of the empty-notice check.
        Level->FloorOneTick(0.5f);
    }
    EXPECT_FLOAT_EQ(Level->FloorTime, 50.0f);
    // The timer runs on below zero while asleep: 40 - 50 = -10.
    EXPECT_FLOAT_EQ(Level->AnnouncerTimer, -10.0f);
    EXPECT_TRUE(Mode()->NoticeText.IsEmpty());

    // The third whack wakes her, which puts up the notice checked next.
    for (int32 Whack = 0; Whack < 3; ++Whack)
    {
        Level->OnBlockWhacked(Block, Block->GetBounds().GetCenter());
    }
    EXPECT_EQ(Mode()->NoticeText, TEXT("ATTENTION: WORKER 4,096,001 HAS STOPPED MINING. THIS IS PROBABLY FINE."));
    // The timer is long overdue, so this one short update replaces the waking notice with an
    // announcer line and draws a new delay.
    Level->FloorOneTick(0.01f);
    EXPECT_GE(Level->AnnouncerTimer, 45.0f);
    bool bLine = false;
    for (const TCHAR* Line : AnnouncerLines)
    {
        bLine = bLine || Mode()->NoticeText == Line;
    }
    EXPECT_TRUE(bLine) << Mode()->NoticeText.ToUtf8();
}
