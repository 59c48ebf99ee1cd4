/*
 * Pins down the rules for voices: gain, distance falloff, pausing, lifetime, groups, stealing and
 * stale handles. Most cases use a recording device, whose lists of plays and stops show what
 * reached it and why a voice ended. Time there moves only through Update, so the cases need no
 * sleeping and can state exact moments. The last case creates the null backend through the factory
 * and loads generated files into it.
 */
#include "AudioTestHelpers.h"

#include "AudioDevice/RecordingAudioDevice.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace AudioTest;

namespace
{
// The game's shared attenuation: full up to 600, silent from 5100.
constexpr FAudioAttenuation GameAttenuation{600.0f, 4500.0f};

// Gives each case a fresh device with eight voices and a one-second tone, so no voices or records
// carry over between cases.
class RecordingAudioDeviceTest : public ::testing::Test
{
protected:
	FAudioPlayParams Located(const FVector& Location, float Volume = 1.0f) const
	{
		FAudioPlayParams Params;
		Params.Volume = Volume;
		Params.bLocated = true;
		Params.Location = Location;
		Params.Attenuation = GameAttenuation;
		return Params;
	}
	FAudioPlayParams TwoD(float Volume, bool bUISound = false, uint32 Group = 0) const
	{
		FAudioPlayParams Params;
		Params.Volume = Volume;
		Params.bUISound = bUISound;
		Params.Group = Group;
		return Params;
	}
	FAudioVoiceState StateOf(FAudioVoiceHandle Voice) const
	{
		FAudioVoiceState State;
		// A voice that has ended fails the test here, and the caller then gets a default state.
		// Calling this therefore also asserts that the voice is still held.
		EXPECT_TRUE(Device.GetVoiceState(Voice, State));
		return State;
	}

	FRecordingAudioDevice Device{8};
	// Declared after Device because members are initialised in order and this one calls into it.
	FAudioBufferHandle Tone = Device.CreateBuffer(MakeToneWave(1.0), "Tone");
};
} // namespace

TEST_F(RecordingAudioDeviceTest, GainAndPitchReachTheDeviceAsGiven)
{
	struct FCase
	{
		float Volume;
		float Pitch;
		bool bUISound;
	};
	const FCase Cases[] = {{0.2f, 1.0f, true}, {0.4f, 1.4f, true}, {0.9f, 0.8f, false}, {1.0f, 2.4f, false}, {0.35f, 0.42f, true}};
	for (const FCase& Case : Cases)
	{
		FAudioPlayParams Params = TwoD(Case.Volume, Case.bUISound);
		Params.Pitch = Case.Pitch;
		const FAudioVoiceHandle Voice = Device.Play(Tone, Params);
		ASSERT_TRUE(Voice.IsValid());
		const FAudioPlayRecord& Play = Device.GetPlays().back();
		EXPECT_EQ(Play.Voice, Voice);
		EXPECT_EQ(Play.Name, "Tone");
		EXPECT_FALSE(Play.bLocated);
		EXPECT_EQ(Play.Volume, Case.Volume);
		// A 2D voice has no distance factor, so its gain equals its volume exactly, with no
		// tolerance.
		EXPECT_EQ(Play.Gain, Case.Volume);
		EXPECT_EQ(Play.Pitch, Case.Pitch);
		EXPECT_EQ(Play.bUISound, Case.bUISound);
	}

	const FAudioVoiceHandle Music = Device.Play(Tone, TwoD(0.5f, true));
	// Changes to a voice already playing show in its state without an Update.
	Device.SetVoiceVolume(Music, 0.25f);
	Device.SetVoicePitch(Music, 1.5f);
	EXPECT_EQ(StateOf(Music).Gain, 0.25f);
	EXPECT_EQ(StateOf(Music).Params.Pitch, 1.5f);
}

