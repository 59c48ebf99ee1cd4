/*
 * Runs one level from its construction to the reload that ends it, including score, on-screen
 * messages, menus, console and intro. Levels end by opening the same map again, so whatever must
 * survive is put into the game instance first and picked up by InitGame. Tick drives the rest with
 * timers on real frame time: the intro, death and clear timers and the look-shot index are off
 * while negative. A death and a clear exclude each other, so just one of them decides the reload.
 */
#include "ZDGameMode.h"

#include "Camera/CameraActor.h"
#include "Components/AudioComponent.h"
#include "Containers/Ticker.h"
#include "Engine/GameViewportClient.h"
#include "Engine/PostProcessVolume.h"
#include "Engine/World.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerStart.h"
#include "HAL/PlatformTime.h"
#include "Kismet/GameplayStatics.h"
#include "Kismet/KismetSystemLibrary.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "TimerManager.h"
#include "UnrealClient.h"
#include "Zandrel.h"
#include "ZDCharacter.h"
#include "ZDConsole.h"
#include "ZDDebrisSystem.h"
#include "ZDGameInstance.h"
#include "ZDHUD.h"
#include "ZDLevel.h"
#include "ZDMenu.h"

namespace
{
constexpr int32 MaxPopups = 24;
constexpr float PopupLifetime = 1.3f;
constexpr float PopupRiseSpeed = 90.0f;
// Each scoring pop restarts this window; once it runs out, the next pop counts as the first again.
constexpr float ComboWindow = 2.5f;
constexpr int32 MaxComboMultiplier = 8;
constexpr float HitStopDilation = 0.05f;
constexpr float DeathReloadDelay = 3.0f;
constexpr float SectorClearReloadDelay = 4.0f;
constexpr float FloorCompleteDelay = 8.0f;
constexpr float ClickNewGameDelay = 4.0f;
constexpr float IntroHoldTime = 10.0f;
// Ten seconds of still camera, then ten of flight. TickIntro's factor 0.1 is one over the
// difference from IntroHoldTime, so the three must change together.
constexpr float IntroLength = 20.0f;
// Higher than the console's order, so an open menu covers it.
constexpr int32 MenuZOrder = 100;
constexpr int32 ConsoleZOrder = 90;

const TCHAR* const FloorOneBanner = TEXT("FLOOR 1: COOLING DECK");

const FVector IntroCameraStart(3200.0, 2500.0, 620.0);
const FVector IntroLookStart(1200.0, 800.0, 100.0);

// Indexed by min(combo, 7); combos below 2 show no banner.
const TCHAR* const ComboWords[] = {
    TEXT(""), TEXT(""), TEXT("DOUBLE POP!"), TEXT("TRIPLE POP!"), TEXT("QUAD POP!"), TEXT("MEGA POP!"), TEXT("ULTRA POP!"),
    TEXT("POPTASTIC!!"),
};

const TCHAR* const PreloadedSounds[] = {
    TEXT("SFX_Pulse"),     TEXT("SFX_Pop"),     TEXT("SFX_Shotgun"), TEXT("SFX_Rail"),    TEXT("SFX_Rocket"),
    TEXT("SFX_Explosion"), TEXT("SFX_Crumble"), TEXT("SFX_Boing"),   TEXT("SFX_SpawnIn"),
};

// The automatic new game fires once per process: a later return to the title stays there.
bool GClickNewGameArmed = false;

// Looks for a bare switch on the command line, given without its dash here.
bool HasSwitch(const TCHAR* Switch)
{
    return FParse::Param(FCommandLine::Get(), Switch);
}
}

AZDGameMode::AZDGameMode()
{
    PrimaryActorTick.bCanEverTick = true;
    // Tick must run in a pause so that a hit-stop can still end; it returns early for everything
    // else.
    PrimaryActorTick.bTickEvenWhenPaused = true;
    DefaultPawnClass = AZDCharacter::StaticClass();
    HUDClass = AZDHUD::StaticClass();
}

AZDGameMode::~AZDGameMode() = default;

// Runs before the level is built, so these flags can decide what BuildLevel makes and what
// BeginPlay shows.
void AZDGameMode::InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage)
{
    Super::InitGame(MapName, Options, ErrorMessage);

    if (const UZDGameInstance* GameInstance = GetZDGameInstance(this))
    {
        Sector = GameInstance->Sector;
        Score = GameInstance->Score;
        // The title is skipped when a reload asks to play at once, or for the unattended test
        // switches.
        bTitleMenu = !(GameInstance->bResume || HasSwitch(TEXT("autotest")) || HasSwitch(TEXT("looktest")) ||
                       HasSwitch(TEXT("lookshots")));
    }
    bLookTest = HasSwitch(TEXT("looktest"));
    // The look test has its own layout, so it is never treated as floor one, even though its
    // sector may be 1.
    bFloorOne = !bLookTest && Sector == 1;
    if (HasSwitch(TEXT("lookshots")))
    {
        // Any index from 0 up switches TickLookShots on.
        LookShotIndex = 0;
    }
}

// Called both from the choice of the player start and from BeginPlay; whichever comes first
// builds, and the Level check makes the other call do nothing.
void AZDGameMode::BuildLevel()
{
    UWorld* World = GetWorld();
    if (Level || !World)
    {
        return;
    }
    Level = World->SpawnActor<AZDLevel>(FVector::ZeroVector, FRotator::ZeroRotator);
    if (!Level)
    {
        return;
    }
    if (bLookTest)
    {
        Level->BuildLookTest();
    }
    else if (bFloorOne)
    {
        Level->BuildFloorOne();
    }
    else
    {
        Level->BuildSector(Sector);
    }
}

