/*
 * Paints the editor's panels, labels, tiles and pointer straight into a frame buffer, and matches
 * wanted colours to entries of the palette. chooseMarkColours stores its finds in one shared set
 * that markColours hands out, so it has to run once the palette is loaded and before a mark or
 * heading is drawn. Boxes, tiles and the pointer are clipped pixel by pixel, so their callers may
 * pass positions partly off the picture.
 */
#include "editor/editor_look.h"

#include <cstdio>
#include <cstring>

#include "assets/graphics.h"
#include "presentation/pictures.h"
#include "presentation/text.h"

namespace {

// The main menu's pointer: drawn where marked, its hot spot the top-left pixel.
constexpr const char* pointerRows[5] = {"XXXX.", "XX...", "X.X..", "X..X.", "....X"};
constexpr int pointerColour = 4;

// The one shared set; until chooseMarkColours fills it, each colour in it is 0.
MarkColours& marks() {
  static MarkColours colours{};
  return colours;
}

bool onPicture(int x, int y) { return x >= 0 && x < frameWidth && y >= 0 && y < frameHeight; }

} // namespace

// Compares by the sum of the squared differences in red, green and blue. With 6-bit components the
// brightest value is 63 * 4 = 252, so full white misses 255 by 3 in each, a distance of 27, which
// is still the nearest possible.
std::uint8_t nearestColour(const Palette& palette, int red, int green, int blue) {
  const int scale = palette.eightBit ? 1 : 4; // to 0..255
  long best = -1;
  std::uint8_t bestIndex = 0;
  // Entry 0 is the floor's black and the raster marker's: never a mark.
  for (int i = 1; i < 256; ++i) {
    const int dr = palette.rgb[i * 3] * scale - red, dg = palette.rgb[i * 3 + 1] * scale - green,
              db = palette.rgb[i * 3 + 2] * scale - blue;
    const long d = static_cast<long>(dr) * dr + static_cast<long>(dg) * dg + static_cast<long>(db) * db;
    // A negative best means that nothing has been compared yet. On equal distances the lower index
    // stays.
    if (best < 0 || d < best) {
      best = d;
      bestIndex = static_cast<std::uint8_t>(i);
    }
  }
  return bestIndex;
}

void chooseMarkColours(const Palette& palette) {
  MarkColours& m = marks();
  m.grid = nearestColour(palette, 70, 70, 96);
  m.cursor = nearestColour(palette, 255, 255, 255);
  m.mirror = nearestColour(palette, 150, 150, 190);
  m.shutOff = nearestColour(palette, 230, 40, 40);
  m.boxSpot = nearestColour(palette, 60, 200, 60);
  m.target = nearestColour(palette, 60, 220, 240);
  m.warning = nearestColour(palette, 255, 120, 80);
}

const MarkColours& markColours() { return marks(); }

// Both corners belong to the box; if x1 < x0 or y1 < y0, nothing is drawn.
void fillBox(FrameBuffer& fb, int x0, int y0, int x1, int y1, std::uint8_t colour) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (onPicture(x, y)) fb.pixels[y * frameWidth + x] = colour;
}

void frameBox(FrameBuffer& fb, int x0, int y0, int x1, int y1, std::uint8_t colour) {
  for (int x = x0; x <= x1; ++x) {
    if (onPicture(x, y0)) fb.pixels[y0 * frameWidth + x] = colour;
    if (onPicture(x, y1)) fb.pixels[y1 * frameWidth + x] = colour;
  }
  for (int y = y0; y <= y1; ++y) {
    if (onPicture(x0, y)) fb.pixels[y * frameWidth + x0] = colour;
    if (onPicture(x1, y)) fb.pixels[y * frameWidth + x1] = colour;
  }
}

void drawPanel(FrameBuffer& fb, int x0, int y0, int x1, int y1) {
  fillBox(fb, x0, y0, x1, y1, panelColour);
  frameBox(fb, x0, y0, x1, y1, panelFrameColour);
}

int drawLabel(FrameBuffer& fb, int x, int y, const char* text) {
  drawTextOutlined(fb, x, y, text, plainColour, plainOutline);
  return textWidth(text);
}

int drawOption(FrameBuffer& fb, int x, int y, const char* text, bool lit) {
  drawTextOutlined(fb, x, y, text, lit ? lightColour : plainColour, lit ? lightOutline : plainOutline);
  return textWidth(text);
}

int drawHeading(FrameBuffer& fb, int x, int y, const char* text) {
  drawTextOutlined(fb, x, y, text, markColours().mirror, plainOutline);
  return textWidth(text);
}

// Takes characters off the end until the rest with ".." fits: "ABCDE" is tried as "ABCDE..", then
// "ABCD..", and so on. A text that fits is copied without dots, and out becomes empty when not
// even one character with the dots fits. outBytes must be at least 1.
void fitText(const char* text, int maxWidth, char* out, int outBytes) {
  std::snprintf(out, static_cast<std::size_t>(outBytes), "%s", text);
  if (textWidth(out) <= maxWidth) return;
  for (int n = static_cast<int>(std::strlen(out)); n > 0; --n) {
    out[n] = '\0';
    char shortened[128];
    std::snprintf(shortened, sizeof shortened, "%s..", out);
    if (textWidth(shortened) <= maxWidth) {
      std::snprintf(out, static_cast<std::size_t>(outBytes), "%s", shortened);
      return;
    }
  }
  out[0] = '\0';
}

void drawPointer(FrameBuffer& fb, int x, int y) {
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c)
      if (pointerRows[r][c] == 'X' && onPicture(x + c, y + r))
        fb.pixels[(y + r) * frameWidth + x + c] = pointerColour;
}

void drawTileAt(FrameBuffer& fb, int x, int y, std::uint8_t code) {
  // Tiles lie one after another, 64 bytes each, so code 3 starts at byte 192. Every pixel is
  // copied, colour 0 too, so a tile covers what was under it.
  const std::uint8_t* pixels = pictures().graphics.tiles.pixels + code * 64;
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c)
      if (onPicture(x + c, y + r)) fb.pixels[(y + r) * frameWidth + x + c] = pixels[r * 8 + c];
}
