#include "AudioDevice/AudioDevice.h"
#include "AudioDevice/RecordingAudioDevice.h"
#include "OpenALAudioDevice.h"

std::unique_ptr<IAudioDevice> CreateAudioDevice(EAudioBackend Backend, int32 VoiceLimit)
{
	switch (Backend)
	{
	case EAudioBackend::Default:
		if (std::unique_ptr<IAudioDevice> Device = FOpenALAudioDevice::Open(VoiceLimit))
		{
			return Device;
		}
		return std::make_unique<FNullAudioDevice>(VoiceLimit);
	case EAudioBackend::OpenAL:
		return FOpenALAudioDevice::Open(VoiceLimit);
	case EAudioBackend::Null:
		return std::make_unique<FNullAudioDevice>(VoiceLimit);
	case EAudioBackend::Recording:
		return std::make_unique<FRecordingAudioDevice>(VoiceLimit);
	}
	return std::make_unique<FNullAudioDevice>(VoiceLimit);
}