TEST_F(RecordingAudioDeviceTest, LocatedGainFallsLinearlyFromTheInnerRadius)
{
	struct FCase
	{
		double Distance;
		float Factor;
	};
	// The factor is 1 - (Distance - 600) / 4500, held between 0 and 1. At 1725 that is 1 - 1125 /
	// 4500 = 0.75; 5100 is where it reaches zero, and 9000 must not go below it.
	const FCase Cases[] = {{0.0, 1.0f}, {599.0, 1.0f}, {600.0, 1.0f}, {1725.0, 0.75f}, {2850.0, 0.5f}, {5100.0, 0.0f}, {9000.0, 0.0f}};
	// Away from the origin, so a distance measured from the origin instead of the listener would
	// give wrong gains.
	const FVector ListenerAt{100.0, -200.0, 50.0};
	Device.SetListener(ListenerAt, {1.0, 0.0, 0.0}, {0.0, 0.0, 1.0});
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Distance);
		// Straight up from the listener, so the distance is exact in floating point.
		const FVector Where{ListenerAt.X, ListenerAt.Y, ListenerAt.Z + Case.Distance};
		const FAudioVoiceHandle Voice = Device.Play(Tone, Located(Where, 0.8f));
		const FAudioPlayRecord& Play = Device.GetPlays().back();
		EXPECT_TRUE(Play.bLocated);
		EXPECT_EQ(Play.Location.Z, Where.Z);
		EXPECT_EQ(Play.Volume, 0.8f);
		// The tolerant comparison allows for rounding in the product, such as 0.8 * 0.75.
		EXPECT_FLOAT_EQ(Play.Gain, 0.8f * Case.Factor);
		Device.Stop(Voice);
	}
}

