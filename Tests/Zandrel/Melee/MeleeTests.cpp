// The melee swing: who it reaches, what it deals, the sneak kill, the wall whack, the cooldown,
// and the baton and sword models.
#include "CombatWorld.h"

#include "AudioDevice/RecordingAudioDevice.h"
#include "Camera/CameraComponent.h"
#include "Components/SceneComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/World.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "ZDCharacter.h"
#include "ZDFlash.h"
#include "ZDGameInstance.h"
#include "ZDGameMode.h"
#include "ZDLevel.h"
#include "ZDVoxelVolume.h"
#include "Zandrel.h"

#include <cmath>
#include <string>

namespace
{
// Matches the health PlaceEnemy gives, so Health minus an enemy's health is the damage it took.
constexpr float Health = 1000.0f;

// Unit vector in the horizontal plane: 0 degrees is +X, the way SpawnPlayer leaves the character
// looking, and 90 degrees is +Y.
FVector FlatDirection(float AngleDeg)
{
    const double Radians = double(AngleDeg) * UE_DOUBLE_PI / 180.0;
    return FVector(std::cos(Radians), std::sin(Radians), 0.0);
}

// Yields -1 when slot 0 holds no dynamic material. The expected glows are positive, so a missing
// material fails the comparison instead of passing.
float ScalarOf(const UStaticMeshComponent* Part, const TCHAR* Name)
{
    const UMaterialInstanceDynamic* Material = Cast<UMaterialInstanceDynamic>(Part->GetMaterial(0));
    float Value = -1.0f;
    if (Material)
    {
        Material->GetScalarParameterValue(FName(Name), Value);
    }
    return Value;
}

using Melee = CombatWorld;
}

