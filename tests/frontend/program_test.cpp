// Whole runs of the game on the headless machine with scripted input.
#include <gtest/gtest.h>

#include "frontend/match_options.h"
#include "frontend/program_runner.h"
#include "frontend/program_state.h"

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

} // namespace
