/*
 * Checks how a UFO gains speed, slows, moves and bounces, on the open arena from makeRound with
 * walls added by setTile. A step runs as applyThrust, applyFriction and then moveUfos; the bounce
 * tests skip the first two and call moveUfo with a velocity set by hand, so the expected result is
 * exact. The last tests cover the limits: tile lookups beyond the grid and speeds far above normal
 * play.
 */
#include <gtest/gtest.h>

#include "arena/flight.h"
#include "base/tiles.h"
#include "round_fixture.h"

using namespace fixture;

class FlightTest : public ::testing::Test {
protected:
  void SetUp() override {
    resetMachine(1);
    state = makeRound(2);
    mark = effectStartCount();
  }
  std::unique_ptr<RoundState> state;
  int mark = 0;
};

TEST_F(FlightTest, ThrustComesBeforeFriction) {
  UfoState& u = state->ufos[0];
  const float x0 = u.x;
  hold(0, right);
  applyThrust(*state);
  applyFriction(*state);
  moveUfos(*state);
  // Thrust adds 0.1 and friction leaves 0.096 of it. In the other order friction would act on a
  // UFO at rest and dx would be 0.1.
  EXPECT_FLOAT_EQ(u.dx, 0.096f);
  EXPECT_NEAR(u.x - x0, 0.096f, 1e-5f);
  EXPECT_EQ(state->ufos[1].dx, 0.0f) << "only the player whose key is down moves";
}

TEST_F(FlightTest, OppositeKeysCancelAndChangedThrustReplacesTheDefault) {
  UfoState& u = state->ufos[0];
  hold(0, left);
  hold(0, right);
  hold(0, up);
  applyThrust(*state);
  EXPECT_EQ(u.dx, 0.0f);
  EXPECT_FLOAT_EQ(u.dy, -0.1f);
  // Thrust adds to the velocity, so dy is cleared to see the second push alone; the keys are still
  // held.
  u.dy = 0.0f;
  // While speedTimer runs, speedThrust is used in place of the usual 0.1.
  u.speedTimer = 5;
  u.speedThrust = 0.03f;
  applyThrust(*state);
  EXPECT_FLOAT_EQ(u.dy, -0.03f);
}

struct BounceCase {
  const char* name;
  float dx, dy; // velocity towards the wall
  float wantDx, wantDy;
  bool sound;
};

// UFO at the centre of tile (10, 10); the wall is the next tile in the direction of motion.
TEST_F(FlightTest, WallBouncesKeepHalfTheSpeedAndSoundAboveHalfAPixel) {
  const BounceCase cases[] = {
      {"ceiling fast", 0.0f, -2.0f, 0.0f, 1.0f, true},      {"ceiling slow", 0.0f, -0.4f, 0.0f, 0.2f, false},
      {"floor fast", 0.0f, 2.0f, 0.0f, -1.0f, true},        {"left wall fast", -3.0f, 0.0f, 1.5f, 0.0f, true},
      {"right wall slow", 0.5f, 0.0f, -0.25f, 0.0f, false},
  };
  for (const BounceCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto round = makeRound(2);
    const int wallCol = c.dx < 0 ? 8 : (c.dx > 0 ? 12 : 10);
    const int wallRow = c.dy < 0 ? 8 : (c.dy > 0 ? 12 : 10);
    // A run of seven solid tiles, so the whole width or height of the UFO meets wall and no free
    // corner affects the result.
    for (int i = 7; i <= 13; ++i) {
      if (c.dy != 0) setTile(*round, i, wallRow, 1);
      if (c.dx != 0) setTile(*round, wallCol, i, 1);
    }
    // Close enough that the look-ahead edge reaches the wall tile.
    const float x = c.dx < 0 ? 8 * 9 + 8.0f - 0.5f : (c.dx > 0 ? 8 * 12 - 7.0f - 0.4f : 84.0f);
    const float y = c.dy < 0 ? 8 * 9 + 4.0f - 0.5f : (c.dy > 0 ? 8 * 12 - 4.0f + 0.1f : 84.0f);
    placeUfo(*round, 0, x, y);
    round->ufos[0].dx = c.dx;
    round->ufos[0].dy = c.dy;
    const int before = effectStartCount();
    moveUfo(*round, 0);
    EXPECT_FLOAT_EQ(round->ufos[0].dx, c.wantDx);
    EXPECT_FLOAT_EQ(round->ufos[0].dy, c.wantDy);
    // The frame of a bounce reverses and halves the speed but does not move the UFO.
    EXPECT_EQ(round->ufos[0].x, x);
    EXPECT_EQ(round->ufos[0].y, y);
    // The sound needs more than 0.5: the slow right wall case hits at exactly 0.5 and stays
    // silent.
    EXPECT_EQ(countEffect(before, SoundEffect::seina), c.sound ? 1 : 0);
  }
}

