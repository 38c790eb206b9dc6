// The console font and the drawing of text cells.
#include "platform/common/text_font.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using platform::renderTextCells;
using platform::textPixelHeight;
using platform::textPixelWidth;

// The 16 text-mode colours, 0xRRGGBB.
constexpr unsigned textColours[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                      0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

struct TextPicture {
  std::vector<std::uint8_t> cells = std::vector<std::uint8_t>(4000, 0);
  std::vector<std::uint8_t> rgb = std::vector<std::uint8_t>(textPixelWidth * textPixelHeight * 3, 0);

  void put(int column, int row, std::uint8_t character, std::uint8_t attribute) {
    cells[(row * 80 + column) * 2] = character;
    cells[(row * 80 + column) * 2 + 1] = attribute;
  }
  void render(std::uint16_t shape = 0x2000, int cursorColumn = 0, int cursorRow = 0, bool blinkOn = true) {
    renderTextCells(cells.data(), shape, cursorColumn, cursorRow, blinkOn, rgb.data());
  }
  const std::uint8_t* pixel(int x, int y) const { return &rgb[(y * textPixelWidth + x) * 3]; }
  unsigned rgbAt(int x, int y) const {
    const std::uint8_t* p = pixel(x, y);
    return (unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2];
  }
  bool is(int x, int y, int colour) const { return rgbAt(x, y) == textColours[colour & 0x0F]; }
  // Pixels of the cell in the given colour.
  int count(int column, int row, int colour) const {
    int n = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8; ++x) n += is(column * 8 + x, row * 16 + y, colour);
    return n;
  }
  bool lineIs(int column, int row, int line, int colour) const {
    for (int x = 0; x < 8; ++x)
      if (!is(column * 8 + x, row * 16 + line, colour)) return false;
    return true;
  }
};

class TextFont : public testing::Test {
protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(platform::loadConsoleFont(error)) << error;
  }
};

// A full block in each foreground colour on the next background colour: both
// show as the colour table has them.
TEST_F(TextFont, TheSixteenColours) {
  TextPicture t;
  for (int c = 0; c < 16; ++c) {
    t.put(c, 0, 219, static_cast<std::uint8_t>(c));
    t.put(c, 1, ' ', static_cast<std::uint8_t>((c & 7) << 4));
  }
  t.render();
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(t.rgbAt(c * 8 + 3, 7), textColours[c]) << "foreground " << c;
    if (c < 8) {
      EXPECT_EQ(t.rgbAt(c * 8 + 3, 16 + 7), textColours[c]) << "background " << c;
    }
  }
}

TEST_F(TextFont, GlyphsOfTheCodePage) {
  TextPicture t;
  t.put(0, 0, 'A', 0x1F);
  t.put(1, 0, 219, 0x1F); // full block
  t.put(2, 0, 0, 0x1F);   // shown blank
  t.put(3, 0, ' ', 0x1F);
  t.put(4, 0, 220, 0x1F); // lower half block
  t.put(5, 0, 223, 0x1F); // upper half block
  t.put(6, 0, 196, 0x1F); // horizontal line
  t.put(7, 0, 'I', 0x1F);
  t.render();
  const int a = t.count(0, 0, 15);
  EXPECT_GT(a, 10);
  EXPECT_EQ(a + t.count(0, 0, 1), 128); // only the two colours of the attribute
  EXPECT_EQ(t.count(1, 0, 15), 128);
  EXPECT_EQ(t.count(2, 0, 1), 128);
  EXPECT_EQ(t.count(3, 0, 1), 128);
  EXPECT_TRUE(t.lineIs(4, 0, 15, 15));
  EXPECT_TRUE(t.lineIs(4, 0, 0, 1));
  EXPECT_TRUE(t.lineIs(5, 0, 0, 15));
  EXPECT_TRUE(t.lineIs(5, 0, 15, 1));
  EXPECT_EQ(t.count(6, 0, 15) % 8, 0); // whole lines only
  EXPECT_GT(t.count(6, 0, 15), 0);
  EXPECT_NE(t.count(7, 0, 15), a); // a different glyph
}

TEST_F(TextFont, AttributeGivesForegroundAndBackground) {
  TextPicture t;
  const std::uint8_t attributes[] = {0x07, 0x70, 0x1F, 0x4E, 0xF0};
  for (int i = 0; i < 5; ++i) t.put(10 + i, 5, 219, attributes[i]);
  for (int i = 0; i < 5; ++i) t.put(10 + i, 6, ' ', attributes[i]);
  t.render();
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(t.count(10 + i, 5, attributes[i] & 15), 128) << i;
    EXPECT_EQ(t.count(10 + i, 6, attributes[i] >> 4), 128) << i;
  }
}

struct CursorCase {
  const char* what;
  std::uint16_t shape;
  bool blinkOn;
  int firstLine, lastLine; // -1: no cursor
};

