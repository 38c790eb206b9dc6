/*
 * Turns the changes of one colour during a frame into a colour per picture row: starting a frame
 * empties the list, recording appends real changes, and a replay from the top fills the rows.
 */
#include "platform/sdl/raster_bands.h"

#include <cstring>

namespace platform::sdl {

int beamRow(std::int64_t elapsedNs, std::int64_t periodNs) {
  if (elapsedNs <= 0 || periodNs <= 0) return 0;
  if (elapsedNs >= periodNs) return 200;
  // Half of a 14285714 ns period gives row 100.
  return static_cast<int>(elapsedNs * 200 / periodNs);
}

void beginRasterFrame(RasterBands& bands, const std::uint8_t* entryZeroRgb) {
  std::memcpy(bands.startRgb, entryZeroRgb, 3);
  bands.count = 0;
}

void recordRasterChange(RasterBands& bands, int row, const std::uint8_t* rgb) {
  const std::uint8_t* current = bands.count > 0 ? bands.changes[bands.count - 1].rgb : bands.startRgb;
  if (std::memcmp(current, rgb, 3) == 0) return;
  if (row < 0) row = 0;
  if (row > 200) row = 200;
  int slot = bands.count;
  if (slot == maxRasterChanges) {
    slot = maxRasterChanges - 1;
  } else {
    ++bands.count;
  }
  bands.changes[slot].row = row;
  std::memcpy(bands.changes[slot].rgb, rgb, 3);
}

void entryZeroByRow(const RasterBands& bands, std::uint8_t rows[200][3]) {
  const std::uint8_t* colour = bands.startRgb;
  // This index never goes back, so changes must be stored in rising row order; of several on one
  // row the last wins.
  int next = 0;
  for (int row = 0; row < 200; ++row) {
    while (next < bands.count && bands.changes[next].row <= row) colour = bands.changes[next++].rgb;
    std::memcpy(rows[row], colour, 3);
  }
}

} // namespace platform::sdl
