/*
 * Supplies the parts that sounds are built from: seeded random numbers, sample buffers with their
 * finishing passes, oscillators, filters and envelopes. Oscillators and filters carry state from
 * one sample to the next, so each signal needs its own instance, called once per sample in time
 * order. Envelopes and pitch helpers depend on their arguments alone.
 */
#include "SoundSynth/SynthCore.h"

#include <algorithm>
#include <cmath>

namespace SoundSynth
{
FRandom::FRandom(uint64_t Seed)
	: Increment((Seed << 1u) | 1u)
{
	NextUInt();
	State += 0x853c49e6748fea9bULL;
	NextUInt();
}

FRandom FRandom::FromName(std::string_view Name, uint64_t Salt)
{
	// FNV-1a: each sound gets its own stream, independent of the order sounds are made in.
	uint64_t Hash = 0xcbf29ce484222325ULL ^ Salt;
	for (const char Character : Name)
	{
		Hash ^= static_cast<unsigned char>(Character);
		Hash *= 0x100000001b3ULL;
	}
	return FRandom(Hash);
}

uint32_t FRandom::NextUInt()
{
	const uint64_t Old = State;
	State = Old * 6364136223846793005ULL + Increment;
	const uint32_t XorShifted = static_cast<uint32_t>(((Old >> 18u) ^ Old) >> 27u);
	const uint32_t Rotation = static_cast<uint32_t>(Old >> 59u);
	// The mask covers rotation 0, where a shift by 32 would be undefined; the value then passes
	// through unchanged.
	return (XorShifted >> Rotation) | (XorShifted << ((32u - Rotation) & 31u));
}

double FRandom::Unit()
{
	return NextUInt() * (1.0 / 4294967296.0);
}

double FRandom::Range(double Min, double Max)
{
	return Min + (Max - Min) * Unit();
}

FSound FSound::Mono(double Seconds)
{
	FSound Sound;
	Sound.Left.assign(static_cast<size_t>(SecondsToFrames(Seconds)), 0.0f);
	return Sound;
}

FSound FSound::Stereo(double Seconds)
{
	FSound Sound = Mono(Seconds);
	Sound.Right = Sound.Left;
	return Sound;
}

float FSound::Peak() const
{
	float Result = 0.0f;
	for (const float Sample : Left)
	{
		Result = std::max(Result, std::fabs(Sample));
	}
	for (const float Sample : Right)
	{
		Result = std::max(Result, std::fabs(Sample));
	}
	return Result;
}

void FSound::Normalize(float TargetPeak)
{
	const float Current = Peak();
	if (Current <= 0.0f)
	{
		return;
	}
	const float Scale = TargetPeak / Current;
	for (float& Sample : Left)
	{
		Sample *= Scale;
	}
	for (float& Sample : Right)
	{
		Sample *= Scale;
	}
}

void FSound::FadeEdges(double InSeconds, double OutSeconds)
{
	const int Frames = NumFrames();
	// At least one frame avoids a zero divisor, and Frames caps both fades, which may overlap in a
	// short sound.
	const int InFrames = std::min(Frames, std::max(1, SecondsToFrames(InSeconds)));
	const int OutFrames = std::min(Frames, std::max(1, SecondsToFrames(OutSeconds)));
	auto Apply = [&](std::vector<float>& Channel) {
		for (int Index = 0; Index < InFrames; ++Index)
		{
			Channel[Index] *= static_cast<float>(Index) / InFrames;
		}
		for (int Index = 0; Index < OutFrames; ++Index)
		{
			Channel[Frames - 1 - Index] *= static_cast<float>(Index) / OutFrames;
		}
	};
	Apply(Left);
	if (IsStereo())
	{
		Apply(Right);
	}
}

void FSound::TrimTail(float Threshold)
{
	// Relative to the peak: 0.0015 of a 0.5 peak is 0.00075. In pure silence the limit is 0 and
	// nothing falls below it, so the length stays.
	const float Limit = Threshold * Peak();
	int Last = NumFrames() - 1;
	while (Last > 0 && std::fabs(Left[Last]) < Limit && (!IsStereo() || std::fabs(Right[Last]) < Limit))
	{
		--Last;
	}
	const int Keep = std::min(NumFrames(), Last + 1 + SecondsToFrames(0.01));
	Left.resize(static_cast<size_t>(Keep));
	if (IsStereo())
	{
		Right.resize(static_cast<size_t>(Keep));
	}
}

double Clamp01(double X)
{
	return std::clamp(X, 0.0, 1.0);
}

double Glide(double From, double To, double T)
{
	// Equal time steps give equal pitch ratios, so both ends must be nonzero with the same sign:
	// 160 to 40 passes 80 at T = 0.5.
	return From * std::pow(To / From, Clamp01(T));
}

double SemitonesToRatio(double Semitones)
{
	return std::pow(2.0, Semitones / 12.0);
}

double MidiToHz(double Note)
{
	return 440.0 * SemitonesToRatio(Note - 69.0);
}

// Returns the phase from before the step and wraps the stored one into 0..1. The increment is
// capped at half a cycle per sample; Saw and Square read it afterwards to size their edge
// correction.
double FPhase::Advance(double Hz)
{
	const double Current = Phase;
	Increment = std::clamp(Hz / SampleRate, 0.0, 0.5);
	Phase += Increment;
	Phase -= std::floor(Phase);
	return Current;
}

namespace
{
// Removes the step discontinuity of a naive waveform over one sample on either side.
double PolyBlep(double T, double Dt)
{
	if (Dt <= 0.0)
	{
		return 0.0;
	}
	// Just after the wrap the correction climbs from -1 to 0; just before it, from 0 to 1. Saw
	// subtracts it, so at T = 0 its naive -1 becomes 0, the middle of the jump.
	if (T < Dt)
	{
		T /= Dt;
		return T + T - T * T - 1.0;
	}
	if (T > 1.0 - Dt)
	{
		T = (T - 1.0) / Dt;
		return T * T + T + T + 1.0;
	}
	return 0.0;
}
} // namespace

double FOscillator::Sine(double Hz)
{
	return std::sin(TwoPi * Phase.Advance(Hz));
}

double FOscillator::Triangle(double Hz)
{
	return 4.0 * std::fabs(Phase.Advance(Hz) - 0.5) - 1.0;
}

double FOscillator::Saw(double Hz)
{
	const double T = Phase.Advance(Hz);
	return 2.0 * T - 1.0 - PolyBlep(T, Phase.LastIncrement());
}

double FOscillator::Square(double Hz, double Duty)
{
	const double T = Phase.Advance(Hz);
	const double Dt = Phase.LastIncrement();
	double Value = T < Duty ? 1.0 : -1.0;
	Value += PolyBlep(T, Dt);
	// Phase measured from the falling edge: with Duty 0.25, T = 0.3 gives 0.05, so the same
	// correction fits there with opposite sign.
	double Falling = T + 1.0 - Duty;
	Falling -= std::floor(Falling);
	Value -= PolyBlep(Falling, Dt);
	return Value;
}

FStateVariableFilter::FOutput FStateVariableFilter::Process(double Input, double CutoffHz, double Q)
{
	// The tangent below grows without bound as the cutoff nears half the sample rate, hence the
	// upper limit.
	const double Cutoff = std::clamp(CutoffHz, 10.0, SampleRate * 0.45);
	const double G = std::tan(Pi * Cutoff / SampleRate);
	const double K = 1.0 / std::max(Q, 0.05);
	const double A1 = 1.0 / (1.0 + G * (G + K));
	const double A2 = G * A1;
	const double A3 = G * A2;
	const double V3 = Input - Ic2;
	const double V1 = A1 * Ic1 + A2 * V3;
	const double V2 = Ic2 + A2 * Ic1 + A3 * V3;
	Ic1 = 2.0 * V1 - Ic1;
	Ic2 = 2.0 * V2 - Ic2;
	return FOutput{V2, V1, Input - K * V1 - V2};
}

double FOnePole::LowPass(double Input, double CutoffHz)
{
	// Lies between 0 and 1, so State approaches Input without overshoot; 1400 Hz at 44.1 kHz gives
	// about 0.18.
	const double Alpha = 1.0 - std::exp(-TwoPi * std::max(CutoffHz, 1.0) / SampleRate);
	State += Alpha * (Input - State);
	return State;
}

double AttackDecay(double T, double Attack, double Decay)
{
	if (T < 0.0)
	{
		return 0.0;
	}
	if (T < Attack)
	{
		return T / Attack;
	}
	// Decay is a time constant, not a length: one Decay after the peak, about 37% remains.
	return std::exp(-(T - Attack) / Decay);
}

double ExpDecay(double T, double TimeConstant)
{
	return T < 0.0 ? 0.0 : std::exp(-T / TimeConstant);
}

// Points must be in ascending time. The first value holds before its point, the last one after,
// and an empty list gives 0. With {0, 0} and {0.018, 1}, T = 0.009 gives 0.5.
double Breakpoints(double T, const FBreakpoint* Begin, const FBreakpoint* End)
{
	const FBreakpoint* Previous = nullptr;
	for (const FBreakpoint* It = Begin; It != End; ++It)
	{
		const FBreakpoint& Point = *It;
		if (T < Point.first)
		{
			if (!Previous)
			{
				return Point.second;
			}
			const double Span = Point.first - Previous->first;
			const double Alpha = Span > 0.0 ? (T - Previous->first) / Span : 1.0;
			return Lerp(Previous->second, Point.second, Alpha);
		}
		Previous = &Point;
	}
	return Previous ? Previous->second : 0.0;
}

double SoftClip(double X)
{
	return std::tanh(X);
}
} // namespace SoundSynth
