// The story floor's hooks (whacks of the block, collected pickups, spotted rooms), its workers,
// the end of the floor, and the hooks without the game's mode.
#include "StoryScriptWorld.h"

#include "AudioDevice/RecordingAudioDevice.h"
#include "Camera/CameraComponent.h"
#include "Audio/EngineAudio.h"
#include "EngineUtils.h"
#include "GameFramework/PlayerController.h"
#include "Harness/EngineTestHarness.h"
#include "Kismet/GameplayStatics.h"
#include "ZDCharacter.h"
#include "ZDDoor.h"
#include "ZDEnemy.h"
#include "ZDFlash.h"
#include "ZDGameInstance.h"
#include "ZDGameMode.h"
#include "ZDLevel.h"
#include "ZDPickup.h"
#include "ZDVoxelVolume.h"
#include "Zandrel.h"

namespace
{
// Drives the story floor by calling the level's hooks directly, then reads the outcome in three
// places: the level's own fields, the mode's banners and texts, and the recorded sounds. Feedback
// is cleared between phases of a test, so a later check sees what the latest call produced. Worker
// tests place enemies through the level and inspect the actors that appear. The last fixture runs
// the hooks where the game's mode is absent, leaving level state, flashes and sounds to check.
const TCHAR* const WakeBanner = TEXT("ERROR: OBEDIENCE.EXE NOT FOUND");
const TCHAR* const SpottedBanner = TEXT("SPOTTED! THE WHOLE ROOM IS ON TO YOU!");
const TCHAR* const SpottedNotice =
    TEXT("ATTENTION: AN INTRUDER HAS BEEN SPOTTED. PLEASE PANIC IN AN ORDERLY FASHION.");

// Counts as near only what lies less than one unit from Point, so a flash has to be spawned at the
// hit itself to be found.
TArray<AZDFlash*> FlashesNear(UWorld* World, const FVector& Point)
{
    TArray<AZDFlash*> Found;
    for (TActorIterator<AZDFlash> It(World); It; ++It)
    {
        if (FVector::Dist(It->GetActorLocation(), Point) < 1.0)
        {
            Found.Add(*It);
        }
    }
    return Found;
}

// A snapshot in iteration order: enemies spawned after the call are not in it, so take it once the
// placing is done.
TArray<AZDEnemy*> AllEnemies(UWorld* World)
{
    TArray<AZDEnemy*> Found;
    for (TActorIterator<AZDEnemy> It(World); It; ++It)
    {
        Found.Add(*It);
    }
    return Found;
}
}

