/*
 * Checks which UFOs a teleporter catches, where it sends them and how its animation runs. Tests
 * add teleporters to a two-player round, put a UFO's centre on one and call useTeleporters, then
 * read position, cooldown, sound effects and random seed. Kinds 1 to 4 are paired and lead to one
 * another, while kinds 5 to 8 pick a spot from the target list.
 */
#include <gtest/gtest.h>

#include "arena/round_screen.h"
#include "arena/teleporters.h"
#include "base/random.h"
#include "round_fixture.h"

using namespace fixture;

namespace {

// Keeps pairedCount in step with the slots, which the choice among paired partners depends on.
// Slots fill in call order, and that order decides which partner a random number selects.
void addTeleporter(RoundState& s, int kind, int col, int row) {
  Teleporter& t = s.teleporters[s.teleporterCount++];
  t = Teleporter{kind, col, row};
  if (kind <= 4) ++s.pairedCount;
}

// Puts the centre in the middle of the tile, so column 10 gives x = 84. The cooldown is cleared
// because a UFO still cooling down would not be caught.
void standOn(RoundState& s, int p, int col, int row) {
  placeUfo(s, p, static_cast<float>(8 * col + 4), static_cast<float>(8 * row + 4));
  s.ufos[p].teleportCooldown = 0;
}

} // namespace

class TeleporterTest : public ::testing::Test {
protected:
  void SetUp() override {
    resetMachine(3);
    s = makeRound(2);
  }
  std::unique_ptr<RoundState> s;
};

// The UFO is caught and the effect plays, but with nowhere to go it stays put. The unchanged seed
// shows that no random number is drawn in this case.
TEST_F(TeleporterTest, PairedWithoutAPartnerOnlySoundsAndStartsTheCooldown) {
  addTeleporter(*s, 2, 10, 10);
  addTeleporter(*s, 6, 20, 10); // random ones do not count as partners
  s->teleportTargets.count = 0;
  standOn(*s, 0, 10, 10);
  const std::uint32_t seed = randomSeed();
  const int mark = effectStartCount();
  useTeleporters(*s, fixture::roundScreen());
  EXPECT_EQ(s->ufos[0].x, 84.0f);
  EXPECT_EQ(s->ufos[0].teleportCooldown, 139) << "140, then this frame's count-down";
  EXPECT_EQ(countEffect(mark, SoundEffect::teleport), 1);
  EXPECT_EQ(randomSeed(), seed);
}

// Three paired teleporters leave two partners, so the draw is taken modulo 2. The UFO stands on
// slot 2 and slot 1 is a random one, so 0 means slot 0 at (10, 10) and 1 means slot 3 at (25, 15).
TEST_F(TeleporterTest, PairedDestinationSkipsTheSourceInSlotOrder) {
  addTeleporter(*s, 1, 10, 10);
  addTeleporter(*s, 5, 30, 3);
  addTeleporter(*s, 3, 20, 12);
  addTeleporter(*s, 4, 25, 15);
  for (int trial = 0; trial < 40; ++trial) {
    standOn(*s, 0, 20, 12); // the second paired one
    const std::uint32_t seed = randomSeed();
    useTeleporters(*s, fixture::roundScreen());
    // Replays the draw that useTeleporters just made. This leaves the seed one draw further on, so
    // the next trial gets a new number.
    setRandomSeed(seed);
    const int k = nextRandom() % 2;
    const int wantCol = k == 0 ? 10 : 25, wantRow = k == 0 ? 10 : 15;
    ASSERT_EQ(s->ufos[0].x, 8.0f * wantCol + 4.0f);
    ASSERT_EQ(s->ufos[0].y, 8.0f * wantRow + 4.0f);
  }
}

TEST_F(TeleporterTest, TwoPairedTeleportersAlwaysSendToTheOther) {
  addTeleporter(*s, 1, 10, 10);
  addTeleporter(*s, 2, 30, 20);
  for (int trial = 0; trial < 10; ++trial) {
    standOn(*s, 1, 10, 10);
    const std::uint32_t seed = randomSeed();
    useTeleporters(*s, fixture::roundScreen());
    // With one partner the result is 0 in any case, but leaving out the draw would shift each
    // later random number of the round.
    EXPECT_NE(randomSeed(), seed) << "r mod 1 is still drawn";
    ASSERT_EQ(s->ufos[1].x, 244.0f);
    ASSERT_EQ(s->ufos[1].y, 164.0f);
  }
}

