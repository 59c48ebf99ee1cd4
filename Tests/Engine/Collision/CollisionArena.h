#pragma once

// The smallest world that shows the collision and movement rules: the harness's world with a
// floor slab (a static mesh actor, top at z 0) and, on one geometry actor, box colliders as
// the game makes them (BlockAll, hidden in game, registered at run time):
//   wall     four boxes side by side, x -1000..1000, y 500..550, z 0..200 (face toward -y at y 500)
//   step     x 300..500, y -300..-100, 30 high
//   block    x 300..500, y -800..-600, 60 high
//   ceiling  x -750..-450, y -550..-250, underside at z 150 (room for a crouched capsule only)
//   platform x 1300..1700, y -1700..-1300, 200 high (a ledge too high to step down from)
#include "CoreMinimal.h"
#include "Harness/EngineTestHarness.h"

#include <gtest/gtest.h>

class AActor;
class ATestCharacter;
class AStaticMeshActor;
class UBoxComponent;
class UCapsuleComponent;
class UWorld;

struct FCollisionArena
{
    static constexpr double WallFaceY = 500.0;
    static constexpr double StepTop = 30.0;
    static constexpr double BlockTop = 60.0;
    static constexpr double CeilingBottom = 150.0;
    static constexpr double PlatformTop = 200.0;

    AStaticMeshActor* Floor = nullptr;
    AActor* Geometry = nullptr;
    TArray<UBoxComponent*> Wall;
    UBoxComponent* Step = nullptr;
    UBoxComponent* Block = nullptr;
    UBoxComponent* Ceiling = nullptr;
    UBoxComponent* Platform = nullptr;

    void Build(UWorld* World);
};

// A BlockAll box collider on Owner's root, placed and sized as the voxel volume does.
UBoxComponent* AddBoxCollider(AActor* Owner, const FVector& Center, const FVector& HalfExtent);

// A plain actor whose root is a registered capsule with the "Pawn" profile (an enemy's body).
AActor* SpawnCapsuleActor(UWorld* World, const FVector& Location, float Radius, float HalfHeight);

class FCollisionArenaTest : public ::testing::Test
{
protected:
    void SetUp() override;

    // A game-tuned character spawned at (X, Y, Z), possessed by the player.
    ATestCharacter* SpawnPlayerCharacter(double X, double Y, double Z = 100.0);

    void StepFrames(int32 Count) { Harness.StepFrames(Count); }

    // Whether the actor's root capsule overlaps anything it is blocked by.
    bool Overlaps(const AActor* Actor) const;

    FEngineTestHarness Harness;
    UWorld* World = nullptr;
    FCollisionArena Arena;
};
