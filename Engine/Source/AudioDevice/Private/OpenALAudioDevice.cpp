/*
 * Plays the pool's voices through OpenAL, one source per voice. Open makes the context current
 * before the constructor runs, since every later al call relies on it. Starting a voice takes a
 * source from the free list or generates one, and stopping it rewinds the source and puts it back,
 * so sources are deleted only in the destructor. Source state is the link between the methods:
 * initial means not started, stopped means played to the end.
 */
#include "OpenALAudioDevice.h"

#include "AudioDevice/WaveFile.h"

namespace
{
// Engine space is X forward, Y right, Z up; OpenAL looks down -Z with Y up and X right.
void ToOpenAL(const FVector& Vector, ALfloat* Out)
{
	// Engine forward (1, 0, 0) becomes (0, 0, -1), which is OpenAL's viewing direction.
	Out[0] = static_cast<ALfloat>(Vector.Y);
	Out[1] = static_cast<ALfloat>(Vector.Z);
	Out[2] = static_cast<ALfloat>(-Vector.X);
}

// Gains above 1 are allowed (a loud sound played loud); OpenAL clamps at 1 by default.
constexpr ALfloat MaxSourceGain = 16.0f;
} // namespace

TUniquePtr<FOpenALAudioDevice> FOpenALAudioDevice::Open(int32 VoiceLimit)
{
	ALCdevice* Device = alcOpenDevice(nullptr);
	if (!Device)
	{
		return nullptr;
	}
	ALCcontext* Context = alcCreateContext(Device, nullptr);
	if (!Context || alcMakeContextCurrent(Context) != ALC_TRUE)
	{
		if (Context)
		{
			alcDestroyContext(Context);
		}
		alcCloseDevice(Device);
		return nullptr;
	}
	alDistanceModel(AL_NONE);
	alDopplerFactor(0.0f);
	// The constructor is private, so MakeUnique could not call it.
	return TUniquePtr<FOpenALAudioDevice>(new FOpenALAudioDevice(VoiceLimit, Device, Context));
}

FOpenALAudioDevice::FOpenALAudioDevice(int32 VoiceLimit, ALCdevice* InDevice, ALCcontext* InContext)
	: FVoicePoolAudioDevice(VoiceLimit)
	, Device(InDevice)
	, Context(InContext)
{
	ApplyBackendListener(FListener{});
}

FOpenALAudioDevice::~FOpenALAudioDevice()
{
	// Voices and buffers go while the context is current and this class's overrides can still be
	// called. Sources follow, and the context is released before it and then the device are
	// closed.
	alcMakeContextCurrent(Context);
	ShutdownVoicesAndBuffers();
	if (!AllSources.empty())
	{
		alDeleteSources(static_cast<ALsizei>(AllSources.size()), AllSources.data());
	}
	alcMakeContextCurrent(nullptr);
	alcDestroyContext(Context);
	alcCloseDevice(Device);
}

bool FOpenALAudioDevice::CreateBackendBuffer(FBuffer& Buffer, const FWaveData& Wave)
{
	// Clears any older error, so the checks below report only on these calls.
	alGetError();
	ALuint Name = 0;
	alGenBuffers(1, &Name);
	if (alGetError() != AL_NO_ERROR)
	{
		return false;
	}
	const ALenum Format = Wave.NumChannels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
	alBufferData(Name, Format, Wave.Samples.data(), static_cast<ALsizei>(Wave.Samples.size() * sizeof(int16)), Wave.SampleRate);
	if (alGetError() != AL_NO_ERROR)
	{
		alDeleteBuffers(1, &Name);
		return false;
	}
	Buffer.BackendId = Name;
	return true;
}

void FOpenALAudioDevice::ReleaseBackendBuffer(FBuffer& Buffer)
{
	const ALuint Name = Buffer.BackendId;
	alDeleteBuffers(1, &Name);
	Buffer.BackendId = 0;
}

