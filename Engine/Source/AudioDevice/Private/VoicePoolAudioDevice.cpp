/*
 * Holds the buffers and voices of an audio device and leaves the actual sound to backend hooks.
 * Play checks the buffer, makes room if the pool is full, works out gain and pause state, and
 * keeps the voice only if the backend starts it. Setters, pausing and listener moves store the new
 * value and then push it out through RefreshVoice. Voices end through StopVoiceAt, whether by
 * request, theft, buffer release or Update finding them finished. The owner must call Update
 * regularly, as it alone advances the clock and collects finished voices.
 */
#include "AudioDevice/VoicePoolAudioDevice.h"

#include "AudioDevice/WaveFile.h"

#include "Containers/StringConv.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
// OpenAL refuses a pitch of 0 or less; keep every backend on the same usable range.
constexpr float MinPitch = 0.01f;
constexpr float MaxPitch = 100.0f;

// Clamping alone would let NaN through, so non-finite input becomes normal pitch.
float SanitizePitch(float Pitch)
{
	return std::isfinite(Pitch) ? std::clamp(Pitch, MinPitch, MaxPitch) : 1.0f;
}

// Negative or non-finite volumes become silence; there is no upper limit here.
float SanitizeVolume(float Volume)
{
	return std::isfinite(Volume) ? std::max(Volume, 0.0f) : 0.0f;
}

// Drops the folders and the last extension: "Sounds/hit.heavy.wav" gives "hit.heavy". A leading
// dot is kept, so ".wav" stays ".wav" rather than becoming empty.
FString NameFromPath(const FString& FilePath)
{
	const std::string Path = TCHAR_TO_UTF8(*FilePath);
	const size_t Slash = Path.find_last_of("/\\");
	std::string Name = Slash == std::string::npos ? Path : Path.substr(Slash + 1);
	const size_t Dot = Name.find_last_of('.');
	if (Dot != std::string::npos && Dot > 0)
	{
		Name.resize(Dot);
	}
	return FString(Name);
}

} // namespace

// Full volume up to InnerRadius, then a straight line down to zero. With an inner radius of 100
// and a falloff of 400, a distance of 300 gives 1 - 200 / 400 = 0.5. The early return for a
// falloff of zero or less avoids the division and cuts off sharply.
float FAudioAttenuation::Evaluate(double Distance) const
{
	if (Distance <= InnerRadius)
	{
		return 1.0f;
	}
	if (FalloffDistance <= 0.0f)
	{
		return 0.0f;
	}
	const double Fade = 1.0 - (Distance - InnerRadius) / FalloffDistance;
	return static_cast<float>(std::clamp(Fade, 0.0, 1.0));
}

// At least one voice is allowed, so a full pool is never empty when Play picks one to steal.
FVoicePoolAudioDevice::FVoicePoolAudioDevice(int32 InVoiceLimit)
	: VoiceLimit(std::max(InVoiceLimit, 1))
{
}

FVoicePoolAudioDevice::~FVoicePoolAudioDevice() = default;

FAudioBufferHandle FVoicePoolAudioDevice::LoadBuffer(const FString& FilePath)
{
	FWaveData Wave;
	if (!LoadWaveFile(FilePath, Wave))
	{
		return {};
	}
	return CreateBuffer(Wave, NameFromPath(FilePath));
}

FAudioBufferHandle FVoicePoolAudioDevice::CreateBuffer(const FWaveData& Wave, const FString& Name)
{
	// Accepts only mono or stereo with whole frames, so backends need not check for anything else.
	const bool bUsable = Wave.SampleRate > 0 && (Wave.NumChannels == 1 || Wave.NumChannels == 2) && Wave.GetNumFrames() > 0 &&
						 Wave.Samples.size() % static_cast<size_t>(Wave.NumChannels) == 0;
	if (!bUsable)
	{
		return {};
	}
	FBuffer Buffer;
	Buffer.Name = Name;
	Buffer.SampleRate = Wave.SampleRate;
	Buffer.NumChannels = Wave.NumChannels;
	Buffer.Duration = Wave.GetDuration();
	if (!CreateBackendBuffer(Buffer, Wave))
	{
		return {};
	}
	Buffer.bLive = true;
	Buffers.push_back(std::move(Buffer));
	// The handle is the index plus one, which keeps 0 free for "invalid". Buffers are never
	// erased, only marked dead, so older handles keep pointing at their own slot.
	return FAudioBufferHandle{static_cast<uint32>(Buffers.size())};
}

