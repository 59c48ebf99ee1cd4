#include "ZDEnemy.h"

#include "Components/CapsuleComponent.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Components/SceneComponent.h"
#include "Engine/World.h"
#include "Zandrel.h"

void AZDEnemy::EnemyThinkActive(float DeltaTime)
{
    // Until the senses and the chase exist, an active enemy stands and idles.
    AnimateEnemy(DeltaTime, 0.0f);
}
