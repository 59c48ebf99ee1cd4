/*
 * Checks the weapon table reached through GetWeaponDef, both by rules that hold for every gun and
 * by exact figures for chosen ones. Each test reads records by index, so the order of guns in the
 * table matters: reordering them breaks the expectations tied to particular indices. The tests
 * share no mutable state and can run in any order. Two local helpers turn table text and box
 * geometry into values that can be compared directly.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "ZDWeapons.h"

namespace
{
// Copies the text so comparisons look at characters; comparing the raw pointers would compare
// addresses. Null becomes an empty string, so a missing entry fails an expectation instead of
// crashing the test.
std::u16string Text(const TCHAR* Value)
{
    return Value ? std::u16string(Value) : std::u16string();
}

// Front face of the furthest-forward box, in model units ahead of the origin.
double MuzzleFront(const FZDWeaponDef& Def)
{
    // Starts far behind any plausible box so the first one replaces it; a gun with no boxes
    // returns this value.
    double Front = -1.0e9;
    for (const FZDGunBox& Box : Def.Shape)
    {
        // Center is the middle of the box, so half the length reaches its front: a center at 20
        // with length 11 gives 25.5.
        Front = FMath::Max(Front, static_cast<double>(Box.Center.X + Box.Size.X * 0.5));
    }
    return Front;
}
}

TEST(WeaponTable, OutOfRangeIndicesClampToTheEnds)
{
    struct FCase
    {
        int32 Index;
        const char16_t* Name;
    };
    // Covers both sides of each end, plus the int32 extremes, where index arithmetic before the
    // clamp could overflow.
    const FCase Cases[] = {
        {-3, u"ZAP PISTOL"},       {-1, u"ZAP PISTOL"},      {0, u"ZAP PISTOL"},
        {1, u"BUBBLE SMG"},        {2, u"CONFETTI CANNON"},  {3, u"NOODLE SNIPER"},
        {4, u"BALLOON LAUNCHER"},  {5, u"BALLOON LAUNCHER"}, {9, u"BALLOON LAUNCHER"},
        {std::numeric_limits<int32>::min(), u"ZAP PISTOL"}, {std::numeric_limits<int32>::max(), u"BALLOON LAUNCHER"},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(Text(GetWeaponDef(Case.Index).Name), std::u16string(Case.Name)) << "index " << Case.Index;
    }
    // Compares addresses: a clamped index must give the very same record, not an equal copy.
    EXPECT_EQ(&GetWeaponDef(-3), &GetWeaponDef(0));
    EXPECT_EQ(&GetWeaponDef(9), &GetWeaponDef(ZDWeaponCount - 1));
}

TEST(WeaponTable, EveryGunHasModelCalloutsAndSound)
{
    for (int32 Index = 0; Index < ZDWeaponCount; ++Index)
    {
        const FZDWeaponDef& Def = GetWeaponDef(Index);
        // Adds the gun's index to failure messages from the rest of this loop pass.
        SCOPED_TRACE(Index);
        EXPECT_FALSE(Text(Def.Blurb).empty());
        // On an empty string substr(0, 4) gives an empty result without throwing, so a gun with no
        // sound fails here as an ordinary mismatch.
        EXPECT_EQ(Text(Def.FireSound).substr(0, 4), u"SFX_");
        EXPECT_EQ(Def.Callouts.Num(), 4);
        for (const TCHAR* Word : Def.Callouts)
        {
            EXPECT_FALSE(Text(Word).empty());
        }
        // The character has eight gun parts: a model of more than seven would leave none hidden.
        EXPECT_GE(Def.Shape.Num(), 5);
        EXPECT_LE(Def.Shape.Num(), 7);
        for (const FZDGunBox& Box : Def.Shape)
        {
            EXPECT_LE(Box.ColorSlot, 3);
            EXPECT_GT(Box.Size.X, 0.0);
            EXPECT_GT(Box.Size.Y, 0.0);
            EXPECT_GT(Box.Size.Z, 0.0);
        }
        EXPECT_GT(Def.FireInterval, 0.0f);
        EXPECT_GE(Def.Pellets, 1);
        EXPECT_EQ(Def.Color.A, 1.0f);
        EXPECT_EQ(Def.AccentColor.A, 1.0f);
    }
}

TEST(WeaponTable, BoxCountsAndMuzzleFronts)
{
    // Both arrays are sized by ZDWeaponCount. A newly added gun gets zeros here and fails until
    // its figures are filled in, while removing one stops the initializers from compiling.
    const int32 Boxes[ZDWeaponCount] = {7, 6, 6, 7, 5};
    const double Fronts[ZDWeaponCount] = {25.5, 28.5, 26.5, 49.0, 28.0};
    for (int32 Index = 0; Index < ZDWeaponCount; ++Index)
    {
        SCOPED_TRACE(Index);
        EXPECT_EQ(GetWeaponDef(Index).Shape.Num(), Boxes[Index]);
        EXPECT_DOUBLE_EQ(MuzzleFront(GetWeaponDef(Index)), Fronts[Index]);
    }
}

TEST(WeaponTable, ProjectileGunsCarryPlayerOwnedProjectiles)
{
    for (int32 Index = 0; Index < ZDWeaponCount; ++Index)
    {
        const FZDWeaponDef& Def = GetWeaponDef(Index);
        SCOPED_TRACE(Index);
        const bool bExpectProjectile = Index == 1 || Index == 4;
        EXPECT_EQ(Def.bProjectile, bExpectProjectile);
        if (Def.bProjectile)
        {
            EXPECT_GT(Def.ProjectileSpeed, 0.0f);
            EXPECT_TRUE(Def.Projectile.bPlayerOwned);
            // The projectile holds its own color, so recoloring one of these guns means changing
            // both values.
            EXPECT_EQ(Def.Projectile.Color, Def.Color);
            EXPECT_GT(Def.Projectile.Lifetime, 0.0f);
        }
        else
        {
            // Hitscan guns keep the default projectile record and trace instead.
            const FZDProjectileParams Defaults;
            EXPECT_EQ(Def.ProjectileSpeed, 0.0f);
            EXPECT_FALSE(Def.Projectile.bPlayerOwned);
            EXPECT_EQ(Def.Projectile.Size, Defaults.Size);
            EXPECT_EQ(Def.Projectile.Damage, Defaults.Damage);
            EXPECT_EQ(Def.Projectile.Lifetime, Defaults.Lifetime);
            EXPECT_GT(Def.Impact, 0.0f);
        }
    }

    const FZDProjectileParams& Bubble = GetWeaponDef(1).Projectile;
    EXPECT_EQ(Bubble.Size, 9.0f);
    // The f suffix matters: EXPECT_EQ is exact, and a double 0.55 differs from the stored float.
    EXPECT_EQ(Bubble.Damage, 0.55f);
    EXPECT_EQ(Bubble.SplashRadius, 0.0f);
    EXPECT_EQ(Bubble.Bounces, 1);
    EXPECT_EQ(Bubble.Gravity, 150.0f);

    const FZDProjectileParams& Balloon = GetWeaponDef(4).Projectile;
    EXPECT_EQ(Balloon.Size, 42.0f);
    EXPECT_EQ(Balloon.SplashRadius, 330.0f);
    EXPECT_EQ(Balloon.Bounces, 0);
    EXPECT_EQ(Balloon.Lifetime, 5.0f);
}

TEST(WeaponTable, AmmunitionAndAimingRules)
{
    // The pistol is the one unlimited gun: it never spends ammunition and pickups never fill it.
    EXPECT_LT(GetWeaponDef(0).MaxAmmo, 0);
    EXPECT_EQ(GetWeaponDef(0).AmmoPerPickup, 0);
    for (int32 Index = 1; Index < ZDWeaponCount; ++Index)
    {
        SCOPED_TRACE(Index);
        const FZDWeaponDef& Def = GetWeaponDef(Index);
        EXPECT_GT(Def.MaxAmmo, 0);
        EXPECT_GT(Def.AmmoPerPickup, 0);
        // Two pickups must fit in an empty gun: with a MaxAmmo of 30, AmmoPerPickup may be 15 but
        // not 16.
        EXPECT_LE(2 * Def.AmmoPerPickup, Def.MaxAmmo);
    }
    // Only the sniper aims, and only it has hip spread to lose by aiming; only the SMG is automatic.
    for (int32 Index = 0; Index < ZDWeaponCount; ++Index)
    {
        SCOPED_TRACE(Index);
        const FZDWeaponDef& Def = GetWeaponDef(Index);
        // Comparing two truth values tests both directions: index 3 must be above zero, and every
        // other gun must not be.
        EXPECT_EQ(Def.AimFov > 0.0f, Index == 3);
        EXPECT_EQ(Def.HipSpread > 0.0f, Index == 3);
        EXPECT_EQ(Def.bAutomatic, Index == 1);
        EXPECT_EQ(Def.Pierce > 0, Index == 3);
    }
    EXPECT_EQ(GetWeaponDef(3).AimFov, 32.0f);
    EXPECT_EQ(GetWeaponDef(2).Pellets, 12);
}