// Puts one enemy at a time before the player, so each row tests a single distance or angle. The
// angled rows stand at 120, where 120 - 0.4 x 60 = 96 is well within reach, leaving the cone to
// decide: cos 60 = 0.5 passes 0.45, cos 70 = 0.34 does not.
TEST_F(Melee, ReachAndConeDecideWhoIsHit)
{
    ASSERT_NE(SpawnPlayer(), nullptr);
    struct FCase
    {
        const char* Name;
        bool bSword;
        float Distance;
        float AngleDeg;
        float BoundRadius;
        float Damage;
    };
    // The bound radius counts 0.4 toward the reach; the cone is a cosine of 0.45 (about 63 degrees).
    const FCase Cases[] = {
        {"baton, 200 away with bound radius 60 (176 <= 180)", false, 200.0f, 0.0f, 60.0f, 1.0f},
        {"baton, 206 away with bound radius 60 (182 > 180)", false, 206.0f, 0.0f, 60.0f, 0.0f},
        {"baton, 179 away with no bound radius", false, 179.0f, 0.0f, 0.0f, 1.0f},
        {"baton, 181 away with no bound radius", false, 181.0f, 0.0f, 0.0f, 0.0f},
        {"sword, 230 away with bound radius 60 (206 <= 210)", true, 230.0f, 0.0f, 60.0f, 2.5f},
        {"sword, 236 away with bound radius 60 (212 > 210)", true, 236.0f, 0.0f, 60.0f, 0.0f},
        {"baton, 50 degrees off the view", false, 120.0f, 50.0f, 60.0f, 1.0f},
        {"baton, 60 degrees off the other side", false, 120.0f, -60.0f, 60.0f, 1.0f},
        {"baton, 70 degrees off the view", false, 120.0f, 70.0f, 60.0f, 0.0f},
        {"baton, behind the player", false, 120.0f, 180.0f, 60.0f, 0.0f},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Player->bHasSword = Case.bSword;
        // The previous row's swing left a cooldown running and no frame passes to spend it.
        // Without this reset the next swing would be ignored and every later hit would read as a
        // miss.
        Player->MeleeCooldown = 0.0f;
        Player->HitMarker = 0.0f;
        Player->Shake = 0.0f;
        const FVector Direction = FlatDirection(Case.AngleDeg);
        // Measured from the eye and at eye height, so Distance and AngleDeg are exactly what the
        // swing sees.
        AZDEnemy* Enemy = PlaceEnemy(EZDEnemyKind::Grunt, Eye() + Direction * Case.Distance, -Direction);
        ASSERT_NE(Enemy, nullptr);
        // Set before the swing, in place of the radius the enemy was spawned with, because the
        // reach depends on it.
        Enemy->BoundRadius = Case.BoundRadius;

        Player->MeleeAttack();

        const bool bHit = Case.Damage > 0.0f;
        EXPECT_FLOAT_EQ(Health - Enemy->Health, Case.Damage);
        EXPECT_FLOAT_EQ(Player->HitMarker, bHit ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(Player->Shake, bHit ? 0.12f : 0.0f);
        // Knocked along the view, not along the line to the enemy.
        EXPECT_TRUE(Enemy->KnockVelocity.GetSafeNormal2D().Equals(bHit ? FVector(1.0, 0.0, 0.0) : FVector::ZeroVector, 1e-6));
        // An enemy left standing would be struck again by the next row. The one at 200, for
        // instance, would raise the hit marker in the row that expects a miss at 206.
        Enemy->Destroy();
    }
}

TEST_F(Melee, ASwingStartsTheCooldownAndHitsEveryEnemyInFrontOnce)
{
    ASSERT_NE(SpawnPlayer(), nullptr);
    // 25 degrees to either side at 110 is well inside both cone and reach, so one swing should
    // hurt both.
    AZDEnemy* Left = PlaceEnemy(EZDEnemyKind::Grunt, Eye() + FlatDirection(25.0f) * 110.0, -FlatDirection(25.0f));
    AZDEnemy* Right = PlaceEnemy(EZDEnemyKind::Grunt, Eye() + FlatDirection(-25.0f) * 110.0, -FlatDirection(-25.0f));
    AZDEnemy* Dying = PlaceEnemy(EZDEnemyKind::Grunt, Eye() + FVector(90.0, 0.0, 0.0));
    ASSERT_TRUE(Left && Right && Dying);
    // Straight ahead at 90 it is the easiest target of the three, so only its LifeState can spare
    // it.
    Dying->LifeState = 2;

    Player->MeleeAttack();
    // No frame is stepped after the swing, so the cooldown and swing values are still at their
    // starting figures.
    EXPECT_FLOAT_EQ(Player->MeleeCooldown, 0.5f);
    EXPECT_FLOAT_EQ(Player->SwingAlpha, 1.0f);
    EXPECT_FLOAT_EQ(Left->Health, Health - 1.0f);
    EXPECT_FLOAT_EQ(Right->Health, Health - 1.0f);
    EXPECT_FLOAT_EQ(Dying->Health, Health);
    const auto Swings = Audio->GetPlaysOf(TEXT("SFX_WeaponSwap"));
    ASSERT_EQ(Swings.size(), 1u);
    // The pitch varies by up to a tenth either way: 1.08 to 1.32 here.
    EXPECT_NEAR(Swings[0].Pitch, 1.2f, 1.2f * 0.1f + 1e-4f);

    // Still cooling down: the second press does nothing at all.
    Player->MeleeAttack();
    EXPECT_FLOAT_EQ(Left->Health, Health - 1.0f);
    EXPECT_EQ(CountPlaysOf(TEXT("SFX_WeaponSwap")), 1);

    // Both enemies are aware and face the player, so the sword deals its plain 2.5 and not a sneak
    // kill. Left goes from 999 to 996.5.
    Player->bHasSword = true;
    Player->MeleeCooldown = 0.0f;
    Player->MeleeAttack();
    EXPECT_FLOAT_EQ(Player->MeleeCooldown, 0.38f);
    EXPECT_FLOAT_EQ(Left->Health, Health - 1.0f - 2.5f);

    // A dead player does not swing.
    Player->MeleeCooldown = 0.0f;
    // The earlier swings left this at 1. It is zeroed, and the cooldown cleared, so that a value
    // still at 0 can only mean that the dead player's swing was refused.
    Player->SwingAlpha = 0.0f;
    Player->Health = 0.0f;
    Player->MeleeAttack();
    EXPECT_FLOAT_EQ(Player->SwingAlpha, 0.0f);
    EXPECT_FLOAT_EQ(Left->Health, Health - 1.0f - 2.5f);
}

TEST_F(Melee, TheSwordPopsTheUnawareAndThoseStruckFromBehindButNeverABoss)
{
    ASSERT_NE(SpawnPlayer(), nullptr);
    // Holds the SilentPops count that every row is checked against.
    AZDLevel* Level = World()->SpawnActor<AZDLevel>(FVector::ZeroVector, FRotator::ZeroRotator);
    ASSERT_NE(Level, nullptr);
    // The player looks along +X, so an enemy facing -X looks back at him and one facing +X shows
    // its back.
    const FVector Toward(-1.0, 0.0, 0.0);
    const FVector Away(1.0, 0.0, 0.0);
    struct FCase
    {
        const char* Name;
        EZDEnemyKind Kind;
        bool bSword;
        bool bUnaware;
        FVector Facing;
        bool bSilentPop;
        float Damage;
    };
    // A pop needs the sword and an enemy that is either unaware or turned away. The last two rows
    // meet those conditions, but their kinds take the ordinary 2.5. Damage is not read in the rows
    // that pop.
    const FCase Cases[] = {
        {"sword, unaware grunt", EZDEnemyKind::Grunt, true, true, Toward, true, 0.0f},
        {"sword, alert zapper struck from behind", EZDEnemyKind::Zapper, true, false, Away, true, 0.0f},
        {"sword, alert grunt facing the player", EZDEnemyKind::Grunt, true, false, Toward, false, 2.5f},
        {"baton, unaware grunt", EZDEnemyKind::Grunt, false, true, Toward, false, 1.0f},
        {"sword, fan boss from behind", EZDEnemyKind::FanBoy, true, false, Away, false, 2.5f},
        {"sword, unaware boss", EZDEnemyKind::Boss, true, true, Away, false, 2.5f},
    };
    // The level's count is never reset between rows, so it is compared with a running total, which
    // ends at 2.
    int32 Pops = 0;
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Player->bHasSword = Case.bSword;
        Player->MeleeCooldown = 0.0f;
        AZDEnemy* Enemy = PlaceEnemy(Case.Kind, Eye() + FVector(120.0, 0.0, 0.0), Case.Facing);
        ASSERT_NE(Enemy, nullptr);
        Enemy->bUnaware = Case.bUnaware;

        Player->MeleeAttack();

        if (Case.bSilentPop)
        {
            ++Pops;
            // The blow takes at least 99999, leaving a health of 1000 at -98999 or less. That
            // tells a sneak kill apart from an ordinary hit of 2.5.
            EXPECT_LE(Enemy->Health, Health - 99999.0f);
            EXPECT_NE(Enemy->LifeState, 1);
        }
        else
        {
            EXPECT_FLOAT_EQ(Health - Enemy->Health, Case.Damage);
        }
        EXPECT_EQ(Level->SilentPops, Pops);
        Enemy->Destroy();
    }
}

