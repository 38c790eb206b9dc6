// Shared helpers of the audio generator tests: a scratch game directory that
// is removed afterwards, and whole-file reads.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/scratch_dir.h"

namespace audio_test {

inline std::vector<uint8_t> readAll(const std::filesystem::path& path) { return support::readFileBytes(path); }

// Not entered: the generator is given the folder's path.
struct ScratchDir {
  support::ScratchDir scratch;
  std::filesystem::path path;
  explicit ScratchDir(const std::string& tag) : scratch("zorb_audio_" + tag, false), path(scratch.path()) {}
};

} // namespace audio_test