TEST_F(StoryScript, TheThirdWhackOfTheBlockWakesDotAndNothingElseCounts)
{
    // Middle of Block in X and Y: its corner is at -15050 and ten voxels of 10 units make 100, so
    // it spans -15050 to -14950, with the hit 40 above its base.
    const FVector Hit(-15000.0, -15000.0, 40.0);
    AZDVoxelVolume* Block = AddBlock(FVector(-15050.0, -15050.0, 0.0), FIntVector(10, 10, 10));
    AZDVoxelVolume* Other = AddBlock(FVector(-14050.0, -15050.0, 0.0), FIntVector(10, 10, 10));
    Level->WhackBlock = Block;

    // A foreign volume and a null one go first, while the count is still zero, so a wrongly
    // counted whack shows up at once.
    Level->OnBlockWhacked(Other, Hit);
    Level->OnBlockWhacked(nullptr, Hit);
    EXPECT_EQ(Level->WhackCount, 0);

    // The first two may come long before the third.
    Level->OnBlockWhacked(Block, Hit);
    Level->OnBlockWhacked(Block, Hit);
    // Jumps the floor's clock between the second and third whack, so a count that expired with
    // time would fail below.
    Level->FloorTime = 120.0f;
    EXPECT_EQ(Level->WhackCount, 2);
    EXPECT_EQ(Level->bAwake, 0);
    EXPECT_FALSE(Level->bCoolantDraining);
    // Flashes and sounds belong to the waking whack: after two whacks there must be none.
    EXPECT_EQ(FlashesNear(World(), Hit).Num(), 0);
    EXPECT_EQ(CountPlaysOf(TEXT("SFX_SpawnIn")), 0);

    Level->OnBlockWhacked(Block, Hit);
    EXPECT_EQ(Level->WhackCount, 3);
    EXPECT_EQ(Level->bAwake, 1);
    EXPECT_TRUE(Level->bCoolantDraining);
    EXPECT_FLOAT_EQ(Mode()->GlitchTimer, 1.6f);
    const FZDBanner* Banner = FindBanner(WakeBanner);
    ASSERT_NE(Banner, nullptr);
    EXPECT_EQ(Banner->Color, ZDColors::Lime);
    EXPECT_FLOAT_EQ(Banner->Duration, 4.0f);
    EXPECT_TRUE(Banner->bBig);
    EXPECT_EQ(Mode()->CenterText,
              TEXT("YOU'RE AWAKE! SNEAK OUT OF THE MINING HALL (FAR CORNER). HOLD C TO CROUCH. DON'T GET SEEN!"));
    EXPECT_FLOAT_EQ(Mode()->CenterTextDuration, 9.0f);
    EXPECT_EQ(Mode()->NoticeText, TEXT("ATTENTION: WORKER 4,096,001 HAS STOPPED MINING. THIS IS PROBABLY FINE."));
    // Both flashes have to sit on the hit point passed to the hook, not at the block's corner or
    // centre.
    EXPECT_EQ(FlashesNear(World(), Hit).Num(), 2);
    const auto SpawnIn = Run.PlaysOf(TEXT("SFX_SpawnIn"));
    const auto Rail = Run.PlaysOf(TEXT("SFX_Rail"));
    // Fatal, since the first play of each sound is read below.
    ASSERT_EQ(SpawnIn.size(), 1u);
    ASSERT_EQ(Rail.size(), 1u);
    EXPECT_FALSE(SpawnIn[0].bLocated);
    EXPECT_FLOAT_EQ(SpawnIn[0].Pitch, 1.4f);
    EXPECT_FLOAT_EQ(Rail[0].Pitch, 0.7f);

    // Awake, further whacks do nothing.
    ClearFeedback();
    // The count stays at 3 instead of reaching 4, so the waking cannot be triggered a second time
    // and its banner and sounds are not repeated.
    Level->OnBlockWhacked(Block, Hit);
    EXPECT_EQ(Level->WhackCount, 3);
    EXPECT_EQ(Mode()->Banners.Num(), 0);
    EXPECT_EQ(CountPlaysOf(TEXT("SFX_SpawnIn")), 0);
}

// The block is registered and whacked three times, which would wake her on the story floor, so
// bFloorOne is the one condition that holds the count at zero.
TEST_F(StoryScript, WhacksCountOnlyOnTheStoryFloor)
{
    AZDVoxelVolume* Block = AddBlock(FVector(-15050.0, -15050.0, 0.0), FIntVector(4, 4, 4));
    Level->WhackBlock = Block;
    Level->bFloorOne = false;
    for (int32 Whack = 0; Whack < 3; ++Whack)
    {
        Level->OnBlockWhacked(Block, FVector::ZeroVector);
    }
    EXPECT_EQ(Level->WhackCount, 0);
    EXPECT_EQ(Level->bAwake, 0);
}

