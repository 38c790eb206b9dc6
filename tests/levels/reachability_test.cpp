#include "levels/reachability.h"

#include <gtest/gtest.h>

#include <cstring>

#include "level_fixtures.h"
#include "levels/level_file.h"

using levels_test::addTeleporter;
using levels_test::fill;
using levels_test::makeState;

namespace {

bool reached(const ReachMap& reach, int col, int row) { return reach.cells[row * 40 + col] == reachReached; }

template <typename Spots>
bool contains(const Spots& list, int col, int row) {
  for (int i = 0; i < list.count; ++i)
    if (list.spots[i].col == col && list.spots[i].row == row) return true;
  return false;
}

// A start room around (2,2) inside the border; everything else wall until carved.
std::unique_ptr<RoundState> startRoom() {
  auto state = makeState();
  fill(state->map, 1, 1, 3, 3, 0);
  writeBorder(state->map);
  return state;
}

TEST(Reachability, OneTileHighCorridorIsReachedAlongItsLength) {
  auto state = startRoom();
  fill(state->map, 4, 2, 30, 2, 0);
  ReachMap reach;
  buildReachLists(*state, reach);
  for (int c = 1; c <= 30; ++c) EXPECT_TRUE(reached(reach, c, 2)) << c;
  EXPECT_FALSE(reached(reach, 31, 2));
  EXPECT_EQ(state->boxSpots.count, 9 + 27);
  EXPECT_TRUE(contains(state->teleportTargets, 15, 2));
  EXPECT_TRUE(contains(state->boxSpots, 30, 2));
  EXPECT_FALSE(contains(state->teleportTargets, 30, 2)) << "its right neighbour is wall";
}

TEST(Reachability, VerticalCorridorsNeedTwoTilesOfWidth) {
  struct Case {
    int width;
    bool entered;
  } cases[] = {{1, false}, {2, true}, {3, true}};
  for (const Case& c : cases) {
    auto state = startRoom();
    fill(state->map, 2, 4, 1 + c.width, 15, 0); // down from the start room
    fill(state->map, 1, 16, 20, 20, 0);         // to a room below
    ReachMap reach;
    buildReachLists(*state, reach);
    EXPECT_EQ(reached(reach, 2, 4), c.entered) << c.width;
    EXPECT_EQ(reached(reach, 15, 18), c.entered) << c.width;
    EXPECT_EQ(contains(state->boxSpots, 15, 18), c.entered) << c.width;
  }
}

TEST(Reachability, AStepDownNeedsOneSideOpenOnBothRows) {
  // Below the start room, (3,4) and (4,4) are open. The step from (3,3) to
  // (3,4) has (4,4) open but (4,3) wall on the right; on the left (2,3) is open
  // and (2,4) decides.
  struct Case {
    bool leftOpenBelow;
    bool entered;
  } cases[] = {{false, false}, {true, true}};
  for (const Case& c : cases) {
    auto state = startRoom();
    fill(state->map, 3, 4, 4, 4, 0);
    if (c.leftOpenBelow) state->map.tiles[4 * 40 + 2] = 0;
    ReachMap reach;
    buildReachLists(*state, reach);
    EXPECT_EQ(reached(reach, 3, 4), c.entered);
    EXPECT_EQ(reached(reach, 4, 4), c.entered);
  }
}

TEST(Reachability, AStepUpNeedsOneSideOpenOnBothRows) {
  // A corridor along row 12 (columns 1..15, reached down a wide shaft) with a
  // pocket above its end: (15,11) and (16,11). The step from (15,12) to
  // (15,11) has (16,11) open but (16,12) wall on the right; on the left
  // (14,12) is open and (14,11) decides.
  struct Case {
    bool leftOpenAbove;
    bool entered;
  } cases[] = {{false, false}, {true, true}};
  for (const Case& c : cases) {
    auto state = startRoom();
    fill(state->map, 1, 4, 2, 11, 0);
    fill(state->map, 1, 12, 15, 12, 0);
    fill(state->map, 15, 11, 16, 11, 0);
    if (c.leftOpenAbove) state->map.tiles[11 * 40 + 14] = 0;
    ReachMap reach;
    buildReachLists(*state, reach);
    ASSERT_TRUE(reached(reach, 15, 12));
    EXPECT_EQ(reached(reach, 15, 11), c.entered);
    EXPECT_EQ(reached(reach, 16, 11), c.entered);
  }
}

TEST(Reachability, PairedTeleportersJoinClosedRoomsRandomOnesDoNot) {
  struct Case {
    int kindA, kindB;
    bool joined;
  } cases[] = {{1, 4, true}, {2, 2, true}, {1, 5, false}, {5, 1, false}, {6, 8, false}};
  for (const Case& c : cases) {
    auto state = startRoom();
    fill(state->map, 1, 1, 5, 5, 0);
    fill(state->map, 20, 10, 25, 15, 0);
    addTeleporter(*state, c.kindA, 4, 4);
    addTeleporter(*state, c.kindB, 22, 12);
    ReachMap reach;
    buildReachLists(*state, reach);
    EXPECT_TRUE(reached(reach, 4, 4));
    EXPECT_EQ(reached(reach, 24, 14), c.joined) << c.kindA << "," << c.kindB;
    EXPECT_EQ(contains(state->boxSpots, 24, 14), c.joined);
    // Teleporter tiles are never spots, reached or not.
    EXPECT_FALSE(contains(state->boxSpots, 4, 4));
    EXPECT_FALSE(contains(state->boxSpots, 22, 12));
    EXPECT_FALSE(contains(state->teleportTargets, 4, 4));
    EXPECT_FALSE(contains(state->teleportTargets, 22, 12));
    EXPECT_TRUE(contains(state->teleportTargets, 3, 4)) << "a teleporter beside a cell is still reached";
  }
}

TEST(Reachability, ChainsOfPairedTeleportersReachEveryRoom) {
  // Three closed rooms; the third has no way back, but every paired teleporter leads to every other.
  auto state = startRoom();
  fill(state->map, 10, 10, 12, 12, 0);
  fill(state->map, 30, 20, 32, 22, 0);
  addTeleporter(*state, 3, 3, 3);
  addTeleporter(*state, 1, 11, 11);
  addTeleporter(*state, 2, 31, 21);
  ReachMap reach;
  buildReachLists(*state, reach);
  EXPECT_TRUE(reached(reach, 10, 10));
  EXPECT_TRUE(reached(reach, 32, 22));
  EXPECT_EQ(state->boxSpots.count, 3 * 9 - 3);
}

TEST(Reachability, SpotsInRowOrderTargetsOnlyBetweenReachedNeighbours) {
  auto state = startRoom();
  ReachMap reach;
  buildReachLists(*state, reach);
  ASSERT_EQ(state->boxSpots.count, 9);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(state->boxSpots.spots[i].col, 1 + i % 3);
    EXPECT_EQ(state->boxSpots.spots[i].row, 1 + i / 3);
  }
  ASSERT_EQ(state->teleportTargets.count, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(state->teleportTargets.spots[i].col, 2);
    EXPECT_EQ(state->teleportTargets.spots[i].row, 1 + i);
  }
}

