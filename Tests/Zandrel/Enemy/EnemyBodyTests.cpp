/*
 * Spawns real enemies into a test world and compares them with hand-written tables: stats per kind
 * and level, the voxel grid, the instanced meshes built from it, the random draws made at spawn,
 * and the colours sent to the material. The grid index ties these together, since the same number
 * picks a cell's solidity, part, slot, scatter offset and brightness. Most tests use the shared
 * fixture's world, while one starts its own harness to get the game's real mode. Tests that edit
 * enemy fields directly must then call the matching refresh or recolour method before they read
 * the instances.
 */
#include "EnemyTestWorld.h"

#include "Components/CapsuleComponent.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Components/SceneComponent.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "Math/UnrealMathUtility.h"
#include "ZDGameInstance.h"
#include "ZDGameMode.h"
#include "Zandrel.h"

#include <cmath>
#include <set>
#include <utility>

namespace
{
// Drives the loops that need one enemy of each kind. A kind missing here would be skipped by the
// part checks and, in the shape test, missing from the map that its table rows look up.
constexpr EZDEnemyKind AllKinds[] = {EZDEnemyKind::Bitling, EZDEnemyKind::Grunt,  EZDEnemyKind::Zapper,
                                     EZDEnemyKind::Chonk,   EZDEnemyKind::Zipper, EZDEnemyKind::Boss,
                                     EZDEnemyKind::FanBoy};

// Spreads the kinds 1000 units apart along X by enum value, so the kind with value 2 stands at X
// 2000. The floor height of 40 has to reappear in the expected actor height.
FVector FloorFor(EZDEnemyKind Kind)
{
    // Far apart, so no capsule is moved aside by another; a raised floor shows the offset.
    return FVector(1000.0 * int32(Kind), 500.0, 40.0);
}
}

TEST_F(EnemyWorld, KindTableScalesHealthAndSpeedWithLevel)
{
    // Health and speed are the level 0 values, to be scaled in the loop. The sizes and the hover
    // height are expected to stay the same at both levels.
    struct FCase
    {
        EZDEnemyKind Kind;
        float Health;
        float Speed;
        float HalfHeight;
        float Radius;
        float BoundRadius;
        float Hover;
    };
    const FCase Cases[] = {
        {EZDEnemyKind::Bitling, 1.0f, 460.0f, 38.5f, 24.75f, 65.7f, 0.0f},
        {EZDEnemyKind::Grunt, 4.0f, 340.0f, 90.0f, 32.4f, 119.4f, 0.0f},
        {EZDEnemyKind::Zapper, 4.0f, 300.0f, 103.5f, 32.4f, 134.2f, 0.0f},
        {EZDEnemyKind::Chonk, 16.0f, 170.0f, 78.0f, 54.0f, 134.7f, 0.0f},
        {EZDEnemyKind::Zipper, 2.5f, 430.0f, 24.0f, 28.8f, 56.0f, 170.0f},
        {EZDEnemyKind::Boss, 110.0f, 160.0f, 220.0f, 79.2f, 291.9f, 0.0f},
        {EZDEnemyKind::FanBoy, 70.0f, 150.0f, 176.0f, 72.0f, 239.0f, 0.0f},
    };
    // Level 0 checks the bare table. Level 2 checks the growth: health times 1 + 0.25 x 2 = 1.5
    // and speed times 1 + 0.06 x 2 = 1.12.
    for (const float Level : {0.0f, 2.0f})
    {
        for (const FCase& Case : Cases)
        {
            SCOPED_TRACE(testing::Message() << "kind " << int32(Case.Kind) << " level " << Level);
            // The enemies of the first pass are still standing, so level 2 gets its own row 8000
            // units further along Y.
            const FVector Floor = FloorFor(Case.Kind) + FVector(0.0, 4000.0 * Level, 0.0);
            AZDEnemy* Enemy = Spawn(Case.Kind, Floor, Level);
            ASSERT_NE(Enemy, nullptr);
            EXPECT_EQ(Enemy->Kind, Case.Kind);
            EXPECT_FLOAT_EQ(Enemy->MaxHealth, Case.Health * (1.0f + 0.25f * Level));
            EXPECT_FLOAT_EQ(Enemy->Health, Enemy->MaxHealth);
            EXPECT_FLOAT_EQ(Enemy->Speed, Case.Speed * (1.0f + 0.06f * Level));
            EXPECT_FLOAT_EQ(Enemy->HalfHeight, Case.HalfHeight);
            EXPECT_FLOAT_EQ(Enemy->Radius, Case.Radius);
            EXPECT_NEAR(Enemy->BoundRadius, Case.BoundRadius, 0.05f);
            EXPECT_FLOAT_EQ(Enemy->GetCapsule()->GetUnscaledCapsuleRadius(), Case.Radius);
            // A capsule cannot be lower than its own radius. The flat Zipper shows this: its body
            // half height is 24, but its capsule gets 28.8.
            EXPECT_FLOAT_EQ(Enemy->GetCapsule()->GetUnscaledCapsuleHalfHeight(),
                            FMath::Max(Case.HalfHeight, Case.Radius));
            // The voxel body hangs from the actor's centre by its own half height, not the
            // capsule's. For the Zipper that is -24 and not -28.8, and mixing the two would shift
            // the drawn body.
            EXPECT_DOUBLE_EQ(Enemy->GetBodyRoot()->GetRelativeLocation().Z, -Case.HalfHeight);
            const FVector Location = Enemy->GetActorLocation();
            EXPECT_NEAR(Location.X, Floor.X, 1e-6);
            EXPECT_NEAR(Location.Y, Floor.Y, 1e-6);
            // The actor's origin is the middle of the body, one unit clear of the floor. The
            // Zipper ends at 40 + 170 + 24 + 1 = 235.
            EXPECT_NEAR(Location.Z, Floor.Z + Case.Hover + Case.HalfHeight + 1.0, 1e-4);
            EXPECT_EQ(Enemy->LifeState, 0);
        }
    }
    // The spot checks named for the Grunt and the Zipper.
    AZDEnemy* Grunt = Spawn(EZDEnemyKind::Grunt, FVector(0.0, -3000.0, 0.0), 2.0f);
    ASSERT_NE(Grunt, nullptr);
    EXPECT_FLOAT_EQ(Grunt->Health, 6.0f);
    EXPECT_NEAR(Grunt->Speed, 380.8f, 1e-3f);
    // With the floor at zero and the level left to its default, the height is 170 + 24 + 1 = 195.
    AZDEnemy* Zipper = Spawn(EZDEnemyKind::Zipper, FVector(3000.0, -3000.0, 0.0));
    ASSERT_NE(Zipper, nullptr);
    EXPECT_NEAR(Zipper->GetActorLocation().Z, 195.0, 1e-4);
}

