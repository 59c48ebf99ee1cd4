// Hits with difficulty, god mode and knockback; the run state in and out; weapons given;
// shake and the field of view; what of the gun and the melee models is in view.
#include "Camera/CameraComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/World.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "PlayerArena.h"
#include "ZDCharacter.h"
#include "ZDGameInstance.h"
#include "ZDLevel.h"
#include "ZDWeapons.h"

TEST_F(FPlayerArenaTest, HitsScaleWithDifficultySpareGodModeAndKnockBack)
{
    // The rows fit one pattern on the damage after scaling (half on easy, one and a half times on
    // hard). Knock is 150 + 18 per point, capped at 700, and flash is 0.35 + 0.025 per point,
    // capped at 1. For 10 on hard the damage is 15, so knock is 420 and flash 0.725. For 40 on
    // normal both caps apply, as 870 becomes 700 and 1.35 becomes 1.
    const struct
    {
        EZDDifficulty Difficulty;
        bool bGod;
        float Amount;
        float Health;
        double Knock;
        float Flash;
    } Cases[] = {
        {EZDDifficulty::Normal, false, 40.0f, 60.0f, 700.0, 1.0f},
        {EZDDifficulty::Easy, false, 10.0f, 95.0f, 240.0, 0.475f},
        {EZDDifficulty::Hard, false, 10.0f, 85.0f, 420.0, 0.725f},
        {EZDDifficulty::Normal, true, 40.0f, 100.0f, 150.0, 0.35f},
    };
    ASSERT_NE(SpawnPlayer(0.0, -1500.0), nullptr);
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << "difficulty " << int(Case.Difficulty) << " god " << Case.bGod);
        Instance()->Settings->Difficulty = Case.Difficulty;
        // The previous row's knock has moved the player, so place and speed are reset and half a
        // second is given to settle. Health, flash and shake are set after that wait, so nothing
        // that happens during it reaches the checks.
        Player->SetActorLocation(FVector(0.0, -1500.0, 92.0));
        Player->GetCharacterMovement()->Velocity = FVector::ZeroVector;
        StepSeconds(0.5);
        Player->Health = 100.0f;
        Player->HurtFlash = 0.0f;
        Player->Shake = 0.0f;
        Player->bGodMode = Case.bGod;
        // From -x: knocked toward +x, the hit comes from -x.
        Player->PlayerTakeHit(Case.Amount, Player->GetActorLocation() - FVector(300.0, 0.0, 50.0));
        EXPECT_FLOAT_EQ(Player->Health, Case.Health);
        EXPECT_FLOAT_EQ(Player->HurtFlash, Case.Flash);
        EXPECT_NEAR(Player->DamageDir.X, -1.0, 1e-6);
        EXPECT_FLOAT_EQ(Player->DamageDirAlpha, 1.0f);
        // Taken from the health really lost, so in god mode it is 0 and the hit still shakes by
        // 0.25. The 40 point hit gives 40 / 60 + 0.25, about 0.917, which is under the 1.2 cap.
        const float Damage = 100.0f - Case.Health;
        EXPECT_FLOAT_EQ(Player->Shake, FMath::Min(Damage / 60.0f + 0.25f, 1.2f));
        // The checks above read values that the hit sets at once. The knock is read from the
        // movement component after a step, and the tolerance of 2 allows for what that frame takes
        // off.
        Step();
        const FVector V = Player->GetCharacterMovement()->Velocity;
        EXPECT_NEAR(V.X, Case.Knock, 2.0);
        EXPECT_NEAR(V.Y, 0.0, 0.01);
        EXPECT_GT(V.Z, 60.0);
    }
    // Four rows give four sounds, so the god mode hit is heard although it costs no health.
    EXPECT_EQ(Audio->GetPlaysOf(TEXT("SFX_Hurt")).size(), 4u);
}

