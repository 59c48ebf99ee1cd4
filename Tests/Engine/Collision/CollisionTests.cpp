// Traces, swept moves and spawn placement through the world's collision scene.
#include "CollisionArena.h"
#include "CollisionTestTypes.h"

#include "CollisionQueryParams.h"
#include "Components/BoxComponent.h"
#include "Components/CapsuleComponent.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "Templates/Function.h"

#include <gtest/gtest.h>

namespace
{
// Adds one line trace helper to the arena fixture. Visibility is its default channel, so a pawn
// capsule is passed through unless a test asks for ECC_Camera.
class WorldCollision : public FCollisionArenaTest
{
protected:
    bool Trace(const FVector& Start, const FVector& End, FHitResult& OutHit, const AActor* Ignored = nullptr,
               ECollisionChannel Channel = ECC_Visibility) const
    {
        // The false turns complex tracing off, so the trace meets the simple shapes that sweeps
        // use too and not render triangles.
        const FCollisionQueryParams Params(FName(TEXT("Test")), false, Ignored);
        return World->LineTraceSingleByChannel(OutHit, Start, End, Channel, Params);
    }
};

TEST_F(WorldCollision, VisibilityTraceHitsABlockAllBoxButPassesAPawnCapsuleThatIgnoresVisibility)
{
    // A character between the trace start and the wall; its capsule ignores visibility.
    ATestCharacter* Character = SpawnPlayerCharacter(0.0, 300.0);
    ASSERT_NE(Character, nullptr);
    const FVector Start(0.0, 0.0, 100.0);
    const FVector End(0.0, 1000.0, 100.0);

    FHitResult Hit;
    ASSERT_TRUE(Trace(Start, End, Hit));
    EXPECT_TRUE(Hit.bBlockingHit);
    EXPECT_FALSE(Hit.bStartPenetrating);
    EXPECT_EQ(Hit.GetActor(), Arena.Geometry);
    // Either of the two wall boxes is accepted at x 0, so the test does not depend on which one
    // the scene reports.
    EXPECT_TRUE(Hit.GetComponent() == Arena.Wall[1] || Hit.GetComponent() == Arena.Wall[2]);
    EXPECT_NEAR(Hit.Distance, FCollisionArena::WallFaceY, 1e-3);
    // Time is the fraction of the trace covered, and this trace is 1000 units long.
    EXPECT_NEAR(Hit.Time, FCollisionArena::WallFaceY / 1000.0, 1e-5);
    EXPECT_NEAR(Hit.ImpactPoint.Y, FCollisionArena::WallFaceY, 1e-3);
    EXPECT_NEAR(Hit.ImpactNormal.Y, -1.0, 1e-5);
    EXPECT_EQ(Hit.TraceStart, Start);
    EXPECT_EQ(Hit.TraceEnd, End);

    // The camera channel still sees the capsule: responses are per channel.
    ASSERT_TRUE(Trace(Start, End, Hit, nullptr, ECC_Camera));
    EXPECT_EQ(Hit.GetActor(), Character);
    // The near side of the 34-radius capsule centred at y 300 is at y 266.
    EXPECT_NEAR(Hit.Distance, 300.0 - 34.0, 0.5);

    // The floor slab collides as its scaled cube, top at z 0.
    ASSERT_TRUE(Trace(FVector(1900.0, -1900.0, 100.0), FVector(1900.0, -1900.0, -100.0), Hit));
    EXPECT_EQ(Hit.GetActor(), Arena.Floor);
    EXPECT_NEAR(Hit.ImpactPoint.Z, 0.0, 1e-3);
    // The same downward trace at x 2100 is past the slab's edge and finds nothing, so the floor's
    // scaled size is checked from both sides.
    EXPECT_FALSE(Trace(FVector(2100.0, 0.0, 100.0), FVector(2100.0, 0.0, -100.0), Hit));
}

TEST_F(WorldCollision, IgnoredActorsAreSkippedAndANullIgnoredActorIsSafe)
{
    AActor* Blocker = SpawnCapsuleActor(World, FVector(0.0, 200.0, 100.0), 40.0f, 90.0f);
    const FVector Start(0.0, 0.0, 100.0);
    const FVector End(0.0, 1000.0, 100.0);
    FHitResult Hit;

    // The pawn profile ignores visibility; on the camera channel the capsule is first.
    ASSERT_TRUE(Trace(Start, End, Hit, nullptr, ECC_Camera));
    EXPECT_EQ(Hit.GetActor(), Blocker);
    // With the nearer capsule ignored, the trace goes on to the wall behind it instead of ending
    // in a miss.
    ASSERT_TRUE(Trace(Start, End, Hit, Blocker, ECC_Camera));
    EXPECT_EQ(Hit.GetActor(), Arena.Geometry);

    FCollisionQueryParams Params(FName(TEXT("Test")), false, nullptr);
    // Null is given to the constructor and again here. Neither may make the trace skip anything,
    // so the capsule has to be the hit even with the arena's geometry ignored.
    Params.AddIgnoredActor(nullptr);
    Params.AddIgnoredActor(Arena.Geometry);
    EXPECT_TRUE(World->LineTraceSingleByChannel(Hit, Start, End, ECC_Camera, Params));
    EXPECT_EQ(Hit.GetActor(), Blocker);
    Params.AddIgnoredActor(Blocker);
    EXPECT_FALSE(World->LineTraceTestByChannel(Start, End, ECC_Camera, Params));
    EXPECT_FALSE(World->LineTraceSingleByChannel(Hit, Start, End, ECC_Camera, Params));
    // Hit still held the capsule from the trace before, so these two checks also show that a miss
    // clears the old result.
    EXPECT_FALSE(Hit.bBlockingHit);
    EXPECT_EQ(Hit.GetActor(), nullptr);
}

TEST_F(WorldCollision, ColliderChangesAreSeenByTheNextTraceInTheSameFrame)
{
    const FVector Start(-1500.0, -1500.0, 50.0);
    const FVector End(-1500.0, -1000.0, 50.0);
    FHitResult Hit;
    // Nothing stands on this path at first, so the hits below can only come from the box that is
    // added next.
    ASSERT_FALSE(Trace(Start, End, Hit));

    // Registered (hidden in game, still colliding).
    UBoxComponent* Box = AddBoxCollider(Arena.Geometry, FVector(-1500.0, -1300.0, 50.0), FVector(50.0, 50.0, 50.0));
    ASSERT_TRUE(Trace(Start, End, Hit));
    EXPECT_EQ(Hit.GetComponent(), Box);
    // The extent is a half size: the near face is at -1300 - 50 = -1350.
    EXPECT_NEAR(Hit.ImpactPoint.Y, -1350.0, 1e-3);

    struct FCase
    {
        const char* Change;
        TFunction<void()> Apply;
        bool bHits;
        double ImpactY;
    };
    // The cases share one box and build on each other, so their order matters. After "resized" the
    // box reaches 100 units to each side in y, which puts its near face at -1300 - 100 = -1400,
    // and "moved" then brings that face to -1200 - 100 = -1300. Each case that turns collision off
    // is undone by the one after it, and "destroyed" has to come last.
    const FCase Cases[] = {
        {"resized", [&] { Box->SetBoxExtent(FVector(50.0, 100.0, 50.0)); }, true, -1400.0},
        {"moved", [&] { Box->SetRelativeLocation(FVector(-1500.0, -1200.0, 50.0)); }, true, -1300.0},
        {"component collision off", [&] { Box->SetCollisionEnabled(ECollisionEnabled::NoCollision); }, false, 0.0},
        {"component collision on", [&] { Box->SetCollisionEnabled(ECollisionEnabled::QueryAndPhysics); }, true, -1300.0},
        {"actor collision off", [&] { Arena.Geometry->SetActorEnableCollision(false); }, false, 0.0},
        {"actor collision on", [&] { Arena.Geometry->SetActorEnableCollision(true); }, true, -1300.0},
        {"visibility ignored", [&] { Box->SetCollisionResponseToChannel(ECC_Visibility, ECR_Ignore); }, false, 0.0},
        {"profile again", [&] { Box->SetCollisionProfileName(FName(TEXT("BlockAll"))); }, true, -1300.0},
        {"destroyed", [&] { Box->DestroyComponent(); }, false, 0.0},
    };
    for (const FCase& Case : Cases)
    {
        // No frame is stepped between the change and the trace, so a change that reached the scene
        // only at the next tick would fail here.
        Case.Apply();
        const bool bHit = Trace(Start, End, Hit);
        EXPECT_EQ(bHit, Case.bHits) << Case.Change;
        // ImpactY means something only for a hit that was both expected and found; the 0.0 in the
        // other cases is a filler.
        if (bHit && Case.bHits)
        {
            EXPECT_NEAR(Hit.ImpactPoint.Y, Case.ImpactY, 1e-3) << Case.Change;
        }
    }
}

TEST_F(WorldCollision, ATraceStartingInsideABoxHitsItAtTheStart)
{
    const FVector Start(0.0, 520.0, 100.0);
    FHitResult Hit;
    ASSERT_TRUE(Trace(Start, FVector(0.0, 2000.0, 100.0), Hit));
    // A start inside the box is reported as a hit at time 0 with the start itself as impact point,
    // not as a hit on the far face on the way out.
    EXPECT_TRUE(Hit.bStartPenetrating);
    EXPECT_EQ(Hit.Distance, 0.0f);
    EXPECT_EQ(Hit.Time, 0.0f);
    EXPECT_EQ(Hit.ImpactPoint, Start);
    EXPECT_EQ(Hit.GetActor(), Arena.Geometry);

    // Multi: overlaps before the block, the block last.
    TArray<FHitResult> Hits;
    EXPECT_TRUE(World->LineTraceMultiByChannel(Hits, FVector(0.0, 0.0, 100.0), FVector(0.0, 1000.0, 100.0), ECC_Visibility));
    // Nothing on this path merely overlaps the visibility channel, so the blocking wall is the
    // only entry.
    ASSERT_EQ(Hits.Num(), 1);
    EXPECT_TRUE(Hits[0].bBlockingHit);
    EXPECT_NEAR(Hits[0].Distance, FCollisionArena::WallFaceY, 1e-3);
}

TEST_F(WorldCollision, ADestroyedActorStopsBlockingAtOnce)
{
    AActor* Crate = World->SpawnActor<AActor>(FVector(-1500.0, 1500.0, 0.0), FRotator::ZeroRotator);
    // A plain AActor has no root component to hold the spawn location, so one is made, placed and
    // registered by hand before the box is added.
    USceneComponent* Root = NewObject<USceneComponent>(Crate, FName(TEXT("Root")));
    Crate->SetRootComponent(Root);
    Root->SetWorldLocation(FVector(-1500.0, 1500.0, 0.0));
    Root->RegisterComponent();
    AddBoxCollider(Crate, FVector(-1500.0, 1500.0, 50.0), FVector(50.0, 50.0, 50.0));
    FHitResult Hit;
    const FVector Start(-1500.0, 1300.0, 50.0);
    const FVector End(-1500.0, 1700.0, 50.0);
    ASSERT_TRUE(Trace(Start, End, Hit));
    EXPECT_EQ(Hit.GetActor(), Crate);

    Crate->Destroy();
    // Traced once before any frame and once after, so the collision has to go with Destroy itself
    // and stay gone when the world ticks.
    EXPECT_FALSE(Trace(Start, End, Hit));
    StepFrames(1);
    EXPECT_FALSE(Trace(Start, End, Hit));
}

TEST_F(WorldCollision, ASweptMoveStopsHeadOnAndSlidesAlongTheWallAt45Degrees)
{
    constexpr float Radius = 36.0f;
    // The capsule's centre can come no nearer to the wall than one radius.
    const double StopY = FCollisionArena::WallFaceY - Radius;

    // Head on: the first blocking hit, pulled back a little.
    AActor* Mover = SpawnCapsuleActor(World, FVector(-100.0, 300.0, 100.0), Radius, 90.0f);
    FHitResult Hit;
    Mover->AddActorWorldOffset(FVector(0.0, 400.0, 0.0), true, &Hit);
    EXPECT_TRUE(Hit.bBlockingHit);
    EXPECT_FALSE(Hit.bStartPenetrating);
    EXPECT_NEAR(Hit.Normal.Y, -1.0, 1e-4);
    EXPECT_LT(Mover->GetActorLocation().Y, StopY);
    EXPECT_GT(Mover->GetActorLocation().Y, StopY - 0.5);
    // Time has to agree with the place where the mover really stopped, to 1e-4 of the 400 units,
    // or 0.04 units. The slide below relies on this when it works out the rest of a step.
    EXPECT_NEAR(Hit.Time, (Mover->GetActorLocation().Y - 300.0) / 400.0, 1e-4);
    EXPECT_EQ(Mover->GetActorLocation().X, -100.0);
    // Pushing on moves nothing.
    const FVector Stopped = Mover->GetActorLocation();
    Mover->AddActorWorldOffset(FVector(0.0, 50.0, 0.0), true, &Hit);
    EXPECT_TRUE(Hit.bBlockingHit);
    EXPECT_NEAR(FVector::Dist(Mover->GetActorLocation(), Stopped), 0.0, 0.2);

    // At 45 degrees, moving and sliding as the enemies do, across the seams of the wall's boxes.
    Mover->Destroy();
    AActor* Slider = SpawnCapsuleActor(World, FVector(-900.0, 300.0, 100.0), Radius, 90.0f);
    const FVector Step(20.0, 20.0, 0.0);
    for (int32 Index = 0; Index < 80; ++Index)
    {
        Slider->AddActorWorldOffset(Step, true, &Hit);
        if (Hit.bBlockingHit)
        {
            // Flattened to the horizontal, so a tilted normal cannot turn part of the slide into a
            // climb.
            const FVector Normal = Hit.Normal.GetSafeNormal2D();
            const FVector Rest = Step * double(1.0f - Hit.Time);
            // Takes the part that points into the wall out of what is left of the step. With the
            // normal (0, -1, 0) and a hit at time 0, the rest is (20, 20, 0), its dot product with
            // the normal is -20, and the slide becomes (20, 0, 0). The slide is swept as well, so
            // it can be stopped in its turn.
            Slider->AddActorWorldOffset(Rest - Normal * (Rest | Normal), true, &Hit);
        }
        // Checked after each step, so sinking into the wall or slipping in at a seam is reported
        // where it happens and not only at the end.
        ASSERT_LT(Slider->GetActorLocation().Y, StopY) << "step " << Index;
        ASSERT_FALSE(Overlaps(Slider)) << "step " << Index;
    }
    EXPECT_GT(Slider->GetActorLocation().Y, StopY - 0.5);
    // About 1600 units of travel along x: 200 to reach the wall diagonally, then the slide.
    EXPECT_GT(Slider->GetActorLocation().X, 500.0);
}

TEST_F(WorldCollision, ASweepStartingInPenetrationLeavesButCannotGoDeeper)
{
    AActor* Mover = SpawnCapsuleActor(World, FVector(0.0, 300.0, 100.0), 36.0f, 90.0f);
    // Lifted into the wall without a sweep, as an enemy's hover may do.
    Mover->SetActorLocation(FVector(0.0, 490.0, 100.0));
    const FVector Inside = Mover->GetActorLocation();

    FHitResult Hit;
    Mover->AddActorWorldOffset(FVector(0.0, 30.0, 0.0), true, &Hit);
    EXPECT_TRUE(Hit.bBlockingHit);
    EXPECT_TRUE(Hit.bStartPenetrating);
    EXPECT_EQ(Hit.Time, 0.0f);
    // The push deeper is refused whole and not shortened: time is 0 and the location is exactly
    // the old one.
    EXPECT_EQ(Mover->GetActorLocation(), Inside);
    EXPECT_NEAR(Hit.Normal.Y, -1.0, 1e-4);
    // The centre is 10 units from the wall's face and the radius is 36, which leaves 26 units
    // inside.
    EXPECT_NEAR(Hit.PenetrationDepth, 26.0f, 0.5f);

    // A move along the hit's normal is not held back by the overlap it starts in, so the full 100
    // units are made: 490 - 100 = 390.
    Mover->AddActorWorldOffset(FVector(0.0, -100.0, 0.0), true, &Hit);
    EXPECT_FALSE(Hit.bBlockingHit);
    EXPECT_NEAR(Mover->GetActorLocation().Y, 390.0, 1e-6);
    EXPECT_FALSE(Overlaps(Mover));
}

TEST_F(WorldCollision, AdjustIfPossibleButAlwaysSpawnPlacesCapsulesApartAtTheirFinalSize)
{
    const FTransform SpawnAt(FRotator::ZeroRotator, FVector(-1500.0, 0.0, 200.0));
    const FTransform FinishAt(FRotator::ZeroRotator, FVector(-1500.0, 0.0, 93.0));
    ACharacter* Spawned[2] = {};
    const float Radii[2] = {36.0f, 60.0f};
    for (int32 Index = 0; Index < 2; ++Index)
    {
        // Spawned deferred so that the capsule gets its size before FinishSpawning. The search for
        // a free place has to use that size and FinishAt, not the class's default capsule or
        // SpawnAt.
        Spawned[Index] = World->SpawnActorDeferred<ACharacter>(ACharacter::StaticClass(), SpawnAt, nullptr, nullptr,
                                                              ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn);
        ASSERT_NE(Spawned[Index], nullptr);
        Spawned[Index]->GetCapsuleComponent()->SetCapsuleSize(Radii[Index], 90.0f);
        Spawned[Index]->FinishSpawning(FinishAt);
    }
    // The first character finds the place free and keeps its x and y exactly. Only the second has
    // to give way, until the centres are at least 36 + 60 = 96 units apart; the 0.01 allows for
    // rounding.
    EXPECT_EQ(FVector::Dist2D(Spawned[0]->GetActorLocation(), FinishAt.GetLocation()), 0.0);
    EXPECT_GE(FVector::Dist2D(Spawned[0]->GetActorLocation(), Spawned[1]->GetActorLocation()) + 0.01,
              double(Radii[0] + Radii[1]));
    EXPECT_FALSE(Overlaps(Spawned[0]));
    EXPECT_FALSE(Overlaps(Spawned[1]));

    // Default handling always spawns where asked, overlaps or not.
    AStaticMeshActor* Inside = World->SpawnActor<AStaticMeshActor>(FinishAt.GetLocation(), FRotator::ZeroRotator);
    ASSERT_NE(Inside, nullptr);
    EXPECT_EQ(Inside->GetActorLocation(), FinishAt.GetLocation());
}

TEST_F(WorldCollision, TeleportToNudgesOutOfGeometryAndKeepsTheRotation)
{
    ATestCharacter* Character = SpawnPlayerCharacter(0.0, 0.0);
    const FRotator Rotation(0.0, 30.0, 0.0);
    Character->SetActorRotation(Rotation);
    // Into the wall's face.
    ASSERT_TRUE(Character->TeleportTo(FVector(0.0, 490.0, 120.0), Character->GetActorRotation()));
    // At y 490 the 34-radius capsule would be 24 units into the wall, so the teleport can only
    // succeed by picking a free place nearby.
    EXPECT_FALSE(Overlaps(Character));
    // The place found has to be on the near side of the wall; coming out behind it would also be
    // free of overlaps.
    EXPECT_LT(Character->GetActorLocation().Y, FCollisionArena::WallFaceY - 34.0 + 0.01);
    EXPECT_NEAR(Character->GetActorRotation().Yaw, 30.0, 1e-4);

    // The next updates start from there and settle on the floor below.
    const FVector Nudged = Character->GetActorLocation();
    StepFrames(40);
    EXPECT_TRUE(Character->GetCharacterMovement()->IsMovingOnGround());
    // Only x and y are compared, because the character was put at about z 120 and has to drop to
    // its walking height of 92.15.
    EXPECT_NEAR(FVector::Dist2D(Character->GetActorLocation(), Nudged), 0.0, 1e-3);
    EXPECT_NEAR(Character->GetActorLocation().Z, 90.0 + 2.15, 0.3);
}
}
