/*
 * Sets up a world whose sounds are recorded, and gives tests the means to build a level, count
 * plays and place the player.
 */
#include "LevelTestWorld.h"

#include "Audio/EngineAudio.h"
#include "AudioDevice/RecordingAudioDevice.h"
#include "Components/SceneComponent.h"
#include "Engine/World.h"
#include "GameFramework/Pawn.h"
#include "UObject/UObjectGlobals.h"
#include "ZDLevel.h"

void LevelWorld::SetUp()
{
    // Installed ahead of the base set-up, so the recording device is already in place when the
    // world starts.
    Audio = FEngineAudio::InstallRecordingDevice();
    VoxelWorld::SetUp();
}

AZDLevel* LevelWorld::SpawnLevel()
{
    return World()->SpawnActor<AZDLevel>(FVector::ZeroVector, FRotator::ZeroRotator);
}

AZDLevel* LevelWorld::BuildSector(int32 Sector)
{
    AZDLevel* Level = SpawnLevel();
    if (Level)
    {
        Level->BuildSector(Sector);
    }
    return Level;
}

int32 LevelWorld::CountPlaysOf(const TCHAR* SoundName) const
{
    return Audio ? int32(Audio->GetPlaysOf(SoundName).size()) : 0;
}

void LevelWorld::MovePlayer(const FVector& Location)
{
    APawn* Pawn = Harness.GetPlayerPawn();
    ASSERT_NE(Pawn, nullptr);
    // The default pawn comes without components; give it a place to stand.
    if (!Pawn->GetRootComponent())
    {
        USceneComponent* Root = NewObject<USceneComponent>(Pawn);
        Pawn->SetRootComponent(Root);
        Root->RegisterComponent();
    }
    Pawn->SetActorLocation(Location);
    // A failed assertion here only leaves MovePlayer; the calling test carries on.
    ASSERT_EQ(Pawn->GetActorLocation(), Location);
}
