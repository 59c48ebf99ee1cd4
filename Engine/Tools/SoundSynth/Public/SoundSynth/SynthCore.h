#pragma once

// Building blocks of the sound generator: a seeded random source, oscillators, filters,
// envelopes and a float sample buffer. Everything is plain arithmetic on the sample index,
// so the same program always writes the same files.
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

namespace SoundSynth
{
constexpr int SampleRate = 44100;
constexpr double Pi = 3.14159265358979323846;
constexpr double TwoPi = 2.0 * Pi;

// PCG32: small, fast and the same on every platform, unlike rand().
class FRandom
{
public:
	explicit FRandom(uint64_t Seed);
	static FRandom FromName(std::string_view Name, uint64_t Salt = 0);

	uint32_t NextUInt();
	// Uniform in [0, 1).
	double Unit();
	// Uniform in [Min, Max).
	double Range(double Min, double Max);
	// Uniform in [-1, 1).
	double Signed() { return Unit() * 2.0 - 1.0; }

private:
	uint64_t State = 0;
	uint64_t Increment = 0;
};

// Sample buffer of one sound; Right is empty for a mono sound.
struct FSound
{
	std::vector<float> Left;
	std::vector<float> Right;

	static FSound Mono(double Seconds);
	static FSound Stereo(double Seconds);
	bool IsStereo() const { return !Right.empty(); }
	int NumFrames() const { return static_cast<int>(Left.size()); }
	double Seconds() const { return static_cast<double>(Left.size()) / SampleRate; }
	float Peak() const;
	// Scales the sound so its largest sample is TargetPeak.
	void Normalize(float TargetPeak);
	// Short linear ramps at both ends so the sound starts and stops without a click.
	void FadeEdges(double InSeconds, double OutSeconds);
	// Cuts trailing near-silence, keeping a short fade into the cut.
	void TrimTail(float Threshold);
};

inline int SecondsToFrames(double Seconds) { return static_cast<int>(Seconds * SampleRate + 0.5); }
inline double Lerp(double A, double B, double T) { return A + (B - A) * T; }
double Clamp01(double X);
// Exponential glide between two frequencies, T in [0, 1].
double Glide(double From, double To, double T);
double SemitonesToRatio(double Semitones);
double MidiToHz(double Note);

// Phase accumulator; Advance returns the phase in [0, 1) before the step.
class FPhase
{
public:
	double Advance(double Hz);
	double Value() const { return Phase; }
	double LastIncrement() const { return Increment; }
	void Reset(double Start = 0.0) { Phase = Start; }

private:
	double Phase = 0.0;
	double Increment = 0.0;
};

// Band-limited waveforms (polyBLEP) so high notes do not alias into hiss.
class FOscillator
{
public:
	double Sine(double Hz);
	double Triangle(double Hz);
	double Saw(double Hz);
	double Square(double Hz, double Duty = 0.5);

private:
	FPhase Phase;
};

// Topology-preserving state-variable filter; coefficients may change every sample.
class FStateVariableFilter
{
public:
	struct FOutput
	{
		double Low = 0.0;
		double Band = 0.0;
		double High = 0.0;
	};
	FOutput Process(double Input, double CutoffHz, double Q);
	double LowPass(double Input, double CutoffHz, double Q = 0.707) { return Process(Input, CutoffHz, Q).Low; }
	double BandPass(double Input, double CutoffHz, double Q) { return Process(Input, CutoffHz, Q).Band; }
	double HighPass(double Input, double CutoffHz, double Q = 0.707) { return Process(Input, CutoffHz, Q).High; }

private:
	double Ic1 = 0.0;
	double Ic2 = 0.0;
};

class FOnePole
{
public:
	double LowPass(double Input, double CutoffHz);
	double HighPass(double Input, double CutoffHz) { return Input - LowPass(Input, CutoffHz); }

private:
	double State = 0.0;
};

// Envelope shapes over a local time T (seconds).
double AttackDecay(double T, double Attack, double Decay);
double ExpDecay(double T, double TimeConstant);
// Linear through (Time, Level) points; before the first point the first level, after the last
// the last level.
using FBreakpoint = std::pair<double, double>;
double Breakpoints(double T, const FBreakpoint* Begin, const FBreakpoint* End);
inline double Breakpoints(double T, std::initializer_list<FBreakpoint> Points)
{
	return Breakpoints(T, Points.begin(), Points.end());
}
inline double Breakpoints(double T, const std::vector<FBreakpoint>& Points)
{
	return Breakpoints(T, Points.data(), Points.data() + Points.size());
}

double SoftClip(double X);

// Fills a mono sound of the given length from Sample(T), T in seconds from the start.
template <typename FSampleFunction>
FSound RenderMono(double Seconds, FSampleFunction&& Sample)
{
	FSound Sound = FSound::Mono(Seconds);
	for (int Index = 0; Index < Sound.NumFrames(); ++Index)
	{
		Sound.Left[Index] = static_cast<float>(Sample(static_cast<double>(Index) / SampleRate));
	}
	return Sound;
}
} // namespace SoundSynth
