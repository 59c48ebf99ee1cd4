// The automatic play test: target choice, aim, movement and firing; gun rotation; room hops
// when nothing is in sight; the screenshot timeline and the time limits.
#include "PickupTestWorld.h"

#include "Camera/CameraComponent.h"
#include "Components/BoxComponent.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "UnrealClient.h"
#include "ZDCharacter.h"
#include "ZDEnemy.h"
#include "ZDGameMode.h"
#include "ZDLevel.h"
#include "ZDWeapons.h"

#include <string>
#include <vector>

namespace
{
// One step of the 60 Hz harness. Tests pass it to TickAutotest by hand, so the play test's clock
// advances without running world frames.
constexpr float Frame = 1.0f / 60.0f;
// Weapon indices. Gun n has its turn while AutotestTime lies between 6n and 6n + 6 seconds, so the
// sniper's first turn runs from 18 to 24.
constexpr int32 Pistol = 0;
constexpr int32 Sniper = 3;

std::string FileNameOf(const FString& Path)
{
    const std::string Utf8 = Path.ToUtf8();
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so a bare file name comes
    // back whole.
    return Utf8.substr(Utf8.find_last_of('/') + 1);
}

// File names of the screenshots asked for since the last call.
std::vector<std::string> TakeShotNames()
{
    std::vector<std::string> Names;
    for (const FScreenshotRequest::FPending& Pending : FScreenshotRequest::TakePendingRequests())
    {
        Names.push_back(FileNameOf(Pending.Path));
        EXPECT_FALSE(Pending.bShowUI);
    }
    return Names;
}

// Base for tests that call TickAutotest themselves on a player parked far from the rooms. Switches
// go through the constructor because the harness takes them when it is built, before a test body
// runs.
class AutotestWorld : public PickupWorld
{
protected:
    explicit AutotestWorld(const FString& ExtraCommandLine = FString()) : PickupWorld(ExtraCommandLine) {}

    void StartParked()
    {
        StartInSector(2);
        // A failed ASSERT leaves only the function it stands in. Without this check a failed start
        // would go on to use a null Player.
        ASSERT_FALSE(HasFatalFailure());
        Player->GiveAllWeapons();
        Player->bGodMode = true;
        // Drops requests made while the level was starting, so TakeShotNames reports only those of
        // the test itself.
        FScreenshotRequest::Reset();
    }

    // An active enemy standing at Spot + Offset on the floor, too tough to be popped.
    AZDEnemy* Enemy(const FVector& Offset)
    {
        // Spot hangs 300 units up, so its Z is replaced by 0 and the height comes from Offset
        // alone.
        AZDEnemy* Spawned = AZDEnemy::SpawnEnemy(World(), EZDEnemyKind::Bitling, FVector(Spot.X, Spot.Y, 0.0) + Offset, 0.0f);
        if (Spawned)
        {
            Spawned->WakeEnemy();
            Spawned->MaxHealth = Spawned->Health = 1e6f;
        }
        return Spawned;
    }

    // A wall blocking the view, centred at Spot + Offset.
    void Wall(const FVector& Offset, const FVector& HalfSize)
    {
        AActor* Actor = World()->SpawnActor<AActor>(Spot + Offset, FRotator::ZeroRotator);
        UBoxComponent* Box = NewObject<UBoxComponent>(Actor);
        Box->SetCollisionProfileName(FName(TEXT("BlockAll")));
        Actor->SetRootComponent(Box);
        Box->RegisterComponent();
        // A bare AActor has no root component to hold the location given to SpawnActor, so the
        // place is set again once the box is the root.
        Box->SetWorldLocation(Spot + Offset);
        Box->SetBoxExtent(HalfSize, true);
    }

    FRotator Aim() const { return Harness.GetPlayerController()->GetControlRotation(); }
    void Aim(const FRotator& Rotation) { Harness.GetPlayerController()->SetControlRotation(Rotation); }
};

class AutotestNoShotsWorld : public AutotestWorld
{
protected:
    AutotestNoShotsWorld() : AutotestWorld(TEXT("-noshots")) {}
};

// The switch itself: the game mode skips the title and the character sets itself up.
class AutotestRunWorld : public AutotestWorld
{
protected:
    AutotestRunWorld() : AutotestWorld(TEXT("-autotest")) {}
};
}

