// The tile under a pixel coordinate, the rule every collision test uses.
#pragma once
#include "base/round_state.h"
#include <cstdint>

// Truncation toward zero; values beyond the 32-bit range (and NaN) saturate, since
// speeds are not capped and a plain cast would be undefined there.
inline std::int32_t truncToInt(float p) {
  if (!(p > -2147483648.0f)) return INT32_MIN;
  if (p >= 2147483648.0f) return INT32_MAX;
  return static_cast<std::int32_t>(p);
}

// Truncates toward zero, then divides by 8 toward zero.
inline std::int32_t tileOf(float p) { return truncToInt(p) / 8; }

// Code at (row, column); any place outside the 40x25 grid counts as solid (code 1),
// so that no speed can carry a UFO or a shot out of the map.
std::uint8_t tileCode(const TileMap& map, std::int32_t row, std::int32_t col);
bool solidAt(const TileMap& map, std::int32_t row, std::int32_t col);

// The border codes over row 0, row 24, column 0 and column 39 of a 40 x 25
// grid of tile codes (every level's outer ring, whatever its file says).
void writeBorder(std::uint8_t* tiles);
inline void writeBorder(TileMap& map) { writeBorder(map.tiles); }

// The code at the tile of pixel (px, py).
std::uint8_t tileAt(const RoundState& state, float px, float py);
