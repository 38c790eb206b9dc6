// Palette writes, the retrace wait and the per-frame presentation step.
#include "presentation/frame_buffer.h"

#include "platform/display.h"
#include "presentation/wobble.h"

#include <cstring>

void waitRetrace() { platform::waitVerticalRetrace(); }

void setPaletteEntry(int index, int red, int green, int blue) {
  platform::writeDac(static_cast<std::uint8_t>(index), static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                     static_cast<std::uint8_t>(blue));
}

void setPalette(const Palette& palette) {
  const int divisor = palette.eightBit ? 4 : 1;
  for (int i = 0; i < 256; ++i) {
    const std::uint8_t* c = palette.rgb + i * 3;
    setPaletteEntry(i, c[0] / divisor, c[1] / divisor, c[2] / divisor);
  }
}

void presentFrame(const FrameBuffer& back, bool marker, bool wobbling, std::int32_t wobblePhase, bool waitForRetrace) {
  // The raster marker: background black while waiting, red while the next frame is built.
  if (marker) setPaletteEntry(0, 0, 0, 0);
  if (waitForRetrace) waitRetrace();
  if (marker) setPaletteEntry(0, 63, 0, 0);

  if (!wobbling) {
    std::memcpy(platform::screen(), back.pixels, frameBytes);
    return;
  }
  wobbleCopy(back.pixels, platform::screen(), wobblePhase);
}

void showBackBuffer(const FrameBuffer& back) { std::memcpy(platform::screen(), back.pixels, frameBytes); }
