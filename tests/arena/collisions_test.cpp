#include <gtest/gtest.h>

#include "arena/collisions.h"
#include "base/random.h"
#include "round_fixture.h"

using namespace fixture;

namespace {

void setUfo(RoundState& s, int p, float x, float y, float dx, float dy) {
  placeUfo(s, p, x, y);
  s.ufos[p].dx = dx;
  s.ufos[p].dy = dy;
}

} // namespace

class CollisionTest : public ::testing::Test {
protected:
  void SetUp() override { resetMachine(7); }
};

TEST_F(CollisionTest, HeadOnExchangesVelocitiesThenPushesApart) {
  const struct {
    float speed, gap;
    float push; // total push each way along x
  } cases[] = {
      {2.0f, 14.0f, 0.05f}, // 10 apart at the look-ahead: after the exchange 18 apart, one push
      {0.5f, 10.0f, 0.15f}, // 9 apart, still closer than 14 after the exchange: both pushes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speed);
    auto s = makeRound(2);
    s->frame = 400;
    s->bombPassed = true;
    setUfo(*s, 0, 100.0f, 100.0f, c.speed, 0.0f);
    setUfo(*s, 1, 100.0f + c.gap, 100.0f, -c.speed, 0.0f);
    const int mark = effectStartCount();
    collideUfos(*s);
    EXPECT_EQ(countEffect(mark, SoundEffect::torm), 1);
    EXPECT_FLOAT_EQ(s->ufos[0].dx, -c.speed - c.push);
    EXPECT_FLOAT_EQ(s->ufos[1].dx, c.speed + c.push);
    // Equal y: a counts as below (>=) and is pushed down, and both pushes apply.
    EXPECT_FLOAT_EQ(s->ufos[0].dy, 0.15f);
    EXPECT_FLOAT_EQ(s->ufos[1].dy, -0.15f);
  }
}

TEST_F(CollisionTest, ContactNeedsBothAxesWithinTheBody) {
  const struct {
    float bx, by;
    bool touch;
  } cases[] = {{115.0f, 100.0f, true},  {115.5f, 100.0f, false}, {100.0f, 107.0f, true},
               {100.0f, 107.5f, false}, {85.0f, 93.0f, true},    {84.9f, 93.0f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bx << "," << c.by);
    auto s = makeRound(2);
    setUfo(*s, 0, 100.0f, 100.0f, 0.0f, 0.0f);
    setUfo(*s, 1, c.bx, c.by, 0.0f, 0.0f);
    const int mark = effectStartCount();
    collideUfos(*s);
    EXPECT_EQ(countEffect(mark, SoundEffect::torm), c.touch ? 1 : 0);
  }
}

TEST_F(CollisionTest, FarPushOnlyWhenStillClose) {
  // 14.95 apart after the first push of 0.05 each way: no second push.
  auto s = makeRound(2);
  setUfo(*s, 0, 100.0f, 100.0f, 0.0f, 0.0f);
  setUfo(*s, 1, 114.9f, 104.0f, 0.0f, 0.0f);
  collideUfos(*s);
  EXPECT_FLOAT_EQ(s->ufos[0].dx, -0.05f);
  EXPECT_FLOAT_EQ(s->ufos[1].dx, 0.05f);
  // y: a above b by 4, after the first push 4.1 apart: still within 7.
  EXPECT_FLOAT_EQ(s->ufos[0].dy, -0.15f);
}

TEST_F(CollisionTest, ThreePlayersPairOrderAndTiePushGoesToPlayerThree) {
  auto s = makeRound(3);
  // Players 2 and 3 at the same look-ahead x; player 1 far away.
  setUfo(*s, 0, 40.0f, 40.0f, 0.0f, 0.0f);
  setUfo(*s, 1, 200.0f, 100.0f, 0.0f, 0.0f);
  setUfo(*s, 2, 200.0f, 105.0f, 0.0f, 0.0f);
  collideUfos(*s);
  // Pair (3, 2): player 3 is a, x equal so a gets +0.05 and +0.1.
  EXPECT_FLOAT_EQ(s->ufos[2].dx, 0.15f);
  EXPECT_FLOAT_EQ(s->ufos[1].dx, -0.15f);
  EXPECT_FLOAT_EQ(s->ufos[2].dy, 0.15f);
  EXPECT_FLOAT_EQ(s->ufos[1].dy, -0.15f);
}

TEST_F(CollisionTest, WithTwoPlayersThePhantomThirdRecordIsIgnored) {
  auto s = makeRound(2);
  setUfo(*s, 0, 100.0f, 100.0f, 0.0f, 0.0f);
  setUfo(*s, 1, 200.0f, 100.0f, 0.0f, 0.0f);
  setUfo(*s, 2, 100.0f, 100.0f, 1.0f, 0.0f);
  const int mark = effectStartCount();
  collideUfos(*s);
  EXPECT_EQ(countEffect(mark, SoundEffect::torm), 0);
  EXPECT_EQ(s->ufos[2].dx, 1.0f);
}

TEST_F(CollisionTest, UnstickingDrawsFourWholeSpeedsInOrder) {
  const struct {
    float bx, by;
    int divisor; // 0: no unsticking
  } cases[] = {
      {100.5f, 100.0f, 10}, {101.0f, 101.0f, 10}, {103.0f, 102.0f, 20}, {103.0f, 103.0f, 0}, {104.0f, 100.0f, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bx << "," << c.by);
    auto s = makeRound(2);
    // At rest, so the pushes alone decide the look-ahead points; they move each point
    // by 0.15 at most, never across a whole pixel boundary here.
    setUfo(*s, 0, 100.2f, 100.2f, 0.0f, 0.0f);
    setUfo(*s, 1, c.bx + 0.2f, c.by + 0.2f, 0.0f, 0.0f);
    setRandomSeed(99);
    collideUfos(*s);
    if (c.divisor == 0) {
      EXPECT_EQ(randomSeed(), 99u) << "no random drawn";
      continue;
    }
    setRandomSeed(99);
    const float want[4] = {static_cast<float>((50 - nextRandom() % 101) / c.divisor),
                           static_cast<float>((50 - nextRandom() % 101) / c.divisor),
                           static_cast<float>((50 - nextRandom() % 101) / c.divisor),
                           static_cast<float>((50 - nextRandom() % 101) / c.divisor)};
    EXPECT_EQ(s->ufos[0].dx, want[0]);
    EXPECT_EQ(s->ufos[0].dy, want[1]);
    EXPECT_EQ(s->ufos[1].dx, want[2]);
    EXPECT_EQ(s->ufos[1].dy, want[3]);
  }
}

TEST_F(CollisionTest, UnstickSpeedsStayWithinTheirRange) {
  auto s = makeRound(2);
  for (int i = 0; i < 500; ++i) {
    setUfo(*s, 0, 100.0f, 100.0f, 0.0f, 0.0f);
    setUfo(*s, 1, 100.0f, 100.0f, 0.0f, 0.0f);
    collideUfos(*s);
    for (float v : {s->ufos[0].dx, s->ufos[0].dy, s->ufos[1].dx, s->ufos[1].dy}) {
      ASSERT_GE(v, -5.0f);
      ASSERT_LE(v, 5.0f);
      ASSERT_EQ(v, static_cast<float>(static_cast<int>(v)));
    }
  }
}
