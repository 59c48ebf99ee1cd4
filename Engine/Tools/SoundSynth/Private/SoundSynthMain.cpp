// Writes the game's sounds as WAV files: SoundSynth <output folder> [sound names...]
// Without names every sound of the catalogue is written; an unknown name is an error, so the
// build's list of outputs and the catalogue cannot drift apart unnoticed.
#include "SoundSynth/SoundCatalogue.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

int main(int ArgCount, char** Args)
{
	using namespace SoundSynth;
	if (ArgCount < 2)
	{
		std::fprintf(stderr, "usage: %s <output folder> [sound names...]\n", Args[0]);
		return 2;
	}
	const std::filesystem::path Folder = Args[1];
	std::error_code Error;
	std::filesystem::create_directories(Folder, Error);
	if (Error)
	{
		std::fprintf(stderr, "SoundSynth: cannot create %s: %s\n", Folder.c_str(), Error.message().c_str());
		return 1;
	}

	std::vector<const FSoundEntry*> Wanted;
	if (ArgCount == 2)
	{
		for (const FSoundEntry& Entry : GetSoundCatalogue())
		{
			Wanted.push_back(&Entry);
		}
	}
	for (int Index = 2; Index < ArgCount; ++Index)
	{
		const FSoundEntry* Entry = FindSound(Args[Index]);
		if (!Entry)
		{
			std::fprintf(stderr, "SoundSynth: no recipe for sound '%s'\n", Args[Index]);
			return 1;
		}
		Wanted.push_back(Entry);
	}

	for (const FSoundEntry* Entry : Wanted)
	{
		// Written beside the target and renamed, so an interrupted run leaves no half file.
		const std::filesystem::path Target = Folder / (Entry->Name + ".wav");
		const std::filesystem::path Temporary = Folder / (Entry->Name + ".wav.part");
		if (!WriteWaveFile(Temporary.string(), GenerateSound(*Entry)))
		{
			std::fprintf(stderr, "SoundSynth: cannot write %s\n", Temporary.c_str());
			return 1;
		}
		std::filesystem::rename(Temporary, Target, Error);
		if (Error)
		{
			std::fprintf(stderr, "SoundSynth: cannot rename to %s: %s\n", Target.c_str(), Error.message().c_str());
			return 1;
		}
	}
	return 0;
}