TEST_F(RecordingAudioDeviceTest, ListenerAndSourceMovesRefreshTheGain)
{
	const FAudioVoiceHandle Voice = Device.Play(Tone, Located({300.0, 0.0, 0.0}));
	// No listener has been set yet, so this also relies on the starting position being within 600
	// of the source.
	EXPECT_EQ(StateOf(Voice).Gain, 1.0f);
	Device.SetListener({6000.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, {0.0, 0.0, 1.0});
	// 5700 away is past the silent distance of 5100. The voice stays active at zero gain and can
	// become audible again when either end moves.
	EXPECT_EQ(StateOf(Voice).Gain, 0.0f);
	Device.SetVoiceLocation(Voice, {3150.0, 0.0, 0.0}); // 2850 away: halfway down the falloff
	EXPECT_FLOAT_EQ(StateOf(Voice).Gain, 0.5f);
	Device.SetVoiceVolume(Voice, 0.5f);
	// Volume multiplies the distance factor: 0.5 * 0.5.
	EXPECT_FLOAT_EQ(StateOf(Voice).Gain, 0.25f);

	// A 2D voice has no location to move and never attenuates.
	const FAudioVoiceHandle Flat = Device.Play(Tone, TwoD(0.7f));
	Device.SetVoiceLocation(Flat, {99999.0, 0.0, 0.0});
	EXPECT_EQ(StateOf(Flat).Gain, 0.7f);
}

TEST_F(RecordingAudioDeviceTest, PauseHoldsGameVoicesAndKeepsUIVoices)
{
	const FAudioVoiceHandle Game = Device.Play(Tone, Located({0.0, 0.0, 0.0}));
	const FAudioVoiceHandle Menu = Device.Play(Tone, TwoD(0.4f, true));
	Device.Update(0.1);
	Device.SetGamePaused(true);
	EXPECT_TRUE(StateOf(Game).bPaused);
	EXPECT_FALSE(StateOf(Menu).bPaused);

	const FAudioVoiceHandle DuringPause = Device.Play(Tone, TwoD(1.0f));
	// A game voice started during the pause gets a valid handle but begins held, and its play
	// record says so.
	EXPECT_TRUE(Device.GetPlays().back().bStartedPaused);
	Device.Update(0.3);
	EXPECT_DOUBLE_EQ(StateOf(Game).PlayedSeconds, 0.1);
	// The UI voice gains both updates, 0.1 + 0.3, while the game voice keeps the 0.1 from before
	// the pause.
	EXPECT_DOUBLE_EQ(StateOf(Menu).PlayedSeconds, 0.4);
	EXPECT_DOUBLE_EQ(StateOf(DuringPause).PlayedSeconds, 0.0);

	// The music is made a UI sound after it started: it plays on through the pause at once.
	Device.SetVoiceUISound(DuringPause, true);
	EXPECT_FALSE(StateOf(DuringPause).bPaused);
	// The reverse change works at once too: losing the UI flag during a pause holds the voice.
	Device.SetVoiceUISound(Menu, false);
	EXPECT_TRUE(StateOf(Menu).bPaused);

	Device.SetGamePaused(false);
	EXPECT_FALSE(StateOf(Game).bPaused);
	EXPECT_FALSE(StateOf(Menu).bPaused);
	Device.Update(0.2);
	// Continues from the held position; the 0.3 seconds spent paused are not added.
	EXPECT_DOUBLE_EQ(StateOf(Game).PlayedSeconds, 0.1 + 0.2);
}

// The tone lasts 1 second, so pitch 2.0 ends it after 0.5 and pitch 0.5 after 2.0. The updates add
// up to 0.49, 0.51, 1.99 and 2.01, one just before and one just after each end. The loop outlives
// all of them.
TEST_F(RecordingAudioDeviceTest, VoicesEndAfterTheirLengthOverTheirPitch)
{
	FAudioPlayParams Fast = TwoD(1.0f);
	Fast.Pitch = 2.0f;
	FAudioPlayParams Slow = TwoD(1.0f);
	Slow.Pitch = 0.5f;
	FAudioPlayParams Loop = TwoD(1.0f);
	Loop.bLooping = true;
	const FAudioVoiceHandle FastVoice = Device.Play(Tone, Fast);
	const FAudioVoiceHandle SlowVoice = Device.Play(Tone, Slow);
	const FAudioVoiceHandle LoopVoice = Device.Play(Tone, Loop);

	Device.Update(0.49);
	EXPECT_TRUE(Device.IsPlaying(FastVoice));
	Device.Update(0.02);
	EXPECT_FALSE(Device.IsPlaying(FastVoice));
	EXPECT_EQ(Device.GetStops().back().Reason, EAudioStopReason::Finished);

	Device.Update(1.48);
	EXPECT_TRUE(Device.IsPlaying(SlowVoice));
	Device.Update(0.02);
	EXPECT_FALSE(Device.IsPlaying(SlowVoice));

	Device.Update(10.0);
	EXPECT_TRUE(Device.IsPlaying(LoopVoice));
	EXPECT_EQ(Device.GetNumActiveVoices(), 1);
}

TEST_F(RecordingAudioDeviceTest, StopGroupEndsOnlyThatWorldsVoices)
{
	const FAudioVoiceHandle OldWorldA = Device.Play(Tone, TwoD(1.0f, false, 1));
	// A UI sound in the same group: the flag protects it from pausing but not from StopGroup.
	const FAudioVoiceHandle OldWorldB = Device.Play(Tone, TwoD(1.0f, true, 1));
	const FAudioVoiceHandle NewWorld = Device.Play(Tone, TwoD(1.0f, false, 2));
	Device.StopGroup(1);
	EXPECT_FALSE(Device.IsPlaying(OldWorldA));
	EXPECT_FALSE(Device.IsPlaying(OldWorldB));
	EXPECT_TRUE(Device.IsPlaying(NewWorld));
	// Asserted, because the next line indexes the list.
	ASSERT_EQ(Device.GetStops().size(), 2u);
	EXPECT_EQ(Device.GetStops()[0].Reason, EAudioStopReason::GroupStopped);

	Device.StopAll();
	EXPECT_EQ(Device.GetNumActiveVoices(), 0);
}

TEST_F(RecordingAudioDeviceTest, FullPoolStealsOneShotsQuietestAndOldestFirst)
{
	// A separate device with a limit of four, so that a few plays fill it. Its buffer is created
	// on it, since Tone belongs to the other device.
	FRecordingAudioDevice Small(4);
	const FAudioBufferHandle Buffer = Small.CreateBuffer(MakeToneWave(1.0), "Tone");
	FAudioPlayParams Loop = TwoD(0.05f, true);
	Loop.bLooping = true;
	const FAudioVoiceHandle Music = Small.Play(Buffer, Loop);
	const FAudioVoiceHandle Loud = Small.Play(Buffer, TwoD(0.9f));
	const FAudioVoiceHandle QuietOld = Small.Play(Buffer, TwoD(0.2f));
	const FAudioVoiceHandle QuietNew = Small.Play(Buffer, TwoD(0.2f));
	ASSERT_EQ(Small.GetNumActiveVoices(), 4);

	// The one-shots stand at 0.9, 0.2 and 0.2. The lowest gain loses, and between the two equal
	// ones the older goes.
	const FAudioVoiceHandle Fifth = Small.Play(Buffer, TwoD(0.5f));
	EXPECT_TRUE(Fifth.IsValid());
	EXPECT_EQ(Small.GetNumActiveVoices(), 4);
	EXPECT_FALSE(Small.IsPlaying(QuietOld));
	EXPECT_EQ(Small.GetStops().back().Reason, EAudioStopReason::Stolen);

	// Leaves one-shots at 0.9, 0.5 and 0.5, so the next play has to choose between equals again.
	Small.Play(Buffer, TwoD(0.5f));
	EXPECT_FALSE(Small.IsPlaying(QuietNew));
	Small.Play(Buffer, TwoD(0.5f));
	EXPECT_FALSE(Small.IsPlaying(Fifth)); // as quiet as the newest, and older
	EXPECT_TRUE(Small.IsPlaying(Loud));
	EXPECT_TRUE(Small.IsPlaying(Music)); // the quietest, but a loop goes last
}

TEST_F(RecordingAudioDeviceTest, MissingOrBadSoundPlaysNothingAndNeverCrashes)
{
	FTempFolder Folder("pool");
	const std::string BadPath = Folder.File("SFX_Bad.wav");
	std::FILE* File = std::fopen(BadPath.c_str(), "wb");
	ASSERT_NE(File, nullptr);
	// Has the right RIFF and WAVE marks but no complete chunk after them, so it gets past the
	// signature and fails later.
	std::fputs("RIFF....WAVEjunk", File);
	std::fclose(File);

	for (const std::string& Path : {Folder.File("SFX_Missing.wav"), BadPath, std::string()})
	{
		SCOPED_TRACE(Path);
		const FAudioBufferHandle Buffer = Device.LoadBuffer(Path);
		EXPECT_FALSE(Buffer.IsValid());
		EXPECT_EQ(Device.GetBufferDuration(Buffer), 0.0);
		const FAudioVoiceHandle Voice = Device.Play(Buffer, TwoD(1.0f));
		EXPECT_FALSE(Voice.IsValid());
		// The calls from here on take invalid handles and must simply do nothing.
		Device.Stop(Voice);
		Device.SetVoiceVolume(Voice, 0.5f);
		Device.SetVoiceUISound(Voice, true);
		Device.ReleaseBuffer(Buffer);
	}
	// Refused plays are not recorded either.
	EXPECT_TRUE(Device.GetPlays().empty());
	EXPECT_EQ(Device.GetNumActiveVoices(), 0);
	EXPECT_FALSE(Device.CreateBuffer(FWaveData{}, "Empty").IsValid());
	// A handle with a plausible number that this device did not issue is refused like an empty
	// one.
	EXPECT_FALSE(Device.Play(FAudioBufferHandle{999}, TwoD(1.0f)).IsValid());
}

TEST_F(RecordingAudioDeviceTest, StaleHandlesDoNothing)
{
	const FAudioVoiceHandle Ended = Device.Play(Tone, TwoD(1.0f));
	Device.Stop(Ended);
	const FAudioVoiceHandle Live = Device.Play(Tone, TwoD(0.3f));
	// If the ended handle still reached a voice reusing its place, Live would show a gain of 1.0
	// instead of 0.3.
	Device.SetVoiceVolume(Ended, 1.0f);
	Device.Stop(Ended);
	EXPECT_TRUE(Device.IsPlaying(Live));
	EXPECT_EQ(StateOf(Live).Gain, 0.3f);

	Device.ReleaseBuffer(Tone);
	EXPECT_FALSE(Device.IsPlaying(Live));
	// Releasing a buffer first ends the voices playing it, with a reason of its own. The handle is
	// dead afterwards, so the next Play fails.
	EXPECT_EQ(Device.GetStops().back().Reason, EAudioStopReason::BufferReleased);
	EXPECT_FALSE(Device.Play(Tone, TwoD(1.0f)).IsValid());
}

TEST(VoicePoolAudioDevice, LoadsGeneratedSoundsNamedAfterTheirFile)
{
	const TUniquePtr<IAudioDevice> Device = CreateAudioDevice(EAudioBackend::Null);
	EXPECT_STREQ(Device->GetBackendName(), "Null");
	EXPECT_EQ(Device->GetVoiceLimit(), IAudioDevice::DefaultVoiceLimit);
	const FAudioBufferHandle Pop = Device->LoadBuffer(GeneratedSoundPath("SFX_Pop"));
	ASSERT_TRUE(Pop.IsValid());
	// The name is the file name without folder or extension.
	EXPECT_EQ(Device->GetBufferName(Pop), "SFX_Pop");
	EXPECT_GT(Device->GetBufferDuration(Pop), 0.05);
	EXPECT_LT(Device->GetBufferDuration(Pop), 0.5);
	const FAudioBufferHandle Music = Device->LoadBuffer(GeneratedSoundPath("MUS_Loop"));
	EXPECT_GE(Device->GetBufferDuration(Music), 30.0);
	EXPECT_NE(Pop, Music);
}
