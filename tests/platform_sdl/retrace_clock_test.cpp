// The 70 Hz grid of the retrace wait.
#include "platform/sdl/retrace_clock.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::sdl;

// Checks the timing grid behind the retrace wait, in nanoseconds from an arbitrary start.
// boundaryTime and boundaryIndexAt convert between boundary numbers and times, and
// nextRetraceIndex picks the boundary a wait should return for. The caller has to store that index
// in lastIndex before the next wait, as the last test does.
constexpr std::int64_t start = 5'000'000'000;

TEST(RetraceClock, BoundariesDoNotDrift) {
  const RetraceClock c = startRetraceClock(start);
  EXPECT_EQ(boundaryTime(c, 0), start);
  EXPECT_EQ(boundaryTime(c, 70), start + nanosPerSecond);
  EXPECT_EQ(boundaryTime(c, 4200), start + 60 * nanosPerSecond);
  EXPECT_EQ(boundaryTime(c, 70 * 3600), start + 3600 * nanosPerSecond);
  for (std::int64_t k = 0; k < 1000; ++k) {
    const std::int64_t step = boundaryTime(c, k + 1) - boundaryTime(c, k);
    // 1/70 second is 14285714.29 ns, so steps differ by one. Adding a fixed 14285714 would lose 20
    // ns each second.
    ASSERT_TRUE(step == 14285714 || step == 14285715) << k;
  }
}

TEST(RetraceClock, IndexAtTime) {
  const RetraceClock c = startRetraceClock(start);
  EXPECT_EQ(boundaryIndexAt(c, start - 1), 0);
  EXPECT_EQ(boundaryIndexAt(c, start), 0);
  for (std::int64_t k = 1; k < 500; ++k) {
    ASSERT_EQ(boundaryIndexAt(c, boundaryTime(c, k)), k);
    ASSERT_EQ(boundaryIndexAt(c, boundaryTime(c, k) - 1), k - 1);
  }
}

// A wait starting nowOffset after the boundary last returned for, and the index it should return.
struct WaitCase {
  const char* what;
  std::int64_t lastIndex;
  std::int64_t nowOffset; // from boundary `lastIndex`
  std::int64_t expected;
};

// Rounded down, so a real step can be one nanosecond longer; the on-the-boundary case adds 1 for
// that.
constexpr std::int64_t frame = nanosPerSecond / refreshRate;

// At 1.5 frames past boundary 10, boundary 11 was missed by half a frame and is still returned. At
// 2.5 frames boundary 12 has passed too, so both are dropped and the wait aims for 13.
const WaitCase waitCases[] = {
    {"right after a return: the next boundary", 10, 1, 11},
    {"just before the next boundary", 10, frame - 1, 11},
    {"on the next boundary: it is the one", 10, frame + 1, 11},
    {"half a frame late: returns at once for the missed boundary", 10, frame + frame / 2, 11},
    {"more than a frame late: the next boundary to come", 10, 2 * frame + frame / 2, 13},
    {"far behind: no burst of returns", 10, 300 * frame + frame / 2, 311},
    {"first wait after the start", 0, 0, 1},
};

TEST(RetraceClock, NextWait) {
  for (const WaitCase& w : waitCases) {
    SCOPED_TRACE(w.what);
    RetraceClock c = startRetraceClock(start);
    c.lastIndex = w.lastIndex;
    const std::int64_t now = boundaryTime(c, w.lastIndex) + w.nowOffset;
    const std::int64_t next = nextRetraceIndex(c, now);
    EXPECT_EQ(next, w.expected);
    EXPECT_GT(next, w.lastIndex); // never the same boundary twice
  }
}

// A program that always takes 1.2 frames still gets one return per boundary
// period at most, and falls behind only by whole skipped boundaries.
TEST(RetraceClock, SlowFramesNeverReturnTwiceInOnePeriod) {
  RetraceClock c = startRetraceClock(start);
  std::int64_t now = start;
  // Below any index, so the first return passes the check.
  std::int64_t lastPeriod = -1;
  for (int i = 0; i < 200; ++i) {
    const std::int64_t index = nextRetraceIndex(c, now);
    // A missed boundary returns at once, a coming one at its own time.
    const std::int64_t returnAt = std::max(now, boundaryTime(c, index));
    const std::int64_t period = boundaryIndexAt(c, returnAt);
    ASSERT_GT(period, lastPeriod);
    lastPeriod = period;
    c.lastIndex = index;
    now = returnAt + frame * 6 / 5;
  }
}

} // namespace
