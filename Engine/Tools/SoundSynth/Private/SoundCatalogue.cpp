/*
 * Maps sound names to recipes and turns an entry into finished samples or a WAV file. The table is
 * built on first use, and lookups return pointers into it. Generation seeds a random stream from
 * the entry's name, runs the recipe and scales the result last. Writing converts that to 16-bit
 * samples and assembles the whole file in memory before opening it on disk.
 */
#include "SoundSynth/SoundCatalogue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace SoundSynth
{
namespace
{
constexpr float EffectPeak = 0.89f;
constexpr float VoicePeak = 0.9f;
// The music plays under everything, so it sits a little lower.
constexpr float MusicPeak = 0.8f;

std::vector<FSoundEntry> BuildCatalogue()
{
	std::vector<FSoundEntry> Entries = {
		{"SFX_Pickup", MakePickup},
		{"SFX_Pop", MakePop},
		{"SFX_WeaponSwap", MakeWeaponSwap},
		{"SFX_Explosion", MakeExplosion},
		{"SFX_Boing", MakeBoing},
		{"SFX_Rocket", MakeRocket},
		{"SFX_Inflate", MakeInflate},
		{"SFX_Chirp", MakeChirp},
		{"SFX_WeaponPickup", MakeWeaponPickup},
		{"SFX_SpawnIn", MakeSpawnIn},
		{"SFX_SectorClear", MakeSectorClear},
		{"SFX_Rail", MakeRail},
		{"SFX_Lockdown", MakeLockdown},
		{"SFX_EnemyShoot", MakeEnemyShoot},
		{"SFX_Crumble", MakeCrumble},
		{"SFX_BruteStep", MakeBruteStep},
		{"SFX_Shotgun", MakeShotgun},
		{"SFX_Pulse", MakePulse},
		{"SFX_Jump", MakeJump},
		{"SFX_Door", MakeDoor},
		{"SFX_Deflate", MakeDeflate},
		{"SFX_RoomClear", MakeRoomClear},
		{"SFX_Hurt", MakeHurt},
		{"SFX_Empty", MakeEmpty},
	};
	// Runs before the voices and the music are appended, so the peaks those entries bring are not
	// overwritten.
	for (FSoundEntry& Entry : Entries)
	{
		Entry.Peak = EffectPeak;
	}
	for (const char* Family : {"Yelp", "Scream", "Eep"})
	{
		const int Count = GetVoiceVariantCount(Family);
		for (int Variant = 0; Variant < Count; ++Variant)
		{
			const std::string FamilyName = Family;
			// The lambda outlives this loop, so it captures its own copies; Yelp with 8 variants
			// yields SFX_Yelp0 to SFX_Yelp7.
			Entries.push_back({"SFX_" + FamilyName + std::to_string(Variant),
							   [FamilyName, Variant](FRandom& Random) { return MakeVoiceLine(FamilyName, Variant, Random); },
							   VoicePeak});
		}
	}
	Entries.push_back({"MUS_Loop", MakeMusicLoop, MusicPeak, true});
	return Entries;
}
} // namespace

const std::vector<FSoundEntry>& GetSoundCatalogue()
{
	// Initialised once and never changed afterwards, which keeps the pointers from FindSound
	// valid.
	static const std::vector<FSoundEntry> Catalogue = BuildCatalogue();
	return Catalogue;
}

const FSoundEntry* FindSound(std::string_view Name)
{
	for (const FSoundEntry& Entry : GetSoundCatalogue())
	{
		if (Entry.Name == Name)
		{
			return &Entry;
		}
	}
	return nullptr;
}

FSound GenerateSound(const FSoundEntry& Entry)
{
	FRandom Random = FRandom::FromName(Entry.Name);
	FSound Sound = Entry.Recipe(Random);
	if (!Entry.bLoop)
	{
		// Trimming comes first so the fade-out lands on the new end; scaling waits because a fade
		// can lower the peak.
		Sound.TrimTail(0.0015f);
		Sound.FadeEdges(0.0008, 0.006);
	}
	Sound.Normalize(Entry.Peak);
	return Sound;
}

std::vector<int16_t> ToPcm16(const FSound& Sound)
{
	const int Channels = Sound.IsStereo() ? 2 : 1;
	std::vector<int16_t> Samples;
	Samples.reserve(static_cast<size_t>(Sound.NumFrames()) * Channels);
	auto Convert = [](float Value) {
		// Clamping first keeps the cast within int16_t: 0.89 becomes 29163 and -1 becomes -32767.
		const float Scaled = std::round(std::clamp(Value, -1.0f, 1.0f) * 32767.0f);
		return static_cast<int16_t>(Scaled);
	};
	for (int Frame = 0; Frame < Sound.NumFrames(); ++Frame)
	{
		Samples.push_back(Convert(Sound.Left[Frame]));
		if (Channels == 2)
		{
			Samples.push_back(Convert(Sound.Right[Frame]));
		}
	}
	return Samples;
}

namespace
{
void PutU32(std::vector<uint8_t>& Bytes, uint32_t Value)
{
	// Lowest byte first, as WAV requires, whatever the host's byte order: 0x01020304 is stored as
	// 04 03 02 01.
	for (int Shift = 0; Shift < 32; Shift += 8)
	{
		Bytes.push_back(static_cast<uint8_t>(Value >> Shift));
	}
}

void PutU16(std::vector<uint8_t>& Bytes, uint16_t Value)
{
	Bytes.push_back(static_cast<uint8_t>(Value));
	Bytes.push_back(static_cast<uint8_t>(Value >> 8));
}

void PutTag(std::vector<uint8_t>& Bytes, const char (&Tag)[5])
{
	Bytes.insert(Bytes.end(), Tag, Tag + 4);
}
} // namespace

bool WriteWaveFile(const std::string& Path, const FSound& Sound)
{
	const std::vector<int16_t> Samples = ToPcm16(Sound);
	const uint16_t Channels = Sound.IsStereo() ? 2 : 1;
	const uint32_t DataBytes = static_cast<uint32_t>(Samples.size() * sizeof(int16_t));

	std::vector<uint8_t> Bytes;
	Bytes.reserve(44 + DataBytes);
	PutTag(Bytes, "RIFF");
	// Size of what follows this field: the 44-byte header less its first 8 bytes, plus the
	// samples.
	PutU32(Bytes, 36 + DataBytes);
	PutTag(Bytes, "WAVE");
	PutTag(Bytes, "fmt ");
	PutU32(Bytes, 16);
	PutU16(Bytes, 1); // PCM
	PutU16(Bytes, Channels);
	PutU32(Bytes, SampleRate);
	PutU32(Bytes, SampleRate * Channels * 2u);
	PutU16(Bytes, static_cast<uint16_t>(Channels * 2));
	PutU16(Bytes, 16);
	PutTag(Bytes, "data");
	PutU32(Bytes, DataBytes);
	for (const int16_t Sample : Samples)
	{
		PutU16(Bytes, static_cast<uint16_t>(Sample));
	}

	std::FILE* File = std::fopen(Path.c_str(), "wb");
	if (!File)
	{
		return false;
	}
	const bool bWritten = std::fwrite(Bytes.data(), 1, Bytes.size(), File) == Bytes.size();
	// Closing flushes buffered data, so a full disk may show up only here; it runs even after a
	// short write, so the handle is released.
	const bool bClosed = std::fclose(File) == 0;
	return bWritten && bClosed;
}
} // namespace SoundSynth
