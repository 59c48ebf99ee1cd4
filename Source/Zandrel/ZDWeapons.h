#pragma once

#include "CoreMinimal.h"

// One of the five guns. Only the fields the player's movement and input read so far; the rest
// of the record (timing, pellets, projectiles, model) comes with the firing code.
struct FZDWeaponDef
{
    const TCHAR* Name = TEXT("");
    bool bAutomatic = false;
    // Negative: unlimited, no ammunition is spent.
    int32 MaxAmmo = -1;
    // A weapon pickup adds twice this.
    int32 AmmoPerPickup = 0;
    // 0: the weapon cannot aim.
    float AimFov = 0.0f;
};

constexpr int32 ZDWeaponCount = 5;

// The weapon table by index, clamped to the table; built on first use.
const FZDWeaponDef& GetWeaponDef(int32 Index);
