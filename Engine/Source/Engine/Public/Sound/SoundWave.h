#pragma once

#include "CoreMinimal.h"
#include "Sound/SoundBase.h"
#include "SoundWave.generated.h"

struct FWaveData;

// A sound played from a 16-bit PCM WAV file. The asset loader maps "/Game/<Path>/N.N" to
// <generated content>/<Path>/N.wav, else <project>/Content/<Path>/N.wav; music (N starting
// with "MUS_") loops.
UCLASS()
class ENGINE_API USoundWave : public USoundBase
{
    GENERATED_BODY()

public:
    USoundWave();

    bool IsLooping() const override { return bLooping; }
    FAudioBufferHandle GetAudioBuffer() override;
    void BeginDestroy() override;

    // Takes the file's format and length; with the engine's device running, its samples become
    // the buffer at once (so the file is read once).
    void InitFromWave(const FString& FilePath, const FWaveData& Wave);

    FString SourceFilePath;
    uint8 bLooping : 1 = false;
    int32 NumChannels = 0;
    int32 SampleRate = 0;

private:
    void ReleaseBuffer();

    FAudioBufferHandle Buffer;
    // FEngineAudio's device generation the buffer belongs to; 0 = none.
    uint32 BufferGeneration = 0;
};
