// The main menu picture (archive palette). Every panel sits under the place the
// menu draws its labels, fields, buttons, list, arrows and preview.
#include "art.h"
#include "art_title.h"
#include "palettes.h"

namespace datagen {
namespace {

using namespace arc;

void raised(Canvas& c, int x0, int y0, int x1, int y1, int face) {
  bevelBox(c, x0, y0, x1, y1, face + 4, face, face - 4);
}
void sunken(Canvas& c, int x0, int y0, int x1, int y1, int face) {
  bevelBox(c, x0, y0, x1, y1, steel + 2, face, steel + 11);
}

void backdrop(Canvas& c) {
  verticalRamp(c, 0, 0, 319, 199, violet + 1, violet + 9);
  static const int stars[] = {white, 13, violet + 14, 1};
  drawStars(c, 0, 0, 319, 199, 140, 0x5eed1u, stars, 4);
}

void title(Canvas& c) {
  const TitleStyle style{4, gold + 2, gold + 15, outline, violet + 0};
  const int w = titleWidth("ZORBLATT", style.scale);
  drawTitle(c, (320 - w) / 2, 5, "ZORBLATT", style);
}

void optionsPanel(Canvas& c) {
  raised(c, 1, 37, 136, 107, steel + 7);
  bevelBox(c, 2, 38, 135, 106, steel + 11, -1, steel + 3);
  // Player count buttons.
  raised(c, 42, 41, 50, 49, steel + 9);
  raised(c, 51, 41, 58, 49, steel + 9);
  // Name fields, sunk into the panel.
  for (int p = 0; p < 3; ++p) sunken(c, 67, 50 + 9 * p, 129, 58 + 9 * p, steel + 1);
  // Weapons and boxes switches.
  raised(c, 42, 77, 55, 85, steel + 9);
  raised(c, 56, 77, 73, 85, steel + 9);
  raised(c, 32, 86, 45, 94, steel + 9);
  raised(c, 46, 86, 63, 94, steel + 9);
  // Round length field, with room for "MIN".
  sunken(c, 66, 95, 97, 103, steel + 1);
}

void buttons(Canvas& c) {
  bevelBox(c, 124, 148, 181, 172, steel + 3, steel + 5, steel + 12);
  bevelBox(c, 127, 150, 178, 159, red + 6, red + 2, red + 0);
  bevelBox(c, 125, 161, 180, 171, green + 4, green + 1, green + 0);
}

void previewPanel(Canvas& c) {
  raised(c, 199, 37, 316, 196, steel + 7);
  bevelBox(c, 200, 38, 315, 195, steel + 11, -1, steel + 3);
  // Creator name line across the top.
  sunken(c, 202, 44, 312, 52, steel + 1);
  // Miniature frame: 40 x 25 at (203, 56).
  sunken(c, 202, 55, 243, 81, 0);
  // Random and Clear.
  raised(c, 205, 84, 240, 92, steel + 9);
  raised(c, 205, 94, 240, 102, steel + 9);
  // Level list box and its scroll track between the arrows.
  sunken(c, 249, 56, 299, 190, steel + 0);
  sunken(c, 300, 67, 311, 179, steel + 3);
}

void ufoPicture(Canvas& c) {
  raised(c, 1, 110, 121, 196, steel + 5);
  sunken(c, 4, 113, 118, 193, 0);
  verticalRamp(c, 5, 114, 117, 192, violet + 0, violet + 6);
  static const int stars[] = {white, 13, violet + 12};
  drawStars(c, 5, 114, 117, 192, 40, 0xa11u, stars, 3);
  // A planet rising in the corner.
  for (int y = 150; y <= 192; ++y)
    for (int x = 5; x <= 117; ++x) {
      const double dx = x - 100.0, dy = y - 215.0;
      const double d2 = dx * dx + dy * dy;
      if (d2 < 62.0 * 62.0) setPixel(c, x, y, ditherRamp(orange + 1, orange + 8, (x - y + 150) / 120.0 + 0.2, x, y));
    }
  const std::vector<Canvas> ufos = makeUfoSprites();
  drawScaled(c, 12, 122, ufos[3], 3);
  drawScaled(c, 66, 142, ufos[1], 2);
  drawScaled(c, 28, 166, ufos[8], 2);
}

void middlePicture(Canvas& c) {
  raised(c, 139, 37, 196, 145, steel + 5);
  sunken(c, 142, 40, 193, 142, 0);
  verticalRamp(c, 143, 41, 192, 141, violet + 0, violet + 5);
  // A big bomb with a burning fuse.
  fillCircle(c, 167.5, 100.5, 22, grey + 1);
  for (int y = 78; y <= 123; ++y)
    for (int x = 145; x <= 190; ++x) {
      const double dx = x - 167.5, dy = y - 100.5;
      if (dx * dx + dy * dy > 21.5 * 21.5) continue;
      const double lit = 1.0 - ((dx + 8) * (dx + 8) + (dy + 9) * (dy + 9)) / (40.0 * 40.0);
      setPixel(c, x, y, ditherRamp(grey + 0, grey + 10, lit, x, y));
    }
  fillRect(c, 162, 73, 173, 79, grey + 8);
  fillRect(c, 162, 73, 173, 73, grey + 12);
  drawArt(c, 166, 52,
          {
              ".....*.", "...*#*.", "..*##..", "..#*...", ".#.....", ".#.....", "..#....",
              "...#...", "...#...", "..#....", "..#....", "...#...", "...#...", "...#...",
              "...#...", "...#...", "...#...", "...#...", "...#...", "...#...", "...#...",
          },
          {{'#', brown + 10}, {'*', fire + 6}});
  fillCircle(c, 172.5, 53.5, 2.5, fire + 4);
  setPixel(c, 172, 53, fire + 7);
}

// A little radar screen under the buttons, with a blip for each player.
void radar(Canvas& c) {
  raised(c, 124, 175, 196, 196, steel + 5);
  sunken(c, 126, 177, 194, 194, 0);
  for (int y = 178; y <= 193; ++y)
    for (int x = 127; x <= 193; ++x) {
      const bool grid = (x - 127) % 8 == 0 || (y - 178) % 5 == 0;
      setPixel(c, x, y, grid ? green + 1 : ((x + y) % 2 ? 0 : grey + 1));
    }
  for (int x = 127; x <= 193; ++x) setPixel(c, x, 186, green + 3);
  static const int blips[3][3] = {{140, 182, 36}, {165, 189, 100}, {183, 180, 146}};
  for (const auto& b : blips) {
    fillRect(c, b[0], b[1], b[0] + 1, b[1] + 1, b[2]);
    setPixel(c, b[0], b[1], b[2] + 4);
  }
}

} // namespace

Canvas makeMenuScreen() {
  Canvas c = makeCanvas(320, 200, 0);
  backdrop(c);
  title(c);
  optionsPanel(c);
  middlePicture(c);
  buttons(c);
  previewPanel(c);
  ufoPicture(c);
  radar(c);
  return c;
}

} // namespace datagen
