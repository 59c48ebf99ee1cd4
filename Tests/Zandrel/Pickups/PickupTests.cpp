// Pickups: the model of every kind, spin and bob, the reach, what each kind gives and shows,
// the retry of a pickup that could give nothing, and the exit pad.
#include "PickupTestWorld.h"

#include "AudioDevice/RecordingAudioDevice.h"
#include "Components/SceneComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "Input/InputEventQueue.h"
#include "InputCoreTypes.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "ZDCharacter.h"
#include "ZDFlash.h"
#include "ZDGameMode.h"
#include "ZDPickup.h"
#include "ZDWeapons.h"
#include "Zandrel.h"

#include <cmath>
#include <functional>
#include <vector>

namespace
{
// The tables below fill this struct by position (centre, size, colour, glow), so reordering the
// fields would change what each row means.
struct FCubeLook
{
    // Relative to the parent component, so neither the bob of the actor nor the turn of the
    // spinner changes it.
    FVector Center;
    FVector Size;
    FLinearColor Color;
    // Stays 0 when a cube has no dynamic material, which then fails against the rows, as each of
    // them wants a glow above 0.
    float FillGlow = 0.0f;
};

// Reads a cube back into the units of the tables. The scale is multiplied by 100 because the
// tables give sizes in world units: a relative scale of 0.14 reads as 14.
FCubeLook LookOf(const UStaticMeshComponent& Cube)
{
    FCubeLook Look;
    Look.Center = Cube.GetRelativeLocation();
    Look.Size = Cube.GetRelativeScale3D() * 100.0;
    if (const UMaterialInstanceDynamic* Material = Cast<UMaterialInstanceDynamic>(Cube.GetMaterial(0)))
    {
        Material->GetVectorParameterValue(FName(TEXT("Color")), Look.Color);
        Material->GetScalarParameterValue(FName(TEXT("FillGlow")), Look.FillGlow);
    }
    return Look;
}

// Centre and size get a small tolerance because a size divided into a scale and multiplied back
// need not be exact; colour must match exactly. The checks are non-fatal, so one bad cube reports
// each wrong property at once.
void ExpectCube(const UStaticMeshComponent& Cube, const FCubeLook& Want, const char* Where)
{
    const FCubeLook Got = LookOf(Cube);
    EXPECT_TRUE(Got.Center.Equals(Want.Center, 1e-4)) << Where << " centre " << Got.Center.ToString().ToUtf8();
    EXPECT_TRUE(Got.Size.Equals(Want.Size, 1e-4)) << Where << " size " << Got.Size.ToString().ToUtf8();
    EXPECT_EQ(Got.Color, Want.Color) << Where;
    EXPECT_FLOAT_EQ(Got.FillGlow, Want.FillGlow) << Where;
}

// The newest flash of the given sizes, or null.
AZDFlash* FindFlash(UWorld* World, float StartSize, float EndSize)
{
    // The loop has no early exit: a later match replaces an earlier one, so the last actor visited
    // is returned. Sizes are compared exactly, which works because callers pass the same literals
    // the flash was built from.
    AZDFlash* Found = nullptr;
    for (AZDFlash* Flash : TActorRange<AZDFlash>(World))
    {
        if (Flash->StartSize == StartSize && Flash->EndSize == EndSize)
        {
            Found = Flash;
        }
    }
    return Found;
}

// Returns the first banner with this text, or null. The pointer leads into Mode.Banners, so it
// must not be kept across a step or anything else that changes that array.
const FZDBanner* FindBanner(const AZDGameMode& Mode, const FString& Text)
{
    for (const FZDBanner& Banner : Mode.Banners)
    {
        if (Banner.Text == Text)
        {
            return &Banner;
        }
    }
    return nullptr;
}

// Bob of +10: any reach measured from the bobbing model instead of the base is off by 10.
constexpr float PeakBobAge = float(PI / 6.0);

using FPickupRef = TWeakObjectPtr<AZDPickup>;
}