// Returns 0 when OpenAL has no more sources to give; 0 is never a valid source name.
ALuint FOpenALAudioDevice::AcquireSource()
{
	if (!FreeSources.empty())
	{
		const ALuint Source = FreeSources.back();
		FreeSources.pop_back();
		return Source;
	}
	alGetError();
	ALuint Source = 0;
	alGenSources(1, &Source);
	if (alGetError() != AL_NO_ERROR)
	{
		return 0;
	}
	AllSources.push_back(Source);
	return Source;
}

bool FOpenALAudioDevice::StartBackendVoice(FVoice& Voice, const FBuffer& Buffer)
{
	const ALuint Source = AcquireSource();
	if (Source == 0)
	{
		return false;
	}
	Voice.BackendId = Source;
	alSourcei(Source, AL_BUFFER, static_cast<ALint>(Buffer.BackendId));
	alSourcei(Source, AL_LOOPING, Voice.Params.bLooping ? AL_TRUE : AL_FALSE);
	alSourcei(Source, AL_SOURCE_RELATIVE, Voice.Params.bLocated ? AL_FALSE : AL_TRUE);
	alSourcef(Source, AL_MAX_GAIN, MaxSourceGain);
	// A reused source may still hold the place of its last voice. Relative to the listener, the
	// origin means no panning.
	if (!Voice.Params.bLocated)
	{
		alSource3f(Source, AL_POSITION, 0.0f, 0.0f, 0.0f);
	}
	ApplyBackendVoice(Voice);
	return true;
}

void FOpenALAudioDevice::StopBackendVoice(FVoice& Voice, EAudioStopReason Reason)
{
	const ALuint Source = Voice.BackendId;
	// Rewinding leaves the source stopped in its initial state, which is how the next voice
	// on it can tell "not started yet" from "played to the end".
	alSourceRewind(Source);
	// OpenAL refuses to delete a buffer that is still attached to a source, so it is detached
	// before ReleaseBackendBuffer can run.
	alSourcei(Source, AL_BUFFER, 0);
	FreeSources.push_back(Source);
	Voice.BackendId = 0;
}

void FOpenALAudioDevice::ApplyBackendVoice(FVoice& Voice)
{
	const ALuint Source = Voice.BackendId;
	alSourcef(Source, AL_GAIN, Voice.Gain);
	alSourcef(Source, AL_PITCH, Voice.Params.Pitch);
	if (Voice.Params.bLocated)
	{
		ALfloat Position[3];
		ToOpenAL(Voice.Params.Location, Position);
		alSourcefv(Source, AL_POSITION, Position);
	}
	ALint State = AL_INITIAL;
	alGetSourcei(Source, AL_SOURCE_STATE, &State);
	// A stopped source matches neither branch, so changing the volume of a voice that has just
	// ended does not restart it before Update collects it.
	if (Voice.bPaused && State == AL_PLAYING)
	{
		alSourcePause(Source);
	}
	else if (!Voice.bPaused && (State == AL_PAUSED || State == AL_INITIAL))
	{
		// Resumes a paused source; starts one that was played during the pause.
		alSourcePlay(Source);
	}
}

bool FOpenALAudioDevice::HasBackendVoiceFinished(const FVoice& Voice, const FBuffer& Buffer) const
{
	ALint State = AL_INITIAL;
	alGetSourcei(Voice.BackendId, AL_SOURCE_STATE, &State);
	return State == AL_STOPPED;
}

void FOpenALAudioDevice::ApplyBackendListener(const FListener& Listener)
{
	ALfloat Position[3];
	ALfloat Orientation[6];
	ToOpenAL(Listener.Position, Position);
	ToOpenAL(Listener.Forward, Orientation);
	ToOpenAL(Listener.Up, Orientation + 3);
	alListenerfv(AL_POSITION, Position);
	alListenerfv(AL_ORIENTATION, Orientation);
}
