// The three writers on tiny songs, checked by ear-substitutes: libopenmpt
// plays what they wrote at the intended pitch, loudness, length and stop.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <libopenmpt/libopenmpt.hpp>
#include <string>

#include "module_writers.h"

namespace {

using namespace datagen::module;

constexpr int kRate = 44100;
// Samples in one sine cycle; a rate of 16744 thus gives a tone of about 261.6 Hz on the reference
// note.
constexpr int kCycle = 64;

enum class Fmt { Mod, S3m, Xm };

std::vector<uint8_t> write(Fmt f, const Song& song) {
  switch (f) {
  case Fmt::Mod: return writeMod(song);
  case Fmt::S3m: return writeS3m(song);
  case Fmt::Xm: return writeXm(song);
  }
  // Reached only with a value that is none of the enumerators, as each case returns.
  return {};
}

const char* nameOf(Fmt f) { return f == Fmt::Mod ? "MOD" : f == Fmt::S3m ? "S3M" : "XM"; }

// A looped sine of kCycle samples: it sounds rate / kCycle on the reference note.
Instrument sineInstrument(double rate, bool sixteenBit) {
  Instrument ins;
  ins.name = "sine";
  ins.rate = rate;
  ins.sixteenBit = sixteenBit;
  ins.volume = 64;
  // Four whole cycles, 256 samples, all inside the loop. The end meets the start at the same
  // phase, so the loop adds no click or pitch error that would disturb the measurements.
  for (int i = 0; i < kCycle * 4; ++i) {
    ins.data.push_back(static_cast<int16_t>(std::lround(20000.0 * std::sin(2.0 * 3.14159265358979 * i / kCycle))));
  }
  ins.loopStart = 0;
  ins.loopLength = kCycle * 4;
  return ins;
}

Song oneNoteSong(double rate, uint8_t note, bool sixteenBit = false) {
  Song song;
  song.name = "fixture";
  song.channels = 4;
  song.instruments.push_back(sineInstrument(rate, sixteenBit));
  song.patterns.push_back(makePattern(4));
  song.order = {0};
  // Pattern 0, row 0, channel 0. The note sits alone in the song, so whatever is measured comes
  // from it.
  Cell& c = cellAt(song, 0, 0, 0);
  c.note = note;
  // Instruments are numbered from 1 in a cell, so this is instruments[0].
  c.instrument = 1;
  return song;
}

std::vector<float> renderMono(const std::vector<uint8_t>& bytes, double seconds, double skip = 0.05) {
  openmpt::module mod(bytes);
  // Removes the stereo spread, so a channel's position does not affect the measured loudness.
  mod.set_render_param(openmpt::module::RENDER_STEREOSEPARATION_PERCENT, 0);
  std::vector<float> out(static_cast<size_t>(seconds * kRate));
  std::vector<float> skipped(static_cast<size_t>(skip * kRate) + 1);
  // Drops the first 2206 samples by default, so the attack of the note stays out of the
  // measurement.
  if (skip > 0.0) mod.read(kRate, skipped.size(), skipped.data());
  size_t done = 0;
  while (done < out.size()) {
    const size_t n = mod.read(kRate, out.size() - done, out.data() + done);
    // A read of 0 means the song has ended. The result is then cut to what was played and may be
    // shorter than asked for.
    if (n == 0) break;
    done += n;
  }
  out.resize(done);
  return out;
}

// From the first to the last rising zero crossing, placed between samples.
double frequencyOf(const std::vector<float>& s) {
  int crossings = 0;
  double first = 0.0;
  double last = 0.0;
  for (size_t i = 1; i < s.size(); ++i) {
    if (s[i - 1] < 0.0f && s[i] >= 0.0f) {
      // Draws a straight line between the two samples: from -0.25 to 0.75 the crossing lies a
      // quarter of a sample after the first. This makes the result finer than whole samples allow.
      const double at = static_cast<double>(i - 1) + s[i - 1] / (s[i - 1] - s[i]);
      if (crossings == 0) first = at;
      last = at;
      ++crossings;
    }
  }
  // n crossings enclose n - 1 periods: 11 crossings over 4410 samples give 10 * 44100 / 4410 = 100
  // Hz. With fewer than two there is no period to measure, and 0 is returned.
  return crossings < 2 ? 0.0 : (crossings - 1) * static_cast<double>(kRate) / (last - first);
}

double rmsOf(const std::vector<float>& s) {
  double sum = 0.0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size()));
}

struct PitchCase {
  Fmt format;
  double rate;
  uint8_t note;
  bool sixteenBit;
};

class WriterPitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P(WriterPitch, NoteSoundsAtTheSampleRateItWasGiven) {
  const PitchCase& p = GetParam();
  // Twelve notes double or halve the pitch. A rate of 22050 played twelve notes below the
  // reference gives 344.5 / 2, about 172.3 Hz.
  const double expected = p.rate / kCycle * std::pow(2.0, (p.note - kReferenceNote) / 12.0);
  const double heard = frequencyOf(renderMono(write(p.format, oneNoteSong(p.rate, p.note, p.sixteenBit)), 1.0));
  // A MOD plays on the PAL Amiga clock, a shade under 8363 Hz.
  EXPECT_NEAR(heard / expected, 1.0, 0.015) << nameOf(p.format) << " heard " << heard << " Hz";
}

INSTANTIATE_TEST_SUITE_P(Formats, WriterPitch,
                         ::testing::Values(PitchCase{Fmt::Mod, kModRate, kReferenceNote, false},
                                           PitchCase{Fmt::Mod, kModRate, kReferenceNote + 12, false},
                                           PitchCase{Fmt::Mod, kModRate, kModLowestNote, false},
                                           PitchCase{Fmt::Mod, kModRate, kModHighestNote, false},
                                           PitchCase{Fmt::S3m, 16744.0, kReferenceNote, false},
                                           PitchCase{Fmt::S3m, 22050.0, kReferenceNote - 12, false},
                                           PitchCase{Fmt::S3m, 8363.0, kReferenceNote + 7, false},
                                           PitchCase{Fmt::Xm, 16744.0, kReferenceNote, false},
                                           PitchCase{Fmt::Xm, 22050.0, kReferenceNote + 5, true},
                                           PitchCase{Fmt::Xm, 8363.0, kReferenceNote - 24, true},
                                           PitchCase{Fmt::Xm, 11025.0, kReferenceNote + 19, false}));

class WriterBehaviour : public ::testing::TestWithParam<Fmt> {
protected:
  // writeMod refuses samples at other rates, so the shared tests must ask for the rate that fits
  // the format.
  double rate() const { return GetParam() == Fmt::Mod ? kModRate : 16744.0; }
};

TEST_P(WriterBehaviour, VolumeOfACellScalesTheNote) {
  Song loud = oneNoteSong(rate(), kReferenceNote);
  Song soft = loud;
  // The loud song sets no cell volume and plays at the instrument's 64, so 16 should give a
  // quarter of its level.
  cellAt(soft, 0, 0, 0).volume = 16;
  const double ratio =
      rmsOf(renderMono(write(GetParam(), soft), 0.5)) / rmsOf(renderMono(write(GetParam(), loud), 0.5));
  EXPECT_NEAR(ratio, 0.25, 0.03);
}

TEST_P(WriterBehaviour, NoteOffSilencesTheChannel) {
  Song song = oneNoteSong(rate(), kReferenceNote);
  cellAt(song, 0, 4, 0).note = kNoteOff; // row 4 starts at 0.48 s
  const std::vector<float> s = renderMono(write(GetParam(), song), 1.5, 0.0);
  // Measures 0.1 to 0.4 s, well before the note-off, and from 0.7 s on, well after it. Rendering
  // with no skip keeps these positions equal to song time.
  const std::vector<float> before(s.begin() + kRate / 10, s.begin() + kRate * 4 / 10);
  const std::vector<float> after(s.begin() + kRate * 7 / 10, s.end());
  EXPECT_GT(rmsOf(before), 0.05);
  EXPECT_LT(rmsOf(after), 0.001);
}

TEST_P(WriterBehaviour, SpeedAndTempoGiveTheSongsLength) {
  struct Case {
    int speed;
    int tempo;
    double seconds; // 64 rows of speed ticks, 2.5 / tempo s each
  };
  for (const Case c : {Case{6, 125, 7.68}, Case{3, 150, 3.2}, Case{5, 140, 64 * 5 * 2.5 / 140}}) {
    Song song = oneNoteSong(rate(), kReferenceNote);
    song.speed = c.speed;
    song.tempo = c.tempo;
    song.patterns.push_back(song.patterns[0]);
    // Pattern 0 is used twice, so the length must follow the three orders and not the two stored
    // patterns. At speed 3 and tempo 150 a pattern lasts 64 * 3 * 2.5 / 150 = 3.2 s, the song 9.6
    // s.
    song.order = {0, 1, 0};
    openmpt::module mod(write(GetParam(), song));
    EXPECT_NEAR(mod.get_duration_seconds(), 3 * c.seconds, 0.05) << c.speed << "/" << c.tempo;
  }
}