// Spawns a pickup per row and compares one cube in full, then checks the properties shared by all
// its cubes. Nothing is stepped here, so ages, timers and flashes are still as spawning left them.
TEST_F(PickupWorld, EveryKindBuildsItsModelOnTheSpinner)
{
    StartWithoutGameMode();
    EXPECT_EQ(AZDPickup::SpawnPickup(nullptr, EZDPickupKind::Health, Spot, 0), nullptr);

    // Count is the size of the whole model, while Index picks the one cube compared in full. The
    // sword and the blue key have two rows each because two of their cubes are pinned.
    const struct
    {
        EZDPickupKind Kind;
        int32 Count;
        int32 Index;
        FCubeLook Cube;
    } Cases[] = {
        {EZDPickupKind::Health, 3, 2, {FVector(0, 0, 0), FVector(14, 14, 14), ZDColors::Ice, 0.8f}},
        {EZDPickupKind::BigHealth, 3, 0, {FVector(0, 0, 0), FVector(18, 54, 18), ZDColors::Lime, 0.5f}},
        {EZDPickupKind::Ammo, 3, 2, {FVector(0, 0, -12), FVector(32, 24, 4), ZDColors::Orange, 0.5f}},
        {EZDPickupKind::Exit, 3, 2, {FVector(0, 0, 200), FVector(30, 30, 500), ZDColors::Cyan, 0.8f}},
        {EZDPickupKind::Sword, 4, 0, {FVector(0, 0, 0), FVector(6, 6, 18), FLinearColor(0.15f, 0.12f, 0.1f, 1.0f), 0.1f}},
        {EZDPickupKind::Sword, 4, 2, {FVector(0, 0, 45), FVector(4, 8, 60), ZDColors::Cyan, 1.5f}},
        {EZDPickupKind::BlueKey, 5, 3, {FVector(0, 8, -22), FVector(8, 10, 6), ZDColors::Cyan, 1.2f}},
        {EZDPickupKind::BlueKey, 5, 4, {FVector(0, 0, -45), FVector(80, 80, 4), ZDColors::Cyan, 0.8f}},
    };
    for (const auto& Case : Cases)
    {
        // The height depends on the kind, not on the row, so the two sword rows share a place.
        // Different heights make the BaseLocation check below meaningful for more than one
        // location.
        const FVector Where = Spot + FVector(0.0, 0.0, 50.0 * double(Case.Kind));
        AZDPickup* Pickup = AZDPickup::SpawnPickup(World(), Case.Kind, Where, 0);
        ASSERT_NE(Pickup, nullptr);
        const FString Label = FString::Printf(TEXT("kind %d cube %d"), int32(Case.Kind), Case.Index);
        ASSERT_EQ(Pickup->GetCubes().Num(), Case.Count) << Label.ToUtf8();
        ExpectCube(*Pickup->GetCubes()[Case.Index], Case.Cube, Label.ToUtf8().c_str());
        EXPECT_EQ(Pickup->Kind, Case.Kind);
        EXPECT_EQ(Pickup->BaseLocation, Where);
        // The starting age is pinned only to a range of 0 to 5, so tests that need a known point
        // in the bob must set Age themselves or read it back.
        EXPECT_GE(Pickup->Age, 0.0f);
        EXPECT_LE(Pickup->Age, 5.0f);
        // Zero means ready at once: a fresh pickup can be collected in its first frame, as the
        // reach test relies on.
        EXPECT_EQ(Pickup->RetryTimer, 0.0f);
        // Covers each cube of the model, not just the one from the row. A cube attached anywhere
        // but to the spinner would stand still while the rest turns, and collision is off because
        // pickups are collected by distance.
        for (const UStaticMeshComponent* Cube : Pickup->GetCubes())
        {
            EXPECT_EQ(Cube->GetAttachParent(), Pickup->GetSpinner());
            EXPECT_TRUE(Cube->IsRegistered());
            EXPECT_EQ(Cube->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
            EXPECT_FALSE(Cube->CastShadow);
            EXPECT_EQ(Cube->GetStaticMesh(), GetCubeMesh());
            // Starts at 0 so that a parameter that was never found cannot pass for the expected 7.
            float EdgeGlow = 0.0f;
            const UMaterialInstanceDynamic* Material = Cast<UMaterialInstanceDynamic>(Cube->GetMaterial(0));
            ASSERT_NE(Material, nullptr);
            EXPECT_TRUE(Material->GetScalarParameterValue(FName(TEXT("EdgeGlow")), EdgeGlow));
            EXPECT_EQ(EdgeGlow, 7.0f);
        }
    }

    // A kind the game does not know gets no cubes but still spawns.
    AZDPickup* Unknown = AZDPickup::SpawnPickup(World(), EZDPickupKind(7), Spot, 0);
    ASSERT_NE(Unknown, nullptr);
    EXPECT_EQ(Unknown->GetCubes().Num(), 0);

    // The spawn flash: white, 10 to 80 in 0.3 s, not bright.
    const AZDFlash* Flash = FindFlash(World(), 10.0f, 80.0f);
    ASSERT_NE(Flash, nullptr);
    // The last matching flash is the one from the unknown kind just spawned at Spot. Spawning
    // another pickup elsewhere after it would make this location check fail.
    EXPECT_EQ(Flash->GetActorLocation(), Spot);
    EXPECT_EQ(Flash->Lifetime, 0.3f);
    EXPECT_EQ(Flash->Glow, 0.05f);
}

// Walks the weapon table, so a weapon added there is covered without a change here. The model must
// hold the boxes of Def.Shape in their order, followed by the plate.
TEST_F(PickupWorld, WeaponModelIsTheGunAtTwiceItsSizeOnAPlate)
{
    StartWithoutGameMode();
    for (int32 Index = 0; Index < ZDWeaponCount; ++Index)
    {
        const FZDWeaponDef& Def = GetWeaponDef(Index);
        AZDPickup* Pickup =
            AZDPickup::SpawnPickup(World(), EZDPickupKind::Weapon, Spot + FVector(200.0 * Index, 0.0, 0.0), Index);
        ASSERT_NE(Pickup, nullptr);
        EXPECT_EQ(Pickup->WeaponIndex, Index);
        const TArray<TObjectPtr<UStaticMeshComponent>>& Cubes = Pickup->GetCubes();
        ASSERT_EQ(Cubes.Num(), Def.Shape.Num() + 1) << Index;
        for (int32 Box = 0; Box < Def.Shape.Num(); ++Box)
        {
            // ColorSlot indexes the four colours below, so it must stay within 0 to 3: body,
            // accent, ice and near black. Slot 3 is also the one that glows at 0.02 instead of
            // 0.35.
            const FZDGunBox& Gun = Def.Shape[Box];
            const FLinearColor Colors[] = {Def.Color, Def.AccentColor, ZDColors::Ice,
                                           FLinearColor(0.05f, 0.05f, 0.08f, 1.0f)};
            // The centre is doubled together with the size, or the boxes would overlap: a box 10
            // long centred at 5 becomes 20 long centred at 10, still starting at 0.
            ExpectCube(*Cubes[Box],
                       {Gun.Center * 2.0, Gun.Size * 2.0, Colors[Gun.ColorSlot], Gun.ColorSlot == 3 ? 0.02f : 0.35f},
                       "gun box");
        }
        // The plate is not scaled with the gun. It keeps the same 70 by 70 size for each weapon
        // and differs only in colour.
        ExpectCube(*Cubes.Last(), {FVector(0, 0, -45), FVector(70, 70, 4), Def.Color, 0.6f}, "plate");
    }
}

// Compares a bobbing kind with the exit pad after the same number of frames. The expected pose is
// worked out from the Age read afterwards, because the starting age is not fixed.
TEST_F(PickupWorld, SpinsAndBobsAboutItsBaseAndTheExitPadOnlyTurnsSlowly)
{
    StartWithoutGameMode();
    // Far outside both reaches, so neither pickup is collected or armed while the frames run.
    PlacePlayer(FVector(3000.0, 0.0, 0.0));
    const FVector Base = Spot + FVector(0.0, 0.0, 40.0);
    AZDPickup* Ammo = AZDPickup::SpawnPickup(World(), EZDPickupKind::Ammo, Base, 0);
    AZDPickup* Exit = AZDPickup::SpawnPickup(World(), EZDPickupKind::Exit, Base + FVector(0.0, 1000.0, 0.0), 0);
    ASSERT_NE(Ammo, nullptr);
    ASSERT_NE(Exit, nullptr);
    Step(37);
    for (const AZDPickup* Pickup : {Ammo, Exit})
    {
        const bool bExit = Pickup == Exit;
        const float Age = Pickup->Age;
        // The rotator takes pitch, yaw, roll, so this is a turn about the vertical axis. At an age
        // of 2 s the ammo has turned 240 degrees and the pad 60.
        const FRotator Want(0.0f, Age * (bExit ? 30.0f : 120.0f), 0.0f);
        EXPECT_TRUE(Pickup->GetSpinner()->GetRelativeRotation().Equals(Want, 1e-3f)) << bExit;
        // The bob is 10 units high at 3 radians per second, about 2.1 s a cycle; the pad has none.
        const double Bob = bExit ? 0.0 : std::sin(3.0f * Age) * 10.0f;
        EXPECT_NEAR(Pickup->GetActorLocation().Z, Pickup->BaseLocation.Z + Bob, 1e-4) << bExit;
        EXPECT_EQ(Pickup->GetActorLocation().X, Pickup->BaseLocation.X);
        // The base must come through unchanged. If the bob were added to it instead of to a copy,
        // the offset would pile up from frame to frame.
        EXPECT_EQ(Pickup->BaseLocation, bExit ? Base + FVector(0.0, 1000.0, 0.0) : Base);
    }
}

// Places the player at an offset from the pickup's base, steps one frame and sees whether it was
// taken. The bob is held near its top so that measuring from the wrong point shows up.
TEST_F(PickupWorld, ReachIsHorizontalFromTheBaseWithAVerticalWindow)
{
    StartWithoutGameMode();
    // Rows sit one unit either side of each limit: 90 across for health, 120 for the pad, 160 up
    // or down for both. 63 on both axes is 89.1 across and so still inside.
    const struct
    {
        EZDPickupKind Kind;
        FVector Offset;
        bool bTaken;
    } Cases[] = {
        {EZDPickupKind::Health, FVector(89, 0, 0), true},
        {EZDPickupKind::Health, FVector(0, -91, 0), false},
        {EZDPickupKind::Health, FVector(63, 63, 0), true},
        // 64 on both axes is within 90 on each, but 90.5 across.
        {EZDPickupKind::Health, FVector(64, 64, 0), false},
        {EZDPickupKind::Health, FVector(89, 0, 159), true},
        {EZDPickupKind::Health, FVector(0, 0, -159), true},
        {EZDPickupKind::Health, FVector(0, 0, 161), false},
        {EZDPickupKind::Health, FVector(0, 0, -161), false},
        // Jumping over it.
        {EZDPickupKind::Health, FVector(0, 0, 170), false},
        {EZDPickupKind::Exit, FVector(-119, 0, 0), true},
        {EZDPickupKind::Exit, FVector(0, 121, 0), false},
        {EZDPickupKind::Exit, FVector(0, 119, -159), true},
        {EZDPickupKind::Exit, FVector(0, 0, 161), false},
    };
    for (const auto& Case : Cases)
    {
        const FString Label = FString::Printf(TEXT("kind %d at %s"), int32(Case.Kind), *Case.Offset.ToString());
        // Reset for each row: hurt, so health is not refused, and low enough that 50 + 25 = 75
        // stays under the maximum.
        Player->Health = 50.0f;
        PlacePlayer(Case.Offset);
        AZDPickup* Pickup = AZDPickup::SpawnPickup(World(), Case.Kind, Spot, 0);
        ASSERT_NE(Pickup, nullptr);
        // Checked from the base while the model is 10 units up.
        Pickup->Age = PeakBobAge;
        // Measured from the raised model, the row at -159 would be about 169 away and refused, and
        // the row at 161 about 151 away and taken. Both would then fail.
        const FPickupRef Ref(Pickup);
        Step();
        // A used pad stays in the world and shows its use by a retry timer near 99, while other
        // kinds are destroyed. The validity test comes first because Pickup must not be read once
        // the actor is gone.
        const bool bTaken = Case.Kind == EZDPickupKind::Exit ? Ref.IsValid() && Pickup->RetryTimer > 90.0f
                                                             : !Ref.IsValid();
        EXPECT_EQ(bTaken, Case.bTaken) << Label.ToUtf8();
        EXPECT_EQ(Player->Health, Case.bTaken && Case.Kind == EZDPickupKind::Health ? 75.0f : 50.0f) << Label.ToUtf8();
        // An untaken pickup left at Spot would be in reach in a later row. The health refused at
        // 91 would be taken along with the next one, giving 100 instead of 75.
        if (Ref.IsValid())
        {
            Pickup->Destroy();
        }
    }
}

// Each row prepares the player, drops one pickup in reach, steps once and checks what was given,
// the banner, the sound and the flash. Rows share the world, so each must undo or overwrite what
// the one before left behind.
TEST_F(PickupWorld, EachKindGivesShowsAndSoundsItsOwnWay)
{
    StartInSector(2);
    struct FCase
    {
        const char* Name;
        EZDPickupKind Kind;
        int32 WeaponIndex;
        // Must leave the player able to use the pickup, as health at the maximum or full ammo
        // would be refused and nothing shown.
        std::function<void(AZDCharacter&)> Setup;
        FString Message;
        // Expected for both the banner and the collection flash.
        FLinearColor Color;
        bool bBig;
        const TCHAR* Sound;
        float Volume;
        // Fraction by which the pitch may stray either way. For ammo, 0.8 with a jitter of 0.05
        // allows 0.76 to 0.84; with 0 the pitch must be exact but for rounding.
        float Jitter;
        float Pitch;
        std::function<void(const AZDCharacter&)> Check;
    };
    const FZDWeaponDef& Smg = GetWeaponDef(1);
    const FZDWeaponDef& Sniper = GetWeaponDef(3);
    const std::vector<FCase> Cases = {
        {"health", EZDPickupKind::Health, 0, [](AZDCharacter& P) { P.Health = 40.0f; }, TEXT("+25 HEALTH"),
         ZDColors::Lime, false, TEXT("SFX_Pickup"), 0.6f, 0.06f, 1.0f,
         [](const AZDCharacter& P) { EXPECT_EQ(P.Health, 65.0f); }},
        {"big health stops at the maximum", EZDPickupKind::BigHealth, 0, [](AZDCharacter& P) { P.Health = 80.0f; },
         TEXT("+50 HEALTH"), ZDColors::Lime, false, TEXT("SFX_Pickup"), 0.6f, 0.06f, 1.0f,
         [](const AZDCharacter& P) { EXPECT_EQ(P.Health, 100.0f); }},
        {"ammo", EZDPickupKind::Ammo, 0,
         [&Smg](AZDCharacter& P) {
             P.OwnedWeapons = 0b11;
             P.Ammo.SetNumZeroed(ZDWeaponCount);
             // Ten short of full, so the check can tell that a refill stops at the maximum rather
             // than adding the whole amount.
             P.Ammo[1] = Smg.MaxAmmo - 10;
         },
         TEXT("+AMMO"), ZDColors::Gold, false, TEXT("SFX_Pickup"), 0.6f, 0.05f, 0.8f,
         [&Smg](const AZDCharacter& P) { EXPECT_EQ(P.Ammo[1], Smg.MaxAmmo); }},
        {"new gun", EZDPickupKind::Weapon, 3,
         [](AZDCharacter& P) {
             P.OwnedWeapons = 0b1;
             P.Ammo.SetNumZeroed(ZDWeaponCount);
         },
         FString::Printf(TEXT("%s!  %s"), Sniper.Name, Sniper.Blurb), Sniper.Color, true, TEXT("SFX_WeaponPickup"),
         0.8f, 0.0f, 1.0f,
         [&Sniper](const AZDCharacter& P) {
             EXPECT_TRUE(P.OwnedWeapons & (1 << 3));
             // A gun brings two ammo pickups' worth, counted from the zero set above.
             EXPECT_EQ(P.Ammo[3], 2 * Sniper.AmmoPerPickup);
             EXPECT_EQ(P.PendingWeapon, 3);
         }},
        // Still taken: more ammo, the big banner, and the gun in hand stays.
        {"owned gun", EZDPickupKind::Weapon, 1,
         [](AZDCharacter& P) {
             P.OwnedWeapons = 0b11;
             P.Ammo.SetNumZeroed(ZDWeaponCount);
             P.Ammo[1] = 5;
             P.CurrentWeapon = 0;
             // No switch is waiting, so the check can see that an owned gun does not ask for one.
             P.PendingWeapon = -1;
         },
         FString::Printf(TEXT("%s!  %s"), Smg.Name, Smg.Blurb), Smg.Color, true, TEXT("SFX_WeaponPickup"), 0.8f, 0.0f,
         1.0f,
         [&Smg](const AZDCharacter& P) {
             EXPECT_EQ(P.Ammo[1], 5 + 2 * Smg.AmmoPerPickup);
             EXPECT_EQ(P.PendingWeapon, -1);
             EXPECT_EQ(P.CurrentWeapon, 0);
         }},
        {"sword", EZDPickupKind::Sword, 0, [](AZDCharacter& P) { P.bHasSword = false; }, TEXT("DIGITAL SWORD!"),
         ZDColors::Cyan, false, TEXT("SFX_WeaponPickup"), 0.8f, 0.0f, 1.0f,
         [](const AZDCharacter& P) { EXPECT_TRUE(P.bHasSword); }},
        // Gives nothing by itself; in a sector it only shows its banner.
        {"blue key", EZDPickupKind::BlueKey, 0,
         [](AZDCharacter& P) {
             // Known values for what the other kinds would change, so that an unwanted gift from
             // the key shows.
             P.Health = 70.0f;
             P.OwnedWeapons = 0b1;
             P.bHasSword = false;
         },
         TEXT("BLUE KEY!"), ZDColors::Cyan, false, TEXT("SFX_WeaponPickup"), 0.8f, 0.0f, 1.2f,
         [](const AZDCharacter& P) {
             EXPECT_EQ(P.Health, 70.0f);
             EXPECT_EQ(P.OwnedWeapons, 0b1);
             EXPECT_FALSE(P.bHasSword);
         }},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Case.Setup(*Player);
        // Several rows share a sound, so old records would break the count of exactly one play
        // below.
        Audio->ClearRecords();
        Mode()->Banners.Empty();
        // Away from Spot but in reach, so a flash placed at Spot itself would fail the location
        // check.
        const FVector Base = Spot + FVector(40.0, 0.0, 60.0);
        AZDPickup* Pickup = AZDPickup::SpawnPickup(World(), Case.Kind, Base, Case.WeaponIndex);
        ASSERT_NE(Pickup, nullptr);
        // sin(3 * PI / 6) is 1, the top of the bob, and one frame later the model is still about
        // 9.99 above its base. That is far enough to tell the two places apart.
        Pickup->Age = PeakBobAge;
        const FPickupRef Ref(Pickup);
        Step();
        EXPECT_FALSE(Ref.IsValid());
        Case.Check(*Player);

        const FZDBanner* Banner = FindBanner(*Mode(), Case.Message);
        ASSERT_NE(Banner, nullptr) << Case.Message.ToUtf8();
        EXPECT_EQ(Banner->Color, Case.Color);
        EXPECT_EQ(Banner->bBig, Case.bBig);
        EXPECT_EQ(Banner->Duration, Case.bBig ? 3.0f : 1.5f);

        const std::vector<FAudioPlayRecord> Plays = Audio->GetPlaysOf(Case.Sound);
        ASSERT_EQ(Plays.size(), 1u);
        EXPECT_FLOAT_EQ(Plays[0].Volume, Case.Volume);
        // The extra 1e-5 on both ends allows for float rounding where the jitter is 0.
        EXPECT_GE(Plays[0].Pitch, Case.Pitch * (1.0f - Case.Jitter) - 1e-5f);
        EXPECT_LE(Plays[0].Pitch, Case.Pitch * (1.0f + Case.Jitter) + 1e-5f);

        // The collection flash sits at the base, not where the model bobbed to.
        const AZDFlash* Flash = FindFlash(World(), 20.0f, 120.0f);
        ASSERT_NE(Flash, nullptr);
        EXPECT_EQ(Flash->GetActorLocation(), Base);
        EXPECT_EQ(Flash->Lifetime, 0.25f);
        EXPECT_EQ(Flash->Glow, 0.05f);
        const UMaterialInstanceDynamic* Material = Flash->GetMID();
        ASSERT_NE(Material, nullptr);
        FLinearColor FlashColor;
        Material->GetVectorParameterValue(FName(TEXT("Color")), FlashColor);
        EXPECT_EQ(FlashColor, Case.Color);
        // Let the flash expire before the next row looks for one.
        Harness.StepSeconds(0.3);
    }
}

// A refused pickup sets its own half-second timer and ignores the player until it runs out, even
// if it could help sooner. The test counts the frames of that wait.
TEST_F(PickupWorld, HealthAtFullHealthStaysAndIsTakenOnceTheRetryRunsOut)
{
    StartInSector(2);
    Player->Health = Player->MaxHealth;
    AZDPickup* Pickup = AZDPickup::SpawnPickup(World(), EZDPickupKind::Health, Spot, 0);
    ASSERT_NE(Pickup, nullptr);
    const FPickupRef Ref(Pickup);
    Step();
    ASSERT_TRUE(Ref.IsValid());
    // Exactly 0.5 after a single step: the timer is set in the same frame as the refusal and not
    // yet counted down.
    EXPECT_EQ(Pickup->RetryTimer, 0.5f);
    EXPECT_EQ(CountPlaysOf(TEXT("SFX_Pickup")), 0);
    EXPECT_TRUE(Mode()->Banners.IsEmpty());

    // Hurt right after the refusal: nothing until the half second is over.
    Player->Health = 60.0f;
    int32 Frames = 0;
    // The limit of 60 frames turns a pickup that is never taken into a failure instead of an
    // endless loop.
    while (Ref.IsValid() && Frames < 60)
    {
        Step();
        ++Frames;
    }
    EXPECT_FALSE(Ref.IsValid());
    // Half a second is 30 frames at 60 a second; one frame either way allows for rounding in the
    // countdown.
    EXPECT_GE(Frames, 29);
    EXPECT_LE(Frames, 31);
    EXPECT_EQ(Player->Health, 85.0f);
    EXPECT_EQ(CountPlaysOf(TEXT("SFX_Pickup")), 1);
}

// Keeps the player on an ammo pickup that cannot help for 90 frames and counts how often it tries.
TEST_F(PickupWorld, AmmoWithNothingToFillRetriesEveryHalfSecond)
{
    StartInSector(2);
    const struct
    {
        const char* Name;
        // Bit N stands for weapon N, so 0b10111 owns weapons 0, 1, 2 and 4.
        int32 Owned;
    } Cases[] = {{"only the unlimited pistol", 0b1}, {"every owned gun full", 0b10111}};
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Player->OwnedWeapons = Case.Owned;
        Player->Ammo.SetNumZeroed(ZDWeaponCount);
        for (int32 Index = 0; Index < ZDWeaponCount; ++Index)
        {
            // A MaxAmmo below zero is stored as 0, so no weapon starts with a negative count.
            Player->Ammo[Index] = FMath::Max(GetWeaponDef(Index).MaxAmmo, 0);
        }
        const TArray<int32> Before = Player->Ammo;
        AZDPickup* Pickup = AZDPickup::SpawnPickup(World(), EZDPickupKind::Ammo, Spot, 0);
        ASSERT_NE(Pickup, nullptr);
        const FPickupRef Ref(Pickup);
        int32 Refusals = 0;
        float LastRetry = 0.0f;
        for (int32 Frame = 0; Frame < 90; ++Frame)
        {
            Step();
            ASSERT_TRUE(Ref.IsValid());
            // Between refusals the timer only falls, so a rise marks a new refusal. Starting
            // LastRetry at 0 lets the first jump to 0.5 count too.
            if (Pickup->RetryTimer > LastRetry)
            {
                ++Refusals;
            }
            LastRetry = Pickup->RetryTimer;
        }
        // 1.5 s: refused at 0, 0.5 and 1.0 s.
        EXPECT_EQ(Refusals, 3);
        EXPECT_EQ(Player->Ammo, Before);
        EXPECT_EQ(CountPlaysOf(TEXT("SFX_Pickup")), 0);
        Pickup->Destroy();
    }
}

