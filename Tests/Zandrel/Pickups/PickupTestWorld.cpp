/*
 * Brings up a headless world and hands it to a test in a known state. SetUp installs the sound
 * recorder; the test then calls one of the two start methods, which sets Player, and only after
 * that may it place the player. Both starts clear the sound records last, so later counts cover
 * the test's own plays. Their ASSERTs end only the start method itself, so a caller has to check
 * HasFatalFailure before using Player.
 */
#include "PickupTestWorld.h"

#include "Audio/EngineAudio.h"
#include "AudioDevice/RecordingAudioDevice.h"
#include "Containers/Ticker.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "ZDCharacter.h"
#include "ZDGameInstance.h"
#include "ZDGameMode.h"
#include "ZDLevel.h"

const FVector PickupWorld::Spot(-8000.0, -8000.0, 300.0);

namespace
{
FEngineTestHarnessOptions MakeOptions(const FString& ExtraCommandLine)
{
    FEngineTestHarnessOptions Options;
    Options.ExtraCommandLine = ExtraCommandLine;
    return Options;
}
}

PickupWorld::PickupWorld(const FString& ExtraCommandLine) : Harness(MakeOptions(ExtraCommandLine))
{
}

void PickupWorld::SetUp()
{
    Audio = FEngineAudio::InstallRecordingDevice();
    ASSERT_TRUE(Harness.IsReady()) << Harness.GetError().ToUtf8();
}

void PickupWorld::StartInSector(int32 Sector, bool bPark)
{
    ASSERT_TRUE(Harness.StartMap(TEXT("Main"), AZDGameMode::StaticClass(), UZDGameInstance::StaticClass()));
    Step(2);
    UZDGameInstance* Instance = Cast<UZDGameInstance>(Harness.GetGameInstance());
    ASSERT_NE(Instance, nullptr);
    // The game instance outlives a change of level, so the map is opened once to get it and again
    // to play with these settings.
    Instance->Sector = Sector;
    Instance->bResume = true;
    Instance->bIntroSeen = true;

    // Reopened from inside a frame, as the menu does it.
    const TWeakObjectPtr<AZDGameMode> Before(Mode());
    FTSTicker::GetCoreTicker().AddTicker(TEXT("PickupTestReload"), 0.0f, [this](float)
    {
        UGameplayStatics::OpenLevel(Mode(), TEXT("Main"));
        // False removes the ticker after one call; true would reopen the map on each frame.
        return false;
    });
    // The old mode can still be there just after the request, so waiting for a non-null mode alone
    // would stop too early. The old one must be gone and a new one present, within 60 frames.
    for (int32 Frame = 0; Frame < 60 && (Before.IsValid() || !Mode()); ++Frame)
    {
        Step();
    }
    Step();
    ASSERT_NE(Mode(), nullptr);
    ASSERT_EQ(Mode()->Sector, Sector);
    ASSERT_FALSE(UGameplayStatics::IsGamePaused(World()));
    Player = Cast<AZDCharacter>(Harness.GetPlayerPawn());
    ASSERT_NE(Player, nullptr);
    if (bPark)
    {
        // Comes before the move and the step, because there is no floor at Spot and the player
        // would fall.
        Player->SetNoclip(true);
        PlacePlayer(FVector::ZeroVector);
        Step();
    }
    Audio->ClearRecords();
    Mode()->Banners.Empty();
}

void PickupWorld::StartWithoutGameMode()
{
    ASSERT_TRUE(Harness.StartMap(TEXT("Main"), nullptr, UZDGameInstance::StaticClass()));
    APlayerController* Controller = Harness.GetPlayerController();
    ASSERT_NE(Controller, nullptr);
    // Removes the pawn the engine's mode made, so the controller is free for the game's character.
    if (APawn* Default = Controller->GetPawn())
    {
        Controller->UnPossess();
        Default->Destroy();
    }
    Player = World()->SpawnActor<AZDCharacter>(Spot, FRotator::ZeroRotator);
    ASSERT_NE(Player, nullptr);
    Controller->Possess(Player);
    Player->PawnClientRestart();
    Player->SetNoclip(true);
    Step();
    PlacePlayer(FVector::ZeroVector);
    Audio->ClearRecords();
}

UWorld* PickupWorld::World() const
{
    return Harness.GetWorld();
}

AZDGameMode* PickupWorld::Mode() const
{
    return Harness.GetGameMode<AZDGameMode>();
}

AZDLevel* PickupWorld::Level() const
{
    return AZDLevel::FindLevel(World());
}

int32 PickupWorld::CountPlaysOf(const TCHAR* SoundName) const
{
    return Audio ? int32(Audio->GetPlaysOf(SoundName).size()) : 0;
}

void PickupWorld::PlacePlayer(const FVector& Offset)
{
    ASSERT_NE(Player, nullptr);
    Player->SetActorLocation(Spot + Offset);
    // Exact on purpose: tests compare the player's location with Spot without a tolerance.
    ASSERT_EQ(Player->GetActorLocation(), Spot + Offset);
}
