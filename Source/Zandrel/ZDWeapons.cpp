#include "ZDWeapons.h"

namespace
{
TArray<FZDWeaponDef> BuildWeaponTable()
{
    TArray<FZDWeaponDef> Table;
    auto Add = [&Table](const TCHAR* Name, bool bAutomatic, int32 MaxAmmo, int32 AmmoPerPickup, float AimFov) {
        FZDWeaponDef Def;
        Def.Name = Name;
        Def.bAutomatic = bAutomatic;
        Def.MaxAmmo = MaxAmmo;
        Def.AmmoPerPickup = AmmoPerPickup;
        Def.AimFov = AimFov;
        Table.Add(Def);
    };
    Add(TEXT("ZAP PISTOL"), false, -1, 0, 0.0f);
    Add(TEXT("BUBBLE SMG"), true, 240, 90, 0.0f);
    Add(TEXT("CONFETTI CANNON"), false, 40, 12, 0.0f);
    Add(TEXT("NOODLE SNIPER"), false, 20, 6, 32.0f);
    Add(TEXT("BALLOON LAUNCHER"), false, 12, 4, 0.0f);
    return Table;
}
}

const FZDWeaponDef& GetWeaponDef(int32 Index)
{
    static const TArray<FZDWeaponDef> Table = BuildWeaponTable();
    return Table[FMath::Clamp(Index, 0, Table.Num() - 1)];
}
