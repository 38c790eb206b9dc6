/*
 * Draws into a row-major array of palette indices. The shapes reach the pixels through setPixel,
 * which drops points off the canvas, so callers may pass coordinates beyond the edges. The dither
 * and noise helpers only compute numbers: one from the pixel's position, the other from state the
 * caller owns.
 */
#include "art_canvas.h"

#include <cmath>

namespace datagen {

Canvas makeCanvas(int width, int height, std::uint8_t fill) {
  Canvas c;
  c.width = width;
  c.height = height;
  c.pixels.assign(std::size_t(width) * height, fill);
  return c;
}

void setPixel(Canvas& c, int x, int y, int colour) {
  if (x < 0 || y < 0 || x >= c.width || y >= c.height) return;
  c.pixels[std::size_t(y) * c.width + x] = std::uint8_t(colour);
}

int pixelAt(const Canvas& c, int x, int y) {
  if (x < 0 || y < 0 || x >= c.width || y >= c.height) return 0;
  return c.pixels[std::size_t(y) * c.width + x];
}

void fillRect(Canvas& c, int x0, int y0, int x1, int y1, int colour) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) setPixel(c, x, y, colour);
}

void frameRect(Canvas& c, int x0, int y0, int x1, int y1, int colour) {
  for (int x = x0; x <= x1; ++x) {
    setPixel(c, x, y0, colour);
    setPixel(c, x, y1, colour);
  }
  for (int y = y0; y <= y1; ++y) {
    setPixel(c, x0, y, colour);
    setPixel(c, x1, y, colour);
  }
}

// A negative face leaves the inside as it was. Each ring lies one pixel further in than the last.
void bevelBox(Canvas& c, int x0, int y0, int x1, int y1, int light, int face, int dark, int depth) {
  if (face >= 0) fillRect(c, x0, y0, x1, y1, face);
  for (int d = 0; d < depth; ++d) {
    for (int x = x0 + d; x <= x1 - d; ++x) {
      setPixel(c, x, y0 + d, light);
      setPixel(c, x, y1 - d, dark);
    }
    for (int y = y0 + d; y <= y1 - d; ++y) {
      setPixel(c, x0 + d, y, light);
      setPixel(c, x1 - d, y, dark);
    }
    // The columns were drawn over the rows, so these two corners now hold the wrong side's shade;
    // they become neutral where light meets dark.
    setPixel(c, x1 - d, y0 + d, face >= 0 ? face : light);
    setPixel(c, x0 + d, y1 - d, face >= 0 ? face : dark);
  }
}

int ditherRamp(int lo, int hi, double t, int x, int y) {
  static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  if (t < 0) t = 0;
  if (t > 1) t = 1;
  const double pos = t * (hi - lo);
  const int base = static_cast<int>(pos);
  const double frac = pos - base;
  const double threshold = (bayer[y & 3][x & 3] + 0.5) / 16.0;
  const int colour = lo + base + (frac > threshold ? 1 : 0);
  return colour > hi ? hi : colour;
}

void verticalRamp(Canvas& c, int x0, int y0, int x1, int y1, int lo, int hi) {
  for (int y = y0; y <= y1; ++y) {
    // A ramp one row high would otherwise divide by zero.
    const double t = y1 == y0 ? 0.0 : double(y - y0) / (y1 - y0);
    for (int x = x0; x <= x1; ++x) setPixel(c, x, y, ditherRamp(lo, hi, t, x, y));
  }
}

void fillCircle(Canvas& c, double cx, double cy, double r, int colour) {
  for (int y = int(std::floor(cy - r)); y <= int(std::ceil(cy + r)); ++y)
    for (int x = int(std::floor(cx - r)); x <= int(std::ceil(cx + r)); ++x) {
      // Distance is taken from the pixel's centre, so a circle at (4, 4) with radius 1 fills the
      // four pixels 3..4 by 3..4.
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      if (dx * dx + dy * dy <= r * r) setPixel(c, x, y, colour);
    }
}

void drawArt(Canvas& c, int x, int y, const std::vector<std::string>& rows, std::initializer_list<ArtColour> legend) {
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t i = 0; i < rows[r].size(); ++i)
      for (const ArtColour& a : legend)
        if (a.symbol == rows[r][i]) setPixel(c, x + int(i), y + int(r), a.colour);
}

int noiseNext(Noise& n, int bound) {
  n.state = n.state * 1664525u + 1013904223u;
  // The low bits of such a generator repeat after few steps, so the bottom eight are dropped. The
  // bound must be above zero.
  return int((n.state >> 8) % std::uint32_t(bound));
}

void blit(Canvas& dst, int dx, int dy, const Canvas& src, int sx, int sy, int w, int h, bool copyZero) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int v = pixelAt(src, sx + x, sy + y);
      if (v != 0 || copyZero) setPixel(dst, dx + x, dy + y, v);
    }
}

} // namespace datagen
