#pragma once

// An actor that asks for sounds as it ends play (the audio tests' travel case).
#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "AudioTestTypes.generated.h"

class USoundBase;

UCLASS()
class AAudioTestEndPlayActor : public AActor
{
    GENERATED_BODY()

public:
    void EndPlay(const EEndPlayReason::Type EndPlayReason) override;

    UPROPERTY()
    TObjectPtr<USoundBase> SoundOnEndPlay;
};
