// A 99-minute round in the "hurry" mode: three players with random keys, weapons and
// boxes on, on the headless backend. Reports frames per second of simulation, drawing
// and presentation together, and a profile per group of frame steps.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>

#include "platform/headless/headless.h"
#include "round_fixture.h"

namespace {

using namespace bench;

void BM_HurryRound(benchmark::State& bs) {
  for (auto _ : bs) {
    bs.PauseTiming();
    headless::reset();
    auto s = makeBenchRound();
    KeyDice dice;
    bs.ResumeTiming();
    s->frame = 0;
    s->totalHeldFrames = 0;
    while (s->frame < roundFrames) {
      pressRandomKeys(dice, s->frame);
      runFrame(*s, programRoundScreenRef());
    }
    benchmark::DoNotOptimize(s->totalHeldFrames);
  }
  bs.SetItemsProcessed(bs.iterations() * roundFrames);
  // Seconds per frame, shown with an SI prefix (u = microseconds).
  bs.counters["time_per_frame"] = benchmark::Counter(static_cast<double>(bs.iterations()) * roundFrames,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HurryRound)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same round with a clock around each group of steps.
void BM_StepProfile(benchmark::State& bs) {
  using clock = std::chrono::steady_clock;
  double ns[5] = {};
  for (auto _ : bs) {
    bs.PauseTiming();
    headless::reset();
    auto s = makeBenchRound();
    KeyDice dice;
    bs.ResumeTiming();
    while (s->frame < roundFrames) {
      pressRandomKeys(dice, s->frame);
      const auto t0 = clock::now();
      frameSimulation(*s, programRoundScreenRef());
      const auto t1 = clock::now();
      frameDrawing(*s, programRoundScreenRef());
      const auto t2 = clock::now();
      updateShots(*s, programRoundScreenRef());
      const auto t3 = clock::now();
      drawStatusLine(*s, programRoundScreenRef());
      const auto t4 = clock::now();
      framePresentation(*s, programRoundScreenRef());
      const auto t5 = clock::now();
      ns[0] += std::chrono::duration<double, std::nano>(t1 - t0).count();
      ns[1] += std::chrono::duration<double, std::nano>(t2 - t1).count();
      ns[2] += std::chrono::duration<double, std::nano>(t3 - t2).count();
      ns[3] += std::chrono::duration<double, std::nano>(t4 - t3).count();
      ns[4] += std::chrono::duration<double, std::nano>(t5 - t4).count();
    }
  }
  const double frames = static_cast<double>(bs.iterations()) * roundFrames;
  bs.counters["ns_rules_1_15"] = ns[0] / frames;
  bs.counters["ns_objects_16_17"] = ns[1] / frames;
  bs.counters["ns_shots_18"] = ns[2] / frames;
  bs.counters["ns_status_19"] = ns[3] / frames;
  bs.counters["ns_present_20_21"] = ns[4] / frames;
}
BENCHMARK(BM_StepProfile)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
