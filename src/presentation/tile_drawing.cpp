/*
 * Draws tiles, tile sprites and single pixels of the arena into the frame buffer. Callers always
 * give upright coordinates; the turn is applied only when a byte is written, by counting its
 * offset from the end of the frame. Whole tiles are copied row by row without clipping, while
 * sprites go through putArenaPixel, which clips each pixel. The teleporter and box functions take
 * the turn from the round state, the others from their caller.
 */
#include <cstring>

#include "assets/graphics.h"
#include "presentation/arena_drawing.h"

namespace {

constexpr int lastOffset = frameBytes - 1;

// Tile row r of graphic `src` to pixel row y from x, mirrored when turned:
// offset o goes to 63999 - o, so the 8 bytes land reversed.
void copyTileRow(FrameBuffer& fb, const std::uint8_t* src, int x, int y, bool turned) {
  const int o = y * frameWidth + x;
  if (!turned) {
    std::memcpy(&fb.pixels[o], src, 8);
    return;
  }
  // For x = 8, y = 0 the first byte goes to 63991 and the last to 63984.
  std::uint8_t* dst = &fb.pixels[lastOffset - o];
  for (int c = 0; c < 8; ++c) *(dst - c) = src[c];
}

} // namespace

void drawTile(FrameBuffer& fb, const TileSet& tiles, int col, int row, std::uint8_t code, bool turned) {
  // copyTileRow writes 8 bytes without looking at the frame's edges, so a tile off the map has to
  // be turned away here.
  if (col < 0 || col >= mapColumns || row < 0 || row >= mapRows) return;
  const std::uint8_t* src = &tiles.pixels[code * 64];
  for (int r = 0; r < 8; ++r) copyTileRow(fb, src + r * 8, 8 * col, 8 * row + r, turned);
}

void drawArenaTiles(FrameBuffer& fb, const TileSet& tiles, const RoundState& state, bool turned) {
  for (int row = 0; row < mapRows; ++row) {
    for (int col = 0; col < mapColumns; ++col)
      drawTile(fb, tiles, col, row, state.map.tiles[row * mapColumns + col], turned);
  }
}

void putArenaPixel(FrameBuffer& fb, int x, int y, std::uint8_t colour, bool turned) {
  if (x < 0 || x >= frameWidth || y < 0 || y >= frameHeight) return;
  const int o = y * frameWidth + x;
  fb.pixels[turned ? lastOffset - o : o] = colour;
}

void drawTileSprite(FrameBuffer& fb, const TileSet& tiles, int x, int y, std::uint8_t code, bool turned) {
  const std::uint8_t* src = &tiles.pixels[code * 64];
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      if (src[r * 8 + c] != 0) putArenaPixel(fb, x + c, y + r, src[r * 8 + c], turned);
    }
  }
}

void restoreArenaPixel(FrameBuffer& fb, const TileSet& tiles, const RoundState& state, int x, int y, bool turned) {
  // The test in putArenaPixel would come too late, since the tile map is read from x and y first.
  // Pixel (13, 18) lies in tile column 1, row 2, at byte 2 * 8 + 5 = 21 of its graphic.
  if (x < 0 || x >= frameWidth || y < 0 || y >= frameHeight) return;
  const std::uint8_t code = state.map.tiles[(y / 8) * mapColumns + x / 8];
  putArenaPixel(fb, x, y, tiles.pixels[code * 64 + (y % 8) * 8 + x % 8], turned);
}

namespace {

// Holds the count to 0..teleporterSlots, so the loops below stay inside the array whatever the
// state says.
int usedTeleporters(const RoundState& state) {
  if (state.teleporterCount < 0) return 0;
  return state.teleporterCount > teleporterSlots ? teleporterSlots : state.teleporterCount;
}

} // namespace

void redrawTeleporterTiles(FrameBuffer& fb, const TileSet& tiles, const RoundState& state) {
  const bool turned = isTurned(state);
  for (int i = 0; i < usedTeleporters(state); ++i) {
    const Teleporter& t = state.teleporters[i];
    // Needed although drawTile checks too: the tile code is read from the map before that call.
    if (t.col < 0 || t.col >= mapColumns || t.row < 0 || t.row >= mapRows) continue;
    drawTile(fb, tiles, t.col, t.row, state.map.tiles[t.row * mapColumns + t.col], turned);
  }
}

void drawTeleporters(FrameBuffer& fb, const TileSet& tiles, const RoundState& state) {
  const bool turned = isTurned(state);
  for (int i = 0; i < usedTeleporters(state); ++i) {
    const Teleporter& t = state.teleporters[i];
    // The same test as in redrawTeleporterTiles, so a teleporter is drawn only where its floor
    // tile can be put back.
    if (t.col < 0 || t.col >= mapColumns || t.row < 0 || t.row >= mapRows) continue;
    drawTileSprite(fb, tiles, 8 * t.col, 8 * t.row, static_cast<std::uint8_t>(95 + t.kind), turned);
  }
}

void drawBoxes(FrameBuffer& fb, const TileSet& tiles, const RoundState& state) {
  const bool turned = isTurned(state);
  // A negative count needs no clamp, as the loop then does not run. Slots of kind 0 are passed
  // over.
  const int n = state.boxCount > boxSlots ? boxSlots : state.boxCount;
  for (int i = 0; i < n; ++i) {
    const Box& b = state.boxes[i];
    if (b.kind == 0) continue;
    drawTileSprite(fb, tiles, 8 * b.col, 8 * b.row, b.kind == 1 ? 80 : 81, turned);
  }
}
