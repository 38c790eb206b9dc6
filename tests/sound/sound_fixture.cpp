/*
 * Gives the sound tests their working directory, a running kit, captured output and a module built
 * in memory. A test runs between SetUp and TearDown, calls bringUpKit if it needs sound, pulls
 * samples with renderStereo16 and measures them with peak.
 */
#include "sound_fixture.h"

#include "support/file_bytes.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/headless/headless.h"
#include "sound/sound_kit.h"

namespace soundtest {

void ScratchDir::SetUp() {
  headless::reset();
  scratch = std::make_unique<support::ScratchDir>("zorb-sound");
  dir = scratch->path();
}

void ScratchDir::TearDown() {
  // The kit stops while its working directory still exists; the directory goes last.
  soundkit::shutdown();
  scratch.reset();
}

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  support::writeFileBytes(path, bytes);
}

std::vector<std::uint8_t> readBytes(const std::string& path) { return support::readFileBytes(path); }

void bringUpKit() {
  // The reset makes the device open with default settings, and the effect channels are reserved
  // only once the 74 channels are there.
  soundkit::resetSettings();
  soundkit::openDevice();
  soundkit::startPlayback(0);
  soundkit::openChannels(74);
  soundkit::reserveEffectChannels(10);
}

std::vector<std::int16_t> renderStereo16(int frames) {
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2, 0);
  // A stereo frame of 16-bit samples takes 4 bytes. If the device renders nothing the result is
  // empty, and peak then gives 0, just as for silence.
  if (!headless::renderAudio(reinterpret_cast<std::uint8_t*>(out.data()), frames * 4)) out.clear();
  return out;
}

int peak(const std::vector<std::int16_t>& samples) {
  int p = 0;
  for (std::int16_t s : samples) p = std::max(p, std::abs(static_cast<int>(s)));
  // Widening to int first lets -32768 become 32768, which does not fit in 16 bits.
  return p;
}

std::vector<std::uint8_t> tinyMod(int orders) {
  std::vector<std::uint8_t> m(20, 0); // title
  // MOD files store words with the high byte first, so 32 is written as 00 20.
  auto word = [&m](int v) {
    m.push_back(static_cast<std::uint8_t>(v >> 8));
    m.push_back(static_cast<std::uint8_t>(v));
  };
  constexpr int sampleBytes = 64;
  for (int s = 0; s < 31; ++s) {
    m.insert(m.end(), 22, 0); // name
    const bool used = s == 0;
    word(used ? sampleBytes / 2 : 0); // length in words
    m.push_back(0);                   // finetune
    m.push_back(used ? 64 : 0);       // volume
    word(0);                          // loop start
    // The loop covers all 32 words of the sample, so a note keeps sounding after its 64 bytes have
    // played.
    word(used ? sampleBytes / 2 : 1); // loop length
  }
  m.push_back(static_cast<std::uint8_t>(orders));
  m.push_back(127);
  // The table always has 128 entries, so orders must lie between 1 and 128. For 3 it reads 0, 1, 2
  // and then zeros, and the highest number tells a loader how many patterns follow.
  for (int i = 0; i < 128; ++i) m.push_back(static_cast<std::uint8_t>(i < orders ? i : 0));
  for (char c : std::string("M.K.")) m.push_back(static_cast<std::uint8_t>(c));
  const int periods[4] = {428, 381, 339, 320};
  for (int p = 0; p < orders; ++p) {
    for (int row = 0; row < 64; ++row) {
      for (int ch = 0; ch < 4; ++ch) {
        std::uint8_t cell[4] = {0, 0, 0, 0};
        if (row == 0 && ch == 0) {
          // Period 428 is 0x1AC, stored as 01 and AC. The four periods repeat from the fifth
          // pattern on.
          const int period = periods[p % 4];
          cell[0] = static_cast<std::uint8_t>(period >> 8); // sample 1: high nibble 0
          cell[1] = static_cast<std::uint8_t>(period);
          cell[2] = 0x10; // sample 1 low nibble, no effect
        }
        if (row == 0 && ch == 1) {
          cell[2] = 0x0F; // set speed 1
          cell[3] = 0x01;
        }
        m.insert(m.end(), cell, cell + 4);
      }
    }
  }
  // As signed bytes 0x60 is +96 and 0xA0 is -96, which makes one even square wave.
  for (int i = 0; i < sampleBytes; ++i) m.push_back(static_cast<std::uint8_t>(i < sampleBytes / 2 ? 0x60 : 0xA0));
  return m;
}

} // namespace soundtest