void FVoicePoolAudioDevice::ReleaseBuffer(FAudioBufferHandle Handle)
{
	if (!FindBuffer(Handle))
	{
		return;
	}
	// Voices must stop first: the backend may still be reading the buffer, and a stop may look up
	// its name while it is live.
	StopVoicesWhere([Handle](const FVoice& Voice) { return Voice.Buffer == Handle; }, EAudioStopReason::BufferReleased);
	FBuffer& Buffer = Buffers[Handle.Id - 1];
	ReleaseBackendBuffer(Buffer);
	Buffer.bLive = false;
}

double FVoicePoolAudioDevice::GetBufferDuration(FAudioBufferHandle Handle) const
{
	const FBuffer* Buffer = FindBuffer(Handle);
	return Buffer ? Buffer->Duration : 0.0;
}

FString FVoicePoolAudioDevice::GetBufferName(FAudioBufferHandle Handle) const
{
	const FBuffer* Buffer = FindBuffer(Handle);
	return Buffer ? Buffer->Name : FString();
}

FAudioVoiceHandle FVoicePoolAudioDevice::Play(FAudioBufferHandle BufferHandle, const FAudioPlayParams& Params)
{
	const FBuffer* Buffer = FindBuffer(BufferHandle);
	if (!Buffer)
	{
		return {};
	}
	// Room is made before the new voice starts, so the backend never runs more than VoiceLimit
	// voices. The stolen voice stays stopped even if the start below fails.
	if (static_cast<int32>(Voices.size()) >= VoiceLimit)
	{
		StopVoiceAt(ChooseVoiceToSteal(), EAudioStopReason::Stolen);
	}

	FVoice Voice;
	Voice.Handle = FAudioVoiceHandle{NextVoiceId++};
	Voice.Buffer = BufferHandle;
	Voice.Params = Params;
	Voice.Params.Volume = SanitizeVolume(Params.Volume);
	Voice.Params.Pitch = SanitizePitch(Params.Pitch);
	Voice.Gain = ComputeGain(Voice.Params);
	// UI sounds keep playing while the game is paused; other voices begin paused and start when it
	// resumes.
	Voice.bPaused = bGamePaused && !Params.bUISound;
	Voice.StartTime = Clock;
	if (!StartBackendVoice(Voice, *Buffer))
	{
		return {};
	}
	Voices.push_back(Voice);
	return Voice.Handle;
}

void FVoicePoolAudioDevice::Stop(FAudioVoiceHandle Handle)
{
	StopVoicesWhere([Handle](const FVoice& Voice) { return Voice.Handle == Handle; }, EAudioStopReason::Stopped);
}

bool FVoicePoolAudioDevice::IsPlaying(FAudioVoiceHandle Handle) const
{
	return FindVoice(Handle) != nullptr;
}

void FVoicePoolAudioDevice::SetVoiceVolume(FAudioVoiceHandle Handle, float Volume)
{
	if (FVoice* Voice = FindVoice(Handle))
	{
		Voice->Params.Volume = SanitizeVolume(Volume);
		RefreshVoice(*Voice);
	}
}

void FVoicePoolAudioDevice::SetVoicePitch(FAudioVoiceHandle Handle, float Pitch)
{
	if (FVoice* Voice = FindVoice(Handle))
	{
		Voice->Params.Pitch = SanitizePitch(Pitch);
		RefreshVoice(*Voice);
	}
}

