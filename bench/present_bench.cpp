// Cost of the per-frame presentation step on the headless backend (no wait).
#include "arena/round_loop.h"
#include "base/round_state.h"
#include "platform/headless/headless.h"
#include "presentation/frame_buffer.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Times presentRoundFrame on a plain picture, with the wobble and with the raster marker, and then
// one step of the fade to white. Each benchmark builds its own Frame, which resets the headless
// backend and fills the back buffer, so no round state carries over from one to the next.
struct Frame {
  std::unique_ptr<FrameBuffer> back = std::make_unique<FrameBuffer>();
  std::unique_ptr<RoundState> round = std::make_unique<RoundState>();
  Frame() {
    headless::reset();
    // Since 7 is odd, the pattern runs through all 256 byte values before it repeats.
    for (int i = 0; i < frameBytes; ++i) back->pixels[i] = static_cast<std::uint8_t>(i * 7);
  }
};

void BM_PresentPlainCopy(benchmark::State& state) {
  Frame f;
  for (auto _ : state) {
    presentRoundFrame(*f.back, *f.round, false, true);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PresentPlainCopy);

void BM_PresentWobbleCopy(benchmark::State& state) {
  Frame f;
  f.round->wobbleTimer = 700;
  for (auto _ : state) {
    // Sweep the whole effect so every shift size is costed.
    if (f.round->wobblePhase >= 700) f.round->wobblePhase = 0;
    presentRoundFrame(*f.back, *f.round, false, true);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PresentWobbleCopy);

void BM_PresentWithRasterMarker(benchmark::State& state) {
  Frame f;
  f.round->setup.showRedThing = true;
  for (auto _ : state) {
    presentRoundFrame(*f.back, *f.round, false, true);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PresentWithRasterMarker);

void BM_FadeStep(benchmark::State& state) {
  Frame f;
  Palette p{};
  for (int i = 0; i < 768; ++i) p.rgb[i] = static_cast<std::uint8_t>(i % 64);
  int n = 0;
  for (auto _ : state) {
    fadeToWhite(p, n, 64);
    // n runs from 0 to 64 inclusive, so both ends of the 64-step fade are costed before it wraps.
    n = (n + 1) % 65;
  }
}
BENCHMARK(BM_FadeStep);

} // namespace

BENCHMARK_MAIN();
