/*
 * Follows an enemy's voxels from their scattered start to the finished body. Assembly is checked
 * by setting the state time by hand for exact values, and by stepping the world for the natural
 * course. Both compare every mesh instance with its place plus a share of its scatter offset, 1 at
 * the start and 0 when done. The audio recorder shows whether the landing sound played, how often
 * and at which pitch.
 */
#include "EnemyTestWorld.h"

#include "AudioDevice/RecordingAudioDevice.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Engine/World.h"

namespace
{
// Every instance sits at its place plus Fraction of its voxel's scatter offset.
void ExpectInstancesAt(const AZDEnemy& Enemy, float Fraction)
{
    // A part's instances, VoxelIndices and LocalPositions run in parallel, while ScatterOffsets
    // belongs to the whole enemy and is looked up by voxel index. A failed ASSERT leaves only this
    // helper, so the calling test goes on.
    for (const FZDEnemyPart& Group : Enemy.Parts)
    {
        for (int32 Instance = 0; Instance < Group.VoxelIndices.Num(); ++Instance)
        {
            FTransform Transform;
            ASSERT_TRUE(Group.Component->GetInstanceTransform(Instance, Transform));
            const FVector Expected =
                Group.LocalPositions[Instance] + Enemy.ScatterOffsets[Group.VoxelIndices[Instance]] * Fraction;
            ASSERT_TRUE(Transform.GetLocation().Equals(Expected, 1e-4))
                << "voxel " << Group.VoxelIndices[Instance] << " at fraction " << Fraction;
            // The scale is the voxel size over 100, so a size of 20 gives 0.2, and it stays the
            // same while the voxels move.
            ASSERT_TRUE(Transform.GetScale3D().Equals(FVector(Enemy.VoxelSize * 0.01f), 1e-9));
        }
    }
}
}

TEST_F(EnemyWorld, AssemblyEasesTheVoxelsInAndEndsWithOneBoing)
{
    AZDEnemy* Enemy = Spawn(EZDEnemyKind::Grunt, FVector(300.0, 0.0, 0.0));
    ASSERT_NE(Enemy, nullptr);
    EXPECT_EQ(Enemy->LifeState, 0);
    ExpectInstancesAt(*Enemy, 1.0f);

    // Half time: (1 - 0.5)^3 of the offsets remain, and the body glows with half the flash.
    Enemy->StateTime = 0.425f;
    // A step of zero length leaves StateTime at the value just set, so the result can be checked
    // exactly: 0.425 / 0.85 = 0.5, and 0.5 cubed is 0.125.
    Enemy->EnemyAssemblyTick(0.0f);
    ExpectInstancesAt(*Enemy, 0.125f);
    EXPECT_FLOAT_EQ(Enemy->Flash, 0.5f);
    EXPECT_EQ(Enemy->LifeState, 0);
    EXPECT_EQ(CountPlaysOf(TEXT("SFX_Boing")), 0);

    // Reaching 0.85 exactly is enough to finish. The same call snaps the voxels home, moves to
    // state 1, restarts the state time and plays the sound.
    Enemy->StateTime = 0.85f;
    Enemy->EnemyAssemblyTick(0.0f);
    ExpectInstancesAt(*Enemy, 0.0f);
    EXPECT_EQ(Enemy->LifeState, 1);
    EXPECT_EQ(Enemy->StateTime, 0.0f);
    EXPECT_EQ(Enemy->Flash, 0.0f);
    EXPECT_FLOAT_EQ(Enemy->Squash, -0.8f);
    const std::vector<FAudioPlayRecord> Boings = Audio->GetPlaysOf(TEXT("SFX_Boing"));
    ASSERT_EQ(Boings.size(), 1u);
    EXPECT_TRUE(Boings[0].bLocated);
    EXPECT_TRUE(Boings[0].Location.Equals(Enemy->GetActorLocation(), 1e-3));
    EXPECT_FLOAT_EQ(Boings[0].Volume, 0.6f);
    // The pitch varies from play to play, so only its range of 15 percent either way is checked.
    EXPECT_GE(Boings[0].Pitch, 0.85f);
    EXPECT_LE(Boings[0].Pitch, 1.15f);
}

