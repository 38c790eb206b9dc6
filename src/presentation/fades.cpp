// Palette fades: one step of a mix with white or with black, for all 256 entries.
#include "presentation/frame_buffer.h"

void fadeToWhite(const Palette& palette, int n, int d) {
  const int divisor = palette.eightBit ? 4 : 1;
  for (int i = 0; i < 256; ++i) {
    int out[3];
    for (int c = 0; c < 3; ++c) {
      const int v = palette.rgb[i * 3 + c] / divisor;
      out[c] = v + (63 - v) * n / d;
    }
    setPaletteEntry(i, out[0], out[1], out[2]);
  }
}

void fadeToBlack(const Palette& palette, int n, int d) {
  // d is 64 for a 6-bit palette and 256 for an 8-bit one; the component is used undivided.
  for (int i = 0; i < 256; ++i) {
    const std::uint8_t* p = palette.rgb + i * 3;
    setPaletteEntry(i, p[0] * n / d, p[1] * n / d, p[2] * n / d);
  }
}
