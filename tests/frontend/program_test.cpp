// Whole runs of the game on the headless machine with scripted input.
#include <gtest/gtest.h>

#include <cstring>

#include "assets/sound_effects.h"
#include "frontend/game.h"
#include "frontend/match_options.h"
#include "frontend/music.h"
#include "frontend/program.h"
#include "frontend/program_runner.h"
#include "platform/display.h"
#include "presentation/text.h"
#include "save_guards.h"
#include "sound/music_player.h"

namespace {

class GameRun : public ::testing::Test {
protected:
  void SetUp() override {
    headless::reset();
    headless::setIdleTimeLimitMs(10 * 60 * 1000);
  }
  TempDirScope dir;
};

std::vector<FixtureLevel> roomyLevels(int count) {
  std::vector<FixtureLevel> levels;
  for (int i = 0; i < count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "L%02d.LVL", i);
    levels.push_back({name, true, i == 0 ? "Maker" : ""});
  }
  return levels;
}

// At "Press any key" the loading picture shows exactly its texts, in their
// places and colours, and the palette is the loading palette, not yet faded.
TEST_F(GameRun, TheLoadingScreenWaitsForAKeyWithItsTexts) {
  writeFixtureGame(roomyLevels(1));
  writeConfigFile(defaultGameConfig());
  RunResult run = runGame({});
  ASSERT_TRUE(run.exhausted);
  EXPECT_NE(run.waitedAt.find("console key"), std::string::npos) << run.waitedAt;

  auto expected = std::make_unique<FrameBuffer>();
  std::fill(std::begin(expected->pixels), std::end(expected->pixels), loadingFill);
  struct Line {
    int x, y;
    const char* text;
    int colour;
  };
  const Line lines[] = {
      {270, 13, "v2.1", 15},
      {1, 65, "Loading - Please wait...", 4},
      {1, 77, "Loading graphics . . . . . . . . . . . . . . . . . . . . . . . .", 4},
      {197, 77, "Done", 4},
      {1, 83, "Loading sounds . . . . . . . . . . . . . . . . . . . . . . . . .", 4},
      {197, 83, "Done", 4},
      {1, 89, "Initializing other stuff . . . . . . . . . . . . . . . . . .", 4},
      {197, 89, "Done", 4},
      {40, 180, "Press any key to continue", 15},
  };
  for (const Line& line : lines) drawText(*expected, line.x, line.y, line.text, line.colour);
  auto fb = screenCopy();
  int differing = 0;
  for (int i = 0; i < frameBytes; ++i) differing += fb->pixels[i] != expected->pixels[i];
  EXPECT_EQ(differing, 0);
  // The fixture's first palette: every component of entry e is e, a quarter on the DAC.
  for (int e : {0, 7, 100, 255}) EXPECT_EQ(platform::dac()[3 * e + 1], e / 4) << e;
}

// DAC entry 100 through the fades from the loading screen to the arena: the
// loading palette to white, the menu in from white and out to black (its
// palette's 6-bit components), then the arena in from black with the same
// palette. The fixture gives entry 100 the 8-bit component 100 in the
// loading palette (25 on the DAC) and 36 in the menu picture's palette.
TEST_F(GameRun, FadesFromTheLoadingScreenToTheArena) {
  writeFixtureGame(roomyLevels(1));
  writeConfigFile(defaultGameConfig());
  struct Case {
    int clickX, clickY;
    bool arena;
  };
  for (Case c : {Case{150, 154, false}, Case{150, 166, true}}) {
    headless::reset();
    headless::setIdleTimeLimitMs(10 * 60 * 1000);
    headless::setDacWriteLogging(true);
    headless::consoleKey(0, ' ');
    clickAt(2000, c.clickX, c.clickY);
    runGame({});
    std::vector<std::pair<int, std::uint64_t>> reds;
    for (const headless::DacWrite& w : headless::dacWriteLog())
      if (w.index == 100) reds.push_back({w.red, w.retrace});
    ASSERT_FALSE(reds.empty());
    EXPECT_EQ(reds[0].first, 25); // the loading palette, set at once
    std::size_t at = 1;
    auto fade = [&](int from, int to, auto value, const char* what) {
      const int step = from < to ? 1 : -1;
      for (int s = from;; s += step) {
        ASSERT_LT(at, reds.size()) << what << " s = " << s;
        EXPECT_EQ(reds[at].first, value(s)) << what << " s = " << s;
        if (s != from) {
          EXPECT_EQ(reds[at].second, reds[at - 1].second + 1) << what << " s = " << s;
        }
        ++at;
        if (s == to) break;
      }
    };
    fade(
        0, 32, [](int s) { return 25 + (63 - 25) * s / 32; }, "loading screen to white");
    fade(
        32, 0, [](int s) { return 36 + (63 - 36) * s / 32; }, "menu in from white");
    fade(
        64, 0, [](int s) { return 36 * s / 64; }, "menu out to black");
    if (c.arena)
      fade(
          0, 64, [](int s) { return 36 * s / 64; }, "arena in from black");
    else
      EXPECT_EQ(at, reds.size());
  }
}