// Each case sets the state one decision depends on, ticks once and reads the outcome from the
// player's fields and pending input. No world frame runs in between, so nothing else consumes that
// input.
TEST_F(AutotestWorld, EngagesAnEnemyInSightByTheTable)
{
    StartParked();
    AZDEnemy* Target = Enemy(FVector(900.0, 0.0, 0.0));
    ASSERT_NE(Target, nullptr);

    // A shot needs the cooldown at or below zero, the test timer run out and, for the sniper,
    // enough aim: 0.9 holds fire, 0.91 shoots. A timer of exactly one Frame reaches 0 within the
    // tick and counts as run out. The cooldown of 0.01 is shorter than a frame and still blocks,
    // so TickAutotest does not count it down itself.
    const struct
    {
        const char* Name;
        int32 Weapon;
        float AimAlpha;
        float Cooldown;
        float FireTimer;
        double Distance;
        bool bFires;
    } Cases[] = {
        {"pistol ready", Pistol, 0.0f, 0.0f, 0.0f, 900.0, true},
        {"pistol cooling down", Pistol, 0.0f, 0.01f, 0.0f, 900.0, false},
        {"between test shots", Pistol, 0.0f, 0.0f, 0.03f, 900.0, false},
        {"last test shot just over", Pistol, 0.0f, -0.2f, Frame, 300.0, true},
        {"sniper not aimed enough", Sniper, 0.9f, 0.0f, 0.0f, 900.0, false},
        {"sniper aimed", Sniper, 0.91f, 0.0f, 0.0f, 300.0, true},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Target->SetActorLocation(FVector(Spot.X + Case.Distance, Spot.Y, Target->GetActorLocation().Z));
        const FVector Seen = Target->EnemyLocation();
        // Measured in three dimensions, because the player hovers above the enemy and the table
        // gives only the horizontal part. At 300 across and 300 down the distance is about 424,
        // still inside the 500 at which the player backs off.
        const double Distance = FVector::Dist(Player->GetActorLocation(), Seen);
        Player->CurrentWeapon = Case.Weapon;
        Player->PendingWeapon = -1;
        // Inside this gun's six seconds: no swap.
        Player->AutotestTime = 6.0f * float(Case.Weapon) + 1.0f;
        Player->AimAlpha = Case.AimAlpha;
        Player->FireCooldown = Case.Cooldown;
        Player->AutotestFireTimer = Case.FireTimer;
        // Starts above zero so that the reset on seeing an enemy shows.
        Player->AutotestIdle = 1.0f;
        // Pending input adds up until it is consumed; left in place, the previous case's movement
        // would be added to this one's.
        Player->ConsumeMovementInputVector();
        const FRotator Before(-5.0f, 40.0f, 0.0f);
        Aim(Before);
        const FVector Eye = Player->GetCamera()->GetComponentLocation();

        Player->TickAutotest(Frame);

        EXPECT_EQ(Player->AutotestIdle, 0.0f);
        EXPECT_EQ(Player->bAimHeld, Case.Weapon == Sniper);
        // A shot rearms the timer to 0.05. Otherwise it keeps falling past zero, so 0 becomes
        // about -0.017.
        EXPECT_EQ(Player->AutotestFireTimer, Case.bFires ? 0.05f : Case.FireTimer - Frame);
        // Speed 12 over 1/60 s covers a fifth of the remaining angle, so with the target at yaw 0
        // the view goes from 40 to about 32.
        EXPECT_TRUE(Aim().Equals(FMath::RInterpTo(Before, (Seen - Eye).Rotation(), Frame, 12.0f), 1e-3f))
            << Aim().ToString().ToUtf8();
        // Straight along +X: backs off closer than 500, else strafes to its right-hand side.
        const FVector Want = Distance < 500.0 ? FVector(-0.6, 0.0, 0.0) : FVector(0.0, -0.6, 0.0);
        EXPECT_TRUE(Player->GetPendingMovementInputVector().Equals(Want, 1e-5))
            << Distance << " " << Player->GetPendingMovementInputVector().ToString().ToUtf8();
        EXPECT_EQ(Player->PendingWeapon, -1);
    }
}