TEST_F(Melee, NoEnemyIsHitThroughAWall)
{
    ASSERT_NE(SpawnPlayer(), nullptr);
    // The slab and both enemies are placed from this one point, so the sight lines do not depend
    // on how high the camera sits.
    const FVector E = Eye();
    // A thin slab across the view, 60 ahead; the enemy stands 120 ahead, behind it.
    AddWall(FVector(E.X + 60.0, E.Y - 40.0, 0.0), FVector(E.X + 70.0, E.Y + 40.0, 300.0));
    AZDEnemy* Hidden = PlaceEnemy(EZDEnemyKind::Grunt, E + FVector(120.0, 0.0, 0.0));
    // One off to the side, in the cone and in sight past the slab's end.
    AZDEnemy* Seen = PlaceEnemy(EZDEnemyKind::Grunt, E + FlatDirection(55.0f) * 140.0, -FlatDirection(55.0f));
    // The line to Seen is 60 x tan 55, about 86, to the side where it passes the slab's near face,
    // and the slab ends at 40. Its cosine of 0.57 is still inside the cone.
    ASSERT_TRUE(Hidden && Seen);

    Player->MeleeAttack();
    // At 120 straight ahead it would be hit in the open, so the slab alone accounts for the full
    // health.
    EXPECT_FLOAT_EQ(Hidden->Health, Health);
    EXPECT_FLOAT_EQ(Seen->Health, Health - 1.0f);
    // The slab is no voxel wall: the feedback comes from the enemy alone.
    EXPECT_FLOAT_EQ(Player->HitMarker, 1.0f);
    EXPECT_EQ(CountPlaysOf(TEXT("SFX_Pickup")), 0);
}

