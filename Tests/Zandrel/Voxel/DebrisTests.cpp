// The debris system: finding it, colour groups, the ballistic step and group upkeep.
#include "VoxelTestWorld.h"

#include "Components/InstancedStaticMeshComponent.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "UObject/UObjectGlobals.h"
#include "ZDDebrisSystem.h"

#include <cmath>
#include <limits>

namespace
{
// Spawns pieces of chosen colours into the world's debris system, ticks it by hand and reads back
// the pieces and the instance transforms drawn for them. Colour picks the group, and groups are
// numbered in the order their colours first appear, so group 0 is the first colour a test uses.
// Spawn adds to the piece array alone; the matching instances follow at the next Tick, so tests
// tick before reading Instances(). Spin and lifetime are random, so they are checked by range or
// read back from the piece.
const FLinearColor Teal(0.1f, 0.7f, 0.6f, 1.0f);

class DebrisSystem : public VoxelWorld
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because Get needs World(). A failed assert in SetUp keeps
        // the test body from running with a null Debris.
        VoxelWorld::SetUp();
        Debris = AZDDebrisSystem::Get(World());
        ASSERT_NE(Debris, nullptr);
    }

    // The group must exist already, so spawn a piece first. The result refers to the system's own
    // array, and a later Spawn may move its elements, so take piece references anew after
    // spawning.
    const TArray<FZDDebrisPiece>& Pieces(int32 Group = 0) const { return Debris->GetGroupPieces()[Group]; }
    const TArray<FTransform>& Instances(int32 Group = 0) const
    {
        return Debris->GetGroups()[Group]->GetInstanceTransforms();
    }

    AZDDebrisSystem* Debris = nullptr;
};
}

TEST_F(DebrisSystem, GetFindsTheOneSystemOfTheWorldOrSpawnsItAtTheOrigin)
{
    EXPECT_EQ(AZDDebrisSystem::Get(nullptr), nullptr);
    EXPECT_EQ(AZDDebrisSystem::Get(World()), Debris);
    EXPECT_EQ(Debris->GetActorLocation(), FVector::ZeroVector);
    EXPECT_EQ(Debris->GetActorRotation(), FRotator::ZeroRotator);
    EXPECT_EQ(FindDebris(), Debris);
    Debris->Destroy();
    AZDDebrisSystem* Fresh = AZDDebrisSystem::Get(World());
    ASSERT_NE(Fresh, nullptr);
    EXPECT_NE(Fresh, Debris);
}

TEST_F(DebrisSystem, ColoursQuantisingAlikeShareAGroupThatKeepsTheFirstColour)
{
    const FLinearColor First(0.5f, 0.25f, 0.75f, 1.0f);
    Debris->Spawn(FVector(0.0, 0.0, 100.0), FVector::ZeroVector, 10.0f, First);
    // A channel's key is its value times 255 plus a half, cut to a whole number: 0.5 gives 128.0
    // and 0.5006 gives 128.15, so both become 128. The two colours share one key though their
    // floats differ.
    Debris->Spawn(FVector(0.0, 0.0, 100.0), FVector::ZeroVector, 10.0f, FLinearColor(0.5006f, 0.2504f, 0.7496f, 1.0f));
    ASSERT_EQ(Debris->GetGroupKeys().Num(), 1);
    EXPECT_EQ(Debris->GetGroupKeys()[0], FColor(128, 64, 191, 255));
    EXPECT_EQ(Pieces().Num(), 2);

    // Out-of-range channels are clamped for the key only.
    const FLinearColor Hot(1.7f, -2.0f, 0.5f, 0.6f);
    // GetGroup makes the group on first use, without a piece. 1.7 clamps to 255, -2 to 0, and 0.6
    // gives 153.5, cut to 153.
    EXPECT_EQ(Debris->GetGroup(Hot), 1);
    EXPECT_EQ(Debris->GetGroupKeys()[1], FColor(255, 0, 128, 153));
    EXPECT_EQ(Debris->GetGroup(FLinearColor(9.0f, -1.0f, 0.5f, 0.6f)), 1);

    // Group meshes and their materials are held against garbage collection.
    CollectGarbage();
    const FLinearColor Expected[] = {First, Hot};
    for (int32 Group = 0; Group < 2; ++Group)
    {
        const UInstancedStaticMeshComponent* Mesh = Debris->GetGroups()[Group];
        EXPECT_EQ(Mesh->GetOwner(), Debris);
        EXPECT_TRUE(Mesh->IsRegistered());
        EXPECT_FALSE(Mesh->IsCollisionEnabled());
        EXPECT_FALSE(Mesh->CastShadow);
        const UMaterialInstanceDynamic* Material = Cast<UMaterialInstanceDynamic>(Mesh->GetMaterial(0));
        ASSERT_NE(Material, nullptr);
        FLinearColor Color;
        float Glow = 0.0f;
        ASSERT_TRUE(Material->GetVectorParameterValue(FName(TEXT("Color")), Color));
        ASSERT_TRUE(Material->GetScalarParameterValue(FName(TEXT("EdgeGlow")), Glow));
        EXPECT_EQ(Color, Expected[Group]);
        EXPECT_EQ(Glow, 8.0f);
    }
}

