#include "ZDEnemy.h"

#include "Components/CapsuleComponent.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Components/SceneComponent.h"
#include "Engine/World.h"
#include "Zandrel.h"

void AZDEnemy::SetUnawareActivity(uint8 InActivity, const TArray<FVector>& InPatrolPoints,
                                  const FVector& InFocusPoint)
{
    Activity = InActivity;
    PatrolPoints = InPatrolPoints;
    PatrolIndex = 0;
    FocusPoint = InFocusPoint;
    bUnaware = InActivity != 0;
    Suspicion = 0.0f;
    ChatterTimer = RandomInRange(3.0f, 14.0f);
    if (!bUnaware || FocusPoint.IsZero())
    {
        return;
    }
    const FVector Toward = FocusPoint - GetActorLocation();
    if (FMath::Abs(Toward.X) > 1e-4 || FMath::Abs(Toward.Y) > 1e-4)
    {
        SetActorRotation(FRotator(0.0f, float(FMath::RadiansToDegrees(FMath::Atan2(Toward.Y, Toward.X))), 0.0f));
    }
}

void AZDEnemy::EnemyBecomeAlert(bool bChain)
{
    if (!bUnaware)
    {
        return;
    }
    bUnaware = false;
    bSuspicious = false;
    Suspicion = 1.0f;
    AlertMark = 1.6f;
    PendingAlert = -1.0f;
    Activity = 0;
    for (UInstancedStaticMeshComponent* Tool : ToolParts)
    {
        if (Tool)
        {
            Tool->DestroyComponent();
        }
    }
    ToolParts.Reset();
    if (Pivots.IsValidIndex(ZDEnemyPart::Head) && Pivots[ZDEnemyPart::Head])
    {
        Pivots[ZDEnemyPart::Head]->SetRelativeRotation(FRotator::ZeroRotator);
    }
    bSeenPlayer = true;
}

void AZDEnemy::EnemyHearNoise(UWorld* World, const FVector& Point, float NoiseRadius)
{
}

bool AZDEnemy::IsBehindEnemy(const FVector& Point) const
{
    const FVector ToPoint = (Point - GetActorLocation()).GetSafeNormal2D();
    const FVector Forward = GetActorForwardVector().GetSafeNormal2D();
    return FVector::DotProduct(ToPoint, Forward) < -0.2;
}
