/*
 * Turns WAV bytes into interleaved 16-bit samples. Loading reads the whole file into memory and
 * passes it to the parser, which walks the RIFF chunks, keeps a checked format and a pointer to
 * the first data chunk, and decodes once the walk is over, so the two chunks may come in either
 * order. The output wave is written only after the checks have passed, so a failed call leaves it
 * as it was. Failures go through one helper that stores the reason if the caller wants it.
 */
#include "AudioDevice/WaveFile.h"

#include "Containers/StringConv.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr uint16 WaveFormatPcm = 1;
constexpr uint16 WaveFormatExtensible = 0xFFFE;
constexpr size_t ChunkHeaderSize = 8;

uint16 ReadU16(const uint8* Bytes)
{
	return static_cast<uint16>(Bytes[0] | (Bytes[1] << 8));
}

uint32 ReadU32(const uint8* Bytes)
{
	// Each byte is widened before the shift, since a byte of 0x80 or more moved up 24 bits would
	// not fit a signed int.
	return static_cast<uint32>(Bytes[0]) | (static_cast<uint32>(Bytes[1]) << 8) | (static_cast<uint32>(Bytes[2]) << 16) |
		   (static_cast<uint32>(Bytes[3]) << 24);
}

bool Fail(std::string* OutError, const char* Reason)
{
	if (OutError)
	{
		*OutError = Reason;
	}
	return false;
}

struct FWaveFormat
{
	uint16 Channels = 0;
	uint32 SampleRate = 0;
	uint16 BlockAlign = 0;
	uint16 BitsPerSample = 0;
};

bool ParseFormat(const uint8* Chunk, size_t ChunkSize, FWaveFormat& OutFormat, std::string* OutError)
{
	if (ChunkSize < 16)
	{
		return Fail(OutError, "format chunk too short");
	}
	uint16 Tag = ReadU16(Chunk);
	OutFormat.Channels = ReadU16(Chunk + 2);
	OutFormat.SampleRate = ReadU32(Chunk + 4);
	OutFormat.BlockAlign = ReadU16(Chunk + 12);
	OutFormat.BitsPerSample = ReadU16(Chunk + 14);
	if (Tag == WaveFormatExtensible)
	{
		// The sub-format GUID starts with the plain format tag.
		if (ChunkSize < 40)
		{
			return Fail(OutError, "extensible format chunk too short");
		}
		Tag = ReadU16(Chunk + 24);
	}
	if (Tag != WaveFormatPcm)
	{
		return Fail(OutError, "not PCM");
	}
	if (OutFormat.BitsPerSample != 16)
	{
		return Fail(OutError, "not 16-bit");
	}
	if (OutFormat.Channels != 1 && OutFormat.Channels != 2)
	{
		return Fail(OutError, "not mono or stereo");
	}
	if (OutFormat.SampleRate == 0 || OutFormat.SampleRate > 384000)
	{
		return Fail(OutError, "bad sample rate");
	}
	// With 16-bit samples this allows 2 for mono and 4 for stereo, so the later division by
	// BlockAlign can't be by zero.
	if (OutFormat.BlockAlign != OutFormat.Channels * 2)
	{
		return Fail(OutError, "bad block alignment");
	}
	return true;
}
} // namespace

bool ParseWaveData(const uint8* Data, size_t Size, FWaveData& OutWave, std::string* OutError)
{
	if (!Data || Size < 12 || std::memcmp(Data, "RIFF", 4) != 0 || std::memcmp(Data + 8, "WAVE", 4) != 0)
	{
		return Fail(OutError, "not a RIFF/WAVE file");
	}
	FWaveFormat Format;
	bool bHaveFormat = false;
	const uint8* Samples = nullptr;
	size_t SampleBytes = 0;

	size_t Offset = 12;
	while (Offset + ChunkHeaderSize <= Size)
	{
		const uint8* Header = Data + Offset;
		const size_t Available = Size - Offset - ChunkHeaderSize;
		const size_t Declared = ReadU32(Header + 4);
		// Clamped to the bytes that are left, so a chunk whose size runs past the end is cut short
		// instead of read out of bounds.
		const size_t ChunkSize = Declared < Available ? Declared : Available;
		const uint8* Body = Header + ChunkHeaderSize;
		if (std::memcmp(Header, "fmt ", 4) == 0)
		{
			if (!ParseFormat(Body, ChunkSize, Format, OutError))
			{
				return false;
			}
			bHaveFormat = true;
		}
		else if (std::memcmp(Header, "data", 4) == 0 && !Samples)
		{
			Samples = Body;
			SampleBytes = ChunkSize;
		}
		// A chunk that reaches the end stops the walk here, before its declared size is added to
		// Offset.
		if (Declared >= Available)
		{
			break;
		}
		// Chunks are padded to an even length.
		Offset += ChunkHeaderSize + Declared + (Declared & 1u);
	}

	if (!bHaveFormat)
	{
		return Fail(OutError, "no format chunk");
	}
	if (!Samples)
	{
		return Fail(OutError, "no data chunk");
	}
	// Rounds down: 10 bytes of stereo give 2 frames, 4 samples, and the last 2 bytes are dropped.
	const size_t Frames = SampleBytes / Format.BlockAlign;
	if (Frames == 0)
	{
		return Fail(OutError, "no samples");
	}
	OutWave.SampleRate = static_cast<int32>(Format.SampleRate);
	OutWave.NumChannels = Format.Channels;
	OutWave.Samples.resize(Frames * Format.Channels);
	for (size_t Index = 0; Index < OutWave.Samples.size(); ++Index)
	{
		OutWave.Samples[Index] = static_cast<int16>(ReadU16(Samples + Index * 2));
	}
	return true;
}

bool LoadWaveFile(const FString& Path, FWaveData& OutWave, std::string* OutError)
{
	std::FILE* File = std::fopen(TCHAR_TO_UTF8(*Path), "rb");
	if (!File)
	{
		return Fail(OutError, "cannot open file");
	}
	std::vector<uint8> Bytes;
	uint8 Block[64 * 1024];
	size_t Read = 0;
	while ((Read = std::fread(Block, 1, sizeof(Block), File)) > 0)
	{
		Bytes.insert(Bytes.end(), Block, Block + Read);
	}
	const bool bReadError = std::ferror(File) != 0;
	std::fclose(File);
	if (bReadError)
	{
		return Fail(OutError, "cannot read file");
	}
	return ParseWaveData(Bytes.data(), Bytes.size(), OutWave, OutError);
}
