// Firing: ammunition and the empty switch, the muzzle, the cannon's spread and confetti, the
// noodle's pierce and beam, the feel of a shot, switching and the gun model.
#include "ShotTestWorld.h"

#include "Camera/CameraComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/World.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "ZDCharacter.h"
#include "ZDDebrisSystem.h"
#include "ZDFlash.h"
#include "ZDTracer.h"
#include "ZDVoxelVolume.h"
#include "ZDWeapons.h"

#include <array>
#include <cmath>

namespace
{
using FFiring = ShotWorld;

// The values serve both as indexes into Ammo and as bit positions in OwnedWeapons: Sniper is 3, so
// its round count is Ammo[3] and its bit is 0b1000.
enum : int32
{
    Pistol = 0,
    Smg = 1,
    Cannon = 2,
    Sniper = 3,
    Launcher = 4,
};

constexpr int32 AllWeapons = 0b11111;
const FVector ShooterSpot(-1000.0, 0.0, 92.0);

// Start size is what tells the flashes of one shot apart here: 4 at the muzzle, 6 at an impact.
// The comparison is exact, and the result keeps the order in which ActorsOf yields the actors.
std::vector<AZDFlash*> FlashesOfStartSize(UWorld* World, float StartSize)
{
    std::vector<AZDFlash*> Result;
    for (AZDFlash* Flash : ActorsOf<AZDFlash>(World))
    {
        if (Flash->StartSize == StartSize)
        {
            Result.push_back(Flash);
        }
    }
    return Result;
}

// Debris groups are keyed by 8-bit colours, so the palette is quantised the same way before
// comparing. Comparing linear floats with a rounded key would miss.
bool IsConfettiColor(const FColor& Key)
{
    for (const FLinearColor& Color : ConfettiPalette)
    {
        if (Color.QuantizeRound() == Key)
        {
            return true;
        }
    }
    return false;
}

// Rounds the linear colour to 8 bits first, so tiny float differences in a beam's colour do not
// matter.
bool IsConfettiColor(const FLinearColor& Color)
{
    return IsConfettiColor(Color.QuantizeRound());
}

using FAmmo = std::array<int32, ZDWeaponCount>;

// The case tables hold fixed-size arrays, while the character's Ammo is assigned and compared as a
// TArray.
TArray<int32> ToArray(const FAmmo& Ammo)
{
    TArray<int32> Result;
    for (const int32 Count : Ammo)
    {
        Result.Add(Count);
    }
    return Result;
}

// Writes the fields directly instead of going through SwitchWeapon, so no switch is pending and no
// swap sound plays. Aim, cooldown and swap state stay as they were, and a test that depends on
// them sets them itself.
void Arm(AZDCharacter* Shooter, int32 Owned, int32 Weapon, const FAmmo& Ammo)
{
    Shooter->OwnedWeapons = Owned;
    Shooter->CurrentWeapon = Weapon;
    Shooter->Ammo = ToArray(Ammo);
}

// The tolerance is a radius around the expected point, not a limit for each axis.
void ExpectNear(const FVector& Actual, const FVector& Expected, double Tolerance)
{
    EXPECT_LE(FVector::Dist(Actual, Expected), Tolerance)
        << "actual (" << Actual.X << ", " << Actual.Y << ", " << Actual.Z << ") expected (" << Expected.X << ", "
        << Expected.Y << ", " << Expected.Z << ")";
}
}

