#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "Engine/Scene.h"
#include "PostProcessVolume.generated.h"

// Post-process settings for the view; an unbound volume applies everywhere.
UCLASS()
class ENGINE_API APostProcessVolume : public AActor
{
    GENERATED_BODY()

public:
    APostProcessVolume();

    FPostProcessSettings Settings;
    float Priority = 0.0f;
    float BlendWeight = 1.0f;
    uint32 bEnabled : 1 = true;
    uint32 bUnbound : 1 = false;
};
