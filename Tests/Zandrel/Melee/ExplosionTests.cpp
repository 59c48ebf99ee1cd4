// The shared explosion: falloff for enemies and the player, the view shake, the carve, the
// flashes and debris, and a sphere of no size.
#include "CombatWorld.h"

#include "AudioDevice/RecordingAudioDevice.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "ZDCharacter.h"
#include "ZDDebrisSystem.h"
#include "ZDFlash.h"
#include "ZDGameInstance.h"
#include "ZDVoxelVolume.h"

#include <cmath>

namespace
{
constexpr float Health = 1000.0f;
const FLinearColor Blast(0.2f, 1.0f, 0.4f, 1.0f);

using Explosion = CombatWorld;
}

TEST_F(Explosion, EnemiesTakeAtLeastAQuarterOutToTheirBoundAndNothingBeyond)
{
    const FVector Center(500.0, 500.0, 90.0);
    struct FCase
    {
        const char* Name;
        FVector Offset;
        float BoundRadius;
        float Damage;
    };
    // R 330, damage 10: t = clamp(1 - d / 380, 0.25, 1), reaching d < 330 + 0.5 x bound radius.
    const FCase Cases[] = {
        {"at the centre", FVector(0.0, 0.0, 0.0), 60.0f, 10.0f},
        {"200 away", FVector(0.0, 200.0, 0.0), 60.0f, 10.0f * (1.0f - 200.0f / 380.0f)},
        {"350 away, bound 60: collected, a quarter", FVector(350.0, 0.0, 0.0), 60.0f, 2.5f},
        {"365 away, bound 60: out of reach", FVector(-365.0, 0.0, 0.0), 60.0f, 0.0f},
        {"365 away, bound 80: collected", FVector(0.0, -365.0, 0.0), 80.0f, 2.5f},
    };
    TArray<AZDEnemy*> Enemies;
    for (const FCase& Case : Cases)
    {
        AZDEnemy* Enemy = PlaceEnemy(EZDEnemyKind::Grunt, Center + Case.Offset);
        ASSERT_NE(Enemy, nullptr);
        Enemy->BoundRadius = Case.BoundRadius;
        Enemies.Add(Enemy);
    }
    AZDEnemy* Spared = PlaceEnemy(EZDEnemyKind::Grunt, Center + FVector(10.0, 10.0, 0.0));
    AZDEnemy* Assembling = PlaceEnemy(EZDEnemyKind::Grunt, Center + FVector(-10.0, 10.0, 0.0));
    ASSERT_TRUE(Spared && Assembling);
    Assembling->LifeState = 0;

    // No character in this world: the player part is skipped.
    AZDCharacter::Explode(World(), Center, 330.0f, 10.0f, Blast, 12.0f, Spared);

    for (int32 Index = 0; Index < Enemies.Num(); ++Index)
    {
        SCOPED_TRACE(Cases[Index].Name);
        EXPECT_NEAR(Health - Enemies[Index]->Health, Cases[Index].Damage, 1e-3f);
        // Knocked straight away from the centre; the one at the centre only upward.
        const FVector Knock = Enemies[Index]->KnockVelocity.GetSafeNormal2D();
        const FVector Outward = Cases[Index].Damage > 0.0f ? Cases[Index].Offset.GetSafeNormal2D() : FVector::ZeroVector;
        EXPECT_TRUE(Knock.Equals(Outward, 1e-6)) << Knock.ToString().ToUtf8();
    }
    EXPECT_FLOAT_EQ(Spared->Health, Health);
    EXPECT_FLOAT_EQ(Assembling->Health, Health);
}

TEST_F(Explosion, ThePlayerIsHurtWithinTheRadiusAndShakenFarBeyond)
{
    ASSERT_NE(SpawnPlayer(), nullptr);
    const UZDGameInstance* Instance = Cast<UZDGameInstance>(Harness.GetGameInstance());
    ASSERT_NE(Instance, nullptr);
    const float Scale = Instance->GetPlayerDamageScale();
    struct FCase
    {
        float Distance;
        float PlayerDamage;
        // Before the difficulty scale.
        float Loss;
        // Checked only where nothing was lost, so the hit's own shake stays out of it.
        float Shake;
    };
    // R 330: loss clamp(1 - d / R, 0.3, 1) x player damage inside R; shake clamp(1.4 - 0.25 d / R, 0, 1).
    const FCase Cases[] = {
        {0.0f, 12.0f, 12.0f, 0.0f},
        {100.0f, 12.0f, 12.0f * (1.0f - 100.0f / 330.0f), 0.0f},
        {300.0f, 12.0f, 0.3f * 12.0f, 0.0f},
        {100.0f, 0.0f, 0.0f, 1.0f},
        {330.0f, 12.0f, 0.0f, 1.0f},
        {660.0f, 12.0f, 0.0f, 0.9f},
        {1000.0f, 12.0f, 0.0f, 1.4f - 0.25f * 1000.0f / 330.0f},
        {1848.0f, 12.0f, 0.0f, 0.0f},
        {3000.0f, 12.0f, 0.0f, 0.0f},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << "distance " << Case.Distance << ", player damage " << Case.PlayerDamage);
        Player->Health = 100.0f;
        Player->Shake = 0.0f;
        const FVector Center = Player->GetActorLocation() + FVector(0.0, Case.Distance, 0.0);

        AZDCharacter::Explode(World(), Center, 330.0f, 10.0f, Blast, Case.PlayerDamage, nullptr);

        EXPECT_NEAR(100.0f - Player->Health, Case.Loss * Scale, 1e-3f);
        if (Case.Loss == 0.0f)
        {
            EXPECT_NEAR(Player->Shake, Case.Shake, 1e-5f);
        }
        else
        {
            EXPECT_GT(Player->Shake, 0.0f);
        }
    }
    // The figure from the balloon's table, at normal difficulty.
    EXPECT_FLOAT_EQ(Scale, 1.0f);
}