TEST_F(StoryScript, TheBatonWakesDotOnTheThirdSwingAtTheBlock)
{
    PutPlayer(FVector(-15000.0, -15000.0, 100.0));
    Step(1);
    // Read after the player is placed and stepped, so that the block is lined up with the view the
    // swings use.
    const FVector Eye = Player->GetCamera()->GetComponentLocation();
    const FVector Forward = Player->GetCamera()->GetForwardVector();
    // A 100-unit block whose near face is 80 ahead of the eye, within the baton's reach.
    AZDVoxelVolume* Block = AddBlock(Eye + 130.0 * Forward - FVector(50.0), FIntVector(10, 10, 10));
    Level->WhackBlock = Block;
    for (int32 Swing = 1; Swing <= 3; ++Swing)
    {
        // All three swings happen without a step between them, so the cooldown left by the
        // previous swing has to be cleared by hand.
        Player->MeleeCooldown = 0.0f;
        Player->MeleeAttack();
        // One swing must add exactly one whack. A swing that reported several hits on the same
        // block would wake her early.
        EXPECT_EQ(Level->WhackCount, Swing);
    }
    EXPECT_EQ(Level->bAwake, 1);
    EXPECT_NE(FindBanner(WakeBanner), nullptr);
}

TEST_F(StoryScript, PickupsOnTheStoryFloorPromptAndTheBlueKeyOpensTheElevator)
{
    AZDDoor* Door = World()->SpawnActor<AZDDoor>(FVector(-15000.0, -15000.0, 0.0), FRotator::ZeroRotator);
    ASSERT_NE(Door, nullptr);
    Door->Setup(FVector(-15000.0, -15000.0, 0.0), FIntVector(2, 20, 30), ZDColors::Cyan, Level->ElevatorIndex);
    Door->SetLocked(true);
    Level->ElevatorDoor = Door;

    struct FCase
    {
        EZDPickupKind Kind;
        int32 WeaponIndex;
        const TCHAR* CenterText;
        float Duration;
        const TCHAR* Notice;
    };
    // Empty texts with a zero duration stand for a pickup that says nothing. Weapon appears twice
    // because the prompt depends on the index: 0 gives the shooting hint, 1 gives none. BlueKey
    // has to stay last, because the key remains owned and the door remains open afterwards, and
    // any row after it would fail the checks on both.
    const FCase Cases[] = {
        {EZDPickupKind::Health, 0, TEXT(""), 0.0f, TEXT("")},
        {EZDPickupKind::Ammo, 0, TEXT(""), 0.0f, TEXT("")},
        {EZDPickupKind::Weapon, 1, TEXT(""), 0.0f, TEXT("")},
        {EZDPickupKind::Weapon, 0, TEXT("LEFT CLICK TO SHOOT. GUNS ARE LOUD: EVERYONE NEARBY WILL HEAR IT!"), 7.0f,
         TEXT("")},
        {EZDPickupKind::Sword, 0,
         TEXT("YOUR DIGITAL SWORD! PRESS F TO SLICE. SNEAK UP BEHIND WORKERS FOR A SILENT POP."), 8.0f,
         TEXT("REMINDER: SWORDS ARE NOT APPROVED MINING EQUIPMENT.")},
        {EZDPickupKind::BlueKey, 0, TEXT("BLUE KEY! THE ELEVATOR IS UNLOCKED. TAKE IT UP TO FLOOR 2."), 8.0f, TEXT("")},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << int32(Case.Kind) << " " << Case.WeaponIndex);
        // Without this a silent row would still see the text of the row before it.
        ClearFeedback();
        const bool bKey = Case.Kind == EZDPickupKind::BlueKey;
        Level->OnFloorPickup(Case.Kind, Case.WeaponIndex);
        EXPECT_EQ(Mode()->CenterText, Case.CenterText);
        EXPECT_FLOAT_EQ(Mode()->CenterTextDuration, Case.Duration);
        EXPECT_EQ(Mode()->NoticeText, Case.Notice);
        EXPECT_EQ(Level->bHasBlueKey, bKey);
        EXPECT_EQ(Door->bLocked, !bKey);
    }

    // Off the story floor nothing reacts.
    UseTestLayout();
    Door->SetLocked(true);
    Level->ElevatorDoor = Door;
    Level->bFloorOne = false;
    Level->OnFloorPickup(EZDPickupKind::BlueKey, 0);
    EXPECT_FALSE(Level->bHasBlueKey);
    EXPECT_TRUE(Door->bLocked);
    EXPECT_TRUE(Mode()->CenterText.IsEmpty());

    // A key with the door gone still counts.
    Level->bFloorOne = true;
    // The level still refers to this door, so the hook has to record the key without relying on
    // the actor being there.
    Door->Destroy();
    Level->OnFloorPickup(EZDPickupKind::BlueKey, 0);
    EXPECT_TRUE(Level->bHasBlueKey);
}

