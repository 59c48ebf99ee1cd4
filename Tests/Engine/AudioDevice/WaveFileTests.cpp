/*
 * Tests the wave reader on files assembled byte by byte. An FWaveSpec describes a file, BuildWave
 * turns it into bytes through Put and PutTag, and ParseWaveData must accept or refuse them. The
 * defaults describe a valid file, so each case names only what it changes. The last test sends the
 * same kind of bytes through a file on disk.
 */
#include "AudioTestHelpers.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace AudioTest;

namespace
{
// As it stands this is mono 16-bit PCM with 8 data bytes, which is four samples.
struct FWaveSpec
{
	uint16 Tag = 1;
	uint16 Channels = 1;
	uint32 SampleRate = 44100;
	uint16 Bits = 16;
	uint16 SubFormat = 1;     // for the extensible tag
	uint32 DataBytes = 8;     // samples actually present
	int64 DeclaredData = -1;  // data chunk size written in the header; -1: DataBytes
	bool bFormat = true;
	bool bData = true;
	bool bOddChunkFirst = false; // an odd-sized chunk before the format, padded to even
};

void Put(std::vector<uint8>& Bytes, uint32 Value, int Size)
{
	// Writes the lowest byte first, as RIFF requires: 0x1234 in two bytes becomes 0x34, 0x12. Size
	// may be at most 4.
	for (int Byte = 0; Byte < Size; ++Byte)
	{
		Bytes.push_back(static_cast<uint8>(Value >> (8 * Byte)));
	}
}

void PutTag(std::vector<uint8>& Bytes, const char* Tag)
{
	for (int Index = 0; Index < 4; ++Index)
	{
		Bytes.push_back(static_cast<uint8>(Tag[Index]));
	}
}

std::vector<uint8> BuildWave(const FWaveSpec& Spec)
{
	std::vector<uint8> Bytes;
	PutTag(Bytes, "RIFF");
	Put(Bytes, 0, 4); // RIFF size, which readers rightly ignore
	PutTag(Bytes, "WAVE");
	if (Spec.bOddChunkFirst)
	{
		PutTag(Bytes, "LIST");
		// The declared size is 3, but four bytes follow, as the pad byte is not counted. A reader
		// that forgets the padding looks for the next chunk one byte early.
		Put(Bytes, 3, 4);
		Bytes.insert(Bytes.end(), {'a', 'b', 'c', 0});
	}
	if (Spec.bFormat)
	{
		const bool bExtensible = Spec.Tag == 0xFFFE;
		PutTag(Bytes, "fmt ");
		// The extensible form adds 24 bytes to the basic 16: a 2-byte extension size and the 22
		// bytes it announces.
		Put(Bytes, bExtensible ? 40 : 16, 4);
		Put(Bytes, Spec.Tag, 2);
		Put(Bytes, Spec.Channels, 2);
		Put(Bytes, Spec.SampleRate, 4);
		// Bytes per second, 88200 for the defaults; the next field is bytes per frame, 2.
		Put(Bytes, Spec.SampleRate * Spec.Channels * Spec.Bits / 8, 4);
		Put(Bytes, Spec.Channels * Spec.Bits / 8, 2);
		Put(Bytes, Spec.Bits, 2);
		if (bExtensible)
		{
			Put(Bytes, 22, 2);
			Put(Bytes, Spec.Bits, 2);
			// The speaker mask: front left and right for stereo, front centre otherwise.
			Put(Bytes, Spec.Channels == 2 ? 3 : 4, 4);
			Put(Bytes, Spec.SubFormat, 2);
			// Fills up the 16-byte subformat identifier, whose first two bytes carry the format
			// code.
			Bytes.insert(Bytes.end(), 14, 0);
		}
	}
	if (Spec.bData)
	{
		PutTag(Bytes, "data");
		// May declare more than is written, which imitates a file cut short.
		Put(Bytes, Spec.DeclaredData >= 0 ? static_cast<uint32>(Spec.DeclaredData) : Spec.DataBytes, 4);
		for (uint32 Byte = 0; Byte < Spec.DataBytes; ++Byte)
		{
			// A pattern with differing bytes, 0, 37, 74 and so on, so swapped or shifted bytes
			// change the samples.
			Bytes.push_back(static_cast<uint8>(Byte * 37));
		}
	}
	return Bytes;
}
} // namespace

