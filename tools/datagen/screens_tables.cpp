// The end-of-match picture (palette file palette 1) and the scoring table picture
// (palette file palette 2).
#include <cmath>

#include "art.h"
#include "art_title.h"
#include "palettes.h"

namespace datagen {
namespace {

// A saucer of width 16*s drawn in a 16-colour ramp that runs light (lo) to dark (lo + 15).
void rampSaucer(Canvas& c, int cx, int cy, int s, int lo, int domeLo, bool lightLow) {
  auto tone = [&](int base, double lit) {
    const double t = lightLow ? 1.0 - lit : lit;
    return ditherRamp(base, base + 15, t, 0, 0);
  };
  for (int yy = -4 * s; yy <= 0; ++yy)
    for (int xx = -3 * s; xx <= 3 * s; ++xx) {
      const double ex = double(xx) / (3 * s), ey = double(yy) / (4 * s);
      if (ex * ex + ey * ey > 1.0) continue;
      setPixel(c, cx + xx, cy + yy - s, tone(domeLo, 0.9 + ey * 0.5 - ex * 0.4));
    }
  for (int yy = -2 * s; yy <= 2 * s; ++yy)
    for (int xx = -8 * s; xx <= 8 * s; ++xx) {
      const double ex = double(xx) / (8 * s), ey = double(yy) / (2 * s);
      if (ex * ex + ey * ey > 1.0) continue;
      setPixel(c, cx + xx, cy + yy, tone(lo, 0.85 - ey * 0.45 - ex * 0.35));
    }
  for (int i = -3; i <= 3; ++i) fillRect(c, cx + i * 2 * s, cy, cx + i * 2 * s + s / 2, cy + s / 2, lo);
}

void podium(Canvas& c, int x0, int x1, int top, int bottom, int face, int number) {
  using namespace pal1;
  bevelBox(c, x0, top, x1, bottom, stone + 26, face, stone + 4, 2);
  verticalRamp(c, x0 + 2, top + 2, x1 - 2, bottom - 2, face - 8, face + 2);
  for (int x = x0 + 2; x <= x1 - 2; ++x) setPixel(c, x, top + 2, face + 6);
  const BigTextStyle style{3, gold + 14, gold + 5, 16, -1, gold + 15};
  const std::string digit(1, char('0' + number));
  drawBigText(c, (x0 + x1) / 2 - 7, top + 6, digit, style);
}

} // namespace

Canvas makeEndOfMatchScreen() {
  using namespace pal1;
  Canvas c = makeCanvas(320, 200, 0);
  // Black sky, so the blacked-out third place of a two-player match blends in.
  static const int stars[] = {15, 14, 12, sky + 30};
  drawStars(c, 0, 0, 319, 120, 140, 0xf1a1u, stars, 4);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 320; ++x)
      if (pixelAt(c, x, y) == 0 && (x * 7 + y * 13) % 5 < 2 + (40 - y) / 14) setPixel(c, x, y, sky + 1 + (40 - y) / 8);
  verticalRamp(c, 0, 150, 319, 199, sky + 0, sky + 10);
  const TitleStyle style{2, gold + 1, gold + 15, 16, sky + 2};
  const int w = titleWidth("FINAL STANDINGS", style.scale);
  drawTitle(c, (320 - w) / 2, 8, "FINAL STANDINGS", style);

  // Third place: everything of it inside x 206..313, y 67..112, on plain black.
  fillRect(c, 206, 67, 313, 112, 0);
  rampSaucer(c, 259, 98, 4, third, third, true);
  // Second place, left; first place, centre and highest.
  rampSaucer(c, 58, 84, 5, second, second, true);
  rampSaucer(c, 158, 64, 5, first, first, true);
  // Rays behind the winner.
  for (int a = 0; a < 24; ++a) {
    const double ang = a * 3.14159265358979 / 12;
    for (int r = 56; r < 66; ++r) {
      const int x = 160 + int(r * std::cos(ang)), y = 58 + int(r * 0.55 * std::sin(ang));
      if (y > 30 && y < 92 && (x < 206 || y < 67)) setPixel(c, x, y, gold + 4 + (66 - r) / 2);
    }
  }

