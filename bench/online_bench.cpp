// Online rounds over the in-process test network at 100 ms round trip, 20 ms
// jitter and 2 % loss: a rollback of twelve frames with the arena drawn
// again, the traffic each machine sends, the rounds played without a desync
// (ZORB_ONLINE_ROUNDS, default 1000, each one minute long and checked against
// the offline round of its confirmed inputs), and how many frames a key press
// takes to show on the local and on the remote screen for each input delay.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "arena/round_loop.h"
#include "assets/graphics.h"
#include "base/random.h"
#include "input/key_table.h"
#include "online/test_match.h"
#include "platform/headless/headless.h"
#include "presentation/arena_drawing.h"
#include "presentation/pictures.h"

namespace {

constexpr LinkConditions internetLink{50000, 20000, 2, 0, true}; // one way: RTT 100 ms

bool sendNowhere(void*, std::int32_t, std::uint8_t, const std::uint8_t*, std::int32_t) { return true; }
bool pollNothing(void*, platform::NetEvent&) { return false; }
std::int64_t stillTime(void*) { return 0; }
void noIdle(void*) {}
std::uint8_t dice = 1;
std::uint8_t busyKeys(void*) { return dice = static_cast<std::uint8_t>(dice * 73 + 41) & 0x1F; }

// The host of two people and a computer player, run the window ahead of a
// joiner that never answers; then the last twelve frames again, with the redraw.
void BM_RollbackTwelveFramesWithRedraw(benchmark::State& bs) {
  headless::reset();
  TestRoundSpec spec = defaultTestRound();
  spec.players = 3;
  fillTestGraphics(pictures().graphics);
  auto state = std::make_unique<RoundState>();
  auto computers = std::make_unique<ComputerPlayers>();
  auto round = std::make_unique<OnlineRound>();
  buildTestRound(spec, *state);
  std::memset(computers.get(), 0, sizeof(ComputerPlayers));
  setComputerPlayer(*computers, 2, true, Skill::hard);
  startComputerRound(*computers, *state, 5, 0);
  RoundScreen screen = programRoundScreen();
  drawArenaTiles(screen.back, screen.graphics.tiles, *state, false);
  InputPath path{};
  screen.input = &path;
  platform::NetLink link{sendNowhere, pollNothing, nullptr, nullptr, nullptr};
  const OnlineSlots slots{3, 0, {-1, 1, -1}, {false, false, true}, {}};
  setOnlineHooks(*round, OnlineHooks{busyKeys, noIdle, nullptr, stillTime, nullptr, nullptr, nullptr});
  beginOnlineRound(*round, *state, screen, computers.get(), link, slots, RollbackSettings{0, maxRollbackWindow, 35}, state->setup.keys);
  path.source = onlineRoundSource(*round);
  state->frame = 0;
  sampleRoundInput(path);
  for (int f = 0; f < 13; ++f) runFrame(*state, screen);
  const std::int32_t from = round->nextSample - 12;
  for (auto _ : bs) {
    rerunFramesFrom(*round, from);
    benchmark::DoNotOptimize(screen.back.pixels[1000]);
  }
  endOnlineRound(*round);
  bs.counters["frames"] = static_cast<double>(round->nextSample - from);
}
BENCHMARK(BM_RollbackTwelveFramesWithRedraw)->Unit(benchmark::kMicrosecond);

int roundsToPlay() {
  const char* text = std::getenv("ZORB_ONLINE_ROUNDS");
  const int n = text != nullptr ? std::atoi(text) : 1000;
  return std::max(1, n);
}

// Rounds of two and of three machines (a third of them with a computer
// player), at the internet link, each with its own seeds.
void BM_RoundsWithoutDesync(benchmark::State& bs) {
  const int rounds = roundsToPlay();
  int desyncs = 0, played = 0;
  double maxKBps = 0, sumKBps = 0;
  std::uint64_t rollbacks = 0, frames = 0;
  std::int32_t longest = 0;
  for (auto _ : bs) {
    for (int i = 0; i < rounds; ++i) {
      TestRoundSpec spec = defaultTestRound();
      spec.machines = 2 + (i % 2);
      spec.players = i % 3 == 0 ? 3 : spec.machines;
      spec.conditions = internetLink;
      spec.networkSeed = 1000u + static_cast<std::uint32_t>(i);
      spec.roundSeed = 77u * static_cast<std::uint32_t>(i) + 5u;
      for (int m = 0; m < 3; ++m) spec.keys[m].seed = 31u * static_cast<std::uint32_t>(i) + 7u * static_cast<std::uint32_t>(m) + 1u;
      const TestRoundResult r = playTestRound(spec);
      bool agree = r.sameConfirmedSamples && r.offlineChecksum == r.checksum[0];
      for (int m = 0; m < spec.machines; ++m) {
        agree = agree && r.outcome[m] == OnlineOutcome::ended && r.checksum[m] == r.checksum[0];
        const double seconds = static_cast<double>(r.samples[0]) / framesPerSecond;
        const double kbps = static_cast<double>(r.payloadBytes[m]) / 1024.0 / seconds;
        maxKBps = std::max(maxKBps, kbps);
        sumKBps += kbps;
        rollbacks += r.counters[m].rollbacks;
        longest = std::max(longest, r.counters[m].longestRollback);
      }
      frames += r.samples[0];
      desyncs += agree ? 0 : 1;
      ++played;
    }
  }
  bs.counters["rounds"] = played;
  bs.counters["desyncs"] = desyncs;
  bs.counters["max_KB_per_s"] = maxKBps;
  bs.counters["frames"] = static_cast<double>(frames);
  bs.counters["rollbacks_per_s"] = static_cast<double>(rollbacks) / (static_cast<double>(frames) / framesPerSecond);
  bs.counters["longest_rollback"] = longest;
}
BENCHMARK(BM_RoundsWithoutDesync)->Unit(benchmark::kSecond)->Iterations(1);

// Traffic of one machine of three (the host relays) and of two, one minute each.
void BM_TrafficPerMachine(benchmark::State& bs) {
  double host3 = 0, joiner3 = 0, host2 = 0;
  for (auto _ : bs) {
    for (int machines = 2; machines <= 3; ++machines) {
      TestRoundSpec spec = defaultTestRound();
      spec.machines = machines;
      spec.players = machines;
      spec.conditions = internetLink;
      spec.offline = false;
      const TestRoundResult r = playTestRound(spec);
      const double seconds = static_cast<double>(r.samples[0]) / framesPerSecond;
      const double host = static_cast<double>(r.payloadBytes[0]) / 1024.0 / seconds;
      if (machines == 2) host2 = host;
      if (machines == 3) {
        host3 = host;
        joiner3 = static_cast<double>(std::max(r.payloadBytes[1], r.payloadBytes[2])) / 1024.0 / seconds;
      }
    }
  }
  bs.counters["host_of_two_KB_per_s"] = host2;
  bs.counters["host_of_three_KB_per_s"] = host3;
  bs.counters["joiner_of_three_KB_per_s"] = joiner3;
}
BENCHMARK(BM_TrafficPerMachine)->Unit(benchmark::kSecond)->Iterations(1);

// The host's player holds fire from 2 s on; the frames until each screen
// shows it (the sample, the input delay, the network, the retrace).
void BM_KeyLatency(benchmark::State& bs) {
  const std::int32_t delay = static_cast<std::int32_t>(bs.range(0));
  double local = 0, remote = 0;
  for (auto _ : bs) {
    TestRoundSpec spec = defaultTestRound();
    spec.conditions = LinkConditions{50000, 0, 0, 0, false}; // RTT 100 ms, steady
    spec.settings.inputDelay = delay;
    spec.offline = false;
    for (int m = 0; m < 2; ++m) spec.keys[m].seed = 0;
    spec.keys[0].probeAtMicros = 2000000;
    spec.keys[1].escapeAtMicros = 4000000;
    const TestRoundResult r = playTestRound(spec);
    const double period = 1e6 / framesPerSecond;
    local = static_cast<double>(r.probeSeenMicros[0] - spec.keys[0].probeAtMicros) / period;
    remote = static_cast<double>(r.probeSeenMicros[1] - spec.keys[0].probeAtMicros) / period;
  }
  bs.counters["local_frames"] = local;
  bs.counters["remote_frames"] = remote;
}
BENCHMARK(BM_KeyLatency)->DenseRange(0, maxInputDelay)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
