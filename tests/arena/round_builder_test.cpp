// The round builder: its random draws in the match's order, the level sources,
// and the "not enough room" result.
#include <gtest/gtest.h>

#include <memory>

#include "../levels/level_fixtures.h"
#include "arena/round_builder.h"
#include "base/random.h"
#include "round_fixture.h"

namespace {

using levels_test::LevelBytes;

// An open arena (floor inside the border) with one paired teleporter at (10, 10).
LevelBytes openLevel() {
  LevelBytes level(4, 0);
  level.record(1, 10, 10).byte(0);
  return level;
}

TEST(RoundBuilder, BombDrawFirstThenTheLevelsTeleporterThenNoMore) {
  for (const int players : {2, 3}) {
    const LevelBytes level = openLevel();
    setRandomSeed(77);
    const std::int32_t bombDraw = nextRandom(), teleporterDraw = nextRandom();
    const std::uint32_t after = randomSeed();
    setRandomSeed(77);
    auto state = std::make_unique<RoundState>();
    ASSERT_EQ(
        buildRound(levelFileBytes(level.bytes.data(), level.bytes.size()), fixture::defaultSetup(players), *state),
        StartResult::ok);
    EXPECT_EQ(randomSeed(), after) << "two draws in all";
    EXPECT_EQ(state->bombState, 4 + bombDraw % players);
    ASSERT_EQ(state->teleporterCount, 1);
    EXPECT_EQ(state->teleporters[0].kind, 1 + teleporterDraw % 4);
    EXPECT_EQ(state->setup.numPlayers, players);
    EXPECT_TRUE(state->setup.weapons);
    // The UFOs stand on their start tiles' centres, the reach lists are filled.
    EXPECT_EQ(state->ufos[0].x, 8 * 2 + 4);
    EXPECT_EQ(state->ufos[0].y, 8 * 2 + 4);
    EXPECT_GT(state->boxSpots.count, 0);
    EXPECT_EQ(state->boxCountdown, 700);
  }
}

TEST(RoundBuilder, EmptyArenaHasTheBorderAndNoTeleporters) {
  setRandomSeed(5);
  auto state = std::make_unique<RoundState>();
  state->teleporterCount = 9; // left from an earlier round
  ASSERT_EQ(buildRound(emptyArena(), fixture::defaultSetup(3), *state), StartResult::ok);
  EXPECT_EQ(state->teleporterCount, 0);
  EXPECT_EQ(state->map.tiles[0], 69);
  EXPECT_EQ(state->map.tiles[41], 0);
}

TEST(RoundBuilder, NoRoomIsTheStartTilesResult) {
  LevelBytes walls(4, 1);
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 3; ++r) walls.tile(c, r, 0); // room for player 1 only
  auto state = std::make_unique<RoundState>();
  const RoundLevel level = levelFileBytes(walls.bytes.data(), walls.bytes.size());
  EXPECT_EQ(buildRound(level, fixture::defaultSetup(2), *state), StartResult::noRoomForTwo);
  EXPECT_EQ(buildRound(level, fixture::defaultSetup(3), *state), StartResult::noRoomForThree);
}

} // namespace
