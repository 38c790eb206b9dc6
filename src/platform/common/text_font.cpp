#include "platform/common/text_font.h"

#include "platform/common/cp437.h"
#include "platform/common/gzip_file.h"

#include <cstring>
#include <vector>

namespace platform {
namespace {

constexpr const char* fontPath = "/usr/share/consolefonts/default8x16.psf.gz";
constexpr int glyphHeight = 16;
constexpr std::size_t maxFontBytes = 1 << 20; // a PSF1 font is a few kilobytes

struct ConsoleFont {
  bool loaded = false;
  bool failed = false;
  std::uint8_t glyphs[256][glyphHeight] = {}; // indexed by code page 437 code
};

ConsoleFont& font() {
  static ConsoleFont f;
  return f;
}

std::uint16_t readLe16(const std::vector<std::uint8_t>& data, std::size_t at) {
  return static_cast<std::uint16_t>(data[at] | (data[at + 1] << 8));
}

// For each glyph the code points it shows, from the table after the glyphs:
// 16-bit values per glyph ending in FFFF; FFFE starts combining sequences,
// which a single code page character never needs.
std::vector<int> glyphOfCodePoint(const std::vector<std::uint8_t>& data, std::size_t tableAt, int glyphCount) {
  std::vector<int> glyphOf(0x10000, -1);
  std::size_t at = tableAt;
  for (int glyph = 0; glyph < glyphCount && at + 1 < data.size(); ++glyph) {
    bool inSequences = false;
    while (at + 1 < data.size()) {
      const std::uint16_t value = readLe16(data, at);
      at += 2;
      if (value == 0xFFFF) break;
      if (value == 0xFFFE) inSequences = true;
      if (!inSequences && glyphOf[value] < 0) glyphOf[value] = glyph;
    }
  }
  return glyphOf;
}

bool parsePsf1(const std::vector<std::uint8_t>& data, ConsoleFont& f, std::string& why) {
  if (data.size() < 4 || data[0] != 0x36 || data[1] != 0x04) {
    why = "not a PSF1 font";
    return false;
  }
  const int mode = data[2];
  const int height = data[3];
  if (height != glyphHeight) {
    why = "glyphs are not 16 lines high";
    return false;
  }
  const int glyphCount = (mode & 0x01) ? 512 : 256;
  const std::size_t glyphBytes = static_cast<std::size_t>(glyphCount) * glyphHeight;
  if (data.size() < 4 + glyphBytes) {
    why = "file is shorter than its glyphs";
    return false;
  }
  std::vector<int> glyphOf;
  if (mode & 0x02) glyphOf = glyphOfCodePoint(data, 4 + glyphBytes, glyphCount);
  for (int code = 0; code < 256; ++code) {
    int glyph = code; // a font without a table is in code page order
    if (!glyphOf.empty()) {
      glyph = glyphOf[cp437ToUnicode(static_cast<std::uint8_t>(code))];
      if (glyph < 0) glyph = glyphOf['?'] >= 0 ? glyphOf['?'] : 0;
    }
    std::memcpy(f.glyphs[code], &data[4 + static_cast<std::size_t>(glyph) * glyphHeight], glyphHeight);
  }
  // The text mode shows character 0 as a blank cell.
  std::memset(f.glyphs[0], 0, glyphHeight);
  return true;
}

constexpr std::uint8_t colours[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

struct CursorLines {
  int first;
  int last; // first > last: no cursor
};

// Shapes given for an 8-line cell (start and end below 8, as programs set them
// for the colour text mode) are moved into the 16-line cell as the VGA BIOS's
// cursor emulation does: a thin cursor near the bottom becomes the underline one
// line above the cell's foot (0607h shows as lines 13 and 14, the VGA's own
// default cursor), one from the top becomes a block down to the foot, one from
// the middle the lower half; a cursor within the top four lines stays as given.
CursorLines cursorLines(std::uint16_t shape) {
  if (shape & 0x2000) return {1, 0};
  int start = (shape >> 8) & 0x1F;
  int end = shape & 0x1F;
  if (start < 8 && end < 8 && start <= end && end > 3) {
    if (start + 2 >= end) {
      start = glyphHeight - 2 - (end - start);
      end = glyphHeight - 2;
    } else if (start <= 2) {
      end = glyphHeight - 1;
    } else {
      start = glyphHeight / 2;
      end = glyphHeight - 1;
    }
  }
  if (end >= glyphHeight) end = glyphHeight - 1;
  return {start, end};
}

void drawCell(const ConsoleFont& f, std::uint8_t character, std::uint8_t attribute, int column, int row,
              std::uint8_t* rgb) {
  const std::uint8_t* fg = colours[attribute & 0x0F];
  const std::uint8_t* bg = colours[attribute >> 4];
  for (int line = 0; line < glyphHeight; ++line) {
    const std::uint8_t bits = f.glyphs[character][line];
    std::uint8_t* p = rgb + ((row * glyphHeight + line) * textPixelWidth + column * 8) * 3;
    for (int x = 0; x < 8; ++x, p += 3) {
      const std::uint8_t* c = (bits & (0x80 >> x)) ? fg : bg;
      p[0] = c[0];
      p[1] = c[1];
      p[2] = c[2];
    }
  }
}

void drawCursor(std::uint8_t attribute, CursorLines lines, int column, int row, std::uint8_t* rgb) {
  const std::uint8_t* fg = colours[attribute & 0x0F];
  for (int line = lines.first; line <= lines.last; ++line) {
    std::uint8_t* p = rgb + ((row * glyphHeight + line) * textPixelWidth + column * 8) * 3;
    for (int x = 0; x < 8; ++x, p += 3) {
      p[0] = fg[0];
      p[1] = fg[1];
      p[2] = fg[2];
    }
  }
}

} // namespace

bool loadConsoleFontData(const std::uint8_t* data, std::size_t size, const char* name, std::string& error) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  ConsoleFont parsed;
  std::string why;
  if (!parsePsf1(bytes, parsed, why)) {
    error = std::string("the console font ") + name + " is unusable: " + why;
    return false;
  }
  parsed.loaded = true;
  font() = parsed;
  return true;
}

bool loadConsoleFontFile(const char* path, std::string& error) {
  std::vector<std::uint8_t> data;
  if (!readGzipFile(path, maxFontBytes, data)) {
    error = std::string("cannot read the console font ") + path;
    return false;
  }
  return loadConsoleFontData(data.data(), data.size(), path, error);
}

bool loadConsoleFont(std::string& error) {
  ConsoleFont& f = font();
  if (f.loaded) return true;
  if (loadConsoleFontFile(fontPath, error)) return true;
  error += " (it comes with the Debian package console-data)";
  f.failed = true;
  return false;
}

namespace {

ConsoleFont& loadedFont() {
  ConsoleFont& f = font();
  if (!f.loaded && !f.failed) {
    std::string ignored;
    loadConsoleFont(ignored); // without the font the cells show as blank colour blocks
  }
  return f;
}

void drawCursorIfThere(const std::uint8_t* cells, std::uint16_t cursorShape, int cursorColumn, int cursorRow,
                       bool blinkOn, int column, int row, std::uint8_t* rgb) {
  if (!blinkOn || cursorColumn != column || cursorRow != row) return;
  const CursorLines lines = cursorLines(cursorShape);
  if (lines.first > lines.last) return;
  drawCursor(cells[(row * 80 + column) * 2 + 1], lines, column, row, rgb);
}

} // namespace

void renderTextCells(const std::uint8_t* cells, std::uint16_t cursorShape, int cursorColumn, int cursorRow,
                     bool blinkOn, std::uint8_t* rgb) {
  ConsoleFont& f = loadedFont();
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) {
      const std::uint8_t* cell = cells + (row * 80 + column) * 2;
      drawCell(f, cell[0], cell[1], column, row, rgb);
    }
  }
  if (cursorColumn < 0 || cursorColumn >= 80 || cursorRow < 0 || cursorRow >= 25) return;
  drawCursorIfThere(cells, cursorShape, cursorColumn, cursorRow, blinkOn, cursorColumn, cursorRow, rgb);
}

void renderTextCell(const std::uint8_t* cells, int column, int row, std::uint16_t cursorShape, int cursorColumn,
                    int cursorRow, bool blinkOn, std::uint8_t* rgb) {
  if (column < 0 || column >= 80 || row < 0 || row >= 25) return;
  const std::uint8_t* cell = cells + (row * 80 + column) * 2;
  drawCell(loadedFont(), cell[0], cell[1], column, row, rgb);
  drawCursorIfThere(cells, cursorShape, cursorColumn, cursorRow, blinkOn, column, row, rgb);
}

} // namespace platform