TEST_F(Melee, TheWallWhackCarvesVoxelWallsWithinReachOnly)
{
    ASSERT_NE(SpawnPlayer(), nullptr);
    const FVector E = Eye();
    struct FCase
    {
        const char* Name;
        bool bSword;
        // Distance from the eye to the near face of the wall, along the view.
        double Gap;
        bool bVoxel;
        bool bWhack;
    };
    // A gap of 190 falls between the baton's reach of 180 and the sword's 210, so the same wall is
    // out of range for one and in range for the other. The plain wall has to stay last: AddWall's
    // box is not removed between rows and would block the view at 100 for any row after it.
    const FCase Cases[] = {
        {"baton, voxel wall 100 ahead", false, 100.0, true, true},
        {"sword, voxel wall 100 ahead", true, 100.0, true, true},
        {"baton, voxel wall 190 ahead (out of reach)", false, 190.0, true, false},
        {"sword, voxel wall 190 ahead", true, 190.0, true, true},
        {"baton, plain wall 100 ahead", false, 100.0, false, false},
    };
    int32 BatonRemoved = 0;
    int32 SwordRemoved = 0;
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Player->bHasSword = Case.bSword;
        Player->MeleeCooldown = 0.0f;
        Player->HitMarker = 0.0f;
        Player->Shake = 0.0f;
        // Drops the sounds of earlier rows, so the knock count below belongs to this swing alone.
        Audio->ClearRecords();
        const FVector Face(E.X + Case.Gap, E.Y, E.Z);
        AZDVoxelVolume* Volume = nullptr;
        if (Case.bVoxel)
        {
            // Six voxels deep and ten by ten across, at 10 units each: 60 x 100 x 100, with the
            // near face at Gap and the eye's line through the middle of it.
            Volume = AddVoxelBlock(FVector(Face.X, Face.Y - 50.0, Face.Z - 50.0), FIntVector(6, 10, 10));
            ASSERT_NE(Volume, nullptr);
        }
        else
        {
            AddWall(FVector(Face.X, Face.Y - 50.0, 0.0), FVector(Face.X + 10.0, Face.Y + 50.0, 300.0));
        }

        Player->MeleeAttack();

        EXPECT_FLOAT_EQ(Player->HitMarker, Case.bWhack ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(Player->Shake, Case.bWhack ? 0.12f : 0.0f);
        const auto Knocks = Audio->GetPlaysOf(TEXT("SFX_Pickup"));
        ASSERT_EQ(Knocks.size(), Case.bWhack ? 1u : 0u);
        // The whack's flash is recognised by its end size of 20.
        AZDFlash* Flash = FlashEndingAt(20.0f);
        EXPECT_EQ(Flash != nullptr, Case.bWhack);
        if (Case.bWhack)
        {
            EXPECT_NEAR(Knocks[0].Location.X, Face.X, 0.01);
            const float WallPitch = Case.bSword ? 1.6f : 2.6f;
            // Within a tenth either way: 1.44 to 1.76 for the sword, 2.34 to 2.86 for the baton.
            EXPECT_NEAR(Knocks[0].Pitch, WallPitch, WallPitch * 0.1f + 1e-4f);
            ASSERT_NE(Flash, nullptr);
            EXPECT_NEAR(Flash->GetActorLocation().X, Face.X, 0.01);
            EXPECT_FLOAT_EQ(Flash->StartSize, 4.0f);
            EXPECT_FLOAT_EQ(Flash->Lifetime, 0.1f);
            const int32 Removed = Volume->InitialCount - Volume->VoxelCount;
            EXPECT_GT(Removed, 0);
            // Only the two rows at the same gap are compared, so the weapon is the one difference
            // between the counts. The sword's row at 190 would otherwise overwrite its figure.
            if (Case.Gap == 100.0)
            {
                (Case.bSword ? SwordRemoved : BatonRemoved) = Removed;
            }
        }
        else if (Volume)
        {
            EXPECT_EQ(Volume->VoxelCount, Volume->InitialCount);
        }
        // No frame runs here to let the flash expire, so it would be found again in the next row
        // and break one that expects none.
        if (Flash)
        {
            Flash->Destroy();
        }
        // A block left at 100 would stand in front of the one at 190 and take its blow.
        if (Volume)
        {
            Volume->Destroy();
        }
    }
    // The sword's carve radius is 22 against the baton's 17.
    EXPECT_GT(SwordRemoved, BatonRemoved);
}