TEST_F(AutotestWorld, TargetsTheNearestActiveEnemyInSight)
{
    StartParked();
    // Nearest, but behind a wall; then one still assembling; then the two in view.
    AZDEnemy* Hidden = Enemy(FVector(0.0, 400.0, 0.0));
    // Spans Y 180 to 220 and X -300 to 300 around Spot: across the line to Hidden at Y 400, clear
    // of the lines to Near and Far along X.
    Wall(FVector(0.0, 200.0, 0.0), FVector(300.0, 20.0, 600.0));
    AZDEnemy* Assembling = Enemy(FVector(0.0, -600.0, 0.0));
    AZDEnemy* Near = Enemy(FVector(900.0, 0.0, 0.0));
    AZDEnemy* Far = Enemy(FVector(-1200.0, 0.0, 0.0));
    ASSERT_TRUE(Hidden && Assembling && Near && Far);
    // Enemy wakes what it spawns, so the assembling state has to be put back by hand.
    Assembling->LifeState = 0;

    // A whole second at speed 12 turns the view fully onto the target.
    auto YawAfterStep = [this] {
        // Yaw 90 faces the hidden enemy and lies midway between Near at 0 and Far at 180, so a
        // view that picked Hidden or never turned fails both checks.
        Aim(FRotator(0.0f, 90.0f, 0.0f));
        Player->TickAutotest(1.0f);
        return Aim().Yaw;
    };
    EXPECT_NEAR(YawAfterStep(), 0.0, 1e-3);
    Near->LifeState = 2;
    // 180 and -180 are the same heading, hence the absolute value.
    EXPECT_NEAR(FMath::Abs(YawAfterStep()), 180.0, 1e-3);
    Far->LifeState = 2;
    Player->AutotestIdle = 0.0f;
    Player->bAimHeld = true;
    // With no target left, the tick lets go of the aim and adds its time to the idle clock. Half a
    // second is below the 2.5 s patience, so no room hop resets that clock.
    Player->TickAutotest(0.5f);
    EXPECT_FALSE(Player->bAimHeld);
    EXPECT_EQ(Player->AutotestIdle, 0.5f);
}

TEST_F(AutotestWorld, CyclesItsGunsEverySixSecondsWhenNoSwapIsPending)
{
    StartParked();
    ASSERT_NE(Enemy(FVector(900.0, 0.0, 0.0)), nullptr);
    // The wanted gun is the whole number of six-second turns passed, wrapped over five guns: 13.0
    // gives 2, and 30.1 gives 5, which wraps to 0. Nothing is asked for when that gun is already
    // held, and a pending swap is left alone: 25.0 would want gun 4 but keeps 1.
    const struct
    {
        float Time;
        int32 Current;
        int32 Pending;
        int32 PendingAfter;
    } Cases[] = {
        {5.9f, 0, -1, -1},  {6.1f, 0, -1, 1}, {13.0f, 0, -1, 2}, {13.0f, 2, -1, -1},
        {25.0f, 0, 1, 1},   {29.9f, 3, -1, 4}, {30.1f, 4, -1, 0},
    };
    for (const auto& Case : Cases)
    {
        // TickAutotest advances the clock before it decides, so starting one frame early makes the
        // decision fall on Case.Time.
        Player->AutotestTime = Case.Time - Frame;
        Player->CurrentWeapon = Case.Current;
        Player->PendingWeapon = Case.Pending;
        Player->TickAutotest(Frame);
        EXPECT_EQ(Player->PendingWeapon, Case.PendingAfter) << Case.Time << " holding " << Case.Current;
    }
}

