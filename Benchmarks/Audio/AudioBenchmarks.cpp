// Targets: synthesising the whole sound set under 5 s (it runs in every build); a frame of
// 64 busy voices with a steal per play well under a tenth of a millisecond.
#include "AudioDevice/RecordingAudioDevice.h"
#include "AudioDevice/WaveFile.h"
#include "SoundSynth/SoundCatalogue.h"

#include <benchmark/benchmark.h>

static void BM_SynthesiseEverySound(benchmark::State& State)
{
	for (auto _ : State)
	{
		size_t Frames = 0;
		for (const SoundSynth::FSoundEntry& Entry : SoundSynth::GetSoundCatalogue())
		{
			Frames += static_cast<size_t>(SoundSynth::GenerateSound(Entry).NumFrames());
		}
		benchmark::DoNotOptimize(Frames);
	}
}
BENCHMARK(BM_SynthesiseEverySound)->Unit(benchmark::kMillisecond)->Iterations(3);

// A frame of a heavy fight: eight new located sounds into a full pool, a listener move and
// the update that reclaims finished voices.
static void BM_FullPoolFrame(benchmark::State& State)
{
	FNullAudioDevice Device(IAudioDevice::DefaultVoiceLimit);
	FWaveData Wave;
	Wave.SampleRate = 44100;
	Wave.NumChannels = 1;
	Wave.Samples.assign(44100, 1000);
	const FAudioBufferHandle Buffer = Device.CreateBuffer(Wave, "Tone");
	FAudioPlayParams Params;
	Params.bLocated = true;
	Params.Attenuation = {600.0f, 4500.0f};
	double Step = 0.0;
	for (auto _ : State)
	{
		for (int Shot = 0; Shot < 8; ++Shot)
		{
			Params.Location = {Step * 10.0 + Shot * 300.0, 0.0, 0.0};
			benchmark::DoNotOptimize(Device.Play(Buffer, Params));
		}
		Step += 1.0;
		Device.SetListener({Step, 0.0, 0.0}, {1.0, 0.0, 0.0}, {0.0, 0.0, 1.0});
		Device.Update(1.0 / 60.0);
	}
}
BENCHMARK(BM_FullPoolFrame)->Unit(benchmark::kMicrosecond);