TEST(WaveFile, ReadsSixteenBitPcmInItsForms)
{
	struct FCase
	{
		const char* What;
		FWaveSpec Spec;
		int32 Channels;
		size_t Samples;
	};
	// Samples counts all channels together. Seven bytes hold three whole samples; ten bytes of
	// stereo hold two whole 4-byte frames, so four samples.
	const FCase Cases[] = {
		{"mono", {}, 1, 4},
		{"stereo at 22050", {.Channels = 2, .SampleRate = 22050}, 2, 4},
		{"extensible PCM", {.Tag = 0xFFFE, .Channels = 2}, 2, 4},
		{"padded chunk before the format", {.bOddChunkFirst = true}, 1, 4},
		{"data cut short by the end of the file", {.DataBytes = 7, .DeclaredData = 4000}, 1, 3},
		{"odd data length drops the half frame", {.Channels = 2, .DataBytes = 10}, 2, 4},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.What);
		const std::vector<uint8> Bytes = BuildWave(Case.Spec);
		FWaveData Wave;
		std::string Error;
		ASSERT_TRUE(ParseWaveData(Bytes.data(), Bytes.size(), Wave, &Error)) << Error;
		EXPECT_EQ(Wave.NumChannels, Case.Channels);
		EXPECT_EQ(Wave.SampleRate, static_cast<int32>(Case.Spec.SampleRate));
		EXPECT_EQ(Wave.Samples.size(), Case.Samples);
	}
	// Little-endian samples: the first data bytes are 0 and 37.
	const std::vector<uint8> Bytes = BuildWave({});
	FWaveData Wave;
	ASSERT_TRUE(ParseWaveData(Bytes.data(), Bytes.size(), Wave));
	// The first byte is the low one, so the value is 37 * 256 = 9472.
	EXPECT_EQ(Wave.Samples[0], static_cast<int16>(37 << 8));
}

TEST(WaveFile, RejectsWhatItCannotPlay)
{
	struct FCase
	{
		const char* What;
		FWaveSpec Spec;
	};
	// Each case breaks one thing. Three channels get 12 bytes, two whole frames, so the channel
	// count alone is the reason for refusal.
	const FCase Cases[] = {
		{"float samples", {.Tag = 3, .Bits = 32}},
		{"extensible float", {.Tag = 0xFFFE, .Bits = 32, .SubFormat = 3}},
		{"8-bit", {.Bits = 8}},
		{"three channels", {.Channels = 3, .DataBytes = 12}},
		{"no sample rate", {.SampleRate = 0}},
		{"no format chunk", {.bFormat = false}},
		{"no data chunk", {.bData = false}},
		{"empty data", {.DataBytes = 0}},
		{"less than one frame", {.Channels = 2, .DataBytes = 3}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.What);
		const std::vector<uint8> Bytes = BuildWave(Case.Spec);
		FWaveData Wave;
		EXPECT_FALSE(ParseWaveData(Bytes.data(), Bytes.size(), Wave));
	}
	const std::vector<uint8> Valid = BuildWave({});
	// The header takes 44 bytes. These cuts fall before anything, after RIFF, inside WAVE, after
	// the format chunk's own header, and one byte short of the end of the data header.
	for (size_t Cut : {0u, 4u, 11u, 20u, 43u})
	{
		SCOPED_TRACE(Cut);
		FWaveData Wave;
		EXPECT_FALSE(ParseWaveData(Valid.data(), Cut, Wave));
	}
	FWaveData Wave;
	const char Text[] = "RIFX not a wave file at all, just some text";
	EXPECT_FALSE(ParseWaveData(reinterpret_cast<const uint8*>(Text), sizeof(Text), Wave));
	EXPECT_FALSE(ParseWaveData(nullptr, 100, Wave));
}

TEST(WaveFile, LoadsFromDiskAndFailsOnMissingFiles)
{
	FTempFolder Folder("wavefile");
	const std::vector<uint8> Bytes = BuildWave({.Channels = 2, .DataBytes = 400});
	const std::string Path = Folder.File("Stereo.wav");
	std::FILE* File = std::fopen(Path.c_str(), "wb");
	ASSERT_NE(File, nullptr);
	std::fwrite(Bytes.data(), 1, Bytes.size(), File);
	std::fclose(File);

	FWaveData Wave;
	ASSERT_TRUE(LoadWaveFile(Path, Wave));
	// 400 bytes at 4 bytes per stereo frame.
	EXPECT_EQ(Wave.GetNumFrames(), 100);
	EXPECT_NEAR(Wave.GetDuration(), 100.0 / 44100.0, 1e-12);

	std::string Error;
	EXPECT_FALSE(LoadWaveFile(Folder.File("Missing.wav"), Wave, &Error));
	EXPECT_FALSE(Error.empty());
	EXPECT_FALSE(LoadWaveFile(Folder.File(""), Wave)); // a folder, not a file
}
