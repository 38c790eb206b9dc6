/*
 * Exercises boxes through a round: when they are placed, how they leave the box list and what a
 * taken one does. Timing tests step whole frames with runFrame, while the others write the round's
 * fields directly and call the arena functions on them, so the inputs are known. Random effects
 * are checked by replay: a test seeds the generator, applies the effect, sets the same seed again
 * and draws the expected values in the same order. The generator and the record of started sounds
 * outlive a single round, so SetUp resets the machine and sounds are counted from a mark.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "arena/boxes.h"
#include "arena/round_loop.h"
#include "arena/round_screen.h"
#include "base/random.h"
#include "platform/headless/headless.h"
#include "round_fixture.h"

using namespace fixture;

class BoxTest : public ::testing::Test {
protected:
  void SetUp() override { resetMachine(5); }
};

TEST_F(BoxTest, FirstBoxAtFrame700AndThenAfterTheGrowingCountdown) {
  for (bool lots : {false, true}) {
    SCOPED_TRACE(lots);
    RoundSetup setup = defaultSetup(2);
    setup.lotsOfBoxes = lots;
    setup.weapons = false;
    setup.hurry = true;
    setup.roundMinutes = 2;
    auto s = makeRound(setup);
    std::vector<int> placedAt;
    int count = 0;
    // UFOs stay still far from the boxes' reach only by chance, so watch boxCount grow.
    for (int f = 0; f < 5000 && placedAt.size() < 3; ++f) {
      // Keep the UFOs out of the arena's inner tiles: on the border corner they pick up nothing.
      runFrame(*s, fixture::roundScreen());
      // The frame number is read after runFrame has moved it on, hence the minus 1. The count also
      // follows boxCount down, so a pickup does not hide the next placement.
      if (s->boxCount > count) placedAt.push_back(s->frame - 1);
      count = s->boxCount;
    }
    ASSERT_EQ(placedAt.size(), 3u);
    // The normal waits grow by 70 per box: 700 + 70 = 770, then 700 + 140 = 840. One more frame
    // passes in each, so boxes come at frames 700, 1471 and 2312. With lots of boxes the wait
    // stays 70, giving 70, 141 and 212.
    if (lots) {
      EXPECT_EQ(placedAt[0], 70);
      EXPECT_EQ(placedAt[1], 70 + 71);
      EXPECT_EQ(placedAt[2], 70 + 71 + 71);
    } else {
      EXPECT_EQ(placedAt[0], 700);
      EXPECT_EQ(placedAt[1], 700 + 770 + 1);
      EXPECT_EQ(placedAt[2], 700 + 771 + 841);
    }
  }
}

TEST_F(BoxTest, BoxesOffPlacesNoneEvenWithLotsOfBoxes) {
  RoundSetup setup = defaultSetup(2);
  setup.boxesOn = false;
  setup.lotsOfBoxes = true;
  setup.hurry = true;
  auto s = makeRound(setup);
  // 800 frames run past both possible first placements, frame 70 and frame 700.
  for (int f = 0; f < 800; ++f) runFrame(*s, fixture::roundScreen());
  EXPECT_EQ(s->boxCount, 0);
}

TEST_F(BoxTest, FullArenaRefillsInTheFrameABoxIsTaken) {
  auto s = makeRound(2);
  s->boxCount = maxBoxes;
  for (int i = 0; i < maxBoxes; ++i) s->boxes[i] = Box{1, 30, 3};
  s->boxes[10] = Box{1, 10, 10};
  s->boxCountdown = 0;
  // A full list places nothing and leaves the countdown at 0, so the first call after a pickup can
  // place a box without a new wait.
  spawnBox(*s);
  EXPECT_EQ(s->boxCount, maxBoxes);
  EXPECT_EQ(s->boxCountdown, 0);
  // 84 = 8 * 10 + 4 is the centre of tile 10, so just the box in slot 10 lies under the UFO.
  placeUfo(*s, 0, 84.0f, 84.0f);
  pickUpBoxes(*s, fixture::roundScreen());
  EXPECT_EQ(s->boxCount, maxBoxes - 1);
  spawnBox(*s);
  EXPECT_EQ(s->boxCount, maxBoxes);
  EXPECT_EQ(s->boxCountdown, 700 + 70 * 49);
}

TEST_F(BoxTest, EmptyBoxSpotsPlaceNothing) {
  auto s = makeRound(2);
  s->boxSpots.count = 0;
  s->boxCountdown = 0;
  const std::uint32_t seed = randomSeed();
  spawnBox(*s);
  EXPECT_EQ(s->boxCount, 0);
  // The unchanged seed shows that an empty spot list is noticed before any random spot is drawn.
  EXPECT_EQ(randomSeed(), seed);
}

TEST_F(BoxTest, RemovingABoxMovesTheLastIntoItsSlot) {
  auto s = makeRound(2);
  s->boxCount = 5;
  for (int i = 0; i < 5; ++i) s->boxes[i] = Box{1, static_cast<std::uint8_t>(10 + i), 3};
  removeBox(*s, 3);
  EXPECT_EQ(s->boxCount, 4);
  // The columns run from 10 to 14, so column 14 in slot 3 is the former last box. Its old slot is
  // cleared to kind 0.
  EXPECT_EQ(s->boxes[3].col, 14);
  EXPECT_EQ(s->boxes[4].kind, 0);
}

TEST_F(BoxTest, AKindTwoBoxMovedIntoTheSlotIsTakenInTheSamePass) {
  auto s = makeRound(2);
  s->boxCount = 3;
  s->boxes[0] = Box{1, 10, 10};
  s->boxes[1] = Box{1, 20, 20};
  s->boxes[2] = Box{2, 10, 10}; // same tile, moves into slot 0
  placeUfo(*s, 0, 84.0f, 84.0f);
  pickUpBoxes(*s, fixture::roundScreen());
  // Taking slot 0 moves the kind 2 box there, and taking that one moves the box at column 20
  // there, so the count goes 3, 2, 1.
  EXPECT_EQ(s->boxCount, 1);
  EXPECT_EQ(s->boxes[0].col, 20);
}

struct EffectCase {
  int kind;
  int roll;
  SoundEffect sound;
};

// Finds a seed whose first draw gives the roll, so the effect table can be walked.
std::uint32_t seedForRoll(int roll) {
  // The search leaves the generator past its first draw, so callers must set the returned seed
  // again. A roll of 100 or more would never be found and the loop would not end.
  for (std::uint32_t seed = 1;; ++seed) {
    setRandomSeed(seed);
    if (nextRandom() % 100 == roll) return seed;
  }
}

TEST_F(BoxTest, EachEffectWithItsDurationAndSound) {
  // The rows hold the first and last roll of each band. Kind 1 has 0 to 39, 40 to 69 and 70 to 99;
  // kind 2 has 0 to 24, 25 to 59, 60 to 79 and 80 to 99.
  const EffectCase cases[] = {
      {1, 0, SoundEffect::explode},  {1, 39, SoundEffect::explode}, {1, 40, SoundEffect::explode},
      {1, 69, SoundEffect::explode}, {1, 70, SoundEffect::stealth}, {1, 99, SoundEffect::stealth},
      {2, 0, SoundEffect::drunk},    {2, 24, SoundEffect::drunk},   {2, 25, SoundEffect::speed},
      {2, 59, SoundEffect::speed},   {2, 60, SoundEffect::rotate1}, {2, 79, SoundEffect::rotate1},
      {2, 80, SoundEffect::scroll},  {2, 99, SoundEffect::scroll},
  };
  for (const EffectCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " roll " << c.roll);
    auto s = makeRound(3);
    // Blast speeds are whole numbers, so 0.5 marks a UFO that was not hit.
    for (int p = 0; p < 3; ++p) s->ufos[p].dx = s->ufos[p].dy = 0.5f;
    const std::uint32_t seed = seedForRoll(c.roll);
    setRandomSeed(seed);
    const int mark = effectStartCount();
    applyBoxEffect(*s, fixture::roundScreen(), 0, c.kind);
    ASSERT_GE(effectsSince(mark).size(), 1u);
    EXPECT_EQ(effectsSince(mark)[0], c.sound);
    const UfoState& u = s->ufos[0];
    // Replays the effect's draws: the first one, the roll, is thrown away, and the checks below
    // then draw in the effect's own order. Reordering those checks would compare the wrong values.
    setRandomSeed(seed);
    nextRandom();
    if (c.kind == 1 && c.roll < 40) {
      // The division is between integers and drops the fraction, so speeds are whole numbers from
      // -7 to 7: a remainder of 0 gives 75 / 10 = 7, and 84 gives -9 / 10 = 0.
      EXPECT_EQ(u.dx, static_cast<float>((75 - nextRandom() % 151) / 10));
      EXPECT_EQ(u.dy, static_cast<float>((75 - nextRandom() % 151) / 10));
    } else if (c.kind == 1 && c.roll < 70) {
      // With three players one extra draw picks the victim before its speeds are drawn. Even means
      // index 1, odd index 2, and 3 - victim is the one spared.
      const int victim = nextRandom() % 2 == 0 ? 1 : 2;
      EXPECT_EQ(s->ufos[victim].dx, static_cast<float>((75 - nextRandom() % 151) / 10));
      EXPECT_EQ(u.dx, 0.5f);
      EXPECT_EQ(s->ufos[3 - victim].dx, 0.5f);
    } else if (c.kind == 1) {
      EXPECT_EQ(u.stealthTimer, 490);
    } else if (c.roll < 25) {
      EXPECT_EQ(u.drunkTimer, 700);
      EXPECT_EQ(s->drunkPeriodX, static_cast<float>(10 + nextRandom() % 31));
      EXPECT_EQ(s->drunkPeriodY, static_cast<float>(10 + nextRandom() % 31));
      EXPECT_EQ(s->drunkDivisorX, static_cast<float>(10 + nextRandom() % 21));
      EXPECT_EQ(s->drunkDivisorY, static_cast<float>(10 + nextRandom() % 21));
    } else if (c.roll < 60) {
      EXPECT_EQ(u.speedTimer, 350);
      EXPECT_GE(u.speedThrust, 0.03f);
      EXPECT_LE(u.speedThrust, 0.2f + 1e-6f);
    } else if (c.roll < 80) {
      EXPECT_EQ(s->rotateTimer, 700);
      EXPECT_TRUE(u.rotatePicker);
      // Left now holds the key for right, and up holds the key for down.
      EXPECT_EQ(u.keys[0], playerKeys[0][1]);
      EXPECT_EQ(u.keys[2], playerKeys[0][3]);
    } else {
      EXPECT_EQ(s->wobbleTimer, 700);
      EXPECT_EQ(s->wobblePhase, 0);
    }
  }
}

TEST_F(BoxTest, BlastOnAnotherPlayerWithTwoPlayersHitsTheOtherWithoutAChoice) {
  auto s = makeRound(2);
  const std::uint32_t seed = seedForRoll(50);
  setRandomSeed(seed);
  applyBoxEffect(*s, fixture::roundScreen(), 1, 1);
  setRandomSeed(seed);
  // Skips the roll alone. The very next draw is already the victim's speed, because with one
  // opponent no draw is spent on choosing.
  nextRandom();
  EXPECT_EQ(s->ufos[0].dx, static_cast<float>((75 - nextRandom() % 151) / 10));
}

TEST_F(BoxTest, WobbleIsNotRestartedAndOtherTimersAre) {
  auto s = makeRound(2);
  s->wobbleTimer = 100;
  s->wobblePhase = 600;
  setRandomSeed(seedForRoll(90));
  const int mark = effectStartCount();
  applyBoxEffect(*s, fixture::roundScreen(), 0, 2);
  EXPECT_EQ(s->wobbleTimer, 100);
  EXPECT_EQ(s->wobblePhase, 600);
  // A wobble already running swallows the box completely: timer, phase and sound are all left
  // alone.
  EXPECT_TRUE(effectsSince(mark).empty());
  s->ufos[0].stealthTimer = 3;
  setRandomSeed(seedForRoll(80));
  applyBoxEffect(*s, fixture::roundScreen(), 0, 1);
  EXPECT_EQ(s->ufos[0].stealthTimer, 490);
}

TEST_F(BoxTest, TurnedScreenHandsOverFromPickerToPicker) {
  auto s = makeRound(3);
  const std::uint32_t turnSeed = seedForRoll(65);
  setRandomSeed(turnSeed);
  applyBoxEffect(*s, fixture::roundScreen(), 0, 2);
  // The same picker again: keys exchanged back and exchanged again.
  s->rotateTimer = 300;
  setRandomSeed(turnSeed);
  applyBoxEffect(*s, fixture::roundScreen(), 0, 2);
  EXPECT_EQ(s->rotateTimer, 700);
  // A second exchange without first undoing the old one would have given player 1 the normal keys
  // here.
  EXPECT_EQ(s->ufos[0].keys[0], playerKeys[0][1]);
  EXPECT_EQ(s->ufos[0].keys[1], playerKeys[0][0]);
  // Another picker takes the turn: player 1 gets its keys back.
  setRandomSeed(turnSeed);
  applyBoxEffect(*s, fixture::roundScreen(), 2, 2);
  EXPECT_FALSE(s->ufos[0].rotatePicker);
  EXPECT_TRUE(s->ufos[2].rotatePicker);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(s->ufos[0].keys[k], playerKeys[0][k]);
  EXPECT_EQ(s->ufos[2].keys[2], playerKeys[2][3]);
  // Fire has no opposite direction, so it keeps its key.
  EXPECT_EQ(s->ufos[2].keys[4], playerKeys[2][4]);
  // The end gives everyone their own keys.
  const int mark = effectStartCount();
  endTurnedScreen(*s, fixture::roundScreen());
  EXPECT_EQ(effectsSince(mark)[0], SoundEffect::rotate2);
  for (int p = 0; p < 3; ++p) {
    EXPECT_FALSE(s->ufos[p].rotatePicker);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(s->ufos[p].keys[k], playerKeys[p][k]);
  }
}

TEST_F(BoxTest, TurnedScreenEndsInTheFrameItsTimerIsOne) {
  RoundSetup setup = defaultSetup(2);
  setup.hurry = true;
  setup.boxesOn = false;
  auto s = makeRound(setup);
  setRandomSeed(seedForRoll(70));
  applyBoxEffect(*s, fixture::roundScreen(), 1, 2);
  // From 2 the first frame counts down to 1 with the screen still turned, and the second reaches
  // 0, plays the sound once and gives the keys back.
  s->rotateTimer = 2;
  runFrame(*s, fixture::roundScreen());
  EXPECT_EQ(s->rotateTimer, 1);
  EXPECT_TRUE(s->ufos[1].rotatePicker);
  const int mark = effectStartCount();
  runFrame(*s, fixture::roundScreen());
  EXPECT_EQ(s->rotateTimer, 0);
  EXPECT_EQ(countEffect(mark, SoundEffect::rotate2), 1);
  EXPECT_EQ(s->ufos[1].keys[0], playerKeys[1][0]);
}

TEST_F(BoxTest, DrunkSteeringMovesAUfoAtRest) {
  auto s = makeRound(2);
  s->ufos[0].drunkTimer = 2;
  s->drunkPeriodX = 10.0f;
  s->drunkDivisorX = 10.0f;
  s->drunkPeriodY = 10.0f;
  s->drunkDivisorY = 20.0f;
  // The angle is frame / period = 15 / 10 = 1.5 radians. Sine drives x and cosine y, and the
  // unequal divisors would reveal swapped axes.
  s->frame = 15;
  applyDrunk(*s, 0);
  EXPECT_FLOAT_EQ(s->ufos[0].dx, std::sin(1.5f) / 10.0f);
  EXPECT_FLOAT_EQ(s->ufos[0].dy, std::cos(1.5f) / 20.0f);
  EXPECT_EQ(s->ufos[0].drunkTimer, 1);
}
