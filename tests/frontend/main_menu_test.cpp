// The main menu worked with the mouse and the keyboard; the run ends in the
// menu when the script is used up, and the options, the selection and the
// screen are looked at there.
#include <gtest/gtest.h>

#include <cstring>

#include "frontend/match_options.h"
#include "frontend/program_runner.h"
#include "frontend/program_state.h"

namespace {

constexpr std::uint8_t enter = 13, esc = 27, backspace = 8;

class MenuRun : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::reset();
    std::vector<FixtureLevel> levels;
    for (int i = 0; i < 20; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "L%02d.LVL", i);
      levels.push_back({name, true, i == 0 ? "Maker" : ""});
    }
    writeFixtureGame(levels);
    GameConfig config = defaultGameConfig();
    std::memcpy(config.bytes + cfgPlayerNames + 22, "Keep", 4);
    writeConfigFile(config);
    headless::consoleKey(0, ' ');
  }
  TempDirScope dir;
};

void typeKeys(std::uint32_t at, std::initializer_list<std::uint8_t> keys) {
  for (std::uint8_t key : keys) headless::consoleKey(at++, key);
}

int pixel(const FrameBuffer& fb, int x, int y) { return fb.pixels[y * frameWidth + x]; }

TEST_F(MenuRun, OptionsNamesAndRoundLength) {
  std::uint32_t t = 2000;
  clickAt(t, 54, 45);        // "3"
  clickAt(t += 300, 46, 45); // "2"
  // Held over "2" and dragged to "3": ends with three players.
  holdAt(t += 300, 46, 45, 300);
  headless::mouseMove(t + 150, 2 * 54, 45);
  clickAt(t += 600, 64, 81); // Weapons OFF
  clickAt(t += 300, 54, 90); // Boxes OFF
  clickAt(t += 300, 48, 81); // Weapons ON

  // Player 1: twelve letters keep ten; two erased, one more typed; a dash and
  // an extended key do nothing.
  clickAt(t += 300, 90, 54);
  headless::typeText(t + 100, "Abcdefghijkl");
  typeKeys(t + 200, {backspace, backspace, '-'});
  headless::consoleKey(t + 210, 0x48, true);
  typeKeys(t + 220, {'Z', enter});
  clickAt(t += 600, 90, 63); // player 2: Esc ends only the edit
  headless::typeText(t + 100, "Bo 7");
  headless::consoleKey(t + 200, esc);
  clickAt(t += 600, 90, 72); // player 3: nothing typed keeps the name
  headless::consoleKey(t + 100, enter);

  // "00" and an erased text keep the length; "7" and then "99" set it.
  for (const char* keys : {"00\r", "7\r", "5\b\r", "99\r"}) {
    clickAt(t += 600, 75, 99);
    headless::typeText(t + 100, keys);
  }
  headless::mouseMove(t + 600, 0, 0);
  RunResult run = runGame({});
  ASSERT_TRUE(run.exhausted);
  EXPECT_NE(run.waitedAt.find("after the script ended"), std::string::npos) << run.waitedAt;

  const MatchOptions& options = matchOptions();
  EXPECT_EQ(options.playerCount, 3);
  EXPECT_TRUE(options.weaponsOn);
  EXPECT_FALSE(options.boxesOn);
  EXPECT_STREQ(options.playerNames[0], "AbcdefghZ");
  EXPECT_STREQ(options.playerNames[1], "Bo 7");
  EXPECT_STREQ(options.playerNames[2], "Keep");
  EXPECT_EQ(options.roundMinutes, 99);

  auto fb = screenCopy();
  EXPECT_TRUE(showsOutlined(*fb, 53, 43, "3", 11, 1));
  EXPECT_TRUE(showsOutlined(*fb, 44, 43, "2", 1, 7));
  EXPECT_TRUE(showsOutlined(*fb, 44, 79, "ON", 11, 1));
  EXPECT_TRUE(showsOutlined(*fb, 48, 88, "OFF", 11, 1));
  EXPECT_TRUE(showsOutlined(*fb, 69, 52, "AbcdefghZ", 1, 7));
  EXPECT_TRUE(showsOutlined(*fb, 69, 70, "Keep", 1, 7));
  EXPECT_TRUE(showsOutlined(*fb, 68, 97, "99", 1, 7));
}

TEST_F(MenuRun, LevelListScrollingSelectionAndPreview) {
  std::uint32_t t = 2000;
  holdAt(t, 305, 185, 500);      // down arrow, held: stops at top 1
  clickAt(t += 800, 270, 60);    // the row at top: L01
  clickAt(t += 300, 270, 190);   // below the list: nothing
  // Held on rows 2, 4, 6 and 8 (L03, L05, L07, L09) for times less than a
  // pass apart: each is toggled once, however many passes it is held for.
  for (int k = 0; k < 4; ++k) holdAt(t += 800, 270, 72 + 14 * k, 500 + 5 * k);
  clickAt(t += 800, 305, 60);    // up arrow: top 0
  clickAt(t += 300, 270, 60);    // L00, whose preview names its maker
  RunResult run = runGame({});
  ASSERT_TRUE(run.exhausted);

  const LevelList& list = levelList();
  ASSERT_EQ(list.count, 20);
  for (int i = 0; i < list.count; ++i) EXPECT_EQ(list.entries[i].selected, i == 0 || i == 1 || (i >= 3 && i <= 9 && i % 2 == 1)) << i;

  auto fb = screenCopy();
  EXPECT_EQ(pixel(*fb, 300, 56), arrowFill[0]);  // at the top: up arrow dim
  EXPECT_EQ(pixel(*fb, 300, 180), arrowFill[3]); // down arrow lit
  EXPECT_TRUE(showsOutlined(*fb, 251, 58, "L00", 9, 7));
  EXPECT_TRUE(showsOutlined(*fb, 251, 65, "L01", 9, 7));
  EXPECT_TRUE(showsOutlined(*fb, 251, 72, "L02", 1, 7));
  EXPECT_TRUE(showsOutlined(*fb, 251, 184, "L18", 1, 7));
  EXPECT_TRUE(showsOutlined(*fb, 204, 46, "Maker", 1, 7));
  // The miniature of an open level: floor colour inside, border outside.
  EXPECT_EQ(pixel(*fb, 203 + 20, 56 + 12), 0);
  // The pointer stands at the last click, drawn in colour 4.
  EXPECT_EQ(pixel(*fb, 270, 60), 4);
  EXPECT_EQ(pixel(*fb, 274, 64), 4);
  EXPECT_EQ(pixel(*fb, 274, 60), menuFill);
}

TEST_F(MenuRun, RandomThenClearLeaveNothingSelected) {
  std::uint32_t t = 2000;
  clickAt(t, 220, 88); // Random
  RunResult first = runGame({});
  ASSERT_TRUE(first.exhausted);
  EXPECT_EQ(selectedCount(levelList()), 1);

  headless::reset();
  headless::consoleKey(0, ' ');
  clickAt(t, 220, 88);        // Random
  clickAt(t += 300, 270, 60); // L00
  clickAt(t += 300, 222, 98); // Clear
  RunResult second = runGame({});
  ASSERT_TRUE(second.exhausted);
  EXPECT_EQ(selectedCount(levelList()), 0);
  auto fb = screenCopy();
  EXPECT_TRUE(showsOutlined(*fb, 251, 58, "L00", 1, 7));
}

} // namespace
