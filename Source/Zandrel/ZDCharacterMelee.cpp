#include "ZDCharacter.h"

#include "Components/StaticMeshComponent.h"
#include "Engine/World.h"
#include "ZDEnemy.h"
#include "Zandrel.h"

void AZDCharacter::MeleeAttack()
{
}

void AZDCharacter::BuildMeleeModel()
{
    for (UStaticMeshComponent* Part : MeleeParts)
    {
        if (Part)
        {
            Part->DestroyComponent();
        }
    }
    MeleeParts.Empty();
}

void AZDCharacter::AddMeleeBox(const FVector& Location, const FVector& Size, const FLinearColor& Color, float EdgeGlow)
{
}

void AZDCharacter::Explode(UWorld* World, const FVector& Center, float Radius, float Damage, const FLinearColor& Color,
                           float PlayerDamage, const AActor* Spare)
{
}
