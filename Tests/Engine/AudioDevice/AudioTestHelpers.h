/*
 * Gives the audio tests their shared inputs and measurements: paths and names of the generated
 * sounds, a scratch folder, a wave built in memory and a peak meter. ZD_GENERATED_CONTENT_DIR and
 * ZD_GAME_SOUND_NAMES must be defined when this is compiled. Samples are interleaved by channel
 * throughout.
 */
#pragma once

#include "AudioDevice/WaveFile.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace AudioTest
{
inline std::string GeneratedSoundPath(const std::string& Name)
{
	return std::string(ZD_GENERATED_CONTENT_DIR) + "Audio/" + Name + ".wav";
}

// Every sound the build synthesises, as listed in the build.
inline std::vector<std::string> GameSoundNames()
{
	std::vector<std::string> Names;
	std::string Current;
	// The terminator is handled like a comma, so "A,B" yields B as well; empty entries are
	// dropped.
	for (const char* Cursor = ZD_GAME_SOUND_NAMES;; ++Cursor)
	{
		if (*Cursor == ',' || *Cursor == '\0')
		{
			if (!Current.empty())
			{
				Names.push_back(Current);
			}
			Current.clear();
			if (*Cursor == '\0')
			{
				break;
			}
			continue;
		}
		Current += *Cursor;
	}
	return Names;
}

// A folder of its own for one test process, removed with the object.
class FTempFolder
{
public:
	explicit FTempFolder(const std::string& Tag)
		: Path(std::filesystem::temp_directory_path() / ("zd_audio_" + Tag + "_" + std::to_string(getpid())))
	{
		// Clears what an earlier process with the same id and tag may have left.
		std::filesystem::remove_all(Path);
		std::filesystem::create_directories(Path);
	}
	~FTempFolder()
	{
		// The error_code overload keeps a failed removal from throwing out of the destructor.
		std::error_code Ignored;
		std::filesystem::remove_all(Path, Ignored);
	}
	std::string File(const std::string& Name) const { return (Path / Name).string(); }

private:
	std::filesystem::path Path;
};

// A mono 16-bit wave of a square tone, for buffers that need no file.
inline FWaveData MakeToneWave(double Seconds, int32 SampleRate = 44100)
{
	FWaveData Wave;
	Wave.SampleRate = SampleRate;
	Wave.NumChannels = 1;
	const size_t Frames = static_cast<size_t>(Seconds * SampleRate);
	Wave.Samples.resize(Frames);
	for (size_t Index = 0; Index < Frames; ++Index)
	{
		// 50 frames up and 50 down make a 100-frame period, 441 Hz at 44100.
		Wave.Samples[Index] = (Index / 50) % 2 == 0 ? 8000 : -8000;
	}
	return Wave;
}

inline int32 PeakOf(const std::vector<int16>& Samples, int32 Channel = -1, int32 NumChannels = 1)
{
	int32 Peak = 0;
	for (size_t Index = 0; Index < Samples.size(); ++Index)
	{
		if (Channel >= 0 && static_cast<int32>(Index % NumChannels) != Channel)
		{
			continue;
		}
		// Widened before negating, so -32768 gives 32768.
		const int32 Value = Samples[Index] < 0 ? -static_cast<int32>(Samples[Index]) : Samples[Index];
		Peak = Value > Peak ? Value : Peak;
	}
	return Peak;
}
} // namespace AudioTest
