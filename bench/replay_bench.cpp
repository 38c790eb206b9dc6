// Replays: verifying a recorded 3-minute, 3-player match headless against the
// cost of the same number of plain round frames in this run, the recording's
// cost per frame, and the file's size.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "arena/round_builder.h"
#include "arena/round_loop.h"
#include "base/random.h"
#include "frontend/replay_file.h"
#include "input/key_table.h"
#include "platform/headless/headless.h"
#include "presentation/pictures.h"
#include "round_fixture.h"
#include "scripted_match.h"
#include "support_free_dir.h"

namespace {

// Compares three costs over the same number of frames: verifying a recorded match, running plain
// round frames, and encoding key samples. The recording is made on the first call of recordedMatch
// and shared after that. Each benchmark divides its time by the frames it covered, so the
// time_per_frame figures can be set side by side.
constexpr int roundFrames = 3 * framesPerMinute; // 12 600
constexpr std::uint8_t keys[3][5] = {
    {0x1E, 0x20, 0x11, 0x1F, 0x10}, {0x24, 0x26, 0x17, 0x25, 0x16}, {0x4B, 0x4D, 0x48, 0x50, 0x1C}};

const MatchScript benchScript{"bench", 5, 3, true, true, 3, HiddenOptions{}, {"ARENA"}, {}, {}};

// The recorded match, made once per run in a scratch folder.
const std::string& recordedMatch() {
  // The static's initialiser runs once, on the first call; later calls return the same path. A
  // failed recording ends the program.
  static const std::string path = [] {
    const std::string dir = freeScratchDir("zorb-replay-bench");
    const std::string file = dir + "/bench.zrp";
    const std::string here = std::filesystem::current_path().string();
    std::string problem;
    if (!recordScriptedMatch(benchScript, ZORB_GAME_DIR, file, problem)) {
      std::fprintf(stderr, "replay_bench: %s\n", problem.c_str());
      std::exit(1);
    }
    // Returns to the directory that was current before the recording, in case recordScriptedMatch
    // changed it.
    if (chdir(here.c_str()) != 0) std::exit(1);
    return file;
  }();
  return path;
}

using bench::KeyDice;

void BM_VerifyThreeMinuteRound(benchmark::State& bs) {
  const std::string& path = recordedMatch();
  for (auto _ : bs) {
    std::string line;
    // A non-zero result marks the benchmark as failed, with the text left in line as the message.
    if (verifyReplay(path, line) != 0) bs.SkipWithError(line.c_str());
  }
  // The rate flag divides the frame count by the measured time and the invert flag turns that into
  // seconds per frame: 5 passes make 63000 frames, so 6.3 s would show as 100 microseconds.
  bs.counters["time_per_frame"] = benchmark::Counter(static_cast<double>(bs.iterations()) * roundFrames,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  ReplayFile file;
  std::string problem;
  const auto bytes = [&] {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::vector<std::uint8_t> b(1 << 20);
    // Shrinks the buffer to the bytes really read, so the decoder and the file_bytes counter do
    // not see the unused rest.
    b.resize(std::fread(b.data(), 1, b.size(), f));
    std::fclose(f);
    return b;
  }();
  if (decodeReplay(bytes.data(), bytes.size(), file, problem) && !file.rounds.empty()) {
    bs.counters["file_bytes"] = static_cast<double>(bytes.size());
    bs.counters["round_input_bytes"] = static_cast<double>(file.rounds[0].input.size());
    bs.counters["round_record_bytes"] =
        static_cast<double>(file.rounds[0].input.size() + file.rounds[0].levelBytes.size() + 70);
  }
}
BENCHMARK(BM_VerifyThreeMinuteRound)->Unit(benchmark::kMillisecond)->Iterations(5);

// The round benchmark's work for those frames: the same level and players,
// runFrame in the "hurry" mode with random keys.
void BM_RoundFramesForComparison(benchmark::State& bs) {
  recordedMatch();
  std::vector<std::uint8_t> level;
  {
    std::FILE* f = std::fopen((std::string(ZORB_GAME_DIR) + "/LEVELS/ARENA.LVL").c_str(), "rb");
    level.resize(1 << 16);
    // Reads at most 64 KiB; a file that cannot be opened leaves the level empty.
    level.resize(f != nullptr ? std::fread(level.data(), 1, level.size(), f) : 0);
    if (f != nullptr) std::fclose(f);
  }
  RoundSetup setup{};
  setup.numPlayers = 3;
  setup.weapons = true;
  setup.boxesOn = true;
  setup.roundMinutes = 3;
  setup.hurry = true;
  std::memcpy(setup.keys, keys, sizeof keys);
  for (auto _ : bs) {
    bs.PauseTiming();
    headless::reset();
    // The seed, the round and the dice start afresh in every pass, so each pass plays from the
    // same starting point. The paused timer keeps this setup out of the figure.
    setRandomSeed(5);
    auto state = std::make_unique<RoundState>();
    buildRound(levelFileBytes(level.data(), level.size()), setup, *state);
    RoundScreen screen = programRoundScreen();
    KeyDice dice;
    bs.ResumeTiming();
    state->frame = 0;
    // The loop relies on runFrame to advance the frame number.
    while (state->frame < roundFrames) {
      if (state->frame % 4 == 0)
        for (int p = 0; p < 3; ++p) {
          const std::uint32_t bits = dice.next();
          // Looks at two bits per key, three apart, and holds the key when both are 0, one chance
          // in four. Key 1 uses bits 3 and 4.
          for (int k = 0; k < 5; ++k) keyTable().down[keys[p][k]].store((bits >> (3 * k)) % 4 == 0 ? 1 : 0);
        }
      runFrame(*state, screen);
    }
    benchmark::DoNotOptimize(state->totalHeldFrames);
  }
  bs.counters["time_per_frame"] = benchmark::Counter(static_cast<double>(bs.iterations()) * roundFrames,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoundFramesForComparison)->Unit(benchmark::kMillisecond)->Iterations(5);

// What recording adds to a frame: one sample encoded.
void BM_RecordingPerFrame(benchmark::State& bs) {
  std::vector<std::uint8_t> out;
  // Room for 1 MiB keeps reallocation out of the timing while the output fits.
  out.reserve(1 << 20);
  InputEncoder encoder;
  KeyDice dice;
  std::uint8_t down[frameInputKeys] = {};
  for (auto _ : bs) {
    beginInputEncoding(encoder, out);
    for (int f = 0; f < roundFrames; ++f) {
      // Keys change on every twentieth frame, 630 times a pass, and the samples between repeat the
      // last one. Frame 0 sets all 15 keys, so nothing carries over from the pass before.
      if (f % 20 == 0) {
        const std::uint32_t bits = dice.next();
        // k / 5 picks the player and k % 5 the key: k = 7 sets keys[1][2], which is 0x17. One bit
        // per key gives an even chance.
        for (int k = 0; k < 15; ++k) down[keys[k / 5][k % 5]] = (bits >> k) & 1;
      }
      encodeInputSample(encoder, down);
    }
    benchmark::DoNotOptimize(out.data());
  }
  bs.counters["time_per_frame"] = benchmark::Counter(static_cast<double>(bs.iterations()) * roundFrames,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RecordingPerFrame)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