TEST_F(FPlayerArenaTest, AFatalHitStopsAtZeroAndLaterHitsAreIgnored)
{
    ASSERT_NE(SpawnPlayer(0.0, -1500.0), nullptr);
    // 150 against 100 health would leave -50, but health stops at exactly 0. The second hit
    // neither lowers it nor adds a second hurt sound.
    Player->PlayerTakeHit(150.0f, FVector::ZeroVector);
    EXPECT_EQ(Player->Health, 0.0f);
    Player->PlayerTakeHit(10.0f, FVector::ZeroVector);
    EXPECT_EQ(Player->Health, 0.0f);
    EXPECT_EQ(Audio->GetPlaysOf(TEXT("SFX_Hurt")).size(), 1u);
    // Dead: no jumps or dashes either.
    Tap(EKeys::SpaceBar);
    Tap(EKeys::LeftShift);
    EXPECT_TRUE(Audio->GetPlaysOf(TEXT("SFX_Jump")).empty());
    EXPECT_TRUE(Audio->GetPlaysOf(TEXT("SFX_Rocket")).empty());
}

// A launch normally switches a character to falling. Here the mode must stay flying and the height
// must still be 300 after half a second, so neither gravity nor an upward knock took hold. The
// damage itself still counts.
TEST_F(FPlayerArenaTest, AHitWhileFlyingKeepsThePlayerFlying)
{
    ASSERT_NE(SpawnPlayer(0.0, 0.0), nullptr);
    Player->SetNoclip(true);
    Player->SetActorLocation(FVector(0.0, 0.0, 300.0));
    Step();
    Player->PlayerTakeHit(20.0f, Player->GetActorLocation() + FVector(100.0, 0.0, 0.0));
    StepSeconds(0.5);
    EXPECT_EQ(Player->GetCharacterMovement()->MovementMode, MOVE_Flying);
    EXPECT_NEAR(Player->GetActorLocation().Z, 300.0, 0.01);
    EXPECT_FLOAT_EQ(Player->Health, 80.0f);
}

TEST_F(FPlayerArenaTest, RunStateComesInClampedAndGoesBackOut)
{
    // Stored health is brought into the range 1 to 100 on the way in: 250 becomes 100, and 0
    // becomes 1 so that a new level does not start with a dead player. 42.5 passes unchanged.
    const struct
    {
        float StoredHealth;
        float Health;
    } Cases[] = {{250.0f, 100.0f}, {0.0f, 1.0f}, {42.5f, 42.5f}};
    for (const auto& Case : Cases)
    {
        UZDGameInstance* GI = Instance();
        // Set before the spawn, because the new character takes its state from the instance while
        // it spawns. StoreRunState overwrites these fields further down, so they are written again
        // for every row.
        GI->Health = Case.StoredHealth;
        // One bit per gun, the lowest bit being gun 0, so this owns guns 1 and 3. The ammunition
        // below has three entries on purpose: the character must pad it to five with zeros.
        GI->OwnedWeapons = 0b01010;
        GI->Ammo = {7, 8, 9};
        GI->bHasSword = true;
        GI->bGodMode = true;
        GI->bInvisible = true;
        AZDCharacter* Fresh = World->SpawnActor<AZDCharacter>(FVector(0.0, -1500.0, 92.0), FRotator::ZeroRotator);
        ASSERT_NE(Fresh, nullptr);
        EXPECT_FLOAT_EQ(Fresh->Health, Case.Health);
        EXPECT_EQ(Fresh->OwnedWeapons, 0b01010);
        EXPECT_EQ(Fresh->Ammo, (TArray<int32>{7, 8, 9, 0, 0}));
        EXPECT_TRUE(Fresh->bHasSword);
        EXPECT_TRUE(Fresh->bGodMode);
        EXPECT_TRUE(Fresh->bInvisible);
        // The pistol is not owned: the lowest owned gun is in hand.
        EXPECT_EQ(Fresh->CurrentWeapon, 1);

        // Changes to the character stay its own until StoreRunState copies them out. The mask now
        // owns guns 0, 1 and 4, and the stored ammunition comes back with five entries.
        Fresh->Health = 33.0f;
        Fresh->Ammo[4] = 5;
        Fresh->OwnedWeapons = 0b10011;
        Fresh->bHasSword = false;
        Fresh->StoreRunState();
        EXPECT_FLOAT_EQ(GI->Health, 33.0f);
        EXPECT_EQ(GI->OwnedWeapons, 0b10011);
        EXPECT_EQ(GI->Ammo, (TArray<int32>{7, 8, 9, 0, 5}));
        EXPECT_FALSE(GI->bHasSword);
        Fresh->Destroy();
    }
}