// The list holds a single spot, so the result is certain: (30, 20) becomes (244, 164). Only the
// position changes; dx stays 1.5.
TEST_F(TeleporterTest, RandomTeleporterUsesTheTargetListAndKeepsTheVelocity) {
  addTeleporter(*s, 7, 10, 10);
  s->teleportTargets.count = 1;
  s->teleportTargets.spots[0] = TileSpot{30, 20};
  standOn(*s, 0, 10, 10);
  s->ufos[0].dx = 1.5f;
  useTeleporters(*s, fixture::roundScreen());
  EXPECT_EQ(s->ufos[0].x, 244.0f);
  EXPECT_EQ(s->ufos[0].y, 164.0f);
  EXPECT_EQ(s->ufos[0].dx, 1.5f);
}

TEST_F(TeleporterTest, RandomTeleporterWithNoTargetsLeavesTheUfoInPlace) {
  addTeleporter(*s, 5, 10, 10);
  s->teleportTargets.count = 0;
  standOn(*s, 0, 10, 10);
  const int mark = effectStartCount();
  useTeleporters(*s, fixture::roundScreen());
  EXPECT_EQ(s->ufos[0].x, 84.0f);
  EXPECT_EQ(s->ufos[0].teleportCooldown, 139);
  EXPECT_EQ(countEffect(mark, SoundEffect::teleport), 1);
}

// The area reaches 8 pixels to the left and right of the centre at (84, 84) but only 6 above and
// below, and its edges do not count.
TEST_F(TeleporterTest, CentreMustLieStrictlyInsideTheCatchArea) {
  addTeleporter(*s, 5, 10, 10); // catches 76 < x < 92, 78 < y < 90
  const struct {
    float x, y;
    bool caught;
  } cases[] = {{76.0f, 84.0f, false}, {76.1f, 84.0f, true}, {91.9f, 84.0f, true}, {92.0f, 84.0f, false},
               {84.0f, 78.0f, false}, {84.0f, 89.9f, true}, {84.0f, 90.0f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    // Placed anew for each case, because a caught UFO has been moved away.
    placeUfo(*s, 0, c.x, c.y);
    s->ufos[0].teleportCooldown = 0;
    const int mark = effectStartCount();
    useTeleporters(*s, fixture::roundScreen());
    EXPECT_EQ(countEffect(mark, SoundEffect::teleport), c.caught ? 1 : 0);
  }
}

// A call tests the cooldown before lowering it. From 2 the first two calls are blocked and bring
// it to 0, and the third one catches the UFO.
TEST_F(TeleporterTest, CooldownBlocksAndCountsDown) {
  addTeleporter(*s, 5, 10, 10);
  standOn(*s, 0, 10, 10);
  s->ufos[0].teleportCooldown = 2;
  const int mark = effectStartCount();
  useTeleporters(*s, fixture::roundScreen());
  useTeleporters(*s, fixture::roundScreen());
  EXPECT_EQ(countEffect(mark, SoundEffect::teleport), 0);
  s->teleportTargets.count = 0; // stay on it
  useTeleporters(*s, fixture::roundScreen());
  EXPECT_EQ(countEffect(mark, SoundEffect::teleport), 1);
}

// Nine calls change nothing and the tenth moves each kind on by one and clears the tick. Kind 4
// wraps to 1 and 8 to 5, so a teleporter stays paired or random and pairedCount remains right.
TEST_F(TeleporterTest, AnimationStepsEveryTenthFrameWithinItsGroup) {
  addTeleporter(*s, 4, 10, 10);
  addTeleporter(*s, 8, 12, 10);
  addTeleporter(*s, 1, 14, 10);
  for (int f = 0; f < 9; ++f) animateTeleporters(*s);
  EXPECT_EQ(s->teleporters[0].kind, 4);
  animateTeleporters(*s);
  EXPECT_EQ(s->teleporterTick, 0);
  EXPECT_EQ(s->teleporters[0].kind, 1);
  EXPECT_EQ(s->teleporters[1].kind, 5);
  EXPECT_EQ(s->teleporters[2].kind, 2);
  EXPECT_EQ(s->teleporters[3].kind, 0) << "empty slots stay empty";
}