// The start point is known only after the level exists, so it is built here if needed. The start
// actor is kept, and later calls return the same one. A yaw of 90 faces along positive Y.
AActor* AZDGameMode::ChoosePlayerStart_Implementation(AController* Player)
{
    if (Start)
    {
        return Start;
    }
    BuildLevel();
    UWorld* World = GetWorld();
    if (!World)
    {
        return nullptr;
    }
    FActorSpawnParameters Params;
    Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
    const FVector Location = Level ? Level->StartPoint : FVector::ZeroVector;
    Start = World->SpawnActor<APlayerStart>(Location, FRotator(0.0, 90.0, 0.0), Params);
    if (Start)
    {
        // The start is a mere marker, so its capsule should not block anything.
        Start->SetActorEnableCollision(false);
    }
    return Start;
}

void AZDGameMode::BeginPlay()
{
    Super::BeginPlay();

    BuildLevel();
    UWorld* World = GetWorld();
    if (!World)
    {
        return;
    }

    if (APostProcessVolume* PostProcess = World->SpawnActor<APostProcessVolume>(FVector::ZeroVector, FRotator::ZeroRotator))
    {
        // Unbound makes the settings apply everywhere, not just inside the volume.
        PostProcess->bUnbound = true;
        FPostProcessSettings& Look = PostProcess->Settings;
        // A post-process value counts only when its override flag is set, so each pair of lines
        // must stay together.
        Look.bOverride_BloomIntensity = true;
        Look.BloomIntensity = GSolidVoxelLook ? 0.5f : 1.8f;
        Look.bOverride_BloomThreshold = true;
        Look.BloomThreshold = 0.7f;
        Look.bOverride_SceneFringeIntensity = true;
        Look.SceneFringeIntensity = 0.8f;
        Look.bOverride_VignetteIntensity = true;
        Look.VignetteIntensity = 0.5f;
        Look.bOverride_AutoExposureMethod = true;
        // Manual exposure without the physical camera model keeps the brightness fixed; automatic
        // exposure would brighten dark rooms and dim glowing ones.
        Look.AutoExposureMethod = EAutoExposureMethod::AEM_Manual;
        Look.bOverride_AutoExposureBias = true;
        Look.AutoExposureBias = 0.0f;
        Look.bOverride_AutoExposureApplyPhysicalCameraExposure = true;
        Look.AutoExposureApplyPhysicalCameraExposure = false;
        Look.bOverride_MotionBlurAmount = true;
        Look.MotionBlurAmount = 0.0f;
    }

    AZDDebrisSystem::Get(World);

    if (USoundBase* MusicSound = LoadSound(TEXT("MUS_Loop")))
    {
        // The last argument turns off auto-destruction, so the component stays valid for Tick,
        // which sets its volume.
        Music = UGameplayStatics::SpawnSound2D(this, MusicSound, 0.5f, 1.0f, 0.0f, nullptr, false, false);
        if (Music)
        {
            // Keeps playing under the pause menu.
            Music->bIsUISound = true;
        }
    }
    for (const TCHAR* Name : PreloadedSounds)
    {
        LoadSound(Name);
    }

    const UZDGameInstance* GameInstance = GetZDGameInstance(this);
    if (bTitleMenu)
    {
        // The callbacks below can outlive this game mode if the level changes first, so they hold
        // it weakly and do nothing once it is gone.
        TWeakObjectPtr<AZDGameMode> WeakThis(this);
        GetWorldTimerManager().SetTimerForNextTick([WeakThis]
        {
            if (AZDGameMode* Mode = WeakThis.Get())
            {
                Mode->ShowMenu(true);
            }
        });
        if (HasSwitch(TEXT("clicknewgame")) && !GClickNewGameArmed)
        {
            GClickNewGameArmed = true;
            // The core ticker runs on real time, so the title menu's pause does not hold it.
            FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateLambda([WeakThis](float)
            {
                if (AZDGameMode* Mode = WeakThis.Get())
                {
                    Mode->NewGame();
                }
                // False removes the ticker after this one call.
                return false;
            }), ClickNewGameDelay);
        }
    }
    else if (bFloorOne && GameInstance && !GameInstance->bIntroSeen && !HasSwitch(TEXT("autotest")) &&
             !HasSwitch(TEXT("lookshots")))
    {
        // The floor banner is not shown in this branch; EndIntro adds it when the camera returns.
        StartIntro();
    }
    else if (bFloorOne)
    {
        AddBanner(FloorOneBanner, ZDColors::Cyan, 2.5f, true);
    }
    else
    {
        AddBanner(FString::Printf(TEXT("SECTOR %d"), Sector), ZDColors::Cyan, 2.5f, true);
    }
}

void AZDGameMode::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    UGameViewportClient* Viewport = GetWorld() ? GetWorld()->GetGameViewport() : nullptr;
    if (Viewport)
    {
        // The viewport outlives the level, so a widget left in it would stay on screen with a game
        // mode that no longer exists.
        if (Menu.IsValid())
        {
            Viewport->RemoveViewportWidgetContent(Menu.ToSharedRef());
        }
        if (Console.IsValid())
        {
            Viewport->RemoveViewportWidgetContent(Console.ToSharedRef());
        }
    }
    Menu.Reset();
    Console.Reset();
    // No hit-stop or slow motion leaks into the next level.
    UGameplayStatics::SetGlobalTimeDilation(this, 1.0f);
    Super::EndPlay(EndPlayReason);
}

