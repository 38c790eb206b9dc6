// Level sources (text maps in data/levels) and the level files made from them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

struct SourceTeleporter {
  std::uint8_t type; // 1 paired, 2 random
  std::uint8_t col, row;
};

struct LevelSource {
  std::string name;    // file name without ".LVL", upper case
  std::string creator; // up to 30 characters
  std::uint8_t tiles[25 * 40];
  std::vector<SourceTeleporter> teleporters; // in map order: row by row, left to right
};

// Parses one source text; `where` names it in errors. Throws std::runtime_error
// with the file and line of the first fault.
LevelSource parseLevelSource(const std::string& text, const std::string& where);

// A version-4 level file: the border codes over the outer ring, the
// teleporter list with its end byte, and the creator name.
std::vector<std::uint8_t> levelFileBytes(const LevelSource& source);

// Why the level cannot be shipped (no room for three UFOs, a UFO shut away,
// nowhere for boxes or teleports), or empty when it can.
std::string levelProblem(const std::vector<std::uint8_t>& fileBytes);

} // namespace datagen
