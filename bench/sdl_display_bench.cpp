// The display path's CPU cost against a bare SDL2 loop doing the same display
// job in the same run: an 8-bit 320x200 picture through a 256-entry palette into
// a streaming texture, SDL's scaled copy into the 4:3 rectangle, present, at
// 70 Hz absolute deadlines. BM_BareLoop is that loop; BM_Round is a round of the
// game (three players, keys held) on the SDL backend, paced by its retrace wait.
// Both run for a fixed wall time and report the process's CPU over it (every
// thread, a software rasteriser's included), the CPU per frame, how late the
// picture went out after its boundary, and the waits that lost a period.
//
// Environment: ZORB_BENCH_SECONDS (default 10), ZORB_BENCH_WINDOW (WxH, or
// "full" for a fullscreen window; the bare loop's size, which should match the
// game's window). The game's window follows ZORBPREF.TXT in the current
// directory; the bare loop's renderer follows SDL's own hints
// (SDL_RENDER_DRIVER, SDL_FRAMEBUFFER_ACCELERATION).
#include "platform/display.h"
#include "platform/sdl/machine.h"
#include "round_fixture.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t periodNs = 1000000000 / 70;

std::int64_t monotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
}

std::int64_t cpuNs() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return std::int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
}

void sleepUntil(std::int64_t deadline) {
  timespec ts{static_cast<time_t>(deadline / 1000000000), static_cast<long>(deadline % 1000000000)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
}

double seconds() {
  const char* s = std::getenv("ZORB_BENCH_SECONDS");
  const double v = s != nullptr ? std::atof(s) : 10.0;
  return v > 0 ? v : 10.0;
}

// What both loops report.
struct Tally {
  std::int64_t wallNs = 0, cpuNs = 0;
  std::int64_t frames = 0, lost = 0;
  std::vector<double> lateMs;
};

void report(benchmark::State& state, Tally& t, const char* renderer, int outW, int outH) {
  std::sort(t.lateMs.begin(), t.lateMs.end());
  const double frames = static_cast<double>(std::max<std::int64_t>(1, t.frames));
  state.counters["cpu_percent"] = 100.0 * static_cast<double>(t.cpuNs) / static_cast<double>(t.wallNs);
  state.counters["cpu_ms_per_frame"] = static_cast<double>(t.cpuNs) / 1e6 / frames;
  state.counters["frames"] = frames;
  state.counters["lost_waits"] = static_cast<double>(t.lost);
  state.counters["lost_percent"] = 100.0 * static_cast<double>(t.lost) / frames;
  state.counters["late_p50_ms"] = t.lateMs.empty() ? 0 : t.lateMs[t.lateMs.size() / 2];
  state.counters["late_p99_ms"] = t.lateMs.empty() ? 0 : t.lateMs[t.lateMs.size() * 99 / 100];
  state.counters["output_w"] = outW;
  state.counters["output_h"] = outH;
  state.SetLabel(renderer);
}

SDL_Rect fourThree(int w, int h) {
  int rw = w, rh = w * 3 / 4;
  if (rh > h) {
    rh = h;
    rw = h * 4 / 3;
  }
  return SDL_Rect{(w - rw) / 2, (h - rh) / 2, rw, rh};
}

void BM_BareLoop(benchmark::State& state) {
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  const char* size = std::getenv("ZORB_BENCH_WINDOW");
  int w = 960, h = 720;
  Uint32 flags = 0;
  if (size != nullptr && std::string(size) == "full") {
    flags = SDL_WINDOW_FULLSCREEN_DESKTOP;
  } else if (size != nullptr) {
    std::sscanf(size, "%dx%d", &w, &h);
  }
  SDL_Window* window = SDL_CreateWindow("Bare loop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  SDL_Texture* texture =
      renderer != nullptr ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, 320, 200)
                          : nullptr;
  if (texture == nullptr) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  static std::uint8_t picture[320 * 200];
  std::uint32_t palette[256];
  for (int i = 0; i < 256; ++i) palette[i] = static_cast<std::uint32_t>((i << 16) | ((255 - i) << 8) | (i * 3 & 255));
  Tally t;
  int outW = 0, outH = 0;
  for (auto _ : state) {
    const std::int64_t wall = static_cast<std::int64_t>(seconds() * 1e9);
    std::int64_t start = 0, cpuStart = 0;
    const std::int64_t origin = monotonicNs();
    std::int64_t index = 0;
    for (std::int64_t frame = 0;; ++frame) {
      if (frame == 70) { // after a second of warming up
        start = monotonicNs();
        cpuStart = cpuNs();
        t = Tally{};
      }
      if (start != 0 && monotonicNs() - start >= wall) break;
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
      }
      // A new picture each frame, as a round has: a band that moves.
      for (int y = 0; y < 200; ++y) std::memset(picture + y * 320, (y + static_cast<int>(frame)) & 255, 320);
      void* pixels = nullptr;
      int pitch = 0;
      if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
        for (int y = 0; y < 200; ++y) {
          auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
          for (int x = 0; x < 320; ++x) out[x] = palette[picture[y * 320 + x]];
        }
        SDL_UnlockTexture(texture);
      }
      SDL_GetRendererOutputSize(renderer, &outW, &outH);
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
      SDL_RenderClear(renderer);
      const SDL_Rect dst = fourThree(outW, outH);
      SDL_RenderCopy(renderer, texture, nullptr, &dst);
      ++index;
      const std::int64_t now = monotonicNs();
      if (now >= origin + (index + 1) * periodNs) { // more than a period behind: skip to the next one to come
        const std::int64_t next = (now - origin) / periodNs + 1;
        t.lost += next - index;
        index = next;
      }
      sleepUntil(origin + index * periodNs);
      SDL_RenderPresent(renderer);
      t.lateMs.push_back(static_cast<double>(monotonicNs() - (origin + index * periodNs)) / 1e6);
      ++t.frames;
    }
    t.wallNs = monotonicNs() - start;
    t.cpuNs = cpuNs() - cpuStart;
  }
  report(state, t, info.name, outW, outH);
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
}
BENCHMARK(BM_BareLoop)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Round(benchmark::State& state) {
  platform::setGraphicsMode();
  for (int i = 0; i < 256; ++i)
    platform::writeDac(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i / 4),
                       static_cast<std::uint8_t>(63 - i / 4), static_cast<std::uint8_t>(i % 64));
  auto s = bench::makeBenchRound(false);
  bench::KeyDice dice;
  s->frame = 0;
  s->totalHeldFrames = 0;
  platform::sdl::Machine& m = platform::sdl::machine();
  Tally t;
  for (auto _ : state) {
    const std::int64_t wall = static_cast<std::int64_t>(seconds() * 1e9);
    std::int64_t start = 0, cpuStart = 0;
    for (std::int64_t frame = 0;; ++frame) {
      if (frame == 70) {
        start = monotonicNs();
        cpuStart = cpuNs();
        t = Tally{};
      }
      if (start != 0 && monotonicNs() - start >= wall) break;
      const std::int64_t before = m.clock.lastIndex;
      bench::pressRandomKeys(dice, s->frame);
      runFrame(*s, bench::programRoundScreenRef());
      t.lateMs.push_back(
          static_cast<double>(platform::sdl::nowNs() - platform::sdl::boundaryTime(m.clock, m.clock.lastIndex)) / 1e6);
      if (frame > 0) t.lost += std::max<std::int64_t>(0, m.clock.lastIndex - before - 1);
      ++t.frames;
    }
    t.wallNs = monotonicNs() - start;
    t.cpuNs = cpuNs() - cpuStart;
  }
  SDL_RendererInfo info{};
  int outW = 0, outH = 0;
  if (m.renderer != nullptr) {
    SDL_GetRendererInfo(m.renderer, &info);
    SDL_GetRendererOutputSize(m.renderer, &outW, &outH);
  }
  report(state, t, info.name != nullptr ? info.name : "none", outW, outH);
}
BENCHMARK(BM_Round)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
