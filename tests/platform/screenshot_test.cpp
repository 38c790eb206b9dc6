// Print Screen: the picture through the DAC as the next free ZORBnnnn.PNG,
// and nothing for the key table.
#include "input/key_table.h"
#include "platform/common/screenshot_name.h"
#include "platform/display.h"
#include "platform/headless/headless.h"
#include "platform/png_writer.h"
#include "support/png_reader.h"
#include "temp_dir.h"

#include <png.h>

#include <cstring>
#include <filesystem>
#include <vector>

namespace {

// Takes screenshots on the headless platform and reads the files back. A fixture test sets a video
// mode, schedules a Print Screen at a millisecond time, waits for retraces until the clock is past
// it, and then looks for the PNG in the current directory. That directory is a temporary one, so
// numbering starts from whatever the test itself put there. The two tests outside the fixture need
// no files: they pass plain lists and arrays to the naming and RGB conversion functions.
class Screenshots : public TempDirTest {
protected:
  void SetUp() override {
    TempDirTest::SetUp();
    headless::reset();
  }
  // Headless time moves on through the retrace wait, so this ends at the first retrace at or after
  // ms. Pass a time later than the scheduled key, or the picture may not have been taken yet.
  static void runTo(std::uint32_t ms) {
    while (headless::nowMs() < ms) platform::waitVerticalRetrace();
  }
};

TEST_F(Screenshots, PixelsAreTheScreenThroughTheDac) {
  platform::setGraphicsMode();
  // Red and blue add up to 63 in each entry, an odd sum, so they can't be equal and a swap of the
  // two channels would show. Entry 63 becomes red 63, green 57, blue 0.
  for (int i = 0; i < 256; ++i)
    platform::writeDac(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i & 63),
                       static_cast<std::uint8_t>((i * 7) & 63), static_cast<std::uint8_t>(63 - (i & 63)));
  std::uint8_t* s = platform::screen();
  // 31 is odd, so any 256 neighbours within a row cover all 256 indices; i / 320 shifts the
  // pattern from row to row. Index 63 first appears at i = 225 (6975 & 255), so the spot check
  // below does find a pixel.
  for (int i = 0; i < platform::screenBytes; ++i) s[i] = static_cast<std::uint8_t>((i * 31 + i / 320) & 255);
  headless::screenshotKey(5);
  runTo(10);

  int w = 0, h = 0;
  std::vector<std::uint8_t> png;
  ASSERT_TRUE(readRgbPng("ZORB0000.PNG", w, h, png));
  ASSERT_EQ(w, 320);
  ASSERT_EQ(h, 200);
  std::vector<std::uint8_t> expected(platform::screenBytes * 3);
  // The expected bytes come from the platform's own conversion, so the comparison covers the route
  // through the file; the spot check pins actual values.
  platform::screenToRgb(s, platform::dac(), expected.data());
  EXPECT_EQ(png, expected);
  // Spot check of the widening itself: index 63 has red 63 -> 255, blue 0 -> 0.
  for (int i = 0; i < platform::screenBytes; ++i) {
    if (s[i] != 63) continue;
    EXPECT_EQ(png[i * 3], 255);
    EXPECT_EQ(png[i * 3 + 2], 0);
    EXPECT_EQ(png[i * 3 + 1], expected[i * 3 + 1]);
    break;
  }
}

TEST_F(Screenshots, TextScreenIsDrawnThroughTheConsoleFont) {
  platform::setTextMode();
  // Even bytes hold the character, odd bytes the attribute: in 0x1F the low nibble 15 is the
  // foreground and the high nibble 1 the background.
  platform::textCells()[0] = 'Z';
  platform::textCells()[1] = 0x1F; // white on blue
  headless::screenshotKey(0);
  runTo(5);
  int w = 0, h = 0;
  std::vector<std::uint8_t> png;
  ASSERT_TRUE(readRgbPng("ZORB0000.PNG", w, h, png));
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 400);
  // The first cell holds both colours; its background is the blue of attribute 1.
  bool white = false, blue = false;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) {
      const std::uint8_t* p = png.data() + (y * 640 + x) * 3;
      white = white || (p[0] == 255 && p[1] == 255 && p[2] == 255);
      blue = blue || (p[0] == 0 && p[1] == 0 && p[2] > 100);
    }
  EXPECT_TRUE(white);
  EXPECT_TRUE(blue);
}

