#pragma once

// A headless level in play (not the title) with the game's own classes, for driving the
// console's interpreter and widget.
#include "CoreMinimal.h"
#include "Harness/EngineTestHarness.h"

class AZDCharacter;
class AZDGameMode;
class AZDLevel;
class UZDGameInstance;

class FConsoleTestRun
{
public:
    // Opens the first level, then opens it again with the resume flag set so it plays.
    bool Start();

    AZDGameMode* Mode() const;
    UZDGameInstance* Instance() const;
    AZDCharacter* Player() const;
    AZDLevel* Level() const;

    FString Run(const FString& Line) const;
    // Runs the line inside the next frame, as the console's commit handler does (a reload it
    // asks for then happens at the end of that frame), and steps that frame.
    FString RunInFrame(const FString& Line);
    // Steps until the game mode is a new one; false when none came within MaxFrames.
    bool StepUntilReload(int32 MaxFrames = 60);

    FEngineTestHarness Harness;
};

// Replaces the level's rooms with rooms of these names, each a 10 x 10 cell square along x.
void SetRooms(AZDLevel& Level, const TArray<FString>& Names);