// Each case gets a fresh shooter and one direct call to FireWeapon. Sounds, ammunition, pending
// weapon and cooldown together show whether it fired, clicked empty or did nothing.
TEST_F(FFiring, AmmunitionEmptyClickAndAutomaticSwitch)
{
    struct FCase
    {
        const char* Name;
        int32 Owned;
        int32 Weapon;
        FAmmo Ammo;
        float SwapAlpha;
        // Expected.
        FAmmo AmmoAfter;
        bool bFires;
        bool bEmptyClick;
        int32 Pending;
        float Cooldown;
    };
    // The fallback looks for the highest owned gun with rounds: with {0, 9, 3, 0, 0} slot 3 is
    // empty and slot 2 has three, so the cannon wins over the smg's nine. With 0b10001 the sevens
    // in slots 1 to 3 do not count. The pistol needs no rounds but has to be owned, so 0b10000
    // leaves Pending at -1.
    const FCase Cases[] = {
        {"pistol never runs dry", 0b1, Pistol, {0, 0, 0, 0, 0}, 0.0f, {0, 0, 0, 0, 0}, true, false, -1, 0.2f},
        {"smg spends one", 0b11, Smg, {0, 5, 0, 0, 0}, 0.0f, {0, 4, 0, 0, 0}, true, false, -1, 0.075f},
        {"last round", 0b11, Smg, {0, 1, 0, 0, 0}, 0.0f, {0, 0, 0, 0, 0}, true, false, -1, 0.075f},
        {"empty launcher takes the highest loaded gun", AllWeapons, Launcher, {0, 9, 3, 0, 0}, 0.0f,
         {0, 9, 3, 0, 0}, false, true, Cannon, 0.25f},
        {"nothing loaded falls back to the pistol", AllWeapons, Launcher, {0, 0, 0, 0, 0}, 0.0f, {0, 0, 0, 0, 0},
         false, true, Pistol, 0.25f},
        {"guns not owned are passed over", 0b10001, Launcher, {0, 7, 7, 7, 0}, 0.0f, {0, 7, 7, 7, 0}, false, true,
         Pistol, 0.25f},
        {"no pistol and nothing loaded: no switch", 0b10000, Launcher, {0, 0, 0, 0, 0}, 0.0f, {0, 0, 0, 0, 0},
         false, true, -1, 0.25f},
        {"gun lowered more than half: nothing", 0b11, Smg, {0, 5, 0, 0, 0}, 0.51f, {0, 5, 0, 0, 0}, false, false,
         -1, -1.0f},
        {"gun lowered exactly half still fires", 0b11, Smg, {0, 5, 0, 0, 0}, 0.5f, {0, 4, 0, 0, 0}, true, false, -1,
         0.075f},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        AZDCharacter* Shooter = SpawnShooter(ShooterSpot);
        ASSERT_NE(Shooter, nullptr);
        Arm(Shooter, Case.Owned, Case.Weapon, Case.Ammo);
        Shooter->SwapAlpha = Case.SwapAlpha;
        // A marker value: a shot or an empty click overwrites it, so finding -1 afterwards proves
        // that a lowered gun did not even start a cooldown.
        Shooter->FireCooldown = -1.0f;
        Shooter->bFireQueued = true;
        const TCHAR* FireSound = GetWeaponDef(Case.Weapon).FireSound;
        // Plays add up in the world over all cases, so each case compares counts from before and
        // after its own shot.
        const int32 FiresBefore = CountPlaysOf(FireSound);
        const int32 ClicksBefore = CountPlaysOf(TEXT("SFX_Empty"));
        const int32 SwapsBefore = CountPlaysOf(TEXT("SFX_WeaponSwap"));

        Shooter->FireWeapon();

        EXPECT_EQ(Shooter->Ammo, ToArray(Case.AmmoAfter));
        EXPECT_EQ(CountPlaysOf(FireSound) - FiresBefore, Case.bFires ? 1 : 0);
        EXPECT_EQ(CountPlaysOf(TEXT("SFX_Empty")) - ClicksBefore, Case.bEmptyClick ? 1 : 0);
        EXPECT_EQ(Shooter->PendingWeapon, Case.Pending);
        // The swap sound belongs to the request: it plays once when a weapon becomes pending, and
        // not at all when there is nothing to switch to.
        EXPECT_EQ(CountPlaysOf(TEXT("SFX_WeaponSwap")) - SwapsBefore, Case.Pending >= 0 ? 1 : 0);
        EXPECT_FLOAT_EQ(Shooter->FireCooldown, Case.Cooldown);
        // Only a real shot is required to use up the queued trigger pull. The other cases make no
        // claim about the flag.
        if (Case.bFires)
        {
            EXPECT_FALSE(Shooter->bFireQueued);
        }
        // The next case spawns its shooter at the same spot.
        Shooter->Destroy();
    }
}

