/*
 * Starts sounds for the world of a context object. The two Play functions build play parameters
 * and hand them to the audio engine, leaving the caller no handle, while SpawnSound2D returns a
 * component that can be controlled afterwards. Each of them first requires a sound, a world and an
 * audio device for that world, and otherwise does nothing.
 */
#include "Kismet/GameplayStatics.h"

#include "Audio/EngineAudio.h"
#include "Components/AudioComponent.h"
#include "Engine/World.h"
#include "Sound/SoundAttenuation.h"
#include "Sound/SoundBase.h"
#include "UObject/Package.h"

// Start times, concurrency settings, owning actors and initial parameters are accepted and not
// used: every sound plays from its start, and the device's voice limit is the only cap.

namespace
{
// Yields null for a null context, so the entry points need to test only the world.
UWorld* SoundWorldOf(const UObject* WorldContextObject)
{
    return WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
}
}

void UGameplayStatics::PlaySound2D(const UObject* WorldContextObject, USoundBase* Sound, float VolumeMultiplier,
                                   float PitchMultiplier, float StartTime, USoundConcurrency* ConcurrencySettings,
                                   const AActor* OwningActor, bool bIsUISound)
{
    UWorld* World = SoundWorldOf(WorldContextObject);
    if (!Sound || !World || !FEngineAudio::GetDeviceForWorld(World))
    {
        return;
    }
    // The sound is put in the world's sound group; bIsUISound is passed on so that interface
    // sounds can be told apart from game sounds.
    FEngineAudio::PlaySound(*Sound, FEngineAudio::MakePlayParams(*Sound, VolumeMultiplier, PitchMultiplier, bIsUISound,
                                                                 FEngineAudio::GetWorldSoundGroup(World)));
}

void UGameplayStatics::PlaySoundAtLocation(const UObject* WorldContextObject, USoundBase* Sound, FVector Location,
                                           FRotator Rotation, float VolumeMultiplier, float PitchMultiplier,
                                           float StartTime, USoundAttenuation* AttenuationSettings,
                                           USoundConcurrency* ConcurrencySettings, const AActor* OwningActor,
                                           const UInitialActiveSoundParams* InitialParams)
{
    UWorld* World = SoundWorldOf(WorldContextObject);
    if (!Sound || !World || !FEngineAudio::GetDeviceForWorld(World))
    {
        return;
    }
    // A located sound is a game sound: it pauses with the game.
    FAudioPlayParams Params = FEngineAudio::MakePlayParams(*Sound, VolumeMultiplier, PitchMultiplier, false,
                                                           FEngineAudio::GetWorldSoundGroup(World));
    // The location reaches the parameters only through the attenuation settings. Without them the
    // sound plays with the plain volume and pitch, wherever Location is.
    if (AttenuationSettings)
    {
        FEngineAudio::ApplyAttenuation(Params, AttenuationSettings->Attenuation, Location);
    }
    FEngineAudio::PlaySound(*Sound, Params);
}

UAudioComponent* UGameplayStatics::SpawnSound2D(const UObject* WorldContextObject, USoundBase* Sound,
                                                float VolumeMultiplier, float PitchMultiplier, float StartTime,
                                                USoundConcurrency* ConcurrencySettings,
                                                bool bPersistAcrossLevelTransition, bool bAutoDestroy)
{
    UWorld* World = SoundWorldOf(WorldContextObject);
    // Callers must be ready for null, which is also the result when the world has no audio device.
    if (!Sound || !World || !FEngineAudio::GetDeviceForWorld(World))
    {
        return nullptr;
    }
    // A sound of the level belongs to its world and ends with it; one that persists stands alone.
    UObject* Outer = bPersistAcrossLevelTransition ? static_cast<UObject*>(GetTransientPackage()) : World;
    // The outer decides the lifetime tie: the world for a level sound, the transient package for
    // one that must survive a map change.
    UAudioComponent* Component = NewObject<UAudioComponent>(Outer);
    Component->Sound = Sound;
    Component->VolumeMultiplier = VolumeMultiplier;
    Component->PitchMultiplier = PitchMultiplier;
    // There is no position to hear it from, so spatialization is switched off.
    Component->bAllowSpatialization = false;
    Component->bAutoDestroy = bAutoDestroy;
    // Goes together with the choice of outer above: a sound meant to outlast the level must also
    // be exempt from flushing.
    Component->bIgnoreForFlushing = bPersistAcrossLevelTransition;
    // Comes last, so that playback starts with the volume, pitch and flags set above.
    Component->Play(StartTime);
    return Component;
}
