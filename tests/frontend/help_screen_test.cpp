// F1 in the main menu: the help page shows the configured keys by the setup
// program's names over the menu picture, and any key brings back the menu
// exactly as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "frontend/game.h"
#include "frontend/help_screen.h"
#include "frontend/program_runner.h"
#include "input/key_names.h"
#include "presentation/frame_buffer.h"

namespace {

constexpr std::uint8_t f1 = 0x3B, f2 = 0x3C;

// Player 1 up on the grey Up arrow, player 2 shoot on a code without a name.
GameConfig helpConfig() {
  GameConfig config = defaultGameConfig();
  config.bytes[cfgPlayerCount] = 3;
  config.bytes[cfgKeys + 0] = 0x48;
  config.bytes[cfgKeys + 5 + 4] = 0x60;
  return config;
}

class HelpRun : public ::testing::Test {
protected:
  void SetUp() override { reset(); }
  void reset() {
    headless::reset();
    writeFixtureGame({{"A.LVL", true, ""}});
    writeConfigFile(helpConfig());
    headless::consoleKey(0, ' ');
    headless::mouseMove(2500, 2 * 140, 120);
  }
  TempDirScope dir;
};

bool showsTextAnywhere(const FrameBuffer& fb, const char* text, int colour) {
  for (int y = 0; y < frameHeight - 5; ++y)
    for (int x = 0; x < frameWidth; ++x)
      if (fb.pixels[y * frameWidth + x] == colour && showsText(fb, x, y, text, colour)) return true;
  return false;
}

TEST_F(HelpRun, F1ShowsTheConfiguredKeysOverTheMenu) {
  ASSERT_TRUE(runGame({}).exhausted);
  const auto menu = screenCopy();
  reset();
  headless::consoleKey(3000, f1, true);
  const RunResult run = runGame({});
  ASSERT_TRUE(run.exhausted);
  const auto help = screenCopy();
  auto expected = std::make_unique<FrameBuffer>(*menu);
  drawHelpScreen(*expected, testGame().config, testGame().options, 12);
  EXPECT_EQ(0, std::memcmp(help->pixels, expected->pixels, frameBytes));
  // Names as the setup program shows them; a code without one shows the code.
  struct Case {
    int player, action;
    const char* label;
  } cases[] = {{0, 0, "Up Arrow"}, {1, 4, "Key 60h"}, {2, 2, keyName(defaultGameConfig().bytes[cfgKeys + 12])}};
  for (const Case& c : cases) {
    char label[16];
    helpKeyLabel(testGame().config, c.player, c.action, label, sizeof label);
    EXPECT_STREQ(label, c.label) << c.player << "/" << c.action;
    EXPECT_TRUE(showsTextAnywhere(*help, c.label, 1)) << c.label;
  }
  EXPECT_TRUE(showsTextAnywhere(*help, "Shoot", 1));
  EXPECT_FALSE(showsTextAnywhere(*menu, "Up Arrow", 1));
}

// The second screenshot key is named as ZORBPREF.TXT sets it (F12 without
// the file), beside Print Screen.
TEST_F(HelpRun, TheSecondScreenshotKeyIsNamedAsSet) {
  struct Case {
    const char* prefs; // null: no ZORBPREF.TXT
    const char* line;
  } cases[] = {
      {nullptr, "Print Screen or F12: screenshot (ZORBnnnn.PNG)"},
      {"screenshotkey = f9  # mine\n", "Print Screen or F9: screenshot (ZORBnnnn.PNG)"},
      {"screenshotkey = none\n", "Print Screen: screenshot (ZORBnnnn.PNG)"},
  };
  for (const Case& c : cases) {
    reset();
    std::filesystem::remove("ZORBPREF.TXT");
    if (c.prefs) std::ofstream("ZORBPREF.TXT") << c.prefs;
    headless::consoleKey(3000, f1, true);
    ASSERT_TRUE(runGame({}).exhausted);
    const auto help = screenCopy();
    EXPECT_TRUE(showsTextAnywhere(*help, c.line, 1)) << c.line;
  }
}

// Any key leaves the help, an extended one and Esc included (Esc does not leave
// the game from there); the menu then looks and acts as before.
TEST_F(HelpRun, AnyKeyBringsBackTheMenuAsItWas) {
  ASSERT_TRUE(runGame({}).exhausted);
  const auto menu = screenCopy();
  struct Case {
    std::uint8_t key;
    bool extended;
  } cases[] = {{'x', false}, {27, false}, {f2, true}};
  for (const Case& c : cases) {
    reset();
    headless::consoleKey(3000, f1, true);
    headless::consoleKey(3500, c.key, c.extended);
    const RunResult run = runGame({});
    ASSERT_TRUE(run.exhausted) << int(c.key) << " left the menu";
    const auto after = screenCopy();
    EXPECT_EQ(0, std::memcmp(after->pixels, menu->pixels, frameBytes)) << int(c.key);
  }
}

} // namespace