void AZDGameMode::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);

    // Real frame time: hit-stop and slow motion never slow the game mode's timers.
    const float Dt = float(FApp::GetDeltaTime());

    // Comes before the pause check and compares wall-clock time, so neither a pause nor the slowed
    // game time can stretch a hit-stop.
    if (HitStopUntil > 0.0 && FPlatformTime::Seconds() >= HitStopUntil)
    {
        HitStopUntil = 0.0;
        UGameplayStatics::SetGlobalTimeDilation(this, 1.0f);
    }
    // Everything below stands still in a pause, including the death and clear countdowns.
    if (UGameplayStatics::IsGamePaused(this))
    {
        return;
    }

    if (LookShotIndex >= 0)
    {
        TickLookShots(Dt);
    }

    // Walks backwards because RemoveAt shifts later entries down, and a forward loop would skip
    // one. The reference is not used after the removal.
    for (int32 Index = Popups.Num() - 1; Index >= 0; --Index)
    {
        FZDPopup& Popup = Popups[Index];
        Popup.Age += Dt;
        Popup.Location.Z += PopupRiseSpeed * Dt;
        if (Popup.Age > PopupLifetime)
        {
            Popups.RemoveAt(Index);
        }
    }
    for (int32 Index = Banners.Num() - 1; Index >= 0; --Index)
    {
        FZDBanner& Banner = Banners[Index];
        Banner.Age += Dt;
        if (Banner.Age > Banner.Duration)
        {
            Banners.RemoveAt(Index);
        }
    }

    ComboTimer = FMath::Max(ComboTimer - Dt, 0.0f);
    NoticeAge += Dt;
    CenterTextAge += Dt;
    LockdownAge += Dt;
    GlitchTimer = FMath::Max(GlitchTimer - Dt, 0.0f);

    if (IntroTimer >= 0.0f)
    {
        TickIntro(Dt);
    }
    if (ComboTimer <= 0.0f)
    {
        Combo = 0;
    }

    if (Music)
    {
        const UZDGameInstance* GameInstance = GetZDGameInstance(this);
        const UZDSettingsSave* Settings = GameInstance ? GameInstance->Settings.Get() : nullptr;
        // Half volume is the base: with master at 1 and music at 0.6 the result is 0.3. It is
        // refreshed each unpaused tick, so a change made during a pause is heard once the game
        // goes on.
        Music->SetVolumeMultiplier(Settings ? 0.5f * Settings->MasterVolume * Settings->MusicVolume : 0.5f);
    }

    if (DeathTimer >= 0.0f)
    {
        DeathTimer += Dt;
        if (DeathTimer > DeathReloadDelay)
        {
            // Switched off before the reload, because opening a level takes effect later and
            // another tick would otherwise ask again.
            DeathTimer = -1.0f;
            if (UZDGameInstance* GameInstance = GetZDGameInstance(this))
            {
                // OnPlayerDied does not store what the dead player carried, so the level restarts
                // from the state the game instance already held, with health raised to at least
                // 100.
                GameInstance->Health = FMath::Max(GameInstance->Health, 100.0f);
            }
            ReloadLevel();
        }
    }

    if (ClearTimer >= 0.0f)
    {
        ClearTimer += Dt;
        // Finishing floor one waits longer and leads to the title; a normal sector leads to the
        // one OnSectorCleared has already put into the game instance.
        if (bFloorComplete)
        {
            if (ClearTimer > FloorCompleteDelay)
            {
                ClearTimer = -1.0f;
                if (HasSwitch(TEXT("autotest")))
                {
                    QuitGame();
                    return;
                }
                // The run is over: back to the title, as the pause menu's quit does.
                QuitToTitle();
            }
        }
        else if (ClearTimer > SectorClearReloadDelay)
        {
            ClearTimer = -1.0f;
            ReloadLevel();
        }
    }
}

// Creates the camera and starts the clock at once, but leaves the view switch to BeginIntroView on
// the next tick.
void AZDGameMode::StartIntro()
{
    UWorld* World = GetWorld();
    if (!World)
    {
        return;
    }
    IntroCamera = World->SpawnActor<ACameraActor>(IntroCameraStart, (IntroLookStart - IntroCameraStart).Rotation());
    IntroTimer = 0.0f;
    if (UZDGameInstance* GameInstance = GetZDGameInstance(this))
    {
        // Set at the start, so a skipped intro counts as seen and a reload after a death goes
        // straight to play.
        GameInstance->bIntroSeen = true;
    }
    GetWorldTimerManager().SetTimerForNextTick(this, &AZDGameMode::BeginIntroView);
}

void AZDGameMode::BeginIntroView()
{
    // An intro skipped before this first tick has already given the view and input back.
    if (IntroTimer < 0.0f || !IsValid(IntroCamera))
    {
        return;
    }
    if (APlayerController* Controller = GetFirstPlayer())
    {
        Controller->SetViewTarget(IntroCamera);
        // The controller counts these requests, so each one needs its matching release in
        // EndIntro.
        Controller->SetIgnoreMoveInput(true);
        Controller->SetIgnoreLookInput(true);
    }
}

void AZDGameMode::TickIntro(float Dt)
{
    IntroTimer += Dt;
    if (IntroCamera && IntroTimer > IntroHoldTime)
    {
        // T is 0 until the hold ends and 1 at twenty seconds: at 12.5 seconds it is 0.25.
        const float T = FMath::Clamp((IntroTimer - IntroHoldTime) * 0.1f, 0.0f, 1.0f);
        // Eases in and out: T 0.25 gives about 0.16, T 0.5 gives 0.5. The position follows S while
        // the look target follows T in a straight line, so the turn leads the movement at first.
        const float S = T * T * (3.0f - 2.0f * T);
        // The flight goes from (3200, 2500, 620) to (500, 150, 230). Its start repeats
        // IntroCameraStart, and the look target repeats IntroLookStart; if they differ, the camera
        // jumps when the hold ends.
        const FVector Position(3200.0f - 2700.0f * S, 2500.0f - 2350.0f * S, 620.0f - 390.0f * S);
        const FVector LookAt(1200.0f - 700.0f * T, 800.0f - 100.0f * T, 100.0f + 20.0f * T);
        IntroCamera->SetActorLocationAndRotation(Position, (LookAt - Position).Rotation());
    }
    if (IntroTimer > IntroLength)
    {
        EndIntro();
    }
}

