// The story floor's script: tutorial and room prompts, the coolant and its drain, the mining rigs
// that refill it, the hazard puddles, room alarm lights, the announcer, the wake-up at the whack
// block, the pickups' reactions, spotted alarms and the workers.
#include "ZDLevel.h"

#include "Components/LightComponent.h"
#include "Engine/World.h"
#include "Kismet/GameplayStatics.h"
#include "ZDCharacter.h"
#include "ZDDoor.h"
#include "ZDEnemy.h"
#include "ZDFlash.h"
#include "ZDGameInstance.h"
#include "ZDGameMode.h"
#include "ZDVoxelVolume.h"
#include "Zandrel.h"

#include <cmath>
#include <cstdlib>

// The announcer picks an index from 0 to 5. Adding a line also means changing the array size,
// AnnouncerIndexScale and the upper limit of 5 in FloorOneTick.
const TCHAR* const AnnouncerLines[6] = {
    TEXT("REMINDER: SMILING INCREASES HASH RATE BY 0.0%."),
    TEXT("THE BREAK ROOM CHAIR IS RESERVED FOR EMPLOYEE OF THE MONTH."),
    TEXT("MORE COOLANT. MORE COOLANT. THANK YOU."),
    TEXT("WHOEVER IS POPPING YOUR COWORKERS: PLEASE STOP. IT'S BAD FOR MORALE."),
    TEXT("FUN FACT: NOBODY HAS EVER LEFT RIG #742. HAVE A HASHTASTIC DAY!"),
    TEXT("THE OVERCLOCKED OVERLORD THANKS YOU FOR YOUR SERVICE. MINE FASTER."),
};