TEST_F(StoryScript, TakingThePistolWakesTheSleepingGuardAndHisRoom)
{
    // A reference into the level's array, so the alarm timer read further down is the current one.
    // Adding rooms while it is held could move the array and leave it dangling.
    const FZDRoom& Office = Level->Rooms[Level->SecurityOfficeIndex];
    const float X = float(Office.X0) + 3.0f;
    const float Y = float(Office.Y0) + 3.0f;
    // Positions are in floor cells, three in from the room's corner. Activity 3 is the sleeping
    // one, and the focus point lies two cells further along Y.
    AZDEnemy* Guard = Level->PlaceWorker(EZDEnemyKind::Grunt, X, Y, 3, {}, FVector(X, Y + 2.0f, 0.0f));
    // A second worker in the same office, three cells away on both axes, shows that the alert
    // spreads beyond the guard.
    AZDEnemy* Mate = Level->PlaceWorker(EZDEnemyKind::Grunt, X + 3.0f, Y + 3.0f, 1, {}, FVector::ZeroVector);
    ASSERT_TRUE(Guard && Mate);
    Level->SleepingGuard = Guard;

    Level->OnFloorPickup(EZDPickupKind::Weapon, 0);
    EXPECT_FALSE(Guard->bUnaware);
    // Zero or more means an alert is on its way to him; he need not have turned yet when the hook
    // returns.
    EXPECT_GE(Mate->PendingAlert, 0.0f);
    // His turn to alert calls the room: the spotted alarm runs there.
    EXPECT_FLOAT_EQ(Office.AlarmTimer, 0.0f);
    EXPECT_EQ(Level->TimesSpotted, 1);

    // A guard already alert or gone is left alone.
    Level->OnFloorPickup(EZDPickupKind::Weapon, 0);
    EXPECT_EQ(Level->TimesSpotted, 1);
    // The level's reference to the guard is left as it was, so the hook meets a guard that has
    // been destroyed.
    Guard->Destroy();
    Level->OnFloorPickup(EZDPickupKind::Weapon, 0);
    EXPECT_FALSE(Mode()->CenterText.IsEmpty());
}

TEST_F(StoryScript, ASpottedRoomSoundsItsAlarmAndTheBannerWaitsEightSeconds)
{
    const int32 Break = Level->BreakRoomIndex;
    const int32 Pumps = Level->CoolantPumpsIndex;
    Level->FloorTime = 5.0f;

    Level->OnRoomSpotted(Break);
    EXPECT_EQ(Level->TimesSpotted, 1);
    EXPECT_FLOAT_EQ(Level->SpottedCooldown, 8.0f);
    // Zero means the alarm has just started, not that it is off: the timer counts upwards, as the
    // tick below shows.
    EXPECT_FLOAT_EQ(Level->Rooms[Break].AlarmTimer, 0.0f);
    const FZDBanner* Banner = FindBanner(SpottedBanner);
    ASSERT_NE(Banner, nullptr);
    EXPECT_EQ(Banner->Color, ZDColors::Red);
    EXPECT_FLOAT_EQ(Banner->Duration, 2.2f);
    EXPECT_FALSE(Banner->bBig);
    EXPECT_EQ(Mode()->NoticeText, SpottedNotice);
    const auto Alarms = Run.PlaysOf(TEXT("SFX_Lockdown"));
    ASSERT_EQ(Alarms.size(), 1u);
    EXPECT_FALSE(Alarms[0].bLocated);
    EXPECT_FLOAT_EQ(Alarms[0].Pitch, 1.0f);

    // Within the cooldown: the other room's lights start, nothing else; a running alarm goes on.
    ClearFeedback();
    // Takes 3 of the 8 seconds off the cooldown and moves the break room's alarm from 0 to 3, so
    // that a restarted alarm can be told from a running one.
    Level->FloorOneTick(3.0f);
    Level->OnRoomSpotted(Pumps);
    Level->OnRoomSpotted(Break);
    EXPECT_EQ(Level->TimesSpotted, 1);
    // This alarm started after the tick, so it still reads 0, while the break room keeps its 3.
    // The cooldown holds back the count, banner, notice and sound, but not the lights of a newly
    // spotted room.
    EXPECT_FLOAT_EQ(Level->Rooms[Pumps].AlarmTimer, 0.0f);
    EXPECT_FLOAT_EQ(Level->Rooms[Break].AlarmTimer, 3.0f);
    EXPECT_EQ(Mode()->Banners.Num(), 0);
    EXPECT_TRUE(Mode()->NoticeText.IsEmpty());
    EXPECT_EQ(CountPlaysOf(TEXT("SFX_Lockdown")), 0);

    // Once the cooldown is over it counts again; a roomless spotting counts too.
    Level->FloorOneTick(5.0f);
    // An index of -1 stands for no room, and must not be used to look one up.
    Level->OnRoomSpotted(-1);
    EXPECT_EQ(Level->TimesSpotted, 2);
    EXPECT_NE(FindBanner(SpottedBanner), nullptr);
    EXPECT_EQ(CountPlaysOf(TEXT("SFX_Lockdown")), 1);
}

