/*
 * Plays one sound at a time through the engine's audio device and keeps the running voice in step
 * with the component. Play gets a device, builds the parameters and stores the voice; a component
 * with a voice is in PlayingComponents, which UpdatePlayingComponents walks to pass on changes and
 * notice sounds that ended. Every way of losing a voice goes through ForgetVoice, which resets the
 * handle, the list entry and the root reference together.
 */
#include "Components/AudioComponent.h"

#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Sound/SoundAttenuation.h"
#include "Sound/SoundBase.h"

namespace
{
// Components with a voice, in the order they started. Never destroyed: components released
// at exit still leave it.
TArray<UAudioComponent*>& PlayingComponents()
{
    static TArray<UAudioComponent*>* Components = new TArray<UAudioComponent*>();
    return *Components;
}
}

UAudioComponent::UAudioComponent()
{
}

UWorld* UAudioComponent::GetWorld() const
{
    // Spawned sounds belong to their world directly, with no actor between.
    UWorld* World = Super::GetWorld();
    return World ? World : UObject::GetWorld();
}

void UAudioComponent::SetSound(USoundBase* NewSound)
{
    // Read before the sound changes. A playing component starts the new sound from its beginning,
    // and a null sound just stops the old one.
    const bool bWasPlaying = IsPlaying();
    Sound = NewSound;
    if (bWasPlaying)
    {
        Play();
    }
}

void UAudioComponent::Play(float StartTime)
{
    StopVoice();
    UWorld* World = GetWorld();
    IAudioDevice* Device = FEngineAudio::GetDeviceForWorld(World);
    if (!Sound || !Device || IsBeingDestroyed())
    {
        return;
    }
    // StopWorldSounds stops a world's own group, whose number is never 0 for a small ID, so a
    // sound in group 0 plays on when its world goes.
    const uint32 Group = bIgnoreForFlushing ? 0 : FEngineAudio::GetWorldSoundGroup(World);
    FAudioPlayParams Params = FEngineAudio::MakePlayParams(*Sound, VolumeMultiplier, PitchMultiplier, bIsUISound, Group);
    VoiceVolumeFactor = 1.0f;
    if (bAllowSpatialization && AttenuationSettings)
    {
        VoiceLocation = GetComponentLocation();
        // The factor is kept so that SetVolumeMultiplier can apply it again: with a factor of 0.4,
        // a new multiplier of 0.5 sets the voice to 0.2.
        VoiceVolumeFactor = FEngineAudio::ApplyAttenuation(Params, AttenuationSettings->Attenuation, VoiceLocation);
    }
    Voice = FEngineAudio::PlaySound(*Sound, Params);
    if (!Voice.IsValid())
    {
        return;
    }
    bVoiceUISound = bIsUISound;
    bVoiceLocated = Params.bLocated;
    bIsActive = true;
    PlayingComponents().AddUnique(this);
    // Nothing else keeps a free-standing sound that outlives its level alive while it plays.
    if (bIgnoreForFlushing && !World && !IsRooted())
    {
        AddToRoot();
        // Records that the root reference was taken here, so ForgetVoice doesn't remove one that
        // someone else added.
        bRootedWhilePlaying = true;
    }
}

void UAudioComponent::Stop()
{
    // Must be read before StopVoice clears the handle. Only a component that had a voice destroys
    // itself, and a restart through Play never does, because Play calls StopVoice directly.
    const bool bHadVoice = Voice.IsValid();
    StopVoice();
    bIsActive = false;
    if (bHadVoice && bAutoDestroy)
    {
        DestroyComponent();
    }
}

bool UAudioComponent::IsPlaying() const
{
    IAudioDevice* Device = FEngineAudio::GetDeviceOf(Voice);
    return Device && Device->IsPlaying(Voice.Handle);
}

void UAudioComponent::SetVolumeMultiplier(float NewVolumeMultiplier)
{
    VolumeMultiplier = NewVolumeMultiplier;
    if (IAudioDevice* Device = FEngineAudio::GetDeviceOf(Voice))
    {
        Device->SetVoiceVolume(Voice.Handle, VolumeMultiplier * VoiceVolumeFactor);
    }
}

void UAudioComponent::SetPitchMultiplier(float NewPitchMultiplier)
{
    PitchMultiplier = NewPitchMultiplier;
    if (IAudioDevice* Device = FEngineAudio::GetDeviceOf(Voice))
    {
        Device->SetVoicePitch(Voice.Handle, PitchMultiplier);
    }
}

void UAudioComponent::SetUISound(bool bInUISound)
{
    bIsUISound = bInUISound;
    UpdateVoice(false);
}

void UAudioComponent::Activate(bool bReset)
{
    Super::Activate(bReset);
    if (bReset || !IsPlaying())
    {
        Play();
    }
}

void UAudioComponent::Deactivate()
{
    StopVoice();
    Super::Deactivate();
}

void UAudioComponent::OnComponentDestroyed(bool bDestroyingHierarchy)
{
    StopVoice();
    Super::OnComponentDestroyed(bDestroyingHierarchy);
}

void UAudioComponent::BeginDestroy()
{
    // The playing list holds plain pointers, so the component has to leave it before its memory is
    // released.
    StopVoice();
    Super::BeginDestroy();
}

void UAudioComponent::UpdatePlayingComponents(bool bNoticeEnds)
{
    // A copy: a component whose sound ended leaves the list (and may be destroyed).
    const TArray<UAudioComponent*> Components = PlayingComponents();
    for (UAudioComponent* Component : Components)
    {
        Component->UpdateVoice(bNoticeEnds);
    }
}

void UAudioComponent::UpdateVoice(bool bNoticeEnds)
{
    IAudioDevice* Device = FEngineAudio::GetDeviceOf(Voice);
    if (!Device || !Device->IsPlaying(Voice.Handle))
    {
        // The handle is still set but nothing plays: the sound ran out, was stopped by group, or
        // its device was replaced. The voice is forgotten before DestroyComponent, which calls
        // StopVoice again and then finds nothing to stop.
        if (bNoticeEnds && Voice.IsValid())
        {
            ForgetVoice();
            bIsActive = false;
            if (bAutoDestroy)
            {
                DestroyComponent();
            }
        }
        return;
    }
    if (bool(bIsUISound) != bVoiceUISound)
    {
        Device->SetVoiceUISound(Voice.Handle, bIsUISound);
        bVoiceUISound = bIsUISound;
    }
    if (bVoiceLocated && bNoticeEnds)
    {
        const FVector Location = GetComponentLocation();
        if (Location != VoiceLocation)
        {
            Device->SetVoiceLocation(Voice.Handle, Location);
            VoiceLocation = Location;
        }
    }
}

void UAudioComponent::StopVoice()
{
    // GetDeviceOf gives null for a voice from an earlier device, so an old handle never reaches
    // the new one.
    if (IAudioDevice* Device = FEngineAudio::GetDeviceOf(Voice))
    {
        Device->Stop(Voice.Handle);
    }
    ForgetVoice();
}

void UAudioComponent::ForgetVoice()
{
    Voice = FEngineAudioVoice();
    bVoiceLocated = false;
    PlayingComponents().RemoveSingle(this);
    if (bRootedWhilePlaying)
    {
        bRootedWhilePlaying = false;
        RemoveFromRoot();
    }
}
