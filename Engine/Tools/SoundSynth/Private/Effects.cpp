// The game's sound effects: short, bright and cartoonish, one recipe each.
#include "SoundSynth/SoundCatalogue.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace SoundSynth
{
namespace
{
// A short burst of filtered noise, the attack of anything that is struck.
class FNoiseBurst
{
public:
	FNoiseBurst(FRandom& InRandom, double InCentreHz, double InQ)
		: Random(InRandom)
		, CentreHz(InCentreHz)
		, Q(InQ)
	{
	}
	double Sample(double T, double Decay)
	{
		const double Noise = Random.Signed();
		return Filter.BandPass(Noise, CentreHz, Q) * ExpDecay(T, Decay);
	}

private:
	FRandom& Random;
	FStateVariableFilter Filter;
	double CentreHz;
	double Q;
};

// A falling sine: the body of thumps, kicks and booms.
class FThump
{
public:
	double Sample(double T, double FromHz, double ToHz, double SweepSeconds, double Decay)
	{
		return Oscillator.Sine(Glide(FromHz, ToHz, T / SweepSeconds)) * AttackDecay(T, 0.002, Decay);
	}

private:
	FOscillator Oscillator;
};

// A note sequence played by one square/triangle voice: jingles and fanfares.
struct FJingleNote
{
	double Start;
	double Length;
	double Midi;
};

FSound RenderJingle(double Seconds, const std::vector<FJingleNote>& Melody, const std::vector<FJingleNote>& Bass,
					double Duty)
{
	FSound Sound = FSound::Mono(Seconds);
	auto AddVoice = [&](const std::vector<FJingleNote>& Notes, bool bLead) {
		for (const FJingleNote& Note : Notes)
		{
			FOscillator Tone;
			FOscillator Octave;
			const double Hz = MidiToHz(Note.Midi);
			const int First = SecondsToFrames(Note.Start);
			const int Count = SecondsToFrames(Note.Length + 0.25);
			for (int Index = 0; Index < Count && First + Index < Sound.NumFrames(); ++Index)
			{
				const double T = static_cast<double>(Index) / SampleRate;
				const double Gate = T < Note.Length ? 1.0 : ExpDecay(T - Note.Length, 0.04);
				const double Vibrato = 1.0 + 0.006 * std::sin(TwoPi * 6.0 * T) * Clamp01(T / 0.15);
				double Value;
				if (bLead)
				{
					Value = 0.55 * Tone.Square(Hz * Vibrato, Duty) + 0.25 * Octave.Sine(Hz * 2.0);
					Value *= AttackDecay(T, 0.004, 0.35) * 0.6 + 0.4;
				}
				else
				{
					Value = 0.7 * Tone.Triangle(Hz);
				}
				Sound.Left[First + Index] += static_cast<float>(Value * Gate * AttackDecay(T, 0.003, 10.0));
			}
		}
	};
	AddVoice(Melody, true);
	AddVoice(Bass, false);
	// A short echo makes the jingle feel like it plays in a room, not a beeper.
	const int Delay = SecondsToFrames(0.11);
	for (int Index = Sound.NumFrames() - 1; Index >= Delay; --Index)
	{
		Sound.Left[Index] += 0.28f * Sound.Left[Index - Delay];
	}
	return Sound;
}
} // namespace

// A two-note coin blip: menu clicks, hit markers and pickups all use it at different pitches.
FSound MakePickup(FRandom& Random)
{
	FOscillator Square;
	FOscillator Sine;
	constexpr double Split = 0.055;
	return RenderMono(0.2, [&](double T) {
		const double Hz = T < Split ? MidiToHz(88) : MidiToHz(95);
		const double Envelope = T < Split ? AttackDecay(T, 0.002, 0.09) : AttackDecay(T - Split, 0.002, 0.055);
		return (0.55 * Square.Square(Hz, 0.25) + 0.45 * Sine.Sine(Hz)) * Envelope;
	});
}

// A bubble "plop": a lip-smack click and a resonance that rises as the bubble closes.
FSound MakePop(FRandom& Random)
{
	FNoiseBurst Click(Random, 2500.0, 0.8);
	FOscillator Body;
	FOscillator Overtone;
	return RenderMono(0.13, [&](double T) {
		const double Hz = Glide(420.0, 1150.0, T / 0.06);
		const double Resonance = Body.Sine(Hz) + 0.25 * Overtone.Sine(Hz * 2.02);
		return 0.85 * Resonance * AttackDecay(T, 0.0015, 0.032) + 0.6 * Click.Sample(T, 0.004);
	});
}

// "Shwip-chk": air sweeping upward, then a latch clicking into place.
FSound MakeWeaponSwap(FRandom& Random)
{
	FStateVariableFilter Air;
	FOscillator ClickLow;
	FOscillator ClickHigh;
	FNoiseBurst Tick(Random, 4000.0, 1.5);
	constexpr double LatchTime = 0.13;
	return RenderMono(0.24, [&](double T) {
		const double Sweep = Breakpoints(T, {{0.0, 0.0}, {0.05, 1.0}, {0.12, 0.35}, {0.15, 0.0}});
		const double Whoosh = Air.BandPass(Random.Signed(), Glide(700.0, 5200.0, T / 0.13), 2.2) * Sweep * 1.6;
		const double LatchT = T - LatchTime;
		double Latch = 0.0;
		if (LatchT >= 0.0)
		{
			Latch = (0.5 * ClickLow.Sine(2400.0) + 0.4 * ClickHigh.Sine(3650.0)) * ExpDecay(LatchT, 0.018);
			Latch += 0.8 * Tick.Sample(LatchT, 0.005);
		}
		return Whoosh + Latch;
	});
}

// A cartoon boom: a falling sub thump, a noise cloud closing down and a few crackles.
FSound MakeExplosion(FRandom& Random)
{
	FThump Sub;
	FStateVariableFilter Cloud;
	FOnePole Rumble;
	FStateVariableFilter Crackle;
	return RenderMono(1.35, [&](double T) {
		const double Boom = Sub.Sample(T, 140.0, 32.0, 0.35, 0.3);
		const double Noise = Random.Signed();
		const double Body = Cloud.LowPass(Noise, Glide(4200.0, 160.0, T / 1.1), 0.9) * AttackDecay(T, 0.004, 0.32);
		const double Low = Rumble.LowPass(Noise, 120.0) * 6.0 * AttackDecay(T, 0.02, 0.45);
		const double Density = 0.03 * ExpDecay(T, 0.3);
		const double Impulse = Random.Unit() < Density ? Random.Signed() * 6.0 : 0.0;
		const double Spark = Crackle.BandPass(Impulse, 1800.0, 1.2);
		return SoftClip(1.6 * (0.9 * Boom + 0.9 * Body + Low + 0.5 * Spark));
	});
}

// A jaw-harp spring: a quick rise into a decaying wobble, its "wah" following the wobble.
FSound MakeBoing(FRandom& Random)
{
	FOscillator Saw;
	FOscillator Sine;
	FStateVariableFilter Mouth;
	return RenderMono(0.65, [&](double T) {
		const double Base = T < 0.06 ? Glide(130.0, 300.0, T / 0.06) : Glide(300.0, 250.0, (T - 0.06) / 0.55);
		const double Wobble = std::sin(TwoPi * 15.0 * T) * ExpDecay(T, 0.22);
		const double Hz = Base * (1.0 + 0.28 * Wobble);
		const double Twang = Mouth.BandPass(Saw.Saw(Hz), 900.0 + 700.0 * Wobble, 3.0);
		return (0.8 * Sine.Sine(Hz) + 1.2 * Twang) * AttackDecay(T, 0.004, 0.2);
	});
}

// Balloon launch: a rubbery squeak stretching upward over a rushing whoosh.
FSound MakeRocket(FRandom& Random)
{
	FThump Thump;
	FStateVariableFilter Rush;
	FStateVariableFilter Rubber;
	FOscillator Squeak;
	return RenderMono(0.75, [&](double T) {
		const double Launch = Thump.Sample(T, 160.0, 60.0, 0.08, 0.05);
		const double Swell = Breakpoints(T, {{0.0, 0.0}, {0.06, 1.0}, {0.3, 0.55}, {0.75, 0.0}});
		const double Whoosh = Rush.BandPass(Random.Signed(), Glide(450.0, 2600.0, T / 0.6), 1.4) * Swell * 1.8;
		const double SqueakHz = Glide(520.0, 1500.0, T / 0.32) * (1.0 + 0.05 * std::sin(TwoPi * 32.0 * T));
		const double SqueakEnvelope = Breakpoints(T, {{0.0, 0.0}, {0.02, 1.0}, {0.28, 0.6}, {0.36, 0.0}});
		const double Stretch = Rubber.BandPass(Squeak.Square(SqueakHz, 0.3), SqueakHz * 1.5, 2.5) * SqueakEnvelope;
		return 0.8 * Launch + Whoosh + 0.9 * Stretch;
	});
}

// A balloon filling up: a rising rubber squeal with stick-slip flutter and rushing air.
FSound MakeInflate(FRandom& Random)
{
	FOscillator Saw;
	FStateVariableFilter Rubber;
	FStateVariableFilter Breath;
	constexpr double Seconds = 0.85;
	return RenderMono(Seconds, [&](double T) {
		const double Progress = T / Seconds;
		const double Hz = Glide(180.0, 880.0, Progress);
		const double Flutter = 0.65 + 0.35 * std::sin(TwoPi * 24.0 * T);
		const double Squeal = Rubber.BandPass(Saw.Saw(Hz), Hz * 2.5, 2.0) * Flutter;
		const double Air = Breath.HighPass(Random.Signed(), 2500.0) * 0.25 * Progress;
		const double Envelope = Breakpoints(T, {{0.0, 0.0}, {0.05, 0.7}, {Seconds - 0.06, 1.0}, {Seconds, 0.0}});
		return (1.3 * Squeal + Air) * Envelope;
	});
}

// The raspberry of a balloon let go: a falling, flapping buzz and escaping air.
FSound MakeDeflate(FRandom& Random)
{
	FOscillator Saw;
	FOnePole Lips;
	FStateVariableFilter Hiss;
	constexpr double Seconds = 0.85;
	return RenderMono(Seconds, [&](double T) {
		const double Progress = T / Seconds;
		const double Hz = Glide(640.0, 95.0, Progress) * (1.0 + 0.04 * Random.Signed());
		const double Flap = std::sin(TwoPi * 38.0 * T) > -0.3 ? 1.0 : 0.25;
		const double Buzz = Lips.LowPass(Saw.Saw(Hz), 2200.0) * Flap;
		const double Air = Hiss.BandPass(Random.Signed(), 1800.0, 0.8) * 0.3;
		const double Envelope = Breakpoints(T, {{0.0, 0.0}, {0.02, 1.0}, {0.6, 0.8}, {Seconds, 0.0}});
		return (Buzz + Air) * Envelope;
	});
}

// A robot bird: two quick upward sweeps.
FSound MakeChirp(FRandom& Random)
{
	FOscillator Sine;
	FOscillator Warble;
	constexpr double ChirpLength = 0.075;
	constexpr double Gap = 0.03;
	return RenderMono(0.2, [&](double T) {
		const bool bSecond = T >= ChirpLength + Gap;
		const double Local = bSecond ? T - ChirpLength - Gap : T;
		if (Local > ChirpLength)
		{
			Sine.Sine(0.0);
			return 0.0;
		}
		const double Top = bSecond ? 4100.0 : 3600.0;
		const double Hz = Glide(1700.0, Top, Local / ChirpLength) * (1.0 + 0.03 * Warble.Sine(90.0));
		const double Envelope = std::sin(Pi * Local / ChirpLength);
		return Sine.Sine(Hz) * Envelope * Envelope;
	});
}

// A rising major fanfare with a held, shimmering top note.
FSound MakeWeaponPickup(FRandom& Random)
{
	const std::vector<FJingleNote> Melody = {
		{0.00, 0.06, 72}, {0.07, 0.06, 76}, {0.14, 0.06, 79}, {0.21, 0.45, 84}};
	const std::vector<FJingleNote> Bass = {{0.0, 0.2, 48}, {0.21, 0.45, 60}};
	return RenderJingle(0.9, Melody, Bass, 0.5);
}

// Materialising: a stepped arpeggio climbing two octaves over a rising shimmer.
FSound MakeSpawnIn(FRandom& Random)
{
	FOscillator Arpeggio;
	FOscillator Sweep;
	FStateVariableFilter Sparkle;
	static constexpr int Steps[] = {0, 4, 7, 12, 16, 19, 24, 28};
	constexpr double StepLength = 0.045;
	constexpr double Seconds = 0.7;
	return RenderMono(Seconds, [&](double T) {
		const int Step = std::min(static_cast<int>(T / StepLength), static_cast<int>(std::size(Steps)) - 1);
		const double Hz = MidiToHz(64 + Steps[Step]);
		const double StepEnvelope = 0.55 + 0.45 * ExpDecay(std::fmod(T, StepLength), 0.02);
		const double Arp = Arpeggio.Square(Hz, 0.125) * StepEnvelope;
		const double Rise = Sweep.Sine(Glide(220.0, 1760.0, T / 0.45)) * 0.5;
		const double Shimmer = Sparkle.BandPass(Random.Signed(), 7000.0, 2.0) * (0.5 + 0.5 * std::sin(TwoPi * 28.0 * T));
		const double Envelope = Breakpoints(T, {{0.0, 0.0}, {0.03, 1.0}, {0.4, 0.9}, {Seconds, 0.0}});
		return (0.6 * Arp + Rise + 0.35 * Shimmer) * Envelope;
	});
}

// The big victory jingle: a call, an answer and a held major chord.
FSound MakeSectorClear(FRandom& Random)
{
	const std::vector<FJingleNote> Melody = {
		{0.00, 0.10, 67}, {0.12, 0.10, 72}, {0.24, 0.10, 76}, {0.36, 0.22, 79},
		{0.62, 0.10, 76}, {0.74, 0.26, 79},
		{1.05, 0.10, 81}, {1.17, 0.10, 83}, {1.29, 0.90, 84}};
	const std::vector<FJingleNote> Bass = {
		{0.00, 0.34, 48}, {0.36, 0.6, 55}, {1.05, 0.22, 53}, {1.29, 0.9, 48}, {1.29, 0.9, 60}};
	return RenderJingle(2.45, Melody, Bass, 0.5);
}

// A short "ta-da" for one cleared room.
FSound MakeRoomClear(FRandom& Random)
{
	const std::vector<FJingleNote> Melody = {{0.00, 0.08, 76}, {0.09, 0.08, 79}, {0.18, 0.45, 84}};
	const std::vector<FJingleNote> Bass = {{0.0, 0.16, 55}, {0.18, 0.45, 60}};
	return RenderJingle(1.0, Melody, Bass, 0.25);
}

// The noodle beam: a wiggly zap falling in pitch with a slurping resonance.
FSound MakeRail(FRandom& Random)
{
	FOscillator Saw;
	FOscillator Square;
	FStateVariableFilter Slurp;
	FNoiseBurst Crack(Random, 3500.0, 0.7);
	constexpr double Seconds = 0.7;
	return RenderMono(Seconds, [&](double T) {
		const double Wiggle = std::sin(TwoPi * 9.0 * T);
		const double Hz = Glide(2300.0, 260.0, T / 0.55) * (1.0 + 0.18 * Wiggle);
		const double Beam = 0.6 * Saw.Saw(Hz) + 0.4 * Square.Square(Hz * 0.5, 0.3);
		const double Resonant = Slurp.BandPass(Beam, Glide(3000.0, 500.0, T / Seconds) * (1.0 + 0.3 * Wiggle), 4.0);
		const double Envelope = Breakpoints(T, {{0.0, 0.0}, {0.005, 1.0}, {0.4, 0.7}, {Seconds, 0.0}});
		return (0.45 * Beam + 1.2 * Resonant) * Envelope + 0.9 * Crack.Sample(T, 0.012);
	});
}

// A two-tone alarm, each tone bending up as it starts.
FSound MakeLockdown(FRandom& Random)
{
	FOscillator Square;
	FOscillator Buzz;
	FOnePole Tone;
	constexpr double ToneLength = 0.17;
	constexpr double Seconds = 1.4;
	return RenderMono(Seconds, [&](double T) {
		const int Index = static_cast<int>(T / ToneLength);
		const double Local = T - Index * ToneLength;
		const double Base = (Index % 2 == 0) ? 880.0 : 660.0;
		const double Hz = Base * (0.94 + 0.06 * Clamp01(Local / 0.03));
		const double Siren = Tone.LowPass(Square.Square(Hz, 0.5), 3500.0) + 0.3 * Buzz.Saw(Hz * 0.25);
		const double Envelope = Breakpoints(T, {{0.0, 0.0}, {0.01, 1.0}, {Seconds - 0.2, 1.0}, {Seconds, 0.0}});
		return Siren * Envelope;
	});
}

// An enemy blaster: a squelchier, lower "pew" than the player's gun, with a puff of air.
FSound MakeEnemyShoot(FRandom& Random)
{
	FOscillator Square;
	FOscillator Sub;
	FNoiseBurst Puff(Random, 900.0, 0.9);
	return RenderMono(0.26, [&](double T) {
		const double Hz = Glide(950.0, 190.0, T / 0.18);
		const double Tone = 0.6 * Square.Square(Hz, 0.4) + 0.4 * Sub.Sine(Hz * 0.5);
		return Tone * AttackDecay(T, 0.003, 0.07) + 0.7 * Puff.Sample(T, 0.03);
	});
}

// Rubble: a scatter of crunchy grains over a low rumble.
FSound MakeCrumble(FRandom& Random)
{
	constexpr double Seconds = 0.55;
	FSound Sound = FSound::Mono(Seconds);
	FOnePole Rumble;
	for (int Index = 0; Index < Sound.NumFrames(); ++Index)
	{
		const double T = static_cast<double>(Index) / SampleRate;
		Sound.Left[Index] = static_cast<float>(Rumble.LowPass(Random.Signed(), 300.0) * 2.5 * AttackDecay(T, 0.01, 0.15));
	}
	constexpr int GrainCount = 26;
	for (int Grain = 0; Grain < GrainCount; ++Grain)
	{
		// Grains crowd the start, as the first blocks fall together.
		const double Start = Seconds * 0.7 * std::pow(Random.Unit(), 1.8);
		const double Length = Random.Range(0.006, 0.025);
		const double Centre = Random.Range(500.0, 3200.0);
		const double Level = Random.Range(0.4, 1.0) * ExpDecay(Start, 0.25);
		FStateVariableFilter Filter;
		const int First = SecondsToFrames(Start);
		const int Count = SecondsToFrames(Length * 4.0);
		for (int Offset = 0; Offset < Count && First + Offset < Sound.NumFrames(); ++Offset)
		{
			const double Local = static_cast<double>(Offset) / SampleRate;
			const double Value = Filter.BandPass(Random.Signed(), Centre, 1.5) * ExpDecay(Local, Length) * Level;
			Sound.Left[First + Offset] += static_cast<float>(Value * 2.0);
		}
	}
	return Sound;
}

// A heavy robot foot: a deep thud with a clank of metal on top.
FSound MakeBruteStep(FRandom& Random)
{
	FThump Thud;
	FOnePole Dirt;
	FOscillator ClankLow;
	FOscillator ClankHigh;
	return RenderMono(0.42, [&](double T) {
		const double Body = Thud.Sample(T, 95.0, 38.0, 0.12, 0.12);
		const double Impact = Dirt.LowPass(Random.Signed(), 450.0) * 3.0 * ExpDecay(T, 0.05);
		const double Clank = (0.5 * ClankLow.Sine(410.0) + 0.35 * ClankHigh.Sine(637.0)) * ExpDecay(T, 0.06);
		return SoftClip(1.5 * (Body + Impact + 0.35 * Clank));
	});
}

// A party popper: a bang, then confetti glinting down.
FSound MakeShotgun(FRandom& Random)
{
	constexpr double Seconds = 0.62;
	FThump Bang;
	FNoiseBurst Blast(Random, 1600.0, 0.6);
	FSound Sound = RenderMono(Seconds, [&](double T) {
		return SoftClip(1.4 * (Bang.Sample(T, 180.0, 50.0, 0.1, 0.09) + 1.4 * Blast.Sample(T, 0.06)));
	});
	constexpr int Glints = 18;
	for (int Glint = 0; Glint < Glints; ++Glint)
	{
		const double Start = Random.Range(0.06, 0.5);
		const double Hz = Random.Range(3000.0, 7500.0);
		const double Level = 0.22 * ExpDecay(Start - 0.06, 0.3);
		FOscillator Tone;
		const int First = SecondsToFrames(Start);
		const int Count = SecondsToFrames(0.04);
		for (int Offset = 0; Offset < Count && First + Offset < Sound.NumFrames(); ++Offset)
		{
			const double Local = static_cast<double>(Offset) / SampleRate;
			Sound.Left[First + Offset] += static_cast<float>(Tone.Sine(Hz) * AttackDecay(Local, 0.001, 0.01) * Level);
		}
	}
	return Sound;
}

// The zap pistol: a bright "pew" falling fast, with a little electric buzz.
FSound MakePulse(FRandom& Random)
{
	FOscillator Square;
	FOscillator Saw;
	FOscillator Buzz;
	return RenderMono(0.19, [&](double T) {
		const double Hz = Glide(1900.0, 330.0, T / 0.14);
		const double Tone = 0.55 * Square.Square(Hz, 0.5) + 0.35 * Saw.Saw(Hz * 1.01);
		const double Ring = 0.75 + 0.25 * Buzz.Square(95.0, 0.5);
		return Tone * Ring * AttackDecay(T, 0.002, 0.055);
	});
}

// The classic platformer hop: a square wave sliding up.
FSound MakeJump(FRandom& Random)
{
	FOscillator Square;
	constexpr double Seconds = 0.2;
	return RenderMono(Seconds, [&](double T) {
		const double Hz = Glide(210.0, 680.0, T / 0.15);
		const double Envelope = Breakpoints(T, {{0.0, 0.0}, {0.005, 1.0}, {0.12, 0.8}, {Seconds, 0.0}});
		return Square.Square(Hz, 0.5) * Envelope * 0.8;
	});
}

// A sliding door: a servo whine and rushing air, ending in a soft clunk.
FSound MakeDoor(FRandom& Random)
{
	FStateVariableFilter Air;
	FOscillator Servo;
	FThump Clunk;
	constexpr double ClunkTime = 0.3;
	return RenderMono(0.48, [&](double T) {
		const double Slide = Breakpoints(T, {{0.0, 0.0}, {0.05, 1.0}, {0.26, 0.8}, {ClunkTime + 0.02, 0.0}});
		const double Whoosh = Air.BandPass(Random.Signed(), Glide(1400.0, 650.0, T / ClunkTime), 1.2) * Slide * 1.4;
		const double Whine = Servo.Saw(Glide(260.0, 420.0, T / ClunkTime)) * 0.18 * Slide;
		const double End = T >= ClunkTime ? Clunk.Sample(T - ClunkTime, 170.0, 90.0, 0.05, 0.05) : 0.0;
		return Whoosh + Whine + 0.8 * End;
	});
}

// Getting hit: a crunchy smack and a squashed "bwow" falling away.
FSound MakeHurt(FRandom& Random)
{
	FOscillator Square;
	FNoiseBurst Smack(Random, 1200.0, 0.7);
	return RenderMono(0.32, [&](double T) {
		const double Hz = Glide(620.0, 140.0, T / 0.26);
		const double Bwow = SoftClip(2.5 * Square.Square(Hz, 0.25)) * AttackDecay(T, 0.004, 0.12);
		return 0.6 * Bwow + 1.2 * Smack.Sample(T, 0.025);
	});
}

// A dry trigger: two tiny clicks.
FSound MakeEmpty(FRandom& Random)
{
	FNoiseBurst Tick(Random, 5000.0, 1.2);
	FOscillator Ping;
	constexpr double SecondClick = 0.045;
	return RenderMono(0.09, [&](double T) {
		const double Local = T < SecondClick ? T : T - SecondClick;
		const double Level = T < SecondClick ? 1.0 : 0.7;
		return (1.2 * Tick.Sample(Local, 0.003) + 0.5 * Ping.Sine(2900.0) * ExpDecay(Local, 0.006)) * Level;
	});
}
} // namespace SoundSynth