// Shared ending of a full and a skipped intro.
void AZDGameMode::EndIntro()
{
    // Going negative stops TickIntro and also makes a BeginIntroView still waiting for its tick do
    // nothing.
    IntroTimer = -1.0f;
    if (APlayerController* Controller = GetFirstPlayer())
    {
        Controller->SetIgnoreMoveInput(false);
        Controller->SetIgnoreLookInput(false);
        Controller->SetViewTargetWithBlend(Controller->GetPawn(), 0.8f, VTBlend_Linear, 0.0f, false);
    }
    if (IntroCamera)
    {
        IntroCamera->Destroy();
        IntroCamera = nullptr;
    }
    AddBanner(FloorOneBanner, ZDColors::Cyan, 2.5f, true);
}

// Harmless at other times: with no intro running, no banner is added and no input is released.
void AZDGameMode::SkipIntro()
{
    if (IntroTimer >= 0.0f)
    {
        EndIntro();
    }
}

namespace
{
struct FLookShotPoint
{
    FVector Location;
    FRotator Rotation;
};

// Viewpoints for generated sectors and the look test; floor one has its own list below. The
// position in the list becomes the number in the screenshot's name.
const FLookShotPoint SectorLookShots[] = {
    {FVector(600, 120, 170), FRotator(-8, 90, 0)},    {FVector(150, 150, 200), FRotator(-12, 40, 0)},
    {FVector(1050, 200, 160), FRotator(-8, 130, 0)},  {FVector(600, 500, 120), FRotator(-5, 90, 0)},
    {FVector(200, 700, 180), FRotator(-15, -30, 0)},  {FVector(1000, 750, 220), FRotator(-15, -140, 0)},
};

const FLookShotPoint FloorOneLookShots[] = {
    {FVector(500, 300, 170), FRotator(-5, 55, 0)},      {FVector(3300, 2600, 450), FRotator(-20, -140, 0)},
    {FVector(1250, 3700, 170), FRotator(-8, 140, 0)},   {FVector(1650, 5300, 170), FRotator(-8, 150, 0)},
    {FVector(2750, 5150, 170), FRotator(-8, 45, 0)},    {FVector(2400, 9350, 560), FRotator(-20, -30, 0)},
    {FVector(5300, 7200, 170), FRotator(-8, 150, 0)},   {FVector(6700, 8400, 170), FRotator(-8, -150, 0)},
    {FVector(3800, 10500, 250), FRotator(-5, 90, 0)},   {FVector(3800, 13300, 170), FRotator(-5, 90, 0)},
    {FVector(1370, 2400, 300), FRotator(0, 90, 0)},     {FVector(2920, 5950, 250), FRotator(0, 90, 0)},
    {FVector(2800, 10800, 230), FRotator(0, -90, 0)},
};

// Seconds at a viewpoint before its shot, and before moving on.
constexpr float LookShotDelay = 1.8f;
constexpr float LookShotStay = 2.5f;
} // namespace

// Steps through the viewpoints, one screenshot each, then quits. The player serves as the camera:
// it is moved to the viewpoint again each tick, and the shot waits 1.8 seconds for the picture to
// settle.
void AZDGameMode::TickLookShots(float Dt)
{
    const FLookShotPoint* Points = bFloorOne ? FloorOneLookShots : SectorLookShots;
    const int32 NumPoints = bFloorOne ? int32(UE_ARRAY_COUNT(FloorOneLookShots)) : int32(UE_ARRAY_COUNT(SectorLookShots));
    bHudHidden = true;
    LookShotTimer += Dt;
    AZDCharacter* Player = GetPlayerCharacter();
    // The clock has already advanced, so time without a player still counts towards the first
    // viewpoint.
    if (!Player)
    {
        return;
    }
    Player->SetNoclip(true);
    Player->bInvisible = true;
    // The flag limits each viewpoint to one request, since the time condition stays true for the
    // remaining 0.7 seconds.
    if (LookShotTimer > LookShotDelay && !bLookShotTaken && LookShotIndex < NumPoints)
    {
        FScreenshotRequest::RequestScreenshot(FString::Printf(TEXT("look_%d.png"), LookShotIndex), false, false);
        bLookShotTaken = true;
    }
    if (LookShotTimer > LookShotStay)
    {
        ++LookShotIndex;
        LookShotTimer = 0.0f;
        bLookShotTaken = false;
        if (LookShotIndex >= NumPoints)
        {
            QuitGame();
            // Quitting may not be immediate, so the index goes negative to stop further rounds.
            LookShotIndex = -1;
        }
    }
    // After the last viewpoint the index is -1 here, and the clamp keeps this final pass inside
    // the table.
    const FLookShotPoint& Point = Points[FMath::Clamp(LookShotIndex, 0, NumPoints - 1)];
    Player->SetActorLocation(Point.Location);
    if (AController* Controller = Player->GetController())
    {
        Controller->SetControlRotation(Point.Rotation);
    }
}

