/*
 * Turns the bytes of a level file into a LevelData and that into the map and teleporters of a
 * round. loadLevel runs the whole path: readLevelBytes fetches the file, parseLevel decodes it and
 * applyLevel fills the round. Each failure before applyLevel leaves a cleared level, which is why
 * its result can be applied regardless.
 */
#include "levels/level_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/random.h"
#include "platform/files.h"

namespace {

constexpr int pairedType = 1;
constexpr int randomType = 2;
constexpr int firstVersionWithTeleporters = 2;
constexpr int firstVersionWithCreator = 3;
constexpr int firstListedVersion = 4;

void clearLevel(LevelData& level) { std::memset(&level, 0, sizeof level); }

// A teleporter must stand inside the border: on the ring its tile is overwritten
// by the border, and outside the grid it has no tile at all.
bool insideBorder(int col, int row) { return col >= 1 && col <= mapColumns - 2 && row >= 1 && row <= mapRows - 2; }

void addTeleporter(LevelData& level, int type, int col, int row) {
  if (type != pairedType && type != randomType) return;
  // Refused records return before the random draw. Drawing first would shift the numbers for all
  // later teleporters.
  if (level.teleporterCount >= teleporterSlots || !insideBorder(col, row)) return;
  Teleporter& t = level.teleporters[level.teleporterCount++];
  // Type 1 starts at kind 1 and type 2 at kind 5, so a draw with remainder 3 gives 4 or 8.
  // applyLevel recognises paired teleporters by kinds 1 to 4.
  t.kind = 4 * type - 3 + nextRandom() % 4;
  t.col = col;
  t.row = row;
}

// Records of three bytes; the list ends at a type byte 0, after a record whose
// last byte is 0, or at the end of the data (an incomplete record is dropped).
std::size_t readTeleporters(const std::uint8_t* bytes, std::size_t size, std::size_t pos, LevelData& level) {
  if (pos >= size) return pos;
  int type = bytes[pos++];
  while (type != 0) {
    // Returning the size tells readCreatorName that no data is left.
    if (size - pos < 2) return size;
    const int col = bytes[pos++];
    const int row = bytes[pos++];
    addTeleporter(level, type, col, row);
    // A row of 0 ends the list without a type byte 0, so the next byte already belongs to the
    // creator name. The record itself was refused by insideBorder.
    if (row == 0 || pos >= size) break;
    type = bytes[pos++];
  }
  return pos;
}

void readCreatorName(const std::uint8_t* bytes, std::size_t size, std::size_t pos, LevelData& level) {
  if (pos >= size) return;
  const std::size_t length = bytes[pos++];
  const std::size_t present = std::min(length, size - pos);
  // A stated length of 200 with 90 bytes left gives 90 present and 79 kept, leaving room for the
  // terminator.
  const std::size_t kept = std::min(present, static_cast<std::size_t>(creatorNameSize - 1));
  std::memcpy(level.creatorName, bytes + pos, kept);
  level.creatorName[kept] = '\0';
}

} // namespace

bool parseLevel(const std::uint8_t* bytes, std::size_t size, LevelData& level) {
  clearLevel(level);
  if (bytes == nullptr || size < levelMinimumSize) return false;
  level.version = bytes[0];
  std::memcpy(level.tiles, bytes + 1, levelTileCount);
  std::size_t pos = levelMinimumSize;
  // The name has no fixed place: it starts where the teleporter list ended, so the list must be
  // read first.
  if (level.version >= firstVersionWithTeleporters) pos = readTeleporters(bytes, size, pos, level);
  if (level.version >= firstVersionWithCreator) readCreatorName(bytes, size, pos, level);
  return true;
}

bool readLevelBytes(const LevelList& list, std::int32_t index, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  if (index < 0 || index >= list.count) return false;
  const LevelEntry& entry = list.entries[index];
  // The length is bounded because the name may fill its field without a terminator.
  const std::size_t nameLength = strnlen(entry.fileName, levelFileNameSize);
  const std::string path = "LEVELS\\" + std::string(entry.fileName, nameLength);
  platform::FileError error;
  // A longer file is cut: everything a level holds lies in its first bytes.
  return platform::readWholeFile(path.c_str(), maxLevelFileBytes, platform::OverLimit::cut, bytes, error);
}

const char* levelBytesProblem(const std::uint8_t* bytes, std::size_t size) {
  // The size is checked first, so bytes[0] is not read from an empty buffer.
  if (size < levelMinimumSize) return "too short for the tile grid";
  if (size > maxLevelFileBytes) return "longer than any level file";
  if (bytes[0] < firstListedVersion) return "level version below 4";
  return nullptr;
}

bool readLevelFile(const LevelList& list, std::int32_t index, LevelData& level) {
  // Needed for the early return below, where parseLevel does not get to clear the level.
  clearLevel(level);
  std::vector<std::uint8_t> bytes;
  if (!readLevelBytes(list, index, bytes)) return false;
  return parseLevel(bytes.data(), bytes.size(), level);
}

void applyLevel(const LevelData& level, RoundState& state) {
  std::memcpy(state.map.tiles, level.tiles, levelTileCount);
  // Must follow the copy, which would otherwise overwrite the border with the file's outer tiles.
  writeBorder(state.map);
  const std::int32_t count = std::clamp(level.teleporterCount, 0, teleporterSlots);
  std::int32_t paired = 0;
  for (std::int32_t i = 0; i < teleporterSlots; ++i) {
    // Slots past the count are zeroed, so no teleporter of an earlier round remains.
    state.teleporters[i] = i < count ? level.teleporters[i] : Teleporter{0, 0, 0};
    if (i < count && state.teleporters[i].kind >= 1 && state.teleporters[i].kind <= 4) ++paired;
  }
  state.teleporterCount = count;
  state.pairedCount = paired;
}

bool loadLevel(const LevelList& list, std::int32_t index, RoundState& state) {
  LevelData level;
  const bool ok = readLevelFile(list, index, level);
  // Applied on failure too, so the round never keeps the previous map.
  applyLevel(level, state);
  return ok;
}
