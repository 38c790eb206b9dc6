/*
 * Generates sound sample by sample and converts the finished signal to integer samples.
 * Oscillators are pure functions of a phase in cycles, while noise, phase and filters keep their
 * running state in structs the caller owns and passes back in. Edge fades and peak scaling then
 * work in place on a whole signal, and the converters build new vectors from it.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace datagen::synth {

Noise makeNoise(uint32_t seed) {
  // xorshift never leaves zero, so a zero seed gets a fixed stand-in.
  return Noise{seed == 0 ? 0x9E3779B9u : seed};
}

// The new state is stored before scaling, so successive calls walk the sequence. The shifted value
// spans 0 to 16777215, which maps to -1 up to just under 1.
float nextNoise(Noise& noise) {
  uint32_t x = noise.state;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  noise.state = x;
  // Top 24 bits give an exact float in 0..1.
  return static_cast<float>(x >> 8) / 8388608.0f - 1.0f;
}

double advance(Phase& phase, double freq, double rate) {
  const double before = phase.cycles;
  phase.cycles += freq / rate;
  // Dropping whole cycles keeps the phase small, so precision holds over long sounds; floor also
  // wraps a negative step back into range.
  phase.cycles -= std::floor(phase.cycles);
  return before;
}

float sineAt(double cycles) { return static_cast<float>(std::sin(kTwoPi * cycles)); }

float squareAt(double cycles, double duty) {
  const double c = cycles - std::floor(cycles);
  return c < duty ? 1.0f : -1.0f;
}

float sawAt(double cycles) {
  const double c = cycles - std::floor(cycles);
  return static_cast<float>(2.0 * c - 1.0);
}

// Rises from -1 at phase 0 to 1 at 0.5, then falls back, crossing zero at 0.25 and 0.75.
float triangleAt(double cycles) {
  const double c = cycles - std::floor(cycles);
  return static_cast<float>(c < 0.5 ? 4.0 * c - 1.0 : 3.0 - 4.0 * c);
}

static float onePoleCoefficient(double cutoff, double rate) {
  // The clamp keeps the coefficient between 0 and about 0.94, so the state moves toward the input
  // without overshooting it.
  const double c = std::clamp(cutoff, 1.0, rate * 0.45);
  return static_cast<float>(1.0 - std::exp(-kTwoPi * c / rate));
}

float lowPass(OnePole& filter, float in, double cutoff, double rate) {
  filter.state += onePoleCoefficient(cutoff, rate) * (in - filter.state);
  return filter.state;
}

// Subtracts the low-passed part, which also advances the filter state; call it once per sample and
// give each signal its own filter.
float highPass(OnePole& filter, float in, double cutoff, double rate) { return in - lowPass(filter, in, cutoff, rate); }

FilterOut stateVariable(StateVariable& filter, float in, double cutoff, double resonance, double rate) {
  // The Chamberlin form is stable while f stays well below 1.
  const double c = std::clamp(cutoff, 10.0, rate / 6.0);
  const float f = static_cast<float>(2.0 * std::sin(kPi * c / rate));
  const float q = static_cast<float>(1.0 / std::max(resonance, 0.5));
  // Order matters: low uses the previous band, high uses the new low, and band then uses the new
  // high.
  filter.low += f * filter.band;
  const float high = in - filter.low - q * filter.band;
  filter.band += f * high;
  return FilterOut{filter.low, filter.band, high};
}

float decay(double t, double tau) { return static_cast<float>(std::exp(-t / tau)); }

double glide(double t, double from, double to, double length) {
  // Testing this first also avoids dividing by a zero length. Both ends must be nonzero and share
  // a sign; 800 to 200 passes 400 halfway.
  if (t >= length) {
    return to;
  }
  return from * std::pow(to / from, t / length);
}

// The outermost samples get gain 0. In a signal shorter than both fades together, the overlapping
// gains multiply.
void fadeEdges(Signal& signal, int fadeInSamples, int fadeOutSamples) {
  const int n = static_cast<int>(signal.size());
  for (int i = 0; i < fadeInSamples && i < n; ++i) {
    signal[i] *= static_cast<float>(i) / static_cast<float>(fadeInSamples);
  }
  for (int i = 0; i < fadeOutSamples && i < n; ++i) {
    signal[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOutSamples);
  }
}

float peakOf(const Signal& signal) {
  float peak = 0.0f;
  for (float v : signal) {
    peak = std::max(peak, std::fabs(v));
  }
  return peak;
}

void normalize(Signal& signal, float peak) {
  const float current = peakOf(signal);
  if (current <= 0.0f) {
    return;
  }
  const float gain = peak / current;
  for (float& v : signal) {
    v *= gain;
  }
}

// Clamping happens before the callers narrow the result, so overshoots saturate instead of
// wrapping.
static long roundClamped(float v, long scale, long lo, long hi) {
  return std::clamp(std::lround(static_cast<double>(v) * static_cast<double>(scale)), lo, hi);
}

std::vector<uint8_t> toUnsigned8(const Signal& signal) {
  std::vector<uint8_t> out(signal.size());
  for (size_t i = 0; i < signal.size(); ++i) {
    // Full scale 1.0 gives 255 and -1.0 gives 1; 0 needs input below -1.
    out[i] = static_cast<uint8_t>(128 + roundClamped(signal[i], 127, -128, 127));
  }
  return out;
}

std::vector<int8_t> toSigned8(const Signal& signal) {
  std::vector<int8_t> out(signal.size());
  for (size_t i = 0; i < signal.size(); ++i) {
    out[i] = static_cast<int8_t>(roundClamped(signal[i], 127, -128, 127));
  }
  return out;
}

std::vector<int16_t> toSigned16(const Signal& signal) {
  std::vector<int16_t> out(signal.size());
  for (size_t i = 0; i < signal.size(); ++i) {
    out[i] = static_cast<int16_t>(roundClamped(signal[i], 32767, -32768, 32767));
  }
  return out;
}

} // namespace datagen::synth
