// Online rounds over the in-process test network: every machine ends the round
// with the same state as the others and as an ordinary round played with the
// confirmed inputs.
#include <gtest/gtest.h>

#include <cstring>

#include "online/test_match.h"

namespace {

struct NetCase {
  const char* name;
  int machines, players;
  LinkConditions conditions;
  std::int32_t inputDelay;
};

void expectAgreement(const TestRoundSpec& spec, const TestRoundResult& r) {
  for (int m = 0; m < spec.machines; ++m) {
    SCOPED_TRACE(m);
    EXPECT_EQ(r.outcome[m], OnlineOutcome::ended);
    EXPECT_EQ(r.checksum[m], r.checksum[0]);
    EXPECT_EQ(r.counters[m].badPackets, 0u);
  }
  EXPECT_TRUE(r.sameConfirmedSamples);
  EXPECT_EQ(r.offlineChecksum, r.checksum[0]);
  EXPECT_GT(r.samples[0], 0u);
}

TEST(OnlineRound, EveryMachineEndsWithTheOfflineStateOfTheConfirmedInputs) {
  const NetCase cases[] = {
      {"two, steady 30 ms", 2, 2, {30000, 0, 0, 0, false}, 2},
      {"two, 100 ms RTT, jitter, loss, reordering, duplicates", 2, 2, {50000, 20000, 2, 2, true}, 2},
      {"two and a computer player, no delay", 2, 3, {50000, 20000, 2, 0, true}, 0},
      {"three, lossy", 3, 3, {40000, 30000, 5, 1, true}, 3},
  };
  for (const NetCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestRoundSpec spec = defaultTestRound();
    spec.machines = c.machines;
    spec.players = c.players;
    spec.conditions = c.conditions;
    spec.settings.inputDelay = c.inputDelay;
    spec.keys[0].escapeAtMicros = 20000000; // 20 s of the minute
    const TestRoundResult r = playTestRound(spec);
    expectAgreement(spec, r);
    EXPECT_GT(r.counters[0].rollbacks, 0u);
    EXPECT_LE(r.counters[0].longestRollback, spec.settings.window + spec.settings.inputDelay);
  }
}

TEST(OnlineRound, AWholeRoundToItsTimeAgrees) {
  TestRoundSpec spec = defaultTestRound();
  spec.conditions = LinkConditions{50000, 20000, 2, 0, true};
  const TestRoundResult r = playTestRound(spec);
  expectAgreement(spec, r);
  EXPECT_EQ(r.samples[0], static_cast<std::uint32_t>(framesPerMinute + 1));
}

TEST(OnlineRound, AnyMachinesPPausesEveryMachineForTheSameSteps) {
  TestRoundSpec spec = defaultTestRound();
  spec.machines = 3;
  spec.players = 3;
  spec.conditions = LinkConditions{50000, 20000, 2, 0, true};
  spec.keys[1].pressAtMicros[0] = 3000000; // a joiner pauses...
  spec.keys[2].pressAtMicros[0] = 4000000; // ...the other joiner goes on, holding P long after
  spec.keys[2].holdMicros = 600000;
  spec.keys[0].pressAtMicros[0] = 6000000; // the host pauses again
  spec.keys[0].escapeAtMicros = 7000000;   // and leaves the pause with Esc
  const TestRoundResult r = playTestRound(spec);
  expectAgreement(spec, r);
  for (int m = 0; m < 3; ++m) EXPECT_EQ(r.pauses[m], 2) << m;
  // The round ended in the second pause, long before its minute.
  EXPECT_LT(r.samples[0], static_cast<std::uint32_t>(framesPerMinute));
}

TEST(OnlineRound, AJoinerThatLeavesFliesOnWithoutInputAndTheOthersAgree) {
  TestRoundSpec spec = defaultTestRound();
  spec.machines = 3;
  spec.players = 3;
  spec.conditions = LinkConditions{40000, 10000, 2, 0, true};
  spec.dropMachine = 2;
  spec.dropAtMicros = 5000000;
  spec.keys[0].escapeAtMicros = 15000000;
  spec.offline = true;
  const TestRoundResult r = playTestRound(spec);
  for (int m = 0; m < 2; ++m) {
    SCOPED_TRACE(m);
    EXPECT_EQ(r.outcome[m], OnlineOutcome::ended);
    EXPECT_EQ(r.checksum[m], r.checksum[0]);
    EXPECT_TRUE(r.dropped[m][2]);
  }
  EXPECT_EQ(r.offlineChecksum, r.checksum[0]);
}

// The input delay is the match start's, the same on every machine: a joiner's
// own fire shows on its screen one frame later for each frame of it.
TEST(OnlineRound, AJoinersOwnKeyWaitsTheInputDelayOfTheRound) {
  std::int64_t seenAfter[maxInputDelay + 1];
  for (int delay = 0; delay <= maxInputDelay; ++delay) {
    TestRoundSpec spec = defaultTestRound();
    spec.conditions = LinkConditions{50000, 0, 0, 0, false};
    spec.settings.inputDelay = delay;
    spec.offline = false;
    for (int m = 0; m < 2; ++m) spec.keys[m].seed = 0;
    spec.keys[1].probeAtMicros = 2000000;
    spec.keys[0].escapeAtMicros = 4000000;
    const TestRoundResult r = playTestRound(spec);
    ASSERT_GE(r.probeSeenMicros[1], spec.keys[1].probeAtMicros) << delay;
    seenAfter[delay] = r.probeSeenMicros[1] - spec.keys[1].probeAtMicros;
  }
  const double frame = 1e6 / framesPerSecond;
  for (int delay = 1; delay <= maxInputDelay; ++delay)
    EXPECT_NEAR(static_cast<double>(seenAfter[delay] - seenAfter[0]), delay * frame, frame / 2) << delay;
  EXPECT_LT(static_cast<double>(seenAfter[0]), 3 * frame); // the sample and the retrace alone
}

TEST(OnlineRound, TheHostLeavingEndsTheRoundOfAJoiner) {
  TestRoundSpec spec = defaultTestRound();
  spec.dropMachine = 0;
  spec.dropAtMicros = 3000000;
  spec.offline = false;
  const TestRoundResult r = playTestRound(spec);
  EXPECT_EQ(r.outcome[1], OnlineOutcome::hostLost);
}

TEST(OnlineRound, DifferentStatesStopTheRoundOnEveryMachineAsADesync) {
  TestRoundSpec spec = defaultTestRound();
  spec.machines = 3;
  spec.players = 3;
  spec.strayMachine = 2;
  spec.offline = false;
  const TestRoundResult r = playTestRound(spec);
  for (int m = 0; m < 3; ++m) EXPECT_EQ(r.outcome[m], OnlineOutcome::desync) << m;
  EXPECT_LT(r.samples[0], 200u); // within the first checksums
}

// The last ten seconds tick once a second whatever the keys: rollbacks run
// those frames again, and each tick still sounds once.
TEST(OnlineRound, RollbacksNeitherDoubleNorLoseTheConfirmedFramesEffects) {
  TestRoundSpec spec = defaultTestRound();
  spec.conditions = LinkConditions{60000, 30000, 3, 0, true};
  const TestRoundResult r = playTestRound(spec);
  expectAgreement(spec, r);
  ASSERT_GT(r.counters[0].framesResimulated, 100u);
  int offlineTicks = 0;
  for (const TestEffect& e : r.offlineEffects) offlineTicks += e.effect == SoundEffect::tick;
  EXPECT_EQ(offlineTicks, 9); // seconds 9 to 1
  for (int m = 0; m < 2; ++m) {
    SCOPED_TRACE(m);
    int ticks = 0;
    for (const TestEffect& e : r.effects[m]) ticks += e.effect == SoundEffect::tick;
    EXPECT_EQ(ticks, offlineTicks);
    // Every effect of the confirmed frames sounded, each as often as offline.
    for (const TestEffect& off : r.offlineEffects) {
      int offline = 0, online = 0;
      for (const TestEffect& e : r.offlineEffects) offline += e.frame == off.frame && e.effect == off.effect;
      for (const TestEffect& e : r.effects[m]) online += e.frame == off.frame && e.effect == off.effect;
      EXPECT_GE(online, offline) << "frame " << off.frame << " effect " << static_cast<int>(off.effect);
    }
  }
}

// With the machine gun a guessed fire leaves shots in flight that the
// confirmed frames never fired; the arena drawn again has none of them.
TEST(OnlineRound, TheArenaDrawnAgainAfterARollbackIsTheOfflinePicture) {
  TestRoundSpec spec = defaultTestRound();
  spec.machinegun = true;
  spec.conditions = LinkConditions{50000, 20000, 2, 0, true};
  spec.keys[0].escapeAtMicros = 15000000;
  const TestRoundResult r = playTestRound(spec);
  expectAgreement(spec, r);
  ASSERT_GT(r.counters[1].rollbacks, 0u);
  for (int m = 0; m < 2; ++m) {
    EXPECT_TRUE(r.samePicture[m]) << m;
    EXPECT_EQ(r.pictureMismatches[m], 0) << m;
  }
}

} // namespace

// A slow link keeps the machines waiting for each other most of the time; a
// tap of P shorter than a frame that falls in such a wait still pauses.
TEST(OnlineRound, APTapDuringAWaitForTheOthersStillPauses) {
  TestRoundSpec spec = defaultTestRound();
  spec.conditions = LinkConditions{250000, 0, 0, 0, false};
  spec.keys[1].pressAtMicros[0] = 3005000; // inside one of its waits (they run from about 3.0038 s to 3.0129 s)
  spec.keys[1].holdMicros = 2000;
  spec.keys[1].escapeAtMicros = 6000000;
  const TestRoundResult r = playTestRound(spec);
  expectAgreement(spec, r);
  EXPECT_GT(r.counters[1].waits, 0u);
  for (int m = 0; m < 2; ++m) EXPECT_EQ(r.pauses[m], 1) << m;
}