TEST_F(EnemyWorld, SpawnEnemyRefusesKindsOutsideTheSeven)
{
    // Queues a known value for the random source. It has to be still unread at the end, which
    // shows that a refusal comes before the first random draw.
    ScriptRand(1234);
    // Seven is the first value past the last kind, and 255 is the largest that fits in a byte, so
    // both the edge and the far end of the range are tried.
    EXPECT_EQ(AZDEnemy::SpawnEnemy(World(), EZDEnemyKind(7), FVector::ZeroVector, 0.0f), nullptr);
    EXPECT_EQ(AZDEnemy::SpawnEnemy(World(), EZDEnemyKind(255), FVector::ZeroVector, 0.0f), nullptr);
    // A valid kind with no world must also give null, so the world is checked separately from the
    // kind.
    EXPECT_EQ(AZDEnemy::SpawnEnemy(nullptr, EZDEnemyKind::Grunt, FVector::ZeroVector, 0.0f), nullptr);
    int32 Enemies = 0;
    // A null result alone would not reveal an actor that was created and then abandoned, so the
    // world itself is searched.
    for (TActorIterator<AZDEnemy> It(World()); It; ++It)
    {
        ++Enemies;
    }
    EXPECT_EQ(Enemies, 0);
    // Nothing was drawn for the refused spawns.
    EXPECT_EQ(rand(), 1234);
}

