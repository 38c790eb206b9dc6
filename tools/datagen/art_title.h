// Large lettering for the pictures: the font's glyphs blown up into bevelled blocks.
#pragma once
#include <string>

#include "art_canvas.h"

namespace datagen {

struct BigTextStyle {
  int scale;     // pixels per glyph pixel
  int lo, hi;    // vertical ramp over the letter height, light (top) to dark or the reverse
  int outline;   // colour around the letters (-1: none)
  int shadow;    // drop shadow two pixels down-right (-1: none)
  int highlight; // top-left edge of each block (-1: none)
};

int bigTextWidth(const std::string& text, int scale);
void drawBigText(Canvas& c, int x, int y, const std::string& text, const BigTextStyle& style);
// A scaled copy of a sprite-sized canvas (colour 0 transparent).
void drawScaled(Canvas& c, int x, int y, const Canvas& src, int scale);
// A scattering of stars over a rectangle, avoiding nothing.
void drawStars(Canvas& c, int x0, int y0, int x1, int y1, int count, std::uint32_t seed, const int* colours,
               int colourCount);

} // namespace datagen

namespace datagen {

// Bold seven-row display letters for the titles, shaded like polished metal:
// light falling to a dark band at mid-height, then a reflected glow below it.
// lo..hi is a ramp from dark (lo) to light (hi).
struct TitleStyle {
  int scale;
  int lo, hi;
  int outline;
  int shadow;
};
int titleWidth(const std::string& text, int scale);
void drawTitle(Canvas& c, int x, int y, const std::string& text, const TitleStyle& style);

} // namespace datagen