const CursorCase cursorCases[] = {
    // Shapes for an 8-line cell land where the VGA BIOS puts them in a 16-line
    // one: the underline on lines 13 and 14, as the VGA's own default cursor.
    {"underline", 0x0607, true, 13, 14},
    {"one-line underline", 0x0707, true, 14, 14},
    {"8-line block", 0x0007, true, 0, 15},
    {"lower half", 0x0407, true, 8, 15},
    {"top lines stay", 0x0002, true, 0, 2},
    {"underline, blink off", 0x0607, false, -1, -1},
    {"hidden", 0x2000, true, -1, -1},
    {"hidden keeps its lines hidden", 0x2607, true, -1, -1},
    {"a 16-line shape as given", 0x0D0E, true, 13, 14},
    {"block", 0x000F, true, 0, 15},
    {"start after end shows nothing", 0x0E0D, true, -1, -1},
};

TEST_F(TextFont, CursorShapes) {
  for (const CursorCase& c : cursorCases) {
    SCOPED_TRACE(c.what);
    TextPicture t;
    t.put(40, 12, ' ', 0x1E); // yellow on blue
    t.render(c.shape, 40, 12, c.blinkOn);
    for (int line = 0; line < 16; ++line) {
      const bool inCursor = c.firstLine >= 0 && line >= c.firstLine && line <= c.lastLine;
      EXPECT_TRUE(t.lineIs(40, 12, line, inCursor ? 14 : 1)) << "line " << line;
    }
  }
}

TEST_F(TextFont, CursorOffTheScreenIsNotDrawn) {
  TextPicture t;
  t.render(0x0607, 80, 25, true);
  t.render(0x0607, -1, -1, true);
  for (int row = 0; row < 25; ++row) EXPECT_EQ(t.count(0, row, 0), 128);
}

// Font files that are not what they should be: refused with the file's name,
// never read beyond their end, and the font in use stays.
class FontFiles : public TextFont {
protected:
  // One file per process: ctest runs the cases side by side.
  std::string path = testing::TempDir() + "zorb_font_test_" + std::to_string(::getpid()) + ".psf.gz";
  void write(const std::vector<std::uint8_t>& bytes) {
    gzFile f = gzopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    if (!bytes.empty()) gzwrite(f, bytes.data(), static_cast<unsigned>(bytes.size()));
    gzclose(f);
  }
  void TearDown() override { std::remove(path.c_str()); }
};

TEST_F(FontFiles, BadFilesAreRefusedByName) {
  std::vector<std::uint8_t> header = {0x36, 0x04, 0x02, 0x10};
  std::vector<std::uint8_t> shortGlyphs = header;
  shortGlyphs.resize(4 + 100, 0xFF);
  std::vector<std::uint8_t> wrongHeight = {0x36, 0x04, 0x00, 0x08};
  wrongHeight.resize(4 + 256 * 8, 0xFF);
  const std::vector<std::uint8_t> cases[] = {{}, {0x36}, {0x12, 0x34, 0, 16}, header, shortGlyphs, wrongHeight};
  for (const auto& bytes : cases) {
    write(bytes);
    std::string error;
    EXPECT_FALSE(platform::loadConsoleFontFile(path.c_str(), error)) << bytes.size();
    EXPECT_NE(error.find(path), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(platform::loadConsoleFontFile("/nonexistent/zorb.psf.gz", error));
  EXPECT_NE(error.find("/nonexistent/zorb.psf.gz"), std::string::npos);
  TextPicture t;
  t.put(0, 0, 219, 0x0F);
  t.render();
  EXPECT_EQ(t.count(0, 0, 15), 128);
}

// A font whose Unicode table breaks off in the middle, and whose glyphs are
// numbered away from the code page: the table decides which glyph shows.
TEST_F(FontFiles, UnicodeTableChoosesTheGlyph) {
  std::vector<std::uint8_t> bytes = {0x36, 0x04, 0x02, 0x10};
  std::vector<std::uint8_t> glyphs(256 * 16, 0);
  for (int line = 0; line < 16; ++line) glyphs[5 * 16 + line] = 0xFF; // glyph 5: solid
  bytes.insert(bytes.end(), glyphs.begin(), glyphs.end());
  for (int glyph = 0; glyph < 5; ++glyph) bytes.insert(bytes.end(), {0xFF, 0xFF});
  bytes.insert(bytes.end(), {'A', 0x00, 0xFE, 0xFF, 'B', 0x00}); // 'A', then a sequence, cut short
  write(bytes);
  std::string error;
  ASSERT_TRUE(platform::loadConsoleFontFile(path.c_str(), error)) << error;
  TextPicture t;
  t.put(0, 0, 'A', 0x0F);
  t.put(1, 0, 'B', 0x0F);
  t.put(2, 0, 5, 0x0F);
  t.render();
  EXPECT_EQ(t.count(0, 0, 15), 128);
  EXPECT_EQ(t.count(1, 0, 15), 0);
  EXPECT_EQ(t.count(2, 0, 15), 0);
  // Put the real font back for the other tests.
  ASSERT_TRUE(platform::loadConsoleFontFile("/usr/share/consolefonts/default8x16.psf.gz", error)) << error;
}

} // namespace
