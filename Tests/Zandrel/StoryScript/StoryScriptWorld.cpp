/*
 * Builds the small world in which the story floor tests run and gives them the tools to act on it.
 * SetUp resumes a run, finds the level and the player, parks the player and normally calls
 * UseTestLayout, which swaps the floor's rooms for a plain row and puts the story state back to
 * its start. Tests then change that state directly and either call the script's update themselves
 * or run whole frames through Step. ClearFeedback separates one check from the next, since texts,
 * banners and sounds otherwise stay on record.
 */
#include "StoryScriptWorld.h"

#include "AudioDevice/RecordingAudioDevice.h"
#include "EngineUtils.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "ZDCharacter.h"
#include "ZDEnemy.h"
#include "ZDGameInstance.h"
#include "ZDGameMode.h"
#include "ZDLevel.h"
#include "ZDVoxelVolume.h"

// At -300 in room units, outside the row of test rooms, which starts at -200.
const FVector StoryScript::Park(-30000.0, -30000.0, 300.0);

void StoryScript::SetUp()
{
    ASSERT_TRUE(Run.ResumeInSector(1));
    ASSERT_NE(Mode(), nullptr);
    ASSERT_TRUE(Mode()->bFloorOne);
    // The script stands still until the intro timer is negative, so a run still in its intro would
    // make the tests meaningless.
    ASSERT_LT(Mode()->IntroTimer, 0.0f);
    Level = AZDLevel::FindLevel(World());
    ASSERT_NE(Level, nullptr);
    Player = Cast<AZDCharacter>(UGameplayStatics::GetPlayerPawn(World(), 0));
    ASSERT_NE(Player, nullptr);
    Player->SetNoclip(true);
    if (APlayerController* Controller = Cast<APlayerController>(Player->GetController()))
    {
        Controller->SetControlRotation(FRotator::ZeroRotator);
    }
    PutPlayer(Park);
    // A fixture that turns this flag off keeps the floor as the run built it.
    if (bTestLayout)
    {
        UseTestLayout();
    }
}

// Can be called again in the middle of a test for a fresh start. References to rooms taken before
// the call are no longer valid, because the room array is emptied and refilled.
void StoryScript::UseTestLayout()
{
    // Leftover enemies could spot the player or react to noise in the middle of a test.
    for (TActorIterator<AZDEnemy> It(World()); It; ++It)
    {
        It->Destroy();
    }
    Level->Rooms.Empty();
    Level->PendingSpawns.Empty();
    // The order matters: the index fields below are filled by position in this list.
    const TCHAR* const Names[] = {TEXT("MINING HALL"), TEXT("SECURITY OFFICE"), TEXT("LOCKER ROOM"),
                                  TEXT("BREAK ROOM"),  TEXT("COOLANT PUMPS"),   TEXT("FAN BAY"),
                                  TEXT("ELEVATOR")};
    int32 Indices[UE_ARRAY_COUNT(Names)];
    for (int32 I = 0; I < int32(UE_ARRAY_COUNT(Names)); ++I)
    {
        // One room every 10 units, so FAN BAY, with I = 5, starts at -200 + 50 = -150.
        Indices[I] = Level->AddRoom(Names[I], -200 + 10 * I, -200, 8, 8, I, 30, false);
    }
    Corridor = Level->AddRoom(TEXT("SERVICE HALL"), -200 + 10 * 7, -200, 4, 8, 7, 30, true);
    Level->BuildGeometry();
    Level->MiningHallIndex = Indices[0];
    Level->SecurityOfficeIndex = Indices[1];
    Level->LockerRoomIndex = Indices[2];
    Level->BreakRoomIndex = Indices[3];
    Level->CoolantPumpsIndex = Indices[4];
    Level->FanBayIndex = Indices[5];
    Level->ElevatorIndex = Indices[6];
    Level->bFloorOne = true;
    // No room is current until a test sets one or a frame finds the player in one.
    Level->CurrentRoom = -1;

    Level->Coolant = 80.0f;
    Level->bCoolantDraining = false;
    Level->bHasBlueKey = false;
    Level->bAwake = 0;
    Level->WhackCount = 0;
    Level->SilentPops = 0;
    Level->TimesSpotted = 0;
    Level->FloorTime = 0.0f;
    Level->AnnouncerTimer = 40.0f;
    Level->SpottedCooldown = 0.0f;
    Level->WhackBlock = nullptr;
    Level->SleepingGuard = nullptr;
    Level->ElevatorDoor = nullptr;
    Level->Rigs.Empty();
    Level->HazardBoxes.Empty();

    Player->Health = 100.0f;
    // Nothing owned yet: the zap pistol is bit 0.
    Player->OwnedWeapons = 0;
    Player->bHasSword = false;
    // Comes last, so that nothing shown or played during the rebuild is counted by the test.
    ClearFeedback();
}

void StoryScript::ClearFeedback()
{
    AZDGameMode* GameMode = Mode();
    GameMode->CenterText.Empty();
    GameMode->CenterTextDuration = 0.0f;
    GameMode->NoticeText.Empty();
    GameMode->LockdownTitle.Empty();
    GameMode->LockdownSubtitle.Empty();
    GameMode->Banners.Empty();
    GameMode->Popups.Empty();
    if (Run.Audio())
    {
        Run.Audio()->ClearRecords();
    }
}

// Returns the first match or null. The pointer leads into the banner array, so it must not be kept
// once banners are added or cleared.
const FZDBanner* StoryScript::FindBanner(const FString& Text) const
{
    for (const FZDBanner& Banner : Mode()->Banners)
    {
        if (Banner.Text == Text)
        {
            return &Banner;
        }
    }
    return nullptr;
}

FVector StoryScript::RoomMiddle(int32 RoomIndex) const
{
    const FZDRoom& Room = Level->Rooms[RoomIndex];
    // Averaging the two edges and scaling by 100 comes to a factor of 50: edges at -140 and -132
    // give -13600.
    return FVector((Room.X0 + Room.X1) * 50.0, (Room.Y0 + Room.Y1) * 50.0, 100.0);
}

void StoryScript::PutPlayer(const FVector& Location)
{
    Player->SetActorLocation(Location, false, nullptr, ETeleportType::TeleportPhysics);
}

AZDVoxelVolume* StoryScript::AddBlock(const FVector& Corner, const FIntVector& Size)
{
    AZDVoxelVolume* Volume = World()->SpawnActor<AZDVoxelVolume>(Corner, FRotator::ZeroRotator);
    if (Volume)
    {
        Volume->BuildSolid(Size, FLinearColor(0.4f, 0.3f, 0.2f, 1.0f), 1.0f);
    }
    return Volume;
}

void StoryScript::Step(int32 Frames)
{
    for (int32 Frame = 0; Frame < Frames; ++Frame)
    {
        // One frame at a time, because a hit stop started in a frame has to be cancelled before
        // the next; slowed time would upset the tests that count frames as 1/60 s.
        Run.StepFrames(1);
        if (AZDGameMode* GameMode = Mode())
        {
            GameMode->HitStopUntil = 0.0;
            UGameplayStatics::SetGlobalTimeDilation(World(), 1.0f);
        }
    }
}