TEST_F(Melee, TheModelIsTheBatonUntilTheSwordAndOnlyTheBladeGlows)
{
    ASSERT_NE(SpawnPlayer(), nullptr);
    // Kept as a copy, because the rebuild below replaces the character's list and the old parts
    // must still be at hand for checking.
    const TArray<TObjectPtr<UStaticMeshComponent>> Baton = Player->GetMeleeParts();
    ASSERT_EQ(Baton.Num(), 4);
    for (const UStaticMeshComponent* Part : Baton)
    {
        EXPECT_EQ(Part->GetAttachParent(), Player->GetMeleeRoot());
        EXPECT_FALSE(Part->IsCollisionEnabled());
        EXPECT_FALSE(Part->CastShadow);
        EXPECT_TRUE(Part->bOnlyOwnerSee);
        EXPECT_TRUE(Part->IsRegistered());
        EXPECT_FLOAT_EQ(ScalarOf(Part, TEXT("FillGlow")), 0.15f);
    }
    // The shaft: 44 long at 28 along the weapon.
    EXPECT_EQ(Baton[1]->GetRelativeLocation(), FVector(28.0, 0.0, 0.0));
    EXPECT_TRUE(Baton[1]->GetRelativeScale3D().Equals(FVector(0.44, 0.045, 0.045), 1e-6));

    // The flag goes first: the build chooses between baton and sword by it.
    Player->bHasSword = true;
    Player->BuildMeleeModel();
    const TArray<TObjectPtr<UStaticMeshComponent>>& Sword = Player->GetMeleeParts();
    ASSERT_EQ(Sword.Num(), 4);
    for (const UStaticMeshComponent* Old : Baton)
    {
        // Old parts must leave both the list and the scene, or the baton would still be drawn
        // along with the sword.
        EXPECT_FALSE(Sword.Contains(Old));
        EXPECT_FALSE(Old->IsRegistered());
    }
    // Both tables are indexed by part. Parts 2 and 3 are the blade, with a fill of 1.2 against
    // 0.15 elsewhere and an edge of 14 against at most 4.
    const float FillGlows[] = {0.15f, 0.15f, 1.2f, 1.2f};
    const float EdgeGlows[] = {1.0f, 4.0f, 14.0f, 14.0f};
    for (int32 Index = 0; Index < 4; ++Index)
    {
        SCOPED_TRACE(Index);
        EXPECT_FLOAT_EQ(ScalarOf(Sword[Index], TEXT("FillGlow")), FillGlows[Index]);
        EXPECT_FLOAT_EQ(ScalarOf(Sword[Index], TEXT("EdgeGlow")), EdgeGlows[Index]);
    }
    // The same 0.44 length scale as the baton's shaft, set 2 units further out.
    EXPECT_EQ(Sword[2]->GetRelativeLocation(), FVector(30.0, 0.0, 0.0));
    EXPECT_TRUE(Sword[2]->GetRelativeScale3D().Equals(FVector(0.44, 0.03, 0.06), 1e-6));
}