TEST_F(FPlayerArenaTest, WeaponsAndAmmoAreGivenWithinTheirCaps)
{
    ASSERT_NE(SpawnPlayer(0.0, -1500.0), nullptr);
    EXPECT_EQ(Player->OwnedWeapons, 0);
    // Valid guns are 0 to 4. An index just outside either end is refused and leaves both the mask
    // and the pending swap untouched.
    EXPECT_FALSE(Player->GiveWeapon(5));
    EXPECT_FALSE(Player->GiveWeapon(-1));
    EXPECT_EQ(Player->OwnedWeapons, 0);
    EXPECT_EQ(Player->PendingWeapon, -1);

    EXPECT_TRUE(Player->GiveWeapon(2));
    EXPECT_EQ(Player->OwnedWeapons, 0b100);
    EXPECT_EQ(Player->Ammo[2], 24);
    // A new gun is queued in PendingWeapon and not in hand at once. The half second below lets the
    // swap finish, after which the pending value is back at -1.
    EXPECT_EQ(Player->PendingWeapon, 2);
    StepSeconds(0.5);
    EXPECT_EQ(Player->CurrentWeapon, 2);
    EXPECT_EQ(Player->PendingWeapon, -1);
    // Owned already: ammunition only, no swap.
    EXPECT_TRUE(Player->GiveWeapon(2));
    EXPECT_TRUE(Player->GiveWeapon(2));
    // The first gift gave 24, and two more stop at this gun's cap of 40.
    EXPECT_EQ(Player->Ammo[2], 40);
    EXPECT_EQ(Player->PendingWeapon, -1);
    // False means nothing was added. Gun 2 is full, and the guns not owned do not count although
    // they hold nothing.
    EXPECT_FALSE(Player->GiveAmmoAll());

    Player->GiveAllWeapons();
    EXPECT_EQ(Player->OwnedWeapons, 0b11111);
    // Gun 0 stays at 0 even with everything given, and the next call still returns false, so its
    // empty entry is not taken for missing ammunition.
    EXPECT_EQ(Player->Ammo, (TArray<int32>{0, 240, 40, 20, 12}));
    EXPECT_FALSE(Player->GiveAmmoAll());
    Player->Ammo[1] = 200;
    EXPECT_TRUE(Player->GiveAmmoAll());
    EXPECT_EQ(Player->Ammo[1], 240);

    Player->Health = 50.0f;
    // 50 + 80 would be 130, but healing stops at 100.
    Player->Heal(80.0f);
    EXPECT_EQ(Player->Health, 100.0f);
}

TEST_F(FPlayerArenaTest, ShakeFollowsTheSettingAndTheViewWidensWithSpeed)
{
    ASSERT_NE(SpawnPlayer(-1500.0, 0.0), nullptr);
    // With the setting off, neither a direct shake nor a hit may add any, so the camera sits
    // exactly at its rest position after a step.
    Instance()->Settings->bScreenShake = false;
    Player->AddShake(0.5f);
    Player->PlayerTakeHit(10.0f, FVector::ZeroVector);
    EXPECT_EQ(Player->Shake, 0.0f);
    Step();
    EXPECT_EQ(Player->GetCamera()->GetRelativeLocation(), FVector(0.0, 0.0, 64.0));
    Instance()->Settings->bScreenShake = true;
    Player->AddShake(2.0f);
    EXPECT_FLOAT_EQ(Player->Shake, 1.2f);

    // Two seconds let the knock from the hit above die away, so the view is measured at rest
    // before the dash.
    StepSeconds(2.0);
    EXPECT_FLOAT_EQ(Player->GetCamera()->FieldOfView, 100.0f);
    // The base changes from 100 to 90, so the expected 102 shows both that the new setting is
    // picked up and that the 12 degrees are added to it.
    Instance()->Settings->FieldOfView = 90.0f;
    Tap(EKeys::LeftShift);
    // Right after the launch (2600 horizontal) the view is 12 degrees wider.
    EXPECT_NEAR(Player->GetCamera()->FieldOfView, 102.0f, 0.3f);
}