TEST_F(Explosion, ItCarvesFlashesThrowsDebrisAndBangs)
{
    ASSERT_NE(SpawnPlayer(), nullptr);
    AZDVoxelVolume* Block = AddVoxelBlock(FVector(1000.0, 1000.0, 0.0), FIntVector(20, 20, 10));
    ASSERT_NE(Block, nullptr);
    const FVector Center(1100.0, 1100.0, 50.0);

    AZDCharacter::Explode(World(), Center, 100.0f, 10.0f, Blast, 0.0f, nullptr);

    // 0.45 x R: a ragged sphere of about 4.5 voxels around the centre.
    const int32 Removed = Block->InitialCount - Block->VoxelCount;
    EXPECT_GT(Removed, 200);
    EXPECT_LT(Removed, 800);

    AZDFlash* Glow = FlashEndingAt(130.0f);
    AZDFlash* Core = FlashEndingAt(60.0f);
    ASSERT_TRUE(Glow && Core);
    EXPECT_EQ(Glow->GetActorLocation(), Center);
    EXPECT_FLOAT_EQ(Glow->StartSize, 30.0f);
    EXPECT_FLOAT_EQ(Glow->Lifetime, 0.3f);
    EXPECT_FLOAT_EQ(Core->StartSize, 20.0f);
    EXPECT_FLOAT_EQ(Core->Lifetime, 0.12f);

    const auto Bangs = Audio->GetPlaysOf(TEXT("SFX_Explosion"));
    ASSERT_EQ(Bangs.size(), 1u);
    EXPECT_TRUE(Bangs[0].bLocated);
    EXPECT_TRUE(Bangs[0].Location.Equals(Center, 1e-3));
}

TEST_F(Explosion, ItThrowsFortyCubesOutwardAndUpInItsColourOrSparks)
{
    const FVector Center(0.0, 0.0, 500.0);
    AZDCharacter::Explode(World(), Center, 200.0f, 10.0f, Blast, 0.0f, nullptr);

    AZDDebrisSystem* Debris = nullptr;
    for (TActorIterator<AZDDebrisSystem> It(World()); It; ++It)
    {
        Debris = *It;
    }
    ASSERT_NE(Debris, nullptr);
    EXPECT_EQ(CountDebrisPieces(), 40);
    // Both colours already have their group: asking for them makes no new one.
    const int32 Groups = Debris->GetGroupKeys().Num();
    const int32 OwnGroup = Debris->GetGroup(Blast);
    Debris->GetGroup(FLinearColor(1.0f, 0.9f, 0.4f, 1.0f));
    EXPECT_EQ(Debris->GetGroupKeys().Num(), Groups);
    EXPECT_EQ(Groups, 2);
    for (const TArray<FZDDebrisPiece>& Pieces : Debris->GetGroupPieces())
    {
        for (const FZDDebrisPiece& Piece : Pieces)
        {
            EXPECT_EQ(Piece.Position, Center);
            EXPECT_GE(Piece.Size, 5.0f);
            EXPECT_LE(Piece.Size, 10.0f);
            const double Speed = (Piece.Velocity - FVector(0.0, 0.0, 300.0)).Size();
            EXPECT_GE(Speed, 300.0 - 1e-3);
            EXPECT_LE(Speed, 900.0 + 1e-3);
        }
    }
    const int32 OwnCount = Debris->GetGroupPieces()[OwnGroup].Num();
    // A coin toss per cube.
    EXPECT_GT(OwnCount, 5);
    EXPECT_LT(OwnCount, 35);
}

TEST_F(Explosion, ASphereOfNoSizeDoesNothing)
{
    ASSERT_NE(SpawnPlayer(), nullptr);
    // Everything at the very centre, where a division by the radius would be 0 / 0.
    const FVector Center = Player->GetActorLocation();
    AZDVoxelVolume* Block = AddVoxelBlock(Center - FVector(50.0), FIntVector(10, 10, 10));
    AZDEnemy* Enemy = PlaceEnemy(EZDEnemyKind::Grunt, Center);
    ASSERT_TRUE(Block && Enemy);
    const int32 FlashesBefore = Flashes().Num();

    for (const float Radius : {0.0f, -50.0f})
    {
        SCOPED_TRACE(Radius);
        AZDCharacter::Explode(World(), Center, Radius, 10.0f, Blast, 12.0f, nullptr);
        EXPECT_EQ(Block->VoxelCount, Block->InitialCount);
        EXPECT_FLOAT_EQ(Enemy->Health, Health);
        EXPECT_FLOAT_EQ(Player->Health, 100.0f);
        EXPECT_FALSE(std::isnan(Player->Shake));
        EXPECT_FLOAT_EQ(Player->Shake, 0.0f);
    }
    EXPECT_EQ(Flashes().Num(), FlashesBefore);
    EXPECT_EQ(CountPlaysOf(TEXT("SFX_Explosion")), 0);

    // And no world is no explosion.
    AZDCharacter::Explode(nullptr, Center, 100.0f, 10.0f, Blast, 12.0f, nullptr);
}
