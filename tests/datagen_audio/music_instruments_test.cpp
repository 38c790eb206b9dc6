/*
 * Builds the synthesised instruments in both flavours and checks the samples as numbers: peak
 * level, length, loop and root note. A table of makers is crossed with the flavours, and one
 * parameterised test runs over the result. Drums leave that test early, after a check that they
 * have no loop; pitched voices go on to have their loop compared with itself one period later and
 * its seam measured. A last test builds the voices twice and compares the data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "music_instruments.h"

namespace {

using namespace datagen::music;
using datagen::module::Instrument;

// A row of the test table. tonal decides whether the loop and pitch checks apply.
struct Maker {
  const char* name;
  Voice (*make)(Flavour);
  bool tonal;
};

// The two hats wrap makeHat, whose extra argument does not fit the function pointer in Maker.
Voice openHat(Flavour f) { return makeHat(f, true); }
Voice closedHat(Flavour f) { return makeHat(f, false); }

const Maker kMakers[] = {
    {"bass", makeBass, true},    {"lead", makeLead, true},    {"chip", makeChip, true},    {"pad", makePad, true},
    {"bell", makeBell, true},    {"kick", makeKick, false},   {"snare", makeSnare, false}, {"hat", closedHat, false},
    {"openhat", openHat, false}, {"crash", makeCrash, false},
};

// Equal temperament around A4: 69 gives 440 Hz, 57 gives 220 Hz.
double midiFrequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Normalised correlation of the loop with itself `lag` samples on.
double loopCorrelation(const Instrument& ins, int lag) {
  double cross = 0.0;
  double energy = 0.0;
  for (int i = 0; i < ins.loopLength; ++i) {
    const double a = ins.data[ins.loopStart + i];
    // The index wraps inside the loop, so the seam is part of the comparison. The result is 1 for
    // a perfect repeat, and a silent loop gives 0 rather than a division by zero.
    const double b = ins.data[ins.loopStart + (i + lag) % ins.loopLength];
    cross += a * b;
    energy += a * a;
  }
  return energy == 0.0 ? 0.0 : cross / energy;
}

class Instruments : public ::testing::TestWithParam<std::tuple<Maker, Flavour>> {};

TEST_P(Instruments, FitTheirFormatAndSoundWhereTheySay) {
  const auto& [maker, flavour] = GetParam();
  const Voice v = maker.make(flavour);
  const Instrument& ins = v.instrument;
  ASSERT_FALSE(ins.data.empty());
  int peak = 0;
  for (int16_t s : ins.data) peak = std::max(peak, std::abs(static_cast<int>(s)));
  EXPECT_GT(peak, 28000) << "uses the range";
  EXPECT_LT(peak, 32500) << "no clipping";
  EXPECT_GE(ins.volume, 1);
  EXPECT_LE(ins.volume, 64);

  if (flavour == Flavour::Amiga) {
    EXPECT_DOUBLE_EQ(ins.rate, datagen::module::kModRate);
    // Length and loop points must be even, because a MOD file stores them in words of two bytes.
    EXPECT_EQ(ins.data.size() % 2, 0u);
    EXPECT_EQ(ins.loopStart % 2, 0);
    EXPECT_EQ(ins.loopLength % 2, 0);
    EXPECT_FALSE(ins.sixteenBit);
  }
  if (!maker.tonal) {
    EXPECT_EQ(ins.loopLength, 0) << "drums ring out once";
    // The Amiga drums have their root an octave lower, so 12 is added before comparing.
    EXPECT_EQ(v.rootMidi + (flavour == Flavour::Amiga ? 12 : 0), kDrumMidi);
    return;
  }
  ASSERT_GT(ins.loopLength, 0);
  // Must hold before loopCorrelation runs, which indexes the data up to the loop's end unchecked.
  ASSERT_LE(static_cast<size_t>(ins.loopStart + ins.loopLength), ins.data.size());

  // The loop repeats every cycle of the root note...
  const double period = ins.rate / midiFrequency(v.rootMidi);
  // The tolerance is a fiftieth of the period, so it is tightest for short cycles: 0.2 samples at
  // a period of 10.
  EXPECT_NEAR(period, std::round(period), 0.02 * period) << "root " << v.rootMidi;
  EXPECT_GT(loopCorrelation(ins, static_cast<int>(std::lround(period))), 0.9);
  // ...and its end runs into its start as smoothly as any two neighbours.
  int biggestStep = 0;
  // The steepest step inside the loop is the measure for the seam: a jump larger than the waveform
  // makes anyway would click on each pass.
  for (int i = ins.loopStart + 1; i < ins.loopStart + ins.loopLength; ++i) {
    biggestStep = std::max(biggestStep, std::abs(ins.data[i] - ins.data[i - 1]));
  }
  const int wrap = std::abs(ins.data[ins.loopStart] - ins.data[ins.loopStart + ins.loopLength - 1]);
  EXPECT_LE(wrap, biggestStep + 64);
}

INSTANTIATE_TEST_SUITE_P(All, Instruments,
                         ::testing::Combine(::testing::ValuesIn(kMakers),
                                            ::testing::Values(Flavour::Amiga, Flavour::Free)),
                         [](const ::testing::TestParamInfo<std::tuple<Maker, Flavour>>& info) {
                           // The name becomes part of the test's name, so it has to be unique in
                           // the table and made of letters, digits or underscores.
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) == Flavour::Amiga ? "_amiga" : "_free");
                         });

TEST(Instruments, AreTheSameEveryTime) {
  for (const Maker& m : kMakers) {
    EXPECT_EQ(m.make(Flavour::Free).instrument.data, m.make(Flavour::Free).instrument.data) << m.name;
  }
}

} // namespace
