// The off-screen picture and the palette: the records that loaders fill and
// the presentation shows.
#pragma once
#include <cstdint>

constexpr int frameWidth = 320;
constexpr int frameHeight = 200;
constexpr int frameBytes = frameWidth * frameHeight;

// 320x200 palette indices, row-major: pixel (x, y) is byte y*320 + x.
struct FrameBuffer {
  std::uint8_t pixels[frameBytes];
};

// 256 entries of red, green, blue. The palette file keeps 8-bit components
// (divided by 4 on their way to the DAC); the archive palette is 6-bit.
struct Palette {
  std::uint8_t rgb[768];
  bool eightBit;
};
