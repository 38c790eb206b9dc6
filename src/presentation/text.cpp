// Plain, outlined and embossed bitmap text (pixel values are offsets from the caller's colour).
#include "presentation/text.h"

#include <cstdio>
#include <cstring>

#include "presentation/frame_buffer.h"
#include "presentation/pictures.h"
#include "presentation/text_glyphs.h"

namespace {

// Decimal form: at most 11 characters plus the terminator.
struct NumberText {
  char text[12];
};

NumberText decimal(std::int32_t value) {
  NumberText n{};
  std::snprintf(n.text, sizeof n.text, "%d", static_cast<int>(value));
  return n;
}

// Clips each pixel by itself, so a glyph may hang over any edge of the frame. The colour is kept
// to its low 8 bits: 254 + 3 ends up as 1.
void plot(FrameBuffer& fb, int x, int y, int colour) {
  if (x < 0 || x >= frameWidth || y < 0 || y >= frameHeight) return;
  fb.pixels[y * frameWidth + x] = std::uint8_t(colour);
}

// A glyph byte of 0 leaves the frame as it is, and 1 gives the caller's colour itself. Higher
// values go up from there, so 3 with colour 40 plots 42.
void drawGlyph(FrameBuffer& fb, int x, int y, const Glyph& g, int height, int colour) {
  for (int r = 0; r < height; ++r)
    for (int i = 0; i < g.width; ++i) {
      const int v = g.pixels[r * g.width + i];
      if (v != 0) plot(fb, x + i, y + r, colour + v - 1);
    }
}

// One blank column follows each glyph. An empty glyph still moves the pen by 1.
int advanceOf(const Glyph& g) { return g.width + 1; }

} // namespace

// Returns the number of characters, not pixels; textWidth gives the pixels. The cast to an
// unsigned byte keeps codes above 127 in 128..255 as glyph indexes. With an empty font nothing is
// plotted, but the characters are still counted.
int drawText(FrameBuffer& fb, int x, int y, const char* text, int colour) {
  const Font& font = pictures().font;
  int a = 0;
  int count = 0;
  for (const char* p = text; *p; ++p, ++count) {
    const Glyph g = glyphOf(font, std::uint8_t(*p));
    drawGlyph(fb, x + a, y, g, font.height, colour);
    a += advanceOf(g);
  }
  return count;
}

int drawNumber(FrameBuffer& fb, int x, int y, std::int32_t value, int colour) {
  return drawText(fb, x, y, decimal(value).text, colour);
}

int drawNumber2(FrameBuffer& fb, int x, int y, std::int32_t value, int colour) {
  NumberText n = decimal(value);
  if (value >= 0 && value <= 9) {
    // Pads a single digit to two: "7" becomes "07" and 0 becomes "00". The digit has to be copied
    // to place 1 before place 0 is overwritten. Negative values and those from 10 up stay as they
    // are.
    n.text[1] = n.text[0];
    n.text[0] = '0';
    n.text[2] = 0;
  }
  return drawText(fb, x, y, n.text, colour);
}

