#pragma once

#include "AudioDevice/VoicePoolAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <vector>

// The real device: OpenAL Soft. Distance attenuation is ours (the pool computes each voice's
// gain exactly), so OpenAL runs without a distance model and only pans located voices.
class FOpenALAudioDevice final : public FVoicePoolAudioDevice
{
public:
	// Null when no OpenAL device or context can be opened.
	static TUniquePtr<FOpenALAudioDevice> Open(int32 VoiceLimit);
	~FOpenALAudioDevice() override;

	const char* GetBackendName() const override { return "OpenAL"; }

protected:
	bool CreateBackendBuffer(FBuffer& Buffer, const FWaveData& Wave) override;
	void ReleaseBackendBuffer(FBuffer& Buffer) override;
	bool StartBackendVoice(FVoice& Voice, const FBuffer& Buffer) override;
	void StopBackendVoice(FVoice& Voice, EAudioStopReason Reason) override;
	void ApplyBackendVoice(FVoice& Voice) override;
	bool HasBackendVoiceFinished(const FVoice& Voice, const FBuffer& Buffer) const override;
	void ApplyBackendListener(const FListener& Listener) override;

private:
	FOpenALAudioDevice(int32 VoiceLimit, ALCdevice* InDevice, ALCcontext* InContext);
	ALuint AcquireSource();

	ALCdevice* Device = nullptr;
	ALCcontext* Context = nullptr;
	std::vector<ALuint> AllSources;
	std::vector<ALuint> FreeSources;
};
