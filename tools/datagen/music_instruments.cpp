#include "music_instruments.h"

#include <algorithm>
#include <cmath>

#include "synth.h"

namespace datagen::music {

using namespace synth;

namespace {

// Harmonic amplitude at the moment x (1 on the attack, 0 from the loop on).
using HarmonicShape = double (*)(int harmonic, double x);

struct ToneRecipe {
  const char* name;
  int cycle;      // samples per cycle of the root
  int harmonics;  // highest harmonic, below half the cycle
  double attack;  // seconds before the loop
  int loopCycles; // whole cycles (of the slower oscillator) in the loop
  double detune;  // 0, or the second oscillator's extra cycles per loop
  HarmonicShape shape;
  int volume;
};

double midiFrequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Samples per cycle of an Amiga instrument at 8363 Hz gives its root note.
int amigaRoot(int cycle) {
  const double f = module::kModRate / cycle;
  return static_cast<int>(std::lround(69.0 + 12.0 * std::log2(f / 440.0)));
}

// Attack smoothing: a raised cosine from 1 to 0 over the attack, so the
// harmonics settle without a kink into the loop.
double settle(double t, double attack) {
  if (t >= attack) return 0.0;
  return 0.5 * (1.0 + std::cos(kPi * t / attack));
}

Voice renderTone(const ToneRecipe& r, Flavour flavour, int freeRoot) {
  Voice voice;
  const double rate = flavour == Flavour::Amiga ? module::kModRate : r.cycle * midiFrequency(freeRoot);
  voice.rootMidi = flavour == Flavour::Amiga ? amigaRoot(r.cycle) : freeRoot;
  const int attackSamples = static_cast<int>(r.attack * rate) & ~1;
  const int loopLength = r.cycle * r.loopCycles;
  Signal s(static_cast<size_t>(attackSamples + loopLength));
  const double partner = r.detune > 0.0 ? (r.loopCycles + r.detune) / r.loopCycles : 0.0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double x = settle(t, static_cast<double>(attackSamples) / rate);
    const double cycles = static_cast<double>(i) / r.cycle;
    double v = 0.0;
    for (int h = 1; h <= r.harmonics; ++h) {
      const double a = r.shape(h, x);
      if (a == 0.0) continue;
      v += a * std::sin(kTwoPi * h * cycles);
      if (partner > 0.0) {
        v += a * std::sin(kTwoPi * h * cycles * partner + 0.7 * h);
      }
    }
    // A 2 ms rise so the note itself does not click in.
    s[i] = static_cast<float>(v * std::min(1.0, t / 0.002));
  }
  normalize(s, 0.97f);
  module::Instrument& ins = voice.instrument;
  ins.name = r.name;
  ins.data = toSigned16(s);
  ins.loopStart = attackSamples;
  ins.loopLength = loopLength;
  ins.volume = r.volume;
  ins.rate = rate;
  ins.sixteenBit = flavour == Flavour::Free;
  return voice;
}

double leadShape(int h, double x) {
  if (h % 2 == 0) return h == 2 ? 0.08 * x : 0.0;
  const double level = 0.7 + 0.3 * x;
  return level * std::exp(-(h - 1) * (0.14 - 0.1 * x)) / h;
}

double bassShape(int h, double x) {
  const double level = 0.7 + 0.3 * x;
  const double body = std::exp(-(h - 1) * (0.5 - 0.42 * x)) / h;
  return level * (h == 1 ? body + 0.5 : body);
}

double chipShape(int h, double x) {
  const double level = 0.65 + 0.35 * x;
  return level * std::sin(kPi * h * 0.25) / h;
}

double padShape(int h, double x) {
  const double level = 1.0 - x * x; // swells in
  return level * std::exp(-(h - 1) * 0.4) / h;
}

double bellShape(int h, double x) {
  const double level = 0.45 + 0.55 * x * x;
  switch (h) {
  case 1: return level;
  case 2: return level * (0.15 + 0.3 * x);
  case 3: return level * 0.6 * x;
  case 5: return level * 0.35 * x * x;
  case 7: return level * 0.25 * x * x;
  default: return 0.0;
  }
}

// One-shot percussion, rendered at `rate`.
struct DrumRender {
  double rate;
  int rootMidi;
};

DrumRender drumRate(Flavour flavour) {
  // Amiga drums are rendered at twice 8363 Hz and played an octave up.
  if (flavour == Flavour::Amiga) return DrumRender{2.0 * module::kModRate, kDrumMidi - 12};
  return DrumRender{22050.0, kDrumMidi};
}

// Long noisy drums keep 8 bits even where 16 are possible: noise hides the
// grain, and the files stay small.
Voice finishDrum(Signal s, const char* name, int volume, Flavour flavour, const DrumRender& d, bool fine = true) {
  fadeEdges(s, 0, static_cast<int>(d.rate * 0.004));
  normalize(s, 0.97f);
  Voice voice;
  voice.rootMidi = d.rootMidi;
  voice.instrument.name = name;
  voice.instrument.data = toSigned16(s);
  voice.instrument.volume = volume;
  voice.instrument.rate = flavour == Flavour::Amiga ? module::kModRate : d.rate;
  voice.instrument.sixteenBit = fine && flavour == Flavour::Free;
  if (voice.instrument.data.size() % 2 != 0) voice.instrument.data.push_back(0);
  return voice;
}

} // namespace

