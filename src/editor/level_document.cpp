/*
 * Converts between the bytes of a level file and the LevelDocument the editor works on. Opening
 * parses into a temporary LevelData and copies over the tiles, teleporters and creator; encoding
 * writes the same parts back in file order. In both directions a teleporter is reduced to its
 * group, paired or random, and sameLevel compares by group too, so a level that is opened and
 * encoded again stays the same level.
 */
#include "editor/level_document.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "base/random.h"
#include "base/tiles.h"

namespace {

constexpr std::uint8_t savedVersion = 4; // the lowest version the game lists
constexpr std::uint8_t pairedType = 1;
constexpr std::uint8_t randomType = 2;

// Copies at most creatorNameSize - 1 characters into a zeroed field, so the name is terminated
// even when cut; null gives an empty name.
void setCreator(LevelDocument& doc, const char* creator) {
  const std::size_t length = creator == nullptr ? 0 : strnlen(creator, creatorNameSize - 1);
  std::memset(doc.creatorName, 0, sizeof doc.creatorName);
  if (length > 0) std::memcpy(doc.creatorName, creator, length);
}

bool isPaired(const Teleporter& t) { return t.kind >= 1 && t.kind <= 4; }

} // namespace

void newLevelDocument(LevelDocument& doc, const char* creator) {
  std::memset(&doc, 0, sizeof doc);
  writeBorder(doc.tiles);
  setCreator(doc, creator);
}

bool openLevelDocument(const std::uint8_t* bytes, std::size_t size, LevelDocument& doc) {
  // The reader draws a number per teleporter for its first animation frame;
  // the editor keeps only the group, so the game's sequence is put back.
  const std::uint32_t seed = randomSeed();
  auto level = std::make_unique<LevelData>();
  const bool ok = parseLevel(bytes, size, *level);
  // Put back before `ok` is looked at, so a failed read leaves the random sequence untouched as
  // well.
  setRandomSeed(seed);
  // Resetting before the test is what gives the caller an empty level on failure; on success it
  // clears the file name and both flags.
  newLevelDocument(doc, nullptr);
  if (!ok) return false;
  std::memcpy(doc.tiles, level->tiles, sizeof doc.tiles);
  doc.teleporterCount = std::clamp(level->teleporterCount, 0, teleporterSlots);
  for (std::int32_t i = 0; i < doc.teleporterCount; ++i) {
    const Teleporter& t = level->teleporters[i];
    // A paired kind 3 is stored as 1 and a random kind 6 as 5, which drops the drawn animation
    // frame.
    doc.teleporters[i] = Teleporter{isPaired(t) ? documentPairedKind : documentRandomKind, t.col, t.row};
  }
  setCreator(doc, level->creatorName);
  return true;
}

void encodeLevelDocument(const LevelDocument& doc, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  bytes.push_back(savedVersion);
  bytes.insert(bytes.end(), doc.tiles, doc.tiles + levelTileCount);
  const std::int32_t count = std::clamp(doc.teleporterCount, 0, teleporterSlots);
  for (std::int32_t i = 0; i < count; ++i) {
    const Teleporter& t = doc.teleporters[i];
    bytes.push_back(isPaired(t) ? pairedType : randomType);
    bytes.push_back(static_cast<std::uint8_t>(t.col));
    bytes.push_back(static_cast<std::uint8_t>(t.row));
  }
  // Record types are 1 or 2, so a 0 where a type would stand marks the end of the list.
  bytes.push_back(0);
  // At most 79, so it fits the one length byte. Two teleporters and a five-letter name make 1 +
  // 1000 + 2 * 3 + 1 + 1 + 5 = 1014 bytes.
  const std::size_t length = strnlen(doc.creatorName, creatorNameSize - 1);
  bytes.push_back(static_cast<std::uint8_t>(length));
  bytes.insert(bytes.end(), doc.creatorName, doc.creatorName + length);
}

// Teleporters are compared slot by slot, so the same ones in another order count as a different
// level.
bool sameLevel(const LevelDocument& a, const LevelDocument& b) {
  if (std::memcmp(a.tiles, b.tiles, sizeof a.tiles) != 0) return false;
  if (a.teleporterCount != b.teleporterCount) return false;
  for (std::int32_t i = 0; i < std::clamp(a.teleporterCount, 0, teleporterSlots); ++i) {
    const Teleporter &s = a.teleporters[i], &t = b.teleporters[i];
    if (isPaired(s) != isPaired(t) || s.col != t.col || s.row != t.row) return false;
  }
  return strncmp(a.creatorName, b.creatorName, creatorNameSize) == 0;
}
