// Plain, outlined and embossed text on the fixture font.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "presentation/pictures.h"
#include "presentation/text.h"
#include "text_fixture.h"

namespace {

constexpr std::uint8_t background = 200;

class TextDrawingTest : public ::testing::Test {
protected:
  void SetUp() override { useFixtureFont(); }
  FrameBuffer fb = filled(background);
  // Number of pixels that differ from the background.
  int changed() const {
    int n = 0;
    for (int i = 0; i < frameBytes; ++i) n += fb.pixels[i] != background;
    return n;
  }
};

TEST_F(TextDrawingTest, PlainGlyphsUseOffsetColoursAndAdvanceWidthPlusOne) {
  EXPECT_EQ(drawText(fb, 10, 20, "ab", 50), 2);
  for (int r = 0; r < 3; ++r) EXPECT_EQ(at(fb, 10, 20 + r), 50) << "value 1 is the colour itself";
  EXPECT_EQ(at(fb, 11, 20), background) << "the empty column after a glyph";
  EXPECT_EQ(at(fb, 12, 20), 50);
  EXPECT_EQ(at(fb, 13, 20), background) << "value 0 is transparent";
  EXPECT_EQ(at(fb, 13, 22), 52) << "value 3 is colour + 2";
  EXPECT_EQ(changed(), 5);
  EXPECT_EQ(textWidth("ab"), 2 + 3);
}

TEST_F(TextDrawingTest, ColourArithmeticWrapsAt256) {
  drawText(fb, 0, 0, "b", 254);
  EXPECT_EQ(at(fb, 1, 2), 0);
}

TEST_F(TextDrawingTest, EmptyTextAndWidthZeroGlyphs) {
  EXPECT_EQ(drawText(fb, 5, 5, "", 9), 0);
  EXPECT_EQ(textWidth(""), 0);
  EXPECT_EQ(changed(), 0);
  // 'z' has no pixels: it draws nothing and moves the pen by one.
  EXPECT_EQ(drawText(fb, 5, 5, "zza", 9), 3);
  EXPECT_EQ(at(fb, 7, 5), 9);
  EXPECT_EQ(changed(), 3);
  EXPECT_EQ(textWidth("zz"), 2);
  // Character codes above 127 are looked up unsigned.
  EXPECT_EQ(textWidth("\xff"), 1);
}

TEST_F(TextDrawingTest, ClippedPixelByPixelAtTheScreenEdges) {
  struct Case {
    int x, y;
    int expectChanged;
  } cases[] = {
      {317, 0, 9},                          // "w" fits exactly: columns 317..319
      {318, 0, 6},                          // cut at column 319
      {319, 0, 3}, {320, 0, 0}, {-1, 0, 6}, // the left column is cut
      {-3, 0, 0},  {0, -1, 6},              // the top row is cut at row 0
      {0, -3, 0},  {0, 198, 6},             // the bottom row is cut
      {0, 199, 3},
  };
  for (const Case& c : cases) {
    fb = filled(background);
    drawText(fb, c.x, c.y, "w", 7);
    EXPECT_EQ(changed(), c.expectChanged) << "at (" << c.x << ", " << c.y << ")";
  }
  fb = filled(background);
  drawText(fb, 318, 50, "ww", 7);
  EXPECT_EQ(at(fb, 0, 51), background) << "nothing wraps into the next row";
  EXPECT_EQ(changed(), 6);
}

// Reads back the digits drawn by the fixture font: each digit is one pixel at
// row d % 3 in colour base + d.
std::string readDigits(const FrameBuffer& fb, int x, int y, int base, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) {
    const int column = x + 2 * i;
    char ch = '?';
    for (int r = 0; r < 3; ++r) {
      const int v = at(fb, column, y + r);
      if (v == background) continue;
      if (v == base + 11)
        ch = '-';
      else if ((v - base) % 3 == r)
        ch = char('0' + v - base);
    }
    s += ch;
  }
  return s;
}

TEST_F(TextDrawingTest, NumbersInDecimal) {
  struct Case {
    std::int32_t value;
    bool twoDigits;
    const char* text;
  } cases[] = {
      {-45, false, "-45"}, {0, false, "0"},
      {7, false, "7"},     {1234567890, false, "1234567890"},
      {7, true, "07"},     {12, true, "12"},
      {0, true, "00"},     {9, true, "09"},
      {100, true, "100"},  {INT32_MIN, false, "-2147483648"},
  };
  for (const Case& c : cases) {
    fb = filled(background);
    const int n = c.twoDigits ? drawNumber2(fb, 10, 10, c.value, 20) : drawNumber(fb, 10, 10, c.value, 20);
    EXPECT_EQ(n, int(std::string(c.text).size())) << c.text;
    EXPECT_EQ(readDigits(fb, 10, 10, 20, n), c.text);
    if (!c.twoDigits) {
      EXPECT_EQ(numberWidth(c.value), textWidth(c.text)) << c.text;
    }
  }
}