TEST_F(EnemyWorld, SolidVoxelsAreExactlyTheInstancesOfThePartComponents)
{
    // Fixed totals catch a change of shape that the grid and the instances would both follow, and
    // which comparing them with each other would miss.
    struct FCount
    {
        EZDEnemyKind Kind;
        int32 Solid;
    };
    // Hand-counted from the shape rules; the Chonk and the fan boss are checked by parts below.
    const FCount Counts[] = {
        {EZDEnemyKind::Bitling, 130}, {EZDEnemyKind::Grunt, 602}, {EZDEnemyKind::Zapper, 608},
        {EZDEnemyKind::Zipper, 90},   {EZDEnemyKind::Boss, 573},
    };
    for (const EZDEnemyKind Kind : AllKinds)
    {
        SCOPED_TRACE(testing::Message() << "kind " << int32(Kind));
        AZDEnemy* Enemy = SpawnAwake(Kind, FloorFor(Kind));
        ASSERT_NE(Enemy, nullptr);
        // The grid holds an entry for each cell, empty ones included, so an index is valid for all
        // the per-voxel arrays whether or not the cell is filled.
        EXPECT_EQ(Enemy->Solid.Num(), Enemy->DimX * Enemy->DimY * Enemy->DimZ);
        EXPECT_EQ(CountSolidVoxels(*Enemy), CountInstances(*Enemy));
        for (const FCount& Count : Counts)
        {
            if (Count.Kind == Kind)
            {
                EXPECT_EQ(CountSolidVoxels(*Enemy), Count.Solid);
            }
        }

        ASSERT_EQ(Enemy->GetPivots().Num(), AZDEnemy::NumParts);
        // Parts 1 and 2 are the legs, 3 and 4 the arms, 5 the head and 6 whatever sits on top of
        // it. Part 6 hangs from part 5, so turning the head carries the cap, crown or fan along.
        EXPECT_EQ(Enemy->GetPivots()[6]->GetAttachParent(), Enemy->GetPivots()[5]);
        EXPECT_EQ(Enemy->GetPivots()[0]->GetAttachParent(), Enemy->GetBodyRoot());
        EXPECT_EQ(Enemy->GetMats().Num(), AZDEnemy::NumSlots);
        // The two arrays run in parallel, and the loop below indexes both with one number, so a
        // difference in length has to stop the test here.
        ASSERT_EQ(Enemy->Parts.Num(), Enemy->GetPartComponents().Num());
        // Collects the part and slot pairs seen so far. Voxels sharing both belong in a single
        // mesh component, which also bounds the number of components by parts times slots.
        std::set<std::pair<int32, int32>> Groups;
        for (int32 GroupIndex = 0; GroupIndex < Enemy->Parts.Num(); ++GroupIndex)
        {
            const FZDEnemyPart& Group = Enemy->Parts[GroupIndex];
            EXPECT_TRUE(Groups.insert({Group.Part, Group.Slot}).second) << "group twice";
            ASSERT_EQ(Group.Component, Enemy->GetPartComponents()[GroupIndex]);
            EXPECT_EQ(Group.Component->GetAttachParent(), Enemy->GetPivots()[Group.Part]);
            // Instance number, voxel index and local position are matched purely by their place in
            // the arrays. If the counts differed, the loop below would compare unrelated voxels.
            ASSERT_EQ(Group.Component->GetInstanceCount(), Group.VoxelIndices.Num());
            EXPECT_FALSE(Group.VoxelIndices.IsEmpty());
            for (int32 Instance = 0; Instance < Group.VoxelIndices.Num(); ++Instance)
            {
                // Equal totals could still hide a voxel filed under the wrong part or colour, so
                // each instance is traced back to its grid cell.
                const int32 Index = Group.VoxelIndices[Instance];
                EXPECT_TRUE(Enemy->Solid[Index]);
                EXPECT_EQ(Enemy->VoxelPart[Index], Group.Part);
                EXPECT_EQ(Enemy->VoxelSlot[Index], Group.Slot);
                FTransform Transform;
                ASSERT_TRUE(Group.Component->GetInstanceTransform(Instance, Transform));
                EXPECT_TRUE(Transform.GetLocation().Equals(Group.LocalPositions[Instance], 1e-9));
                // The instance scale is the voxel size in hundredths, so a voxel of 9 units is
                // drawn at scale 0.09.
                EXPECT_TRUE(Transform.GetScale3D().Equals(FVector(Enemy->VoxelSize * 0.01f), 1e-9));
            }
        }
        EXPECT_LE(Enemy->Parts.Num(), AZDEnemy::NumParts * AZDEnemy::NumSlots);
    }
}

