// Palette writes and fade steps for both palette scales.
#include "platform/display.h"
#include "platform/headless/headless.h"
#include "presentation/frame_buffer.h"

#include <gtest/gtest.h>

namespace {

// Components tried on entry i: entry i has (value, value, value).
constexpr int probe[] = {0, 3, 4, 10, 32, 63, 100, 255};
// There are 8 components and 256 entries, so each component lands on 32 entries spread over the
// whole palette.
constexpr int probes = sizeof probe / sizeof probe[0];

// Builds a grey palette in either scale. With red, green and blue equal, one expected number per
// entry covers all three channels.
Palette probePalette(bool eightBit) {
  Palette p{};
  p.eightBit = eightBit;
  for (int i = 0; i < 256; ++i) {
    int v = probe[i % probes];
    if (!eightBit) v &= 63; // a 6-bit palette holds 0..63
    p.rgb[i * 3] = p.rgb[i * 3 + 1] = p.rgb[i * 3 + 2] = static_cast<std::uint8_t>(v);
  }
  return p;
}

// One fade step of n parts in d. The expected numbers are DAC components in 0..63 for both palette
// scales.
struct FadeCase {
  const char* what;
  bool white;
  bool eightBit;
  int n, d;
  int expected[probes]; // for the components of `probe` (6-bit palettes use them & 63)
};

// White adds the share of the way to 63, rounded down: 10 at 16 of 32 gives 10 + 53 / 2 = 36. An
// 8-bit component is cut to 6 bits first, so 63 at 33 of 64 is 15 + 24 = 39. For black with 8
// bits, the ratio itself carries the division by four: 64 of 256 is the full picture, and 255
// becomes 63.
const FadeCase fadeCases[] = {
    // 6-bit palette: 100 -> 36 and 255 -> 63 after masking to 0..63.
    {"white 6-bit, n = 0", true, false, 0, 32, {0, 3, 4, 10, 32, 63, 36, 63}},
    {"white 6-bit, n = d", true, false, 32, 32, {63, 63, 63, 63, 63, 63, 63, 63}},
    {"white 6-bit, half", true, false, 16, 32, {31, 33, 33, 36, 47, 63, 49, 63}},
    {"white 6-bit, 4 of 64", true, false, 4, 64, {3, 6, 7, 13, 33, 63, 37, 63}},
    {"white 8-bit, n = 0", true, true, 0, 64, {0, 0, 1, 2, 8, 15, 25, 63}},
    {"white 8-bit, n = d", true, true, 64, 64, {63, 63, 63, 63, 63, 63, 63, 63}},
    {"white 8-bit, 1 of 64", true, true, 1, 64, {0, 0, 1, 2, 8, 15, 25, 63}},
    {"white 8-bit, 33 of 64", true, true, 33, 64, {32, 32, 32, 33, 36, 39, 44, 63}},
    {"black 6-bit, n = 0", false, false, 0, 64, {0, 0, 0, 0, 0, 0, 0, 0}},
    {"black 6-bit, n = d", false, false, 64, 64, {0, 3, 4, 10, 32, 63, 36, 63}},
    {"black 6-bit, half", false, false, 32, 64, {0, 1, 2, 5, 16, 31, 18, 31}},
    {"black 8-bit, n = 0", false, true, 0, 256, {0, 0, 0, 0, 0, 0, 0, 0}},
    {"black 8-bit, 64 of 256", false, true, 64, 256, {0, 0, 1, 2, 8, 15, 25, 63}},
    {"black 8-bit, 1 of 256", false, true, 1, 256, {0, 0, 0, 0, 0, 0, 0, 0}},
    {"black 8-bit, 32 of 256", false, true, 32, 256, {0, 0, 0, 1, 4, 7, 12, 31}},
};

class FadeSteps : public ::testing::TestWithParam<FadeCase> {
protected:
  // The reset comes before logging is turned on, so the log and the retrace count belong to one
  // case alone.
  void SetUp() override { headless::reset(); }
};

TEST_P(FadeSteps, EveryEntryMixed) {
  const FadeCase& c = GetParam();
  const Palette p = probePalette(c.eightBit);
  headless::setDacWriteLogging(true);
  if (c.white)
    fadeToWhite(p, c.n, c.d);
  else
    fadeToBlack(p, c.n, c.d);
  const auto& log = headless::dacWriteLog();
  // This has to stop the test on failure, because the loop below indexes the log up to 255.
  ASSERT_EQ(log.size(), 256u);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(log[i].index, i); // entries 0..255 in order
    const int want = c.expected[i % probes];
    EXPECT_EQ(log[i].red, want) << c.what << ", entry " << i;
    EXPECT_EQ(log[i].green, want) << c.what << ", entry " << i;
    EXPECT_EQ(log[i].blue, want) << c.what << ", entry " << i;
  }
  EXPECT_EQ(headless::retraceCount(), 0u); // a step does not wait
}

INSTANTIATE_TEST_SUITE_P(Mixes, FadeSteps, ::testing::ValuesIn(fadeCases));

// The division rounds down: 3 becomes 0 and 253 becomes 63.
TEST(SetPalette, EightBitComponentsAreDividedByFour) {
  headless::reset();
  Palette p{};
  p.eightBit = true;
  const int in[] = {255, 3, 4, 0, 128, 253};
  const int out[] = {63, 0, 1, 0, 32, 63};
  for (int i = 0; i < 6; ++i) p.rgb[i] = static_cast<std::uint8_t>(in[i]);
  setPalette(p);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(platform::dac()[i], out[i]) << in[i];

  // The same palette object is reused as 6-bit: all 768 components must now arrive undivided, and
  // i % 64 keeps them within 0..63.
  p.eightBit = false;
  for (int i = 0; i < 768; ++i) p.rgb[i] = static_cast<std::uint8_t>(i % 64);
  setPalette(p);
  for (int i = 0; i < 768; ++i) ASSERT_EQ(platform::dac()[i], i % 64) << i;
}

// Entry 200 starts at byte 200 * 3 = 600. Byte 599, the last of entry 199, must keep the 0 left by
// the reset.
TEST(SetPaletteEntry, WritesOneEntry) {
  headless::reset();
  setPaletteEntry(200, 1, 2, 3);
  EXPECT_EQ(platform::dac()[600], 1);
  EXPECT_EQ(platform::dac()[601], 2);
  EXPECT_EQ(platform::dac()[602], 3);
  EXPECT_EQ(platform::dac()[599], 0);
}

} // namespace