TEST_F(Screenshots, EachShotTakesTheNextFreeName) {
  // With 0 and 2 taken, the three shots must get 1, 3 and 4. The second has to skip 2 although
  // that file's name is in lower case.
  makeFile("ZORB0000.PNG");
  makeFile("zorb0002.png"); // taken in any letter case
  makeFile("ZORB01.PNG");   // not of the pattern: ignored
  platform::setGraphicsMode();
  headless::screenshotKey(0);
  headless::screenshotKey(20);
  headless::screenshotKey(40);
  runTo(50);
  EXPECT_TRUE(std::filesystem::exists("ZORB0001.PNG"));
  EXPECT_TRUE(std::filesystem::exists("ZORB0003.PNG"));
  EXPECT_TRUE(std::filesystem::exists("ZORB0004.PNG"));
  // makeFile wrote "x" by default, so any other contents would mean a shot replaced the file.
  EXPECT_EQ(readFile("ZORB0000.PNG"), "x"); // never overwritten
  EXPECT_EQ(readFile("zorb0002.png"), "x");
}

TEST_F(Screenshots, ThePrintScreenKeyNeverReachesTheKeyTable) {
  clearKeyTable();
  keyTable().keysDown.store(0);
  keyTable().lastKey.store(0);
  platform::setGraphicsMode();
  installKeyboard();
  headless::screenshotKey(0);
  runTo(5);
  restoreKeyboard();
  // Shows that the key was really handled; without this the empty key table below would prove
  // nothing.
  EXPECT_TRUE(std::filesystem::exists("ZORB0000.PNG"));
  EXPECT_EQ(keyTable().lastKey.load(), 0);
  EXPECT_EQ(keyTable().keysDown.load(), 0);
  for (int c = 0; c < 128; ++c) EXPECT_FALSE(keyDown(static_cast<std::uint8_t>(c))) << c;
}

// File names already present and the number expected next, with -1 when no number is left.
struct NameCase {
  std::vector<std::string> taken;
  int next;
};

TEST(ScreenshotName, LowestNumberNotTaken) {
  std::vector<std::string> all;
  for (int i = 0; i < platform::maxScreenshots; ++i) all.push_back(platform::screenshotName(i));
  std::vector<std::string> allButLast(all.begin(), all.end() - 1);
  // In the fourth case only the first name counts, in spite of its mixed case; the others have
  // letters for digits, a fifth digit or another prefix, so the answer is 1. The last two cases
  // stand on either side of the final free number.
  const NameCase cases[] = {
      {{}, 0},
      {{"ZORB0000.PNG", "ZORB0001.PNG"}, 2},
      {{"ZORB0001.PNG"}, 0},
      {{"Zorb0000.Png", "ZORBABCD.PNG", "ZORB00001.PNG", "XORB0001.PNG"}, 1},
      {allButLast, 9999},
      {all, -1},
  };
  for (const NameCase& c : cases) EXPECT_EQ(platform::nextScreenshotNumber(c.taken), c.next) << c.taken.size();
  EXPECT_EQ(platform::screenshotName(7), "ZORB0007.PNG");
  EXPECT_EQ(platform::screenshotName(9999), "ZORB9999.PNG");
}

TEST(ScreenshotRgb, RowColoursOfEntryZeroShowOnTheirRows) {
  std::vector<std::uint8_t> screen(platform::screenBytes, 0);
  screen[5] = 1; // row 0, not entry 0
  std::uint8_t dac[768] = {};
  dac[3] = 63;
  std::uint8_t rows[200][3] = {};
  rows[1][2] = 63; // row 1 showed entry 0 blue
  // Value-initialised, so fields not set below are zero or null.
  platform::ScreenshotPicture picture{};
  picture.screen = screen.data();
  picture.dac = dac;
  // Three 6-bit values per row, passed as one flat array; they stand in for DAC entry 0 on that
  // row, while other indices still use the DAC.
  picture.rowZero = &rows[0][0];
  std::vector<std::uint8_t> rgb;
  int w = 0, h = 0;
  ASSERT_TRUE(platform::screenshotRgb(picture, rgb, w, h));
  EXPECT_EQ(rgb[5 * 3], 255);             // entry 1 is red
  EXPECT_EQ(rgb[(320 + 7) * 3 + 2], 255); // row 1 blue
  EXPECT_EQ(rgb[(640 + 7) * 3 + 2], 0);   // row 2 black
}

} // namespace