TEST_P(WriterBehaviour, ArpeggioAndVibratoPlay) {
  // Both effects change the pitch heard over a row; the plain note does not.
  Song plain = oneNoteSong(rate(), kReferenceNote);
  for (Effect e : {Effect::Arpeggio, Effect::Vibrato}) {
    Song song = plain;
    // Eight rows last 0.96 s at the default speed, which covers the 0.05 s skipped and the 0.8 s
    // measured.
    for (int row = 0; row < 8; ++row) {
      cellAt(song, 0, row, 0).effect = e;
      // The arpeggio parameter holds two steps in semitones, 4 and 7. Cycling through the note and
      // both gives an average near (1 + 1.26 + 1.5) / 3 = 1.25 times the pitch.
      cellAt(song, 0, row, 0).param = e == Effect::Arpeggio ? 0x47 : 0x8F;
    }
    EXPECT_NE(write(GetParam(), song), write(GetParam(), plain));
    const double f = frequencyOf(renderMono(write(GetParam(), song), 0.8));
    const double f0 = frequencyOf(renderMono(write(GetParam(), plain), 0.8));
    if (e == Effect::Arpeggio) {
      // Thirds and fifths above the note raise the average pitch.
      EXPECT_GT(f / f0, 1.1);
    } else {
      // Vibrato swings both ways around the note, so its average stays close to the plain pitch.
      EXPECT_NEAR(f / f0, 1.0, 0.1);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, WriterBehaviour, ::testing::Values(Fmt::Mod, Fmt::S3m, Fmt::Xm),
                         [](const ::testing::TestParamInfo<Fmt>& info) { return std::string(nameOf(info.param)); });

// Left and right energy of a short render.
std::pair<double, double> sidesOf(const std::vector<uint8_t>& bytes) {
  // The stereo separation is left alone here, unlike in renderMono, because the difference between
  // the sides is what gets measured.
  openmpt::module mod(bytes);
  std::vector<float> left(kRate / 2);
  std::vector<float> right(kRate / 2);
  const size_t n = mod.read(kRate, left.size(), left.data(), right.data());
  left.resize(n);
  right.resize(n);
  return {rmsOf(left), rmsOf(right)};
}

TEST(WriterPanning, EachFormatPutsTheSoundWhereTheSongSays) {
  struct Case {
    Fmt format;
    bool toLeft;
  };
  for (const Case c : {Case{Fmt::S3m, true}, Case{Fmt::S3m, false}, Case{Fmt::Xm, true}, Case{Fmt::Xm, false}}) {
    Song song = oneNoteSong(16744.0, kReferenceNote);
    // S3M pans by channel, XM by instrument.
    song.panning = {c.toLeft ? 0 : 255, 128, 128, 128};
    song.instruments[0].panning = c.toLeft ? 0 : 255;
    const auto [left, right] = sidesOf(write(c.format, song));
    const double quiet = c.toLeft ? right : left;
    const double loud = c.toLeft ? left : right;
    EXPECT_GT(loud, 0.05) << nameOf(c.format);
    // Some sound on the far side is tolerated, but it must stay under 30 percent of the near side.
    EXPECT_LT(quiet, loud * 0.3) << nameOf(c.format) << (c.toLeft ? " left" : " right");
  }
}

uint32_t le(const std::vector<uint8_t>& b, size_t at, int bytes) {
  uint32_t v = 0;
  // Starts at the highest byte, so the lowest address ends up least significant: 14 01 00 00 reads
  // as 0x114 = 276. at() throws when a file is too short, which fails the test instead of reading
  // past the end.
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b.at(at + i);
  return v;
}

TEST(WriterLayout, HeadersCarryEachFormatsMarks) {
  Song song = oneNoteSong(kModRate, kReferenceNote);
  song.patterns.push_back(song.patterns[0]);
  song.order = {0, 1, 0};

  const std::vector<uint8_t> mod = writeMod(song);
  EXPECT_EQ(std::string(mod.begin() + 1080, mod.begin() + 1084), "M.K.");
  EXPECT_EQ(mod[950], 3) << "song length";
  EXPECT_EQ(mod[951], 127);
  EXPECT_EQ(mod[952 + 1], 1);
  // Header, two patterns of 1024 bytes, then the sample.
  EXPECT_EQ(mod.size(), 1084u + 2 * 1024 + song.instruments[0].data.size());
  // Unlike the other two formats, a MOD stores lengths big-endian and in 16-bit words: 256 bytes
  // of sample are stored as 0, 128.
  EXPECT_EQ(mod[42] * 256 + mod[43], song.instruments[0].data.size() / 2) << "length in words";

  const std::vector<uint8_t> s3m = writeS3m(song);
  EXPECT_EQ(s3m[28], 0x1A);
  EXPECT_EQ(s3m[29], 16);
  EXPECT_EQ(std::string(s3m.begin() + 44, s3m.begin() + 48), "SCRM");
  const uint32_t orders = le(s3m, 32, 2);
  EXPECT_EQ(orders % 2, 0u) << "an even order count";
  // Three orders and the end marker make four, which is already even.
  EXPECT_EQ(s3m[96 + 3], 255) << "orders end with the end marker";
  // The pointer follows the order list and counts in units of 16 bytes.
  const uint32_t sampleHeader = le(s3m, 96 + orders, 2) * 16;
  EXPECT_EQ(std::string(s3m.begin() + sampleHeader + 76, s3m.begin() + sampleHeader + 80), "SCRS");
  EXPECT_EQ(le(s3m, sampleHeader + 32, 4), 8363u) << "C2Spd";

  const std::vector<uint8_t> xm = writeXm(song);
  EXPECT_EQ(std::string(xm.begin(), xm.begin() + 17), "Extended Module: ");
  EXPECT_EQ(xm[37], 0x1A);
  EXPECT_EQ(le(xm, 58, 2), 0x0104u);
  // The size is counted from this field itself: 20 bytes of fields and a 256-byte order table.
  EXPECT_EQ(le(xm, 60, 4), 276u);
  EXPECT_EQ(le(xm, 64, 2), 3u) << "song length";
  EXPECT_EQ(le(xm, 66, 2), 0u) << "restarts from the top";
  EXPECT_EQ(le(xm, 76, 2), 6u) << "speed";
  EXPECT_EQ(le(xm, 78, 2), 125u) << "tempo";
}

struct BadSong {
  const char* what;
  Fmt format;
  // Changes an otherwise valid song in one respect, so a refusal can be put down to that change.
  std::function<void(Song&)> spoil;
};

TEST(WriterLimits, SongsThatDoNotFitTheirFormatAreRefused) {
  const BadSong cases[] = {
      {"five channels", Fmt::Mod,
       [](Song& s) {
         s.channels = 5;
         // The pattern is rebuilt to match the new channel count; otherwise a mismatch between the
         // two could cause the refusal.
         s.patterns[0] = makePattern(5);
       }},
      {"note above B-3", Fmt::Mod, [](Song& s) { cellAt(s, 0, 0, 0).note = kModHighestNote + 1; }},
      {"note below C-1", Fmt::Mod, [](Song& s) { cellAt(s, 0, 0, 0).note = kModLowestNote - 1; }},
      {"volume and effect in one cell", Fmt::Mod,
       [](Song& s) {
         cellAt(s, 0, 1, 0).volume = 20;
         cellAt(s, 0, 1, 0).effect = Effect::Vibrato;
       }},
      {"sample not at 8363 Hz", Fmt::Mod, [](Song& s) { s.instruments[0].rate = 16000.0; }},
      {"32-row pattern", Fmt::Mod, [](Song& s) { s.patterns[0] = makePattern(4, 32); }},
      {"32-row pattern", Fmt::S3m, [](Song& s) { s.patterns[0] = makePattern(4, 32); }},
      {"order beyond the patterns", Fmt::S3m,
       [](Song& s) {
         // The song has only pattern 0, so 1 is the first number out of range.
         s.order = {0, 1};
       }},
      {"order beyond the patterns", Fmt::Xm, [](Song& s) { s.order = {3}; }},
      {"empty order", Fmt::Xm, [](Song& s) { s.order.clear(); }},
      {"seventeen channels", Fmt::S3m,
       [](Song& s) {
         s.channels = 17;
         s.patterns[0] = makePattern(17);
       }},
  };
  for (const BadSong& c : cases) {
    // Built anew for each case, so one case's damage cannot make the next one pass.
    Song song = oneNoteSong(c.format == Fmt::Mod ? kModRate : 16744.0, kReferenceNote);
    c.spoil(song);
    EXPECT_THROW(write(c.format, song), std::invalid_argument) << nameOf(c.format) << ": " << c.what;
  }
}

TEST(WriterLimits, ModStartTempoNeedsAFreeSlotOnTheFirstRow) {
  Song song = oneNoteSong(kModRate, kReferenceNote);
  song.speed = 3;
  // A MOD header has no field for the speed, so it must be set by an effect in the first row. A
  // cell's volume takes up that same effect slot, and here all four are taken.
  for (int ch = 0; ch < 4; ++ch) cellAt(song, 0, 0, ch).volume = 40;
  EXPECT_THROW(writeMod(song), std::invalid_argument);
  cellAt(song, 0, 0, 3).volume = kNoVolume;
  cellAt(song, 0, 0, 2).volume = kNoVolume;
  EXPECT_NO_THROW(writeMod(song));
}

} // namespace
