#pragma once

// Reading 16-bit PCM WAV files, mono or stereo, into memory.
#include "CoreTypes.h"
#include "Containers/UnrealString.h"

#include <string>
#include <vector>

struct FWaveData
{
	int32 SampleRate = 0;
	int32 NumChannels = 0;
	std::vector<int16> Samples; // interleaved

	int64 GetNumFrames() const { return NumChannels > 0 ? static_cast<int64>(Samples.size()) / NumChannels : 0; }
	double GetDuration() const { return SampleRate > 0 ? static_cast<double>(GetNumFrames()) / SampleRate : 0.0; }
};

// Parses a RIFF/WAVE image. Accepts PCM (plain or extensible) with 16 bits and one or two
// channels; a data chunk cut short by a truncated file is read up to its last whole frame.
// Anything else, or no samples at all, returns false with a reason in OutError (if given).
bool ParseWaveData(const uint8* Data, size_t Size, FWaveData& OutWave, std::string* OutError = nullptr);

// Reads and parses a file; false when it cannot be opened or is not a supported WAV.
bool LoadWaveFile(const FString& Path, FWaveData& OutWave, std::string* OutError = nullptr);