TEST_F(DebrisSystem, SpawnDrawsAUnitSpinAxisASpeedAndALifetime)
{
    for (int32 Index = 0; Index < 300; ++Index)
    {
        Debris->Spawn(FVector(Index, 0.0, 50.0), FVector(1.0, 2.0, 3.0), 7.0f, Teal);
    }
    ASSERT_EQ(Pieces().Num(), 300);
    for (const FZDDebrisPiece& Piece : Pieces())
    {
        EXPECT_NEAR(Piece.SpinAxis.Size(), 1.0, 1e-6);
        EXPECT_GE(Piece.SpinSpeed, 4.0f);
        EXPECT_LE(Piece.SpinSpeed, 14.0f);
        EXPECT_GE(Piece.Lifetime, 1.8f);
        EXPECT_LE(Piece.Lifetime, 3.2f);
        EXPECT_EQ(Piece.Age, 0.0f);
        EXPECT_EQ(Piece.Size, 7.0f);
        EXPECT_EQ(Piece.Velocity, FVector(1.0, 2.0, 3.0));
        EXPECT_TRUE(Piece.Rotation.Equals(FQuat::Identity, 0.0));
    }
}

TEST_F(DebrisSystem, PiecesWithANonFinitePositionOrVelocityAreDropped)
{
    const double Inf = std::numeric_limits<double>::infinity();
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    Debris->Spawn(FVector(NaN, 0.0, 0.0), FVector::ZeroVector, 10.0f, Teal);
    Debris->Spawn(FVector(0.0, 0.0, 10.0), FVector(0.0, Inf, 0.0), 10.0f, Teal);
    Debris->Spawn(FVector(0.0, -Inf, 10.0), FVector(0.0, 0.0, 0.0), 10.0f, Teal);
    // The finite check comes before the colour lookup, so a dropped piece does not even create its
    // group.
    EXPECT_EQ(Debris->GetGroupKeys().Num(), 0);
    Debris->Tick(0.016f);
    Debris->Spawn(FVector(0.0, 0.0, 10.0), FVector::ZeroVector, 10.0f, Teal);
    EXPECT_EQ(CountDebrisPieces(), 1);
}

TEST_F(DebrisSystem, APieceAtTheFloorMovingDownBouncesAtOnce)
{
    // With size 10 a piece rests at half its size, Z = 5, so this one already touches the floor at
    // Z = 0.
    Debris->Spawn(FVector(0.0, 0.0, 5.0), FVector(100.0, -40.0, -200.0), 10.0f, Teal);
    const float Spin = Pieces()[0].SpinSpeed;
    Debris->Tick(0.01f);
    const FZDDebrisPiece& Piece = Pieces()[0];
    EXPECT_EQ(Piece.Position.Z, 5.0);
    EXPECT_NEAR(Piece.Position.X, 1.0, 1e-5);
    EXPECT_NEAR(Piece.Position.Y, -0.4, 1e-5);
    // The move uses the speed before the bounce, 100 x 0.01 = 1, and then the bounce cuts the
    // sideways speed to 0.7. Gravity of 980 is added first: -200 - 9.8 = -209.8, which turns round
    // at 0.45 to 94.41.
    EXPECT_NEAR(Piece.Velocity.X, 70.0, 1e-4);
    EXPECT_NEAR(Piece.Velocity.Y, -28.0, 1e-4);
    EXPECT_NEAR(Piece.Velocity.Z, (200.0 + 9.8) * 0.45, 1e-4);
    EXPECT_FLOAT_EQ(Piece.SpinSpeed, Spin * 0.6f);

    // Fallen more than its size below the floor, a piece falls on.
    Debris->Spawn(FVector(0.0, 0.0, -11.0), FVector(0.0, 0.0, -10.0), 10.0f, Teal);
    Debris->Tick(0.01f);
    EXPECT_LT(Pieces()[1].Position.Z, -11.0);
    EXPECT_LT(Pieces()[1].Velocity.Z, -10.0);
}