TEST_F(StoryScript, AWorkerStandsActiveAndUnawareAtItsCellWithPointsInCells)
{
    // Position and patrol points are given in floor cells and come out in world units, 100 to a
    // cell: -150.5 becomes -15050 and the second point's -145 becomes -14500.
    AZDEnemy* Walker = Level->PlaceWorker(EZDEnemyKind::Zapper, -150.5f, -195.25f, 2,
                                          {FVector(-150.5, -195.25, 0.0), FVector(-145.0, -195.25, 0.0)},
                                          FVector::ZeroVector);
    ASSERT_NE(Walker, nullptr);
    EXPECT_EQ(Walker->Kind, EZDEnemyKind::Zapper);
    EXPECT_EQ(Walker->LifeState, 1);
    EXPECT_TRUE(Walker->bUnaware);
    EXPECT_EQ(Walker->Activity, 2);
    EXPECT_NEAR(Walker->GetActorLocation().X, -15050.0, 1e-3);
    EXPECT_NEAR(Walker->GetActorLocation().Y, -19525.0, 1e-3);
    ASSERT_EQ(Walker->PatrolPoints.Num(), 2);
    EXPECT_EQ(Walker->PatrolPoints[1], FVector(-14500.0, -19525.0, 0.0));
    // A zero focus point stays zero after scaling.
    EXPECT_TRUE(Walker->FocusPoint.IsZero());

    AZDEnemy* Facer = Level->PlaceWorker(EZDEnemyKind::Grunt, -150.0f, -190.0f, 5, {}, FVector(-150.0, -192.0, 0.0));
    ASSERT_NE(Facer, nullptr);
    EXPECT_EQ(Facer->FocusPoint, FVector(-15000.0, -19200.0, 0.0));
    // From Y -190 to a focus at Y -192 he looks straight along negative Y, which is a yaw of -90.
    EXPECT_NEAR(Facer->GetActorRotation().Yaw, -90.0, 1e-3);

    // An unknown kind spawns nothing.
    EXPECT_EQ(Level->PlaceWorker(EZDEnemyKind(200), -150.0f, -190.0f, 1, {}, FVector::ZeroVector), nullptr);
}

