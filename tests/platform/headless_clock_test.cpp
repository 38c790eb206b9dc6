// The virtual clock: retrace waits to the next 1/70 s boundary, delays by their length.
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/headless/headless.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

class HeadlessClock : public ::testing::Test {
protected:
  void SetUp() override { headless::reset(); }
};

TEST_F(HeadlessClock, SixtySecondsIn4200Retraces) {
  for (int i = 0; i < 4200; ++i) platform::waitVerticalRetrace();
  EXPECT_EQ(platform::millisecondsSinceStart(), 60000u);
  EXPECT_EQ(headless::retraceCount(), 4200u);
}

struct RetraceCase {
  std::uint32_t delayFirst;
  int waits;
  std::uint32_t expectedMs;
};

TEST_F(HeadlessClock, WaitsEndOnTheNextBoundaryNeverTwiceInOnePeriod) {
  // Boundaries fall at k * 1000/70 ms: 14.29, 28.57, 42.86 ...
  const RetraceCase cases[] = {
      {0, 1, 14},     // from a boundary, a full period
      {0, 2, 28},     // a wait made right on a boundary waits for the next one
      {1, 1, 14},     // mid-period: the same boundary as from 0
      {14, 1, 14},    // 14 ms is still before the first boundary
      {15, 1, 28},    // just past it: the second
      {1000, 1, 1014} // 1000 ms is exactly 70 periods: the 71st boundary
  };
  for (const RetraceCase& c : cases) {
    headless::reset();
    platform::delay(c.delayFirst);
    EXPECT_EQ(platform::millisecondsSinceStart(), c.delayFirst);
    for (int i = 0; i < c.waits; ++i) platform::waitVerticalRetrace();
    EXPECT_EQ(platform::millisecondsSinceStart(), c.expectedMs) << "delay " << c.delayFirst << ", waits " << c.waits;
  }
}

TEST_F(HeadlessClock, DelaysAddUpExactly) {
  for (int i = 0; i < 1000; ++i) platform::delay(7);
  EXPECT_EQ(headless::nowMs(), 7000u);
  // The periods stay on their grid after odd delays: 7000 ms = 490 periods.
  platform::waitVerticalRetrace();
  EXPECT_EQ(headless::nowMs(), 7014u);
  EXPECT_EQ(headless::retraceCount(), 1u);
}

TEST_F(HeadlessClock, TimeCapThrows) {
  headless::setVirtualTimeLimitMs(100);
  int waits = 0;
  EXPECT_THROW(
      for (;;) {
        platform::waitVerticalRetrace();
        ++waits;
      },
      headless::ScriptExhausted);
  EXPECT_EQ(waits, 7); // 7 periods are 100 ms; the 8th passes the cap
  EXPECT_LE(headless::nowMs(), 100u);
}

// Paced, the virtual clock never passes the wall clock; unpaced, it is free.
// Only bounds that no load can break are looked at: a loaded machine may take
// longer, never less, and a minute's delay is instant unpaced.
TEST_F(HeadlessClock, PacedTimeNeverRunsAheadOfRealTime) {
  using Clock = std::chrono::steady_clock;
  const auto elapsedMs = [](Clock::time_point since) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count();
  };
  platform::delay(5000); // unpaced: five virtual seconds, no real ones
  headless::setRealTimePacing(true);
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < 7; ++i) platform::waitVerticalRetrace(); // 100 ms
  platform::delay(20);
  EXPECT_GE(elapsedMs(start), 120);
  EXPECT_EQ(headless::nowMs(), 5120u);

  headless::setRealTimePacing(false);
  const Clock::time_point free = Clock::now();
  platform::delay(60000);
  EXPECT_LT(elapsedMs(free), 60000);
}

} // namespace
