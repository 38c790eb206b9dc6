#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "base/float_math.h"

namespace {

std::uint32_t bitsOf(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

float floatOf(std::uint32_t u) {
  float f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}

// The library's double result rounded once to float: what ours must give to the bit.
float librarySine(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
float libraryCosine(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }
float libraryArcTangent(float x) { return static_cast<float>(std::atan(static_cast<double>(x))); }

// Every 1021st bit pattern of both signs: about 4.2 million floats from the
// smallest subnormal to the largest finite, through every binade, so both
// reductions (short, and the exact one for large arguments) and all three
// arc tangent ranges are covered densely.
TEST(FloatMath, EqualsTheLibraryRoundedOnceOnADenseTableOfEveryBinade) {
  int wrongSine = 0, wrongCosine = 0, wrongArcTangent = 0;
  float firstWrong = 0.0f;
  for (std::uint64_t pattern = 0; pattern < 0x100000000ull; pattern += 1021) {
    const float x = floatOf(static_cast<std::uint32_t>(pattern));
    if (std::isnan(x)) continue;
    const bool sineOk = bitsOf(sineOf(x)) == bitsOf(librarySine(x));
    const bool cosineOk = bitsOf(cosineOf(x)) == bitsOf(libraryCosine(x));
    const bool arcTangentOk = bitsOf(arcTangentOf(x)) == bitsOf(libraryArcTangent(x));
    if ((!sineOk || !cosineOk || !arcTangentOk) && wrongSine + wrongCosine + wrongArcTangent == 0) firstWrong = x;
    wrongSine += !sineOk;
    wrongCosine += !cosineOk;
    wrongArcTangent += !arcTangentOk;
  }
  EXPECT_EQ(wrongSine, 0);
  EXPECT_EQ(wrongCosine, 0);
  EXPECT_EQ(wrongArcTangent, 0);
  EXPECT_EQ(firstWrong, 0.0f) << std::hexfloat << "first differing argument " << firstWrong;
}

// The arguments the rules use: frame / period for every frame of a 20-minute
// round and every period 10..40 (drunk steering), and a dense sample of the
// ricochet's ratios of speeds.
TEST(FloatMath, EqualsTheLibraryOnEveryArgumentOfTheRules) {
  int wrong = 0;
  for (int period = 10; period <= 40; ++period) {
    for (int frame = 0; frame < 70 * 60 * 20; ++frame) {
      const float x = static_cast<float>(frame) / static_cast<float>(period);
      wrong += bitsOf(sineOf(x)) != bitsOf(librarySine(x));
      wrong += bitsOf(cosineOf(x)) != bitsOf(libraryCosine(x));
    }
  }
  for (std::uint32_t pattern = 0; pattern <= bitsOf(64.0f); pattern += 257) {
    const float x = floatOf(pattern);
    wrong += bitsOf(arcTangentOf(x)) != bitsOf(libraryArcTangent(x));
  }
  EXPECT_EQ(wrong, 0);
}

// Around multiples of pi/2, on both sides of the change to the exact
// reduction, and up to the largest float (the last bits of 2/pi).
TEST(FloatMath, ReducesArgumentsNearQuarterTurnsAndHugeOnesExactly) {
  const float inf = std::numeric_limits<float>::infinity();
  const float cases[] = {1.5707963f, 3.14159274f, 4.71238899f, 6.28318548f,         524287.97f,
                         524288.0f,  1647099.25f, 8388607.5f,  16777216.0f,         1.0e10f,
                         1.0e20f,    1.0e30f,     3.0e38f,     floatOf(0x7f7fffff), 1.0e5f * 3.14159274f};
  for (float magnitude : cases) {
    for (float x : {magnitude, -magnitude, std::nextafter(magnitude, 0.0f), std::nextafter(magnitude, inf)}) {
      EXPECT_EQ(bitsOf(sineOf(x)), bitsOf(librarySine(x))) << std::hexfloat << x;
      EXPECT_EQ(bitsOf(cosineOf(x)), bitsOf(libraryCosine(x))) << std::hexfloat << x;
    }
  }
}

TEST(FloatMath, SpecialValuesAndSigns) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (float x : {nan, inf, -inf}) {
    EXPECT_TRUE(std::isnan(sineOf(x))) << x;
    EXPECT_TRUE(std::isnan(cosineOf(x))) << x;
  }
  EXPECT_TRUE(std::isnan(arcTangentOf(nan)));
  EXPECT_EQ(arcTangentOf(inf), static_cast<float>(M_PI_2));
  EXPECT_EQ(arcTangentOf(-inf), -static_cast<float>(M_PI_2));
  EXPECT_EQ(bitsOf(sineOf(-0.0f)), bitsOf(-0.0f));
  EXPECT_EQ(bitsOf(arcTangentOf(-0.0f)), bitsOf(-0.0f));
  EXPECT_EQ(cosineOf(-0.0f), 1.0f);
  const float tiny = floatOf(1); // the smallest subnormal
  EXPECT_EQ(sineOf(tiny), tiny);
  EXPECT_EQ(arcTangentOf(-tiny), -tiny);
  // Odd and even, to the bit, in both reductions.
  for (float x : {0.3f, 2.5f, 100.0f, 7.0e5f, 3.0e9f}) {
    EXPECT_EQ(bitsOf(sineOf(-x)), bitsOf(-sineOf(x))) << x;
    EXPECT_EQ(bitsOf(cosineOf(-x)), bitsOf(cosineOf(x))) << x;
    EXPECT_EQ(bitsOf(arcTangentOf(-x)), bitsOf(-arcTangentOf(x))) << x;
  }
}

} // namespace
