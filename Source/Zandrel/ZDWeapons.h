#pragma once

#include "CoreMinimal.h"

// What a projectile carries: the player's projectile guns and the enemies' bolts and rockets.
struct FZDProjectileParams
{
    FLinearColor Color = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
    // Edge of the projectile cube, units.
    float Size = 15.0f;
    float Damage = 10.0f;
    // Carve radius in units and knock strength.
    float Impact = 15.0f;
    // 0: no explosion.
    float SplashRadius = 0.0f;
    // Units per second squared.
    float Gravity = 0.0f;
    // Seconds.
    float Lifetime = 4.0f;
    int32 Bounces = 0;
    // Squash-and-stretch amplitude as a fraction.
    float Wobble = 0.0f;
    bool bPlayerOwned = false;
};

// One box of a gun model. Centre in the model's space (X forward, Y right, Z up) before the gun
// root's 0.45 scale.
struct FZDGunBox
{
    FVector Center = FVector(0.0, 0.0, 0.0);
    FVector Size = FVector(0.0, 0.0, 0.0);
    // 0: the weapon's Color, 1: its AccentColor, 2: ice, 3: dark grey.
    uint8 ColorSlot = 0;
};

// One of the five guns; everything that makes one gun differ from another.
struct FZDWeaponDef
{
    // Upper case.
    const TCHAR* Name = TEXT("");
    // Shown when the weapon is picked up.
    const TCHAR* Blurb = TEXT("");
    // Model slot 0, tracers, impact and muzzle flashes.
    FLinearColor Color = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
    // Model slot 1.
    FLinearColor AccentColor = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
    // Seconds between shots.
    float FireInterval = 0.2f;
    bool bAutomatic = false;
    // Traces or projectiles per shot.
    int32 Pellets = 1;
    // Cone half-angle for every shot, degrees.
    float SpreadDeg = 0.0f;
    // Per hitscan hit; projectile guns use their projectile's instead.
    float Damage = 0.0f;
    // Carve radius in units and knock strength of a hitscan hit.
    float Impact = 0.0f;
    // Further targets one hitscan pellet may pass through; 0 stops at the first.
    int32 Pierce = 0;
    bool bProjectile = false;
    // Units per second.
    float ProjectileSpeed = 0.0f;
    FZDProjectileParams Projectile;
    // Negative: unlimited, no ammunition is spent.
    int32 MaxAmmo = -1;
    // A weapon pickup adds twice this.
    int32 AmmoPerPickup = 0;
    const TCHAR* FireSound = TEXT("");
    float SoundPitch = 1.0f;
    // Gun-model kick per shot; also sizes the muzzle flash.
    float Kick = 0.0f;
    // Camera shake per shot.
    float Shake = 0.0f;
    // View recoil per shot, degrees.
    float Recoil = 0.0f;
    // Field of view when fully aimed; 0: the weapon cannot aim.
    float AimFov = 0.0f;
    // Extra spread when not aiming, degrees, scaled by 1 - aim.
    float HipSpread = 0.0f;
    // Popup words an enemy popped by this weapon may show.
    TArray<const TCHAR*> Callouts;
    // The gun model, at most seven boxes.
    TArray<FZDGunBox> Shape;
};

constexpr int32 ZDWeaponCount = 5;

// The weapon table by index, clamped to the table (negative gives the first, too large the
// last); built on first use and kept until exit.
const FZDWeaponDef& GetWeaponDef(int32 Index);