TEST_F(EnemyWorld, ShapeRulesPlaceTheDetailVoxels)
{
    // Each row names one cell and what the shape rules should put there. Many rows come in pairs,
    // a filled cell and an empty or differently coloured neighbour, so that a feature shifted by
    // one cell fails.
    struct FCase
    {
        const char* What;
        EZDEnemyKind Kind;
        // Grid axes: X grows toward the front, where the eyes are, Y from the left side to the
        // right, and Z upward from the feet.
        int32 X, Y, Z;
        bool bSolid;
        // Part and slot are compared for filled cells only. The zeros in the rows for empty cells
        // are fillers and do not mean part 0 or slot 0.
        uint8 Part;
        // Slot 0 is the body colour, 1 the near-white of eyes and hands, 2 the dark of pupils and
        // mouths, and 3 the accent. The Grunt's pupil at (4, 2, 16) is therefore part 5, slot 2.
        uint8 Slot;
    };
    const FCase Cases[] = {
        {"bitling eye", EZDEnemyKind::Bitling, 4, 1, 4, true, 5, 1},
        {"bitling pupil", EZDEnemyKind::Bitling, 4, 3, 3, true, 5, 2},
        {"bitling left foot", EZDEnemyKind::Bitling, 0, 0, 0, true, 1, 2},
        {"bitling right foot", EZDEnemyKind::Bitling, 4, 4, 0, true, 2, 2},
        {"bitling between feet", EZDEnemyKind::Bitling, 1, 1, 0, false, 0, 0},
        {"bitling antenna", EZDEnemyKind::Bitling, 2, 2, 6, true, 6, 3},
        {"grunt shoe", EZDEnemyKind::Grunt, 1, 1, 1, true, 1, 2},
        {"grunt right shin", EZDEnemyKind::Grunt, 1, 5, 2, true, 2, 0},
        {"grunt between legs", EZDEnemyKind::Grunt, 1, 3, 3, false, 0, 0},
        {"grunt belt", EZDEnemyKind::Grunt, 0, 3, 6, true, 0, 3},
        {"grunt left hand", EZDEnemyKind::Grunt, 2, 0, 7, true, 3, 1},
        {"grunt right arm", EZDEnemyKind::Grunt, 2, 7, 8, true, 4, 0},
        {"grunt no arm at the back", EZDEnemyKind::Grunt, 0, 0, 7, false, 0, 0},
        {"grunt pupil", EZDEnemyKind::Grunt, 4, 2, 16, true, 5, 2},
        {"grunt eye white", EZDEnemyKind::Grunt, 4, 1, 16, true, 5, 1},
        {"grunt between eyes", EZDEnemyKind::Grunt, 4, 3, 16, true, 5, 0},
        {"grunt mouth", EZDEnemyKind::Grunt, 4, 3, 13, true, 5, 2},
        {"grunt mouth corner", EZDEnemyKind::Grunt, 4, 1, 13, true, 5, 0},
        {"grunt cap", EZDEnemyKind::Grunt, 0, 0, 18, true, 6, 3},
        {"grunt cap top", EZDEnemyKind::Grunt, 2, 3, 19, true, 6, 3},
        {"zapper taller head", EZDEnemyKind::Zapper, 0, 0, 19, true, 5, 0},
        {"zapper head top", EZDEnemyKind::Zapper, 2, 3, 18, true, 5, 0},
        {"zapper antenna stalk", EZDEnemyKind::Zapper, 2, 4, 20, true, 6, 0},
        {"zapper antenna tip", EZDEnemyKind::Zapper, 2, 3, 22, true, 6, 3},
        {"zapper beside antenna", EZDEnemyKind::Zapper, 2, 2, 21, false, 0, 0},
        {"zapper eyes where the grunt's are", EZDEnemyKind::Zapper, 4, 5, 16, true, 5, 2},
        {"boss crown band", EZDEnemyKind::Boss, 2, 3, 18, true, 6, 3},
        {"boss crown corner", EZDEnemyKind::Boss, 0, 0, 19, true, 6, 3},
        {"boss crown gap", EZDEnemyKind::Boss, 0, 1, 19, false, 0, 0},
        {"boss crown gap front", EZDEnemyKind::Boss, 1, 0, 19, false, 0, 0},
        {"boss crown back point", EZDEnemyKind::Boss, 3, 7, 19, true, 6, 3},
        {"boss crown far corner", EZDEnemyKind::Boss, 4, 7, 19, false, 0, 0},
        {"boss crown inside", EZDEnemyKind::Boss, 2, 3, 19, false, 0, 0},
        {"chonk pupil", EZDEnemyKind::Chonk, 7, 3, 9, true, 5, 2},
        {"chonk eye white", EZDEnemyKind::Chonk, 7, 2, 9, true, 5, 1},
        {"chonk behind the pupil", EZDEnemyKind::Chonk, 6, 3, 9, true, 5, 0},
        {"chonk tooth", EZDEnemyKind::Chonk, 8, 4, 6, true, 5, 1},
        {"chonk mouth", EZDEnemyKind::Chonk, 8, 5, 6, true, 5, 2},
        {"chonk lower mouth", EZDEnemyKind::Chonk, 8, 4, 5, true, 5, 2},
        {"chonk behind the tooth", EZDEnemyKind::Chonk, 7, 4, 6, true, 5, 0},
        {"chonk tuft", EZDEnemyKind::Chonk, 4, 4, 12, true, 6, 3},
        {"chonk left foot", EZDEnemyKind::Chonk, 3, 2, 0, true, 1, 3},
        {"chonk right foot", EZDEnemyKind::Chonk, 5, 7, 1, true, 2, 3},
        {"chonk between feet", EZDEnemyKind::Chonk, 4, 4, 1, false, 0, 0},
        {"chonk outside the belly", EZDEnemyKind::Chonk, 0, 0, 6, false, 0, 0},
        {"zipper visor", EZDEnemyKind::Zipper, 5, 3, 2, true, 5, 2},
        {"zipper nose", EZDEnemyKind::Zipper, 5, 2, 2, true, 5, 1},
        {"zipper tail", EZDEnemyKind::Zipper, 0, 3, 2, true, 5, 0},
        {"zipper below the tail", EZDEnemyKind::Zipper, 0, 3, 1, false, 0, 0},
        {"zipper left wing", EZDEnemyKind::Zipper, 2, 0, 2, true, 3, 3},
        {"zipper right wing", EZDEnemyKind::Zipper, 2, 7, 2, true, 4, 3},
        {"zipper mast", EZDEnemyKind::Zipper, 2, 3, 4, true, 6, 0},
        {"zipper rotor end", EZDEnemyKind::Zipper, 0, 3, 5, true, 6, 3},
        {"fan hub", EZDEnemyKind::FanBoy, 5, 4, 17, true, 6, 1},
        {"fan blade up", EZDEnemyKind::FanBoy, 5, 4, 21, true, 6, 3},
        {"fan blade side", EZDEnemyKind::FanBoy, 5, 1, 17, true, 6, 3},
        {"fan past the blade", EZDEnemyKind::FanBoy, 5, 0, 17, false, 0, 0},
        {"fan between blades", EZDEnemyKind::FanBoy, 5, 2, 15, false, 0, 0},
        {"fan duct", EZDEnemyKind::FanBoy, 2, 4, 17, false, 0, 0},
        {"fan housing", EZDEnemyKind::FanBoy, 2, 0, 14, true, 5, 3},
        {"fan rim", EZDEnemyKind::FanBoy, 4, 0, 17, true, 5, 3},
        {"fan rim opening", EZDEnemyKind::FanBoy, 4, 4, 17, false, 0, 0},
        {"fan back plate", EZDEnemyKind::FanBoy, 0, 4, 17, true, 5, 3},
        {"fan belt", EZDEnemyKind::FanBoy, 4, 5, 7, true, 0, 2},
        {"fan no torso in front", EZDEnemyKind::FanBoy, 5, 5, 10, false, 0, 0},
        {"fan right hand", EZDEnemyKind::FanBoy, 2, 9, 8, true, 4, 1},
    };
    // One enemy per kind is spawned up front and shared by all its rows, since the shape is only
    // read.
    TMap<int32, AZDEnemy*> Enemies;
    for (const EZDEnemyKind Kind : AllKinds)
    {
        // A failed spawn would be stored as null. Each kind has at least one row in the table, so
        // the assertion in the loop below ends the test before the fan and the Chonk are
        // dereferenced further down.
        Enemies.Add(int32(Kind), Spawn(Kind, FloorFor(Kind)));
    }
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.What);
        const AZDEnemy* Enemy = Enemies[int32(Case.Kind)];
        ASSERT_NE(Enemy, nullptr);
        const FBodyVoxel Voxel = BodyVoxelAt(*Enemy, Case.X, Case.Y, Case.Z);
        EXPECT_EQ(Voxel.bSolid, Case.bSolid);
        if (Case.bSolid)
        {
            EXPECT_EQ(Voxel.Part, Case.Part);
            EXPECT_EQ(Voxel.Slot, Case.Slot);
        }
    }

    // The fan's cross: four hub voxels and 24 blade voxels in front of the duct.
    const AZDEnemy& Fan = *Enemies[int32(EZDEnemyKind::FanBoy)];
    int32 Hub = 0;
    int32 Blades = 0;
    for (int32 Z = 0; Z < Fan.DimZ; ++Z)
    {
        for (int32 Y = 0; Y < Fan.DimY; ++Y)
        {
            // X 5 is the layer in front of the duct. The whole slice is scanned, so a stray voxel
            // of either colour outside the cross would also upset the counts.
            const FBodyVoxel Voxel = BodyVoxelAt(Fan, 5, Y, Z);
            Hub += Voxel.bSolid && Voxel.Slot == 1 ? 1 : 0;
            Blades += Voxel.bSolid && Voxel.Slot == 3 ? 1 : 0;
        }
    }
    EXPECT_EQ(Hub, 4);
    EXPECT_EQ(Blades, 24);
    // The Chonk's belly is symmetric left to right about y 4.5.
    const AZDEnemy& Chonk = *Enemies[int32(EZDEnemyKind::Chonk)];
    // Layers 0 and 1 belong to the feet and layer 12 to the tuft, so only the belly between them
    // is compared.
    for (int32 Z = 2; Z <= 11; ++Z)
    {
        for (int32 Y = 0; Y < Chonk.DimY; ++Y)
        {
            for (int32 X = 0; X < Chonk.DimX; ++X)
            {
                // With ten columns the mirror of Y is 9 - Y, which pairs 0 with 9 and 4 with 5.
                // Colours are left out because the face is not symmetric: at X 8, Z 6 there is a
                // tooth at Y 4 but dark mouth at Y 5.
                EXPECT_EQ(BodyVoxelAt(Chonk, X, Y, Z).bSolid, BodyVoxelAt(Chonk, X, 9 - Y, Z).bSolid);
            }
        }
    }
}

