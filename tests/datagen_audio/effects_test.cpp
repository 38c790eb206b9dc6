/*
 * Generates the sound effects and checks them as raw unsigned 8-bit samples, where 128 is silence.
 * The parameterised tests share one generated folder, made before the first of them and dropped
 * after the last, and look at one file each. The EffectSet tests take the effects as a group: the
 * file names, the differences between effects and the direction of their pitch. Most of these call
 * the renderer by index and touch no files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "audio_files.h"
#include "datagen.h"
#include "effects.h"

namespace {

using audio_test::readAll;
using audio_test::ScratchDir;

struct EffectCase {
  const char* file;
  double maxSeconds;
};

// Every effect the game loads, with the longest it may last.
const EffectCase kCases[] = {
    {"seina.snd", 1.5},  {"explode.snd", 1.5}, {"box.snd", 1.5},     {"torm.snd", 1.5},     {"shoot.snd", 1.5},
    {"shoot2.snd", 1.5}, {"stealth.snd", 1.5}, {"hit.snd", 1.5},     {"teleport.snd", 1.5}, {"drunk.snd", 1.5},
    {"speed.snd", 1.5},  {"rotate1.snd", 1.5}, {"rotate2.snd", 1.5}, {"scroll.snd", 1.5},   {"ricochet.snd", 1.5},
    {"tick.snd", 1.5},   {"buzzer.snd", 1.5},  {"bigexp.snd", 2.6},
};

class EffectFiles : public ::testing::TestWithParam<EffectCase> {
protected:
  // Runs once for the whole suite, since writing every effect again for each parameter would
  // repeat the same work. Tests only read from this folder.
  static void SetUpTestSuite() {
    dir_ = std::make_unique<ScratchDir>("effects");
    datagen::writeSounds(dir_->path.string());
  }
  static void TearDownTestSuite() { dir_.reset(); }
  static std::vector<uint8_t> bytesOf(const char* file) { return readAll(dir_->path / "SOUNDS" / file); }
  static std::unique_ptr<ScratchDir> dir_;
};
// A static member that is not inline needs this definition outside the class, or the program does
// not link.
std::unique_ptr<ScratchDir> EffectFiles::dir_;

TEST_P(EffectFiles, IsAShortCleanUnsignedSound) {
  const std::vector<uint8_t> s = bytesOf(GetParam().file);
  ASSERT_FALSE(s.empty());
  const double seconds = static_cast<double>(s.size()) / datagen::kEffectRate;
  EXPECT_GE(seconds, 0.05);
  EXPECT_LE(seconds, GetParam().maxSeconds);

  // Starts and ends at rest, so neither the start nor a cut-off clicks.
  EXPECT_NEAR(s.front(), 128, 1);
  EXPECT_NEAR(s.back(), 128, 1);
  // Both ends ramp: within the fade the level stays under a straight line
  // from silence (1.5 ms in, 8 ms out).
  const int in = datagen::kEffectRate * 3 / 2000;
  const int out = datagen::kEffectRate * 8 / 1000;
  // The allowance grows from 1 at the first sample to about 64 half way; the extra 1 leaves room
  // for rounding.
  for (int i = 0; i < in; ++i) {
    EXPECT_LE(std::abs(s[i] - 128), 1 + 127 * i / in) << "sample " << i;
  }
  // Walks backwards from the last sample, so i = 0 is the very end.
  for (int i = 0; i < out; ++i) {
    EXPECT_LE(std::abs(s[s.size() - 1 - i] - 128), 1 + 127 * i / out) << "sample from the end " << i;
  }

  int peak = 0;
  int clipped = 0;
  double sum = 0.0;
  for (uint8_t v : s) {
    peak = std::max(peak, std::abs(static_cast<int>(v) - 128));
    clipped += (v == 0 || v == 255) ? 1 : 0;
    sum += v;
  }
  EXPECT_GE(peak, 60) << "too quiet to hear in a round";
  // Samples at 0 and 255 lie 128 and 127 from silence, so this bound already excludes them; the
  // clipped count adds how many there were.
  EXPECT_LE(peak, 126);
  EXPECT_EQ(clipped, 0);
  EXPECT_NEAR(sum / static_cast<double>(s.size()), 128.0, 3.0) << "offset from silence";
}

TEST_P(EffectFiles, IsTheSameEveryRun) {
  const ScratchDir again("effects_again");
  // A second run in the same process, into another folder, so state left behind by the first run
  // would show as a difference.
  datagen::writeSounds(again.path.string());
  EXPECT_EQ(bytesOf(GetParam().file), readAll(again.path / "SOUNDS" / GetParam().file));
}

INSTANTIATE_TEST_SUITE_P(AllEighteen, EffectFiles, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<EffectCase>& info) {
                           std::string name = info.param.file;
                           // Drops the extension because a dot is not allowed in a test name:
                           // "shoot2.snd" becomes "shoot2".
                           return name.substr(0, name.find('.'));
                         });

TEST(EffectSet, WritesExactlyTheEighteenLowerCaseFiles) {
  const ScratchDir dir("effect_set");
  datagen::writeSounds(dir.path.string());
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path / "SOUNDS")) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no fixed order, so both lists are sorted. Comparing whole lists
  // catches missing files, extra files and names in another case.
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected;
  for (const EffectCase& c : kCases) expected.push_back(c.file);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
}

TEST(EffectSet, EffectsDifferFromEachOther) {
  // A recipe table shifted by one would still give eighteen valid files.
  std::vector<std::vector<uint8_t>> all;
  for (int i = 0; i < datagen::kEffectCount; ++i) all.push_back(datagen::renderEffect(i));
  for (int a = 0; a < datagen::kEffectCount; ++a) {
    for (int b = a + 1; b < datagen::kEffectCount; ++b) {
      EXPECT_NE(all[a], all[b]) << a << " and " << b;
    }
  }
}

// Sign changes around 128, ignoring the last bit or so of quantisation.
int crossings(const std::vector<uint8_t>& s, size_t from, size_t to) {
  int n = 0;
  int last = 0;
  for (size_t i = from; i < to; ++i) {
    const int v = static_cast<int>(s[i]) - 128;
    // Values from 127 to 129 count as neither side, and the last clear sign is kept across them:
    // 130, 128, 126 is one crossing, while 130, 128, 130 is none.
    const int sign = v >= 2 ? 1 : (v <= -2 ? -1 : 0);
    if (sign != 0 && last != 0 && sign != last) ++n;
    if (sign != 0) last = sign;
  }
  return n;
}

TEST(EffectSet, SweepsGoTheWayTheirEventsDo) {
  struct Sweep {
    int effect;
    const char* what;
    bool rising;
  };
  const Sweep sweeps[] = {
      {4, "shot falls", false},
      {5, "second shot falls", false},
      {8, "teleport rises", true},
      {10, "speed revs up", true},
      {11, "turn rises", true},
      {12, "turn back falls", false},
      {14, "ricochet whines down", false},
      {6, "stealth sinks", false},
  };
  for (const Sweep& w : sweeps) {
    const std::vector<uint8_t> s = datagen::renderEffect(w.effect);
    // Both windows are one eighth long, so their crossing counts compare directly as pitch. With
    // 8000 samples they are 1000 to 1999 and 5000 to 5999.
    const size_t e = s.size() / 8;
    // The second eighth against the sixth: clear of the attack and of the fade.
    const int early = crossings(s, e, 2 * e);
    const int late = crossings(s, 5 * e, 6 * e);
    if (w.rising) {
      EXPECT_LT(early, late) << w.what;
    } else {
      EXPECT_GT(early, late) << w.what;
    }
  }
}

TEST(EffectSet, RejectsAnIndexOutsideTheSet) {
  // The nearest invalid index on each side of the valid range.
  EXPECT_THROW(datagen::renderEffect(-1), std::out_of_range);
  EXPECT_THROW(datagen::renderEffect(datagen::kEffectCount), std::out_of_range);
}

} // namespace
