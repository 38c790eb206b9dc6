// The graphics archive "DATA\GRAFFAS.VKR" and the palette file "DATA\PALETTES.DAT".
#pragma once
#include "base/frame_buffer.h"
#include <cstdint>

constexpr int tileCount = 256;
constexpr int ufoSpriteCount = 9;
constexpr int listArrowCount = 4;

// Tile t, row r, column c at byte t*64 + r*8 + c.
struct TileSet {
  std::uint8_t pixels[tileCount * 64];
};
// Sprite i (16x8): player i mod 3, look i div 3 (plain, carrying, bomb on its way).
struct UfoSprites {
  std::uint8_t pixels[ufoSpriteCount][128];
};
// 12x11 images: up inactive, up active, down inactive, down active.
struct ListArrows {
  std::uint8_t pixels[listArrowCount][132];
};
// Entries 12 (end of match) and 13 (scoring table).
struct TableScreens {
  FrameBuffer endOfMatch;
  FrameBuffer scoringTable;
};

// The graphics as loaded at start-up.
struct Graphics {
  TileSet tiles;
  UfoSprites ufos;
  ListArrows arrows;
  TableScreens tables;
  Palette loadingPalette; // palette file palette 0
  Palette matchPalette;   // palette 1, the end-of-match screen
  Palette tablePalette;   // palette 2, the scoring table
};

// Each throws DataFileError naming the file when it is missing or damaged.
// The loading screen's picture (entry 10) into `picture`, and palette 0 of the
// palette file into graphics.loadingPalette.
void readLoadingScreen(Graphics& graphics, FrameBuffer& picture);
// Tiles, sprites, arrows, then loadTableScreens.
void loadTileGraphics(Graphics& graphics);
// The two table screens and palettes 1 and 2.
void loadTableScreens(Graphics& graphics);
// The menu's picture (entry 11) and the archive palette.
void readMenuScreen(FrameBuffer& picture, Palette& palette);
