#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "Audio/EngineAudio.h"
#include "AudioComponent.generated.h"

class USoundAttenuation;
class USoundBase;

// A sound that can be played, changed and stopped while it plays. Made by
// UGameplayStatics::SpawnSound2D or as an actor's component (which plays when it is
// activated). Flags and multipliers set while the sound plays reach it at once: the setters
// apply immediately; bIsUISound, a plain flag, is applied before the pause is (every sound
// played and every frame), so setting it right after spawning decides whether the pause holds it.
UCLASS()
class ENGINE_API UAudioComponent : public USceneComponent
{
    GENERATED_BODY()

public:
    UAudioComponent();

    UPROPERTY()
    TObjectPtr<USoundBase> Sound;

    // Used when bAllowSpatialization is set; none plays the sound 2D.
    UPROPERTY()
    TObjectPtr<USoundAttenuation> AttenuationSettings;

    // Keeps playing while the game is paused.
    uint8 bIsUISound : 1 = false;
    // Destroys the component when its sound ends by itself.
    uint8 bAutoDestroy : 1 = false;
    uint8 bAllowSpatialization : 1 = true;
    // Survives level travel (not stopped with its world's sounds).
    uint8 bIgnoreForFlushing : 1 = false;

    float VolumeMultiplier = 1.0f;
    float PitchMultiplier = 1.0f;

    void SetSound(USoundBase* NewSound);
    // Starts the sound from the beginning (a playing one restarts). Start times are not
    // supported: the sound always plays from its start.
    void Play(float StartTime = 0.0f);
    void Stop();
    // True while the sound plays or is held by the pause.
    bool IsPlaying() const;
    void SetVolumeMultiplier(float NewVolumeMultiplier);
    void SetPitchMultiplier(float NewPitchMultiplier);
    void SetUISound(bool bInUISound);

    UWorld* GetWorld() const override;
    void Activate(bool bReset = false) override;
    void Deactivate() override;
    void OnComponentDestroyed(bool bDestroyingHierarchy) override;
    void BeginDestroy() override;

    // The engine's audio step: every playing component takes its flag changes and location,
    // and those whose sound ended are noticed (and destroyed when bAutoDestroy). With
    // bNoticeEnds false only the flags are applied.
    static void UpdatePlayingComponents(bool bNoticeEnds = true);

private:
    void UpdateVoice(bool bNoticeEnds);
    void StopVoice();
    void ForgetVoice();

    FEngineAudioVoice Voice;
    // What the voice was last told.
    bool bVoiceUISound = false;
    bool bVoiceLocated = false;
    FVector VoiceLocation = FVector::ZeroVector;
    // Attenuation applied to the volume at the start (sounds attenuated but not spatialised).
    float VoiceVolumeFactor = 1.0f;
    bool bRootedWhilePlaying = false;
};
