// Every level the build ships must load and leave room for a three-player round.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "level_fixtures.h"
#include "levels/level_file.h"
#include "levels/level_list.h"
#include "levels/reachability.h"
#include "levels/start_tiles.h"

namespace {

class ShippedLevels : public levels_test::InShippedGameDir {};

TEST_F(ShippedLevels, EachLoadsWithRoomForThreeAndAReachableArea) {
  auto list = std::make_unique<LevelList>();
  buildLevelList(*list);
  EXPECT_GE(list->count, 12);
  for (int i = 0; i < list->count; ++i) {
    const std::string name = list->entries[i].fileName;
    auto state = levels_test::makeState();
    ASSERT_TRUE(loadLevel(*list, i, *state)) << name;
    ReachMap reach;
    buildReachLists(*state, reach);
    StartTiles tiles;
    ASSERT_EQ(findStartTiles(*state, 3, tiles), StartResult::ok) << name;
    // No UFO may start shut away from the others and the boxes.
    for (const StartTile& t : tiles.players)
      EXPECT_EQ(reach.cells[t.row * 40 + t.col], reachReached) << name << " start " << t.col << "," << t.row;
    LevelData level;
    ASSERT_TRUE(readLevelFile(*list, i, level)) << name;
    EXPECT_EQ(level.version, 4) << name;
    EXPECT_STRNE(level.creatorName, "") << name;
    EXPECT_GT(state->boxSpots.count, 0) << name;
    EXPECT_GT(state->teleportTargets.count, 0) << name;
  }
}

} // namespace