TEST_F(FlightTest, SlidingUpAlongALeftWallIgnoresTheCornerTile) {
  // A wall column at tile 9; the UFO's body touches it from the right and moves up-left.
  for (int r = 1; r < 24; ++r) setTile(*state, 9, r, 1);
  UfoState& u = state->ufos[0];
  placeUfo(*state, 0, 80.0f + 8.0f, 100.0f); // left edge at x = 80, tile 10
  u.dx = -0.5f;
  u.dy = -1.0f;
  moveUfo(*state, 0);
  // The upper left corner also enters the wall column. Were it taken for a ceiling, dy would turn
  // to 0.5 and the UFO would stick while sliding.
  EXPECT_FLOAT_EQ(u.y, 99.0f) << "keeps moving up along the wall";
  EXPECT_FLOAT_EQ(u.dy, -1.0f);
  EXPECT_FLOAT_EQ(u.dx, 0.25f) << "bounces off the wall it flies into";
  EXPECT_EQ(u.x, 88.0f);
}

TEST_F(FlightTest, ACornerAheadStillStopsAUfoThatDoesNotSlideAlongAWall) {
  // A single solid tile up and to the left: the centre-line tile beside it is free.
  setTile(*state, 9, 11, 1);
  UfoState& u = state->ufos[0];
  // After the move the left edge is at 87.9 - 8 = 79.9, column 9, and the top at 98.5 - 4 = 94.5,
  // row 11, so the corner is in the solid tile.
  placeUfo(*state, 0, 88.0f + 0.6f, 100.0f - 0.5f); // top edge reaches row 11 after moving
  u.dx = -0.7f;
  u.dy = -1.0f;
  moveUfo(*state, 0);
  EXPECT_FLOAT_EQ(u.dy, 0.5f);
}

TEST_F(FlightTest, TileAtOutsideTheGridIsSolid) {
  // The huge values matter because converting a float beyond the range of int is undefined in C++,
  // so such a position cannot simply be turned into a tile index.
  const struct {
    float x, y;
    bool solid;
  } cases[] = {
      {-9.0f, 100.0f, true}, {330.0f, 100.0f, true}, {100.0f, -9.0f, true},   {100.0f, 201.0f, true},
      {1e30f, 100.0f, true}, {-1e30f, -1e30f, true}, {100.0f, 100.0f, false}, {-0.5f, 100.0f, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(isSolid(tileAt(*state, c.x, c.y)), c.solid);
  }
  EXPECT_TRUE(isSolid(127));
  EXPECT_FALSE(isSolid(128));
  EXPECT_FALSE(isSolid(0));
}

TEST_F(FlightTest, NoSpeedCarriesAUfoOutOfTheGrid) {
  const float speeds[][2] = {{50.0f, 0.0f}, {-400.0f, 3.0f}, {7.9f, -250.0f},
                             {1e9f, 1e9f},  {-1e20f, 2.0f},  {-1.0f, 0.0f}};
  for (const auto& v : speeds) {
    auto round = makeRound(2);
    // The UFO starts at the centre of tile (1, 5), right beside this hole, so the border cannot
    // stop it on the left.
    round->map.tiles[5 * 40 + 0] = 0; // a hole in the border ring
    placeUfo(*round, 0, 12.0f, 44.0f);
    for (int f = 0; f < 200; ++f) {
      // Set again each frame, since a bounce would halve the speed.
      round->ufos[0].dx = v[0];
      round->ufos[0].dy = v[1];
      moveUfo(*round, 0);
      ASSERT_GE(round->ufos[0].x, 0.0f);
      ASSERT_LT(round->ufos[0].x, 320.0f);
      ASSERT_GE(round->ufos[0].y, 0.0f);
      ASSERT_LT(round->ufos[0].y, 200.0f);
    }
  }
}