TEST_F(Melee, WithNoGunTheFireButtonSwingsTheBaton)
{
    ASSERT_NE(SpawnPlayer(), nullptr);
    // With no weapon owned, the fire button has nothing to shoot and falls through to the melee
    // swing.
    Player->OwnedWeapons = 0;
    AZDEnemy* Enemy = PlaceEnemy(EZDEnemyKind::Grunt, Eye() + FVector(100.0, 0.0, 0.0));
    ASSERT_NE(Enemy, nullptr);

    Player->OnFirePressed();

    // Checked without stepping a frame: the swing and its damage happen inside the button call
    // itself.
    EXPECT_FLOAT_EQ(Player->SwingAlpha, 1.0f);
    EXPECT_FLOAT_EQ(Enemy->Health, Health - 1.0f);
}

// Uses its own harness instead of the fixture, whose SetUp starts the map without naming a game
// mode. The popup list lives on the game mode, so the real one has to run here, and the player and
// level come from the started game.
TEST(MeleeInTheGame, ASilentPopShowsItsPopupAndCountsOnTheLevel)
{
    FEngineTestHarness Harness;
    ASSERT_TRUE(Harness.IsReady()) << Harness.GetError().ToUtf8();
    ASSERT_TRUE(Harness.StartMap(TEXT("Main"), AZDGameMode::StaticClass(), UZDGameInstance::StaticClass()));
    // Frames are run before the pawn and the level are looked up.
    Harness.StepFrames(2);
    AZDGameMode* Mode = Harness.GetGameMode<AZDGameMode>();
    AZDCharacter* Player = Cast<AZDCharacter>(Harness.GetPlayerPawn());
    AZDLevel* Level = AZDLevel::FindLevel(Harness.GetWorld());
    ASSERT_TRUE(Mode && Player && Level);
    // Messages shown while the game started are dropped, so the count below covers the kill alone.
    // The level's pop count is compared as a difference for the same reason.
    Mode->Popups.Reset();
    const int32 PopsBefore = Level->SilentPops;

    // Far from whatever the level built, in front of the camera, unaware.
    const FVector Eye = Player->GetCamera()->GetComponentLocation();
    // The camera's own direction is used, since here the started game, not SpawnPlayer, decides
    // which way the player looks.
    const FVector Forward = Player->GetCamera()->GetForwardVector();
    const FVector Spot = Eye + Forward * 120.0;
    AZDEnemy* Enemy = AZDEnemy::SpawnEnemy(Harness.GetWorld(), EZDEnemyKind::Grunt, Spot, 0.0f);
    ASSERT_NE(Enemy, nullptr);
    Enemy->WakeEnemy();
    // Placed again after the wake, because the popup's location is checked against Spot to within
    // 0.001. It faces the player, so being unaware is the only ground for the pop.
    Enemy->SetActorLocationAndRotation(Spot, (-Forward).Rotation());
    Enemy->bUnaware = true;
    Player->bHasSword = true;
    Player->MeleeCooldown = 0.0f;
    // A swing is refused at zero health, so the player is made fully healthy first.
    Player->Health = Player->MaxHealth;

    Player->MeleeAttack();

    EXPECT_NE(Enemy->LifeState, 1);
    EXPECT_EQ(Level->SilentPops, PopsBefore + 1);
    // The pop itself may add its own words; the sneak kill adds exactly one of its own.
    const FZDPopup* Found = nullptr;
    // Counting every match, not stopping at the first, is what shows a popup added twice.
    int32 Count = 0;
    for (const FZDPopup& Popup : Mode->Popups)
    {
        if (Popup.Text == TEXT("SILENT POP!"))
        {
            Found = &Popup;
            ++Count;
        }
    }
    ASSERT_EQ(Count, 1);
    // The assertion above returns from the test unless exactly one match was found, so Found is
    // not null here.
    const FZDPopup& Popup = *Found;
    EXPECT_TRUE(Popup.Location.Equals(Spot + FVector(0.0, 0.0, 80.0), 1e-3));
    EXPECT_EQ(Popup.Color, ZDColors::Cyan);
    EXPECT_TRUE(Popup.bBurst);
}
