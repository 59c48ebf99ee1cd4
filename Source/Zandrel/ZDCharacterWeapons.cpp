#include "ZDCharacter.h"

#include "Components/StaticMeshComponent.h"
#include "Engine/World.h"
#include "ZDEnemy.h"
#include "ZDWeapons.h"
#include "Zandrel.h"

void AZDCharacter::FireWeapon()
{
    bFireQueued = false;
}

void AZDCharacter::SwitchWeapon(int32 Index)
{
    if (Index < 0 || Index >= ZDWeaponCount || (OwnedWeapons & (1 << Index)) == 0 || Index == CurrentWeapon ||
        Health <= 0.0f)
    {
        return;
    }
    PendingWeapon = Index;
    PlaySfx(this, TEXT("SFX_WeaponSwap"), 0.5f, 0.06f, 1.0f);
}

void AZDCharacter::ApplyWeaponModel()
{
    // No box model yet: keep every part out of view.
    for (UStaticMeshComponent* Part : GunParts)
    {
        Part->SetVisibility(false);
    }
}

FZDShotHit AZDCharacter::ShotTrace(UWorld* World, const FVector& Start, const FVector& Dir, float Length,
                                   const AActor* Ignore, const TArray<AZDEnemy*>* Skip)
{
    return FZDShotHit();
}

void AZDCharacter::ApplyShotHit(UWorld* World, const FZDShotHit& Hit, const FVector& Dir, float Damage, float Impact)
{
}
