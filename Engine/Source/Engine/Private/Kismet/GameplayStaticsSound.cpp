#include "Kismet/GameplayStatics.h"

// Placeholders until the audio glue lands: it replaces these bodies with calls into the audio
// device. Until then sounds are silently not played and no component is made.

void UGameplayStatics::PlaySound2D(const UObject* WorldContextObject, USoundBase* Sound, float VolumeMultiplier,
                                   float PitchMultiplier, float StartTime, USoundConcurrency* ConcurrencySettings,
                                   const AActor* OwningActor, bool bIsUISound)
{
}

void UGameplayStatics::PlaySoundAtLocation(const UObject* WorldContextObject, USoundBase* Sound, FVector Location,
                                           FRotator Rotation, float VolumeMultiplier, float PitchMultiplier,
                                           float StartTime, USoundAttenuation* AttenuationSettings,
                                           USoundConcurrency* ConcurrencySettings, const AActor* OwningActor,
                                           const UInitialActiveSoundParams* InitialParams)
{
}

UAudioComponent* UGameplayStatics::SpawnSound2D(const UObject* WorldContextObject, USoundBase* Sound,
                                                float VolumeMultiplier, float PitchMultiplier, float StartTime,
                                                USoundConcurrency* ConcurrencySettings,
                                                bool bPersistAcrossLevelTransition, bool bAutoDestroy)
{
    return nullptr;
}