// Fires the default gun at four aim values around the threshold and compares the muzzle flash, the
// beam's start and the impact with positions worked out from the eye.
TEST_F(FFiring, MuzzleFollowsTheGunAtTheHipAndSitsBeforeTheEyeWhenAimed)
{
    // Deep enough that the shots of all cases stop in the same hole.
    SpawnWall(FVector(0.0, -1200.0, -800.0), FIntVector(30, 200, 200));
    // Pitch 12 and yaw 20 make sure the offsets are turned with the view. A level view along X
    // would hide a missing rotation.
    const FRotator View(12.0f, 20.0f, 0.0f);
    const FVector Forward = View.Vector();
    const FVector Up = View.RotateVector(FVector(0.0, 0.0, 1.0));
    // The gun root at rest sits at (24, 10, -10) before the eye with scale 0.45; the pistol's
    // front is its last box, 24 + 3 / 2.
    const FVector HipOffset = FVector(24.0, 10.0, -10.0) + 0.45 * FVector(25.5, 0.0, 1.0);
    struct FCase
    {
        float AimAlpha;
        bool bAimedMuzzle;
    };
    // The muzzle moves only above one half: 0.5 still uses the gun's position, 0.51 already the
    // point before the eye.
    for (const FCase& Case : {FCase{0.0f, false}, FCase{0.5f, false}, FCase{0.51f, true}, FCase{1.0f, true}})
    {
        SCOPED_TRACE(Case.AimAlpha);
        // Flashes and tracers of the previous case would still be found in the world and break the
        // exact counts of one below.
        for (AZDFlash* Flash : ActorsOf<AZDFlash>(World()))
        {
            Flash->Destroy();
        }
        for (AActor* Tracer : ActorsOf<AZDTracer>(World()))
        {
            Tracer->Destroy();
        }
        AZDCharacter* Shooter = SpawnShooter(ShooterSpot, View);
        Shooter->AimAlpha = Case.AimAlpha;
        const FVector Eye = Shooter->GetCamera()->GetComponentLocation();
        // Aimed, the muzzle sits 40 units ahead of the eye and 6 below it, along the view's own
        // axes.
        const FVector Expected = Case.bAimedMuzzle ? Eye + 40.0 * Forward - 6.0 * Up : Eye + View.RotateVector(HipOffset);

        Shooter->FireWeapon();

        const std::vector<AZDFlash*> Muzzle = FlashesOfStartSize(World(), 4.0f);
        ASSERT_EQ(Muzzle.size(), 1u);
        ExpectNear(Muzzle[0]->GetActorLocation(), Expected, 0.01);
        EXPECT_FLOAT_EQ(Muzzle[0]->EndSize, 6.0f * 1.0f + 22.0f);
        const std::vector<FBeam> Beams = ReadBeams(World());
        ASSERT_EQ(Beams.size(), 1u);
        ExpectNear(Beams[0].Start, Expected, 0.01);
        EXPECT_FLOAT_EQ(Beams[0].Width, 3.0f);
        // The shot itself always leaves the eye.
        const std::vector<AZDFlash*> Impact = FlashesOfStartSize(World(), 6.0f);
        ASSERT_EQ(Impact.size(), 1u);
        // The angle is taken from the eye, not the muzzle. The beam therefore runs slightly askew,
        // from the muzzle to the point the eye's ray hit.
        EXPECT_LT(AngleDeg(Impact[0]->GetActorLocation() - Eye, Forward), 1e-3);
        ExpectNear(Beams[0].End, Impact[0]->GetActorLocation(), 0.01);
        Shooter->Destroy();
    }
}

