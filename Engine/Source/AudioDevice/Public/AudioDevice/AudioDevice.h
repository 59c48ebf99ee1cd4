#pragma once

// The audio backend the engine drives: buffers loaded from WAV files, voices played from them
// (2D or at a world location), the listener, the game pause and per-world stopping.
// Locations and directions are engine space (X forward, Y right, Z up, centimetres).
//
// Typical frame, game thread only:
//   Device->SetListener(ViewLocation, ViewForward, ViewUp);
//   Device->Update(RealDeltaSeconds);            // undilated: time dilation never bends pitch
// Playing a sound:
//   FAudioBufferHandle Buffer = Device->LoadBuffer(Path);   // invalid when missing or bad
//   FAudioPlayParams Params;  Params.Volume = 0.8f;  Params.bUISound = true;
//   FAudioVoiceHandle Voice = Device->Play(Buffer, Params); // invalid buffer: nothing happens
#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Math/Vector.h"
#include "Templates/UniquePtr.h"

struct FWaveData;

// A loaded sound. Id 0 is the invalid handle; ids are never reused.
struct FAudioBufferHandle
{
	uint32 Id = 0;
	bool IsValid() const { return Id != 0; }
	friend bool operator==(FAudioBufferHandle, FAudioBufferHandle) = default;
};

// One playing instance of a buffer. Id 0 is invalid; a handle whose voice has ended (finished,
// stopped or stolen) is stale, and every call with it does nothing.
struct FAudioVoiceHandle
{
	uint64 Id = 0;
	bool IsValid() const { return Id != 0; }
	friend bool operator==(FAudioVoiceHandle, FAudioVoiceHandle) = default;
};

// Distance attenuation: full gain up to InnerRadius, falling linearly to zero at
// InnerRadius + FalloffDistance, silent beyond.
struct FAudioAttenuation
{
	float InnerRadius = 0.0f;
	float FalloffDistance = 0.0f;

	// Gain factor in [0, 1] at Distance from the listener.
	float Evaluate(double Distance) const;
};

struct FAudioPlayParams
{
	float Volume = 1.0f;        // gain multiplier, 0 or more
	float Pitch = 1.0f;         // playback rate: 2 plays an octave up in half the time
	bool bLooping = false;      // loops until stopped
	bool bLocated = false;      // false: a 2D sound, centred and never attenuated
	FVector Location;           // where a located sound plays (engine space, centimetres)
	FAudioAttenuation Attenuation; // how a located sound fades with distance
	bool bUISound = false;      // keeps playing while the game is paused
	uint32 Group = 0;           // owner id (one per world): StopGroup ends all its voices
};

class IAudioDevice
{
public:
	// Every voice is at most this many at once; a new voice beyond it steals one.
	static constexpr int32 DefaultVoiceLimit = 64;

	virtual ~IAudioDevice() = default;

	// "OpenAL", "Null" or "Recording".
	virtual const char* GetBackendName() const = 0;

	// Loads a 16-bit PCM WAV (mono or stereo). The buffer's name is the file name without its
	// folder and extension ("SFX_Pop"). Missing or unreadable file: an invalid handle, silently.
	virtual FAudioBufferHandle LoadBuffer(const FString& FilePath) = 0;
	// Makes a buffer from samples in memory; invalid when the wave holds no samples.
	virtual FAudioBufferHandle CreateBuffer(const FWaveData& Wave, const FString& Name) = 0;
	// Stops the buffer's voices and frees it; the handle becomes invalid.
	virtual void ReleaseBuffer(FAudioBufferHandle Buffer) = 0;
	// Length at pitch 1 in seconds; 0 for an invalid handle.
	virtual double GetBufferDuration(FAudioBufferHandle Buffer) const = 0;
	// The name given at load or creation; empty for an invalid handle.
	virtual FString GetBufferName(FAudioBufferHandle Buffer) const = 0;

	// Starts a voice. An invalid buffer plays nothing and returns an invalid handle. When the
	// voice limit is reached, a voice is stolen: one-shots before loops, the quietest first,
	// the oldest among equally quiet ones. A non-UI voice started during the pause waits for
	// the pause to end.
	virtual FAudioVoiceHandle Play(FAudioBufferHandle Buffer, const FAudioPlayParams& Params) = 0;
	// Ends the voice now.
	virtual void Stop(FAudioVoiceHandle Voice) = 0;
	// True while the voice exists: playing or held by the pause.
	virtual bool IsPlaying(FAudioVoiceHandle Voice) const = 0;
	// New gain multiplier (the attenuation still applies on top for a located voice).
	virtual void SetVoiceVolume(FAudioVoiceHandle Voice, float Volume) = 0;
	virtual void SetVoicePitch(FAudioVoiceHandle Voice, float Pitch) = 0;
	// Moves a located voice; a 2D voice ignores it.
	virtual void SetVoiceLocation(FAudioVoiceHandle Voice, const FVector& Location) = 0;
	// Effective at once: a voice made a UI sound during the pause resumes, one made a game
	// sound during the pause is held.
	virtual void SetVoiceUISound(FAudioVoiceHandle Voice, bool bUISound) = 0;

	// The game pause: holds every non-UI voice (keeping its position) until unpaused.
	virtual void SetGamePaused(bool bPaused) = 0;
	virtual bool IsGamePaused() const = 0;
	// Ends every voice of the group (a world being torn down).
	virtual void StopGroup(uint32 Group) = 0;
	virtual void StopAll() = 0;

	// The ears: position and orientation in engine space, once per frame after the camera;
	// located voices take their new attenuation and panning at once.
	virtual void SetListener(const FVector& Position, const FVector& Forward, const FVector& Up) = 0;
	// Once per frame with the real (undilated) frame time: advances the device clock and
	// reclaims finished voices.
	virtual void Update(double RealDeltaSeconds) = 0;

	virtual int32 GetNumActiveVoices() const = 0;
	virtual int32 GetVoiceLimit() const = 0;
};

enum class EAudioBackend : uint8
{
	Default,   // OpenAL Soft, or the null device when no audio device can be opened
	OpenAL,    // OpenAL Soft only: null when it cannot be opened
	Null,      // plays nothing, keeps every voice's state and timing
	Recording, // the null device that also logs every play for tests
};

// Makes a device; never null except for EAudioBackend::OpenAL without an audio device.
// OpenAL has one current context per process: keep at most one OpenAL device alive.
TUniquePtr<IAudioDevice> CreateAudioDevice(EAudioBackend Backend = EAudioBackend::Default,
												int32 VoiceLimit = IAudioDevice::DefaultVoiceLimit);
