// The off-screen picture, the palette, and the per-frame presentation step.
#pragma once
#include <cstdint>

struct RoundState;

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

void waitRetrace();
void setPaletteEntry(int index, int red, int green, int blue);
void setPalette(const Palette& palette);

// The per-frame step: raster marker, retrace wait, then a plain or wobbling copy
// of the back buffer to the Screen (wobble and marker state come from the round).
void presentFrame(const FrameBuffer& back, RoundState& round, bool waitForRetrace, bool advanceWobble);
// A plain copy of the whole back buffer to the Screen, with no wait.
void showBackBuffer(const FrameBuffer& back);

// Step n of d of a fade, written for all 256 entries (no wait).
void fadeToWhite(const Palette& palette, int n, int d);
void fadeToBlack(const Palette& palette, int n, int d);
