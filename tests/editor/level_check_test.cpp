// The check shows what the game's own rules make of a level: the same start
// tiles and reach lists as a round of each shipped level, and the faults of
// small fixtures.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "base/random.h"
#include "editor/drawing_tools.h"
#include "editor/level_check.h"
#include "editor/level_saving.h"
#include "editor_fixtures.h"
#include "levels/level_file.h"
#include "levels/level_fixtures.h"
#include "levels/level_list.h"

namespace {

using editor_test::freshDocument;

// Each test fills a LevelDocument, runs checkLevel on it and reads the LevelCheck, directly or
// through saveAdvice, which turns it into a verdict and a text. For the shipped levels two paths
// must meet: the editor's, from openLevelFile to checkLevel, and the round's, from loadLevel to
// buildReachLists and findStartTiles on a game state. The other tests draw on a fresh document, so
// their expected counts follow from the geometry of the 40 by 25 grid.
class ShippedLevelsChecked : public levels_test::InShippedGameDir {};

// Order counts, since spot i is held against spot i. Both arrays must hold at least count spots,
// so callers assert equal counts first.
bool sameSpots(const TileSpot* a, const TileSpot* b, std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i)
    if (a[i].col != b[i].col || a[i].row != b[i].row) return false;
  return true;
}

TEST_F(ShippedLevelsChecked, MatchTheRoundsStartTilesAndReachLists) {
  auto list = std::make_unique<LevelList>();
  buildLevelList(*list);
  // Without a lower bound an empty list would skip the loop and pass with nothing compared.
  ASSERT_GE(list->count, 12);
  for (int i = 0; i < list->count; ++i) {
    const std::string name = list->entries[i].fileName;
    auto doc = freshDocument();
    std::string error;
    ASSERT_TRUE(openLevelFile(list->entries[i].fileName, *doc, error)) << error;
    auto check = std::make_unique<LevelCheck>();
    // A known seed shows whether the check disturbs the game's random sequence: it must read 99
    // again afterwards.
    setRandomSeed(99);
    checkLevel(*doc, *check);
    EXPECT_EQ(randomSeed(), 99u) << name;

    auto state = levels_test::makeState();
    ASSERT_TRUE(loadLevel(*list, i, *state)) << name;
    ReachMap reach;
    buildReachLists(*state, reach);
    // The whole map is compared byte for byte, so obstacles and unreached tiles must agree as well
    // as the reached ones.
    EXPECT_EQ(0, std::memcmp(reach.cells, check->reach.cells, sizeof reach.cells)) << name;
    ASSERT_EQ(check->boxSpots.count, state->boxSpots.count) << name;
    EXPECT_TRUE(sameSpots(check->boxSpots.spots, state->boxSpots.spots, state->boxSpots.count)) << name;
    ASSERT_EQ(check->teleportTargets.count, state->teleportTargets.count) << name;
    EXPECT_TRUE(sameSpots(check->teleportTargets.spots, state->teleportTargets.spots, state->teleportTargets.count))
        << name;
    // A LevelCheck holds the answers for two and for three players side by side; each is compared
    // with its own search on the round's state.
    for (int players : {2, 3}) {
      StartTiles tiles;
      const bool room = findStartTiles(*state, players, tiles) == StartResult::ok;
      const StartTiles& shown = players == 2 ? check->two : check->three;
      EXPECT_EQ(room, players == 2 ? check->roomForTwo : check->roomForThree) << name;
      // Players are compared even when there is no room, so a search that fails partway must leave
      // the same tiles found on both sides.
      for (int p = 0; p < players; ++p) {
        EXPECT_EQ(shown.players[p].found, tiles.players[p].found) << name << " player " << p + 1;
        EXPECT_EQ(shown.players[p].col, tiles.players[p].col) << name << " player " << p + 1;
        EXPECT_EQ(shown.players[p].row, tiles.players[p].row) << name << " player " << p + 1;
      }
    }
    std::string text;
    // A shipped level may earn a warning, but never a refusal.
    EXPECT_NE(saveAdvice(*check, text), SaveAdvice::refuse) << name << ": " << text;
  }
}

TEST(LevelCheck, AnOpenLevelIsFine) {
  auto doc = freshDocument();
  auto check = std::make_unique<LevelCheck>();
  checkLevel(*doc, *check);
  EXPECT_TRUE(check->roomForTwo);
  EXPECT_TRUE(check->roomForThree);
  // Inside the one-tile ring lie 40 - 2 columns and 25 - 2 rows, so 874 tiles, and on an open
  // level each is also a box spot.
  EXPECT_EQ(check->freeTiles, 38 * 23);
  EXPECT_EQ(check->unreachableFree, 0);
  EXPECT_EQ(check->boxSpots.count, 38 * 23);
  std::string text;
  EXPECT_EQ(saveAdvice(*check, text), SaveAdvice::fine);
  EXPECT_EQ(text, "");
}

