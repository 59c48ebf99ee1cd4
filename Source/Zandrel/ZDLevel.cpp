#include "ZDLevel.h"

#include "EngineUtils.h"
#include "Zandrel.h"

AZDLevel::AZDLevel()
{
    PrimaryActorTick.bCanEverTick = true;
}

AZDLevel::~AZDLevel() = default;

void AZDLevel::Tick(float DeltaSeconds)
{
    AActor::Tick(DeltaSeconds);
}

AZDLevel* AZDLevel::FindLevel(UWorld* World)
{
    if (!World)
    {
        return nullptr;
    }
    for (TActorIterator<AZDLevel> It(World); It; ++It)
    {
        return *It;
    }
    return nullptr;
}

void AZDLevel::BuildSector(int32 InSector)
{
}

void AZDLevel::BuildFloorOne()
{
    GSolidVoxelLook = true;
}

void AZDLevel::BuildLookTest()
{
    GSolidVoxelLook = true;
}