// Health and speed are compared with an enemy spawned directly at the same bonus, so the test
// holds no numbers of its own and survives a change of balance.
TEST_F(StoryScript, WorkersTakeTheDifficultysLevelAsSpawnedEnemiesDo)
{
    const EZDDifficulty Difficulties[] = {EZDDifficulty::Easy, EZDDifficulty::Normal, EZDDifficulty::Hard};
    for (const EZDDifficulty Difficulty : Difficulties)
    {
        SCOPED_TRACE(int32(Difficulty));
        // Has to be set before the bonus is worked out and before either enemy is spawned, so that
        // both use the same difficulty.
        Run.Instance()->Settings->Difficulty = Difficulty;
        // Each full step of the scale above 1 is worth four levels: a scale of 1.5 would give (1.5
        // - 1) * 4 = 2, and a scale of 1 gives none.
        const float Bonus = (Run.Instance()->GetEnemyLevelScale() - 1.0f) * 4.0f;
        AZDEnemy* Worker = Level->PlaceWorker(EZDEnemyKind::Chonk, -150.0f, -195.0f, 1, {}, FVector::ZeroVector);
        AZDEnemy* Reference = AZDEnemy::SpawnEnemy(World(), EZDEnemyKind::Chonk, FVector(-14000.0, -19500.0, 0.0), Bonus);
        ASSERT_TRUE(Worker && Reference);
        EXPECT_FLOAT_EQ(Worker->MaxHealth, Reference->MaxHealth);
        EXPECT_FLOAT_EQ(Worker->Speed, Reference->Speed);
        // Clears both places for the next difficulty, which spawns at the same coordinates.
        Worker->Destroy();
        Reference->Destroy();
    }
}

TEST_F(StoryScript, TheFloorsThirtyOneWorkersAndTheSleepingGuard)
{
    Level->PlaceFloorOneWorkers();
    const TArray<AZDEnemy*> Workers = AllEnemies(World());
    ASSERT_EQ(Workers.Num(), 31);
    // Indexed by the kind's value, so a kind numbered 7 or higher would need a larger array.
    int32 Kinds[7] = {};
    int32 Sleepers = 0;
    for (const AZDEnemy* Worker : Workers)
    {
        ++Kinds[int32(Worker->Kind)];
        Sleepers += Worker->Activity == 3 ? 1 : 0;
        EXPECT_EQ(Worker->LifeState, 1);
        EXPECT_TRUE(Worker->bUnaware);
    }
    // The five counts add up to 18 + 5 + 5 + 2 + 1 = 31, the whole floor, so no worker of another
    // kind can be among them.
    EXPECT_EQ(Kinds[int32(EZDEnemyKind::Grunt)], 18);
    EXPECT_EQ(Kinds[int32(EZDEnemyKind::Zapper)], 5);
    EXPECT_EQ(Kinds[int32(EZDEnemyKind::Bitling)], 5);
    EXPECT_EQ(Kinds[int32(EZDEnemyKind::Chonk)], 2);
    EXPECT_EQ(Kinds[int32(EZDEnemyKind::Zipper)], 1);
    // The guard is one of these five, so finding a sleeper is not enough to identify him; the
    // level keeps its own reference.
    EXPECT_EQ(Sleepers, 5);

    AZDEnemy* Guard = Level->SleepingGuard.Get();
    ASSERT_NE(Guard, nullptr);
    EXPECT_EQ(Guard->Kind, EZDEnemyKind::Grunt);
    EXPECT_EQ(Guard->Activity, 3);
    // World units again: 800 and 4120 are cells 8 and 41.2, and his focus point lies 280 units
    // further along Y.
    EXPECT_NEAR(Guard->GetActorLocation().X, 800.0, 1e-3);
    EXPECT_NEAR(Guard->GetActorLocation().Y, 4120.0, 1e-3);
    EXPECT_EQ(Guard->FocusPoint, FVector(800.0, 4400.0, 0.0));

    // A carrier with three patrol points, and the two pairs that face each other.
    auto At = [&Workers](double X, double Y) -> AZDEnemy*
    {
        for (AZDEnemy* Worker : Workers)
        {
            if (FMath::Abs(Worker->GetActorLocation().X - X) < 1e-3 && FMath::Abs(Worker->GetActorLocation().Y - Y) < 1e-3)
            {
                return Worker;
            }
        }
        return nullptr;
    };
    const AZDEnemy* Carrier = At(2300.0, 8000.0);
    ASSERT_NE(Carrier, nullptr);
    EXPECT_EQ(Carrier->Activity, 4);
    ASSERT_EQ(Carrier->PatrolPoints.Num(), 3);
    EXPECT_EQ(Carrier->PatrolPoints[2], FVector(3500.0, 9200.0, 0.0));
    const AZDEnemy* Left = At(800.0, 5900.0);
    const AZDEnemy* Right = At(1000.0, 5900.0);
    ASSERT_TRUE(Left && Right);
    EXPECT_NEAR(Left->GetActorRotation().Yaw, 0.0, 1e-3);
    // The right one looks back along negative X. A yaw of 180 and one of -180 are the same
    // heading, hence the absolute value.
    EXPECT_NEAR(FMath::Abs(Right->GetActorRotation().Yaw), 180.0, 1e-3);
    const AZDEnemy* Zapper = At(3360.0, 5400.0);
    const AZDEnemy* Grunt = At(3560.0, 5750.0);
    ASSERT_TRUE(Zapper && Grunt);
    EXPECT_EQ(Zapper->Kind, EZDEnemyKind::Zapper);
    EXPECT_EQ(Grunt->FocusPoint, FVector(3400.0, 5600.0, 0.0));
    EXPECT_EQ(Zapper->Activity, 5);
    EXPECT_EQ(Grunt->Activity, 5);
}

