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

// A level file back as a source text that parseLevelSource reads and
// levelFileBytes turns into the same file (the ring as the game draws it, the
// teleporters in map order), so an edited level can join the shipped ones.
// `name` is the level's name (the file name without ".LVL"). Throws
// std::runtime_error saying why when the file has no such text: too short,
// no creator or one longer than 30 characters, a teleporter on a solid tile
// or two on one tile, or more kinds of tile than the legend has characters.
// `reordered`, when given, tells whether the file listed its teleporters in
// another order than the map's.
std::string levelSourceText(const std::vector<std::uint8_t>& fileBytes, const std::string& name,
                            bool* reordered = nullptr);

// `datagen --to-text`: the level file at `path` as a source text, named after
// the file, into `out` (standard output when null). Returns the exit status;
// a file reordering its teleporters is said on standard error.
int levelToText(const char* path, const char* out);

// Why the level cannot be shipped (no room for three UFOs, a UFO shut away,
// nowhere for boxes or teleports), or empty when it can.
std::string levelProblem(const std::vector<std::uint8_t>& fileBytes);

} // namespace datagen
