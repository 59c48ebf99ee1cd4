/*
 * Logs each voice start and stop instead of producing sound. A start copies the voice's settings
 * with its computed gain and the device clock, and the records pile up until ClearRecords.
 */
#include "AudioDevice/RecordingAudioDevice.h"

std::vector<FAudioPlayRecord> FRecordingAudioDevice::GetPlaysOf(const FString& Name) const
{
	std::vector<FAudioPlayRecord> Result;
	for (const FAudioPlayRecord& Play : Plays)
	{
		if (Play.Name == Name)
		{
			Result.push_back(Play);
		}
	}
	return Result;
}

void FRecordingAudioDevice::ClearRecords()
{
	Plays.clear();
	Stops.clear();
}

bool FRecordingAudioDevice::StartBackendVoice(FVoice& Voice, const FBuffer& Buffer)
{
	FAudioPlayRecord Record;
	Record.Voice = Voice.Handle;
	Record.Name = Buffer.Name;
	Record.bLocated = Voice.Params.bLocated;
	Record.Location = Voice.Params.Location;
	Record.Volume = Voice.Params.Volume;
	Record.Gain = Voice.Gain;
	Record.Pitch = Voice.Params.Pitch;
	Record.bLooping = Voice.Params.bLooping;
	Record.bUISound = Voice.Params.bUISound;
	Record.bStartedPaused = Voice.bPaused;
	Record.Group = Voice.Params.Group;
	Record.Attenuation = Voice.Params.Attenuation;
	Record.Time = GetClock();
	Plays.push_back(Record);
	return true;
}

void FRecordingAudioDevice::StopBackendVoice(FVoice& Voice, EAudioStopReason Reason)
{
	// ReleaseBuffer stops a buffer's voices before marking it dead, so their stops still find the
	// name. The empty name covers a failed lookup.
	const FBuffer* Buffer = FindBuffer(Voice.Buffer);
	Stops.push_back(FAudioStopRecord{Voice.Handle, Buffer ? Buffer->Name : FString(), Reason, GetClock()});
}
