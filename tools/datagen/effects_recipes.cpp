// One recipe per effect. Each returns a float signal at the effect rate; the
// finishing (DC removal, level, edge fades, conversion) happens in effects.cpp.
#include "effects_recipes.h"

#include <algorithm>
#include <cmath>

#include "effects.h"
#include "synth.h"

namespace datagen {

using namespace synth;

namespace {

constexpr double kRate = kEffectRate;

int samplesFor(double seconds) { return static_cast<int>(seconds * kRate); }
double timeOf(int i) { return static_cast<double>(i) / kRate; }

// Wall bump: a dull thud, a sine falling from 180 to 70 Hz, with a hollow
// knock of resonant noise around 600 Hz that small speakers carry too.
Signal wallBump() {
  Signal s(samplesFor(0.22));
  Phase body;
  Noise noise = makeNoise(101);
  StateVariable knock;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = timeOf(static_cast<int>(i));
    const float tone = sineAt(advance(body, glide(t, 180.0, 70.0, 0.1), kRate)) * decay(t, 0.05);
    const float hollow = stateVariable(knock, nextNoise(noise), glide(t, 900.0, 500.0, 0.05), 3.0, kRate).band;
    s[i] = tone * 0.8f + hollow * decay(t, 0.03) * 3.0f;
  }
  return s;
}

// Box blast that throws a UFO: a noise burst whose low-pass closes, over a
// falling rumble.
Signal boxBlast() {
  Signal s(samplesFor(0.75));
  Noise noise = makeNoise(202);
  StateVariable filter;
  Phase rumble;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = timeOf(static_cast<int>(i));
    const double cutoff = glide(t, 3200.0, 180.0, 0.6);
    const float burst = stateVariable(filter, nextNoise(noise), cutoff, 0.9, kRate).low * decay(t, 0.18);
    const float low = sineAt(advance(rumble, glide(t, 110.0, 45.0, 0.5), kRate)) * decay(t, 0.2) * 0.5f;
    const float crackle = (nextNoise(noise) > 0.97f ? 1.0f : 0.0f) * decay(t, 0.25) * 0.8f;
    s[i] = burst * 1.6f + low + crackle;
  }
  return s;
}

// A box appears: a quick bright rising arpeggio (C, E, G, C) of soft squares.
Signal boxAppears() {
  const double notes[] = {1046.5, 1318.5, 1568.0, 2093.0};
  const double step = 0.045;
  Signal s(samplesFor(step * 4 + 0.12));
  Phase phase;
  OnePole soften;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = timeOf(static_cast<int>(i));
    const int n = std::min(3, static_cast<int>(t / step));
    const double local = t - n * step;
    const float env = (n < 3 ? decay(local, 0.05) : decay(local, 0.07));
    const float tone = squareAt(advance(phase, notes[n], kRate), 0.25);
    s[i] = lowPass(soften, tone, 5000.0, kRate) * env;
  }
  return s;
}

// Two UFOs collide: a metallic clang of inharmonic partials plus a crack.
Signal collision() {
  const double partials[] = {310.0, 523.0, 847.0, 1193.0, 1687.0};
  const double taus[] = {0.22, 0.16, 0.12, 0.08, 0.05};
  Signal s(samplesFor(0.45));
  Phase phases[5];
  Noise noise = makeNoise(303);
  OnePole crack;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = timeOf(static_cast<int>(i));
    float v = 0.0f;
    for (int p = 0; p < 5; ++p) {
      v += sineAt(advance(phases[p], partials[p], kRate)) * decay(t, taus[p]) * 0.45f;
    }
    v += highPass(crack, nextNoise(noise), 1500.0, kRate) * decay(t, 0.008) * 0.6f;
    s[i] = v;
  }
  return s;
}

// A shot: the classic laser, a bright pulse falling fast in pitch.
Signal laser(double from, double to, double length, double duty, double vibrato) {
  Signal s(samplesFor(length));
  Phase phase;
  OnePole soften;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = timeOf(static_cast<int>(i));
    const double wobble = 1.0 + vibrato * std::sin(kTwoPi * 30.0 * t);
    const double freq = glide(t, from, to, length) * wobble;
    const float tone = squareAt(advance(phase, freq, kRate), duty);
    s[i] = lowPass(soften, tone, 6000.0, kRate) * decay(t, length * 0.45);
  }
  return s;
}

