// The decisions of three computer players (hard, normal, easy) in one frame,
// on a shipped level, weapons and boxes on; the rules between the frames are
// left out of the figure.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <unistd.h>

#include "ai/computer_keys.h"
#include "ai/computer_player.h"
#include "arena/round_builder.h"
#include "arena/round_loop.h"
#include "arena/round_screen.h"
#include "base/random.h"
#include "input/frame_input.h"
#include "input/key_table.h"
#include "levels/level_list.h"
#include "platform/headless/headless.h"

namespace {

// Measures how long pressComputerKeys takes to choose keys for three computer players. Each timed
// pass writes the choice into a FrameInput; with the timer paused, it is copied to the key table
// and runFrame moves the round on, so the next decision meets a new state. When a round ends,
// start builds the next listed level; it must also run once before the loop.
constexpr std::uint8_t keys[3][5] = {
    {0x1E, 0x20, 0x11, 0x1F, 0x10}, {0x24, 0x26, 0x17, 0x25, 0x16}, {0x4B, 0x4D, 0x48, 0x50, 0x1C}};

void BM_ThreeComputerPlayers(benchmark::State& bench) {
  if (chdir(ZORB_GAME_DIR) != 0) {
    bench.SkipWithError("no game directory");
    return;
  }
  headless::reset();
  auto levels = std::make_unique<LevelList>();
  buildLevelList(*levels);
  if (levels->count == 0) {
    bench.SkipWithError("no levels");
    return;
  }
  RoundSetup setup{};
  setup.numPlayers = 3;
  setup.weapons = true;
  setup.boxesOn = true;
  setup.roundMinutes = 3;
  setup.hurry = true;
  std::memcpy(setup.keys, keys, sizeof keys);
  auto computers = std::make_unique<ComputerPlayers>();
  const Skill skills[3] = {Skill::hard, Skill::normal, Skill::easy};
  for (int p = 0; p < 3; ++p) setComputerPlayer(*computers, p, true, skills[p]);
  auto state = std::make_unique<RoundState>();
  RoundScreen screen = programRoundScreen();
  std::int32_t level = 0;
  auto start = [&]() {
    // The seed depends on the level index alone (5 for level 0, 6 for level 1) and is set before
    // the round is built.
    setRandomSeed(static_cast<std::uint32_t>(level) + 5);
    buildRound(listedLevel(*levels, level), setup, *state);
    startComputerRound(*computers, *state, static_cast<std::uint32_t>(level), 0);
    // Wraps after the last level: with 3 levels the index goes 0, 1, 2, 0. An empty list has
    // already returned, so this cannot divide by zero.
    level = (level + 1) % levels->count;
    clearKeyTable();
  };
  start();
  FrameInput input{};
  for (auto _ : bench) {
    pressComputerKeys(*computers, *state, input);
    bench.PauseTiming();
    for (int k = 0; k < frameInputKeys; ++k) keyTable().down[k].store(input.down[k]);
    runFrame(*state, screen);
    if (roundOver(*state)) start();
    bench.ResumeTiming();
  }
}
BENCHMARK(BM_ThreeComputerPlayers)->Unit(benchmark::kMicrosecond)->Iterations(60000);

} // namespace

BENCHMARK_MAIN();
