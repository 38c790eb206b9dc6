// Small builders for level files and tile maps, and a scratch game directory.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/round_state.h"
#include "support/file_bytes.h"
#include "support/scratch_dir.h"

namespace levels_test {

#ifdef ZORB_GAME_DIR
// Runs each test in the generated game directory, whose LEVELS holds the
// shipped levels; skipped when they were not generated.
class InShippedGameDir : public ::testing::Test {
protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    if (!std::filesystem::is_directory(std::filesystem::path(ZORB_GAME_DIR) / "LEVELS"))
      GTEST_SKIP() << "no LEVELS in " << ZORB_GAME_DIR;
    std::filesystem::current_path(ZORB_GAME_DIR);
  }
  void TearDown() override { std::filesystem::current_path(previous_); }
  std::filesystem::path previous_;
};
#endif

// Bytes of a level file: version, 1000 tiles, then whatever is appended.
struct LevelBytes {
  std::vector<std::uint8_t> bytes;

  explicit LevelBytes(std::uint8_t version = 4, std::uint8_t fill = 0) : bytes(1001, fill) { bytes[0] = version; }
  LevelBytes& tile(int col, int row, std::uint8_t code) {
    bytes[1 + row * 40 + col] = code;
    return *this;
  }
  LevelBytes& record(std::uint8_t type, std::uint8_t col, std::uint8_t row) {
    for (std::uint8_t b : {type, col, row}) bytes.push_back(b);
    return *this;
  }
  LevelBytes& byte(std::uint8_t b) {
    bytes.push_back(b);
    return *this;
  }
  LevelBytes& name(const std::string& creator) {
    bytes.push_back(static_cast<std::uint8_t>(creator.size()));
    for (char c : creator) bytes.push_back(static_cast<std::uint8_t>(c));
    return *this;
  }
};

// A state whose map is all wall (code 1) unless carved; no teleporters.
inline std::unique_ptr<RoundState> makeState() {
  auto state = std::make_unique<RoundState>();
  std::memset(state.get(), 0, sizeof *state);
  std::memset(state->map.tiles, 1, sizeof state->map.tiles);
  return state;
}

inline void fill(TileMap& map, int col0, int row0, int col1, int row1, std::uint8_t code) {
  for (int r = row0; r <= row1; ++r)
    for (int c = col0; c <= col1; ++c) map.tiles[r * 40 + c] = code;
}

inline void addTeleporter(RoundState& state, int kind, int col, int row) {
  state.teleporters[state.teleporterCount++] = Teleporter{kind, col, row};
  if (kind <= 4) ++state.pairedCount;
}

// Creates a fresh directory with an empty LEVELS folder and makes it current
// for the test; the previous directory comes back afterwards.
class GameDirTest : public support::ScratchDirTest {
protected:
  void SetUp() override {
    support::ScratchDirTest::SetUp();
    std::filesystem::create_directories(dir_ / "LEVELS");
  }
  void writeLevel(const std::string& fileName, const std::vector<std::uint8_t>& bytes) {
    support::writeFileBytes(dir_ / "LEVELS" / fileName, bytes);
  }
};

} // namespace levels_test
