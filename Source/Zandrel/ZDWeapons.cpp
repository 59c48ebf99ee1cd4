/*
 * Builds a fixed table of five gun definitions and hands out entries by index. Each gun is filled
 * in its own block and copied into the array, so the order of the blocks is the weapon index: 0
 * the pistol, 1 the SMG, 2 the confetti gun, 3 the sniper, 4 the balloon launcher. The first
 * lookup builds the table, later ones read the same constant array. Reordering blocks changes what
 * every stored index means, and adding or removing one must go together with ZDWeaponCount, which
 * is a separate constant.
 */
#include "ZDWeapons.h"

#include "Zandrel.h"

namespace
{
// Shortens the model tables below: three centre coordinates, three sizes, then the colour slot.
// Values are in unscaled model space, so a body 22 long ends up 22 x 0.45 = 9.9 units long in the
// gun.
FZDGunBox Box(double CX, double CY, double CZ, double SX, double SY, double SZ, uint8 Slot)
{
    FZDGunBox Result;
    Result.Center = FVector(CX, CY, CZ);
    Result.Size = FVector(SX, SY, SZ);
    Result.ColorSlot = Slot;
    return Result;
}

// Fields a block leaves alone keep the defaults of FZDWeaponDef. Names, blurbs, sounds and
// callouts are stored as bare pointers, which works because string literals live until exit; text
// from a temporary FString would dangle.
TArray<FZDWeaponDef> BuildWeaponDefs()
{
    TArray<FZDWeaponDef> Defs;

    {
        FZDWeaponDef W;
        W.Name = TEXT("ZAP PISTOL");
        W.Blurb = TEXT("Pew. Pew pew.");
        W.Color = ZDColors::Cyan;
        W.AccentColor = ZDColors::Gold;
        // At most five shots per second, so 5 x 1.4 = 7 damage per second when every shot hits.
        W.FireInterval = 0.2f;
        W.bAutomatic = false;
        W.Pellets = 1;
        W.SpreadDeg = 0.0f;
        W.Damage = 1.4f;
        W.Impact = 20.0f;
        W.Pierce = 0;
        W.bProjectile = false;
        W.ProjectileSpeed = 0.0f;
        // A negative maximum makes this the gun that never runs dry, which is why its pickup
        // amount can be 0.
        W.MaxAmmo = -1;
        W.AmmoPerPickup = 0;
        W.FireSound = TEXT("SFX_Pulse");
        W.SoundPitch = 1.15f;
        W.Kick = 1.0f;
        W.Shake = 0.08f;
        W.Recoil = 0.6f;
        W.AimFov = 0.0f;
        W.HipSpread = 0.0f;
        W.Callouts = {TEXT("ZAP!"), TEXT("PEW!"), TEXT("ZORCH!"), TEXT("BZZT!")};
        // Already at the limit of seven boxes. Slots 0 and 1 follow Color and AccentColor, so
        // recolouring the gun needs no change here.
        W.Shape = {
            Box(0, 0, 0, 22, 7, 9, 0),   Box(-6, 0, -9, 6, 5, 12, 3), Box(16, 0, 1, 14, 4, 4, 2),
            Box(10, 0, 1, 3, 9, 9, 1),   Box(18, 0, 1, 3, 8, 8, 1),   Box(-2, 0, 7, 10, 3, 5, 1),
            Box(24, 0, 1, 3, 6, 6, 0),
        };
        Defs.Add(W);
    }
    {
        FZDWeaponDef W;
        W.Name = TEXT("BUBBLE SMG");
        W.Blurb = TEXT("Bloop bloop bloop bloop.");
        W.Color = ZDColors::Pink;
        W.AccentColor = FLinearColor(0.0f, 1.0f, 0.65f, 1.0f);
        // About 13.3 shots per second; a full load of 240 lasts 240 x 0.075 = 18 seconds of held
        // fire.
        W.FireInterval = 0.075f;
        W.bAutomatic = true;
        W.Pellets = 1;
        W.SpreadDeg = 2.8f;
        W.Damage = 0.55f;
        W.Impact = 11.0f;
        W.Pierce = 0;
        W.bProjectile = true;
        W.ProjectileSpeed = 4200.0f;
        W.Projectile.Color = ZDColors::Pink;
        W.Projectile.Size = 9.0f;
        // Damage and Impact repeat the weapon's own values, but for a projectile gun these are the
        // ones that count. Keep both pairs equal when tuning.
        W.Projectile.Damage = 0.55f;
        W.Projectile.Impact = 11.0f;
        W.Projectile.SplashRadius = 0.0f;
        W.Projectile.Gravity = 150.0f;
        W.Projectile.Lifetime = 1.6f;
        W.Projectile.Bounces = 1;
        W.Projectile.Wobble = 0.25f;
        // The default is false, so each projectile gun of the player has to set this itself.
        W.Projectile.bPlayerOwned = true;
        W.MaxAmmo = 240;
        W.AmmoPerPickup = 90;
        W.FireSound = TEXT("SFX_Pop");
        W.SoundPitch = 2.1f;
        W.Kick = 0.4f;
        W.Shake = 0.03f;
        W.Recoil = 0.15f;
        W.AimFov = 0.0f;
        W.HipSpread = 0.0f;
        W.Callouts = {TEXT("BLOOP!"), TEXT("BLUB BLUB!"), TEXT("FIZZ!"), TEXT("POP POP!")};
        W.Shape = {
            Box(0, 0, 0, 28, 7, 8, 0),  Box(2, 0, 10, 18, 11, 11, 1), Box(-8, 0, -9, 6, 5, 11, 3),
            Box(6, 0, -8, 5, 4, 8, 2),  Box(20, 0, 0, 12, 5, 5, 2),   Box(27, 0, 0, 3, 7, 7, 1),
        };
        Defs.Add(W);
    }
    {
        FZDWeaponDef W;
        W.Name = TEXT("CONFETTI CANNON");
        W.Blurb = TEXT("Surprise party!");
        W.Color = ZDColors::Gold;
        W.AccentColor = ZDColors::Magenta;
        W.FireInterval = 0.75f;
        W.bAutomatic = false;
        // Damage is per pellet: 12 x 0.5 = 6 when the whole burst hits. The 7.5 degree half-angle
        // opens to a circle of about 132 units radius at 1000 units, so the full amount needs a
        // close target.
        W.Pellets = 12;
        W.SpreadDeg = 7.5f;
        W.Damage = 0.5f;
        W.Impact = 14.0f;
        W.Pierce = 0;
        W.bProjectile = false;
        W.ProjectileSpeed = 0.0f;
        W.MaxAmmo = 40;
        W.AmmoPerPickup = 12;
        W.FireSound = TEXT("SFX_Shotgun");
        W.SoundPitch = 1.1f;
        W.Kick = 2.2f;
        W.Shake = 0.3f;
        W.Recoil = 3.0f;
        W.AimFov = 0.0f;
        W.HipSpread = 0.0f;
        W.Callouts = {TEXT("SURPRISE!"), TEXT("PARTY FOUL!"), TEXT("YAY!"), TEXT("CONFETTI'D!")};
        W.Shape = {
            Box(-2, 0, 0, 20, 8, 9, 0),  Box(12, 0, 0, 6, 10, 10, 1), Box(18, 0, 0, 6, 13, 13, 0),
            Box(24, 0, 0, 5, 16, 16, 1), Box(-8, 0, -9, 6, 5, 11, 3), Box(0, 0, 7, 14, 3, 3, 2),
        };
        Defs.Add(W);
    }
    {
        FZDWeaponDef W;
        W.Name = TEXT("NOODLE SNIPER");
        W.Blurb = TEXT("Long. Wiggly. Deadly.");
        W.Color = ZDColors::Lime;
        W.AccentColor = ZDColors::Purple;
        W.FireInterval = 1.35f;
        W.bAutomatic = false;
        W.Pellets = 1;
        W.SpreadDeg = 0.0f;
        W.Damage = 7.0f;
        W.Impact = 30.0f;
        // One shot can hit six targets: the first and five more behind it.
        W.Pierce = 5;
        W.bProjectile = false;
        W.ProjectileSpeed = 0.0f;
        W.MaxAmmo = 20;
        W.AmmoPerPickup = 6;
        W.FireSound = TEXT("SFX_Rail");
        W.SoundPitch = 1.0f;
        W.Kick = 3.0f;
        W.Shake = 0.35f;
        W.Recoil = 4.0f;
        // The one non-zero AimFov in the table, so no other gun can aim. HipSpread works with it:
        // half aimed adds 16 x (1 - 0.5) = 8 degrees, fully aimed adds none, and with SpreadDeg 0
        // the shot then goes exactly straight.
        W.AimFov = 32.0f;
        W.HipSpread = 16.0f;
        W.Callouts = {TEXT("NOODLED!"), TEXT("SLURP!"), TEXT("AL DENTE!"), TEXT("SPAGHETTI'D!")};
        W.Shape = {
            Box(-4, 0, 0, 26, 7, 8, 0), Box(28, 0, 1, 36, 3, 3, 2),  Box(47, 0, 1, 4, 6, 6, 1),
            Box(0, 0, 9, 16, 5, 5, 1),  Box(9, 0, 9, 3, 7, 7, 3),    Box(-14, 0, -3, 8, 6, 12, 3),
            Box(-4, 0, -9, 5, 5, 9, 3),
        };
        Defs.Add(W);
    }
    {
        FZDWeaponDef W;
        W.Name = TEXT("BALLOON LAUNCHER");
        W.Blurb = TEXT("Inflate. Aim. Kablooey.");
        W.Color = ZDColors::Red;
        W.AccentColor = ZDColors::Ice;
        W.FireInterval = 0.9f;
        W.bAutomatic = false;
        W.Pellets = 1;
        W.SpreadDeg = 0.0f;
        W.Damage = 7.0f;
        // Stays 0 because this is a projectile gun; the carve radius and knock come from
        // Projectile.Impact below.
        W.Impact = 0.0f;
        W.Pierce = 0;
        W.bProjectile = true;
        W.ProjectileSpeed = 1900.0f;
        W.Projectile.Color = ZDColors::Red;
        W.Projectile.Size = 42.0f;
        W.Projectile.Damage = 7.0f;
        W.Projectile.Impact = 15.0f;
        // Non-zero, so this is the one gun whose projectile explodes.
        W.Projectile.SplashRadius = 330.0f;
        W.Projectile.Gravity = 350.0f;
        W.Projectile.Lifetime = 5.0f;
        W.Projectile.Bounces = 0;
        W.Projectile.Wobble = 0.18f;
        W.Projectile.bPlayerOwned = true;
        W.MaxAmmo = 12;
        W.AmmoPerPickup = 4;
        W.FireSound = TEXT("SFX_Rocket");
        W.SoundPitch = 1.2f;
        W.Kick = 2.5f;
        W.Shake = 0.25f;
        W.Recoil = 2.0f;
        W.AimFov = 0.0f;
        W.HipSpread = 0.0f;
        W.Callouts = {TEXT("KABLOOEY!"), TEXT("KA-BOOM!"), TEXT("POPPED!"), TEXT("SQUEAK-BOOM!")};
        W.Shape = {
            Box(0, 0, 0, 30, 12, 12, 0), Box(18, 0, 0, 8, 15, 15, 1), Box(23, 0, 0, 10, 11, 11, 0),
            Box(-6, 0, -12, 6, 5, 11, 3), Box(-14, 0, 2, 6, 9, 9, 2),
        };
        Defs.Add(W);
    }

    return Defs;
}
}

const FZDWeaponDef& GetWeaponDef(int32 Index)
{
    // A function-local static is initialised once, even with concurrent first calls, and is never
    // changed, so returned references stay valid until exit.
    static const TArray<FZDWeaponDef> WeaponDefs = BuildWeaponDefs();
    // With five entries, index 7 becomes 4 and index -1 becomes 0, so a bad index gives a real gun
    // instead of reading outside the array.
    const int32 Clamped = FMath::Max(FMath::Min(Index, WeaponDefs.Num() - 1), 0);
    return WeaponDefs[Clamped];
}
