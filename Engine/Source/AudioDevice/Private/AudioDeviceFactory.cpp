/*
 * Creates the audio device for the requested backend. Default falls back to the null device when
 * OpenAL cannot be opened, but an explicit OpenAL request then returns null, which callers must
 * handle.
 */
#include "AudioDevice/AudioDevice.h"
#include "AudioDevice/RecordingAudioDevice.h"
#include "OpenALAudioDevice.h"

TUniquePtr<IAudioDevice> CreateAudioDevice(EAudioBackend Backend, int32 VoiceLimit)
{
	switch (Backend)
	{
	case EAudioBackend::Default:
		if (TUniquePtr<IAudioDevice> Device = FOpenALAudioDevice::Open(VoiceLimit))
		{
			return Device;
		}
		return MakeUnique<FNullAudioDevice>(VoiceLimit);
	case EAudioBackend::OpenAL:
		return FOpenALAudioDevice::Open(VoiceLimit);
	case EAudioBackend::Null:
		return MakeUnique<FNullAudioDevice>(VoiceLimit);
	case EAudioBackend::Recording:
		return MakeUnique<FRecordingAudioDevice>(VoiceLimit);
	}
	// Reached only by values outside the cases above.
	return MakeUnique<FNullAudioDevice>(VoiceLimit);
}