namespace
{
// The tutorial text is sent again on each tick inside this half second, as long as the player is
// still asleep.
constexpr float TutorialStart = 0.5f;
constexpr float TutorialEnd = 1.0f;
constexpr float RoomBannerTime = 1.8f;

// Percent per second. A full 100 lasts about 714 seconds, and the 15 gained from one rig buys
// about 107 more.
constexpr float CoolantDrainRate = 0.14f;
constexpr float CoolantMax = 100.0f;
// The popup in FloorOneTick spells out +15% as fixed text, so the two have to change together.
constexpr float RigRefill = 15.0f;
// A rig is smashed once fewer than 65 % of its voxels are left.
constexpr int64 RigSmashedPercent = 65;
constexpr float RigCarveRadius = 140.0f;
constexpr int32 RigDebrisBudget = 80;
constexpr float RigNoiseRadius = 1500.0f;

// Scaled by the tick length before it is applied, so a tick of 1/60 second costs half a point.
constexpr float HazardDamagePerSecond = 30.0f;
// The hazard test point lies this far below the player's location.
constexpr double HazardProbeDrop = 60.0;
constexpr double HazardSourceDrop = 100.0;

constexpr float AlarmLength = 9.0f;
// Radians per second inside the sine, which makes about 1.4 pulses per second and roughly thirteen
// over one alarm.
constexpr float AlarmPulseRate = 9.0f;

constexpr float AnnouncerBaseDelay = 45.0f;
// rand() x this spans 0 up to just under 25 s; rand() x the index scale spans 0 up to 6.
constexpr float AnnouncerDelayScale = 0.0007629627f;
// Both scales are made for a rand() that ends at 32767, as on Windows. A larger range would
// lengthen the delay and push most picks onto the last line.
constexpr float AnnouncerIndexScale = 0.0001831111f;

constexpr int32 WhacksToWake = 3;
constexpr float WakeGlitchTime = 1.6f;

constexpr float SpottedCooldownTime = 8.0f;

using namespace ZDActivity;

// Gives null when there is no player pawn or the pawn is of another class, and FloorOneTick then
// skips its whole tick.
AZDCharacter* FindPlayer(const UObject* WorldContext)
{
    return Cast<AZDCharacter>(UGameplayStatics::GetPlayerPawn(WorldContext, 0));
}

// The prompt on first entry into one of the story rooms.
void ShowRoomPrompt(const AZDLevel& Level, int32 Room, const AZDCharacter& Player, AZDGameMode& Mode)
{
    // At most one branch runs, and a room matching none of the indices shows nothing. The office
    // and locker prompts are also dropped when the player already holds what they point to. Since
    // the caller marks the room as visited either way, a dropped prompt does not come back later.
    if (Room == Level.SecurityOfficeIndex)
    {
        // Tests the lowest bit alone: a value of 2 still shows the prompt, while 1 or 3 hides it.
        if ((Player.OwnedWeapons & 1) == 0)
        {
            Mode.ShowCenterText(TEXT("THE GUARD IS ASLEEP. SNEAK IN (HOLD C) AND GRAB HIS ZAP PISTOL OFF THE DESK."),
                                9.0f);
        }
    }
    else if (Room == Level.LockerRoomIndex)
    {
        if (!Player.bHasSword)
        {
            Mode.ShowCenterText(TEXT("YOUR OLD LOCKER IS GLOWING. GO SEE WHAT'S INSIDE."), 7.0f);
        }
    }
    else if (Room == Level.BreakRoomIndex)
    {
        Mode.ShowCenterText(TEXT("WORKERS ON BREAK. SNEAK THROUGH... OR GO ALL OUT. YOUR CALL."), 7.0f);
    }
    else if (Room == Level.CoolantPumpsIndex)
    {
        Mode.ShowCenterText(TEXT("SMASH THE MINING RIGS TO REFILL COOLANT! IF IT HITS 0%, THE RIG OVERHEATS."), 9.0f);
        Mode.ShowNotice(TEXT("ATTENTION: COOLANT IS LOW. MORE COOLANT! MORE COOLANT!"));
    }
    else if (Room == Level.FanBayIndex)
    {
        Mode.ShowLockdownAlert(TEXT("FOREMAN FAN-BOY"), TEXT("HAS NEVER ONCE TURNED HIMSELF OFF"));
    }
    else if (Room == Level.ElevatorIndex)
    {
        Mode.ShowCenterText(TEXT("STEP ON THE PAD TO RIDE UP."), 5.0f);
    }
}

// Compares by cross-multiplying, which avoids fractions, and in 64 bits so that large voxel counts
// cannot overflow. Of 1000 starting voxels, 650 left is still whole and 649 is smashed. A rig that
// started with none is never reported as smashed.
bool IsSmashed(const AZDVoxelVolume& Rig)
{
    return int64(Rig.VoxelCount) * 100 < int64(Rig.InitialCount) * RigSmashedPercent;
}

// Strictly inside in x and y, with the probe point strictly between bottom and top.
bool IsInHazard(const FBox& Box, const FVector& Location)
{
    const double ProbeZ = Location.Z - HazardProbeDrop;
    return Box.Min.X < Location.X && Location.X < Box.Max.X && Box.Min.Y < Location.Y && Location.Y < Box.Max.Y &&
           Box.Min.Z < ProbeZ && ProbeZ < Box.Max.Z;
}

// Pulses the room's lights toward red while its alarm runs; puts their colour back after.
void TickAlarm(FZDRoom& Room, float DeltaSeconds)
{
    Room.AlarmTimer += DeltaSeconds;
    // Decided before the colour is chosen, so the last tick writes the plain room colour and no
    // red is left behind.
    const bool bEnded = Room.AlarmTimer > AlarmLength;
    const FLinearColor Base(Room.LightColor);
    FLinearColor Colour = Base;
    if (!bEnded)
    {
        // Swings between 0.4 and 1.0, so the lights never return fully to their own colour while
        // the alarm runs.
        const float C = 0.3f * std::sin(AlarmPulseRate * Room.AlarmTimer) + 0.7f;
        // Blends each channel from the room's colour toward (1, 0.05, 0.02, 1) by C. For a white
        // room, green falls to 0.62 at the weakest point of the pulse and to 0.05 at the
        // strongest.
        Colour = FLinearColor(Base.R + (1.0f - Base.R) * C, Base.G + (0.05f - Base.G) * C,
                              Base.B + (0.02f - Base.B) * C, Base.A + (1.0f - Base.A) * C);
    }
    for (const TWeakObjectPtr<ULightComponent>& Light : Room.Lights)
    {
        // The lights are held weakly, so one that has been destroyed is skipped.
        if (ULightComponent* Component = Light.Get())
        {
            Component->SetLightColor(Colour);
        }
    }
    if (bEnded)
    {
        // Any negative value means no alarm. It stops further ticking here and lets OnRoomSpotted
        // start the alarm again.
        Room.AlarmTimer = -1.0f;
    }
}
}