// Replays the spawn's random draws on a model with the same seed. Since all values come from one
// stream, a draw added, dropped or moved changes everything after it, so this pins down the order
// as well as the ranges.
TEST_F(EnemyWorld, SpawnDrawsYawScatterSideAndAttackTimerInOrder)
{
    // The seed has to be set right before the spawn, so that the enemy's first draw matches the
    // model's first.
    ZDSeedRand(20240613u);
    FRandModel Model;
    Model.State = 20240613u;
    AZDEnemy* Enemy = Spawn(EZDEnemyKind::Bitling, FVector(100.0, 200.0, 0.0));
    ASSERT_NE(Enemy, nullptr);

    // Maps a draw of 0 to 32767 onto A to B with both ends reachable. Each call uses up exactly
    // one draw, so the calls below must stay in this order.
    auto Uniform = [&Model](float A, float B) { return A + float(Model.Next()) * (B - A) / 32767.0f; };
    const float Yaw = Uniform(0.0f, 360.0f);
    // The drawn yaw runs from 0 to 360, while a rotator may report the same heading as a negative
    // angle. For 350 against -10 the difference is -360, which normalizes to 0.
    EXPECT_NEAR(FRotator::NormalizeAxis(Enemy->GetActorRotation().Yaw - Yaw), 0.0, 1e-3);
    EXPECT_NEAR(Enemy->GetActorRotation().Pitch, 0.0, 1e-6);
    EXPECT_NEAR(Enemy->GetActorRotation().Roll, 0.0, 1e-6);

    // One offset for every cell of the grid, empty cells too.
    ASSERT_EQ(Enemy->ScatterOffsets.Num(), 5 * 5 * 7);
    for (int32 Index = 0; Index < Enemy->ScatterOffsets.Num(); ++Index)
    {
        float X, Y, Z, LengthSquared;
        // Points are drawn in a cube and rejected outside the unit ball, which keeps the
        // directions even. Points almost at the centre are rejected too, because dividing by their
        // length would be unstable. Each retry costs three more draws, so the model has to repeat
        // the same test.
        do
        {
            X = Uniform(-1.0f, 1.0f);
            Y = Uniform(-1.0f, 1.0f);
            Z = Uniform(-1.0f, 1.0f);
            LengthSquared = X * X + Y * Y + Z * Z;
        } while (LengthSquared < 0.0001f || LengthSquared > 1.0f);
        const float Length = std::sqrt(LengthSquared);
        // Distance is drawn before lift. Swapping the two would give wrong offsets even though the
        // number of draws stays the same.
        const float Distance = Uniform(40.0f, 160.0f);
        const float Lift = Uniform(20.0f, 120.0f);
        const FVector Expected =
            FVector(X / Length, Y / Length, Z / Length) * Distance + FVector(0.0, 0.0, Lift);
        // Stops at the first mismatch, because once the streams differ all later voxels would fail
        // as well.
        ASSERT_TRUE(Enemy->ScatterOffsets[Index].Equals(Expected, 1e-4)) << "voxel " << Index;
        // Taking the lift away leaves the direction times the distance, so its length must be
        // within 40 to 160.
        const FVector Flat = Enemy->ScatterOffsets[Index] - FVector(0.0, 0.0, Lift);
        EXPECT_GE(Flat.Size(), 40.0 - 1e-3);
        EXPECT_LE(Flat.Size(), 160.0 + 1e-3);
    }
    // A single draw decides the side. 16384 splits the 32768 possible values in half, so both
    // sides are equally likely.
    EXPECT_EQ(Enemy->Side, Model.Next() >= 16384 ? 1.0f : -1.0f);
    EXPECT_FLOAT_EQ(Enemy->AttackTimer, Uniform(0.8f, 2.0f));
    EXPECT_GE(Enemy->AttackTimer, 0.8f);
    EXPECT_LE(Enemy->AttackTimer, 2.0f);
}