void FVoicePoolAudioDevice::SetVoiceLocation(FAudioVoiceHandle Handle, const FVector& Location)
{
	FVoice* Voice = FindVoice(Handle);
	if (Voice && Voice->Params.bLocated)
	{
		Voice->Params.Location = Location;
		RefreshVoice(*Voice);
	}
}

void FVoicePoolAudioDevice::SetVoiceUISound(FAudioVoiceHandle Handle, bool bUISound)
{
	if (FVoice* Voice = FindVoice(Handle))
	{
		Voice->Params.bUISound = bUISound;
		RefreshVoice(*Voice);
	}
}

void FVoicePoolAudioDevice::SetGamePaused(bool bPaused)
{
	bGamePaused = bPaused;
	for (FVoice& Voice : Voices)
	{
		RefreshVoice(Voice);
	}
}

void FVoicePoolAudioDevice::StopGroup(uint32 Group)
{
	StopVoicesWhere([Group](const FVoice& Voice) { return Voice.Params.Group == Group; }, EAudioStopReason::GroupStopped);
}

void FVoicePoolAudioDevice::StopAll()
{
	StopVoicesWhere([](const FVoice&) { return true; }, EAudioStopReason::Stopped);
}

void FVoicePoolAudioDevice::SetListener(const FVector& Position, const FVector& Forward, const FVector& Up)
{
	Listener = FListener{Position, Forward, Up};
	ApplyBackendListener(Listener);
	// Only located voices depend on the listener, so the others need no new gain.
	for (FVoice& Voice : Voices)
	{
		if (Voice.Params.bLocated)
		{
			RefreshVoice(Voice);
		}
	}
}

void FVoicePoolAudioDevice::Update(double RealDeltaSeconds)
{
	// A negative or non-finite step counts as zero, so the clock never runs backwards.
	const double Delta = std::isfinite(RealDeltaSeconds) ? std::max(RealDeltaSeconds, 0.0) : 0.0;
	Clock += Delta;
	for (FVoice& Voice : Voices)
	{
		if (!Voice.bPaused)
		{
			Voice.PlayedSeconds += Delta;
		}
	}
	// Looks the buffer up without a check, which holds because ReleaseBuffer ends a buffer's
	// voices before it dies.
	StopVoicesWhere(
		[this](const FVoice& Voice) { return HasBackendVoiceFinished(Voice, Buffers[Voice.Buffer.Id - 1]); },
		EAudioStopReason::Finished);
}

std::vector<FAudioVoiceState> FVoicePoolAudioDevice::GetVoiceStates() const
{
	std::vector<FAudioVoiceState> States;
	States.reserve(Voices.size());
	for (const FVoice& Voice : Voices)
	{
		States.push_back(MakeState(Voice));
	}
	return States;
}

bool FVoicePoolAudioDevice::GetVoiceState(FAudioVoiceHandle Handle, FAudioVoiceState& OutState) const
{
	const FVoice* Voice = FindVoice(Handle);
	if (!Voice)
	{
		return false;
	}
	OutState = MakeState(*Voice);
	return true;
}

// Estimates the end from time played, for backends with no playback state to ask. A 2 second
// buffer at pitch 2 ends after 1 second; looping voices never end this way.
bool FVoicePoolAudioDevice::HasBackendVoiceFinished(const FVoice& Voice, const FBuffer& Buffer) const
{
	return !Voice.Params.bLooping && Voice.PlayedSeconds * Voice.Params.Pitch >= Buffer.Duration;
}

// A derived destructor has to call this while its own overrides still exist; by the time the base
// destructor runs, they can no longer be reached.
void FVoicePoolAudioDevice::ShutdownVoicesAndBuffers()
{
	StopAll();
	for (FBuffer& Buffer : Buffers)
	{
		if (Buffer.bLive)
		{
			ReleaseBackendBuffer(Buffer);
			Buffer.bLive = false;
		}
	}
}

