/*
 * Checks drawing into an 80-column text screen held in memory, and the names given to keyboard
 * scan codes. Each screen test starts from a zeroed screen with known colours, draws, then reads
 * single cells back as a character byte and an attribute byte. Cells just outside the drawn area
 * are read too, to show that clipping holds. The scan code test stands apart and compares strings
 * from a table.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "base/text_screen.h"
#include "input/key_names.h"

namespace {

TextScreen blankScreen() {
  TextScreen ts{};
  // Sets the current colours without painting: cells keep attribute 0 until something is drawn.
  // Text drawn now gets 0x71, background 7 in the high half and foreground 1 in the low.
  setColours(ts, 1, 7);
  return ts;
}

std::uint8_t charAt(const TextScreen& ts, int x, int y) { return ts.cells[(y * 80 + x) * 2]; }
std::uint8_t attrAt(const TextScreen& ts, int x, int y) { return ts.cells[(y * 80 + x) * 2 + 1]; }

TEST(TextScreen, PutStringClipsAtTheRightEdgeAndNeverWraps) {
  TextScreen ts = blankScreen();
  putString(ts, 78, 3, "HELLO");
  EXPECT_EQ(charAt(ts, 78, 3), 'H');
  EXPECT_EQ(charAt(ts, 79, 3), 'E');
  EXPECT_EQ(charAt(ts, 0, 4), 0);
  EXPECT_EQ(attrAt(ts, 79, 3), 0x71);
  putString(ts, -2, 24, "abc");
  EXPECT_EQ(charAt(ts, 0, 24), 'c');
  putChar(ts, 5, 25, 'x');
  // Unclipped, column 80 of row 0 would land on column 0 of row 1, the cell checked next.
  putChar(ts, 80, 0, 'x');
  EXPECT_EQ(charAt(ts, 0, 1), 0);
}

TEST(TextScreen, SetColoursTakesOnlyValuesInRange) {
  struct Case {
    int fg, bg;
    std::uint8_t expectFg, expectBg;
  };
  // Each colour is judged alone: {4, -1} takes the foreground 4 and keeps the background 7.
  const Case cases[] = {{16, 7, 1, 7}, {4, -1, 4, 7}, {15, 15, 15, 15}, {-1, 16, 1, 7}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    TextScreen ts = blankScreen();
    setColours(ts, c.fg, c.bg);
    EXPECT_EQ(ts.foreground, c.expectFg) << c.fg << "," << c.bg;
    EXPECT_EQ(ts.background, c.expectBg) << c.fg << "," << c.bg;
  }
}

TEST(TextScreen, PaintAttributesKeepsCharactersAndColours) {
  TextScreen ts = blankScreen();
  putString(ts, 76, 0, "ABCD");
  // Ten cells from column 77 would reach 86; only 77 to 79 may change.
  paintAttributes(ts, 77, 0, 10, 9, 7);
  EXPECT_EQ(charAt(ts, 77, 0), 'B');
  EXPECT_EQ(attrAt(ts, 76, 0), 0x71);
  EXPECT_EQ(attrAt(ts, 77, 0), 0x79);
  EXPECT_EQ(attrAt(ts, 79, 0), 0x79);
  EXPECT_EQ(attrAt(ts, 0, 1), 0);
  EXPECT_EQ(ts.foreground, 1);
}

TEST(TextScreen, FramedBoxFillsInsideAndFramesTheClosedRectangle) {
  TextScreen ts = blankScreen();
  // Fills characters and attributes alike, so a cell that still reads 'x' was not drawn on.
  std::memset(ts.cells, 'x', sizeof ts.cells);
  drawBox(ts, 28, 6, 51, 12, 15, 1, true);
  EXPECT_EQ(ts.foreground, 1);
  EXPECT_EQ(ts.background, 7);
  EXPECT_EQ(charAt(ts, 29, 7), 0);
  EXPECT_EQ(attrAt(ts, 50, 11), 0x1F);
  EXPECT_EQ(charAt(ts, 29, 6), 223);
  EXPECT_EQ(charAt(ts, 50, 12), 220);
  EXPECT_EQ(charAt(ts, 28, 6), 219);
  EXPECT_EQ(charAt(ts, 51, 12), 219);
  EXPECT_EQ(charAt(ts, 51, 9), 219);
  EXPECT_EQ(charAt(ts, 52, 9), 'x');
  EXPECT_EQ(charAt(ts, 30, 13), 'x');
}

TEST(TextScreen, UnframedBoxLeavesTheRightColumnAndBottomRow) {
  TextScreen ts = blankScreen();
  std::memset(ts.cells, 'x', sizeof ts.cells);
  drawBox(ts, 28, 6, 51, 12, 15, 1, false);
  // Without a frame the end column and row are excluded: the fill covers columns 28 to 50 and rows
  // 6 to 11.
  EXPECT_EQ(charAt(ts, 28, 6), 0);
  EXPECT_EQ(charAt(ts, 50, 11), 0);
  EXPECT_EQ(charAt(ts, 51, 11), 'x');
  EXPECT_EQ(charAt(ts, 50, 12), 'x');
}

TEST(KeyNames, TableMatchesTheScanCodes) {
  struct Case {
    std::uint8_t code;
    const char* name;
  };
  // Unnamed codes below 0x58 give a numbered text, while those tried above it give an empty
  // string.
  const Case cases[] = {{0x00, "Unknown 00h"},
                        {0x01, "ESC"},
                        {0x1C, "Enter"},
                        {0x29, "\xF5"},
                        {0x2B, "\\"},
                        {0x36, "Right Shift"},
                        {0x48, "Up Arrow"},
                        {0x4C, "Keypad 5"},
                        {0x55, "Unknown 55h"},
                        {0x58, "F12"},
                        {0x59, ""},
                        {0x7F, ""},
                        {0x80, ""},
                        {0xFF, ""}};
  for (const Case& c : cases) EXPECT_STREQ(keyName(c.code), c.name) << int(c.code);
}

} // namespace