// The pad is guarded twice, by its own long timer and by the mode. The second half removes the
// mode's guard to test the pad's alone.
TEST_F(PickupWorld, ExitPadClearsTheSectorOnceAndStays)
{
    StartInSector(2);
    AZDPickup* Pad = AZDPickup::SpawnPickup(World(), EZDPickupKind::Exit, Spot + FVector(0.0, 0.0, -60.0), 0);
    ASSERT_NE(Pad, nullptr);
    const FPickupRef Ref(Pad);
    Step();
    ASSERT_TRUE(Ref.IsValid());
    EXPECT_EQ(Mode()->ClearTimer, 0.0f);
    // The pad is not destroyed, so this long wait is what keeps it quiet while the player goes on
    // standing on it.
    EXPECT_EQ(Pad->RetryTimer, 99.0f);
    EXPECT_EQ(CountPlaysOf(TEXT("SFX_SectorClear")), 1);
    EXPECT_EQ(CountPlaysOf(TEXT("SFX_Pickup")) + CountPlaysOf(TEXT("SFX_WeaponPickup")), 0);
    EXPECT_EQ(FindFlash(World(), 20.0f, 120.0f), nullptr);

    // Even with the mode's own once-only guard lifted, the pad does not fire again.
    Mode()->ClearTimer = -1.0f;
    // One second of frames, far less than the 99 s wait, so a second clear could come only from a
    // pad that ignores its timer.
    Step(60);
    EXPECT_TRUE(Ref.IsValid());
    EXPECT_EQ(Mode()->ClearTimer, -1.0f);
    EXPECT_EQ(CountPlaysOf(TEXT("SFX_SectorClear")), 1);
}