TEST_F(DebrisSystem, LongFramesAdvanceTheSimulationByAtMostOneTwentiethOfASecond)
{
    Debris->Spawn(FVector(0.0, 0.0, 1000.0), FVector(10.0, 0.0, 0.0), 10.0f, Teal);
    Debris->Tick(0.2f);
    const FZDDebrisPiece& Piece = Pieces()[0];
    // The frame of 0.2 s counts as 0.05 s for the age too, so lifetimes stretch in slow frames.
    EXPECT_FLOAT_EQ(Piece.Age, 0.05f);
    EXPECT_NEAR(Piece.Velocity.Z, -49.0, 1e-4);
    // Speed is updated before position: the piece falls 49 x 0.05 = 2.45 in its first step. The
    // other order would leave it at 1000.
    EXPECT_NEAR(Piece.Position.Z, 1000.0 - 49.0 * 0.05, 1e-4);
    EXPECT_NEAR(Piece.Position.X, 0.5, 1e-6);
}

TEST_F(DebrisSystem, PiecesBelowTheKillDepthNeverMoveAndCountAsDead)
{
    Debris->Spawn(FVector(3.0, 4.0, -3001.0), FVector(50.0, 50.0, 50.0), 10.0f, Teal);
    Debris->Spawn(FVector(0.0, 0.0, 500.0), FVector::ZeroVector, 10.0f, Teal);
    Debris->Tick(0.02f);
    ASSERT_EQ(Pieces().Num(), 2);
    EXPECT_EQ(Pieces()[0].Position, FVector(3.0, 4.0, -3001.0));
    EXPECT_EQ(Pieces()[0].Velocity, FVector(50.0, 50.0, 50.0));
    ASSERT_EQ(Instances().Num(), 2);
    EXPECT_EQ(Instances()[0].GetScale3D(), FVector::ZeroVector);
    // Size 10 on a 100-unit mesh gives scale 0.1. The same float product is used here so that the
    // exact compare holds.
    EXPECT_EQ(Instances()[1].GetScale3D(), FVector(10.0f * 0.01f));

    // Alone in its group, a deep piece leaves the group empty after one tick.
    const FLinearColor Other(0.9f, 0.1f, 0.1f, 1.0f);
    Debris->Spawn(FVector(0.0, 0.0, -5000.0), FVector::ZeroVector, 10.0f, Other);
    Debris->Tick(0.02f);
    EXPECT_EQ(Pieces(1).Num(), 0);
    EXPECT_EQ(Instances(1).Num(), 0);
}

TEST_F(DebrisSystem, PiecesKeepFullSizeUntilTheirLastSixTenthsOfASecondThenShrinkToNothing)
{
    Debris->Spawn(FVector(0.0, 0.0, 5.0), FVector::ZeroVector, 10.0f, Teal);
    const float Lifetime = Pieces()[0].Lifetime;
    // A tick counts for at most 0.05 s, so this goes in full steps and leaves a remainder of 0.05
    // or less for the last one. The ages asked for must rise from call to call.
    auto TickTo = [this](float Age)
    {
        while (Pieces()[0].Age + 0.05f < Age)
        {
            Debris->Tick(0.05f);
        }
        Debris->Tick(Age - Pieces()[0].Age);
    };
    struct FShrinkStep
    {
        float BeforeEnd;
        double Scale;
    };
    // Scale is 0.1 times the time left over 0.6, that share being at most 1: 0.3 s left gives 0.05
    // and 0.15 s left gives 0.025.
    const FShrinkStep Steps[] = {{1.0f, 0.1}, {0.62f, 0.1}, {0.3f, 0.05}, {0.15f, 0.025}, {0.003f, 0.0005}};
    for (const FShrinkStep& Step : Steps)
    {
        SCOPED_TRACE(Step.BeforeEnd);
        TickTo(Lifetime - Step.BeforeEnd);
        ASSERT_EQ(Instances().Num(), 1);
        EXPECT_NEAR(Instances()[0].GetScale3D().X, Step.Scale, 2e-5);
        EXPECT_EQ(Instances()[0].GetLocation(), Pieces()[0].Position);
    }
    Debris->Tick(0.01f);
    EXPECT_EQ(Pieces().Num(), 0);
}

TEST_F(DebrisSystem, AGroupWhosePiecesAllExpiredIsClearedAndReusedByItsColour)
{
    for (int32 Index = 0; Index < 5; ++Index)
    {
        Debris->Spawn(FVector(0.0, 0.0, 5.0), FVector::ZeroVector, 10.0f, Teal);
    }
    // 64 steps of 0.05 s make 3.2 s, the longest lifetime. The pieces share one age but have drawn
    // their own lifetimes, so they can expire in different steps.
    for (int32 Step = 0; Step < 64; ++Step)
    {
        Debris->Tick(0.05f);
        if (Pieces().Num() == 0)
        {
            break;
        }
        // Expired pieces stay in a small group, drawn at scale 0, until all are gone.
        EXPECT_EQ(Pieces().Num(), 5);
        EXPECT_EQ(Instances().Num(), 5);
        for (int32 Index = 0; Index < 5; ++Index)
        {
            const bool bExpired = Pieces()[Index].Age >= Pieces()[Index].Lifetime;
            EXPECT_EQ(Instances()[Index].GetScale3D().X == 0.0, bExpired);
        }
    }
    EXPECT_EQ(Pieces().Num(), 0);
    EXPECT_EQ(Instances().Num(), 0);
    Debris->Spawn(FVector(0.0, 0.0, 5.0), FVector::ZeroVector, 10.0f, Teal);
    // The emptied group keeps its key, so the colour finds group 0 again instead of adding a
    // second one.
    EXPECT_EQ(Debris->GetGroupKeys().Num(), 1);
    Debris->Tick(0.05f);
    EXPECT_EQ(Instances().Num(), 1);
}

