#pragma once

// Every sound the game plays, by asset name, and the recipe that makes it.
#include "SoundSynth/SynthCore.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace SoundSynth
{
using FSoundRecipe = std::function<FSound(FRandom& Random)>;

struct FSoundEntry
{
	std::string Name;
	FSoundRecipe Recipe = nullptr;
	// Level the finished sound is scaled to (peak, full scale = 1).
	float Peak = 0.89f;
	// A loop keeps its edges: its end already runs into its start.
	bool bLoop = false;
};

const std::vector<FSoundEntry>& GetSoundCatalogue();
const FSoundEntry* FindSound(std::string_view Name);

// Runs the recipe with the sound's own random stream and finishes it: click-free edges and
// the entry's peak level. The same entry always gives the same samples.
FSound GenerateSound(const FSoundEntry& Entry);

// Interleaved 16-bit samples of the sound, rounded and clamped.
std::vector<int16_t> ToPcm16(const FSound& Sound);
// Writes a canonical 44.1 kHz 16-bit PCM WAV file; false when the file cannot be written.
bool WriteWaveFile(const std::string& Path, const FSound& Sound);

// The recipes, grouped by file.
FSound MakePickup(FRandom& Random);
FSound MakePop(FRandom& Random);
FSound MakeWeaponSwap(FRandom& Random);
FSound MakeExplosion(FRandom& Random);
FSound MakeBoing(FRandom& Random);
FSound MakeRocket(FRandom& Random);
FSound MakeInflate(FRandom& Random);
FSound MakeDeflate(FRandom& Random);
FSound MakeChirp(FRandom& Random);
FSound MakeWeaponPickup(FRandom& Random);
FSound MakeSpawnIn(FRandom& Random);
FSound MakeSectorClear(FRandom& Random);
FSound MakeRoomClear(FRandom& Random);
FSound MakeRail(FRandom& Random);
FSound MakeLockdown(FRandom& Random);
FSound MakeEnemyShoot(FRandom& Random);
FSound MakeCrumble(FRandom& Random);
FSound MakeBruteStep(FRandom& Random);
FSound MakeShotgun(FRandom& Random);
FSound MakePulse(FRandom& Random);
FSound MakeJump(FRandom& Random);
FSound MakeDoor(FRandom& Random);
FSound MakeHurt(FRandom& Random);
FSound MakeEmpty(FRandom& Random);

// Voice lines: Family is "Yelp", "Scream" or "Eep", Variant from 0.
int GetVoiceVariantCount(std::string_view Family);
FSound MakeVoiceLine(std::string_view Family, int Variant, FRandom& Random);

FSound MakeMusicLoop(FRandom& Random);
} // namespace SoundSynth