const FVoicePoolAudioDevice::FBuffer* FVoicePoolAudioDevice::FindBuffer(FAudioBufferHandle Handle) const
{
	if (!Handle.IsValid() || Handle.Id > Buffers.size())
	{
		return nullptr;
	}
	const FBuffer& Buffer = Buffers[Handle.Id - 1];
	return Buffer.bLive ? &Buffer : nullptr;
}

FAudioVoiceState FVoicePoolAudioDevice::MakeState(const FVoice& Voice) const
{
	FAudioVoiceState State;
	State.Voice = Voice.Handle;
	State.Buffer = Voice.Buffer;
	State.Name = Buffers[Voice.Buffer.Id - 1].Name;
	State.Params = Voice.Params;
	State.Gain = Voice.Gain;
	State.bPaused = Voice.bPaused;
	State.StartTime = Voice.StartTime;
	State.PlayedSeconds = Voice.PlayedSeconds;
	return State;
}

FVoicePoolAudioDevice::FVoice* FVoicePoolAudioDevice::FindVoice(FAudioVoiceHandle Handle)
{
	const auto It = std::find_if(Voices.begin(), Voices.end(), [Handle](const FVoice& Voice) { return Voice.Handle == Handle; });
	return It == Voices.end() || !Handle.IsValid() ? nullptr : &*It;
}

const FVoicePoolAudioDevice::FVoice* FVoicePoolAudioDevice::FindVoice(FAudioVoiceHandle Handle) const
{
	return const_cast<FVoicePoolAudioDevice*>(this)->FindVoice(Handle);
}

float FVoicePoolAudioDevice::ComputeGain(const FAudioPlayParams& Params) const
{
	if (!Params.bLocated)
	{
		return Params.Volume;
	}
	return Params.Volume * Params.Attenuation.Evaluate(FVector::Dist(Params.Location, Listener.Position));
}

// Recomputes everything derived from the parameters, the listener and the pause flag, so callers
// only store their change and call this.
void FVoicePoolAudioDevice::RefreshVoice(FVoice& Voice)
{
	Voice.Gain = ComputeGain(Voice.Params);
	Voice.bPaused = bGamePaused && !Voice.Params.bUISound;
	ApplyBackendVoice(Voice);
}

// Copied out and erased first, so the voice is no longer in the pool when the backend is told, and
// the reference passed on does not point into the vector.
void FVoicePoolAudioDevice::StopVoiceAt(size_t Index, EAudioStopReason Reason)
{
	FVoice Voice = Voices[Index];
	Voices.erase(Voices.begin() + static_cast<std::ptrdiff_t>(Index));
	StopBackendVoice(Voice, Reason);
}

template <typename FPredicate>
void FVoicePoolAudioDevice::StopVoicesWhere(FPredicate&& Predicate, EAudioStopReason Reason)
{
	// Runs from the back, so erasing an entry shifts only those already visited.
	for (size_t Index = Voices.size(); Index-- > 0;)
	{
		if (Predicate(Voices[Index]))
		{
			StopVoiceAt(Index, Reason);
		}
	}
}

size_t FVoicePoolAudioDevice::ChooseVoiceToSteal() const
{
	// Voices are in start order, so the first of equally quiet candidates is the oldest.
	size_t Best = 0;
	for (size_t Index = 1; Index < Voices.size(); ++Index)
	{
		const FVoice& Candidate = Voices[Index];
		const FVoice& Current = Voices[Best];
		// Looping decides before loudness: a one-shot is taken ahead of a loop even if it is
		// louder. With gains of loop 0.1, one-shot 0.8 and one-shot 0.5, the last is chosen.
		if (Candidate.Params.bLooping != Current.Params.bLooping)
		{
			if (!Candidate.Params.bLooping)
			{
				Best = Index;
			}
			continue;
		}
		if (Candidate.Gain < Current.Gain)
		{
			Best = Index;
		}
	}
	return Best;
}