TEST_F(DebrisSystem, InstancesFollowThePiecesAndNewPiecesGetInstancesFromTheTail)
{
    for (int32 Index = 0; Index < 3; ++Index)
    {
        Debris->Spawn(FVector(10.0 * Index, 0.0, 300.0), FVector(0.0, 100.0, 0.0), 10.0f, Teal);
    }
    Debris->Tick(0.016f);
    ASSERT_EQ(Instances().Num(), 3);
    for (int32 Index = 0; Index < 4; ++Index)
    {
        Debris->Spawn(FVector(-10.0 * Index, 0.0, 300.0), FVector(0.0, -100.0, 0.0), 10.0f, Teal);
    }
    EXPECT_EQ(Instances().Num(), 3);
    const FQuat Before = Pieces()[0].Rotation;
    Debris->Tick(0.016f);
    ASSERT_EQ(Instances().Num(), 7);
    for (int32 Index = 0; Index < 7; ++Index)
    {
        EXPECT_EQ(Instances()[Index].GetLocation(), Pieces()[Index].Position);
        EXPECT_TRUE(Instances()[Index].GetRotation().Equals(Pieces()[Index].Rotation, 0.0));
    }
    // The spin turns about the world axis after the current orientation.
    const FZDDebrisPiece& Piece = Pieces()[0];
    // A quaternion holds the sine and cosine of half the angle: a spin of 10 over 0.016 s turns
    // 0.16 radians, so Half is 0.08.
    const double Half = 0.016f * Piece.SpinSpeed * 0.5f;
    const FQuat Turn(Piece.SpinAxis.X * std::sin(Half), Piece.SpinAxis.Y * std::sin(Half),
                     Piece.SpinAxis.Z * std::sin(Half), std::cos(Half));
    EXPECT_TRUE(Piece.Rotation.Equals(Turn * Before, 1e-6));
}

TEST_F(DebrisSystem, GroupsPastThreeThousandPiecesDropTheirExpiredPiecesInOrder)
{
    for (int32 Index = 0; Index < 3001; ++Index)
    {
        Debris->Spawn(FVector(Index % 100, Index / 100, 5.0), FVector::ZeroVector, 10.0f, Teal);
    }
    // The lifetimes in spawn order serve as the pieces' identity later, since compaction shifts
    // the indices.
    TArray<float> Lifetimes;
    for (const FZDDebrisPiece& Piece : Pieces())
    {
        Lifetimes.Add(Piece.Lifetime);
    }
    float Age = 0.0f;
    // Stops at the tick that first drops pieces; 80 steps are 4 s, beyond the longest lifetime, so
    // expiry falls within the loop.
    for (int32 Step = 0; Step < 80 && Pieces().Num() == 3001; ++Step)
    {
        Debris->Tick(0.05f);
        // The pieces were spawned together and share one age, so whichever piece now stands at
        // index 0 gives it.
        Age = Pieces()[0].Age;
        // While compacting, every instance is re-added each tick.
        EXPECT_EQ(Instances().Num(), Pieces().Num());
    }
    ASSERT_LT(Pieces().Num(), 3001);
    TArray<float> Kept;
    for (const float Lifetime : Lifetimes)
    {
        // A piece whose age equals its lifetime has expired, so the lifetime must be strictly
        // greater for it to be kept.
        if (Lifetime > Age)
        {
            Kept.Add(Lifetime);
        }
    }
    ASSERT_EQ(Pieces().Num(), Kept.Num());
    ASSERT_EQ(Instances().Num(), Kept.Num());
    for (int32 Index = 0; Index < Kept.Num(); ++Index)
    {
        EXPECT_EQ(Pieces()[Index].Lifetime, Kept[Index]);
        EXPECT_EQ(Instances()[Index].GetLocation(), Pieces()[Index].Position);
    }
    // At 3000 or fewer, expired pieces stay until the whole group is gone.
    const int32 AfterCompaction = Pieces().Num();
    Debris->Tick(0.05f);
    Debris->Tick(0.05f);
    EXPECT_EQ(Pieces().Num(), AfterCompaction);
}
