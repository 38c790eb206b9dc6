#include "base/tiles.h"

std::uint8_t tileCode(const TileMap& map, std::int32_t row, std::int32_t col) {
  if (row < 0 || row >= mapRows || col < 0 || col >= mapColumns) return 1;
  return map.tiles[row * mapColumns + col];
}

bool solidAt(const TileMap& map, std::int32_t row, std::int32_t col) { return isSolid(tileCode(map, row, col)); }

std::uint8_t tileAt(const RoundState& state, float px, float py) {
  return tileCode(state.map, tileOf(py), tileOf(px));
}
