// The level editor's reading of level bytes: whatever opens must save and
// open again to the same level and the same bytes, and the check must run on it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/random.h"
#include "editor/level_check.h"
#include "editor/level_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static LevelDocument doc, again;
  static LevelCheck check;
  setRandomSeed(1);
  if (!openLevelDocument(data, size, doc)) return 0;
  if (randomSeed() != 1) __builtin_trap();
  std::vector<std::uint8_t> bytes, twice;
  encodeLevelDocument(doc, bytes);
  if (!openLevelDocument(bytes.data(), bytes.size(), again) || !sameLevel(doc, again)) __builtin_trap();
  encodeLevelDocument(again, twice);
  if (bytes != twice) __builtin_trap();
  checkLevel(doc, check);
  return 0;
}
