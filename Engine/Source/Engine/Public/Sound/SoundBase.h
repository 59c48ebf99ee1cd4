#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "AudioDevice/AudioDevice.h"
#include "SoundBase.generated.h"

// Anything the engine can play. Sounds are assets: StaticLoadObject(USoundBase::StaticClass(),
// nullptr, TEXT("/Game/Audio/N.N")) finds them (see Sound/SoundWave.h).
UCLASS(Abstract)
class ENGINE_API USoundBase : public UObject
{
    GENERATED_BODY()

public:
    USoundBase();

    // Length at pitch 1, in seconds.
    virtual float GetDuration() const { return Duration; }
    virtual bool IsLooping() const { return false; }

    // The buffer to play on the engine's device (FEngineAudio), loaded on first use per device;
    // invalid when it cannot be.
    virtual FAudioBufferHandle GetAudioBuffer() { return FAudioBufferHandle(); }

    float Duration = 0.0f;
};
