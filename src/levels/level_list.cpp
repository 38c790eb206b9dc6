#include "levels/level_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "levels/level_name.h"
#include "platform/common/ascii.h"
#include "platform/files.h"

namespace {

constexpr std::size_t extensionLength = 4; // ".LVL"
constexpr std::size_t gridBytes = 1001;    // version byte and 1000 tile codes
constexpr int firstListedVersion = 4;

// The level's name is its file name without the extension; levels sort by it,
// and equal folded names fall back to the exact spelling so the order is total.
bool nameLess(const std::string& a, const std::string& b) {
  const std::size_t lengthA = a.size() - extensionLength;
  const std::size_t lengthB = b.size() - extensionLength;
  const std::size_t common = std::min(lengthA, lengthB);
  for (std::size_t i = 0; i < common; ++i) {
    const char ca = lowerAscii(a[i]);
    const char cb = lowerAscii(b[i]);
    if (ca != cb) return static_cast<unsigned char>(ca) < static_cast<unsigned char>(cb);
  }
  if (lengthA != lengthB) return lengthA < lengthB;
  return a < b;
}

bool entryLess(const LevelEntry& a, const LevelEntry& b) {
  return nameLess(std::string(a.fileName), std::string(b.fileName));
}

// Version byte at least 4 (the end of the file reads as 255) and the whole tile
// grid present: an empty or cut-off file could not be played, so it is not offered.
bool passesListingTest(const char* fileName) {
  const std::string path = std::string("LEVELS\\") + fileName;
  platform::FileError error;
  std::FILE* file = platform::openFileForReading(path.c_str(), error);
  std::uint8_t head[gridBytes];
  std::size_t got = 0;
  if (file != nullptr) {
    got = platform::readFromFile(file, head, gridBytes, error);
    std::fclose(file);
  }
  if (error.number != 0 || error.type != 0) {
    if (!platform::isMissing(error)) platform::warnAboutFile(path.c_str(), error, "the level is not listed");
    return false;
  }
  const int version = got > 0 ? head[0] : 255;
  return version >= firstListedVersion && got == gridBytes;
}

} // namespace

bool addLevelFile(LevelList& list, const char* fileName) {
  if (list.count < 0 || list.count >= maxLevels) return false;
  const std::size_t length = std::strlen(fileName);
  if (length < extensionLength || length >= static_cast<std::size_t>(levelFileNameSize)) return false;
  if (fileName[0] == '.') return false; // hidden, as the host marks it
  if (!passesListingTest(fileName)) return false;

  LevelEntry& entry = list.entries[list.count];
  std::memset(&entry, 0, sizeof entry);
  std::memcpy(entry.fileName, fileName, length);
  // The menu's column holds eight characters; longer names are shown cut, and
  // every name still loads by its real file name.
  shownLevelName(fileName, length - extensionLength, entry.name, levelNameSize - 1);
  entry.selected = false;
  ++list.count;
  return true;
}

void sortLevelList(LevelList& list) { std::stable_sort(list.entries, list.entries + list.count, entryLess); }

void buildLevelList(LevelList& list) {
  list.count = 0;
  std::vector<std::string> names = platform::findFiles("LEVELS\\*.LVL");
  // Sorting before the 500 are taken keeps the same 500 whatever the directory order.
  names.erase(
      std::remove_if(names.begin(), names.end(), [](const std::string& n) { return n.size() < extensionLength; }),
      names.end());
  std::sort(names.begin(), names.end(), nameLess);
  for (const std::string& name : names) {
    if (list.count >= maxLevels) break;
    addLevelFile(list, name.c_str());
  }
  sortLevelList(list);
}
