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

} // namespace
