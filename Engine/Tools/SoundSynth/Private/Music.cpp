// The background loop: a cheerful chiptune groove of drums, octave bass, arpeggio and a
// square-wave lead over 24 bars. Every note is written into a circular buffer, so tails that
// ring past the end land at the start and the loop joins without a seam.
#include "SoundSynth/SoundCatalogue.h"

#include <cmath>

namespace SoundSynth
{
namespace
{
// 126 BPM makes a sixteenth exactly 5250 frames, so every step starts on a whole frame.
constexpr int FramesPerStep = SampleRate * 60 / 126 / 4;
constexpr int StepsPerBar = 16;
constexpr int BarCount = 24;
constexpr int TotalFrames = FramesPerStep * StepsPerBar * BarCount;

struct FNote
{
	int Step;   // sixteenths from the start of its bar
	int Length; // sixteenths
	int Midi;
};
using FBarNotes = std::vector<FNote>;

enum class EChord
{
	C,
	Dm,
	Em,
	F,
	G,
	Am
};

// Root (bass octave) and the chord tones above it, in semitones.
struct FChordShape
{
	int Root;
	int Third;
	int Fifth;
};

FChordShape GetChordShape(EChord Chord)
{
	switch (Chord)
	{
	case EChord::C: return {48, 4, 7};
	case EChord::Dm: return {50, 3, 7};
	case EChord::Em: return {52, 3, 7};
	case EChord::F: return {53, 4, 7};
	case EChord::G: return {55, 4, 7};
	case EChord::Am: return {57, 3, 7};
	}
	return {48, 4, 7};
}

enum class EDrumStyle
{
	Groove,
	GrooveFill, // the last bar of a phrase: extra kick and a snare pickup
	Breakdown,
	Roll, // a snare roll climbing into the next section
};

struct FBar
{
	EChord Chord;
	EDrumStyle Drums;
	FBarNotes Lead;
	bool bLeadDoubled = false; // the lead with a triangle an octave below
	bool bCrash = false;
};

// Stereo circular buffer the instruments write into.
class FLoopMix
{
public:
	FLoopMix()
		: Left(TotalFrames, 0.0)
		, Right(TotalFrames, 0.0)
	{
	}
	void Add(long Frame, double Value, double Pan)
	{
		const size_t Index = static_cast<size_t>(((Frame % TotalFrames) + TotalFrames) % TotalFrames);
		// Constant-power pan: -1 left, 0 centre, 1 right.
		const double Angle = (Pan + 1.0) * Pi * 0.25;
		Left[Index] += Value * std::cos(Angle) * std::sqrt(2.0);
		Right[Index] += Value * std::sin(Angle) * std::sqrt(2.0);
	}
	void AddStereo(long Frame, double LeftValue, double RightValue)
	{
		const size_t Index = static_cast<size_t>(((Frame % TotalFrames) + TotalFrames) % TotalFrames);
		Left[Index] += LeftValue;
		Right[Index] += RightValue;
	}
	std::vector<double> Left;
	std::vector<double> Right;
};

// Renders Sample(T) for Seconds from the frame Start into the mix.
template <typename FSampleFunction>
void AddEvent(FLoopMix& Mix, long Start, double Seconds, double Pan, FSampleFunction&& Sample)
{
	const int Count = SecondsToFrames(Seconds);
	for (int Index = 0; Index < Count; ++Index)
	{
		Mix.Add(Start + Index, Sample(static_cast<double>(Index) / SampleRate), Pan);
	}
}

constexpr double StepSeconds = static_cast<double>(FramesPerStep) / SampleRate;

void AddKick(FLoopMix& Mix, long Start)
{
	FOscillator Body;
	AddEvent(Mix, Start, 0.3, 0.0, [&](double T) {
		const double Hz = Glide(160.0, 44.0, T / 0.09);
		return 0.95 * Body.Sine(Hz) * AttackDecay(T, 0.001, 0.12) * Clamp01((0.3 - T) / 0.02);
	});
}

void AddSnare(FLoopMix& Mix, long Start, FRandom& Random, double Level)
{
	FOscillator Tone;
	FStateVariableFilter Rattle;
	AddEvent(Mix, Start, 0.25, 0.05, [&](double T) {
		const double Noise = Rattle.HighPass(Random.Signed(), 1500.0) * ExpDecay(T, 0.07);
		const double Body = Tone.Sine(Glide(240.0, 180.0, T / 0.04)) * ExpDecay(T, 0.035);
		return Level * (0.55 * Noise + 0.45 * Body) * Clamp01((0.25 - T) / 0.02);
	});
}

void AddHat(FLoopMix& Mix, long Start, FRandom& Random, double Level, double Decay, double Pan)
{
	FStateVariableFilter Filter;
	const double Seconds = Decay * 6.0;
	AddEvent(Mix, Start, Seconds, Pan, [&](double T) {
		return Level * Filter.HighPass(Random.Signed(), 7500.0) * ExpDecay(T, Decay) * Clamp01((Seconds - T) / 0.005);
	});
}

void AddDrums(FLoopMix& Mix, long BarStart, const FBar& Bar, FRandom& Random)
{
	auto At = [&](int Step) { return BarStart + static_cast<long>(Step) * FramesPerStep; };
	if (Bar.bCrash)
	{
		AddHat(Mix, At(0), Random, 0.35, 0.35, -0.2);
	}
	const bool bBreakdown = Bar.Drums == EDrumStyle::Breakdown || Bar.Drums == EDrumStyle::Roll;
	AddKick(Mix, At(0));
	if (!bBreakdown)
	{
		AddKick(Mix, At(8));
		AddKick(Mix, At(10));
	}
	if (Bar.Drums == EDrumStyle::GrooveFill)
	{
		AddKick(Mix, At(14));
	}
	for (int Step = 0; Step < StepsPerBar; Step += 2)
	{
		const bool bOffbeat = Step % 4 == 2;
		AddHat(Mix, At(Step), Random, bOffbeat ? 0.2 : 0.12, bOffbeat ? 0.045 : 0.02, 0.35);
	}
	if (!bBreakdown)
	{
		AddSnare(Mix, At(4), Random, 0.6);
	}
	AddSnare(Mix, At(12), Random, 0.6);
	if (Bar.Drums == EDrumStyle::GrooveFill)
	{
		AddSnare(Mix, At(15), Random, 0.35);
	}
	if (Bar.Drums == EDrumStyle::Roll)
	{
		for (int Step = 8; Step < StepsPerBar; ++Step)
		{
			AddSnare(Mix, At(Step), Random, 0.25 + 0.05 * (Step - 8));
		}
	}
}

// Eighth notes bouncing between the root and its octave, a fifth on the last pair.
void AddBass(FLoopMix& Mix, long BarStart, EChord Chord)
{
	const FChordShape Shape = GetChordShape(Chord);
	static constexpr int Pattern[] = {0, 12, 0, 12, 0, 12, 7, 12};
	for (int Eighth = 0; Eighth < 8; ++Eighth)
	{
		const double Hz = MidiToHz(Shape.Root - 12 + Pattern[Eighth]);
		const double Gate = StepSeconds * 1.6;
		FOscillator Pulse;
		FOnePole Tone;
		AddEvent(Mix, BarStart + Eighth * 2L * FramesPerStep, Gate + 0.02, 0.0, [&](double T) {
			const double Envelope = AttackDecay(T, 0.003, 0.25) * Clamp01((Gate + 0.02 - T) / 0.02);
			return 0.42 * Tone.LowPass(Pulse.Square(Hz, 0.25), 1400.0) * Envelope;
		});
	}
}

// Sixteenths climbing the chord: root, third, fifth, octave.
void AddArpeggio(FLoopMix& Arp, long BarStart, EChord Chord)
{
	const FChordShape Shape = GetChordShape(Chord);
	const int Tones[] = {0, Shape.Third, Shape.Fifth, 12};
	for (int Step = 0; Step < StepsPerBar; ++Step)
	{
		const double Hz = MidiToHz(Shape.Root + 24 + Tones[Step % 4]);
		FOscillator Pulse;
		AddEvent(Arp, BarStart + static_cast<long>(Step) * FramesPerStep, StepSeconds, -0.45, [&](double T) {
			return 0.13 * Pulse.Square(Hz, 0.125) * AttackDecay(T, 0.002, 0.06) * Clamp01((StepSeconds - T) / 0.006);
		});
	}
}

void AddLead(FLoopMix& Mix, long BarStart, const FBar& Bar)
{
	for (const FNote& Note : Bar.Lead)
	{
		const double Hz = MidiToHz(Note.Midi);
		const double Gate = Note.Length * StepSeconds * 0.92;
		const double Seconds = Gate + 0.03;
		FOscillator Square;
		FOscillator Under;
		AddEvent(Mix, BarStart + static_cast<long>(Note.Step) * FramesPerStep, Seconds, 0.15, [&](double T) {
			// Vibrato only on held notes, arriving late as a player's would.
			const double Vibrato = 1.0 + 0.008 * std::sin(TwoPi * 5.5 * T) * Clamp01((T - 0.12) / 0.1);
			const double Envelope = (0.7 + 0.3 * ExpDecay(T, 0.08)) * Clamp01(T / 0.004) * Clamp01((Seconds - T) / 0.03);
			double Value = 0.26 * Square.Square(Hz * Vibrato, 0.5);
			if (Bar.bLeadDoubled)
			{
				Value += 0.2 * Under.Triangle(Hz * 0.5 * Vibrato);
			}
			return Value * Envelope;
		});
	}
}

// Adds two fading echoes of the arpeggio, the first to the right, so it bounces across.
void AddEchoes(FLoopMix& Mix, const FLoopMix& Arp)
{
	const long Delay = 3L * FramesPerStep;
	for (long Frame = 0; Frame < TotalFrames; ++Frame)
	{
		const size_t Index = static_cast<size_t>(Frame);
		const double Dry = 0.5 * (Arp.Left[Index] + Arp.Right[Index]);
		Mix.AddStereo(Frame, Arp.Left[Index], Arp.Right[Index]);
		Mix.Add(Frame + Delay, 0.45 * Dry, 0.7);
		Mix.Add(Frame + 2 * Delay, 0.22 * Dry, -0.7);
	}
}

std::vector<FBar> ComposeSong()
{
	const FBarNotes A1 = {{0, 2, 76}, {2, 2, 79}, {4, 4, 84}, {8, 2, 83}, {10, 2, 79}, {12, 4, 76}};
	const FBarNotes A2 = {{0, 2, 74}, {2, 2, 79}, {4, 4, 83}, {8, 2, 81}, {10, 2, 79}, {12, 4, 74}};
	const FBarNotes A3 = {{0, 2, 72}, {2, 2, 76}, {4, 4, 81}, {8, 2, 79}, {10, 2, 76}, {12, 2, 72}, {14, 2, 74}};
	const FBarNotes A4 = {{0, 4, 77}, {4, 2, 76}, {6, 2, 77}, {8, 4, 81}, {12, 4, 79}};
	const FBarNotes A4End = {{0, 2, 81}, {2, 2, 84}, {4, 2, 81}, {6, 2, 77}, {8, 8, 79}};
	const FBarNotes B1 = {{0, 3, 81}, {3, 1, 79}, {4, 2, 77}, {6, 2, 81}, {8, 4, 84}, {12, 4, 81}};
	const FBarNotes B2 = {{0, 3, 83}, {3, 1, 81}, {4, 2, 79}, {6, 2, 83}, {8, 4, 86}, {12, 4, 83}};
	const FBarNotes B3 = {{0, 2, 79}, {2, 2, 76}, {4, 2, 79}, {6, 2, 83}, {8, 4, 88}, {12, 2, 86}, {14, 2, 83}};
	const FBarNotes B4 = {{0, 4, 84}, {4, 2, 83}, {6, 2, 81}, {8, 4, 76}};
	const FBarNotes B4End = {{0, 2, 84}, {2, 2, 86}, {4, 4, 88}, {8, 2, 86}, {10, 2, 84}, {12, 4, 83}};
	const FBarNotes C1 = {{0, 2, 86}, {3, 1, 84}, {4, 4, 81}, {10, 2, 77}, {12, 2, 81}};
	const FBarNotes C2 = {{0, 2, 83}, {3, 1, 81}, {4, 4, 79}, {10, 2, 74}, {12, 2, 79}};
	const FBarNotes C3 = {{0, 2, 79}, {3, 1, 76}, {4, 4, 71}, {10, 2, 76}, {12, 2, 79}};
	const FBarNotes C4 = {{0, 2, 74}, {2, 2, 77}, {4, 2, 79}, {6, 2, 83}, {8, 8, 86}};

	using enum EChord;
	using enum EDrumStyle;
	std::vector<FBar> Song = {
		{C, Groove, A1, false, true}, {G, Groove, A2}, {Am, Groove, A3}, {F, GrooveFill, A4},
		{C, Groove, A1}, {G, Groove, A2}, {Am, Groove, A3}, {F, GrooveFill, A4End},
		{F, Groove, B1, false, true}, {G, Groove, B2}, {Em, Groove, B3}, {Am, GrooveFill, B4},
		{F, Groove, B1}, {G, Groove, B2}, {Em, Groove, B3}, {Am, GrooveFill, B4End},
		{Dm, Breakdown, C1}, {G, Breakdown, C2}, {Em, Breakdown, C3}, {G, Roll, C4},
		{C, Groove, A1, true, true}, {G, Groove, A2, true}, {Am, Groove, A3, true}, {F, GrooveFill, A4End, true},
	};
	return Song;
}
} // namespace

FSound MakeMusicLoop(FRandom& Random)
{
	const std::vector<FBar> Song = ComposeSong();
	FLoopMix Mix;
	FLoopMix Arp;
	for (size_t BarIndex = 0; BarIndex < Song.size(); ++BarIndex)
	{
		const FBar& Bar = Song[BarIndex];
		const long BarStart = static_cast<long>(BarIndex) * StepsPerBar * FramesPerStep;
		AddDrums(Mix, BarStart, Bar, Random);
		AddBass(Mix, BarStart, Bar.Chord);
		AddArpeggio(Arp, BarStart, Bar.Chord);
		AddLead(Mix, BarStart, Bar);
	}
	AddEchoes(Mix, Arp);

	FSound Sound;
	Sound.Left.assign(Mix.Left.begin(), Mix.Left.end());
	Sound.Right.assign(Mix.Right.begin(), Mix.Right.end());
	return Sound;
}
} // namespace SoundSynth
