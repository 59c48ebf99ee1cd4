#pragma once

// The null device that also writes down every play and every end of a voice, for tests.
#include "AudioDevice/VoicePoolAudioDevice.h"

#include <vector>

struct FAudioPlayRecord
{
	FAudioVoiceHandle Voice;
	FString Name;            // the buffer's name ("SFX_Pop")
	bool bLocated = false;   // false: 2D
	FVector Location;   // meaningful when located
	float Volume = 0.0f;     // the gain multiplier asked for
	float Gain = 0.0f;       // Volume x attenuation at the start
	float Pitch = 1.0f;
	bool bLooping = false;
	bool bUISound = false;
	bool bStartedPaused = false; // a game sound played during the pause
	uint32 Group = 0;
	FAudioAttenuation Attenuation;
	double Time = 0.0;       // device clock
};

struct FAudioStopRecord
{
	FAudioVoiceHandle Voice;
	FString Name;
	EAudioStopReason Reason = EAudioStopReason::Stopped;
	double Time = 0.0;
};

class FRecordingAudioDevice : public FVoicePoolAudioDevice
{
public:
	using FVoicePoolAudioDevice::FVoicePoolAudioDevice;

	const char* GetBackendName() const override { return "Recording"; }

	const std::vector<FAudioPlayRecord>& GetPlays() const { return Plays; }
	const std::vector<FAudioStopRecord>& GetStops() const { return Stops; }
	// Plays of one buffer name, in order.
	std::vector<FAudioPlayRecord> GetPlaysOf(const FString& Name) const;
	void ClearRecords();

protected:
	bool StartBackendVoice(FVoice& Voice, const FBuffer& Buffer) override;
	void StopBackendVoice(FVoice& Voice, EAudioStopReason Reason) override;

private:
	std::vector<FAudioPlayRecord> Plays;
	std::vector<FAudioStopRecord> Stops;
};
