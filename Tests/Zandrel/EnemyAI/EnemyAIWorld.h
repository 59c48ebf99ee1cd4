#pragma once

// The enemy test world with a player held still wherever a test puts it (its own tick and its
// movement are off, so only the enemies act), walls of real colliders and an optional level.
#include "CoreMinimal.h"
#include "EnemyTestWorld.h"

class AZDCharacter;
class AZDLevel;

class EnemyAIWorld : public EnemyWorld
{
protected:
    void SetUp() override;

    // The game's character possessed by player 0, frozen at (X, Y) standing on the floor.
    AZDCharacter* SpawnPlayer(double X, double Y);
    // Moves the frozen player; Velocity is what the enemies read as its motion.
    void PlacePlayer(const FVector& Location, const FVector& Velocity = FVector::ZeroVector);
    // A blocking box from Min to Max.
    void AddWall(const FVector& Min, const FVector& Max);
    // A level actor with rooms, each a rectangle of cells from Min to Max, built into its grid.
    AZDLevel* SpawnLevel(const TArray<FIntRect>& Rooms);
    // An active enemy at the floor point, yaw in degrees.
    AZDEnemy* SpawnActive(EZDEnemyKind Kind, const FVector& FloorPoint, float Yaw = 0.0f);
    // An active unaware worker, as the story floor places them.
    AZDEnemy* SpawnWorker(EZDEnemyKind Kind, const FVector& FloorPoint, uint8 Activity,
                          const TArray<FVector>& Patrol = {}, const FVector& Focus = FVector::ZeroVector);

    void Step(int32 Frames = 1);
    // Steps until Done() holds or Seconds have passed; returns the seconds taken, or -1.
    double StepUntil(double Seconds, const TFunction<bool()>& Done);

    AZDCharacter* Player = nullptr;
    AActor* Walls = nullptr;
};

// Horizontal distance between two points.
double Dist2D(const FVector& A, const FVector& B);
