// The level editor run whole on the headless machine over the generated game
// data: a wall drawn with the mouse and saved under a typed name, a round of
// test play that leaves the level as it was, leaving with unsaved changes
// (asked first), and the window closed on unsaved changes (kept, offered back).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor_keys.h"
#include "editor/editor_program.h"
#include "editor/editor_state.h"
#include "editor/test_play.h"
#include "platform/headless/headless.h"
#include "support/file_bytes.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr int wallRow = 12, wallFirst = 7, wallLast = 17;

class EditorRun : public support::ScratchDirTest {
protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    const fs::path game = ZORB_GAME_DIR;
    for (const char* folder : {"DATA", "LEVELS", "SOUNDS"}) {
      if (!fs::is_directory(game / folder)) GTEST_SKIP() << "no generated " << folder;
      fs::copy(game / folder, folder, fs::copy_options::recursive);
    }
    GameConfig config = defaultGameConfig();
    writeConfigText(config, cfgLevelCreatorName, creatorNameBytes, "Tessa");
    support::writeFileBytes("ZORBLATT.CFG", std::vector<std::uint8_t>(config.bytes, config.bytes + gameConfigBytes));
    headless::reset();
  }

  // The run; a script that ran out fails the test with where it waited.
  int run() {
    editor = std::make_unique<Editor>();
    const char* argv[] = {"editor"};
    try {
      return runEditor(*editor, 1, argv);
    } catch (const headless::ScriptExhausted& e) {
      ADD_FAILURE() << "the script ran out: " << e.what();
      return -1;
    }
  }

  std::unique_ptr<Editor> editor;
};

void point(std::uint32_t atMs, int x, int y) {
  headless::mouseMove(atMs, static_cast<std::uint16_t>(2 * x), static_cast<std::uint16_t>(y));
}

// 'n' on the open screen, then the wall along row 12 with the pencil (tile 1).
std::uint32_t scriptNewWall(std::uint32_t t) {
  headless::consoleKey(t, 'n');
  point(t + 100, 8 * wallFirst + 4, 8 * wallRow + 4);
  headless::mouseButtons(t + 130, 1);
  for (int c = wallFirst + 1; c <= wallLast; ++c) point(t + 130 + 20 * (c - wallFirst), 8 * c + 4, 8 * wallRow + 4);
  headless::mouseButtons(t + 400, 0);
  return t + 500;
}

std::uint32_t scriptSaveAs(std::uint32_t t, const char* name) {
  headless::consoleKey(t, 's');
  headless::typeText(t + 100, name);
  headless::consoleKey(t + 200, 13);
  return t + 300;
}

bool hasWall(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < 1001) return false;
  for (int c = wallFirst; c <= wallLast; ++c)
    if (bytes[1 + 40 * wallRow + c] != 1) return false;
  return bytes[1 + 40 * wallRow + wallFirst - 1] == 0 && bytes[1 + 40 * wallRow + wallLast + 1] == 0;
}

TEST_F(EditorRun, DrawsSavesAndTestPlaysAWall) {
  std::uint32_t t = scriptNewWall(200);
  t = scriptSaveAs(t, "wall1");
  headless::consoleKey(t + 200, 13);                                 // test play
  headless::keyPress(t + 2500, 0x01);                                // Esc in the round
  headless::keyRelease(t + 2600, 0x01);
  headless::consoleKey(t + 6000, ' ');                               // leaves the scoring table
  headless::consoleKey(t + 8000, 27);                                // leaves the editor
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(headless::pendingEvents(), 0u);
  const std::vector<std::uint8_t> bytes = support::readFileBytes("LEVELS/WALL1.LVL");
  ASSERT_TRUE(hasWall(bytes));
  EXPECT_EQ(bytes[0], 4);
  // No teleporters: the list's 0 byte, then the creator's name.
  const std::vector<std::uint8_t> tail(bytes.begin() + 1001, bytes.end());
  EXPECT_EQ(tail, (std::vector<std::uint8_t>{0, 5, 'T', 'e', 's', 's', 'a'}));
  // The round was played on the level, and the level is as it was.
  EXPECT_GT(editor->round.frame, 0);
  EXPECT_EQ(editor->round.map.tiles[40 * wallRow + wallFirst], 1);
  EXPECT_FALSE(editor->doc.changed);
  EXPECT_EQ(editor->doc.tiles[40 * wallRow + wallLast], 1);
  EXPECT_FALSE(fs::exists("EDITSAVE.LVL"));
}

TEST_F(EditorRun, LeavingWithUnsavedChangesAsksFirst) {
  std::uint32_t t = scriptNewWall(200);
  headless::consoleKey(t, 27);        // leave: asked
  headless::consoleKey(t + 200, 'c'); // cancel: still editing
  headless::consoleKey(t + 400, 27);  // asked again
  headless::consoleKey(t + 600, 'd'); // discard
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(headless::pendingEvents(), 0u);
  EXPECT_TRUE(editor->doc.changed);
  EXPECT_FALSE(fs::exists("LEVELS/WALL1.LVL"));
}

TEST_F(EditorRun, ClosingTheWindowKeepsUnsavedChangesForTheNextStart) {
  const std::uint32_t t = scriptNewWall(200);
  headless::closeWindow(t);
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(hasWall(support::readFileBytes("EDITSAVE.LVL")));

  headless::reset();
  headless::consoleKey(200, 'r'); // restore
  std::uint32_t next = scriptSaveAs(400, "kept");
  headless::consoleKey(next + 200, 27);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(headless::pendingEvents(), 0u);
  EXPECT_TRUE(hasWall(support::readFileBytes("LEVELS/KEPT.LVL")));
  EXPECT_FALSE(fs::exists("EDITSAVE.LVL"));
}

// Test play takes the game's last choices and each player's keys in round order.
TEST_F(EditorRun, TestPlayTakesTheGamesOptions) {
  auto e = std::make_unique<Editor>();
  GameConfig config = defaultGameConfig();
  config.bytes[cfgPlayerCount] = 3;
  config.bytes[cfgWeaponsOn] = 0;
  config.bytes[cfgRoundMinutes] = 7;
  e->config = config;
  takeMatchOptions(config, e->options);
  const RoundSetup setup = testRoundSetup(*e);
  EXPECT_EQ(setup.numPlayers, 3);
  EXPECT_FALSE(setup.weapons);
  EXPECT_TRUE(setup.boxesOn);
  EXPECT_EQ(setup.roundMinutes, 7);
  std::uint8_t keys[5];
  unpackPlayerKeys(config, 2, keys);
  EXPECT_EQ(std::vector<std::uint8_t>(setup.keys[2], setup.keys[2] + 5), std::vector<std::uint8_t>(keys, keys + 5));
}

struct KeyCase {
  std::uint8_t key;
  bool extended;
  Command command;
};

TEST(EditorKeys, EachKeyGivesItsCommand) {
  const KeyCase cases[] = {
      {'p', false, Command::pencil},  {'P', false, Command::pencil},   {'b', false, Command::filledRectangle},
      {26, false, Command::undo},     {'z', false, Command::undo},     {25, false, Command::redo},
      {'Y', false, Command::redo},    {19, false, Command::save},      {0x3C, true, Command::save},
      {0x3F, true, Command::testPlay}, {13, false, Command::testPlay}, {27, false, Command::quit},
      {9, false, Command::panel},     {0x3B, true, Command::help},     {'x', false, Command::none},
      {'p', true, Command::none},     {0x3B, false, Command::none},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.key) + (c.extended ? " extended" : ""));
    EXPECT_EQ(commandForKey(c.key, c.extended), c.command);
  }
}

} // namespace