TEST(Reachability, WalkObstaclesAreCodesOneToSeventyOne) {
  // Codes 72..127 stop a UFO but not the walk; decoration stops neither.
  struct Case {
    int code;
    bool through;
  } cases[] = {{1, false}, {63, false}, {71, false}, {72, true}, {80, true}, {127, true}, {0, true}, {150, true}};
  for (const Case& c : cases) {
    auto state = startRoom();
    fill(state->map, 4, 2, 10, 2, 0);
    state->map.tiles[2 * 40 + 5] = static_cast<std::uint8_t>(c.code);
    ReachMap reach;
    buildReachLists(*state, reach);
    EXPECT_EQ(reached(reach, 8, 2), c.through) << c.code;
    EXPECT_EQ(reach.cells[2 * 40 + 5], c.through ? reachReached : reachObstacle) << c.code;
  }
}

TEST(Reachability, NoStartTileReachesNothing) {
  auto state = makeState();
  fill(state->map, 1, 1, 2, 20, 0);
  state->boxSpots.count = 5;
  state->teleportTargets.count = 5;
  ReachMap reach;
  buildReachLists(*state, reach);
  EXPECT_EQ(state->boxSpots.count, 0);
  EXPECT_EQ(state->teleportTargets.count, 0);
  for (std::uint8_t cell : reach.cells) EXPECT_NE(cell, reachReached);
}

TEST(Reachability, OpenEdgesStayInsideTheGrid) {
  // No border written: the walk reaches the ring and must not step off the grid.
  auto state = makeState();
  fill(state->map, 0, 0, 39, 24, 0);
  addTeleporter(*state, 1, 0, 0);
  addTeleporter(*state, 2, 39, 24);
  const TileMap before = state->map;
  ReachMap reach;
  buildReachLists(*state, reach);
  EXPECT_EQ(state->boxSpots.count, 1000 - 2);
  EXPECT_EQ(state->teleportTargets.count, 25 * 38) << "the grid's sides have a neighbour missing";
  EXPECT_EQ(std::memcmp(&before, &state->map, sizeof before), 0);
}

} // namespace