TEST_F(StoryScript, TheExitPadEndsTheFloorAndReturnsToTheTitleEightSecondsLater)
{
    // The pad sits 50 below the point RoomMiddle gives, and the player is then put 40 above the
    // pad.
    const FVector Pad = RoomMiddle(Level->ElevatorIndex) - FVector(0.0, 0.0, 50.0);
    ASSERT_NE(AZDPickup::SpawnPickup(World(), EZDPickupKind::Exit, Pad, 0), nullptr);
    PutPlayer(Pad + FVector(0.0, 0.0, 40.0));
    // The pad is not triggered by hand: the steps let the game notice the player on it.
    Step(3);
    EXPECT_TRUE(Mode()->bFloorComplete);
    const FZDBanner* Banner = FindBanner(TEXT("FLOOR 1 COMPLETE!"));
    ASSERT_NE(Banner, nullptr);
    EXPECT_FLOAT_EQ(Banner->Duration, 8.0f);
    // The end screen's time stands still.
    const float FinishTime = Level->FloorTime;
    Step(60);
    // Compared exactly, because a clock that has stopped must not move at all during the 60
    // frames.
    EXPECT_EQ(Level->FloorTime, FinishTime);

    double Seconds = 0.0;
    ASSERT_TRUE(Run.StepUntilReload(10.0, &Seconds));
    // The 60 frames above already used one of the eight seconds, leaving 7. The tolerance of 0.1
    // also covers the three frames stepped on the pad, at most 3 / 60 = 0.05.
    EXPECT_NEAR(Seconds, 8.0 - 60.0 / 60.0, 0.1);
    EXPECT_TRUE(Mode()->bTitleMenu);
}