TEST_F(TextDrawingTest, OutlineSurroundsEveryPixelButNotTheBody) {
  EXPECT_EQ(drawTextOutlined(fb, 10, 10, "o", 1, 7), 1);
  // Body ring in colour 1, the hole in the outline colour.
  EXPECT_EQ(at(fb, 10, 10), 1);
  EXPECT_EQ(at(fb, 12, 12), 1);
  EXPECT_EQ(at(fb, 11, 11), 7);
  // One pixel left, right, above and below; the diagonal corners stay clear.
  EXPECT_EQ(at(fb, 9, 11), 7);
  EXPECT_EQ(at(fb, 13, 11), 7);
  EXPECT_EQ(at(fb, 11, 9), 7);
  EXPECT_EQ(at(fb, 11, 13), 7);
  EXPECT_EQ(at(fb, 9, 9), background);
  EXPECT_EQ(at(fb, 13, 13), background);
}

TEST_F(TextDrawingTest, OutlinePassesUseTheirOwnColourOffsets) {
  drawTextOutlined(fb, 10, 10, "b", 40, 7);
  EXPECT_EQ(at(fb, 11, 12), 42) << "body value 3";
  EXPECT_EQ(at(fb, 12, 12), 9) << "outline of value 3 is the outline colour + 2";
  EXPECT_EQ(at(fb, 11, 13), 9);
}

TEST_F(TextDrawingTest, LaterCharacterOutlineCoversTheGap) {
  // "aa": the second a's left outline (x 11) lands on the gap after the first.
  EXPECT_EQ(drawTextOutlined(fb, 10, 10, "aa", 1, 7), 2);
  EXPECT_EQ(at(fb, 10, 11), 1);
  EXPECT_EQ(at(fb, 11, 11), 7);
  EXPECT_EQ(at(fb, 12, 11), 1);
  EXPECT_EQ(drawNumberOutlined(fb, 50, 50, -1, 3, 4), 2);
}

// Expected result of embossing the one-pixel glyph 'd' at (20, 20).
struct EmbossCell {
  int dx, dy;
  int shade; // 0 body colour, -1 colour - step, +1 colour + step
};
const EmbossCell dCells[] = {
    {-1, -1, -1}, {0, -1, -1}, {1, -1, 0}, {-1, 0, -1}, {0, 0, 0}, {1, 0, 1}, {-1, 1, 0}, {0, 1, 1}, {1, 1, 1},
};

TEST_F(TextDrawingTest, EmbossedWithStepSixShadesAroundTheGlyph) {
  drawTextEmbossed(fb, 20, 20, "d", 100, 6);
  for (const EmbossCell& c : dCells) EXPECT_EQ(at(fb, 20 + c.dx, 20 + c.dy), 100 + 6 * c.shade) << c.dx << ", " << c.dy;
  EXPECT_EQ(changed(), 9);
}

TEST_F(TextDrawingTest, EmbossedWithStepZeroLeavesShadedCellsTransparent) {
  drawTextEmbossed(fb, 20, 20, "d", 100, 0);
  for (const EmbossCell& c : dCells)
    EXPECT_EQ(at(fb, 20 + c.dx, 20 + c.dy), c.shade == 0 ? 100 : background) << c.dx << ", " << c.dy;
  EXPECT_EQ(changed(), 3);
}

TEST_F(TextDrawingTest, EmbossedPenAdvancesWidthPlusThree) {
  drawTextEmbossed(fb, 20, 20, "dzd", 100, 6);
  EXPECT_EQ(at(fb, 20, 20), 100);
  EXPECT_EQ(at(fb, 24, 20), background) << "the width-0 glyph draws nothing";
  EXPECT_EQ(at(fb, 27, 20), 100) << "4 for 'd', 3 for the empty glyph";
  drawNumberEmbossed(fb, 100, 100, 5, 30, 0);
  EXPECT_EQ(at(fb, 100, 102), 30) << "the pixel value does not matter, only that it is set";
}