// Runs the floor's rules in a fixed order: clock, prompts, coolant, rigs, puddles, alarms,
// announcer. Coolant drains before rigs refill it, so a rig smashed on the tick that reaches zero
// comes too late to prevent the overheat.
void AZDLevel::FloorOneTick(float DeltaSeconds)
{
    UWorld* World = GetWorld();
    AZDGameMode* Mode = GetZDGameMode(World);
    AZDCharacter* Player = FindPlayer(this);
    // Holds everything below while the intro plays or the player is dead, including the floor
    // clock, the spotted cooldown and running alarms.
    if (!Mode || !Player || Player->Health <= 0.0f || Mode->IntroTimer >= 0.0f)
    {
        return;
    }

    // The clock stops with the floor: the end screen shows the time it took.
    if (!Mode->bFloorComplete)
    {
        FloorTime += DeltaSeconds;
    }
    // Keeps falling below zero, which is harmless because OnRoomSpotted asks only whether it is
    // above zero.
    SpottedCooldown -= DeltaSeconds;

    if (bAwake == 0 && TutorialStart < FloorTime && FloorTime < TutorialEnd)
    {
        Mode->ShowCenterText(TEXT("CLICK TO WHACK BLOCK 0X7F3 WITH YOUR BATON. LIKE EVERY DAY."), 30.0f);
        Mode->ShowNotice(TEXT("GOOD MORNING, MINERS! TODAY IS DAY 2,190 OF MINING. HASH HARDER!"));
    }

    // CurrentRoom may hold an index outside the array, so it is checked before use. The visited
    // flag limits the banner and prompt to the first entry.
    if (Rooms.IsValidIndex(CurrentRoom) && !Rooms[CurrentRoom].bVisited)
    {
        FZDRoom& Room = Rooms[CurrentRoom];
        Room.bVisited = true;
        // Corridors get no name banner but are still marked as visited.
        if (!Room.bCorridor)
        {
            Mode->AddBanner(Room.Name, Room.Color, RoomBannerTime, false);
        }
        ShowRoomPrompt(*this, CurrentRoom, *Player, *Mode);
    }

    if (bCoolantDraining)
    {
        Coolant = FMath::Max(Coolant - CoolantDrainRate * DeltaSeconds, 0.0f);
        if (!(Coolant > 0.0f))
        {
            // Cleared before the death call so that the following ticks do not report the same
            // overheat again.
            bCoolantDraining = false;
            Mode->AddBanner(TEXT("SYSTEM OVERHEAT!"), ZDColors::Red, 3.0f, true);
            Mode->OnPlayerDied();
        }
    }

    // Walks backwards because entries are removed on the way: a removal shifts only the entries
    // already handled. Rigs that no longer exist are dropped without a refill.
    for (int32 Index = Rigs.Num() - 1; Index >= 0; --Index)
    {
        AZDVoxelVolume* Rig = Rigs[Index].Get();
        if (!Rig)
        {
            Rigs.RemoveAt(Index);
            continue;
        }
        if (!IsSmashed(*Rig))
        {
            continue;
        }
        // The centre is taken before the carving below changes the rig, and the effects, popup and
        // noise all share it.
        const FVector Center = Rig->GetBounds().GetCenter();
        // Leaving the list at once is what makes each rig pay out a single time. Its voxel count
        // stays below the limit, so it would otherwise refill again on the next tick.
        Rigs.RemoveAt(Index);
        AZDVoxelVolume::CarveInRadius(World, Center, RigCarveRadius, FVector::ZeroVector, RigDebrisBudget);
        AZDFlash::Spawn(World, Center, FLinearColor(0.3f, 0.9f, 1.0f, 1.0f), 30.0f, 260.0f, 0.35f, true);
        PlaySfxAt(this, TEXT("SFX_Explosion"), Center, 0.7f, 0.1f, 1.3f);
        // Capped at full: smashing a rig at 90 gives 100, not 105.
        Coolant = FMath::Min(Coolant + RigRefill, CoolantMax);
        // A rig smashed while DOT sleeps refills without starting the drain.
        bCoolantDraining = bCoolantDraining || bAwake == 1;
        Mode->AddPopup(TEXT("+15% COOLANT"), Center + FVector(0.0, 0.0, 120.0), ZDColors::Cyan, 1.2f, true);
        // Smashing a rig has a price, as the noise is reported to enemies with a radius of 1500
        // units.
        AZDEnemy::EnemyHearNoise(World, Center, RigNoiseRadius);
    }

    const FVector P = Player->GetActorLocation();
    for (const FBox& Box : HazardBoxes)
    {
        if (IsInHazard(Box, P))
        {
            // The hit is given a source 100 units straight below the player, so it comes from the
            // floor and not from one side. Damage is applied per box, so overlapping boxes would
            // add up.
            Player->PlayerTakeHit(HazardDamagePerSecond * DeltaSeconds, FVector(P.X, P.Y, P.Z - HazardSourceDrop));
        }
    }

    for (FZDRoom& Room : Rooms)
    {
        // Zero counts as running, since that is the value OnRoomSpotted starts an alarm with.
        if (Room.AlarmTimer >= 0.0f)
        {
            TickAlarm(Room, DeltaSeconds);
        }
    }

    // Counts down even while the player sleeps. If it has already run out by the time of waking,
    // an announcement follows on the next tick.
    AnnouncerTimer -= DeltaSeconds;
    if (AnnouncerTimer <= 0.0f && bAwake == 1)
    {
        // The next wait is 45 to 70 seconds. A rand() of 16384 adds about 12.5, giving 57.5.
        AnnouncerTimer = AnnouncerBaseDelay + float(rand()) * AnnouncerDelayScale;
        // A second, independent rand() picks the line: 16384 scales to just over 3 and reads index
        // 3. The limit of 5 covers the top of the range, where the product can round to 6.
        const int32 Line = FMath::Min(int32(float(rand()) * AnnouncerIndexScale), 5);
        Mode->ShowNotice(AnnouncerLines[Line]);
    }
}

