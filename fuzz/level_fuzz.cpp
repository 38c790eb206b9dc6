// The level reader and everything a round does with what it read: border,
// start tiles and the reachable area, and the menu's miniature.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/random.h"
#include "levels/level_file.h"
#include "levels/level_preview.h"
#include "levels/reachability.h"
#include "levels/start_tiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static RoundState state;
  static LevelData level;
  static LevelPreview preview;
  setRandomSeed(1);
  parseLevel(data, size, level);
  buildPreview(level, preview);
  std::memset(&state, 0, sizeof state);
  applyLevel(level, state);
  buildReachLists(state);
  StartTiles tiles;
  findStartTiles(state, 3, tiles);
  if (std::strlen(level.creatorName) >= static_cast<std::size_t>(creatorNameSize)) __builtin_trap();
  return 0;
}