TEST_F(FFiring, CannonSpreadsTwelvePelletsInItsConeAndThrowsTwentySixConfetti)
{
    // At 1000 units a 7.5 degree cone is about 132 wide to each side. The wall reaches 400 to each
    // side, so no pellet can miss it sideways.
    AZDVoxelVolume* Wall = SpawnWall(FVector(0.0, -400.0, -250.0), FIntVector(3, 80, 80));
    AZDCharacter* Shooter = SpawnShooter(ShooterSpot);
    Arm(Shooter, 0b101, Cannon, {0, 0, 5, 0, 0});
    const FVector Eye = Shooter->GetCamera()->GetComponentLocation();
    const FVector Forward(1.0, 0.0, 0.0);

    Shooter->FireWeapon();

    EXPECT_EQ(Shooter->Ammo[Cannon], 4);
    const std::vector<AZDFlash*> Impacts = FlashesOfStartSize(World(), 6.0f);
    // One impact per pellet, although the shot took only one round from the ammunition.
    ASSERT_EQ(Impacts.size(), 12u);
    double Widest = 0.0;
    for (const AZDFlash* Impact : Impacts)
    {
        const double Angle = AngleDeg(Impact->GetActorLocation() - Eye, Forward);
        EXPECT_LE(Angle, 7.5 + 1e-3);
        Widest = FMath::Max(Widest, Angle);
        // On the face, or in a hole an earlier pellet carved.
        EXPECT_GE(Impact->GetActorLocation().X, -0.01);
        EXPECT_LE(Impact->GetActorLocation().X, 30.0);
    }
    // Guards against a spread that has collapsed: twelve pellets straight down the axis would pass
    // the upper limit as well.
    EXPECT_GT(Widest, 1.0);
    EXPECT_LT(Wall->VoxelCount, Wall->InitialCount);

    const std::vector<FBeam> Beams = ReadBeams(World());
    ASSERT_EQ(Beams.size(), 12u);
    for (size_t Index = 0; Index < Beams.size(); ++Index)
    {
        EXPECT_FLOAT_EQ(Beams[Index].Width, 1.2f);
        EXPECT_FLOAT_EQ(Beams[Index].Lifetime, 0.08f);
        EXPECT_TRUE(IsConfettiColor(Beams[Index].Color)) << Index;
        // Beams and impacts are matched by index, so both lists have to come back in the order the
        // pellets were fired.
        ExpectNear(Beams[Index].End, Impacts[Index]->GetActorLocation(), 0.01);
    }

    const AZDDebrisSystem* Debris = ActorsOf<AZDDebrisSystem>(World()).at(0);
    const FVector Muzzle = FlashesOfStartSize(World(), 4.0f).at(0)->GetActorLocation();
    int32 Confetti = 0;
    // Pieces are grouped by colour, so confetti is picked out by its key and groups of other
    // colours are left out of the count.
    for (int32 Group = 0; Group < Debris->GetGroupKeys().Num(); ++Group)
    {
        if (!IsConfettiColor(Debris->GetGroupKeys()[Group]))
        {
            continue;
        }
        for (const FZDDebrisPiece& Piece : Debris->GetGroupPieces()[Group])
        {
            ++Confetti;
            // The world is not ticked between the shot and this check, so each piece still sits
            // exactly at the muzzle with its launch velocity.
            ExpectNear(Piece.Position, Muzzle, 1e-6);
            // The cone's half angle is 0.35 radians, about 20 degrees, much wider than the
            // pellets' 7.5.
            EXPECT_LE(AngleDeg(Piece.Velocity, Forward), 0.35 * 180.0 / PI + 1e-3);
            EXPECT_GE(Piece.Velocity.Size(), 500.0 - 1e-3);
            EXPECT_LE(Piece.Velocity.Size(), 1300.0 + 1e-3);
            EXPECT_GE(Piece.Size, 2.5f);
            EXPECT_LE(Piece.Size, 4.5f);
        }
    }
    EXPECT_EQ(Confetti, 26);
}