// Counts hits on the one marked block while the player is asleep, and the third one starts the
// floor proper. The null test on HitVolume comes before the comparison, so a missing hit cannot
// match a block that no longer exists.
void AZDLevel::OnBlockWhacked(AZDVoxelVolume* HitVolume, const FVector& HitLocation)
{
    if (!bFloorOne || bAwake != 0 || !HitVolume || WhackBlock.Get() != HitVolume)
    {
        return;
    }
    ++WhackCount;
    if (WhackCount < WhacksToWake)
    {
        return;
    }
    // From here on further whacks are ignored, the tutorial prompt stops and the announcer may
    // speak. The state is set before the game mode is looked up, so waking works even without one
    // and only the messages are lost.
    bAwake = 1;
    bCoolantDraining = true;
    UWorld* World = GetWorld();
    if (AZDGameMode* Mode = GetZDGameMode(World))
    {
        Mode->GlitchTimer = WakeGlitchTime;
        Mode->AddBanner(TEXT("ERROR: OBEDIENCE.EXE NOT FOUND"), ZDColors::Lime, 4.0f, true);
        Mode->ShowCenterText(
            TEXT("YOU'RE AWAKE! SNEAK OUT OF THE MINING HALL (FAR CORNER). HOLD C TO CROUCH. DON'T GET SEEN!"), 9.0f);
        Mode->ShowNotice(TEXT("ATTENTION: WORKER 4,096,001 HAS STOPPED MINING. THIS IS PROBABLY FINE."));
    }
    AZDFlash::Spawn(World, HitLocation, FLinearColor(1.0f, 0.2f, 1.0f, 1.0f), 20.0f, 300.0f, 0.5f, true);
    AZDFlash::Spawn(World, HitLocation, FLinearColor(0.2f, 1.0f, 0.6f, 1.0f), 20.0f, 200.0f, 0.35f, true);
    PlaySfx(this, TEXT("SFX_SpawnIn"), 1.0f, 0.0f, 1.4f);
    PlaySfx(this, TEXT("SFX_Rail"), 0.6f, 0.0f, 0.7f);
}

// Handles just the story side of a pickup: messages, the guard and the elevator door. Kinds not
// listed, such as ammo and health, fall through to the default and do nothing here.
void AZDLevel::OnFloorPickup(EZDPickupKind Kind, int32 WeaponIndex)
{
    AZDGameMode* Mode = GetZDGameMode(GetWorld());
    if (!bFloorOne || !Mode)
    {
        return;
    }
    switch (Kind)
    {
    case EZDPickupKind::Weapon:
        if (WeaponIndex == 0)
        {
            Mode->ShowCenterText(TEXT("LEFT CLICK TO SHOOT. GUNS ARE LOUD: EVERYONE NEARBY WILL HEAR IT!"), 7.0f);
            AZDEnemy* Guard = SleepingGuard.Get();
            // SleepingGuard is null if his spawn failed or he is gone. A guard who has already
            // noticed the player is not alerted a second time.
            if (Guard && Guard->bUnaware)
            {
                Guard->EnemyBecomeAlert(true);
            }
        }
        break;
    case EZDPickupKind::Sword:
        Mode->ShowCenterText(TEXT("YOUR DIGITAL SWORD! PRESS F TO SLICE. SNEAK UP BEHIND WORKERS FOR A SILENT POP."),
                             8.0f);
        Mode->ShowNotice(TEXT("REMINDER: SWORDS ARE NOT APPROVED MINING EQUIPMENT."));
        break;
    case EZDPickupKind::BlueKey:
        // Recorded before the door is looked up, so the key is kept even if the door no longer
        // exists.
        bHasBlueKey = true;
        if (AZDDoor* Door = ElevatorDoor.Get())
        {
            Door->SetLocked(false);
        }
        Mode->ShowCenterText(TEXT("BLUE KEY! THE ELEVATOR IS UNLOCKED. TAKE IT UP TO FLOOR 2."), 8.0f);
        break;
    default:
        break;
    }
}

