#pragma once

// The story floor under the game's own mode and instance, intro skipped. The floor's rooms are
// replaced by a small layout of the story rooms far from anything built, with no enemies, the
// player parked outside every room in noclip and the script's state at its start.
#include "CoreMinimal.h"
#include "AudioDevice/RecordingAudioDevice.h"
#include "GameFlowTestKit.h"

#include <gtest/gtest.h>

class AZDCharacter;
class AZDGameMode;
class AZDLevel;
class AZDVoxelVolume;
struct FZDBanner;

class StoryScript : public ::testing::Test
{
protected:
    // Outside every room of the layout and of the built floor.
    static const FVector Park;

    void SetUp() override;

    UWorld* World() const { return Run.Harness.GetWorld(); }
    AZDGameMode* Mode() const { return Run.Mode(); }

    // Sets up the test layout on the level; the story room indices point into it.
    void UseTestLayout();
    // Clears the mode's texts, banners and popups and the recorded sounds.
    void ClearFeedback();
    int32 CountPlaysOf(const TCHAR* Name) const { return int32(Run.PlaysOf(Name).size()); }
    const FZDBanner* FindBanner(const FString& Text) const;
    // The centre of a room at standing height.
    FVector RoomMiddle(int32 RoomIndex) const;
    void PutPlayer(const FVector& Location);
    AZDVoxelVolume* AddBlock(const FVector& Corner, const FIntVector& Size);
    // Frames with every hit-stop cut short, so game time runs at the fixed step.
    void Step(int32 Frames);

    // Off: the floor stays as its build made it (the player still parked, its enemies kept).
    bool bTestLayout = true;
    FGameFlowRun Run;
    AZDLevel* Level = nullptr;
    AZDCharacter* Player = nullptr;
    int32 Corridor = -1;
};