TEST_F(TextDrawingTest, EmbossedNeighboursOverlapInWriteOrder) {
  // Two set pixels side by side ('w' top row): the later shading replaces the
  // earlier marker, and the third pass puts every body pixel back.
  drawTextEmbossed(fb, 20, 20, "w", 100, 6);
  for (int r = 0; r < 3; ++r)
    for (int i = 0; i < 3; ++i) EXPECT_EQ(at(fb, 20 + i, 20 + r), 100);
  EXPECT_EQ(at(fb, 19, 19), 94);
  EXPECT_EQ(at(fb, 23, 23), 106);
  EXPECT_EQ(at(fb, 23, 19), 100) << "top-right corner stays in the body colour";
}

TEST_F(TextDrawingTest, EmbossedIsCutAtTheEdgesAndNeverWraps) {
  drawTextEmbossed(fb, 318, 198, "w", 100, 6);
  EXPECT_EQ(at(fb, 0, 199), background);
  EXPECT_EQ(at(fb, 319, 199), 100);
  // Far more text than the 320-column canvas holds.
  fb = filled(background);
  drawTextEmbossed(fb, 0, 50, std::string(200, 'w').c_str(), 100, 6);
  EXPECT_EQ(at(fb, 0, 55), background) << "canvas columns past 320 are dropped, not wrapped";
  EXPECT_EQ(at(fb, 319, 60), background);
  fb = filled(background);
  // The first glyph lies left of the screen; the second's top-left shade lands on column 0.
  drawTextEmbossed(fb, -5, 0, "ww", 100, 6);
  EXPECT_EQ(at(fb, 0, 0), 94);
  EXPECT_EQ(at(fb, 1, 1), 100);
}

// A font of 12 rows: 'a' is one full column, so each drawn row can be counted.
class TallTextTest : public TextDrawingTest {
protected:
  void SetUp() override {
    const std::vector<std::uint8_t> bytes = buildFixtureFont({{'a', {1, std::vector<std::uint8_t>(12, 1)}}}, 12);
    ASSERT_EQ(parseFont(bytes.data(), bytes.size(), pictures().font), nullptr);
  }
};

TEST_F(TallTextTest, PlainAndOutlinedTextDrawEveryRow) {
  drawText(fb, 10, 10, "a", 50);
  for (int r = 0; r < 12; ++r) EXPECT_EQ(at(fb, 10, 10 + r), 50) << r;
  EXPECT_EQ(changed(), 12);
  fb = filled(background);
  drawTextOutlined(fb, 10, 10, "a", 1, 7);
  EXPECT_EQ(at(fb, 10, 9), 7);
  EXPECT_EQ(at(fb, 10, 22), 7) << "the outline below the twelfth row";
  for (int r = 0; r < 12; ++r) EXPECT_EQ(at(fb, 10, 10 + r), 1) << r;
  EXPECT_EQ(changed(), 12 + 2 + 2 * 12);
  // Rows below the screen are cut, never wrapped to the top.
  fb = filled(background);
  drawText(fb, 10, 195, "a", 50);
  EXPECT_EQ(at(fb, 10, 199), 50);
  EXPECT_EQ(changed(), 5);
}

TEST_F(TallTextTest, EmbossedTextIsCutAtTheBottomOfItsCanvas) {
  // The canvas's ten rows cover screen rows y - 1 .. y + 8: the column's body,
  // its left shade and its right shade show there and nothing below.
  drawTextEmbossed(fb, 20, 20, "a", 100, 6);
  EXPECT_EQ(at(fb, 19, 19), 94);
  EXPECT_EQ(at(fb, 20, 19), 94);
  EXPECT_EQ(at(fb, 21, 19), 100) << "the uncovered top-right corner";
  for (int y = 20; y <= 28; ++y) {
    EXPECT_EQ(at(fb, 19, y), 94) << y;
    EXPECT_EQ(at(fb, 20, y), 100) << y;
    EXPECT_EQ(at(fb, 21, y), 106) << y;
  }
  EXPECT_EQ(changed(), 3 * 10);
}

TEST(TextWithoutFont, EverythingHasWidthZeroAndAdvancesOnePixel) {
  parseFont(nullptr, 0, pictures().font);
  FrameBuffer fb = filled(background);
  EXPECT_EQ(drawText(fb, 0, 0, "abc", 5), 3);
  EXPECT_EQ(textWidth("abc"), 3);
  EXPECT_EQ(numberWidth(-12), 3);
  drawTextEmbossed(fb, 0, 0, "abc", 5, 6);
  EXPECT_EQ(drawTextOutlined(fb, 0, 0, "ab", 5, 6), 2);
  for (int i = 0; i < frameBytes; ++i) ASSERT_EQ(fb.pixels[i], background);
}

} // namespace
