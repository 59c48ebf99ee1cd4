/*
 * Checks the sound files the build generated against the synthesiser's catalogue and against
 * limits on level, length and character. The names come from the build's list, and the files are
 * read back from the generated content folder, so the sounds must be built before these tests run.
 * One case synthesises again in this process and compares the result with the files. The others
 * measure the stored samples: peak, RMS, steps between neighbours and sign changes.
 */
#include "AudioTestHelpers.h"

#include "SoundSynth/SoundCatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

using namespace AudioTest;

namespace
{
constexpr int32 SampleRate = 44100;
// The cast truncates 32111.66 to 32111.
constexpr int32 ClipLimit = static_cast<int32>(0.98 * 32767);

bool IsMusic(const std::string& Name)
{
	// Searching backwards from position 0 can match only at the start, which makes this a prefix
	// test.
	return Name.rfind("MUS_", 0) == 0;
}

double Rms(const std::vector<int16>& Samples)
{
	double Sum = 0.0;
	for (const int16 Sample : Samples)
	{
		Sum += static_cast<double>(Sample) * Sample;
	}
	// Scaled so that full scale is 1.0. Samples must not be empty, or this divides zero by zero.
	return std::sqrt(Sum / static_cast<double>(Samples.size())) / 32768.0;
}

// Sign changes per second over each of Segments equal parts: a rough pitch and vowel contour.
std::vector<double> CrossingContour(const std::vector<int16>& Samples, int Segments)
{
	std::vector<double> Contour;
	// Needs at least Segments samples. The division drops a remainder of up to Segments - 1
	// samples from the end.
	const size_t Length = Samples.size() / static_cast<size_t>(Segments);
	for (int Segment = 0; Segment < Segments; ++Segment)
	{
		int Crossings = 0;
		for (size_t Index = Segment * Length + 1; Index < (Segment + 1) * Length; ++Index)
		{
			// Zero counts as positive, so a step from 0 to 5 is no crossing and one from -1 to 0
			// is.
			Crossings += (Samples[Index - 1] < 0) != (Samples[Index] < 0);
		}
		// A plain 440 Hz tone crosses twice per cycle and gives about 880. The fixed rate fits
		// because the files are required to be at 44100.
		Contour.push_back(Crossings * static_cast<double>(SampleRate) / static_cast<double>(Length));
	}
	return Contour;
}
} // namespace

TEST(SoundSynth, EveryGameSoundIsWrittenAudibleUnclippedAndOfItsLength)
{
	const std::vector<std::string> Names = GameSoundNames();
	// A floor on the count, so an empty or shortened list cannot let the loop pass without testing
	// much.
	ASSERT_GE(Names.size(), 42u);
	for (const std::string& Name : Names)
	{
		SCOPED_TRACE(Name);
		FWaveData Wave;
		std::string Error;
		ASSERT_TRUE(LoadWaveFile(GeneratedSoundPath(Name), Wave, &Error)) << Error;
		EXPECT_EQ(Wave.SampleRate, SampleRate);
		const int32 Peak = PeakOf(Wave.Samples);
		EXPECT_LE(Peak, ClipLimit);
		// A quarter of full scale, 8191 after integer division.
		EXPECT_GE(Peak, 32767 / 4);
		EXPECT_GE(Rms(Wave.Samples), 0.02);
		if (IsMusic(Name))
		{
			EXPECT_GE(Wave.GetDuration(), 30.0);
			EXPECT_LE(Wave.GetDuration(), 120.0);
		}
		else
		{
			// OpenAL applies a position to mono buffers only, so a stereo effect could not be
			// panned by its location.
			EXPECT_EQ(Wave.NumChannels, 1);
			EXPECT_GE(Wave.GetDuration(), 0.05);
			EXPECT_LE(Wave.GetDuration(), 3.0);
			// Effects start and end at rest, so they never click on or off.
			EXPECT_LE(std::abs(Wave.Samples.front()), 64);
			EXPECT_LE(std::abs(Wave.Samples.back()), 64);
		}
	}
}

TEST(SoundSynth, CatalogueMakesExactlyTheSoundsTheBuildLists)
{
	const std::vector<std::string> Listed = GameSoundNames();
	std::set<std::string> Catalogue;
	for (const SoundSynth::FSoundEntry& Entry : SoundSynth::GetSoundCatalogue())
	{
		Catalogue.insert(Entry.Name);
	}
	EXPECT_EQ(std::set<std::string>(Listed.begin(), Listed.end()), Catalogue);
	// The set comparison hides repeats in the list; comparing sizes exposes them. "A,B,B" has
	// three entries but a set of two.
	EXPECT_EQ(Listed.size(), Catalogue.size());
}

