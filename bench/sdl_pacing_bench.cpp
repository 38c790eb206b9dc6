// Pacing of the SDL backend's retrace wait under the dummy video driver: 700 waits,
// the median interval, the 99th percentile of |interval - 1/70 s|, and the
// process CPU time per second of running.
#include "platform/display.h"
#include "platform/sdl/machine.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int waits = 700;
constexpr double frameMs = 1000.0 / 70.0;

double cpuSeconds() {
  rusage u{};
  // RUSAGE_SELF covers the whole process, so CPU time used by other threads is counted along with
  // this one.
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double nowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void runPacing(benchmark::State& state, bool drawEveryFrame) {
  platform::setGraphicsMode();
  // Each component stays within 0 to 63: entry 0 gets (0, 63, 0), entry 255 gets (63, 0, 63).
  for (int i = 0; i < 256; ++i) platform::writeDac(static_cast<std::uint8_t>(i), i / 4, 63 - i / 4, i % 64);
  std::vector<double> intervals;
  std::vector<double> lateness; // return time after the boundary it belongs to
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    intervals.clear();
    // This wait is not measured: it lines the start up with a retrace, so the first interval is a
    // whole one and not the rest of a frame.
    platform::waitVerticalRetrace();
    const double cpuStart = cpuSeconds();
    const double wallStart = nowMs();
    double last = wallStart;
    for (int i = 0; i < waits; ++i) {
      // The fill value changes with each wait, so no frame repeats the one before it.
      if (drawEveryFrame) std::memset(platform::screen(), i & 255, platform::screenBytes);
      platform::waitVerticalRetrace();
      const double t = nowMs();
      intervals.push_back(t - last);
      const platform::sdl::Machine& m = platform::sdl::machine();
      // Measured from the clock's own boundary, not from the previous return, so one late wait
      // does not make the next look early.
      lateness.push_back(double(platform::sdl::nowNs() - platform::sdl::boundaryTime(m.clock, m.clock.lastIndex)) /
                         1e6);
      last = t;
    }
    cpu = cpuSeconds() - cpuStart;
    wall = (last - wallStart) / 1000.0;
  }
  std::vector<double> sorted = intervals;
  std::sort(sorted.begin(), sorted.end());
  std::vector<double> deviation;
  for (double v : intervals) deviation.push_back(std::fabs(v - frameMs));
  std::sort(deviation.begin(), deviation.end());
  state.counters["median_interval_ms"] = sorted[sorted.size() / 2];
  // With 700 samples the index is 700 * 99 / 100 = 693, which leaves the six largest deviations
  // above it.
  state.counters["p99_deviation_ms"] = deviation[deviation.size() * 99 / 100];
  state.counters["max_deviation_ms"] = deviation.back();
  std::sort(lateness.begin(), lateness.end());
  state.counters["p99_late_ms"] = lateness[lateness.size() * 99 / 100];
  state.counters["cpu_percent"] = 100.0 * cpu / wall;
  state.counters["seconds_for_700"] = wall;
}

void BM_RetracePacingStill(benchmark::State& state) { runPacing(state, false); }
void BM_RetracePacingNewFrameEachWait(benchmark::State& state) { runPacing(state, true); }

// A program that never waits (the "hurry" mode) may pump in a tight loop.
void BM_PumpEvents(benchmark::State& state) {
  platform::setGraphicsMode();
  for (auto _ : state) platform::pumpEvents();
}

BENCHMARK(BM_PumpEvents);
// One iteration is already 700 waits, about 10 seconds at 70 Hz, so the library must not repeat it
// to fill its time.
BENCHMARK(BM_RetracePacingStill)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RetracePacingNewFrameEachWait)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  // Set before any benchmark runs; the final 0 keeps a driver the caller has already chosen in the
  // environment.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