Signal shot() { return laser(1900.0, 260.0, 0.16, 0.5, 0.0); }
Signal secondShot() { return laser(1300.0, 180.0, 0.22, 0.3, 0.04); }

// Stealth: a tone that sinks and thins away, shimmering as it goes.
Signal stealth() {
  Signal s(samplesFor(0.65));
  Phase a;
  Phase b;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = timeOf(static_cast<int>(i));
    const double freq = glide(t, 1400.0, 220.0, 0.65);
    const float tremolo = 0.6f + 0.4f * sineAt(t * 18.0);
    const float tone = sineAt(advance(a, freq, kRate)) + 0.5f * sineAt(advance(b, freq * 1.503, kRate));
    const float env = static_cast<float>(1.0 - t / 0.65);
    s[i] = tone * tremolo * env * env;
  }
  return s;
}

// A shot hits: a short punch of band-passed noise over a low knock.
Signal hit() {
  Signal s(samplesFor(0.13));
  Noise noise = makeNoise(404);
  StateVariable filter;
  Phase knock;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = timeOf(static_cast<int>(i));
    const float band = stateVariable(filter, nextNoise(noise), glide(t, 2500.0, 700.0, 0.1), 2.0, kRate).band;
    const float low = sineAt(advance(knock, glide(t, 220.0, 90.0, 0.08), kRate)) * decay(t, 0.035);
    s[i] = band * decay(t, 0.03) * 1.5f + low;
  }
  return s;
}

// Teleport: a shimmering frequency-modulated sweep upwards.
Signal teleport() {
  Signal s(samplesFor(0.6));
  Phase carrier;
  Phase modulator;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = timeOf(static_cast<int>(i));
    const double freq = glide(t, 180.0, 2200.0, 0.6);
    const double mod = sineAt(advance(modulator, freq * 2.01, kRate)) * 1.5 * (1.0 - t / 0.6);
    const float tone = sineAt(advance(carrier, freq, kRate) + mod / kTwoPi);
    const float tremolo = 0.65f + 0.35f * sineAt(t * 24.0);
    s[i] = tone * tremolo * static_cast<float>(std::sin(kPi * t / 0.6));
  }
  return s;
}

// Drunk: a woozy tone, slow wide vibrato and a sagging pitch.
Signal drunk() {
  Signal s(samplesFor(0.9));
  Phase phase;
  OnePole soften;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = timeOf(static_cast<int>(i));
    const double base = glide(t, 520.0, 260.0, 0.9);
    const double freq = base * std::pow(2.0, 0.3 * std::sin(kTwoPi * 4.5 * t));
    const float tone = triangleAt(advance(phase, freq, kRate)) * 0.7f + 0.3f * squareAt(phase.cycles, 0.5);
    const float env = static_cast<float>(std::min(1.0, t / 0.05)) * static_cast<float>(1.0 - t / 0.9);
    s[i] = lowPass(soften, tone, 2500.0, kRate) * env;
  }
  return s;
}

// Speed: an engine revving up, a saw rising through an opening filter.
Signal speed() {
  Signal s(samplesFor(0.45));
  Phase a;
  Phase b;
  StateVariable filter;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = timeOf(static_cast<int>(i));
    const double freq = glide(t, 110.0, 880.0, 0.4);
    const float saw = sawAt(advance(a, freq, kRate)) + sawAt(advance(b, freq * 1.01, kRate));
    const float out = stateVariable(filter, saw * 0.5f, freq * 4.0, 1.5, kRate).low;
    const float env = static_cast<float>(std::min(1.0, t / 0.03)) * decay(std::max(0.0, t - 0.3), 0.05);
    s[i] = out * env;
  }
  return s;
}

// The arena turns (up) or turns back (down): a whoosh of resonant noise with
// a tone gliding the same way.
Signal turn(double from, double to) {
  const double length = 0.6;
  Signal s(samplesFor(length));
  Noise noise = makeNoise(505);
  StateVariable filter;
  Phase phase;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = timeOf(static_cast<int>(i));
    const double freq = glide(t, from, to, length);
    const float whoosh = stateVariable(filter, nextNoise(noise), freq * 2.0, 4.0, kRate).band;
    const float tone = sineAt(advance(phase, freq, kRate)) * 0.35f;
    const float env = static_cast<float>(std::sin(kPi * t / length));
    s[i] = (whoosh * 0.9f + tone) * env;
  }
  return s;
}

Signal turnAway() { return turn(220.0, 1500.0); }
Signal turnBack() { return turn(1500.0, 220.0); }

