// The loading screen (palette file palette 0): title, a dark band for the loading
// lines at (1, 65) .. (197, 89) and a clear strip for "Press any key to continue".
#include <cmath>

#include "art.h"
#include "art_title.h"
#include "palettes.h"

namespace datagen {

Canvas makeLoadingScreen() {
  using namespace pal0;
  Canvas c = makeCanvas(320, 200, 0);
  verticalRamp(c, 0, 0, 319, 199, night + 0, night + 14);
  static const int stars[] = {white, 14, 12, night + 30};
  drawStars(c, 0, 0, 319, 130, 160, 0x10adu, stars, 4);

  // The planet's horizon with a glowing rim.
  for (int y = 100; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      const double dx = x - 160.0, dy = y - 560.0;
      const double d = std::sqrt(dx * dx + dy * dy);
      if (d > 440.0) continue;
      if (d > 437.0) {
        setPixel(c, x, y, glow + 13);
        continue;
      }
      const double t = (440.0 - d) / 80.0;
      setPixel(c, x, y, ditherRamp(planet + 2, planet + 22, 1.0 - t + std::fabs(dx) / 900.0, x, y));
    }
  // Craters on the surface.
  struct Crater {
    double x, y, r;
  };
  static const Crater craters[] = {{40, 150, 9}, {250, 142, 7}, {290, 170, 12}, {200, 188, 6}, {20, 190, 7}};
  for (const Crater& k : craters) {
    fillCircle(c, k.x, k.y, k.r, planet + 4);
    fillCircle(c, k.x + 1, k.y + 1, k.r - 2, planet + 9);
  }

  // Title.
  const TitleStyle style{5, logo + 4, logo + 31, 7, night + 0};
  const int w = titleWidth("ZORBLATT", style.scale);
  drawTitle(c, (320 - w) / 2, 20, "ZORBLATT", style);

  // UFOs over the horizon, in the UFO metal with coloured lights.
  auto ufo = [&](int x, int y, int s, int light) {
    for (int yy = -2 * s; yy <= 2 * s; ++yy)
      for (int xx = -8 * s; xx <= 8 * s; ++xx) {
        const double ex = double(xx) / (8 * s), ey = double(yy) / (2 * s);
        if (ex * ex + ey * ey > 1.0) continue;
        setPixel(c, x + xx, y + yy, ditherRamp(hull + 2, hull + 14, 0.8 - ey * 0.5 - ex * 0.2, xx, yy));
      }
    for (int yy = -4 * s; yy <= 0; ++yy)
      for (int xx = -3 * s; xx <= 3 * s; ++xx) {
        const double ex = double(xx) / (3 * s), ey = double(yy) / (4 * s);
        if (ex * ex + ey * ey > 1.0) continue;
        setPixel(c, x + xx, y + yy - s, ditherRamp(glow + 3, glow + 14, 0.9 + ey * 0.4 - ex * 0.3, xx, yy));
      }
    for (int i = -3; i <= 3; ++i) setPixel(c, x + i * 2 * s, y, light);
  };
  ufo(250, 120, 3, flame + 12);
  ufo(90, 108, 2, flame + 10);
  ufo(180, 150, 1, flame + 12);

  // Keep the text areas plain: the loading lines and the key prompt.
  verticalRamp(c, 0, 62, 232, 96, night + 1, night + 3);
  for (int x = 0; x <= 232; ++x) setPixel(c, x, 62, logo + 14);
  for (int x = 0; x <= 232; ++x) setPixel(c, x, 96, logo + 6);
  for (int y = 62; y <= 96; ++y) setPixel(c, 232, y, logo + 6);
  fillRect(c, 36, 177, 160, 188, night + 1);
  frameRect(c, 35, 176, 161, 189, logo + 8);
  fillRect(c, 266, 10, 292, 21, night + 0);
  return c;
}

} // namespace datagen
