#pragma once

// The part of every audio device that does not touch sound hardware: buffers, the voice pool
// and its stealing, gains with attenuation, pause, groups and the listener. Backends derive
// from it and override the hooks; with no overrides it is the null device, whose voices end
// by the clock (their length over their pitch, counted only while not paused).
#include "AudioDevice/AudioDevice.h"

#include <vector>

enum class EAudioStopReason : uint8
{
	Stopped,        // Stop or StopAll
	Finished,       // played to its end
	Stolen,         // its slot went to a newer voice
	GroupStopped,   // StopGroup
	BufferReleased, // ReleaseBuffer of its buffer
};

// What a voice is doing now, as the device sees it.
struct FAudioVoiceState
{
	FAudioVoiceHandle Voice;
	FAudioBufferHandle Buffer;
	FString Name;
	FAudioPlayParams Params;
	float Gain = 0.0f;          // Volume x attenuation, what reaches the speakers
	bool bPaused = false;       // held by the game pause
	double StartTime = 0.0;     // device clock when played
	double PlayedSeconds = 0.0; // real time it has been audible
};

class FVoicePoolAudioDevice : public IAudioDevice
{
public:
	explicit FVoicePoolAudioDevice(int32 InVoiceLimit = DefaultVoiceLimit);
	~FVoicePoolAudioDevice() override;

	const char* GetBackendName() const override { return "Null"; }
	FAudioBufferHandle LoadBuffer(const FString& FilePath) override;
	FAudioBufferHandle CreateBuffer(const FWaveData& Wave, const FString& Name) override;
	void ReleaseBuffer(FAudioBufferHandle Buffer) override;
	double GetBufferDuration(FAudioBufferHandle Buffer) const override;
	FString GetBufferName(FAudioBufferHandle Buffer) const override;
	FAudioVoiceHandle Play(FAudioBufferHandle Buffer, const FAudioPlayParams& Params) override;
	void Stop(FAudioVoiceHandle Voice) override;
	bool IsPlaying(FAudioVoiceHandle Voice) const override;
	void SetVoiceVolume(FAudioVoiceHandle Voice, float Volume) override;
	void SetVoicePitch(FAudioVoiceHandle Voice, float Pitch) override;
	void SetVoiceLocation(FAudioVoiceHandle Voice, const FVector& Location) override;
	void SetVoiceUISound(FAudioVoiceHandle Voice, bool bUISound) override;
	void SetGamePaused(bool bPaused) override;
	bool IsGamePaused() const override { return bGamePaused; }
	void StopGroup(uint32 Group) override;
	void StopAll() override;
	void SetListener(const FVector& Position, const FVector& Forward, const FVector& Up) override;
	void Update(double RealDeltaSeconds) override;
	int32 GetNumActiveVoices() const override { return static_cast<int32>(Voices.size()); }
	int32 GetVoiceLimit() const override { return VoiceLimit; }

	// Inspection, for tests and debugging.
	std::vector<FAudioVoiceState> GetVoiceStates() const;
	bool GetVoiceState(FAudioVoiceHandle Voice, FAudioVoiceState& OutState) const;
	double GetClock() const { return Clock; }
	const FVector& GetListenerPosition() const { return Listener.Position; }

protected:
	struct FBuffer
	{
		FString Name;
		int32 SampleRate = 0;
		int32 NumChannels = 0;
		double Duration = 0.0;
		uint32 BackendId = 0;
		bool bLive = false;
	};

	struct FVoice
	{
		FAudioVoiceHandle Handle;
		FAudioBufferHandle Buffer;
		FAudioPlayParams Params;
		float Gain = 0.0f;
		bool bPaused = false;
		double StartTime = 0.0;
		double PlayedSeconds = 0.0;
		uint32 BackendId = 0;
	};

	struct FListener
	{
		FVector Position;
		FVector Forward{1.0, 0.0, 0.0};
		FVector Up{0.0, 0.0, 1.0};
	};

	// Backend hooks. A failed buffer creation makes LoadBuffer/CreateBuffer return invalid; a
	// failed voice start makes Play return invalid.
	virtual bool CreateBackendBuffer(FBuffer& Buffer, const FWaveData& Wave) { return true; }
	virtual void ReleaseBackendBuffer(FBuffer& Buffer) {}
	virtual bool StartBackendVoice(FVoice& Voice, const FBuffer& Buffer) { return true; }
	virtual void StopBackendVoice(FVoice& Voice, EAudioStopReason Reason) {}
	// Gain, pitch, location or pause of the voice changed.
	virtual void ApplyBackendVoice(FVoice& Voice) {}
	virtual bool HasBackendVoiceFinished(const FVoice& Voice, const FBuffer& Buffer) const;
	virtual void ApplyBackendListener(const FListener& Listener) {}

	// Stops every voice and frees every buffer through the hooks; a backend's destructor calls
	// it while its hooks still exist.
	void ShutdownVoicesAndBuffers();

	const FBuffer* FindBuffer(FAudioBufferHandle Handle) const;
	FAudioVoiceState MakeState(const FVoice& Voice) const;

private:
	FVoice* FindVoice(FAudioVoiceHandle Handle);
	const FVoice* FindVoice(FAudioVoiceHandle Handle) const;
	float ComputeGain(const FAudioPlayParams& Params) const;
	void RefreshVoice(FVoice& Voice);
	void StopVoiceAt(size_t Index, EAudioStopReason Reason);
	template <typename FPredicate>
	void StopVoicesWhere(FPredicate&& Predicate, EAudioStopReason Reason);
	size_t ChooseVoiceToSteal() const;

	int32 VoiceLimit;
	std::vector<FBuffer> Buffers; // index = handle id - 1
	std::vector<FVoice> Voices;   // in start order
	uint64 NextVoiceId = 1;
	double Clock = 0.0;
	bool bGamePaused = false;
	FListener Listener;
};

// The pool without hooks plays nothing: the null device.
using FNullAudioDevice = FVoicePoolAudioDevice;
