// One run over the generated game data (when the build made it): start-up,
// the menu, a single-round match left with Esc at its table, and the window
// closed in the menu while its music plays.
#include <gtest/gtest.h>

#include <filesystem>

#include "frontend/game.h"
#include "frontend/music.h"
#include "frontend/program.h"
#include "frontend/program_runner.h"
#include "levels/level_list.h"
#include "sound/music_player.h"

namespace {

TEST(RealGameData, StartsPlaysARoundAndLeaves) {
  const std::filesystem::path game = ZORB_GAME_DIR;
  for (const char* folder : {"DATA", "LEVELS", "SOUNDS"})
    if (!std::filesystem::is_directory(game / folder)) GTEST_SKIP() << "no generated " << folder;
  headless::reset();
  TempDirScope dir;
  for (const char* folder : {"DATA", "LEVELS", "SOUNDS"})
    std::filesystem::create_directory_symlink(game / folder, folder);
  writeConfigFile(defaultGameConfig());

  headless::consoleKey(0, 0x48, true); // an extended key ends the wait; its second code does nothing
  clickAt(2000, 150, 166);             // Start game, no level selected
  tapKey(4400, 0x01);                  // Esc before the bomb arrives
  headless::consoleKey(7600, 27);      // Esc at the table
  headless::closeWindow(11000);        // back in the menu, its music playing
  RunResult run = runGame({"statistics", "LotsOfBox"});
  ASSERT_FALSE(run.exhausted) << run.waitedAt;
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_GT(testGame().levels.count, 0);
  EXPECT_EQ(headless::capturedStdout(), creditsText());
  EXPECT_FALSE(headless::audioIsOpen());
  EXPECT_EQ(musicPlayer().module, 0u);
}

} // namespace
