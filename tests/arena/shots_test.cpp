/*
 * Checks how shots are fired, fly, bounce and end by preparing a two-player round by hand and
 * calling fire, updateAimAndFire or updateShots directly instead of running whole frames. The
 * tests therefore count the cooldown down themselves where it matters, and often write a shot
 * straight into slot 0. A slot is live while its kind is 1. Sound effects serve as the record of
 * what happened, counted from a mark taken beforehand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "arena/round_screen.h"
#include "arena/shots.h"
#include "assets/graphics.h"
#include "base/random.h"
#include "presentation/frame_buffer.h"
#include "presentation/pictures.h"
#include "round_fixture.h"

using namespace fixture;

// The fixed seed makes the tests with random ricochets repeat exactly.
class ShotTest : public ::testing::Test {
protected:
  void SetUp() override {
    resetMachine(11);
    s = makeRound(2);
  }
  int liveShots() const {
    int n = 0;
    for (const Shot& shot : s->shots) n += shot.kind == 1;
    return n;
  }
  std::unique_ptr<RoundState> s;
};

// A speed of 3 along a diagonal aim is 3 / sqrt(2) = 2.1213 on each axis. The recoil is a fifth of
// that in the opposite direction, 0.4243.
TEST_F(ShotTest, FirstShotFromRestAndItsRecoil) {
  const float x0 = s->ufos[0].x, y0 = s->ufos[0].y;
  ASSERT_TRUE(fire(*s, 0));
  const Shot& shot = s->shots[0];
  EXPECT_NEAR(shot.dx, 2.1213f, 1e-4f);
  EXPECT_NEAR(shot.dy, 2.1213f, 1e-4f);
  EXPECT_NEAR(shot.x - x0, 2.1213f, 1e-4f) << "the shot moves one step at once";
  EXPECT_NEAR(shot.y - y0, 2.1213f, 1e-4f);
  EXPECT_EQ(shot.life, 200);
  EXPECT_NEAR(s->ufos[0].dx, -0.4243f, 1e-4f);
  EXPECT_NEAR(s->ufos[0].dy, -0.4243f, 1e-4f);
  // Player 2 aims up-left.
  ASSERT_TRUE(fire(*s, 1));
  EXPECT_NEAR(s->shots[1].dx, -2.1213f, 1e-4f);
}

// An aim history that sums to zero has no direction, and dividing by its length must be avoided.
// The shot then keeps just the UFO's velocity of (1, 0), and the UFO gets no push.
TEST_F(ShotTest, ShotAddsTheUfoVelocityAndZeroAimGivesAStandingShot) {
  UfoState& u = s->ufos[0];
  u.dx = 1.0f;
  for (int i = 0; i < aimHistoryLength; ++i) u.aimX[i] = u.aimY[i] = 0;
  fire(*s, 0);
  EXPECT_EQ(s->shots[0].dx, 1.0f);
  EXPECT_EQ(s->shots[0].dy, 0.0f);
  EXPECT_EQ(u.dx, 1.0f) << "no recoil without an aim";
}

struct LatchCase {
  const char* name;
  bool machinegun;
  int holdFrames;
  int want; // shots fired while holding
};

// Without the machinegun the latch blocks a held key after its first shot, however long it stays
// down. With it a shot sets the cooldown to 8, so shots fall on frames 0, 8 and so on up to 80,
// which is 11 in 81 frames.
TEST_F(ShotTest, FireLatchAndCooldown) {
  const LatchCase cases[] = {
      {"held fires once", false, 200, 1},
      {"machinegun held fires every 8 frames", true, 81, 11},
  };
  for (const LatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto round = makeRound(2);
    round->setup.machinegun = c.machinegun;
    round->ufos[0].fireCooldown = 0;
    hold(0, fireKey);
    const int mark = effectStartCount();
    for (int f = 0; f < c.holdFrames; ++f) {
      updateAimAndFire(*round);
      // updateAimAndFire sets the cooldown but leaves the counting down to its caller.
      if (round->ufos[0].fireCooldown > 0) --round->ufos[0].fireCooldown;
      for (Shot& shot : round->shots) shot.kind = 0; // keep slots free
    }
    EXPECT_EQ(countEffect(mark, SoundEffect::shoot), c.want);
    hold(0, fireKey, false);
  }
}

// A shot sets the cooldown to 31, so frame 31 is the first that could fire again. The key is up on
// odd frames, so the next shot comes at frame 32, one more than the lower bound asks for.
TEST_F(ShotTest, ReleaseAndPressAgainFiresOnlyAfterTheCooldown) {
  s->ufos[0].fireCooldown = 0;
  const int mark = effectStartCount();
  int shots = 0;
  int lastShotFrame = -1;
  for (int f = 0; f < 100; ++f) {
    hold(0, fireKey, f % 2 == 0); // tap every other frame
    updateAimAndFire(*s);
    if (countEffect(mark, SoundEffect::shoot) > shots) {
      if (lastShotFrame >= 0) {
        EXPECT_GE(f - lastShotFrame, 31);
      }
      lastShotFrame = f;
      shots = countEffect(mark, SoundEffect::shoot);
    }
    if (s->ufos[0].fireCooldown > 0) --s->ufos[0].fireCooldown;
  }
  EXPECT_EQ(shots, 4); // frames 0, 32, 64, 96
}

// With no free slot the trigger still counts as pulled: the cooldown starts, and without the
// machinegun the latch is set. Sound and recoil belong to a real shot and must be absent.
TEST_F(ShotTest, AllSlotsLiveGivesNoShotButStillTheCooldown) {
  for (bool machinegun : {false, true}) {
    auto round = makeRound(2);
    round->setup.machinegun = machinegun;
    for (Shot& shot : round->shots) {
      shot.kind = 1;
      shot.life = 100;
    }
    round->ufos[0].fireCooldown = 0;
    hold(0, fireKey);
    const int mark = effectStartCount();
    updateAimAndFire(*round);
    EXPECT_EQ(countEffect(mark, SoundEffect::shoot), 0);
    EXPECT_EQ(round->ufos[0].fireCooldown, machinegun ? 8 : 31);
    EXPECT_EQ(round->ufos[0].fireLatch, !machinegun);
    EXPECT_EQ(round->ufos[0].dx, 0.0f) << "no recoil";
    hold(0, fireKey, false);
  }
}

// Directions are -1, 0 or 1, so a 7 marks an entry that was not written. A new direction goes into
// entry 0 and pushes the older ones back. Left with right cancels out and must leave the history
// alone. Left with up gives (-1, -1), since y grows downward.
TEST_F(ShotTest, AimHistoryRecordsOnlyDecidedDirections) {
  UfoState& u = s->ufos[0];
  const struct {
    Key a, b;
    bool two;
    int hx, hy; // recorded entry 0, or 9 for no record
  } cases[] = {{left, left, false, -1, 0},
               {left, right, true, 9, 9},
               {left, up, true, -1, -1},
               {left, right, true, 9, 9},
               {down, down, false, 0, 1}};
  for (const auto& c : cases) {
    for (int i = 0; i < aimHistoryLength; ++i) u.aimX[i] = u.aimY[i] = 7;
    hold(0, c.a);
    if (c.two) hold(0, c.b);
    updateAimAndFire(*s);
    if (c.hx == 9) {
      EXPECT_EQ(u.aimX[0], 7);
    } else {
      EXPECT_EQ(u.aimX[0], c.hx);
      EXPECT_EQ(u.aimY[0], c.hy);
      EXPECT_EQ(u.aimX[1], 7);
      EXPECT_EQ(u.aimX[14], 7);
    }
    hold(0, c.a, false);
    hold(0, c.b, false);
  }
}

// On a diagonal 12 / sqrt(2) = 8.485 pixels fall to each axis, and the result is cut to whole
// pixels. A zero aim gives the centre itself.
TEST_F(ShotTest, AimPointIsTwelvePixelsAlongTheAim) {
  const AimPoint p1 = aimPoint(*s, 0); // (+1, +1) everywhere
  EXPECT_EQ(p1.x, static_cast<int>(s->ufos[0].x + 8.485f));
  EXPECT_EQ(p1.y, static_cast<int>(s->ufos[0].y + 8.485f));
  UfoState& u = s->ufos[1];
  for (int i = 0; i < aimHistoryLength; ++i) {
    u.aimX[i] = 0;
    u.aimY[i] = 0;
  }
  const AimPoint centre = aimPoint(*s, 1);
  EXPECT_EQ(centre.x, static_cast<int>(u.x));
  EXPECT_EQ(centre.y, static_cast<int>(u.y));
}

// The wall in column 20 begins at x = 160, which the shot reaches from 150 in four steps of 3. By
// the angle formula in the next test a right angle gives a = 128, and sqrt(v) stays below 128, so
// no draw can turn the shot back.
TEST_F(ShotTest, HeadOnIntoAWallNeverRicochets) {
  for (int r = 1; r < 24; ++r) fixture::setTile(*s, 20, r, 1);
  for (int trial = 0; trial < 50; ++trial) {
    Shot& shot = s->shots[0];
    shot = Shot{1, 200, 150.0f, 100.0f, 3.0f, 0.0f, 0, 0, 0, 0};
    int frames = 0;
    while (shot.kind == 1 && frames < 10) {
      updateShots(*s, fixture::roundScreen());
      ++frames;
      ASSERT_GT(shot.dx, 0.0f) << "never turned back";
    }
    EXPECT_EQ(shot.kind, 0);
  }
}

TEST_F(ShotTest, GrazingShotsRicochetWithTheChanceOfTheAngle) {
  // A wall along row 10; shots fly down at a shallow angle.
  for (int c = 1; c < 39; ++c) fixture::setTile(*s, c, 10, 1);
  int ricochets = 0;
  const int trials = 3000;
  for (int t = 0; t < trials; ++t) {
    Shot& shot = s->shots[0];
    shot = Shot{1, 200, 100.0f, 79.0f, 3.0f, 0.5f, 0, 0, 0, 0};
    const int mark = effectStartCount();
    updateShots(*s, fixture::roundScreen());
    if (countEffect(mark, SoundEffect::ricochet) == 1) {
      ++ricochets;
      // A bounce off a horizontal wall reverses dy and leaves dx alone.
      EXPECT_FLOAT_EQ(shot.dy, -0.5f);
      EXPECT_FLOAT_EQ(shot.dx, 3.0f);
    }
  }
  // a = atan(0.5 / 3) * 256 / pi = 13.4: P(sqrt(v) > u + a) for u < 128, v < 16384.
  double expected = 0.0;
  const double a = std::atan(0.5 / 3.0) * 256.0 / 3.14159265358979;
  // Averages, over the 128 values of u, the share of whole numbers v above (u + a) squared. For u
  // = 0 the edge is about 181.1, which leaves 16202 of 16384 values, or 0.989. From u = 115 on the
  // edge passes 16384 and the chance is 0.
  for (int u = 0; u < 128; ++u) {
    const double edge = (u + a) * (u + a);
    expected += edge >= 16384.0 ? 0.0 : (16384.0 - std::floor(edge) - 1.0) / 16384.0;
  }
  expected /= 128.0;
  // The standard error over 3000 trials is about 0.009, so the tolerance is a little over three of
  // them.
  EXPECT_NEAR(static_cast<double>(ricochets) / trials, expected, 0.03);
}

// After its step the shot is at (98, 100.25), near both UFOs. The first hit does not use it up:
// each UFO takes on its velocity and sounds a hit, and only then is the slot freed.
TEST_F(ShotTest, ShotPushesEveryUfoItMeetsAndEnds) {
  placeUfo(*s, 0, 100.0f, 100.0f);
  placeUfo(*s, 1, 102.0f, 101.0f);
  s->shots[0] = Shot{1, 200, 97.0f, 100.0f, 1.0f, 0.25f, 0, 0, 0, 0};
  const int mark = effectStartCount();
  updateShots(*s, fixture::roundScreen());
  EXPECT_EQ(s->shots[0].kind, 0);
  EXPECT_EQ(countEffect(mark, SoundEffect::hit), 2);
  EXPECT_FLOAT_EQ(s->ufos[0].dx, 1.0f);
  EXPECT_FLOAT_EQ(s->ufos[1].dy, 0.25f);
}

TEST_F(ShotTest, LifeRunsOutAfter200Frames) {
  fire(*s, 0);
  // Standing still, the shot meets no wall that could end it before its life runs out.
  s->shots[0].dx = s->shots[0].dy = 0.0f;
  s->ufos[0].x = s->ufos[0].nextX = 250.0f; // out of the way
  int frames = 0;
  while (s->shots[0].kind == 1) {
    updateShots(*s, fixture::roundScreen());
    ++frames;
    ASSERT_LE(frames, 200);
  }
  EXPECT_EQ(frames, 200);
}

// The three shots leave past the right edge, the top left corner and the bottom. Unchecked, x =
// 350 in row 100 would land on x = 30 in row 101, still inside the buffer, so the whole picture is
// compared. 1e9 fits an int but 1e9 * 320 does not, so the range must be tested before the offset
// is formed.
TEST_F(ShotTest, PixelsOutsideTheFrameAreNotWritten) {
  // A hole in the ring lets a fast shot's pixel land off the frame.
  FrameBuffer& fb = pictures().back;
  for (int i = 0; i < frameBytes; ++i) fb.pixels[i] = 3;
  const float starts[][4] = {{310.0f, 100.0f, 40.0f, 0.0f}, {5.0f, 5.0f, -30.0f, -30.0f}, {100.0f, 195.0f, 0.0f, 1e9f}};
  std::vector<std::uint8_t> expected(fb.pixels, fb.pixels + frameBytes);
  for (const auto& st : starts) {
    s->shots[0] = Shot{1, 200, st[0], st[1], st[2], st[3], 0, 0, 0, 0};
    updateShots(*s, fixture::roundScreen());
    EXPECT_EQ(s->shots[0].kind, 0) << "ended off the inner area";
    // Only the start pixel changed: restored from its tile. An unchecked write off
    // the frame's right edge would land on the next row; the sanitizers watch the rest.
    const int x = static_cast<int>(st[0]), y = static_cast<int>(st[1]);
    const std::uint8_t code = s->map.tiles[(y / 8) * mapColumns + x / 8];
    // For (310, 100) the tile is column 38, row 12, and the pixel in it is 4 * 8 + 6 = 38. Earlier
    // changes stay in expected, as they do in the picture.
    expected[static_cast<std::size_t>(y * frameWidth + x)] =
        pictures().graphics.tiles.pixels[code * 64 + (y % 8) * 8 + x % 8];
  }
  for (int i = 0; i < frameBytes; ++i) ASSERT_EQ(fb.pixels[i], expected[static_cast<std::size_t>(i)]) << i;
}
