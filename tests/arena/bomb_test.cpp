/*
 * Checks the bomb by writing its state, countdown and frame number straight into a round, then
 * calling the tick, the pass or the UFO collision and reading the state back. States 1 to 3 mean
 * that this player carries the bomb; 4 to 6 mean that it is on its way to the player numbered
 * three less. A tick moves it from the second group to the first, and a pass moves it back or
 * redirects it.
 */
#include <gtest/gtest.h>

#include "arena/bomb.h"
#include "arena/collisions.h"
#include "arena/explosion.h"
#include "arena/setup_round.h"
#include "base/random.h"
#include "round_fixture.h"

using namespace fixture;

class BombTest : public ::testing::Test {
protected:
  void SetUp() override { resetMachine(17); }
};

TEST_F(BombTest, FirstTargetIsARandomPlayerOfTheRound) {
  for (int players : {2, 3}) {
    // Indexed by bomb state, whose highest value is 6 with three players.
    bool seen[7] = {};
    for (int i = 0; i < 200; ++i) {
      RoundState s{};
      drawFirstBombTarget(s, players);
      ASSERT_GE(s.bombState, 4);
      ASSERT_LE(s.bombState, 3 + players);
      EXPECT_EQ(s.bombCountdown, 350);
      seen[s.bombState] = true;
    }
    for (int p = 1; p <= players; ++p) EXPECT_TRUE(seen[p + 3]);
  }
}

TEST_F(BombTest, ArrivesAfterItsCountdownAndThenCountsHeldTime) {
  auto s = makeRound(2);
  s->bombState = 5;
  s->bombCountdown = 350;
  // Stops one tick short: 349 ticks leave the bomb on its way to player 2, and the next one
  // delivers it.
  for (int f = 0; f < 349; ++f) tickBomb(*s);
  EXPECT_EQ(s->bombState, 5);
  tickBomb(*s);
  EXPECT_EQ(s->bombState, 2);
  EXPECT_EQ(s->ufos[1].heldFrames, 0) << "collects from the next frame on";
  tickBomb(*s);
  EXPECT_EQ(s->ufos[1].heldFrames, 1);
  EXPECT_EQ(s->totalHeldFrames, 1);
}

// Players a and b are the two in contact.
struct PassCase {
  const char* name;
  int state, frame;
  bool passed;
  int a, b;
  int want; // bombState after passBomb
};

TEST_F(BombTest, PassingAndTheOneEarlyRedirect) {
  const PassCase cases[] = {
      {"carrier a sends to b", 1, 5000, true, 1, 2, 5},
      {"carrier b sends to a", 2, 5000, true, 1, 2, 4},
      {"on its way to b, early, first time", 5, 100, false, 1, 2, 4},
      {"on its way to a, early, first time", 4, 349, false, 1, 2, 5},
      {"on its way, frame 350", 5, 350, false, 1, 2, 5},
      {"on its way, already passed", 5, 100, true, 1, 2, 5},
      {"on its way to someone else", 6, 100, false, 1, 2, 6},
      {"carried by someone else", 3, 100, false, 1, 2, 3},
  };
  for (const PassCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = makeRound(3);
    s->bombState = static_cast<std::uint8_t>(c.state);
    s->frame = c.frame;
    s->bombPassed = c.passed;
    // An arbitrary value that no pass sets, so an unchanged countdown can be told from one
    // restarted at 210.
    s->bombCountdown = 77;
    passBomb(*s, c.a, c.b);
    EXPECT_EQ(s->bombState, c.want);
    const bool moved = c.want != c.state;
    EXPECT_EQ(s->bombCountdown, moved ? 210 : 77);
    EXPECT_EQ(s->bombPassed, moved || c.passed);
  }
}

TEST_F(BombTest, RedirectAtFrame100ArrivesAt310AndASecondContactChangesNothing) {
  auto s = makeRound(2);
  s->bombState = 5;
  s->bombCountdown = 250;
  s->frame = 100;
  passBomb(*s, 1, 2);
  EXPECT_EQ(s->bombState, 4);
  // Still before frame 350, so only the pass already made prevents a second redirect.
  s->frame = 150;
  passBomb(*s, 1, 2);
  EXPECT_EQ(s->bombState, 4);
  int f = 100;
  // The redirect restarted the countdown at 210, so the ticks for frames 101 to 310 use it up.
  while (s->bombState > 3) {
    ++f;
    tickBomb(*s);
  }
  EXPECT_EQ(f, 310);
}

TEST_F(BombTest, ThreeWayContactPassesOnlyInThePairOrder) {
  auto s = makeRound(3);
  s->bombState = 1;
  s->frame = 1000;
  s->bombPassed = true;
  // All three overlap at rest.
  placeUfo(*s, 0, 100.0f, 100.0f);
  placeUfo(*s, 1, 110.0f, 100.0f);
  placeUfo(*s, 2, 105.0f, 104.0f);
  // Had the pair (1, 3) come first, the state would be 6. Once it is 5, the later pairs leave it
  // alone because the bomb has already been passed.
  collideUfos(*s);
  EXPECT_EQ(s->bombState, 5) << "pair (1, 2) comes first";
  EXPECT_EQ(s->bombCountdown, 210);
}

// The sprite is 1 for the carrier, 2 for the player the bomb is heading to and 0 for the others.
// The exploder is the carrier or that target: state 5 gives player 2.
TEST_F(BombTest, SpritesAndExploderFollowTheState) {
  const struct {
    int state;
    int looks[3];
    int exploder;
  } cases[] = {{1, {1, 0, 0}, 1}, {5, {0, 2, 0}, 2}, {6, {0, 0, 2}, 3}, {3, {0, 0, 1}, 3}, {4, {2, 0, 0}, 1}};
  for (const auto& c : cases) {
    RoundState s{};
    s.bombState = static_cast<std::uint8_t>(c.state);
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(bombSprite(s, p), c.looks[p - 1]);
    EXPECT_EQ(exploder(s), c.exploder);
  }
}