TEST_F(FFiring, NoodlePiercesSixTargetsAndItsBeamWigglesFromTheMuzzleToTheLastHit)
{
    // Seven thin walls in a row: the sniper's six traces carve through six of them.
    std::vector<AZDVoxelVolume*> Walls;
    // The walls stand at X 0, 200 and so on up to 1200, each one voxel thick. Six traces stop at 0
    // to 1000, so the wall at 1200 has to stay whole.
    for (int32 Index = 0; Index < 7; ++Index)
    {
        Walls.push_back(SpawnWall(FVector(200.0 * Index, -100.0, 0.0), FIntVector(1, 20, 30)));
    }
    AZDCharacter* Shooter = SpawnShooter(FVector(-300.0, 0.0, 92.0));
    Arm(Shooter, 0b1001, Sniper, {0, 0, 0, 3, 0});
    // Fully aimed: no hip spread, the shot goes straight down the row.
    Shooter->AimAlpha = 1.0f;

    Shooter->FireWeapon();

    for (int32 Index = 0; Index < 7; ++Index)
    {
        SCOPED_TRACE(Index);
        if (Index < 6)
        {
            EXPECT_LT(Walls[Index]->VoxelCount, Walls[Index]->InitialCount);
        }
        else
        {
            EXPECT_EQ(Walls[Index]->VoxelCount, Walls[Index]->InitialCount);
        }
    }
    EXPECT_EQ(FlashesOfStartSize(World(), 6.0f).size(), 6u);

    const FVector Muzzle = FlashesOfStartSize(World(), 4.0f).at(0)->GetActorLocation();
    // The sixth wall stands at 5 * 200 = 1000. The aimed shot is level, so the end keeps the eye's
    // height, while the beam starts from the lower muzzle.
    const FVector End(1000.0, Muzzle.Y, Shooter->GetCamera()->GetComponentLocation().Z);
    const std::vector<FBeam> Beams = ReadBeams(World());
    const double Length = FVector::Dist(Muzzle, End);
    // One segment for about every 60 units, rounded to nearest and held between 4 and 60: a length
    // of 1260 gives 21.
    ASSERT_EQ(int32(Beams.size()), FMath::Clamp(int32(std::floor(Length / 60.0 + 0.5)), 4, 60));
    ExpectNear(Beams.front().Start, Muzzle, 0.01);
    double Swing = 0.0;
    for (size_t Index = 0; Index < Beams.size(); ++Index)
    {
        EXPECT_FLOAT_EQ(Beams[Index].Width, 4.0f);
        EXPECT_FLOAT_EQ(Beams[Index].Lifetime, 0.3f);
        if (Index > 0)
        {
            // The segments form one unbroken chain, each starting where the last one ended.
            ExpectNear(Beams[Index].Start, Beams[Index - 1].End, 0.01);
        }
        // Off the line by at most the full swing, sqrt(10² + 6²).
        const FVector P = Beams[Index].End;
        // Adds the sideways offset to the height offset from the straight line, taken at the
        // point's own X. As a sum of the two parts it can reach 10 + 6 = 16, more than the true
        // distance of about 11.7, hence the limit below.
        const double Off = FVector(0.0, P.Y - Muzzle.Y, 0.0).Size() +
                           std::fabs(P.Z - (Muzzle.Z + (End.Z - Muzzle.Z) * (P.X - Muzzle.X) / (End.X - Muzzle.X)));
        Swing = FMath::Max(Swing, Off);
        EXPECT_LE(Off, 16.0 + 0.01);
    }
    // A straight beam would meet the upper limit too, so at least one joint has to leave the line
    // clearly.
    EXPECT_GT(Swing, 3.0);
    EXPECT_NEAR(Beams.back().End.X, End.X, 12.0);
}

// Fires through a single thin wall at two distances. With the wall at 60 the beam is drawn to the
// full range of 20000, with the wall at 300 it ends at the hit.
TEST_F(FFiring, NoodleIntoAWallRightBeforeTheEyeIsDrawnFullLength)
{
    struct FCase
    {
        double WallX;
        bool bFullLength;
    };
    for (const FCase& Case : {FCase{60.0, true}, FCase{300.0, false}})
    {
        SCOPED_TRACE(Case.WallX);
        // Beams are read from the tracers in the world, so those of the previous case have to go
        // first.
        for (AActor* Tracer : ActorsOf<AZDTracer>(World()))
        {
            Tracer->Destroy();
        }
        // One voxel thick, nothing behind it.
        AZDVoxelVolume* Wall = SpawnWall(FVector(Case.WallX, -100.0, 0.0), FIntVector(1, 20, 30));
        AZDCharacter* Shooter = SpawnShooter(FVector(0.0, 0.0, 92.0));
        Arm(Shooter, 0b1001, Sniper, {0, 0, 0, 3, 0});
        Shooter->AimAlpha = 1.0f;

        Shooter->FireWeapon();

        EXPECT_LT(Wall->VoxelCount, Wall->InitialCount);
        const std::vector<FBeam> Beams = ReadBeams(World());
        ASSERT_FALSE(Beams.empty());
        const double EndX = Beams.back().End.X;
        if (Case.bFullLength)
        {
            // 20000 / 60 would be about 333 segments, so the upper limit of 60 applies and each
            // segment grows longer.
            EXPECT_EQ(Beams.size(), 60u);
            EXPECT_NEAR(EndX, 20000.0, 12.0);
        }
        else
        {
            EXPECT_NEAR(EndX, Case.WallX, 12.0);
        }
        Shooter->Destroy();
        // Left standing, the wall at 60 would be in the way of the next case's shot at the wall at
        // 300.
        Wall->Destroy();
    }
}

