#pragma once

// The enemy test world with the game's player character and, when asked, a level of rooms or
// a wall. Bosses are called directly: their own ticks are switched off, so nothing but the
// test drives them.
#include "EnemyTestWorld.h"

class AZDCharacter;
class AZDLevel;

class BossWorld : public EnemyWorld
{
protected:
    // The character standing at Location (its capsule centre), possessed by the player.
    AZDCharacter* SpawnPlayer(const FVector& Location);
    // An active boss at the floor point facing +X, not ticked by the world.
    AZDEnemy* SpawnBoss(EZDEnemyKind Kind, const FVector& FloorPoint = FVector::ZeroVector);
    // A fan boss whose next call decides an attack, below half health when bLow.
    AZDEnemy* SpawnReadyFanBoy(bool bLow);
    // A level actor with one room of W x H cells from cell (X, Y); the room's index.
    int32 AddLevelRoom(int32 X, int32 Y, int32 W, int32 H);
    // A blocking box from Min to Max, seen by the visibility channel.
    void AddWall(const FVector& Min, const FVector& Max);
    int32 CountDebrisPieces() const;

    AZDCharacter* Player = nullptr;
    AZDLevel* Level = nullptr;
};