// Wobble: a tone that sways in pitch and loudness like the shaking screen.
Signal wobble() {
  Signal s(samplesFor(0.85));
  Phase phase;
  Phase sub;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = timeOf(static_cast<int>(i));
    const double sway = std::sin(kTwoPi * 7.0 * t);
    const double freq = 330.0 * std::pow(2.0, 0.25 * sway);
    const float tone = sineAt(advance(phase, freq, kRate)) + 0.4f * triangleAt(advance(sub, freq * 0.5, kRate));
    const float env = static_cast<float>(std::min(1.0, t / 0.04) * (1.0 - t / 0.85));
    s[i] = tone * (0.75f + 0.25f * static_cast<float>(sway)) * env;
  }
  return s;
}

// Ricochet: the whining "pyeww" of a bouncing bullet after a sharp tick.
Signal ricochet() {
  Signal s(samplesFor(0.38));
  Phase phase;
  Noise noise = makeNoise(606);
  OnePole tickFilter;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = timeOf(static_cast<int>(i));
    const double freq = glide(t, 3400.0, 1100.0, 0.38) * (1.0 + 0.015 * std::sin(kTwoPi * 40.0 * t));
    const float whine = sineAt(advance(phase, freq, kRate)) * decay(t, 0.15);
    const float tick = highPass(tickFilter, nextNoise(noise), 3000.0, kRate) * decay(t, 0.004) * 1.5f;
    s[i] = whine + tick;
  }
  return s;
}

// Clock tick: a tiny wooden click, a high partial and a brief noise snap.
Signal tick() {
  Signal s(samplesFor(0.06));
  Phase high;
  Phase body;
  Noise noise = makeNoise(707);
  OnePole snap;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = timeOf(static_cast<int>(i));
    const float tone = sineAt(advance(high, 2400.0, kRate)) * decay(t, 0.01) +
                       0.6f * sineAt(advance(body, 900.0, kRate)) * decay(t, 0.016);
    s[i] = tone + highPass(snap, nextNoise(noise), 2000.0, kRate) * decay(t, 0.004);
  }
  return s;
}

// Buzzer: two beating squares, low-passed so it rasps without screeching.
Signal buzzer() {
  Signal s(samplesFor(0.7));
  Phase a;
  Phase b;
  OnePole soften;
  for (size_t i = 0; i < s.size(); ++i) {
    const float v = squareAt(advance(a, 110.0, kRate), 0.5) + squareAt(advance(b, 116.5, kRate), 0.4);
    s[i] = lowPass(soften, v * 0.5f, 2200.0, kRate);
  }
  return s;
}

// Big explosion: a crack, then a long roar of closing noise and a deep boom.
Signal bigExplosion() {
  const double length = 2.4;
  Signal s(samplesFor(length));
  Noise noise = makeNoise(808);
  StateVariable roar;
  OnePole brown;
  OnePole crack;
  Phase boom;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = timeOf(static_cast<int>(i));
    const float white = nextNoise(noise);
    const double cutoff = glide(t, 5000.0, 120.0, 1.8);
    const float body = stateVariable(roar, white, cutoff, 0.8, kRate).low * decay(t, 0.55);
    const float rumble = lowPass(brown, white, 160.0, kRate) * 4.0f * decay(t, 0.9);
    const float snap = highPass(crack, white, 1200.0, kRate) * decay(t, 0.03);
    const float low = sineAt(advance(boom, glide(t, 70.0, 28.0, 1.2), kRate)) * decay(t, 0.5) * 0.7f;
    const float tail = static_cast<float>(1.0 - t / length);
    s[i] = (body * 1.3f + rumble + snap + low) * tail;
  }
  return s;
}

} // namespace

const EffectRecipe kEffectRecipes[kEffectCount] = {
    {wallBump, 0.85f}, {boxBlast, 0.9f}, {boxAppears, 0.7f}, {collision, 0.85f}, {shot, 0.7f},   {secondShot, 0.7f},
    {stealth, 0.75f},  {hit, 0.85f},     {teleport, 0.75f},  {drunk, 0.75f},     {speed, 0.8f},  {turnAway, 0.75f},
    {turnBack, 0.75f}, {wobble, 0.75f},  {ricochet, 0.7f},   {tick, 0.6f},       {buzzer, 0.7f}, {bigExplosion, 0.95f},
};

} // namespace datagen