// Calls FireWeapon repeatedly without ticking the world, so nothing fades between shots and the
// sums can be checked directly.
TEST_F(FFiring, KickShakeAndRecoilAddUpAndAimingTamesTheRecoil)
{
    SpawnWall(FVector(0.0, -400.0, -250.0), FIntVector(3, 80, 80));
    AZDCharacter* Shooter = SpawnShooter(ShooterSpot);
    Arm(Shooter, 0b1, Pistol, {0, 0, 0, 0, 0});
    const FZDWeaponDef& Def = GetWeaponDef(Pistol);
    for (int32 Shot = 1; Shot <= 5; ++Shot)
    {
        Shooter->FireWeapon();
        // Kick grows by the same amount with each shot until it reaches 3, then stays there.
        EXPECT_FLOAT_EQ(Shooter->GunKick, FMath::Min(Def.Kick * Shot, 3.0f));
    }
    EXPECT_NEAR(Shooter->Shake, 5 * Def.Shake, 1e-5);
    // Each shot adds a random 0.7 to 1.0 of the weapon's recoil, so five shots land between 3.5
    // and 5 times its value. Yaw can go either way by up to 0.3 per shot, which is why its
    // absolute value is checked.
    EXPECT_GE(Shooter->RecoilPitch, 5 * 0.7f * Def.Recoil - 1e-4);
    EXPECT_LE(Shooter->RecoilPitch, 5 * Def.Recoil + 1e-4);
    EXPECT_LE(std::fabs(Shooter->RecoilYaw), 5 * 0.3f * Def.Recoil + 1e-4);
    // All five shots sound with zero rounds in every slot, because the pistol uses no ammunition.
    EXPECT_EQ(CountPlaysOf(Def.FireSound), 5);
    // A wall is no enemy: no hit marker.
    EXPECT_EQ(Shooter->HitMarker, 0.0f);

    // A second shooter, 100 units to the side, starts without the recoil and kick the first one
    // has gathered.
    AZDCharacter* Aimer = SpawnShooter(ShooterSpot + FVector(0.0, 100.0, 0.0));
    Arm(Aimer, 0b1001, Sniper, {0, 0, 0, 20, 0});
    Aimer->AimAlpha = 1.0f;
    Aimer->Shake = 1.1f;
    Aimer->FireWeapon();
    const float Recoil = GetWeaponDef(Sniper).Recoil;
    // Full aim scales the recoil to a fifth: a recoil of 10 would give between 1.4 and 2 instead
    // of 7 to 10.
    EXPECT_GE(Aimer->RecoilPitch, 0.7f * Recoil * 0.2f - 1e-4);
    EXPECT_LE(Aimer->RecoilPitch, Recoil * 0.2f + 1e-4);
    EXPECT_FLOAT_EQ(Aimer->Shake, 1.2f);
}

