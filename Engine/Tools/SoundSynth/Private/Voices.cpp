// Cartoon voice lines: a buzzing glottal source through three vowel formants, with a pitch
// contour, vibrato and optional breath, rasp and consonants. Each variant of a family has its
// own word, contour and length so repeats never sound alike.
#include "SoundSynth/SoundCatalogue.h"

#include <algorithm>
#include <cmath>

namespace SoundSynth
{
namespace
{
enum class EVowel
{
	A,  // "ah"
	E,  // "eh"
	I,  // "ee"
	O,  // "oh"
	U,  // "oo"
	AE, // "a" as in "cat"
};

struct FFormants
{
	double F1;
	double F2;
	double F3;
};

FFormants GetFormants(EVowel Vowel)
{
	switch (Vowel)
	{
	case EVowel::A: return {730.0, 1090.0, 2440.0};
	case EVowel::E: return {530.0, 1840.0, 2480.0};
	case EVowel::I: return {270.0, 2290.0, 3010.0};
	case EVowel::O: return {570.0, 840.0, 2410.0};
	case EVowel::U: return {300.0, 870.0, 2240.0};
	case EVowel::AE: return {660.0, 1720.0, 2410.0};
	}
	return {730.0, 1090.0, 2440.0};
}

struct FVowelPoint
{
	double Time; // 0..1 over the voiced part
	EVowel Vowel;
};

struct FVoiceLine
{
	double Seconds = 0.3;
	std::vector<FBreakpoint> PitchHz; // over 0..1 of the voiced part
	std::vector<FVowelPoint> Vowels;
	double FormantScale = 1.3; // small creatures have short vocal tracts
	double VibratoHz = 6.0;
	double VibratoSemitones = 0.3;
	double Rasp = 0.0;        // drive of the scream distortion; 0 = clean
	double Breath = 0.05;     // noise mixed into the source
	double OnsetBreath = 0.0; // seconds of "h" before the voice
	double Closure = 0.0;     // seconds of closed-mouth hum, the "m" of "meep"
	bool bEndClick = false;   // a stop at the end: "yip!", "eek!"
	double EndLevel = 0.55;   // loudness at the end against the start: barks fade, screams hold
};

FFormants FormantsAt(const std::vector<FVowelPoint>& Points, double U)
{
	if (U <= Points.front().Time)
	{
		return GetFormants(Points.front().Vowel);
	}
	for (size_t Index = 1; Index < Points.size(); ++Index)
	{
		if (U < Points[Index].Time)
		{
			const FFormants From = GetFormants(Points[Index - 1].Vowel);
			const FFormants To = GetFormants(Points[Index].Vowel);
			const double Alpha = (U - Points[Index - 1].Time) / (Points[Index].Time - Points[Index - 1].Time);
			return {Lerp(From.F1, To.F1, Alpha), Lerp(From.F2, To.F2, Alpha), Lerp(From.F3, To.F3, Alpha)};
		}
	}
	return GetFormants(Points.back().Vowel);
}

class FFormantFilter
{
public:
	double Process(double Input, const FFormants& Formants, double Scale)
	{
		static constexpr double Gains[] = {1.0, 0.7, 0.35};
		static constexpr double Bandwidths[] = {160.0, 180.0, 220.0};
		const double Centres[] = {Formants.F1 * Scale, Formants.F2 * Scale, Formants.F3 * Scale};
		double Sum = 0.0;
		for (int Band = 0; Band < 3; ++Band)
		{
			const double Q = Centres[Band] / (Bandwidths[Band] * Scale);
			// The band output scaled by 1/Q has unity gain at the centre.
			Sum += Gains[Band] * Filters[Band].Process(Input, Centres[Band], Q).Band / Q;
		}
		return Sum;
	}

private:
	FStateVariableFilter Filters[3];
};

FSound RenderVoice(const FVoiceLine& Line, FRandom& Random)
{
	constexpr double ClickGap = 0.012;
	constexpr double ClickLength = 0.025;
	const double VoiceStart = Line.OnsetBreath;
	const double VoiceEnd = VoiceStart + Line.Seconds;
	const double Total = VoiceEnd + (Line.bEndClick ? ClickGap + ClickLength : 0.0);

	FOscillator Glottis;
	FOnePole Tilt;
	FOnePole Nasal;
	FOnePole Drift;
	FFormantFilter Mouth;
	FStateVariableFilter Release;
	const double RaspNorm = Line.Rasp > 0.0 ? std::tanh(Line.Rasp) : 1.0;

	return RenderMono(Total, [&](double T) {
		const double Tv = T - VoiceStart;
		const double U = Clamp01(Tv / Line.Seconds);
		const double Noise = Random.Signed();
		if (T < VoiceStart)
		{
			// "h": whispered breath through the first vowel's shape, swelling into the voice.
			const double Swell = T / VoiceStart;
			return 0.9 * Mouth.Process(Noise, FormantsAt(Line.Vowels, 0.0), Line.FormantScale) * Swell;
		}
		if (T >= VoiceEnd)
		{
			const double Local = T - VoiceEnd - ClickGap;
			if (Local < 0.0)
			{
				return 0.0;
			}
			return 0.4 * Release.BandPass(Noise, 3200.0, 0.9) * ExpDecay(Local, 0.007);
		}

		const double VibratoRamp = Clamp01(Tv / 0.08);
		const double Vibrato = Line.VibratoSemitones * std::sin(TwoPi * Line.VibratoHz * Tv) * VibratoRamp;
		const double Wander = Drift.LowPass(Noise, 12.0) * 0.6; // slow pitch instability
		const double F0 = Breakpoints(U, Line.PitchHz) * SemitonesToRatio(Vibrato + Wander);
		const double Source = Tilt.LowPass(Glottis.Saw(F0), 4500.0) + Line.Breath * Noise;

		double Voice = Mouth.Process(Source, FormantsAt(Line.Vowels, U), Line.FormantScale);
		if (Tv < Line.Closure)
		{
			const double Open = Tv / Line.Closure;
			const double Hum = Nasal.LowPass(Source, 380.0) * 0.8;
			Voice = Lerp(Hum, Voice, Open * Open);
		}
		if (Line.Rasp > 0.0)
		{
			Voice = std::tanh(Line.Rasp * Voice) / RaspNorm;
		}
		const double FadeSeconds = Line.bEndClick ? 0.015 : 0.05;
		const double Envelope = Breakpoints(Tv, {{0.0, 0.0}, {0.018, 1.0}, {Line.Seconds - FadeSeconds, 0.9}, {Line.Seconds, 0.0}});
		const double Accent = Breakpoints(U, {{0.0, 1.0}, {0.3, 1.0}, {1.0, Line.EndLevel}});
		return Voice * Envelope * Accent;
	});
}

using P = FBreakpoint;

// "Yow!", "ow!", "yip!", "wah!", "oof", "hey!", "ack!", "whoa": short pained barks.
std::vector<FVoiceLine> MakeYelps()
{
	std::vector<FVoiceLine> Lines(8);
	Lines[0] = {0.40, {P{0.0, 380}, P{0.25, 560}, P{1.0, 300}}, {{0.0, EVowel::I}, {0.22, EVowel::A}, {1.0, EVowel::U}}, 1.35, 7.0, 0.3};
	Lines[1] = {0.34, {P{0.0, 520}, P{0.15, 600}, P{1.0, 340}}, {{0.0, EVowel::A}, {1.0, EVowel::U}}, 1.3, 6.0, 0.25};
	Lines[2] = {0.21, {P{0.0, 600}, P{0.6, 780}, P{1.0, 720}}, {{0.0, EVowel::I}, {1.0, EVowel::I}}, 1.45, 8.0, 0.2};
	Lines[2].bEndClick = true;
	Lines[3] = {0.42, {P{0.0, 300}, P{0.3, 480}, P{1.0, 360}}, {{0.0, EVowel::U}, {0.3, EVowel::A}, {1.0, EVowel::A}}, 1.25, 6.0, 0.5};
	Lines[4] = {0.29, {P{0.0, 460}, P{1.0, 250}}, {{0.0, EVowel::U}, {1.0, EVowel::O}}, 1.2, 5.0, 0.2};
	Lines[4].OnsetBreath = 0.035;
	Lines[5] = {0.35, {P{0.0, 420}, P{0.4, 560}, P{1.0, 500}}, {{0.0, EVowel::E}, {0.6, EVowel::E}, {1.0, EVowel::I}}, 1.4, 7.0, 0.3};
	Lines[5].OnsetBreath = 0.05;
	Lines[6] = {0.25, {P{0.0, 560}, P{1.0, 470}}, {{0.0, EVowel::AE}, {1.0, EVowel::AE}}, 1.35, 9.0, 0.2};
	Lines[6].bEndClick = true;
	Lines[6].Rasp = 1.5;
	Lines[7] = {0.45, {P{0.0, 330}, P{0.5, 530}, P{1.0, 380}}, {{0.0, EVowel::U}, {0.4, EVowel::O}, {1.0, EVowel::A}}, 1.3, 8.0, 0.6};
	return Lines;
}

// Cartoon screams: long, high, raspy and wobbling.
std::vector<FVoiceLine> MakeScreams()
{
	std::vector<FVoiceLine> Lines(5);
	auto Hold = [](std::vector<FVoiceLine>& Screams) {
		for (FVoiceLine& Line : Screams)
		{
			Line.EndLevel = 0.85;
		}
	};
	Lines[0] = {0.85, {P{0.0, 620}, P{0.15, 880}, P{0.7, 820}, P{1.0, 420}}, {{0.0, EVowel::A}, {1.0, EVowel::A}}, 1.35, 9.0, 0.8, 2.2, 0.15};
	Lines[1] = {0.70, {P{0.0, 900}, P{0.1, 1250}, P{1.0, 1100}}, {{0.0, EVowel::I}, {1.0, EVowel::I}}, 1.5, 11.0, 1.0, 2.0, 0.12};
	Lines[2] = {0.80, {P{0.0, 700}, P{0.2, 980}, P{0.6, 900}, P{1.0, 600}}, {{0.0, EVowel::I}, {0.15, EVowel::A}, {1.0, EVowel::A}}, 1.4, 7.0, 1.2, 2.5, 0.15};
	Lines[3] = {0.75, {P{0.0, 500}, P{0.25, 760}, P{1.0, 520}}, {{0.0, EVowel::U}, {0.25, EVowel::A}, {1.0, EVowel::O}}, 1.3, 6.0, 0.7, 1.8, 0.1};
	Lines[4] = {0.90, {P{0.0, 650}, P{0.5, 1000}, P{1.0, 1300}}, {{0.0, EVowel::A}, {0.7, EVowel::I}, {1.0, EVowel::I}}, 1.4, 10.0, 1.0, 2.4, 0.15};
	Hold(Lines);
	return Lines;
}

// Tiny squeaks: "eep", "ip", "eek!", "meep".
std::vector<FVoiceLine> MakeEeps()
{
	std::vector<FVoiceLine> Lines(4);
	Lines[0] = {0.13, {P{0.0, 1300}, P{1.0, 1700}}, {{0.0, EVowel::I}, {1.0, EVowel::I}}, 1.7, 12.0, 0.3};
	Lines[0].bEndClick = true;
	Lines[1] = {0.09, {P{0.0, 1750}, P{1.0, 1450}}, {{0.0, EVowel::I}, {1.0, EVowel::E}}, 1.8, 12.0, 0.2};
	Lines[2] = {0.16, {P{0.0, 1150}, P{0.5, 1900}, P{1.0, 1800}}, {{0.0, EVowel::E}, {1.0, EVowel::I}}, 1.6, 14.0, 0.4};
	Lines[2].bEndClick = true;
	Lines[3] = {0.16, {P{0.0, 1050}, P{0.3, 1500}, P{1.0, 1350}}, {{0.0, EVowel::I}, {1.0, EVowel::I}}, 1.65, 10.0, 0.3};
	Lines[3].Closure = 0.035;
	return Lines;
}

const std::vector<FVoiceLine>* FindFamily(std::string_view Family)
{
	static const std::vector<FVoiceLine> Yelps = MakeYelps();
	static const std::vector<FVoiceLine> Screams = MakeScreams();
	static const std::vector<FVoiceLine> Eeps = MakeEeps();
	if (Family == "Yelp")
	{
		return &Yelps;
	}
	if (Family == "Scream")
	{
		return &Screams;
	}
	if (Family == "Eep")
	{
		return &Eeps;
	}
	return nullptr;
}
} // namespace

int GetVoiceVariantCount(std::string_view Family)
{
	const std::vector<FVoiceLine>* Lines = FindFamily(Family);
	return Lines ? static_cast<int>(Lines->size()) : 0;
}

FSound MakeVoiceLine(std::string_view Family, int Variant, FRandom& Random)
{
	const std::vector<FVoiceLine>* Lines = FindFamily(Family);
	if (!Lines || Variant < 0 || Variant >= static_cast<int>(Lines->size()))
	{
		return FSound{};
	}
	return RenderVoice((*Lines)[static_cast<size_t>(Variant)], Random);
}
} // namespace SoundSynth