namespace
{
const TCHAR* const BosunReply = TEXT("Bosun mode ON. You are now the boss of the bosses. Type 'help' for commands.");
const TCHAR* const HelpReply =
    TEXT("bosun, god, noclip, invisible, freecam, give all, heal, warp <room|next|boss|list>, sector <n>, killall, "
         "spawn <bitling|grunt|zapper|chonk|zipper|boss> [n], slowmo <0.1-2>, hud on|off, clear, close");
const TCHAR* const NoRoomReply = TEXT("No room like that. Try 'warp list'.");
constexpr float SlowmoDefault = 0.3f;
constexpr float SlowmoMin = 0.05f;
constexpr float SlowmoMax = 3.0f;
constexpr float ConsoleHealAmount = 1000.0f;
constexpr int32 MaxConsoleSector = 99;
// "warp " in front of a room name.
constexpr int32 WarpPrefixLength = 5;

bool IsWord(const FString& Word, const TCHAR* Name)
{
    return FCString::Stricmp(*Word, Name) == 0;
}

// Keeps the order of Level.Rooms, so a position in this list is also the room number used for
// warping.
TArray<FString> RoomNamesOf(const AZDLevel& Level)
{
    TArray<FString> Names;
    for (const FZDRoom& Room : Level.Rooms)
    {
        Names.Add(Room.Name);
    }
    return Names;
}

// Room index a "warp" argument names; -1 for none. The room count may be 0 (the look test).
int32 WarpTarget(const FString& Line, const FString& Arg, const TArray<FString>& RoomNames, int32 CurrentRoom)
{
    const int32 NumRooms = RoomNames.Num();
    if (IsWord(Arg, TEXT("boss")))
    {
        // The boss room is taken to be the last one. Without rooms this gives -1, the same as no
        // match.
        return NumRooms - 1;
    }
    if (IsWord(Arg, TEXT("next")))
    {
        // Wraps from the last room to the first. A current room of -1 counts as room 0, so "next"
        // then leads to room 1 if there are at least two.
        return NumRooms > 0 ? (FMath::Max(CurrentRoom, 0) + 1) % NumRooms : INDEX_NONE;
    }
    if (Arg.IsNumeric())
    {
        // Not checked against the room count; the caller does that before using the result.
        return FCString::Atoi(*Arg);
    }
    // A name may hold spaces, so it is taken from the line as typed rather than from the words.
    const FString Wanted = Line.TrimStartAndEnd().RightChop(WarpPrefixLength).TrimStartAndEnd().ToUpper();
    for (int32 Index = 0; Index < NumRooms; ++Index)
    {
        // Part of a name is enough, and the first room that contains it wins.
        if (RoomNames[Index].Find(Wanted, ESearchCase::IgnoreCase) != INDEX_NONE)
        {
            return Index;
        }
    }
    return INDEX_NONE;
}
}

// Without an argument the command toggles. With one, just "on" and "1" switch on; any other word
// switches off.
bool AZDGameMode::ParseOnOff(const TArray<FString>& Words, bool bCurrent)
{
    if (Words.Num() < 2)
    {
        return !bCurrent;
    }
    return IsWord(Words[1], TEXT("on")) || IsWord(Words[1], TEXT("1"));
}

// The order of the tests is the access rule: "bosun", "help" and "close" work at once, everything
// after the unlock check needs cheats, and everything after the player check also needs a pawn.
// The returned text is the console's reply, empty when there is nothing to say.
FString AZDGameMode::RunConsoleCommand(const FString& Line)
{
    TArray<FString> Words;
    Line.TrimStartAndEnd().ToLower().ParseIntoArrayWS(Words);
    if (Words.Num() == 0)
    {
        return FString();
    }
    const FString& Command = Words[0];
    UZDGameInstance* GameInstance = GetZDGameInstance(this);

    if (IsWord(Command, TEXT("bosun")))
    {
        if (GameInstance)
        {
            // Kept in the game instance, so cheats stay unlocked after a level reload.
            GameInstance->bCheatsUnlocked = true;
        }
        return BosunReply;
    }
    if (IsWord(Command, TEXT("help")))
    {
        return HelpReply;
    }
    if (IsWord(Command, TEXT("close")) || IsWord(Command, TEXT("exit")))
    {
        ToggleConsole();
        return FString();
    }
    if (!GameInstance || !GameInstance->bCheatsUnlocked)
    {
        return TEXT("Nice try! Type 'bosun' first.");
    }

    AZDCharacter* Player = GetPlayerCharacter();
    if (IsWord(Command, TEXT("sector")))
    {
        // Text that is not a number reads as 0 and is raised to sector 1; 500 is lowered to 99.
        // Without an argument the next sector is loaded.
        const int32 NewSector =
            Words.Num() > 1 ? FMath::Clamp(FCString::Atoi(*Words[1]), 1, MaxConsoleSector) : Sector + 1;
        GameInstance->Sector = NewSector;
        GameInstance->bResume = true;
        // Sector jumps also work without a pawn; there is then nothing carried to store.
        if (Player)
        {
            Player->StoreRunState();
        }
        ReloadLevel();
        return FString::Printf(TEXT("Loading sector %d..."), NewSector);
    }
    if (!Player)
    {
        return TEXT("No player right now.");
    }

    if (IsWord(Command, TEXT("god")))
    {
        Player->bGodMode = ParseOnOff(Words, Player->bGodMode);
        // The player's flag acts now; the copy in the game instance is the one that outlives the
        // pawn.
        GameInstance->bGodMode = Player->bGodMode;
        return Player->bGodMode ? TEXT("God mode ON. Nothing can hurt you.") : TEXT("God mode OFF.");
    }
    if (IsWord(Command, TEXT("noclip")) || IsWord(Command, TEXT("fly")))
    {
        Player->SetNoclip(ParseOnOff(Words, Player->bNoclip));
        return Player->bNoclip ? TEXT("Noclip ON. Fly with WASD, Space up, Ctrl down.") : TEXT("Noclip OFF.");
    }
    if (IsWord(Command, TEXT("invisible")) || IsWord(Command, TEXT("ghost")))
    {
        Player->bInvisible = ParseOnOff(Words, Player->bInvisible);
        GameInstance->bInvisible = Player->bInvisible;
        return Player->bInvisible ? TEXT("Invisible ON. Enemies can't see you.") : TEXT("Invisible OFF.");
    }
    if (IsWord(Command, TEXT("freecam")))
    {
        // Only this player's flags: the game instance keeps whatever god and invisible were.
        const bool bOn = ParseOnOff(Words, bHudHidden);
        Player->SetNoclip(bOn);
        Player->bInvisible = bOn;
        Player->bGodMode = bOn;
        Player->bWeaponsHidden = bOn;
        bHudHidden = bOn;
        return bOn ? TEXT("Freecam ON: flying, invisible, no HUD, no gun. Type 'freecam' again to return.")
                   : TEXT("Freecam OFF.");
    }
    if (IsWord(Command, TEXT("give")))
    {
        Player->GiveAllWeapons();
        return TEXT("Every gun, full ammo, full health. Go wild.");
    }
    if (IsWord(Command, TEXT("heal")))
    {
        Player->Heal(ConsoleHealAmount);
        return TEXT("Healed.");
    }
    if (IsWord(Command, TEXT("hud")))
    {
        // The flag means hidden, so "off" sets it, the reverse of what ParseOnOff would return.
        // Any other argument shows the HUD.
        bHudHidden = Words.Num() > 1 ? IsWord(Words[1], TEXT("off")) : !bHudHidden;
        Player->bWeaponsHidden = bHudHidden;
        return bHudHidden ? TEXT("HUD hidden.") : TEXT("HUD shown.");
    }
    if (IsWord(Command, TEXT("slowmo")) || IsWord(Command, TEXT("slomo")))
    {
        // The lower limit keeps time from stopping: "slowmo 0" gives 0.05.
        const float Factor =
            Words.Num() > 1 ? FMath::Clamp(FCString::Atof(*Words[1]), SlowmoMin, SlowmoMax) : SlowmoDefault;
        UGameplayStatics::SetGlobalTimeDilation(this, Factor);
        return FString::Printf(TEXT("Time speed x%.2f (slowmo 1 to reset)."), Factor);
    }
    if (IsWord(Command, TEXT("warp")))
    {
        if (!Level)
        {
            return TEXT("No level.");
        }
        // The names are copied once, so the list, the search and the reply all use the same
        // numbering.
        const TArray<FString> RoomNames = RoomNamesOf(*Level);
        if (Words.Num() < 2 || IsWord(Words[1], TEXT("list")))
        {
            FString Reply = TEXT("Rooms: ");
            for (int32 Index = 0; Index < RoomNames.Num(); ++Index)
            {
                Reply += FString::Printf(TEXT("%d=%s  "), Index, *RoomNames[Index]);
            }
            return Reply;
        }
        const int32 Target = WarpTarget(Line, Words[1], RoomNames, Level->CurrentRoom);
        // Catches the -1 of a failed search as well as typed numbers outside the list.
        if (!RoomNames.IsValidIndex(Target))
        {
            return NoRoomReply;
        }
        Player->TeleportToRoom(Target);
        return FString::Printf(TEXT("Warped to %s."), *RoomNames[Target]);
    }
    if (IsWord(Command, TEXT("killall")))
    {
        return ConsoleKillAll();
    }
    if (IsWord(Command, TEXT("spawn")))
    {
        return ConsoleSpawn(Words, *Player);
    }
    return FString::Printf(TEXT("Unknown command '%s'. Type 'help'."), *Command);
}

