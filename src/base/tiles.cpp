#include "base/tiles.h"

std::uint8_t tileCode(const TileMap& map, std::int32_t row, std::int32_t col) {
  if (row < 0 || row >= mapRows || col < 0 || col >= mapColumns) return 1;
  return map.tiles[row * mapColumns + col];
}

bool solidAt(const TileMap& map, std::int32_t row, std::int32_t col) { return isSolid(tileCode(map, row, col)); }

std::uint8_t tileAt(const RoundState& state, float px, float py) { return tileCode(state.map, tileOf(py), tileOf(px)); }

void writeBorder(std::uint8_t* tiles) {
  constexpr int last = mapColumns - 1;
  constexpr int bottom = mapRows - 1;
  for (int c = 1; c < last; ++c) {
    tiles[c] = 66;
    tiles[bottom * mapColumns + c] = 64;
  }
  for (int r = 1; r < bottom; ++r) {
    tiles[r * mapColumns] = 65;
    tiles[r * mapColumns + last] = 67;
  }
  tiles[0] = 69;
  tiles[last] = 70;
  tiles[bottom * mapColumns] = 68;
  tiles[bottom * mapColumns + last] = 71;
}
