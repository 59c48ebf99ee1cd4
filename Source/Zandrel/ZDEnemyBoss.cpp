#include "ZDEnemy.h"

#include "ZDCharacter.h"

void AZDEnemy::BossAttack(float DeltaTime, AZDCharacter* Player, float Distance, bool bInSight)
{
}

void AZDEnemy::BossSlam(AZDCharacter* Player)
{
}

void AZDEnemy::FanBoyAttack(float DeltaTime, AZDCharacter* Player, float Distance, bool bInSight)
{
}
