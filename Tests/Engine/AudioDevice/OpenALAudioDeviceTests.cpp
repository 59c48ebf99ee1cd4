/*
 * Runs the OpenAL backend through IAudioDevice against three driver settings: the null driver, the
 * wave-file driver and a name that matches no driver. Each case sets its environment variables
 * before it creates the device, because the library reads them only once. RunUntil then supplies
 * the passing time and the Update calls. The wave case closes its device first and afterwards
 * measures the file the driver wrote.
 */
#include "AudioTestHelpers.h"

#include "AudioDevice/AudioDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>
#include <utility>

using namespace AudioTest;

namespace
{
// OpenAL Soft reads its drivers and configuration once per process, so each of these cases
// needs a process of its own (ctest runs one per case).
bool bOpenALConfiguredInThisProcess = false;

// The exchange returns the old flag, so the first case in a process gets false and goes on, while
// later ones skip. GTEST_SKIP returns from the enclosing function, so this belongs directly in the
// test body, ahead of any setenv.
#define SKIP_UNLESS_FRESH_OPENAL()                                                                 \
	if (std::exchange(bOpenALConfiguredInThisProcess, true))                                       \
	{                                                                                              \
		GTEST_SKIP() << "OpenAL was configured earlier in this process; run this case on its own"; \
	}

// Drives the device in real time, as the game loop would, until Done() or the deadline.
bool RunUntil(IAudioDevice& Device, const std::function<bool()>& Done, double Seconds)
{
	// Waited adds up nominal steps, not measured time: 3.0 seconds means about 150 rounds, and a
	// slow machine takes longer. Update is told the same nominal step.
	constexpr double Step = 0.02;
	for (double Waited = 0.0; Waited < Seconds; Waited += Step)
	{
		if (Done())
		{
			return true;
		}
		std::this_thread::sleep_for(std::chrono::duration<double>(Step));
		Device.Update(Step);
	}
	// Checks once more, since the last Update may have been the one that met the condition.
	return Done();
}

double EnergyOf(const FWaveData& Wave, int32 Channel)
{
	// Sums the squares of one interleaved channel, starting at its first sample and stepping a
	// whole frame each time.
	double Sum = 0.0;
	for (size_t Index = static_cast<size_t>(Channel); Index < Wave.Samples.size(); Index += static_cast<size_t>(Wave.NumChannels))
	{
		Sum += static_cast<double>(Wave.Samples[Index]) * Wave.Samples[Index];
	}
	return Sum;
}
} // namespace

TEST(OpenALAudioDevice, PlaysPausesAndReclaimsVoicesOnTheNullDriver)
{
	SKIP_UNLESS_FRESH_OPENAL();
	setenv("ALSOFT_DRIVERS", "null", 1);
	const TUniquePtr<IAudioDevice> Device = CreateAudioDevice(EAudioBackend::OpenAL, 4);
	ASSERT_NE(Device, nullptr);
	EXPECT_STREQ(Device->GetBackendName(), "OpenAL");

	EXPECT_FALSE(Device->LoadBuffer(GeneratedSoundPath("SFX_NoSuchSound")).IsValid());
	EXPECT_FALSE(Device->Play(FAudioBufferHandle{}, FAudioPlayParams{}).IsValid());

	const FAudioBufferHandle Pop = Device->LoadBuffer(GeneratedSoundPath("SFX_Pop"));
	ASSERT_TRUE(Pop.IsValid());
	FAudioPlayParams Fast;
	Fast.Pitch = 2.0f;
	const FAudioVoiceHandle Shot = Device->Play(Pop, Fast);
	ASSERT_TRUE(Device->IsPlaying(Shot));
	// The 3 seconds are a ceiling; the wait ends as soon as the voice does.
	EXPECT_TRUE(RunUntil(*Device, [&] { return !Device->IsPlaying(Shot); }, 3.0));

	// A paused loop is held, not finished; it resumes and stops on request.
	FAudioPlayParams Loop;
	Loop.bLooping = true;
	Loop.bLocated = true;
	Loop.Location = {200.0, -100.0, 0.0};
	Loop.Attenuation = {600.0f, 4500.0f};
	const FAudioVoiceHandle Hum = Device->Play(Pop, Loop);
	Device->SetGamePaused(true);
	// A condition that is never true turns RunUntil into a plain 0.3 second wait with updates.
	RunUntil(*Device, [] { return false; }, 0.3);
	EXPECT_TRUE(Device->IsPlaying(Hum));
	Device->SetGamePaused(false);
	RunUntil(*Device, [] { return false; }, 0.3);
	EXPECT_TRUE(Device->IsPlaying(Hum));
	Device->Stop(Hum);
	// No Update comes between, so Stop has to take effect at once.
	EXPECT_FALSE(Device->IsPlaying(Hum));

	// Sources are reused and the limit holds on the real device too.
	for (int Shot = 0; Shot < 10; ++Shot)
	{
		// Ten plays meet a limit of four, and each must still return a valid voice, so older
		// one-shots have to give way.
		EXPECT_TRUE(Device->Play(Pop, FAudioPlayParams{}).IsValid());
	}
	EXPECT_EQ(Device->GetNumActiveVoices(), 4);
	EXPECT_TRUE(RunUntil(*Device, [&] { return Device->GetNumActiveVoices() == 0; }, 3.0));
}

