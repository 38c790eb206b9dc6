// Drawing helpers for the generated pictures: an indexed-colour canvas, bevels,
// dithered ramps, pixel art given as text, and a fixed-seed noise source.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace datagen {

struct Canvas {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

Canvas makeCanvas(int width, int height, std::uint8_t fill = 0);
void setPixel(Canvas& c, int x, int y, int colour);                   // clipped
int pixelAt(const Canvas& c, int x, int y);                           // 0 outside
void fillRect(Canvas& c, int x0, int y0, int x1, int y1, int colour); // inclusive
void frameRect(Canvas& c, int x0, int y0, int x1, int y1, int colour);
// A raised (light top-left, dark bottom-right) or sunken box, edges `depth` wide.
void bevelBox(Canvas& c, int x0, int y0, int x1, int y1, int light, int face, int dark, int depth = 1);
// Ordered-dither mix of colours lo..hi (consecutive palette entries) by t in 0..1.
int ditherRamp(int lo, int hi, double t, int x, int y);
// Vertical ramp over colours lo..hi from y0 (lo) to y1 (hi).
void verticalRamp(Canvas& c, int x0, int y0, int x1, int y1, int lo, int hi);
void fillCircle(Canvas& c, double cx, double cy, double r, int colour);

// Pixel art: each character of the rows is looked up in legend ("<char><colour>"
// pairs); characters not in the legend (such as '.') are left alone.
struct ArtColour {
  char symbol;
  int colour;
};
void drawArt(Canvas& c, int x, int y, const std::vector<std::string>& rows, std::initializer_list<ArtColour> legend);

// A small fixed-seed generator, so every run draws the same noise.
struct Noise {
  std::uint32_t state;
};
int noiseNext(Noise& n, int bound); // 0 .. bound-1

// Copies a w x h block of src at (sx, sy) to dst at (dx, dy); colour 0 kept only if copyZero.
void blit(Canvas& dst, int dx, int dy, const Canvas& src, int sx, int sy, int w, int h, bool copyZero);

} // namespace datagen