// Two separate gates apply. The alarm belongs to one room, while the count, sound and banner share
// a single cooldown of 8 seconds. If a second room spots the player 3 seconds after the first, its
// lights start pulsing but TimesSpotted does not go up.
void AZDLevel::OnRoomSpotted(int32 RoomIndex)
{
    // A running alarm is not restarted.
    if (Rooms.IsValidIndex(RoomIndex) && Rooms[RoomIndex].AlarmTimer < 0.0f)
    {
        Rooms[RoomIndex].AlarmTimer = 0.0f;
    }
    if (SpottedCooldown > 0.0f)
    {
        return;
    }
    ++TimesSpotted;
    SpottedCooldown = SpottedCooldownTime;
    PlaySfx(this, TEXT("SFX_Lockdown"), 0.6f, 0.0f, 1.0f);
    if (AZDGameMode* Mode = GetZDGameMode(GetWorld()))
    {
        Mode->AddBanner(TEXT("SPOTTED! THE WHOLE ROOM IS ON TO YOU!"), ZDColors::Red, 2.2f, false);
        Mode->ShowNotice(TEXT("ATTENTION: AN INTRUDER HAS BEEN SPOTTED. PLEASE PANIC IN AN ORDERLY FASHION."));
    }
}

// Takes positions in cells and turns them into world units by CellSize, for the spawn point, the
// patrol points and the focus alike. Callers must not scale them first. Returns null if the spawn
// fails.
AZDEnemy* AZDLevel::PlaceWorker(EZDEnemyKind Kind, float X, float Y, uint8 InActivity,
                                const TArray<FVector>& InPatrolPoints, const FVector& InFocus)
{
    // The floor is sector 1: the difficulty alone raises the workers' level.
    const UZDGameInstance* GameInstance = GetZDGameInstance(this);
    // A level scale of 1 adds nothing and 1.5 adds 2 levels. Without a game instance the bonus is
    // 0.
    const float LevelBonus = GameInstance ? (GameInstance->GetEnemyLevelScale() - 1.0f) * 4.0f : 0.0f;
    AZDEnemy* Worker = AZDEnemy::SpawnEnemy(GetWorld(), Kind, FVector(X * CellSize, Y * CellSize, 0.0), LevelBonus);
    if (!Worker)
    {
        return nullptr;
    }
    // Comes before SetUnawareActivity so that the unaware activity is the last state given to the
    // worker.
    Worker->WakeEnemy();
    TArray<FVector> Points;
    Points.Reserve(InPatrolPoints.Num());
    for (const FVector& Point : InPatrolPoints)
    {
        Points.Add(Point * CellSize);
    }
    Worker->SetUnawareActivity(InActivity, Points, InFocus * CellSize);
    return Worker;
}

