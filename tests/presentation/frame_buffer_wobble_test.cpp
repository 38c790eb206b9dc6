// The wobble copy against an independent reckoning of each row's shift.
#include "arena/round_loop.h"
#include "base/round_state.h"
#include "platform/display.h"
#include "platform/headless/headless.h"
#include "presentation/frame_buffer.h"
#include "presentation/wobble.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace {

// The shift written out from the formula, term by term.
std::int32_t expectedShift(int row, int phase) {
  const double pi = 3.141592654;
  // The phase becomes a double before the row is added, so the largest 32-bit phase plus a row
  // cannot overflow.
  const double phi = phase;
  // The factor sin(pi * phi / 700) is 0 at phase 0 and practically 0 at 700, so the effect swings
  // in and out smoothly. The first term moves the whole picture by up to 160 columns, the second
  // bends single rows by up to 10.
  const double s = 160.0 * std::sin(4.0 * pi * phi / 700.0) * std::sin(pi * phi / 700.0) +
                   10.0 * std::sin((row + phi) / 18.7) * std::sin(pi * phi / 700.0);
  // The sum is narrowed to float before it is cut toward zero. Cutting the double directly could
  // differ by one column when the sum lies just below a whole number.
  return static_cast<std::int32_t>(static_cast<float>(s));
}

// Screen column c of a row moved right by n shows back column (c - n) mod 319.
std::uint8_t expectedPixel(const FrameBuffer& back, int row, int column, std::int32_t shift) {
  // The remainder of a negative number is negative in C++, hence the added 319 and the second
  // remainder. Column 2 with shift 5 gives -3, then 316.
  const int source = ((column - shift) % 319 + 319) % 319;
  return back.pixels[row * 320 + source];
}

class Wobble : public ::testing::Test {
protected:
  void SetUp() override {
    headless::reset();
    back = std::make_unique<FrameBuffer>();
    round = std::make_unique<RoundState>();
    // Every pixel of a row distinct, rows distinct from each other.
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x) back->pixels[y * 320 + x] = static_cast<std::uint8_t>((x * 3 + y * 7) % 256);
    // 0xEE marks screen bytes that no copy has touched, which the column 319 checks rely on.
    std::memset(platform::screen(), 0xEE, platform::screenBytes);
    // A running timer is what selects the wobble copy. With 0 the plain copy would be tested
    // instead.
    round->wobbleTimer = 700;
  }
  // Draws one frame at the given phase, without a retrace wait and without advancing the phase.
  void present(int phase) {
    round->wobblePhase = phase;
    presentRoundFrame(*back, *round, false, false);
  }
  std::unique_ptr<FrameBuffer> back;
  std::unique_ptr<RoundState> round;
};

TEST_F(Wobble, ChosenRowsAtChosenPhases) {
  // Past the effect's 700 frames and at the ends of the range the copy must stay a rotation.
  const int phases[] = {1,
                        10,
                        44,
                        87,
                        175,
                        233,
                        350,
                        420,
                        525,
                        612,
                        699,
                        700,
                        701,
                        1234,
                        -1,
                        -350,
                        std::numeric_limits<std::int32_t>::max(),
                        std::numeric_limits<std::int32_t>::min()};
  const int rows[] = {0, 1, 57, 100, 137, 199};
  for (int phase : phases) {
    // The screen is marked anew for each phase, so pixels from the previous one cannot satisfy the
    // checks.
    std::memset(platform::screen(), 0xEE, platform::screenBytes);
    present(phase);
    for (int row : rows) {
      const std::int32_t n = expectedShift(row, phase);
      EXPECT_EQ(static_cast<std::int32_t>(wobbleShift(row, phase)), n) << "row " << row << " phase " << phase;
      for (int c = 0; c < 319; ++c)
        ASSERT_EQ(platform::screen()[row * 320 + c], expectedPixel(*back, row, c, n))
            << "row " << row << " phase " << phase << " column " << c << " shift " << n;
      EXPECT_EQ(platform::screen()[row * 320 + 319], 0xEE) << "column 319 is never written";
    }
  }
}

// The amplitudes of 160 and 10 add up to the upper bound of 170. The lower bound guards against a
// shift that is merely small everywhere: near phase 262 the first term alone reaches about 148.
TEST_F(Wobble, ShiftsStayWithinTheirBoundsOverAWholeEffect) {
  int largest = 0;
  for (int phase = 0; phase <= 700; ++phase)
    for (int row = 0; row < 200; ++row) {
      const std::int32_t n = static_cast<std::int32_t>(wobbleShift(row, phase));
      largest = std::max(largest, std::abs(n));
    }
  EXPECT_LE(largest, 170);
  EXPECT_GE(largest, 150); // the swing really reaches far sideways
}

TEST_F(Wobble, PhaseZeroIsThePlainCopyButColumn319) {
  // Both terms contain a sine that is 0 at phase 0, so every row has shift 0 but still goes
  // through the wobble copy.
  present(0);
  for (int row = 0; row < 200; ++row) {
    EXPECT_EQ(std::memcmp(platform::screen() + row * 320, back->pixels + row * 320, 319), 0) << row;
    EXPECT_EQ(platform::screen()[row * 320 + 319], 0xEE) << row;
  }
}

// Cutting toward zero makes both -0.5 and 0.5 a shift of 0. Rounding down would turn -0.5 into -1
// and move the row.
TEST_F(Wobble, SmallNegativeShiftCopiesUnshifted) {
  // Find rows whose shift lies strictly between -1 and 0, and between 0 and 1.
  int found[2] = {0, 0};
  for (int phase = 1; phase < 700 && (found[0] < 3 || found[1] < 3); ++phase)
    for (int row = 0; row < 200; ++row) {
      const float s = wobbleShift(row, phase);
      const int side = s < 0.0f ? 0 : 1;
      // Takes at most three rows for each sign. Exact zeros are passed over because they say
      // nothing about rounding, and the negated comparison would also pass over a NaN.
      if (!(std::fabs(s) < 1.0f) || s == 0.0f || found[side] >= 3) continue;
      ++found[side];
      std::memset(platform::screen(), 0xEE, platform::screenBytes);
      present(phase);
      EXPECT_EQ(std::memcmp(platform::screen() + row * 320, back->pixels + row * 320, 319), 0)
          << "row " << row << " phase " << phase << " s " << s;
      EXPECT_EQ(platform::screen()[row * 320 + 319], 0xEE);
    }
  // Without these counts the test would succeed even if the search had found no row to compare.
  EXPECT_EQ(found[0], 3);
  EXPECT_EQ(found[1], 3);
}

// The phase goes 5 to 6 on the first frame, then holds: first because advancing is not asked for,
// then because the timer is 0.
TEST_F(Wobble, PhaseAdvancesOnlyWhenAskedAndOnlyWhileWobbling) {
  round->wobblePhase = 5;
  presentRoundFrame(*back, *round, false, true);
  EXPECT_EQ(round->wobblePhase, 6);
  presentRoundFrame(*back, *round, false, false); // a pause frame
  EXPECT_EQ(round->wobblePhase, 6);
  round->wobbleTimer = 0;
  presentRoundFrame(*back, *round, false, true);
  EXPECT_EQ(round->wobblePhase, 6);
  EXPECT_EQ(std::memcmp(platform::screen(), back->pixels, frameBytes), 0); // plain copy, all 320 columns
}

} // namespace
