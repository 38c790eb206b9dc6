/*
 * Tests the search for start tiles and the placing of UFOs on them. A tile qualifies when the
 * whole 3 x 3 block around it is free, and each player's scan sets out from a different corner.
 * Players are served in order and a tile given to one blocks the blocks of later ones, so the
 * result depends on that order. The tests carve free rooms into a walled map with fill, whose
 * corner tiles are both included.
 */
#include "levels/start_tiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "level_fixtures.h"
#include "levels/level_file.h"

using levels_test::fill;
using levels_test::makeState;

namespace {

void expectTile(const StartTile& tile, bool found, int col, int row) {
  EXPECT_EQ(tile.found, found);
  // The position counts only for a tile that was both expected and found; callers expecting none
  // pass 0, 0 as filler.
  if (found && tile.found) {
    EXPECT_EQ(tile.col, col);
    EXPECT_EQ(tile.row, row);
  }
}

TEST(StartTiles, OnlyRoomAtTwoTwoLeavesPlayerTwoWithout) {
  auto state = makeState();
  fill(state->map, 1, 1, 3, 3, 0);
  StartTiles tiles;
  EXPECT_EQ(findStartTiles(*state, 2, tiles), StartResult::noRoomForTwo);
  expectTile(tiles.players[0], true, 2, 2);
  expectTile(tiles.players[1], false, 0, 0);
  EXPECT_EQ(findStartTiles(*state, 3, tiles), StartResult::noRoomForThree);
  EXPECT_STREQ(startFailureMessage(StartResult::noRoomForTwo), "Not enough room for two UFOs in level!");
  EXPECT_STREQ(startFailureMessage(StartResult::noRoomForThree), "Not enough room for three UFOs in level!");
  EXPECT_EQ(startFailureMessage(StartResult::ok), nullptr);
}

TEST(StartTiles, OpenArenaGivesThreeCorners) {
  auto state = makeState();
  fill(state->map, 0, 0, 39, 24, 0);
  writeBorder(state->map);
  StartTiles tiles;
  EXPECT_EQ(findStartTiles(*state, 3, tiles), StartResult::ok);
  expectTile(tiles.players[0], true, 2, 2);
  expectTile(tiles.players[1], true, 37, 22);
  expectTile(tiles.players[2], true, 37, 2);
  // Reuses the tiles of the three-player search, so the third entry, found a moment ago, has to be
  // reset by the search for two.
  EXPECT_EQ(findStartTiles(*state, 2, tiles), StartResult::ok);
  expectTile(tiles.players[2], false, 0, 0);
}

TEST(StartTiles, ScansOrderByRowOrByColumnFromTheirCorners) {
  // Free 3 x 3 blocks centred at A (5,10), B (30,4), C (37,12) and D (34,18).
  // Player 1 meets row 4 first (B), player 2 row 18 (D); player 3 goes column
  // by column from the right (C), where a row-by-row scan would meet A first.
  auto state = makeState();
  for (const auto& [c, r] : {std::pair{5, 10}, {30, 4}, {37, 12}, {34, 18}})
    fill(state->map, c - 1, r - 1, c + 1, r + 1, 0);
  StartTiles tiles;
  EXPECT_EQ(findStartTiles(*state, 3, tiles), StartResult::ok);
  expectTile(tiles.players[0], true, 30, 4);
  expectTile(tiles.players[1], true, 34, 18);
  expectTile(tiles.players[2], true, 37, 12);
}

TEST(StartTiles, TakenTilesLeaveLaterPlayersWithout) {
  auto state = makeState();
  fill(state->map, 4, 9, 6, 11, 0);
  fill(state->map, 29, 3, 31, 5, 0);
  StartTiles tiles;
  // Two blocks serve two players: the first scan comes down to row 4 and takes (30,4), the second
  // comes up to row 10 and takes (5,10). Nothing is left for the third.
  EXPECT_EQ(findStartTiles(*state, 3, tiles), StartResult::noRoomForThree);
  expectTile(tiles.players[0], true, 30, 4);
  expectTile(tiles.players[1], true, 5, 10);
  expectTile(tiles.players[2], false, 0, 0);
}

TEST(StartTiles, EarlierStartTilesBlockLaterBlocks) {
  // A room three tiles wide: the third UFO fits only when the room is tall
  // enough to keep its block off the other two start tiles.
  struct Case {
    int height;
    bool third;
    int thirdRow;
  } cases[] = {{5, false, 0}, {6, false, 0}, {7, true, 4}};
  // The first two players take rows 2 and height - 1. At height 6 these are rows 2 and 5: a block
  // centred on row 3 covers row 2, one centred on row 4 covers row 5. At height 7 they are 2 and
  // 6, and the block on row 4 spans rows 3 to 5, clear of both.
  for (const Case& c : cases) {
    auto state = makeState();
    fill(state->map, 1, 1, 3, c.height, 0);
    StartTiles tiles;
    const StartResult result = findStartTiles(*state, 3, tiles);
    EXPECT_EQ(result, c.third ? StartResult::ok : StartResult::noRoomForThree) << c.height;
    expectTile(tiles.players[0], true, 2, 2);
    expectTile(tiles.players[1], true, 2, c.height - 1);
    expectTile(tiles.players[2], c.third, 2, c.thirdRow);
  }
}

TEST(StartTiles, ChosenTilesGetTheirCodesBack) {
  auto state = makeState();
  fill(state->map, 1, 1, 38, 23, 0);
  // Gives the first two players' blocks free codes other than 0, so that a mark left on a chosen
  // tile, or a plain 0 written back, would show in the comparison.
  fill(state->map, 1, 1, 3, 3, 140);
  fill(state->map, 36, 21, 38, 23, 200);
  TileMap before;
  std::memcpy(&before, &state->map, sizeof before);
  StartTiles tiles;
  EXPECT_EQ(findStartTiles(*state, 3, tiles), StartResult::ok);
  expectTile(tiles.players[0], true, 2, 2);
  expectTile(tiles.players[1], true, 37, 22);
  EXPECT_EQ(std::memcmp(&before, &state->map, sizeof before), 0);
}

TEST(StartTiles, DecorationIsFreeAndEverySolidCodeIsNot) {
  struct Case {
    int code;
    bool room;
  } cases[] = {{0, true}, {128, true}, {255, true}, {1, false}, {71, false}, {72, false}, {127, false}};
  for (const Case& c : cases) {
    auto state = makeState();
    fill(state->map, 1, 1, 3, 3, 0);
    // Changes only the block's top right corner, (3,1): one solid tile out of nine is enough to
    // refuse the room.
    state->map.tiles[1 * 40 + 3] = static_cast<std::uint8_t>(c.code);
    EXPECT_EQ(hasRoom(state->map, 2, 2), c.room) << c.code;
  }
}

TEST(StartTiles, UfosGoToTheCentresOfTheirTiles) {
  auto state = makeState();
  const StartTiles tiles{{{true, 2, 2}, {true, 37, 22}, {true, 20, 10}}};
  // A value no start tile gives, so any write to the third record would show.
  state->ufos[2].x = -1;
  placeUfosAtStart(*state, tiles, 2);
  // Tiles are 8 units wide and the centre lies 4 in: 2 * 8 + 4 = 20, 37 * 8 + 4 = 300 and 22 * 8 +
  // 4 = 180.
  EXPECT_EQ(state->ufos[0].x, 20.0f);
  EXPECT_EQ(state->ufos[0].y, 20.0f);
  EXPECT_EQ(state->ufos[1].x, 300.0f);
  EXPECT_EQ(state->ufos[1].y, 180.0f);
  EXPECT_EQ(state->ufos[2].x, -1.0f) << "the third record is left alone with two players";
}

} // namespace
