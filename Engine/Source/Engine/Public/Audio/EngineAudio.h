#pragma once

// The engine's side of audio: the one device sounds play on, which backend the switches pick,
// the sound asset loaders, and the per-frame hook (listener from the view, the game pause,
// the device clock on real time, a world's sounds stopped when it is torn down).
//
// The device is process-wide and game-thread only. The engine's audio start-up installs one
// (unless a device is installed already) and its shut-down destroys it. Tests record plays:
//
//   FEngineTestHarness Harness;
//   FRecordingAudioDevice* Audio = FEngineAudio::InstallRecordingDevice();
//   ... Audio->GetPlaysOf(TEXT("SFX_Pop")) ...
#include "CoreMinimal.h"
#include "AudioDevice/AudioDevice.h"

class FRecordingAudioDevice;
class UWorld;
class USoundBase;
struct FLaunchOptions;
struct FMinimalViewInfo;
struct FSoundAttenuationSettings;

// A voice together with the device generation it was started on: after the device changes,
// the handle is stale rather than naming a voice of the new device.
struct FEngineAudioVoice
{
    FAudioVoiceHandle Handle;
    uint32 Generation = 0;

    bool IsValid() const { return Handle.IsValid() && Generation != 0; }
};

class ENGINE_API FEngineAudio
{
public:
    // The device sounds play on; null before the audio start-up and after shut-down.
    static IAudioDevice* GetDevice();
    // Replaces the device; the old one is destroyed with its voices and buffers. Sounds load
    // their buffers again on the new one. OpenAL allows one device per process: make a new
    // OpenAL device with InstallBackend, which ends the old device before creating it.
    static IAudioDevice* InstallDevice(TUniquePtr<IAudioDevice> Device);
    static IAudioDevice* InstallBackend(EAudioBackend Backend, int32 VoiceLimit = IAudioDevice::DefaultVoiceLimit);
    // A fresh recording device; before the engine starts (its start-up keeps it) or any time after.
    static FRecordingAudioDevice* InstallRecordingDevice(int32 VoiceLimit = IAudioDevice::DefaultVoiceLimit);
    // The installed device when it is a recording one, else null.
    static FRecordingAudioDevice* GetRecordingAudioDevice();
    static void ShutdownDevice();
    // Changes with every install; 0 while there is no device.
    static uint32 GetDeviceGeneration();
    // The device a voice was started on, when it is still the installed one.
    static IAudioDevice* GetDeviceOf(const FEngineAudioVoice& Voice);

    // -nosound: the null device. -nullrhi: the null device unless -audio is given. Otherwise
    // OpenAL Soft, falling back to the null device when no audio device opens.
    static EAudioBackend ChooseBackend(const FLaunchOptions& Options, const TCHAR* CommandLine);

    // Sound assets by object path; StaticLoadObject remembers misses. The engine's audio
    // start-up registers them.
    static void RegisterSoundLoaders();
    // The WAV file an object path names ("/Game/Audio/SFX_Pop.SFX_Pop" ->
    // <generated content>/Audio/SFX_Pop.wav, else <project>/Content/Audio/SFX_Pop.wav), or
    // empty when neither exists or the path is not a plain "/Game/..." asset path.
    static FString FindSoundFile(const FString& ObjectPath);

    // The voice group of a world's sounds, stopped when the world is torn down; 0 (no world)
    // is never stopped that way.
    static uint32 GetWorldSoundGroup(const UWorld* World);
    // The device to play a sound of this world on, with the world's pause already applied;
    // null when there is no device or the world is being torn down.
    static IAudioDevice* GetDeviceForWorld(const UWorld* World);
    // Play parameters of a sound: its looping, the multipliers as given.
    static FAudioPlayParams MakePlayParams(const USoundBase& Sound, float VolumeMultiplier, float PitchMultiplier,
                                           bool bUISound, uint32 Group);
    // Places the sound per the settings: attenuated and spatialised sounds are located with
    // linear attenuation; only attenuated ones play centred with the volume at the listener's
    // distance now; only spatialised ones are located without attenuation; neither is 2D.
    // Returns the factor the volume was scaled by (1 unless it was attenuated at once).
    static float ApplyAttenuation(FAudioPlayParams& Params, const FSoundAttenuationSettings& Settings,
                                 const FVector& Location);
    // Starts the sound on the installed device; invalid when it has no buffer or no device.
    static FEngineAudioVoice PlaySound(USoundBase& Sound, const FAudioPlayParams& Params);

    // Where the listener was put last (the frame's view).
    static FVector GetListenerLocation();
    // The frame's audio step: components' changes, the pause, the listener, the device clock.
    static void UpdateFrame(const FMinimalViewInfo& View, bool bPaused, double RealDeltaSeconds);
    static void StopWorldSounds(const UWorld& World);
};