TEST_F(EnemyWorld, TickedAssemblyBoingsOncePerEnemyAndTheChonkLower)
{
    AZDEnemy* Grunt = Spawn(EZDEnemyKind::Grunt, FVector(0.0, 0.0, 0.0));
    AZDEnemy* Chonk = Spawn(EZDEnemyKind::Chonk, FVector(800.0, 0.0, 0.0));
    ASSERT_NE(Grunt, nullptr);
    ASSERT_NE(Chonk, nullptr);

    // Still short of the 0.85 seconds that assembly takes, so both are in state 0 and silent.
    Harness.StepSeconds(0.5);
    EXPECT_EQ(Grunt->LifeState, 0);
    EXPECT_EQ(Chonk->LifeState, 0);
    EXPECT_GT(Grunt->Flash, 0.0f);
    EXPECT_EQ(CountPlaysOf(TEXT("SFX_Boing")), 0);

    // Two seconds in all, which leaves time after the landing for the squash to settle.
    Harness.StepSeconds(1.5);
    EXPECT_EQ(Grunt->LifeState, 1);
    EXPECT_EQ(Chonk->LifeState, 1);
    ExpectInstancesAt(*Grunt, 0.0f);
    ExpectInstancesAt(*Chonk, 0.0f);
    const std::vector<FAudioPlayRecord> Boings = Audio->GetPlaysOf(TEXT("SFX_Boing"));
    ASSERT_EQ(Boings.size(), 2u);
    for (const FAudioPlayRecord& Boing : Boings)
    {
        // The sounds may come in either order, so each is matched to its enemy by place; the two
        // stand 800 apart. The chonk's range is 0.51 to 0.69 and the grunt's 0.85 to 1.15, so the
        // ranges cannot be confused.
        const bool bChonk = Boing.Location.Equals(Chonk->GetActorLocation(), 1.0);
        const float Pitch = bChonk ? 0.6f : 1.0f;
        EXPECT_GE(Boing.Pitch, Pitch * 0.85f - 1e-5f);
        EXPECT_LE(Boing.Pitch, Pitch * 1.15f + 1e-5f);
    }
    // Exactly one of the two sounds is at the chonk, which rules out one enemy sounding twice
    // while the other stays silent.
    EXPECT_NE(Boings[0].Location.Equals(Chonk->GetActorLocation(), 1.0),
              Boings[1].Location.Equals(Chonk->GetActorLocation(), 1.0));
    // The stretch of the landing springs back.
    EXPECT_EQ(Grunt->Squash, 0.0f);
    EXPECT_EQ(Grunt->Flash, 0.0f);
}

TEST_F(EnemyWorld, WokenEnemyStandsAssembledWithoutBoingOrGlow)
{
    AZDEnemy* Enemy = SpawnAwake(EZDEnemyKind::Chonk, FVector(0.0, 400.0, 0.0));
    ASSERT_NE(Enemy, nullptr);
    EXPECT_EQ(Enemy->LifeState, 1);
    ExpectInstancesAt(*Enemy, 0.0f);
    // Checked on each frame, since a short glow or squash would be over by the end of the loop.
    for (int32 Frame = 0; Frame < 90; ++Frame)
    {
        Harness.StepFrames(1);
        ASSERT_EQ(Enemy->Flash, 0.0f) << "frame " << Frame;
        ASSERT_EQ(Enemy->Squash, 0.0f) << "frame " << Frame;
    }
    EXPECT_EQ(Enemy->LifeState, 1);
    EXPECT_EQ(CountPlaysOf(TEXT("SFX_Boing")), 0);
    ExpectInstancesAt(*Enemy, 0.0f);
}

TEST_F(EnemyWorld, EnemiesSpawnedInASectorAssembleAndStandOnItsFloor)
{
    // One spot for each of the seven kinds, indexed by the kind's number.
    const FVector Floors[] = {FVector(250.0, 250.0, 0.0), FVector(650.0, 250.0, 0.0), FVector(1050.0, 250.0, 0.0),
                              FVector(250.0, 850.0, 0.0), FVector(850.0, 850.0, 0.0), FVector(1650.0, 850.0, 0.0),
                              FVector(250.0, 1650.0, 0.0)};
    TArray<AZDEnemy*> Enemies;
    for (int32 Kind = 0; Kind < 7; ++Kind)
    {
        Enemies.Add(Spawn(EZDEnemyKind(Kind), Floors[Kind], 1.0f));
        ASSERT_NE(Enemies.Last(), nullptr);
    }
    Harness.StepSeconds(2.0);
    for (int32 Kind = 0; Kind < 7; ++Kind)
    {
        SCOPED_TRACE(testing::Message() << "kind " << Kind);
        const AZDEnemy* Enemy = Enemies[Kind];
        EXPECT_EQ(Enemy->LifeState, 1);
        ExpectInstancesAt(*Enemy, 0.0f);
        const FVector Location = Enemy->GetActorLocation();
        EXPECT_NEAR(Location.X, Floors[Kind].X, 1e-3);
        EXPECT_NEAR(Location.Y, Floors[Kind].Y, 1e-3);
        // The origin is at the middle of the body, so it rests half a height above its base, plus
        // the hover height. The final 1.0 matches the last argument given to Spawn.
        EXPECT_NEAR(Location.Z, Enemy->HoverHeight + Enemy->HalfHeight + 1.0, 1e-3);
        // The lowest voxel stands on the floor (the Zipper hovers).
        float Lowest = 1e9f;
        for (int32 Index = 0; Index < Enemy->Solid.Num(); ++Index)
        {
            // The grid also has empty cells, which would give a false lowest point.
            if (Enemy->Solid[Index])
            {
                Lowest = FMath::Min(Lowest, float(Enemy->EnemyVoxelWorldPoint(Index).Z));
            }
        }
        // Room for upward movement only: the lowest point may be up to 30 higher, but no more than
        // 0.01 below its resting height.
        const float Bob = 30.0f;
        // The point is the voxel's centre, so half a voxel is taken off to get its underside. A
        // voxel of size 10 centred at 6 has its underside at 1.
        EXPECT_GE(Lowest - 0.5f * Enemy->VoxelSize, Enemy->HoverHeight + 1.0f - 0.01f);
        EXPECT_LE(Lowest - 0.5f * Enemy->VoxelSize, Enemy->HoverHeight + 1.0f + Bob);
    }
}
