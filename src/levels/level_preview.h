// The menu's preview of a level: a one-pixel-per-tile miniature and the creator name.
#pragma once
#include <cstdint>

#include "levels/level_file.h"

struct LevelPreview {
  std::uint8_t miniature[levelTileCount]; // palette indices, row-major, border ring as stored
  char creatorName[creatorNameSize];
};

// Palette index that stands for a tile code in the miniature.
std::uint8_t previewColour(std::uint8_t tileCode);

void buildPreview(const LevelData& level, LevelPreview& preview);

// Loads level `index` for the menu (drawing a random number per teleporter, as
// a round's load does). On failure the miniature is black, the name empty, and
// false is returned.
bool loadLevel(const LevelList& list, std::int32_t index, LevelPreview& preview);