// Two pickups share one spot and must both act in the same frame. Health rises by 50 to 80, and
// the pad arms its timer although there is no sector to clear.
TEST_F(PickupWorld, WithoutTheGamesModeEffectsStillHappenAndThePadOnlyArms)
{
    StartWithoutGameMode();
    Player->Health = 30.0f;
    AZDPickup* Health = AZDPickup::SpawnPickup(World(), EZDPickupKind::BigHealth, Spot, 0);
    AZDPickup* Pad = AZDPickup::SpawnPickup(World(), EZDPickupKind::Exit, Spot, 0);
    const FPickupRef HealthRef(Health);
    Step();
    EXPECT_FALSE(HealthRef.IsValid());
    EXPECT_EQ(Player->Health, 80.0f);
    EXPECT_EQ(CountPlaysOf(TEXT("SFX_Pickup")), 1);
    EXPECT_NE(FindFlash(World(), 20.0f, 120.0f), nullptr);
    EXPECT_EQ(Pad->RetryTimer, 99.0f);
}

// Tries two collectors that must fail: the character at zero health, then a plain pawn possessed
// in its place.
TEST_F(PickupWorld, ADeadPlayerOrAnotherPawnCollectsNothing)
{
    StartWithoutGameMode();
    Player->Health = 0.0f;
    AZDPickup* Sword = AZDPickup::SpawnPickup(World(), EZDPickupKind::Sword, Spot, 0);
    const FPickupRef Ref(Sword);
    Step(5);
    EXPECT_TRUE(Ref.IsValid());
    EXPECT_FALSE(Player->bHasSword);
    // Below zero means the timer ran down and was not set again. A dead player is skipped, not
    // refused, since a refusal would have set it to 0.5.
    EXPECT_LT(Sword->RetryTimer, 0.0f);

    // Alive again, so from here on possession is the one thing that keeps the sword from being
    // taken.
    Player->Health = 50.0f;
    APlayerController* Controller = Harness.GetPlayerController();
    APawn* Other = World()->SpawnActor<APawn>(Spot, FRotator::ZeroRotator);
    ASSERT_NE(Other, nullptr);
    Controller->Possess(Other);
    Step(5);
    EXPECT_TRUE(Ref.IsValid());
    EXPECT_FALSE(Player->bHasSword);
}