int drawTextOutlined(FrameBuffer& fb, int x, int y, const char* text, int colour, int outlineColour) {
  const Font& font = pictures().font;
  static const int around[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
  int a = 0;
  int count = 0;
  for (const char* p = text; *p; ++p, ++count) {
    const Glyph g = glyphOf(font, std::uint8_t(*p));
    // Four copies shifted by one pixel form the outline, and the glyph itself then covers their
    // middle. The left outline falls in the blank column that advanceOf leaves, so it never eats
    // into the glyph before.
    for (const auto& d : around) drawGlyph(fb, x + a + d[0], y + d[1], g, font.height, outlineColour);
    drawGlyph(fb, x + a, y, g, font.height, colour);
    a += advanceOf(g);
  }
  return count;
}

int drawNumberOutlined(FrameBuffer& fb, int x, int y, std::int32_t value, int colour, int outlineColour) {
  return drawTextOutlined(fb, x, y, decimal(value).text, colour, outlineColour);
}

namespace {

constexpr int canvasRows = 10;
constexpr int canvasColumns = 320;
// Stands for the caller's plain colour in a canvas cell. A step must therefore not be 100 or -100,
// must fit a signed byte, and leaves its cells undrawn when it is 0.
constexpr int marker = 100;

struct EmbossCanvas {
  std::int8_t cell[canvasRows][canvasColumns];
};

// Cells beyond the canvas are dropped rather than wrapped into the next row.
void put(EmbossCanvas& canvas, int row, int column, int value) {
  if (row < 0 || row >= canvasRows || column < 0 || column >= canvasColumns) return;
  canvas.cell[row][column] = std::int8_t(value);
}

// Glyph rows from canvasRows down only touch cells below the canvas, which are
// cut; taller fonts are embossed as far as the canvas reaches.
template <typename Visit>
void forEachSetPixel(const Font& font, const char* text, Visit visit) {
  const int rows = font.height < canvasRows ? font.height : canvasRows;
  int a = 0;
  for (const char* p = text; *p; ++p) {
    const Glyph g = glyphOf(font, std::uint8_t(*p));
    for (int r = 0; r < rows; ++r)
      for (int i = 0; i < g.width; ++i)
        if (g.pixels[r * g.width + i] != 0) visit(r, a + i);
    // A pixel in column p marks cells up to p + 2, so a glyph of width w reaches column w + 1.
    // Starting the next one at w + 3 keeps a blank column between their edges.
    a += g.width + 3;
  }
}

} // namespace

// Builds the text in a canvas in three passes, each overwriting the one before: corners, edges,
// then faces. With step 2 a lone pixel gives the rows 2 2 100, 2 100 -2 and 100 -2 -2. The canvas
// is static, so it has to be cleared at each call.
void drawTextEmbossed(FrameBuffer& fb, int x, int y, const char* text, int colour, int step) {
  const Font& font = pictures().font;
  static EmbossCanvas canvas;
  std::memset(&canvas, 0, sizeof canvas);
  forEachSetPixel(font, text, [&](int r, int p) {
    put(canvas, r, p + 2, marker);
    put(canvas, r + 2, p, marker);
  });
  forEachSetPixel(font, text, [&](int r, int p) {
    put(canvas, r, p, step);
    put(canvas, r, p + 1, step);
    put(canvas, r + 1, p, step);
    put(canvas, r + 1, p + 2, -step);
    put(canvas, r + 2, p + 1, -step);
    put(canvas, r + 2, p + 2, -step);
  });
  // Faces go in last, or the edges of neighbouring pixels would cover them.
  forEachSetPixel(font, text, [&](int r, int p) { put(canvas, r + 1, p + 1, marker); });
  for (int j = 0; j < canvasRows; ++j)
    for (int k = 0; k < canvasColumns; ++k) {
      const int w = canvas.cell[j][k];
      if (w == 0) continue;
      // Faces sit one cell right of and below their glyph pixel, and the -1 brings them back to
      // where drawText would plot them. Step cells are subtracted: with step 2 the upper left edge
      // is colour - 2 and the lower right one colour + 2.
      plot(fb, x - 1 + k, y - 1 + j, w == marker ? colour : colour - w);
    }
}

void drawNumberEmbossed(FrameBuffer& fb, int x, int y, std::int32_t value, int colour, int step) {
  drawTextEmbossed(fb, x, y, decimal(value).text, colour, step);
}

// Sums the advances of drawText, with the blank column after the last glyph: widths 5 and 6 give
// 13. Embossed text advances by two more per glyph and so runs wider than this.
int textWidth(const char* text) {
  const Font& font = pictures().font;
  int width = 0;
  for (const char* p = text; *p; ++p) width += advanceOf(glyphOf(font, std::uint8_t(*p)));
  return width;
}

int numberWidth(std::int32_t value) { return textWidth(decimal(value).text); }

bool fontHasGlyph(std::uint8_t code) { return glyphOf(pictures().font, code).width > 0; }
