// Shared pieces of the sound tests: a scratch working directory, file writing,
// rendering through the headless device and a tiny generated MOD.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace soundtest {

// Runs each test in a fresh empty directory (the kit opens files by relative name).
class ScratchDir : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  std::filesystem::path dir;

private:
  std::unique_ptr<support::ScratchDir> scratch;
};

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> readBytes(const std::string& path);

// Brings the kit up as the game does (reset, open, 74 channels, 10 effect channels).
void bringUpKit();

// Pulls `frames` frames of 16-bit stereo from the headless device (the kit must
// have opened it with that format).
std::vector<std::int16_t> renderStereo16(int frames);
int peak(const std::vector<std::int16_t>& samples);

// A 4-channel ProTracker module: one looped square-wave instrument, `orders`
// patterns each sounding a note on row 0, played at speed 1 (64 rows = 1.28 s).
std::vector<std::uint8_t> tinyMod(int orders);

} // namespace soundtest