// Opens the current map by its own name without carrying over old options. The change happens
// after this call returns, so callers must have stored their state by then, and code after the
// call still runs.
void AZDGameMode::ReloadLevel()
{
    UGameplayStatics::OpenLevel(this, FName(*UGameplayStatics::GetCurrentLevelName(this, true)), true, TEXT(""));
}

// Null when there is no pawn or it is of another class, so callers have to test.
AZDCharacter* AZDGameMode::GetPlayerCharacter() const
{
    return Cast<AZDCharacter>(UGameplayStatics::GetPlayerPawn(this, 0));
}

APlayerController* AZDGameMode::GetFirstPlayer() const
{
    return UGameplayStatics::GetPlayerController(this, 0);
}

// Does nothing if a menu is already open, which also keeps the title menu from being replaced by a
// pause menu.
void AZDGameMode::ShowMenu(bool bTitle)
{
    UGameViewportClient* Viewport = GetWorld() ? GetWorld()->GetGameViewport() : nullptr;
    if (Menu.IsValid() || !Viewport)
    {
        return;
    }
    Menu = SNew(SZDMenu).GameMode(this).bTitleMode(bTitle);
    Viewport->AddViewportWidgetContent(Menu.ToSharedRef(), MenuZOrder);
    UGameplayStatics::SetGamePaused(this, true);
    if (APlayerController* Controller = GetFirstPlayer())
    {
        Controller->bShowMouseCursor = true;
        // Input goes to the interface alone, so keys pressed in the menu do not reach the player;
        // CloseMenu gives it back.
        Controller->SetInputMode(FInputModeUIOnly().SetLockMouseToViewportBehavior(EMouseLockMode::DoNotLock));
    }
    if (FSlateApplication::IsInitialized())
    {
        FSlateApplication::Get().SetKeyboardFocus(Menu, EFocusCause::SetDirectly);
    }
    PlaySfx(this, TEXT("SFX_WeaponSwap"), 0.5f, 0.0f, 0.8f);
}

// Also usable with no menu open: it still lifts the pause and returns input to the game, which
// NewGame and QuitToTitle rely on.
void AZDGameMode::CloseMenu()
{
    UGameViewportClient* Viewport = GetWorld() ? GetWorld()->GetGameViewport() : nullptr;
    if (Menu.IsValid() && Viewport)
    {
        Viewport->RemoveViewportWidgetContent(Menu.ToSharedRef());
    }
    Menu.Reset();
    UGameplayStatics::SetGamePaused(this, false);
    if (APlayerController* Controller = GetFirstPlayer())
    {
        Controller->bShowMouseCursor = false;
        Controller->SetInputMode(FInputModeGameOnly());
    }
    if (FSlateApplication::IsInitialized())
    {
        FSlateApplication::Get().SetAllUserFocusToGameViewport(EFocusCause::SetDirectly);
    }
}

