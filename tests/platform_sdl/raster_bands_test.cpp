// The beam model of palette entry 0.
#include "platform/sdl/raster_bands.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::sdl;

// Follows palette entry 0 through a frame as the beam moves down 200 rows. beginRasterFrame sets
// the starting colour, recordRasterChange adds a colour from a given row on, and entryZeroByRow
// expands the list into one colour per row, which firstRowOf then searches. beamRow is the
// separate step that turns elapsed time into a row. Colours are 6-bit, so 63 is full.
constexpr std::uint8_t black[3] = {0, 0, 0};
constexpr std::uint8_t red[3] = {63, 0, 0};
constexpr std::uint8_t blue[3] = {0, 0, 63};

// Returns the first exact match at or after from; 200, one past the last row, means none.
int firstRowOf(const std::uint8_t rows[200][3], const std::uint8_t* rgb, int from = 0) {
  for (int r = from; r < 200; ++r) {
    if (rows[r][0] == rgb[0] && rows[r][1] == rgb[1] && rows[r][2] == rgb[2]) return r;
  }
  return 200;
}

TEST(RasterBands, BeamRowFollowsTheFrame) {
  // Nanoseconds in 1/70 second. The row is elapsed * 200 / period rounded down: period / 4 has
  // lost half a nanosecond, so it gives 49 and not 50. Times before the frame give 0 and late ones
  // stop at 200.
  const std::int64_t period = 14285714;
  EXPECT_EQ(beamRow(0, period), 0);
  EXPECT_EQ(beamRow(-5, period), 0);
  EXPECT_EQ(beamRow(period / 4, period), 49);
  EXPECT_EQ(beamRow(period / 2, period), 100);
  EXPECT_EQ(beamRow(period / 2 - 1, period), 99);
  EXPECT_EQ(beamRow(period - 1, period), 199);
  EXPECT_EQ(beamRow(period, period), 200);
  EXPECT_EQ(beamRow(10 * period, period), 200);
}

// Red from the start of the frame, black again at row 60: a band of 60 rows.
TEST(RasterBands, WorkTimeShowsAsARedBand) {
  RasterBands b{};
  beginRasterFrame(b, black);
  recordRasterChange(b, 0, red);
  recordRasterChange(b, 60, black);
  std::uint8_t rows[200][3];
  entryZeroByRow(b, rows);
  EXPECT_EQ(firstRowOf(rows, red), 0);
  EXPECT_EQ(firstRowOf(rows, black), 60);
  EXPECT_EQ(firstRowOf(rows, red, 60), 200);
}

TEST(RasterBands, NoWritesKeepTheStartColour) {
  RasterBands b{};
  beginRasterFrame(b, blue);
  std::uint8_t rows[200][3];
  entryZeroByRow(b, rows);
  EXPECT_EQ(firstRowOf(rows, blue), 0);
  EXPECT_EQ(firstRowOf(rows, black), 200);
}

TEST(RasterBands, WritesAfterTheFrameShowNowhere) {
  RasterBands b{};
  beginRasterFrame(b, red);
  // Row 200 lies just past the last visible row, 199.
  recordRasterChange(b, 200, black);
  std::uint8_t rows[200][3];
  entryZeroByRow(b, rows);
  EXPECT_EQ(firstRowOf(rows, black), 200);
}

// Black then straight back to red at the same moment: no band at all.
TEST(RasterBands, ImmediateRewriteLeavesNoStripe) {
  RasterBands b{};
  beginRasterFrame(b, red);
  recordRasterChange(b, 30, black);
  recordRasterChange(b, 30, red);
  std::uint8_t rows[200][3];
  entryZeroByRow(b, rows);
  EXPECT_EQ(firstRowOf(rows, black), 200);
}

TEST(RasterBands, AFullListStillEndsInTheLatestColour) {
  RasterBands b{};
  beginRasterFrame(b, black);
  // The colours alternate, beginning with one that differs from the start, so no write is dropped
  // as a repeat and the list really overflows. The blue write after that must still take effect
  // although the count can't grow.
  for (int i = 0; i < 3 * maxRasterChanges; ++i) recordRasterChange(b, i, (i % 2) ? black : red);
  recordRasterChange(b, 150, blue);
  EXPECT_EQ(b.count, maxRasterChanges);
  std::uint8_t rows[200][3];
  entryZeroByRow(b, rows);
  EXPECT_EQ(firstRowOf(rows, blue), 150);
  EXPECT_EQ(firstRowOf(rows, red, 150), 200);
}

TEST(RasterBands, RepeatedSameColourTakesNoSlot) {
  RasterBands b{};
  beginRasterFrame(b, black);
  // A write of the colour already showing is no change, so even a hundred of them leave the list
  // empty.
  for (int i = 0; i < 100; ++i) recordRasterChange(b, i, black);
  EXPECT_EQ(b.count, 0);
}

} // namespace
