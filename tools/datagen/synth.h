// Building blocks for synthesised sound: oscillators, noise, filters, envelopes
// and conversion to the sample formats the game and the module writers need.
// Signals are 32-bit float in -1..1; all of it is deterministic (no clocks,
// a fixed-seed noise generator, plain IEEE arithmetic).
#pragma once
#include <cstdint>
#include <vector>

namespace datagen::synth {

using Signal = std::vector<float>;

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// White noise from a 32-bit xorshift generator; the seed fixes the sequence.
struct Noise {
  uint32_t state;
};
Noise makeNoise(uint32_t seed);
float nextNoise(Noise& noise); // uniform in -1..1

// Phase accumulator in cycles (0..1); advancing by freq / rate per sample.
struct Phase {
  double cycles = 0.0;
};
double advance(Phase& phase, double freq, double rate); // returns the phase before stepping

float sineAt(double cycles);
float squareAt(double cycles, double duty); // duty 0..1 of the high part
float sawAt(double cycles);
float triangleAt(double cycles);

// One-pole low-pass; cutoff in Hz may change every sample.
struct OnePole {
  float state = 0.0f;
};
float lowPass(OnePole& filter, float in, double cutoff, double rate);
float highPass(OnePole& filter, float in, double cutoff, double rate);

// Chamberlin state-variable filter: resonant low, band and high outputs.
struct StateVariable {
  float low = 0.0f;
  float band = 0.0f;
};
struct FilterOut {
  float low;
  float band;
  float high;
};
FilterOut stateVariable(StateVariable& filter, float in, double cutoff, double resonance, double rate);

// exp(-t / tau), the usual decay of struck things.
float decay(double t, double tau);
// Exponential glide from `from` to `to` over `length` seconds (held after).
double glide(double t, double from, double to, double length);

// Linear fade in over the first and out over the last samples, so a sound
// starts and stops at silence without a click.
void fadeEdges(Signal& signal, int fadeInSamples, int fadeOutSamples);
// Scales so the largest magnitude equals `peak` (silence stays silence).
void normalize(Signal& signal, float peak);
float peakOf(const Signal& signal);

// Rounded and clamped conversions.
std::vector<uint8_t> toUnsigned8(const Signal& signal); // silence 128
std::vector<int8_t> toSigned8(const Signal& signal);
std::vector<int16_t> toSigned16(const Signal& signal);

} // namespace datagen::synth