void AZDGameMode::TogglePause()
{
    // A countdown to a reload must not be held up, so the pause key is ignored after a death or a
    // clear.
    if (DeathTimer >= 0.0f || ClearTimer >= 0.0f)
    {
        return;
    }
    if (!Menu.IsValid())
    {
        ShowMenu(false);
    }
    else if (!Menu->bTitleMode)
    {
        CloseMenu();
    }
}

// Opens or closes the console without pausing the game. It stays shut while a menu is up, since
// both would claim the keyboard.
void AZDGameMode::ToggleConsole()
{
    UGameViewportClient* Viewport = GetWorld() ? GetWorld()->GetGameViewport() : nullptr;
    if (!Viewport || Menu.IsValid())
    {
        return;
    }
    APlayerController* Controller = GetFirstPlayer();
    if (Console.IsValid())
    {
        Viewport->RemoveViewportWidgetContent(Console.ToSharedRef());
        // Dropping the pointer is what marks the console as closed for the next toggle.
        Console.Reset();
        if (Controller)
        {
            Controller->SetInputMode(FInputModeGameOnly());
        }
        if (FSlateApplication::IsInitialized())
        {
            FSlateApplication::Get().SetAllUserFocusToGameViewport(EFocusCause::SetDirectly);
        }
        return;
    }
    Console = SNew(SZDConsole).GameMode(this);
    Viewport->AddViewportWidgetContent(Console.ToSharedRef(), ConsoleZOrder);
    if (Controller)
    {
        Controller->SetInputMode(FInputModeUIOnly());
    }
    // Follows the input mode, so that the switch to interface input does not take the focus away
    // again.
    Console->FocusInput();
}

void AZDGameMode::RefreshPlayerBindings()
{
    if (AZDCharacter* Player = GetPlayerCharacter())
    {
        Player->RebuildInputMappings();
    }
}

// ResetRun also sets the resume flag, so the reopened level starts playing instead of showing the
// title again.
void AZDGameMode::NewGame()
{
    if (UZDGameInstance* GameInstance = GetZDGameInstance(this))
    {
        GameInstance->ResetRun();
    }
    CloseMenu();
    ReloadLevel();
}

void AZDGameMode::ContinueGame()
{
    UZDGameInstance* GameInstance = GetZDGameInstance(this);
    // Without a usable record nothing is closed or reloaded, and the menu stays up.
    if (GameInstance && GameInstance->LoadProgress())
    {
        CloseMenu();
        ReloadLevel();
    }
}

// Writes the player's current equipment together with the sector being played, so continuing
// starts this sector again.
void AZDGameMode::SaveCheckpoint()
{
    UZDGameInstance* GameInstance = GetZDGameInstance(this);
    if (!GameInstance)
    {
        return;
    }
    if (AZDCharacter* Player = GetPlayerCharacter())
    {
        Player->StoreRunState();
    }
    // The score stays the one this sector began with: continuing replays the sector from its start.
    GameInstance->Sector = Sector;
    GameInstance->SaveProgress();
}

// Clearing the resume flag is what brings up the title after the reload. Health and weapons may
// keep old values, as NewGame and ContinueGame both overwrite them.
void AZDGameMode::QuitToTitle()
{
    if (UZDGameInstance* GameInstance = GetZDGameInstance(this))
    {
        GameInstance->bResume = false;
        GameInstance->Sector = 1;
        GameInstance->Score = 0;
    }
    CloseMenu();
    ReloadLevel();
}

void AZDGameMode::QuitGame()
{
    UKismetSystemLibrary::QuitGame(this, GetFirstPlayer(), EQuitPreference::Quit, false);
}

void AZDGameMode::OnPlayerDied()
{
    // A clear under way wins: its reload already carries the run forward.
    if (DeathTimer >= 0.0f || ClearTimer >= 0.0f)
    {
        return;
    }
    // Starts the countdown in Tick and at the same time blocks a second death or a late clear.
    DeathTimer = 0.0f;
    if (UZDGameInstance* GameInstance = GetZDGameInstance(this))
    {
        // Recorded here because the reload drops the points earned in this attempt.
        GameInstance->BestScore = FMath::Max(GameInstance->BestScore, Score);
    }
    if (APlayerController* Controller = GetFirstPlayer())
    {
        Controller->SetIgnoreMoveInput(true);
    }
    PlaySfx(this, TEXT("SFX_Scream0"), 0.9f, 0.0f, 0.8f);
    HitStop(0.15f);
}

void AZDGameMode::OnSectorCleared()
{
    // A dead player cannot clear: the death reload must not be turned into a saved advance.
    if (ClearTimer >= 0.0f || DeathTimer >= 0.0f)
    {
        return;
    }
    // Set first, so further calls and a later death return at the top.
    ClearTimer = 0.0f;
    UZDGameInstance* GameInstance = GetZDGameInstance(this);
    FString Text;
    float Duration = 0.0f;
    // Floor one ends the run: the best score is noted, but nothing is carried forward or saved.
    if (bFloorOne)
    {
        bFloorComplete = true;
        if (GameInstance)
        {
            GameInstance->BestScore = FMath::Max(GameInstance->BestScore, Score);
        }
        PlaySfx(this, TEXT("SFX_SectorClear"), 0.9f, 0.0f, 1.0f);
        Text = TEXT("FLOOR 1 COMPLETE!");
        Duration = FloorCompleteDelay;
    }
    else
    {
        if (GameInstance)
        {
            if (AZDCharacter* Player = GetPlayerCharacter())
            {
                Player->StoreRunState();
            }
            // Applied after the player's state is stored, so that storing cannot undo it. The next
            // sector then starts with at least 60 health.
            GameInstance->Health = FMath::Max(GameInstance->Health, 60.0f);
            GameInstance->Sector = Sector + 1;
            // The clear bonus is a thousand per sector: clearing sector 3 with 4200 points carries
            // 7200 on. The local Score stays as it is, and the reloaded level reads the sum.
            GameInstance->Score = Sector * 1000 + Score;
            GameInstance->BestScore = FMath::Max(GameInstance->BestScore, GameInstance->Score);
            GameInstance->SaveProgress();
        }
        PlaySfx(this, TEXT("SFX_SectorClear"), 0.9f, 0.0f, 1.0f);
        Text = FString::Printf(TEXT("SECTOR %d CLEARED!  +%d"), Sector, Sector * 1000);
        // Lasts exactly as long as the wait for the reload, so the banner stays up to the end.
        Duration = SectorClearReloadDelay;
    }
    AddBanner(Text, ZDColors::Gold, Duration, true);
    if (APlayerController* Controller = GetFirstPlayer())
    {
        Controller->SetIgnoreMoveInput(true);
    }
}