TEST_F(FPlayerArenaTest, TheMeleeRootShowsAndHidesItsPartsWithIt)
{
    ASSERT_NE(SpawnPlayer(0.0, -1500.0), nullptr);
    // A plain component stands for a piece of the melee model. In Unreal, hiding a parent leaves a
    // child's own visibility flag alone unless the change is propagated, so the part is checked as
    // well as the root.
    UStaticMeshComponent* Part = NewObject<UStaticMeshComponent>(Player);
    Part->AttachToComponent(Player->GetMeleeRoot(), FAttachmentTransformRules::KeepRelativeTransform);
    Part->RegisterComponent();
    // No gun: the baton is in view.
    Step();
    EXPECT_TRUE(Player->GetMeleeRoot()->IsVisible());
    EXPECT_TRUE(Part->IsVisible());
    Player->bWeaponsHidden = true;
    Step();
    EXPECT_FALSE(Player->GetMeleeRoot()->IsVisible());
    EXPECT_FALSE(Part->IsVisible());
    Player->bWeaponsHidden = false;
    Step();
    EXPECT_TRUE(Part->IsVisible());
}

TEST_F(FPlayerArenaTest, TheGunModelIsDrawnOnlyWhileTheGunIsInHand)
{
    ASSERT_NE(SpawnPlayer(0.0, -1500.0), nullptr);
    // The rows share one player and build on each other. Guns once given are not taken back, so
    // the unarmed row has to come first, and the last row checks that the gun returns after being
    // hidden.
    const struct
    {
        const char* Name;
        bool bArmed;
        bool bHidden;
        float Swing;
        bool bInView;
    } Cases[] = {
        {"no gun: the baton alone", false, false, 0.0f, false},
        {"armed", true, false, 0.0f, true},
        {"weapons hidden", true, true, 0.0f, false},
        {"mid swing", true, false, 1.0f, false},
        {"armed again", true, false, 0.0f, true},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        if (Case.bArmed)
        {
            Player->GiveAllWeapons();
        }
        Player->bWeaponsHidden = Case.bHidden;
        Player->SwingAlpha = Case.Swing;
        Step();
        const int32 ModelParts = GetWeaponDef(Player->CurrentWeapon).Shape.Num();
        const TArray<TObjectPtr<UStaticMeshComponent>>& Parts = Player->GetGunParts();
        // There must be more parts than the current gun's shape uses. Otherwise the loop would
        // never reach a spare part and could not show that spares stay hidden.
        ASSERT_GT(Parts.Num(), ModelParts);
        for (int32 Index = 0; Index < Parts.Num(); ++Index)
        {
            SCOPED_TRACE(Index);
            EXPECT_EQ(Parts[Index]->IsVisible(), Case.bInView && Index < ModelParts);
        }
    }
}

TEST_F(FPlayerArenaTest, TeleportGoesToAPointOfTheRoomRaisedAndIgnoresUnknownRooms)
{
    ASSERT_NE(SpawnPlayer(0.0, -1500.0), nullptr);
    // Without a level nothing happens.
    Player->TeleportToRoom(0);
    EXPECT_NEAR(Player->GetActorLocation().Y, -1500.0, 1.0);

    AZDLevel* Level = World->SpawnActor<AZDLevel>(FVector::ZeroVector, FRotator::ZeroRotator);
    ASSERT_NE(Level, nullptr);
    FZDRoom Room;
    // The middle of -14 and -10 is -12, and at 100 units a tile that gives the -1200 expected
    // below on both axes.
    Room.X0 = -14;
    Room.Y0 = -14;
    Room.X1 = -10;
    Room.Y1 = -10;
    Level->Rooms.Add(Room);
    const FRotator Facing = Player->GetActorRotation();
    // The level has one room, so 1 is just past the end and -1 just before the start. Both leave
    // the player in place.
    Player->TeleportToRoom(1);
    Player->TeleportToRoom(-1);
    EXPECT_NEAR(Player->GetActorLocation().Y, -1500.0, 1.0);
    Player->TeleportToRoom(0);
    EXPECT_NEAR(Player->GetActorLocation().X, -1200.0, 1.0);
    EXPECT_NEAR(Player->GetActorLocation().Y, -1200.0, 1.0);
    // Read with no step after the teleport, so the player has not yet dropped from the raised
    // height of 120. The spawns in these tests use 92.
    EXPECT_NEAR(Player->GetActorLocation().Z, 120.0, 1.0);
    EXPECT_EQ(Player->GetActorRotation(), Facing);
}
