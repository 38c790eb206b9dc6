// The beam of the emulated display: changes of palette entry 0 during a frame
// show on the rows the beam had not yet drawn, so a program that turns the
// background red while it works sees a band as tall as its share of the frame.
#pragma once
#include <cstdint>

namespace platform::sdl {

constexpr int maxRasterChanges = 32;

struct RasterChange {
  int row;             // first picture row that shows the new colour (200 = none)
  std::uint8_t rgb[3]; // 6-bit components
};

struct RasterBands {
  std::uint8_t startRgb[3]; // entry 0 when the frame began
  RasterChange changes[maxRasterChanges];
  int count;
};

// The beam's row after `elapsedNs` of a frame of `periodNs`: 0..200.
int beamRow(std::int64_t elapsedNs, std::int64_t periodNs);

void beginRasterFrame(RasterBands& bands, const std::uint8_t* entryZeroRgb);

// A write of entry 0 while the beam is at `row`. A full list keeps its last
// slot for the latest colour, so the end of the frame is always right.
void recordRasterChange(RasterBands& bands, int row, const std::uint8_t* rgb);

// Entry 0 as each of the 200 rows shows it (6-bit components).
void entryZeroByRow(const RasterBands& bands, std::uint8_t rows[200][3]);

} // namespace platform::sdl