Voice makeBass(Flavour flavour) {
  const int cycle = flavour == Flavour::Amiga ? 64 : 256;
  return renderTone(
      {"bass", cycle, flavour == Flavour::Amiga ? 24 : 60, 0.22, flavour == Flavour::Amiga ? 8 : 2, 0.0, bassShape, 42},
      flavour, 36);
}

Voice makeLead(Flavour flavour) {
  // On the Amiga a 16-sample cycle puts the root at C5, so melodies up to
  // the sixth octave stay inside the MOD's three octaves.
  const int cycle = flavour == Flavour::Amiga ? 16 : 64;
  return renderTone({"lead", cycle, flavour == Flavour::Amiga ? 7 : 25, 0.3, 8, 0.0, leadShape, 54}, flavour, 60);
}

Voice makeChip(Flavour flavour) {
  const int cycle = flavour == Flavour::Amiga ? 32 : 64;
  return renderTone({"chip", cycle, flavour == Flavour::Amiga ? 13 : 25, 0.08, 8, 0.0, chipShape, 28}, flavour, 60);
}

Voice makePad(Flavour flavour) {
  const int cycle = flavour == Flavour::Amiga ? 32 : 64;
  return renderTone({"pad", cycle, 10, 0.25, flavour == Flavour::Amiga ? 50 : 100, 1.0, padShape, 20}, flavour, 60);
}

Voice makeBell(Flavour flavour) {
  const int cycle = flavour == Flavour::Amiga ? 32 : 64;
  return renderTone({"bell", cycle, 7, 0.5, 8, 0.0, bellShape, 64}, flavour, 60);
}

Voice makeKick(Flavour flavour) {
  const DrumRender d = drumRate(flavour);
  Signal s(static_cast<size_t>(0.32 * d.rate));
  Phase phase;
  Noise noise = makeNoise(11);
  OnePole click;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / d.rate;
    const double freq = glide(t, 170.0, 44.0, 0.09);
    const float body = sineAt(advance(phase, freq, d.rate)) * decay(t, 0.16);
    s[i] = body + lowPass(click, nextNoise(noise), 3000.0, d.rate) * decay(t, 0.004) * 0.8f;
  }
  return finishDrum(s, "kick", 64, flavour, d);
}

Voice makeSnare(Flavour flavour) {
  const DrumRender d = drumRate(flavour);
  Signal s(static_cast<size_t>(0.24 * d.rate));
  Phase tone;
  Noise noise = makeNoise(22);
  StateVariable filter;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / d.rate;
    const float body = sineAt(advance(tone, glide(t, 240.0, 180.0, 0.05), d.rate)) * decay(t, 0.05);
    const FilterOut f = stateVariable(filter, nextNoise(noise), 3200.0, 0.8, d.rate);
    s[i] = body * 0.8f + (f.band + f.high * 0.5f) * decay(t, 0.075);
  }
  return finishDrum(s, "snare", 60, flavour, d);
}

Voice makeHat(Flavour flavour, bool open) {
  const DrumRender d = drumRate(flavour);
  const double tau = open ? 0.09 : 0.018;
  Signal s(static_cast<size_t>((open ? 0.32 : 0.07) * d.rate));
  Noise noise = makeNoise(open ? 44 : 33);
  OnePole low;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / d.rate;
    s[i] = highPass(low, nextNoise(noise), d.rate * 0.28, d.rate) * decay(t, tau);
  }
  return finishDrum(s, open ? "open hat" : "hat", open ? 30 : 34, flavour, d, !open);
}

Voice makeCrash(Flavour flavour) {
  const DrumRender d = drumRate(flavour);
  Signal s(static_cast<size_t>(1.1 * d.rate));
  Noise noise = makeNoise(55);
  OnePole low;
  StateVariable ring;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / d.rate;
    const float n = highPass(low, nextNoise(noise), 2500.0, d.rate);
    const float shimmer = stateVariable(ring, n, 5200.0, 3.0, d.rate).band;
    s[i] = (n * 0.7f + shimmer * 0.5f) * decay(t, 0.35);
  }
  return finishDrum(s, "crash", 32, flavour, d, false);
}

} // namespace datagen::music