// A refused request leaves PendingWeapon at -1 and makes no sound; an accepted one sets the index
// and plays the swap sound once.
TEST_F(FFiring, SwitchWeaponAsksForOwnedOtherGunsOnlyWhileAlive)
{
    struct FCase
    {
        const char* Name;
        int32 Index;
        float Health;
        int32 Pending;
    };
    // The mask 0b1011 owns pistol, smg and sniper, and the smg is in hand. Sniper is thus the one
    // valid target, and the dead case asks for it too, so that health alone decides. The indexes 5
    // and -1 lie just outside the five weapons.
    const FCase Cases[] = {
        {"owned", Sniper, 100.0f, Sniper},
        {"not owned", Cannon, 100.0f, -1},
        {"already held", Smg, 100.0f, -1},
        {"dead", Sniper, 0.0f, -1},
        {"out of range", 5, 100.0f, -1},
        {"negative", -1, 100.0f, -1},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // A fresh shooter for each case, since a weapon left pending by an earlier request would
        // spoil the check for -1.
        AZDCharacter* Shooter = SpawnShooter(ShooterSpot);
        Arm(Shooter, 0b1011, Smg, {0, 5, 0, 5, 0});
        Shooter->Health = Case.Health;
        const int32 SwapsBefore = CountPlaysOf(TEXT("SFX_WeaponSwap"));
        Shooter->SwitchWeapon(Case.Index);
        EXPECT_EQ(Shooter->PendingWeapon, Case.Pending);
        EXPECT_EQ(CountPlaysOf(TEXT("SFX_WeaponSwap")) - SwapsBefore, Case.Pending >= 0 ? 1 : 0);
        Shooter->Destroy();
    }
}

// Runs through all five weapons on the same character, so parts left over from the previous model
// would show up as visible boxes.
TEST_F(FFiring, GunModelShowsTheWeaponsBoxesInSlotColoursAndHidesTheRest)
{
    AZDCharacter* Shooter = SpawnShooter(ShooterSpot);
    // Smg (6 boxes) → pistol (7) → launcher (5): each model replaces the last one completely.
    for (const int32 Weapon : {Smg, Pistol, Launcher, Sniper, Cannon})
    {
        SCOPED_TRACE(Weapon);
        // Set directly and followed by ApplyWeaponModel, which skips the swap and its timing.
        Shooter->CurrentWeapon = Weapon;
        Shooter->ApplyWeaponModel();
        const FZDWeaponDef& Def = GetWeaponDef(Weapon);
        const TArray<TObjectPtr<UStaticMeshComponent>>& Parts = Shooter->GetGunParts();
        for (int32 Index = 0; Index < Parts.Num(); ++Index)
        {
            SCOPED_TRACE(Index);
            UStaticMeshComponent* Part = Parts[Index];
            // The components are shared by all weapons, and those beyond the current shape have to
            // be hidden. After the pistol's seven boxes the launcher's five leave parts 5 and 6 to
            // switch off.
            if (Index >= Def.Shape.Num())
            {
                EXPECT_FALSE(Part->IsVisible());
                continue;
            }
            const FZDGunBox& Box = Def.Shape[Index];
            EXPECT_TRUE(Part->IsVisible());
            ExpectNear(Part->GetRelativeLocation(), Box.Center, 1e-6);
            // The scale is the size divided by 100, as a mesh 100 units across needs: a side of 24
            // becomes 0.24.
            ExpectNear(Part->GetRelativeScale3D(), Box.Size * 0.01, 1e-6);
            const UMaterialInstanceDynamic* Material = Cast<UMaterialInstanceDynamic>(Part->GetMaterial(0));
            ASSERT_NE(Material, nullptr);
            // ColorSlot indexes this array and has to stay within 0 to 3. Slots 0 and 1 come from
            // the weapon, while 2 and 3 are the same pale and dark tones for every gun.
            const FLinearColor SlotColors[] = {Def.Color, Def.AccentColor, FLinearColor(0.85f, 0.95f, 1.0f, 1.0f),
                                               FLinearColor(0.05f, 0.05f, 0.08f, 1.0f)};
            FLinearColor Color;
            float Edge = 0.0f;
            float Fill = 0.0f;
            EXPECT_TRUE(Material->GetVectorParameterValue(FName(TEXT("Color")), Color));
            Material->GetScalarParameterValue(FName(TEXT("EdgeGlow")), Edge);
            Material->GetScalarParameterValue(FName(TEXT("FillGlow")), Fill);
            EXPECT_EQ(Color, SlotColors[Box.ColorSlot]);
            // The dark slot 3 gets a faint glow so that it stays dark; the other slots share the
            // stronger edge and fill values.
            EXPECT_FLOAT_EQ(Edge, Box.ColorSlot == 3 ? 1.0f : 4.0f);
            EXPECT_FLOAT_EQ(Fill, Box.ColorSlot == 3 ? 0.02f : 0.25f);
        }
    }
}