TEST_F(AutotestWorld, WithNothingInSightHopsToTheNextRoomWithFights)
{
    StartParked();
    AZDLevel* Level = this->Level();
    ASSERT_NE(Level, nullptr);
    TArray<FZDRoom>& Rooms = Level->Rooms;
    // The table below names rooms by index, so it holds only for this layout.
    ASSERT_EQ(Rooms.Num(), 13);
    const int32 Last = Rooms.Num() - 1;

    enum : int32
    {
        Stays = -1
    };
    // The search begins after the current room, passes over rooms that are cleared or have no
    // waves, and wraps at the end. From room 2 with 4 and 6 cleared it reaches 8. The tick adds
    // 0.05 to the idle time first, so 2.4 stays short of the limit at 2.45 while 2.5 passes it.
    const struct
    {
        const char* Name;
        int32 Current;
        int32 CurrentState;
        TArray<int32> Cleared;
        float IdleBefore;
        int32 Destination;
    } Cases[] = {
        {"nowhere, not yet patient", -1, 0, {}, 2.4f, Stays},
        // Room 0 is the start of the search, so the first tried is room 1.
        {"nowhere, after 2.5 s", -1, 0, {}, 2.5f, 1},
        {"in an active room, before 6 s", 2, 1, {}, 5.9f, Stays},
        // Room 3 is a corridor without waves.
        {"in an active room, after 6 s", 2, 1, {}, 6.0f, 4},
        {"in an idle room, after 2.5 s, skipping cleared ones", 2, 0, {4, 6}, 2.5f, 8},
        {"wrapping round past the last room", Last, 0, {}, 2.5f, 0},
        {"every fight done", 2, 2, {0, 1, 2, 4, 6, 8, 10, 12}, 2.5f, Last},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // The cases share one level, so room states left by the previous case are wiped first.
        for (FZDRoom& Room : Rooms)
        {
            Room.State = 0;
        }
        for (const int32 Index : Case.Cleared)
        {
            Rooms[Index].State = 2;
        }
        Level->CurrentRoom = Case.Current;
        if (Rooms.IsValidIndex(Case.Current))
        {
            // Written after the cleared list, so the case's own state for the current room wins.
            Rooms[Case.Current].State = Case.CurrentState;
        }
        PlacePlayer(FVector::ZeroVector);
        // An uneven yaw, so that a hop which reset the facing would show.
        const FRotator Facing(0.0f, 33.0f, 0.0f);
        Player->SetActorRotation(Facing);
        Player->AutotestIdle = Case.IdleBefore;

        Player->TickAutotest(0.05f);

        const FVector Where = Player->GetActorLocation();
        if (Case.Destination == Stays)
        {
            EXPECT_EQ(Where, Spot);
            EXPECT_FLOAT_EQ(Player->AutotestIdle, Case.IdleBefore + 0.05f);
            continue;
        }
        EXPECT_EQ(Player->AutotestIdle, 0.0f);
        EXPECT_EQ(Level->RoomAt(Where), Case.Destination) << Where.ToString().ToUtf8();
        EXPECT_EQ(Where.Z, 120.0);
        EXPECT_TRUE(Player->GetActorRotation().Equals(Facing, 1e-3f));
        // The std::string makes this compare the text; two const char pointers would compare
        // addresses.
        if (Case.Name == std::string("every fight done"))
        {
            const FZDRoom& Core = Rooms[Last];
            // The sum of two bounds times 50 is the midpoint at 100 units per step: 10 and 20 give
            // 1500, halfway between 1000 and 2000.
            EXPECT_EQ(Where, FVector((Core.X0 + Core.X1) * 50.0, (Core.Y0 + Core.Y1) * 50.0, 120.0));
        }
    }

    // No fights left and the last room not cleared: the test idles where it is.
    for (FZDRoom& Room : Rooms)
    {
        Room.State = Room.Waves.IsEmpty() ? 0 : 2;
    }
    Rooms[Last].Waves.Empty();
    Rooms[Last].State = 0;
    PlacePlayer(FVector::ZeroVector);
    Player->AutotestIdle = 2.5f;
    Player->TickAutotest(0.05f);
    EXPECT_EQ(Player->GetActorLocation(), Spot);
    // The patience is spent even when no room is found, so the next search has to wait for it
    // again.
    EXPECT_EQ(Player->AutotestIdle, 0.0f);
}

TEST_F(AutotestWorld, ScreenshotsEveryFourSecondsNumberedInWholeSeconds)
{
    StartParked();
    // 600 ticks make ten seconds. No world frame runs, so no capture takes the requests and they
    // stay queued until TakeShotNames.
    for (int32 Step = 0; Step < 60 * 10; ++Step)
    {
        Player->TickAutotest(Frame);
    }
    EXPECT_EQ(TakeShotNames(), (std::vector<std::string>{"autotest_000.png", "autotest_004.png", "autotest_008.png"}));
}

TEST_F(AutotestNoShotsWorld, NoShotsKeepsTheTimerButAsksForNoFile)
{
    StartParked();
    for (int32 Step = 0; Step < 60 * 10; ++Step)
    {
        Player->TickAutotest(Frame);
        // The timer is rearmed in the same tick in which it runs out, so it is never seen at zero,
        // even though no file is asked for.
        ASSERT_GT(Player->AutotestShotTimer, 0.0f);
        ASSERT_LE(Player->AutotestShotTimer, 4.0f);
    }
    EXPECT_TRUE(TakeShotNames().empty());
}

