// Tile and sprite drawing of the arena into the frame buffer given, mirrored while turned
// (byte 63999 - o instead of o).
#pragma once
#include "base/round_state.h"
#include "presentation/frame_buffer.h"
#include <cstdint>

struct TileSet;
struct UfoSprites;

// One 8x8 tile graphic, all 64 pixels, at tile (col, row).
void drawTile(FrameBuffer& fb, const TileSet& tiles, int col, int row, std::uint8_t code, bool turned);
// The whole tile map.
void drawArenaTiles(FrameBuffer& fb, const TileSet& tiles, const RoundState& state, bool turned);
// Tile graphic code with colour 0 transparent at pixel (x, y); clipped to the frame.
void drawTileSprite(FrameBuffer& fb, const TileSet& tiles, int x, int y, std::uint8_t code, bool turned);
// The floor tile under every teleporter, all 64 pixels.
void redrawTeleporterTiles(FrameBuffer& fb, const TileSet& tiles, const RoundState& state);
// Teleporter kind k with tile graphic 95 + k.
void drawTeleporters(FrameBuffer& fb, const TileSet& tiles, const RoundState& state);
// Kind 1 with tile graphic 80, kind 2 with 81.
void drawBoxes(FrameBuffer& fb, const TileSet& tiles, const RoundState& state);
// A pixel of the frame, not written outside 320x200.
void putArenaPixel(FrameBuffer& fb, int x, int y, std::uint8_t colour, bool turned);
// Restores pixel (x, y) from the tile map's graphics.
void restoreArenaPixel(FrameBuffer& fb, const TileSet& tiles, const RoundState& state, int x, int y, bool turned);

// The 5x5 tiles around each UFO's prevX, prevY.
void repairAroundUfos(FrameBuffer& fb, const TileSet& tiles, const RoundState& state);
// What the round's rules say about each UFO's picture: its look (0 plain,
// 1 carrying, 2 bomb on its way) and the pixel of its aim dot.
struct UfoLook {
  int sprite;
  std::int32_t aimX, aimY;
};

// Sprites (stealth draws randoms), the upright picker, aim dots.
void drawUfos(FrameBuffer& fb, const UfoSprites& sprites, const RoundState& state, const UfoLook looks[maxPlayers]);