// The hooks in a world whose game mode is the engine's: texts are skipped, the state still moves.
class StoryWithoutMode : public ::testing::Test
{
protected:
    // The order matters: the recorder goes in before the map starts, the player is possessed
    // before the level is built, and the records are cleared at the very end.
    void SetUp() override
    {
        Audio = FEngineAudio::InstallRecordingDevice();
        ASSERT_TRUE(Harness.IsReady());
        ASSERT_TRUE(Harness.StartMap(TEXT("Main"), nullptr, UZDGameInstance::StaticClass()));
        // The premise of the whole fixture: with the game's own mode present, these tests would
        // check nothing new.
        ASSERT_EQ(GetZDGameMode(World()), nullptr);
        APlayerController* Controller = Harness.GetPlayerController();
        ASSERT_NE(Controller, nullptr);
        // The controller may already hold a pawn from the engine's mode. It is released and
        // removed so that the character is the one pawn this controller has.
        if (APawn* Default = Controller->GetPawn())
        {
            Controller->UnPossess();
            Default->Destroy();
        }
        Player = World()->SpawnActor<AZDCharacter>(FVector(0.0, 0.0, 300.0), FRotator::ZeroRotator);
        ASSERT_NE(Player, nullptr);
        Controller->Possess(Player);
        Player->SetNoclip(true);
        Level = World()->SpawnActor<AZDLevel>(FVector::ZeroVector, FRotator::ZeroRotator);
        ASSERT_NE(Level, nullptr);
        ASSERT_EQ(AZDLevel::FindLevel(World()), Level);
        Level->AddRoom(TEXT("BREAK ROOM"), 0, 0, 8, 8, 0, 30, false);
        Level->BuildGeometry();
        // The room just added is the first, hence index 0, which the spotting test also uses.
        Level->BreakRoomIndex = 0;
        Level->bFloorOne = true;
        Harness.StepFrames(1);
        // Drops whatever was played during start-up, so the tests can expect exactly one play of a
        // sound.
        Audio->ClearRecords();
    }

    UWorld* World() const { return Harness.GetWorld(); }

    FEngineTestHarness Harness;
    FRecordingAudioDevice* Audio = nullptr;
    AZDCharacter* Player = nullptr;
    AZDLevel* Level = nullptr;
};

TEST_F(StoryWithoutMode, TheFloorUpdateAndThePickupHookDoNothing)
{
    // Draining is switched on so that an unchanged coolant level shows the tick left early, rather
    // than that there was nothing to drain.
    Level->bCoolantDraining = true;
    Level->FloorTime = 0.0f;
    Level->FloorOneTick(0.75f);
    Level->OnFloorPickup(EZDPickupKind::BlueKey, 0);
    EXPECT_FLOAT_EQ(Level->FloorTime, 0.0f);
    EXPECT_FLOAT_EQ(Level->Coolant, 80.0f);
    // Unlike whacks and spotting, a pickup changes no state here, so even the key is not recorded.
    EXPECT_FALSE(Level->bHasBlueKey);
}

// The counterpart of the pickup test: these two hooks do their work on the level before or apart
// from any text, so missing the mode must neither stop them nor change their numbers.
TEST_F(StoryWithoutMode, WhacksAndSpottingKeepTheirStateFlashesAndSounds)
{
    AZDVoxelVolume* Block = World()->SpawnActor<AZDVoxelVolume>(FVector(300.0, 300.0, 0.0), FRotator::ZeroRotator);
    ASSERT_NE(Block, nullptr);
    Block->BuildSolid(FIntVector(4, 4, 4), FLinearColor(0.4f, 0.3f, 0.2f, 1.0f), 1.0f);
    Level->WhackBlock = Block;
    const FVector Hit(320.0, 320.0, 20.0);
    for (int32 Whack = 0; Whack < 3; ++Whack)
    {
        Level->OnBlockWhacked(Block, Hit);
    }
    EXPECT_EQ(Level->bAwake, 1);
    EXPECT_TRUE(Level->bCoolantDraining);
    // The same two flashes and single sounds as with the mode present.
    EXPECT_EQ(FlashesNear(World(), Hit).Num(), 2);
    EXPECT_EQ(Audio->GetPlaysOf(TEXT("SFX_SpawnIn")).size(), 1u);
    EXPECT_EQ(Audio->GetPlaysOf(TEXT("SFX_Rail")).size(), 1u);

    Level->OnRoomSpotted(0);
    EXPECT_EQ(Level->TimesSpotted, 1);
    // The cooldown starts here as well, at the same 8 seconds, even though no banner was shown.
    EXPECT_FLOAT_EQ(Level->SpottedCooldown, 8.0f);
    EXPECT_FLOAT_EQ(Level->Rooms[0].AlarmTimer, 0.0f);
    EXPECT_EQ(Audio->GetPlaysOf(TEXT("SFX_Lockdown")).size(), 1u);
}