  podium(c, 110, 204, 92, 166, stone + 18, 1);
  podium(c, 10, 106, 112, 166, stone + 14, 2);
  podium(c, 211, 311, 122, 166, stone + 12, 3);
  // The name and total plaques.
  for (int i = 0; i < 3; ++i) {
    const int x0 = 14 + 101 * i;
    bevelBox(c, x0, 169, x0 + 92, 196, stone + 20, stone + 6, stone + 1);
    bevelBox(c, x0 + 2, 171, x0 + 90, 194, stone + 2, stone + 5, stone + 12);
  }
  return c;
}

Canvas makeScoringScreen() {
  using namespace pal2;
  Canvas c = makeCanvas(320, 200, 0);
  verticalRamp(c, 0, 0, 319, 199, backdrop + 2, backdrop + 18);
  static const int stars[] = {15, 14, backdrop + 28};
  drawStars(c, 0, 0, 319, 199, 120, 0x5c0eu, stars, 3);

  // The panel: a slab of the panel ramp with a slight grain that stays within
  // two steps of its face colour, so the engraved rules (+/- 2) stay on the ramp.
  const int face = panel + 14;
  bevelBox(c, 4, 2, 177, 125, panel + 22, face, panel + 5, 2);
  Noise n{0x7ab1eu};
  for (int y = 4; y <= 123; ++y)
    for (int x = 6; x <= 175; ++x) {
      const int r = noiseNext(n, 8);
      setPixel(c, x, y, r == 0 ? face - 1 : r == 1 ? face + 1 : face);
    }

  // Right side: a bomb chasing a saucer.
  for (int y = 20; y <= 110; ++y)
    for (int x = 195; x <= 300; ++x) {
      const double dx = x - 250.0, dy = y - 70.0;
      if (dx * dx + dy * dy > 38.0 * 38.0) continue;
      const double lit = 1.0 - ((dx + 14) * (dx + 14) + (dy + 16) * (dy + 16)) / (70.0 * 70.0);
      setPixel(c, x, y, ditherRamp(bomb + 0, bomb + 14, lit, x, y));
    }
  fillRect(c, 241, 26, 259, 35, bomb + 8);
  fillRect(c, 241, 26, 259, 27, bomb + 13);
  for (int i = 0; i < 14; ++i) {
    setPixel(c, 252 + i / 2, 25 - i, 112 + 4);
    setPixel(c, 253 + i / 2, 25 - i, 112 + 6);
  }
  fillCircle(c, 260, 10, 4, 112 + 10);
  fillCircle(c, 260, 10, 2, 112 + 14);
  rampSaucer(c, 245, 160, 4, hull, hull, false);

  // The three players' saucers under the panel.
  for (int i = 0; i < 3; ++i) {
    const int colour = 148 + 4 * i;
    for (int yy = -4; yy <= 4; ++yy)
      for (int xx = -18; xx <= 18; ++xx) {
        const double ex = xx / 18.0, ey = yy / 4.0;
        if (ex * ex + ey * ey <= 1.0)
          setPixel(c, 40 + 52 * i + xx, 160 + yy, yy < -1 ? colour + 2 : yy > 1 ? colour - 2 : colour);
      }
    for (int yy = -7; yy <= 0; ++yy)
      for (int xx = -7; xx <= 7; ++xx)
        if (xx * xx / 49.0 + yy * yy / 49.0 <= 1.0)
          setPixel(c, 40 + 52 * i + xx, 154 + yy, hull + 9 + (xx < 0 && yy < -3 ? 5 : 0));
    for (int k = -3; k <= 3; ++k) setPixel(c, 40 + 52 * i + 5 * k, 160, 15);
  }
  return c;
}

} // namespace datagen