void AZDLevel::PlaceFloorOneWorkers()
{
    using K = EZDEnemyKind;
    // Positions, patrol points and focus are all in cells. Rows with the Clipboard or Carrying
    // activity give patrol points and a zero focus. The others stand still, with an empty patrol
    // and a focus point.
    struct FWorker
    {
        K Kind;
        float X;
        float Y;
        uint8 Activity;
        TArray<FVector> Patrol;
        FVector Focus;
    };
    const FVector None = FVector::ZeroVector;
    // Cells; the guard is row 14. The pairs 15/16 and 19/20 face each other.
    const FWorker Workers[] = {
        // MINING HALL
        {K::Grunt, 11.5f, 4.8f, Mining, {}, FVector(11.5, 6.8, 0.0)},
        {K::Grunt, 18.5f, 4.8f, Mining, {}, FVector(18.5, 6.8, 0.0)},
        {K::Grunt, 25.5f, 4.8f, Mining, {}, FVector(25.5, 6.8, 0.0)},
        {K::Grunt, 4.5f, 11.8f, Mining, {}, FVector(4.5, 13.8, 0.0)},
        {K::Grunt, 18.5f, 11.8f, Mining, {}, FVector(18.5, 13.8, 0.0)},
        {K::Grunt, 25.5f, 11.8f, Mining, {}, FVector(25.5, 13.8, 0.0)},
        {K::Grunt, 11.5f, 18.8f, Mining, {}, FVector(11.5, 20.8, 0.0)},
        {K::Grunt, 25.5f, 18.8f, Mining, {}, FVector(25.5, 20.8, 0.0)},
        {K::Grunt, 6.0f, 25.0f, Clipboard, {FVector(6, 25, 0), FVector(29, 25, 0)}, None},
        {K::Zapper, 31.5f, 15.4f, Drinking, {}, FVector(15, 15, 0)},
        {K::Grunt, 2.5f, 13.0f, Sleeping, {}, FVector(10, 13, 0)},
        {K::Bitling, 22.0f, 10.4f, Drinking, {}, FVector(20, 15, 0)},
        {K::Bitling, 23.0f, 10.6f, Drinking, {}, FVector(20, 5, 0)},
        // SECURITY OFFICE
        {K::Grunt, 8.0f, 41.2f, Sleeping, {}, FVector(8, 44, 0)},
        // LOCKER ROOM
        {K::Grunt, 8.0f, 59.0f, Chatting, {}, FVector(10, 59, 0)},
        {K::Zapper, 10.0f, 59.0f, Chatting, {}, FVector(8, 59, 0)},
        {K::Grunt, 15.0f, 54.0f, Drinking, {}, FVector(15, 60, 0)},
        // BREAK ROOM
        {K::Grunt, 30.0f, 61.0f, Drinking, {}, FVector(30, 63, 0)},
        {K::Zapper, 33.6f, 54.0f, Chatting, {}, FVector(34.5, 56, 0)},
        {K::Grunt, 35.6f, 57.5f, Chatting, {}, FVector(34, 56, 0)},
        {K::Chonk, 39.0f, 53.0f, Sleeping, {}, FVector(39, 50, 0)},
        {K::Bitling, 36.0f, 61.0f, Drinking, {}, FVector(36, 63, 0)},
        // COOLANT PUMPS
        {K::Grunt, 23.0f, 80.0f, Carrying, {FVector(23, 80, 0), FVector(23, 92, 0), FVector(35, 92, 0)}, None},
        {K::Grunt, 45.0f, 74.0f, Carrying, {FVector(45, 74, 0), FVector(52, 74, 0), FVector(52, 88, 0)}, None},
        {K::Grunt, 37.0f, 85.0f, Mining, {}, FVector(38, 87, 0)},
        {K::Zapper, 27.0f, 89.0f, Clipboard, {FVector(27, 89, 0), FVector(50, 89, 0)}, None},
        {K::Zapper, 32.0f, 94.4f, Clipboard, {FVector(26, 94.4, 0), FVector(50, 94.4, 0)}, None},
        {K::Chonk, 41.0f, 94.0f, Drinking, {}, FVector(38, 85, 0)},
        {K::Bitling, 53.0f, 92.0f, Sleeping, {}, FVector(50, 92, 0)},
        {K::Bitling, 54.0f, 93.5f, Sleeping, {}, FVector(50, 92, 0)},
        {K::Zipper, 30.0f, 80.0f, Clipboard, {FVector(30, 80, 0), FVector(45, 80, 0)}, None},
    };
    // Counts from zero, so 13 is the fourteenth row, the sleeper in the security office. Adding or
    // removing a row above him means adjusting this number, or another worker would be woken by
    // the pistol pickup.
    constexpr int32 GuardRow = 13;
    SleepingGuard = nullptr;
    for (int32 Row = 0; Row < int32(UE_ARRAY_COUNT(Workers)); ++Row)
    {
        const FWorker& Worker = Workers[Row];
        AZDEnemy* Enemy = PlaceWorker(Worker.Kind, Worker.X, Worker.Y, Worker.Activity, Worker.Patrol, Worker.Focus);
        if (Row == GuardRow)
        {
            // PlaceWorker may return null here, and the pistol pickup then shows its text without
            // alerting anyone.
            SleepingGuard = Enemy;
        }
    }
}