TEST_F(GameRun, WithoutTheConfigurationFileItRefusesToStart) {
  writeFixtureGame(roomyLevels(1));
  RunResult run = runGame({});
  ASSERT_FALSE(run.exhausted) << run.waitedAt;
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(headless::capturedStdout(), "ZORBLATT.CFG not found - Run SETUP.EXE");
  EXPECT_TRUE(headless::inTextMode());
  EXPECT_FALSE(headless::audioIsOpen()); // the sound kit was shut down
  EXPECT_FALSE(std::filesystem::exists("ZORBLATT.CFG"));
}

TEST_F(GameRun, WithoutAMouseItStopsBeforeAnythingElse) {
  writeFixtureGame(roomyLevels(1));
  writeConfigFile(defaultGameConfig());
  headless::setMousePresent(false);
  RunResult run = runGame({});
  ASSERT_FALSE(run.exhausted) << run.waitedAt;
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(headless::capturedStdout(), "\nERROR: Mouse-driver needed.\n");
  EXPECT_TRUE(headless::inTextMode());
  EXPECT_FALSE(headless::audioIsOpen());
}

TEST_F(GameRun, AMissingDataFileStopsWithItsMessage) {
  writeFixtureGame(roomyLevels(1));
  writeConfigFile(defaultGameConfig());
  std::filesystem::remove("DATA/PALETTES.DAT");
  RunResult run = runGame({});
  ASSERT_FALSE(run.exhausted) << run.waitedAt;
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_NE(headless::capturedStdout().find("PALETTES.DAT"), std::string::npos) << headless::capturedStdout();
  EXPECT_TRUE(headless::inTextMode());
}

TEST_F(GameRun, ALevelWithoutRoomEndsTheGameAndLeavesTheFileAlone) {
  writeFixtureGame({{"WALL.LVL", false, ""}});
  GameConfig config = defaultGameConfig();
  config.bytes[cfgRoundMinutes] = 9;
  writeConfigFile(config);
  std::vector<unsigned char> before = configFileBytes();
  headless::consoleKey(0, ' ');
  clickAt(2500, 150, 166); // "Start game"
  RunResult run = runGame({});
  ASSERT_FALSE(run.exhausted) << run.waitedAt;
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(headless::capturedStdout(), "Not enough room for two UFOs in level!");
  EXPECT_TRUE(headless::inTextMode());
  EXPECT_FALSE(headless::audioIsOpen());
  EXPECT_EQ(configFileBytes(), before);
}

TEST_F(GameRun, ClosingTheWindowLeavesThroughTheNormalShutdown) {
  writeFixtureGame(roomyLevels(1));
  GameConfig config = defaultGameConfig();
  writeConfigFile(config);
  headless::consoleKey(0, ' ');
  clickAt(2500, 54, 45); // "3" players
  headless::closeWindow(3000);
  RunResult run = runGame({});
  ASSERT_FALSE(run.exhausted) << run.waitedAt;
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(headless::capturedStdout().find("Zorblatt 2.1 by VKR"), std::string::npos);
  std::vector<unsigned char> after = configFileBytes();
  ASSERT_EQ(after.size(), 84u);
  EXPECT_EQ(after[0], 3);
  EXPECT_FALSE(headless::audioIsOpen());
}