TEST(SoundSynth, SynthesisIsDeterministic)
{
	// The build wrote the files in another process; a fresh run here must match to the sample.
	for (const std::string Name : {"SFX_Crumble", "SFX_Explosion", "SFX_Scream2", "SFX_Yelp5", "MUS_Loop"})
	{
		SCOPED_TRACE(Name);
		const SoundSynth::FSoundEntry* Entry = SoundSynth::FindSound(Name);
		ASSERT_NE(Entry, nullptr);
		FWaveData Wave;
		ASSERT_TRUE(LoadWaveFile(GeneratedSoundPath(Name), Wave));
		// Compared inside EXPECT_TRUE so that a mismatch does not print the sample vectors.
		EXPECT_TRUE(SoundSynth::ToPcm16(SoundSynth::GenerateSound(*Entry)) == Wave.Samples);
	}
}

TEST(SoundSynth, MusicLoopJoinsItsStartWithoutAClick)
{
	FWaveData Wave;
	ASSERT_TRUE(LoadWaveFile(GeneratedSoundPath("MUS_Loop"), Wave));
	const int32 Channels = Wave.NumChannels;
	const int64 Frames = Wave.GetNumFrames();
	const int64 Near = SampleRate / 100; // 10 ms either side of the seam
	for (int32 Channel = 0; Channel < Channels; ++Channel)
	{
		SCOPED_TRACE(Channel);
		// Frame 3 of channel 1 in a stereo file is sample 3 * 2 + 1 = 7. Widening to int32 lets a
		// difference of two samples reach 65535 without overflow.
		auto At = [&](int64 Frame) { return static_cast<int32>(Wave.Samples[static_cast<size_t>(Frame * Channels + Channel)]); };
		int32 LargestStep = 0;
		int32 LargestStepNearSeam = 0;
		for (int64 Frame = 1; Frame < Frames; ++Frame)
		{
			const int32 Step = std::abs(At(Frame) - At(Frame - 1));
			LargestStep = std::max(LargestStep, Step);
			// Near is 441 frames, so this takes the first 441 steps and the last 441.
			if (Frame <= Near || Frame >= Frames - Near)
			{
				LargestStepNearSeam = std::max(LargestStepNearSeam, Step);
			}
		}
		// The step a looping voice makes from the last frame back to the first.
		const int32 SeamStep = std::abs(At(0) - At(Frames - 1));
		EXPECT_LE(SeamStep, LargestStep);
		// Stricter: the seam is no rougher than the music right around it.
		EXPECT_LE(SeamStep, LargestStepNearSeam);
	}
}

TEST(SoundSynth, VoiceVariantsOfOneFamilyDifferAudibly)
{
	constexpr int Segments = 8;
	// Variants are numbered from zero, so Yelp covers SFX_Yelp0 to SFX_Yelp7.
	for (const auto& [Family, Count] : {std::pair<std::string, int>{"Yelp", 8}, {"Scream", 5}, {"Eep", 4}})
	{
		EXPECT_EQ(SoundSynth::GetVoiceVariantCount(Family), Count);
		std::vector<FWaveData> Waves(static_cast<size_t>(Count));
		for (int Variant = 0; Variant < Count; ++Variant)
		{
			ASSERT_TRUE(LoadWaveFile(GeneratedSoundPath("SFX_" + Family + std::to_string(Variant)), Waves[Variant]));
		}
		for (int A = 0; A < Count; ++A)
		{
			// Starting at A + 1 compares each pair once: 28 pairs for eight variants.
			for (int B = A + 1; B < Count; ++B)
			{
				SCOPED_TRACE(Family + std::to_string(A) + " vs " + std::to_string(B));
				const double DurationA = Waves[A].GetDuration();
				const double DurationB = Waves[B].GetDuration();
				// Relative to the longer sound: 0.4 against 0.5 seconds gives 0.2.
				const double DurationChange = std::abs(DurationA - DurationB) / std::max(DurationA, DurationB);
				const std::vector<double> ContourA = CrossingContour(Waves[A].Samples, Segments);
				const std::vector<double> ContourB = CrossingContour(Waves[B].Samples, Segments);
				double ContourChange = 0.0;
				for (int Segment = 0; Segment < Segments; ++Segment)
				{
					// Averages the relative change over the segments. The floor of 1.0 avoids
					// dividing by zero when neither sound has a crossing there. Rates of 900 and
					// 1000 in all eight segments give 0.1, enough to pass.
					ContourChange += std::abs(ContourA[Segment] - ContourB[Segment]) /
									 std::max({ContourA[Segment], ContourB[Segment], 1.0}) / Segments;
				}
				// Either difference is enough, so variants of equal length pass if their contours
				// differ.
				EXPECT_TRUE(DurationChange >= 0.1 || ContourChange >= 0.08)
					<< "duration change " << DurationChange << ", contour change " << ContourChange;
			}
		}
	}
}
