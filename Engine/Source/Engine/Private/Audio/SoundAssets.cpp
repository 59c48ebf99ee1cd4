/*
 * Ties a sound wave's audio buffer to the device generation it was made under, so a handle is used
 * only while that generation is current. The buffer comes either from wave data given directly or,
 * on demand, from the remembered source path. It is given back when new data replaces it and when
 * the wave is destroyed.
 */
#include "Sound/SoundAttenuation.h"
#include "Sound/SoundBase.h"
#include "Sound/SoundWave.h"

#include "Audio/EngineAudio.h"
#include "AudioDevice/WaveFile.h"
#include "Misc/Paths.h"

USoundBase::USoundBase()
{
}

USoundWave::USoundWave()
{
}

USoundAttenuation::USoundAttenuation()
{
}

void USoundWave::InitFromWave(const FString& FilePath, const FWaveData& Wave)
{
    ReleaseBuffer();
    SourceFilePath = FilePath;
    NumChannels = Wave.NumChannels;
    SampleRate = Wave.SampleRate;
    Duration = float(Wave.GetDuration());
    // Without a device the generation stays 0, as ReleaseBuffer left it, and GetAudioBuffer can
    // load from the path later.
    if (IAudioDevice* Device = FEngineAudio::GetDevice())
    {
        Buffer = Device->CreateBuffer(Wave, FPaths::GetBaseFilename(FilePath));
        BufferGeneration = FEngineAudio::GetDeviceGeneration();
    }
}

FAudioBufferHandle USoundWave::GetAudioBuffer()
{
    IAudioDevice* Device = FEngineAudio::GetDevice();
    if (!Device)
    {
        return FAudioBufferHandle();
    }
    // A buffer that failed to load is remembered too: a bad file is read once per device.
    const uint32 Generation = FEngineAudio::GetDeviceGeneration();
    if (BufferGeneration != Generation)
    {
        Buffer = SourceFilePath.IsEmpty() ? FAudioBufferHandle() : Device->LoadBuffer(SourceFilePath);
        BufferGeneration = Generation;
    }
    return Buffer;
}

void USoundWave::ReleaseBuffer()
{
    IAudioDevice* Device = FEngineAudio::GetDevice();
    // A handle from an earlier generation is only forgotten, since the current device did not
    // issue it.
    if (Device && Buffer.IsValid() && BufferGeneration == FEngineAudio::GetDeviceGeneration())
    {
        Device->ReleaseBuffer(Buffer);
    }
    Buffer = FAudioBufferHandle();
    BufferGeneration = 0;
}

void USoundWave::BeginDestroy()
{
    ReleaseBuffer();
    Super::BeginDestroy();
}
