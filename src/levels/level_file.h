// Reading level files: 1000 tile codes, a teleporter list and a creator name.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/round_state.h"
#include "base/tiles.h"
#include "levels/level_list.h"

constexpr int levelTileCount = mapRows * mapColumns;
constexpr std::size_t levelMinimumSize = 1 + levelTileCount; // version byte and the tile grid
constexpr int creatorNameSize = 80;                          // 79 characters and the terminator

// A level as read from its file, before it goes into a round or a preview.
struct LevelData {
  std::uint8_t version;
  std::uint8_t tiles[levelTileCount];
  Teleporter teleporters[teleporterSlots];
  std::int32_t teleporterCount;
  char creatorName[creatorNameSize]; // empty when the level has none
};

// Reads a level from a byte buffer. Draws one random number per teleporter
// kept, in file order. Returns false (and leaves an empty level: floor tiles, no
// teleporters, no name) when the buffer is shorter than the version byte and
// the tile grid. Teleporters beyond 50, or whose tile is outside the grid or
// on its outer ring, are skipped like unknown records; a creator name longer
// than 79 characters is cut to 79.
bool parseLevel(const std::uint8_t* bytes, std::size_t size, LevelData& level);

// The longest level file read; a longer one reads as if it ended there.
constexpr std::size_t maxLevelFileBytes = 1u << 20;

// The bytes of "LEVELS\" + the entry's file name, as a round reads them (cut
// at maxLevelFileBytes); false when it cannot be opened or read.
bool readLevelBytes(const LevelList& list, std::int32_t index, std::vector<std::uint8_t>& bytes);

// Why level bytes from elsewhere (a replay) would not be listed: too short for
// the tile grid, a version byte below 4, or longer than maxLevelFileBytes.
// Null when they pass.
const char* levelBytesProblem(const std::uint8_t* bytes, std::size_t size);

// Reads "LEVELS\" + the entry's file name; false when it cannot be opened or is too short.
bool readLevelFile(const LevelList& list, std::int32_t index, LevelData& level);

// Copies the tiles, writes the border codes over the outer ring and fills the
// teleporters with teleporterCount and pairedCount.
void applyLevel(const LevelData& level, RoundState& state);

// Loads level `index` of the list for a round. On failure the round gets an
// empty arena inside the border and false is returned.
bool loadLevel(const LevelList& list, std::int32_t index, RoundState& state);