// A write-back that fails says so on standard error, naming the file and the
// cause; the exit code and the credits stay as after any normal run.
TEST_F(GameRun, AWriteBackThatFailsIsReportedAndTheExitCodeStays) {
  writeFixtureGame(roomyLevels(1));
  writeConfigFile(defaultGameConfig());
  const std::vector<unsigned char> before = configFileBytes();
  saveguard::Mount readOnly((dir.path() / "ZORBLATT.CFG").string(), saveguard::ReadOnly{});
  if (!readOnly.ok()) GTEST_SKIP() << "no read-only file without privileges: " << readOnly.why();
  headless::consoleKey(0, ' ');
  clickAt(2500, 54, 45); // "3" players
  headless::closeWindow(3000);
  ::testing::internal::CaptureStderr();
  RunResult run = runGame({});
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Zorblatt: cannot save ZORBLATT.CFG: Read-only file system\n");
  ASSERT_FALSE(run.exhausted) << run.waitedAt;
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(headless::capturedStdout(), creditsText());
  EXPECT_EQ(configFileBytes(), before);
}

TEST_F(GameRun, ClosingTheWindowInARoundRestoresTheKeyboardAndShutsDown) {
  writeFixtureGame(roomyLevels(1));
  writeConfigFile(defaultGameConfig());
  headless::consoleKey(0, ' ');
  clickAt(2000, 150, 166); // Start game
  headless::closeWindow(6000);
  RunResult run = runGame({});
  ASSERT_FALSE(run.exhausted) << run.waitedAt;
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_FALSE(headless::keyByteHandlerInstalled());
  EXPECT_FALSE(headless::audioIsOpen());
  EXPECT_EQ(headless::capturedStdout(), creditsText());
  EXPECT_EQ(configFileBytes().size(), 84u);
}

TEST_F(GameRun, WithoutLevelsStartGameStaysInTheMenu) {
  writeFixtureGame({});
  writeConfigFile(defaultGameConfig());
  int effectsBefore = effectStartCount();
  headless::consoleKey(0, ' ');
  clickAt(2000, 150, 166);        // Start game: nothing to play
  clickAt(2300, 220, 88);         // Random: no level to pick
  clickAt(2600, 270, 60);         // an empty list row
  headless::consoleKey(3000, 27); // Esc in the menu leaves the game
  RunResult run = runGame({});
  ASSERT_FALSE(run.exhausted) << run.waitedAt;
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(effectStartCount(), effectsBefore); // no round was played
  EXPECT_EQ(headless::capturedStdout(), creditsText());
}

// A hand-edited file: a player count of 7, a round length of 0, volumes
// above 64, key codes of 128 and more, a name without its zero byte and one
// with leftovers after it. The game plays on within its tables, keeps the
// 11-character name, and writes back only bytes 0..36; no name was edited, so
// the name fields stay byte for byte.
TEST_F(GameRun, ADamagedConfigurationNeitherCrashesNorSpreads) {
  writeFixtureGame(roomyLevels(1));
  GameConfig config = defaultGameConfig();
  config.bytes[cfgPlayerCount] = 7;
  std::memcpy(config.bytes + cfgPlayerNames, "ABCDEFGHIJK", 11);
  std::memcpy(config.bytes + cfgPlayerNames + 11, "Bo\0junk", 7);
  config.bytes[cfgRoundMinutes] = 0;
  for (int i = 0; i < 15; ++i) config.bytes[cfgKeys + i] = static_cast<std::uint8_t>(0x80 + 9 * i);
  config.bytes[cfgMusicVolume] = 200;
  config.bytes[cfgSoundVolume] = 255;
  writeConfigFile(config);
  headless::consoleKey(0, ' ');
  clickAt(2000, 150, 166);        // Start game: the round of 0 minutes ends at once
  headless::consoleKey(8000, 27); // Esc at its (tied) table
  clickAt(12000, 150, 154);       // Exit game
  RunResult run = runGame({});
  ASSERT_FALSE(run.exhausted) << run.waitedAt;
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(testGame().options.playerCount, 2);
  EXPECT_STREQ(testGame().options.playerNames[0], "ABCDEFGHIJK");
  EXPECT_STREQ(testGame().options.playerNames[1], "Bo");
  EXPECT_EQ(musicPlayer().volume, 64);
  std::vector<unsigned char> after = configFileBytes();
  ASSERT_EQ(after.size(), 84u);
  EXPECT_EQ(after[0], 2);
  for (int i = 1; i <= 33; ++i) EXPECT_EQ(after[i], config.bytes[i]) << "byte " << i;
  EXPECT_EQ(after[36], 0);
  for (int i = 37; i < gameConfigBytes; ++i) EXPECT_EQ(after[i], config.bytes[i]) << "byte " << i;
}

} // namespace
