#pragma once

// Shared pieces of the audio tests: an actor that plays a sound as it ends play, and a
// harness fixture on the recording device.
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
