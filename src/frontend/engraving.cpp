/*
 * Cuts the scoring table's lines into the picture by shifting the palette indexes already there,
 * so the background has to be drawn first and each rule applied once: a repeated call would shift
 * the same pixels again.
 */
#include "frontend/engraving.h"

#include <cstdint>

#include "presentation/frame_buffer.h"

namespace {

// Darker line over a lighter one, as if cut into the table.
void engraveHorizontal(FrameBuffer& fb, int upperY, int lowerY) {
  for (int x = 10; x <= 171; ++x) {
    shadePixel(fb, x, upperY, -2);
    shadePixel(fb, x, lowerY, +2);
  }
}

} // namespace

void shadePixel(FrameBuffer& fb, int x, int y, int delta) {
  if (x < 0 || x >= frameWidth || y < 0 || y >= frameHeight) return;
  std::uint8_t& pixel = fb.pixels[y * frameWidth + x];
  pixel = static_cast<std::uint8_t>(pixel + delta);
}

void engraveScoringRules(FrameBuffer& fb) {
  engraveHorizontal(fb, 17, 19);
  // Closes the header rule's ends on the row between its two lines.
  shadePixel(fb, 10, 18, -2);
  shadePixel(fb, 171, 18, +2);
  for (int y = 22; y <= 70; ++y) {
    shadePixel(fb, 92, y, -2);
    shadePixel(fb, 93, y, +2);
    shadePixel(fb, 131, y, -2);
    shadePixel(fb, 132, y, +2);
  }
}

void engraveHeadRule(FrameBuffer& fb) { engraveHorizontal(fb, 40, 41); }

void engraveFootRule(FrameBuffer& fb) { engraveHorizontal(fb, 71, 72); }
