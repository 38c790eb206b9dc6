// The presentation step: raster marker around the retrace wait, plain copies.
#include "arena/round_loop.h"
#include "base/round_state.h"
#include "platform/display.h"
#include "platform/headless/headless.h"
#include "presentation/frame_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// One mode of presentation and the DAC writes it must cause, in order. A write lists the retrace
// count at that moment, the palette entry, then red, green and blue. So {1, 0, 63, 0, 0} is entry
// 0 turning full red after one retrace has passed.
struct MarkerCase {
  const char* what;
  bool showRedThing;
  bool waitForRetrace;
  std::vector<headless::DacWrite> writes;
  std::uint64_t retraces;
};

const MarkerCase markerCases[] = {
    {"marker, waiting", true, true, {{0, 0, 0, 0, 0}, {1, 0, 63, 0, 0}}, 1},
    // With hurry, black and straight back to red, no wait between.
    {"marker, hurry", true, false, {{0, 0, 0, 0, 0}, {0, 0, 63, 0, 0}}, 0},
    {"no marker, waiting", false, true, {}, 1},
    {"no marker, hurry", false, false, {}, 0},
};

class RasterMarker : public ::testing::TestWithParam<MarkerCase> {};

// The retrace stamp on each write proves the order: black is written before the wait and red after
// it, which the final colour alone could not show.
TEST_P(RasterMarker, EntryZeroAroundTheWait) {
  const MarkerCase& c = GetParam();
  headless::reset();
  headless::setDacWriteLogging(true);
  auto back = std::make_unique<FrameBuffer>();
  auto round = std::make_unique<RoundState>();
  round->setup.showRedThing = c.showRedThing;
  // The hurry setting and the wait argument are kept opposite, so the two never contradict each
  // other.
  round->setup.hurry = !c.waitForRetrace;
  presentRoundFrame(*back, *round, c.waitForRetrace, true);
  const auto& log = headless::dacWriteLog();
  // The length must match before the loop, which indexes both lists by the log's size.
  ASSERT_EQ(log.size(), c.writes.size()) << c.what;
  for (std::size_t i = 0; i < log.size(); ++i) {
    EXPECT_EQ(log[i].retrace, c.writes[i].retrace) << c.what << ", write " << i;
    EXPECT_EQ(log[i].index, c.writes[i].index) << c.what;
    EXPECT_EQ(log[i].red, c.writes[i].red) << c.what;
    EXPECT_EQ(log[i].green, 0) << c.what;
    EXPECT_EQ(log[i].blue, 0) << c.what;
  }
  EXPECT_EQ(headless::retraceCount(), c.retraces) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Modes, RasterMarker, ::testing::ValuesIn(markerCases));

TEST(PresentFrame, PlainCopyAfterTheWait) {
  headless::reset();
  auto back = std::make_unique<FrameBuffer>();
  auto round = std::make_unique<RoundState>();
  // The pattern changes from byte to byte, so a copy shifted by a few bytes would not compare
  // equal.
  for (int i = 0; i < frameBytes; ++i) back->pixels[i] = static_cast<std::uint8_t>(i * 13 + 5);
  presentRoundFrame(*back, *round, true, true);
  EXPECT_EQ(std::memcmp(platform::screen(), back->pixels, frameBytes), 0);
  // One retrace interval of the headless clock is 14 ms, so exactly one wait has happened.
  EXPECT_EQ(headless::nowMs(), 14u);
  // Advancing was asked for, but no wobble is running, so the phase stays put.
  EXPECT_EQ(round->wobblePhase, 0);
}

TEST(ShowBackBuffer, CopiesWithoutWaiting) {
  headless::reset();
  auto back = std::make_unique<FrameBuffer>();
  std::memset(back->pixels, 7, frameBytes);
  // A different last byte exposes a copy that stops one short.
  back->pixels[frameBytes - 1] = 9;
  showBackBuffer(*back);
  EXPECT_EQ(std::memcmp(platform::screen(), back->pixels, frameBytes), 0);
  EXPECT_EQ(headless::retraceCount(), 0u);
}

// The second call starts right on a boundary and must still wait a whole interval: 14 ms, then 28.
TEST(WaitRetrace, ReturnsAtTheNextBoundaryEachTime) {
  headless::reset();
  waitRetrace();
  waitRetrace();
  EXPECT_EQ(headless::retraceCount(), 2u);
  EXPECT_EQ(headless::nowMs(), 28u);
}

} // namespace