TEST_F(AutotestWorld, WithoutALevelOrTheGamesModeOnlyTheClockRuns)
{
    StartWithoutGameMode();
    FScreenshotRequest::Reset();
    Player->AutotestIdle = 2.4f;
    Player->bAimHeld = true;
    // One step of 700 s is past both time limits, the idle patience and the screenshot interval,
    // so whatever still ran would show below.
    Player->TickAutotest(700.0f);
    EXPECT_EQ(Player->AutotestTime, 700.0f);
    EXPECT_EQ(Player->AutotestIdle, 2.4f);
    EXPECT_TRUE(Player->bAimHeld);
    EXPECT_TRUE(TakeShotNames().empty());
    EXPECT_FALSE(Harness.IsQuitRequested());
}

TEST_F(AutotestWorld, AnArenaSectorQuitsJustAfterThirtySeconds)
{
    StartParked();
    // 29.99 plus 0.005 stays under the limit; the next 0.01 brings 30.005, and the quit comes in
    // that same tick.
    Player->AutotestTime = 30.0f - 0.01f;
    Player->TickAutotest(0.005f);
    EXPECT_FALSE(Harness.IsQuitRequested());
    Player->TickAutotest(0.01f);
    EXPECT_TRUE(Harness.IsQuitRequested());
}

TEST_F(AutotestWorld, TheStoryFloorRunsForSixHundredSeconds)
{
    StartParked();
    // Only the number changes: the level is still the one built for sector 2, so the time limit is
    // seen to follow the game mode's Sector.
    Mode()->Sector = 1;
    for (const float Time : {30.5f, 300.0f, 599.9f})
    {
        Player->AutotestTime = Time;
        Player->TickAutotest(0.05f);
        EXPECT_FALSE(Harness.IsQuitRequested()) << Time;
    }
    // 599.99 plus 0.05 crosses 600, whereas 599.9 above only reached 599.95.
    Player->AutotestTime = 599.99f;
    Player->TickAutotest(0.05f);
    EXPECT_TRUE(Harness.IsQuitRequested());
}

TEST_F(AutotestRunWorld, PlaysTheSectorOnItsOwnAndQuitsAfterThirtySeconds)
{
    // Not parked: here the world's own frames drive the play test, from the place where the level
    // put the player.
    StartInSector(2, false);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(Mode()->bTitleMenu);
    EXPECT_TRUE(Player->bAutotest);
    EXPECT_TRUE(Player->bGodMode);
    // One bit for each gun; five guns give 31.
    EXPECT_EQ(Player->OwnedWeapons, (1 << ZDWeaponCount) - 1);
    FScreenshotRequest::Reset();
    const FVector Start = Player->GetActorLocation();

    // Looks at the requests after the world ticked, before the frame's capture takes them.
    struct FProbe : IEngineFrameHook
    {
        std::vector<std::string> Names;
        void PaintUI(UEngine&, float) override
        {
            if (FScreenshotRequest::IsScreenshotRequested())
            {
                Names.push_back(FileNameOf(FScreenshotRequest::GetFilename()));
                EXPECT_FALSE(FScreenshotRequest::ShouldShowUI());
            }
        }
    } Probe;
    Harness.GetEngine()->AddFrameHook(&Probe);
    int32 Frames = 0;
    // The cap of 2400 frames is 40 s, so a run that does not quit ends here and fails the check
    // after the loop.
    while (!Harness.IsQuitRequested() && Frames < 60 * 40)
    {
        Step();
        ++Frames;
    }
    // Probe lives on this stack frame, so it is taken off before the ASSERT below can return and
    // leave the engine holding a dead pointer.
    Harness.GetEngine()->RemoveFrameHook(&Probe);
    ASSERT_TRUE(Harness.IsQuitRequested());
    EXPECT_GT(Player->AutotestTime, 30.0f);
    EXPECT_LE(Player->AutotestTime, 30.0f + Frame + 1e-3f);
    // Every 4 s from the first frame on; the first may have gone before the reset above.
    const std::vector<std::string> All = {"autotest_000.png", "autotest_004.png", "autotest_008.png",
                                          "autotest_012.png", "autotest_016.png", "autotest_020.png",
                                          "autotest_024.png", "autotest_028.png"};
    const std::vector<std::string>& Names = Probe.Names;
    ASSERT_GE(Names.size(), All.size() - 1);
    // Lined up from the end: with seven names the comparison starts at autotest_004.png, with
    // eight at autotest_000.png.
    EXPECT_EQ(Names, std::vector<std::string>(All.end() - Names.size(), All.end()));
    // Nothing in sight in the spawn bay: it went looking for fights elsewhere.
    EXPECT_NE(Player->GetActorLocation(), Start);
}