// Plays the pickup through real input: finds the gun the sector placed, holds W and waits until
// the gun is gone.
TEST_F(PickupWorld, WalkingUpTheHallwayTakesTheSectorsGun)
{
    StartInSector(2, false);
    const FZDWeaponDef& Smg = GetWeaponDef(1);
    FPickupRef Gun;
    for (AZDPickup* Pickup : TActorRange<AZDPickup>(World()))
    {
        if (Pickup->Kind == EZDPickupKind::Weapon && Pickup->WeaponIndex == 1)
        {
            Gun = Pickup;
        }
    }
    ASSERT_TRUE(Gun.IsValid());
    EXPECT_FALSE(Player->OwnedWeapons & (1 << 1));
    // Straight ahead from the start, along +Y through the spawn bay's door.
    EXPECT_NEAR(Gun->BaseLocation.X, Player->GetActorLocation().X, 1.0);
    EXPECT_GT(Gun->BaseLocation.Y, Player->GetActorLocation().Y);
    // The spawn bay's enemies must not knock the walk off its line.
    Player->bInvisible = true;

    // One key-down is enough, as the key counts as held until the key-up after the loop.
    FInputEventQueue::Get().PushKeyDown(EKeys::W);
    for (int32 Frame = 0; Frame < 60 * 5 && Gun.IsValid(); ++Frame)
    {
        Step();
    }
    // The release needs a step to be processed, and the queue is shared by the whole process. This
    // tidying comes before the fatal check below, which would leave the test and skip it.
    FInputEventQueue::Get().PushKeyUp(EKeys::W);
    Step();
    FInputEventQueue::Get().Reset();

    ASSERT_FALSE(Gun.IsValid()) << Player->GetActorLocation().ToString().ToUtf8();
    EXPECT_TRUE(Player->OwnedWeapons & (1 << 1));
    EXPECT_NE(FindBanner(*Mode(), FString::Printf(TEXT("%s!  %s"), Smg.Name, Smg.Blurb)), nullptr);
    EXPECT_EQ(CountPlaysOf(TEXT("SFX_WeaponPickup")), 1);
}