void AZDGameMode::AddScore(int32 Points, const FVector& Location)
{
    ++Pops;
    // A pop within the window extends the chain; a later one starts again at 1.
    Combo = ComboTimer > 0.0f ? Combo + 1 : 1;
    ComboTimer = ComboWindow;
    // The third pop in a chain turns 100 points into 300. From the eighth on the factor stays at
    // 8, although Combo keeps counting.
    const int32 Multiplier = FMath::Clamp(Combo, 1, MaxComboMultiplier);
    Score += Points * Multiplier;
    AddPopup(FString::Printf(TEXT("+%d"), Points * Multiplier), Location + FVector(0.0, 0.0, 40.0),
             FLinearColor(1.0f, 0.95f, 0.5f, 1.0f), 0.8f, false);
    if (Combo >= 2)
    {
        // The word index stops at the last entry, so a chain of 12 reads "POPTASTIC!!  x8".
        AddBanner(FString::Printf(TEXT("%s  x%d"), ComboWords[FMath::Min(Combo, 7)], Multiplier), ZDColors::Pink, 1.2f,
                  false);
    }
}

void AZDGameMode::AddPopup(const FString& Text, const FVector& Location, const FLinearColor& Color, float Scale,
                           bool bBurst)
{
    // The reference points into the array and is valid only until entries are added or removed, so
    // the trimming comes last.
    FZDPopup& Popup = Popups[Popups.AddDefaulted()];
    Popup.Text = Text;
    Popup.Location = Location;
    Popup.Color = Color;
    // Bursts grow with the chain, by 12 percent per pop up to six: a combo of 3 gives 1.36 times
    // the scale, and 1.72 is the limit.
    Popup.Scale = bBurst ? Scale * (1.0f + 0.12f * float(FMath::Min(Combo, 6))) : Scale;
    Popup.Age = 0.0f;
    Popup.bBurst = bBurst;
    Popup.Spin = float(rand()) * 2.0f / 32767.0f - 1.0f;
    Popup.Phase = float(rand()) * 10.0f / 32767.0f;
    // New popups are appended, so index 0 is the oldest. One removal is enough because each call
    // adds one.
    if (Popups.Num() > MaxPopups)
    {
        Popups.RemoveAt(0);
    }
}

void AZDGameMode::AddBanner(const FString& Text, const FLinearColor& Color, float Duration, bool bBig)
{
    // At most one big and one small banner exist at a time: a new one replaces its own size, so
    // combo messages never push out a sector title.
    Banners.RemoveAll([bBig](const FZDBanner& Banner) { return Banner.bBig == bBig; });
    FZDBanner& Banner = Banners[Banners.AddDefaulted()];
    Banner.Text = Text;
    Banner.Color = Color;
    Banner.Duration = Duration;
    Banner.Age = 0.0f;
    Banner.bBig = bBig;
}

void AZDGameMode::ShowCenterText(const FString& Text, float Duration)
{
    CenterText = Text;
    CenterTextDuration = Duration;
    CenterTextAge = 0.0f;
}

float AZDGameMode::GetCenterTextAlpha() const
{
    if (CenterText.IsEmpty())
    {
        return 0.0f;
    }
    // Fades in over a quarter of a second and out over the last half: with a duration of 2, the
    // alpha is 0.4 both at 0.1 and at 1.8 seconds. Past the end it stays 0, so the text need not
    // be cleared.
    return FMath::Min(FMath::Clamp(CenterTextAge * 4.0f, 0.0f, 1.0f),
                      FMath::Clamp((CenterTextDuration - CenterTextAge) * 2.0f, 0.0f, 1.0f));
}

void AZDGameMode::ShowNotice(const FString& Text)
{
    NoticeText = Text;
    NoticeAge = 0.0f;
    PlaySfx(this, TEXT("SFX_Pickup"), 0.4f, 0.0f, 0.6f);
    PlaySfx(this, TEXT("SFX_Pickup"), 0.3f, 0.0f, 0.8f);
}

void AZDGameMode::ShowLockdownAlert(const FString& Title, const FString& Subtitle)
{
    LockdownTitle = Title;
    LockdownSubtitle = Subtitle;
    LockdownAge = 0.0f;
    PlaySfx(this, TEXT("SFX_Lockdown"), 0.7f, 0.0f, 0.8f);
    // A longer stop than that of a death, measured in real seconds, so the alert can be read while
    // the action nearly stands still.
    HitStop(0.6f);
}

// Slows the world to a twentieth of its speed; Tick sets it back to normal once the real time
// noted here has passed.
void AZDGameMode::HitStop(float Seconds)
{
    UGameplayStatics::SetGlobalTimeDilation(this, HitStopDilation);
    // The later end wins. A stop of 0.6 begun at second 10 ends at 10.6, and one of 0.15 at 10.2
    // does not shorten it.
    HitStopUntil = FMath::Max(HitStopUntil, FPlatformTime::Seconds() + double(Seconds));
}
