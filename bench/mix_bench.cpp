// Mixing cost of one second of 44.1 kHz 16-bit stereo with a module playing and
// all ten effect channels sounding, pulled in device-sized buffers.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/headless/headless.h"
#include "sound/sound_kit.h"

namespace {

// A 4-channel MOD with every channel sounding a looped note on every pattern.
std::vector<std::uint8_t> busyMod() {
  std::vector<std::uint8_t> m(20, 0);
  // MOD header words are big-endian, so the high byte goes first: 1024 becomes 04 00.
  auto word = [&m](int v) {
    m.push_back(static_cast<std::uint8_t>(v >> 8));
    m.push_back(static_cast<std::uint8_t>(v));
  };
  constexpr int sampleBytes = 2048;
  for (int s = 0; s < 31; ++s) {
    m.insert(m.end(), 22, 0);
    // Sample lengths count 16-bit words, so 2048 bytes are written as 1024. Only the first of the
    // 31 sample headers has data.
    word(s == 0 ? sampleBytes / 2 : 0);
    m.push_back(0);
    m.push_back(s == 0 ? 48 : 0);
    word(0);
    // A repeat length covering the whole sample makes it loop; 1 is the format's usual mark for no
    // loop.
    word(s == 0 ? sampleBytes / 2 : 1);
  }
  m.push_back(4);
  m.push_back(127);
  // The order table always takes 128 bytes. The first four entries play patterns 0 to 3, and
  // loaders take the number of stored patterns from the highest entry.
  for (int i = 0; i < 128; ++i) m.push_back(static_cast<std::uint8_t>(i < 4 ? i : 0));
  // The signature must land at offset 1080: 20 title bytes, 31 headers of 30 bytes, 2 bytes and
  // the 128 orders.
  for (char c : std::string("M.K.")) m.push_back(static_cast<std::uint8_t>(c));
  const int periods[8] = {428, 381, 339, 320, 285, 254, 226, 214};
  for (int p = 0; p < 4; ++p) {
    for (int row = 0; row < 64; ++row) {
      for (int ch = 0; ch < 4; ++ch) {
        // Each channel gets a note every fourth row, staggered by channel, and all four strike
        // together on every eighth row.
        const bool note = row % 4 == ch % 4 || row % 8 == 0;
        const int period = periods[(row + ch + p) % 8];
        // A cell is four bytes: period 428 (0x1AC) gives 01 AC, then 0x10 holds the low half of
        // sample number 1. An empty cell is all zeros and lets the looped note ring on.
        m.push_back(note ? static_cast<std::uint8_t>(period >> 8) : 0);
        m.push_back(note ? static_cast<std::uint8_t>(period) : 0);
        m.push_back(note ? 0x10 : 0);
        m.push_back(0);
      }
    }
  }
  std::uint32_t seed = 1;
  for (int i = 0; i < sampleBytes; ++i) {
    seed = seed * 1103515245u + 12345u;
    // As signed bytes this is a square wave around +80 and -80 with a little noise. Its 64-byte
    // cycle fits 2048 exactly 32 times, so the loop joins without a break.
    m.push_back(static_cast<std::uint8_t>((i % 64 < 32 ? 0x50 : 0xB0) + ((seed >> 16) & 7)));
  }
  return m;
}

void writeFile(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The game's own round module when the data has been generated, else the busy MOD.
std::string modulePath(const std::filesystem::path& scratch) {
  const std::filesystem::path sounds = std::filesystem::path(ZORB_GAME_DIR) / "SOUNDS";
  std::error_code ec;
  // With the error code passed in, a missing folder gives an empty loop instead of an exception,
  // and the generated module is used.
  for (const auto& e : std::filesystem::directory_iterator(sounds, ec)) {
    const std::string ext = e.path().extension().string();
    if (ext == ".xm" || ext == ".XM" || ext == ".s3m" || ext == ".S3M") return e.path().string();
  }
  writeFile(scratch / "busy.mod", busyMod());
  return (scratch / "busy.mod").string();
}

void BM_MixOneSecond(benchmark::State& state) {
  headless::reset();
  const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "zorb-mix-bench";
  std::filesystem::create_directories(scratch);
  const std::string module = modulePath(scratch);
  // Thirty seconds at 22050 Hz, far longer than the one second mixed per pass, so the effects do
  // not run out while timed.
  std::vector<std::uint8_t> noise(22050 * 30);
  std::uint32_t seed = 7;
  for (std::uint8_t& b : noise) {
    seed = seed * 1103515245u + 12345u;
    b = static_cast<std::uint8_t>(64 + ((seed >> 16) & 127));
  }
  writeFile(scratch / "noise.snd", noise);

  soundkit::resetSettings();
  soundkit::openDevice();
  soundkit::startPlayback(0);
  soundkit::openChannels(74);
  soundkit::reserveEffectChannels(10);
  const soundkit::SampleHandle sample = soundkit::loadSampleFile((scratch / "noise.snd").c_str(), 1, 0);
  const soundkit::ModuleHandle mod = soundkit::loadModuleFile(module.c_str());
  const soundkit::PlayHandle play = soundkit::startModule(mod, 1);
  soundkit::setModuleVolume(play, 48);
  const int buffer = soundkit::deviceBufferFrames();
  std::vector<std::uint8_t> out(static_cast<std::size_t>(buffer) * 4);
  const int rate = soundkit::deviceRate();
  for (auto _ : state) {
    state.PauseTiming();
    for (int c = 0; c < 10; ++c) soundkit::startSample(sample, soundkit::AutoChannel, 0, 22050, 64, 0);
    state.ResumeTiming();
    // Only whole buffers are pulled, so a pass can run slightly over a second: at 44100 Hz with
    // 1024 frames it takes 44 buffers, or 45056 frames.
    for (int done = 0; done < rate; done += buffer) headless::renderAudio(out.data(), static_cast<int>(out.size()));
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bufferFrames"] = buffer;
  state.counters["moduleLoaded"] = mod != 0 ? 1 : 0;
  state.counters["effectChannelsBusy"] = soundkit::effectChannelSample(9) != 0 ? 10 : 0;
  state.SetLabel(std::filesystem::path(module).filename().string());
  soundkit::shutdown();
  std::filesystem::remove_all(scratch);
}

} // namespace

BENCHMARK(BM_MixOneSecond)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