TEST_F(EnemyWorld, SolidLookGivesEveryVoxelAStableBrightness)
{
    // Switched on before the spawn, so that the first colours checked below already come from the
    // solid look.
    GSolidVoxelLook = true;
    AZDEnemy* Enemy = SpawnAwake(EZDEnemyKind::Grunt);
    ASSERT_NE(Enemy, nullptr);

    struct FShade
    {
        FLinearColor Color;
        float Glow;
    };
    // Indexed by slot. Only the near-white slot glows by itself, at 0.25.
    const FShade Plain[4] = {{Enemy->BodyColor, 0.0f},
                             {FLinearColor(0.9f, 0.9f, 0.88f), 0.25f},
                             {FLinearColor(0.02f, 0.02f, 0.03f), 0.0f},
                             {Enemy->AccentColor, 0.0f}};
    // Compares the data of all instances with a table of shades. An assertion in here leaves only
    // the lambda, so the later stages of the test still run after a failure.
    auto CheckColors = [Enemy](const FShade* Shades, bool bHeadTint, float Throb)
    {
        for (const FZDEnemyPart& Group : Enemy->Parts)
        {
            const UInstancedStaticMeshComponent* Component = Group.Component;
            ASSERT_EQ(Component->GetNumCustomDataFloats(), 4);
            ASSERT_EQ(Component->PerInstanceSMCustomData.Num(), 4 * Group.VoxelIndices.Num());
            // Works on a copy, since the tint below must not leak into the next group that uses
            // the same slot.
            FShade Shade = Shades[Group.Slot];
            // Heat reaches parts 5 and 6 only. At a throb of 1 the colour is fully red and the
            // glow rises by 1.5, so the eyes go from 0.25 to 1.75.
            if (bHeadTint && Group.Part >= 5)
            {
                Shade.Color = FMath::Lerp(Shade.Color, FLinearColor(1.0f, 0.15f, 0.03f), Throb);
                Shade.Glow += Throb * 1.5f;
            }
            for (int32 Instance = 0; Instance < Group.VoxelIndices.Num(); ++Instance)
            {
                // Brightness depends on the voxel's grid index and not on its instance number,
                // which may change when instances are rebuilt.
                const float J = ExpectedJitter(Group.VoxelIndices[Instance]);
                const float* Data = &Component->PerInstanceSMCustomData[4 * Instance];
                ASSERT_FLOAT_EQ(Data[0], Shade.Color.R * J)
                    << "group " << int32(Group.Part) << "/" << int32(Group.Slot);
                ASSERT_FLOAT_EQ(Data[1], Shade.Color.G * J);
                ASSERT_FLOAT_EQ(Data[2], Shade.Color.B * J);
                // The glow is the same for the whole group; the brightness factor applies to the
                // colour alone.
                ASSERT_FLOAT_EQ(Data[3], Shade.Glow);
            }
        }
    };
    CheckColors(Plain, false, 0.0f);

    // Neighbouring body voxels differ, within 0.9 to 1.0998 of the colour.
    float Lowest = 2.0f;
    float Highest = 0.0f;
    for (int32 Index = 0; Index < Enemy->Solid.Num(); ++Index)
    {
        Lowest = FMath::Min(Lowest, ExpectedJitter(Index));
        Highest = FMath::Max(Highest, ExpectedJitter(Index));
    }
    EXPECT_GE(Lowest, 0.9f);
    EXPECT_LE(Highest, 1.0998f + 1e-6f);
    EXPECT_NE(ExpectedJitter(Enemy->GetVoxelIndex(0, 3, 10)), ExpectedJitter(Enemy->GetVoxelIndex(1, 3, 10)));

    // A chipped voxel leaves every other voxel's brightness where it was.
    Enemy->Solid[Enemy->GetVoxelIndex(0, 3, 10)] = 0;
    // Writing to the grid does not touch the meshes, so they have to be rebuilt. Later voxels of
    // the group may then get new instance numbers, yet their shade must still follow the grid
    // index.
    Enemy->RefreshEnemyInstances();
    EXPECT_EQ(CountInstances(*Enemy), CountSolidVoxels(*Enemy));
    CheckColors(Plain, false, 0.0f);

    // A hit flash lights the body and accent slots; the eyes keep their glow, the dark slot none.
    Enemy->Flash = 0.6f;
    // Flash is just a field, and the instance data follows only after a recolour. A value of 0.6
    // is expected to give a glow of 1.5.
    Enemy->RecolorEnemyParts();
    const FShade Flashed[4] = {{Enemy->BodyColor, 1.5f}, Plain[1], Plain[2], {Enemy->AccentColor, 1.5f}};
    CheckColors(Flashed, false, 0.0f);

    // Overheating throbs the head and its top toward red with the world clock.
    Enemy->Flash = 0.0f;
    // The flash is cleared first, so any extra glow measured now comes from the heat alone.
    Enemy->OverheatTime = 1.0f;
    Enemy->RecolorEnemyParts();
    // Shifts the sine from -1..1 to 0..1. The clock is read without a world tick since the
    // recolour, so both sides use the same time.
    const float Throb = FMath::Sin(World()->GetTimeSeconds() * 12.0f) * 0.5f + 0.5f;
    const FShade Hot[4] = {{Enemy->BodyColor, 0.0f}, Plain[1], Plain[2], {Enemy->AccentColor, 0.0f}};
    CheckColors(Hot, true, Throb);
}