TEST(OpenALAudioDevice, WaveDriverWritesTheSoundPannedToItsSide)
{
	SKIP_UNLESS_FRESH_OPENAL();
	FTempFolder Folder("openal_wave");
	const std::string Output = Folder.File("out.wav");
	const std::string Config = Folder.File("alsoft.conf");
	std::FILE* File = std::fopen(Config.c_str(), "w");
	ASSERT_NE(File, nullptr);
	// Stereo 16-bit is a form the tests' own wave reader accepts; it refuses float samples and
	// three channels.
	std::fprintf(File, "[general]\nchannels = stereo\nsample-type = int16\nfrequency = 44100\n[wave]\nfile = %s\n", Output.c_str());
	std::fclose(File);
	setenv("ALSOFT_CONF", Config.c_str(), 1);
	setenv("ALSOFT_DRIVERS", "wave", 1);

	{
		// The inner scope destroys the device before the file is read, so the driver has finished
		// writing it.
		const TUniquePtr<IAudioDevice> Device = CreateAudioDevice(EAudioBackend::OpenAL);
		ASSERT_NE(Device, nullptr);
		const FAudioBufferHandle Alarm = Device->LoadBuffer(GeneratedSoundPath("SFX_Lockdown"));
		ASSERT_TRUE(Alarm.IsValid());
		// Looking along +X with +Z up, +Y is to the right.
		Device->SetListener({0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, {0.0, 0.0, 1.0});
		FAudioPlayParams Params;
		Params.bLocated = true;
		// 400 lies inside the inner radius of 600, so the difference between the channels comes
		// from direction and not from distance.
		Params.Location = {0.0, 400.0, 0.0};
		Params.Attenuation = {600.0f, 4500.0f};
		ASSERT_TRUE(Device->Play(Alarm, Params).IsValid());
		RunUntil(*Device, [] { return false; }, 0.6);
	}

	FWaveData Written;
	std::string Error;
	ASSERT_TRUE(LoadWaveFile(Output, Written, &Error)) << Error;
	ASSERT_EQ(Written.NumChannels, 2);
	// Well under the 0.6 seconds played, which leaves room for startup and timing.
	EXPECT_GT(Written.GetDuration(), 0.2);
	EXPECT_GT(PeakOf(Written.Samples), 3000);
	// Channel 1 is the right one. Four times the energy corresponds to twice the amplitude.
	EXPECT_GT(EnergyOf(Written, 1), 4.0 * EnergyOf(Written, 0));
}

TEST(OpenALAudioDevice, DefaultFallsBackToTheNullDeviceWithoutAudioHardware)
{
	SKIP_UNLESS_FRESH_OPENAL();
	setenv("ALSOFT_DRIVERS", "zd-no-such-driver", 1);
	// Asking for OpenAL by name reports failure as null; only Default goes on to the null device.
	EXPECT_EQ(CreateAudioDevice(EAudioBackend::OpenAL), nullptr);
	const TUniquePtr<IAudioDevice> Device = CreateAudioDevice(EAudioBackend::Default);
	ASSERT_NE(Device, nullptr);
	EXPECT_STREQ(Device->GetBackendName(), "Null");
	const FAudioBufferHandle Pop = Device->LoadBuffer(GeneratedSoundPath("SFX_Pop"));
	EXPECT_TRUE(Device->Play(Pop, FAudioPlayParams{}).IsValid());
}