// A level built as a round sees it: the ring as the game writes it, whatever
// codes the document stores there.
TEST(LevelCheck, ReadsTheRingAsTheRoundWritesIt) {
  auto doc = freshDocument();
  for (int c = 0; c < 40; ++c) doc->tiles[c] = 0; // a top row of floor in the file
  auto check = std::make_unique<LevelCheck>();
  checkLevel(*doc, *check);
  for (int c = 0; c < 40; ++c) EXPECT_EQ(check->reach.cells[c], reachObstacle) << c;
}

TEST(LevelCheck, FaultsAreFoundAndSaid) {
  struct Case {
    const char* what;
    // Lambdas without captures convert to this plain function pointer, which lets each case carry
    // its own drawing.
    void (*draw)(LevelDocument&);
    SaveAdvice advice;
    const char* saying; // a piece of the text
  };
  const Case cases[] = {
      {"walls everywhere",
       [](LevelDocument& d) { applyTool(d, Tool::filledRectangle, Symmetry::none, 1, 1, 1, 38, 23); },
       SaveAdvice::refuse, "two UFOs"},
      {"room for two only",
       [](LevelDocument& d) {
         // Tile 1 fills the whole interior, columns 1 to 38 and rows 1 to 23; the calls after it
         // carve floor out with tile 0.
         applyTool(d, Tool::filledRectangle, Symmetry::none, 1, 1, 1, 38, 23);
         // Two 3 x 3 rooms in opposite corners, a corridor and a shaft between them.
         applyTool(d, Tool::filledRectangle, Symmetry::none, 0, 1, 1, 3, 3);
         applyTool(d, Tool::filledRectangle, Symmetry::none, 0, 35, 21, 37, 23);
         // The corridor leaves the first room at column 4 and meets the shaft at columns 35 and
         // 36, which ends at row 20, just above the second room. The floor is thus one connected
         // piece.
         applyTool(d, Tool::line, Symmetry::none, 0, 4, 2, 36, 2);
         applyTool(d, Tool::filledRectangle, Symmetry::none, 0, 35, 2, 36, 20);
       },
       SaveAdvice::warn, "three UFOs"},
      {"a closed room", [](LevelDocument& d) { applyTool(d, Tool::rectangle, Symmetry::none, 1, 10, 5, 20, 15); },
       SaveAdvice::warn, "can never be reached"},
      {"a lone paired teleporter", [](LevelDocument& d) { placeTeleporter(d, TeleporterKind::paired, 10, 10); },
       SaveAdvice::warn, "alone"},
  };
  for (const Case& c : cases) {
    auto doc = freshDocument();
    c.draw(*doc);
    auto check = std::make_unique<LevelCheck>();
    checkLevel(*doc, *check);
    std::string text;
    EXPECT_EQ(saveAdvice(*check, text), c.advice) << c.what;
    // Only a piece of the text is looked for, so the wording around it can change without touching
    // the table.
    EXPECT_NE(text.find(c.saying), std::string::npos) << c.what << ": " << text;
  }
}

TEST(LevelCheck, PairedTeleportersOpenAClosedRoomAndShowTheirTargets) {
  auto doc = freshDocument();
  applyTool(*doc, Tool::rectangle, Symmetry::none, 1, 10, 5, 20, 15);
  auto check = std::make_unique<LevelCheck>();
  checkLevel(*doc, *check);
  const std::int32_t shut = check->unreachableFree;
  // Walls with corners at (10, 5) and (20, 15) enclose columns 11 to 19 and rows 6 to 14, 81
  // tiles.
  EXPECT_EQ(shut, 9 * 9);
  // Cells are indexed row * 40 + col, so this is the room's centre: free, but not reached.
  EXPECT_EQ(check->reach.cells[10 * 40 + 15], reachOpen);

  placeTeleporter(*doc, TeleporterKind::paired, 3, 20);
  // The first of the pair stands outside the room and this one at its centre, so the pair is the
  // only way in.
  placeTeleporter(*doc, TeleporterKind::paired, 15, 10);
  placeTeleporter(*doc, TeleporterKind::random, 30, 20);
  // The same LevelCheck is filled a second time, so nothing from the first run may linger in its
  // counts or lists.
  checkLevel(*doc, *check);
  EXPECT_EQ(check->unreachableFree, 0);
  EXPECT_EQ(check->reach.cells[10 * 40 + 15], reachReached);
  EXPECT_EQ(check->pairedCount, 2);
  EXPECT_EQ(check->randomCount, 1);
  // No teleporter's own tile is a target.
  for (std::int32_t i = 0; i < check->teleportTargets.count; ++i) {
    const TileSpot s = check->teleportTargets.spots[i];
    EXPECT_EQ(teleporterAt(*doc, s.col, s.row), -1);
  }
}

} // namespace