TEST_F(EnemyWorld, GetZDGameModeSeesOnlyTheGamesMode)
{
    EXPECT_EQ(GetZDGameMode(nullptr), nullptr);
    // The harness runs the engine's base game mode.
    ASSERT_NE(World()->GetAuthGameMode(), nullptr);
    // A game mode does exist here, so the null result has to come from its class and not from its
    // absence.
    EXPECT_EQ(GetZDGameMode(World()), nullptr);
}

// Needs a harness of its own, because the game mode is chosen when the map starts.
TEST(EnemyRoutines, GetZDGameModeFindsTheGamesMode)
{
    FEngineTestHarness Harness;
    ASSERT_TRUE(Harness.IsReady()) << Harness.GetError().ToUtf8();
    ASSERT_TRUE(Harness.StartMap(TEXT("Main"), AZDGameMode::StaticClass(), UZDGameInstance::StaticClass()));
    // Without this check two null pointers would compare equal below and the test would prove
    // nothing.
    ASSERT_NE(Harness.GetGameMode<AZDGameMode>(), nullptr);
    EXPECT_EQ(GetZDGameMode(Harness.GetWorld()), Harness.GetGameMode<AZDGameMode>());
}

// The step is the remaining distance times delta time x speed, with that product capped at 1. From
// 0 to 10 with 0.1 x 2 it covers a fifth and gives 2, while 1 x 5 is capped and lands on 10
// without overshooting.
TEST(EnemyRoutines, InterpFloatToStepsByTheClampedRate)
{
    EXPECT_FLOAT_EQ(InterpFloatTo(0.0f, 10.0f, 0.1f, 2.0f), 2.0f);
    EXPECT_FLOAT_EQ(InterpFloatTo(0.0f, 10.0f, 1.0f, 5.0f), 10.0f);
    // A speed of zero means jump to the target, not stand still.
    EXPECT_FLOAT_EQ(InterpFloatTo(3.0f, 10.0f, 0.1f, 0.0f), 10.0f);
    // A gap this small snaps to the target. An ordinary step of 1 percent would leave about
    // 10.0000495, which the comparison would reject.
    EXPECT_FLOAT_EQ(InterpFloatTo(10.00005f, 10.0f, 0.01f, 1.0f), 10.0f);
    // A tenth of the 1800 between the values is 180, so 600 becomes 780.
    EXPECT_FLOAT_EQ(InterpFloatTo(600.0f, 2400.0f, 0.05f, 2.0f), 780.0f);
}
