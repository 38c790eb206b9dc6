#include "editor/canvas_view.h"

#include <cstdio>
#include <cstring>

#include "assets/graphics.h"
#include "base/tiles.h"
#include "editor/editor_look.h"
#include "presentation/arena_drawing.h"
#include "presentation/pictures.h"
#include "presentation/text.h"

namespace {

constexpr int tilePixels = 8;
constexpr int teleporterGraphic = 95; // kind k shows graphic 95 + k, as in a round
constexpr int framesPerTurn = 8;      // teleporters show their next frame this often

const char* const toolNames[] = {"Pencil", "Line", "Box", "Filled box", "Fill"};
const char* const symmetryNames[] = {"", "Mirror L-R", "Mirror T-B", "Mirror both"};

void drawTiles(FrameBuffer& fb, const LevelDocument& shown) {
  // The ring as a round shows it: the game writes the border codes over it.
  std::uint8_t tiles[levelTileCount];
  std::memcpy(tiles, shown.tiles, sizeof tiles);
  writeBorder(tiles);
  const TileSet& set = pictures().graphics.tiles;
  for (int r = 0; r < mapRows; ++r)
    for (int c = 0; c < mapColumns; ++c) drawTile(fb, set, c, r, tiles[r * mapColumns + c], false);
}

void drawTeleporterMarks(FrameBuffer& fb, const LevelDocument& shown, std::uint32_t frame) {
  const int turn = static_cast<int>((frame / framesPerTurn) % 4);
  for (int i = 0; i < shown.teleporterCount; ++i) {
    const Teleporter& t = shown.teleporters[i];
    const int first = t.kind <= 4 ? 1 : 5;
    drawTileSprite(fb, pictures().graphics.tiles, t.col * tilePixels, t.row * tilePixels,
                   static_cast<std::uint8_t>(teleporterGraphic + first + turn), false);
  }
}

void put(FrameBuffer& fb, int x, int y, std::uint8_t colour) {
  if (x >= 0 && x < frameWidth && y >= 0 && y < frameHeight) fb.pixels[y * frameWidth + x] = colour;
}

void dot(FrameBuffer& fb, std::int32_t col, std::int32_t row, std::uint8_t colour) {
  fillBox(fb, col * tilePixels + 3, row * tilePixels + 3, col * tilePixels + 4, row * tilePixels + 4, colour);
}

void drawGrid(FrameBuffer& fb) {
  const std::uint8_t colour = markColours().grid;
  for (int y = tilePixels; y < frameHeight - tilePixels; ++y)
    for (int x = tilePixels; x < frameWidth - tilePixels; ++x)
      if ((x % tilePixels == 0 || y % tilePixels == 0) && (x + y) % 2 == 0) put(fb, x, y, colour);
}

bool isSpot(const TileSpot* spots, std::int32_t count, std::int32_t col, std::int32_t row) {
  for (std::int32_t i = 0; i < count; ++i)
    if (spots[i].col == col && spots[i].row == row) return true;
  return false;
}

void drawTargets(FrameBuffer& fb, const LevelCheck& check) {
  for (std::int32_t i = 0; i < check.teleportTargets.count; ++i)
    dot(fb, check.teleportTargets.spots[i].col, check.teleportTargets.spots[i].row, markColours().target);
}

// A UFO of each player on its start tile, as a three-player round (or, where
// the third has no room, a two-player one) puts them.
void drawStartUfos(FrameBuffer& fb, const LevelCheck& check) {
  const StartTiles& tiles = check.roomForThree ? check.three : check.two;
  const UfoSprites& sprites = pictures().graphics.ufos;
  for (int p = 0; p < maxPlayers; ++p) {
    const StartTile& start = tiles.players[p];
    if (!start.found) continue;
    const int x0 = start.col * tilePixels + 4 - 8, y0 = start.row * tilePixels + 4 - 4;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) {
        const std::uint8_t c = sprites.pixels[p][y * 16 + x];
        if (c != 0) put(fb, x0 + x, y0 + y, c);
      }
  }
}

// Shut-off free tiles hatched, box spots and teleport targets dotted, the UFOs at their starts.
void drawCheckOverlay(FrameBuffer& fb, const LevelCheck& check, const LevelDocument& shown) {
  const MarkColours& m = markColours();
  for (int r = 1; r < mapRows - 1; ++r)
    for (int c = 1; c < mapColumns - 1; ++c) {
      const std::uint8_t code = shown.tiles[r * mapColumns + c];
      const bool free = code == 0 || code >= 128;
      if (free && check.reach.cells[r * mapColumns + c] != reachReached) {
        for (int y = 0; y < tilePixels; ++y)
          for (int x = 0; x < tilePixels; ++x)
            if ((x + y) % 4 == 0) put(fb, c * tilePixels + x, r * tilePixels + y, m.shutOff);
      }
    }
  for (std::int32_t i = 0; i < check.boxSpots.count; ++i) {
    const TileSpot s = check.boxSpots.spots[i];
    const bool target = isSpot(check.teleportTargets.spots, check.teleportTargets.count, s.col, s.row);
    dot(fb, s.col, s.row, target ? m.target : m.boxSpot);
  }
  drawStartUfos(fb, check);
}

void drawCursor(FrameBuffer& fb, const Editor& editor) {
  std::int32_t col = 0, row = 0;
  if (!canvasTileAt(editor.pointer.x, editor.pointer.y, col, row)) return;
  const MirroredCells cells = mirroredCells(editor.symmetry, col, row);
  for (std::int32_t i = 0; i < cells.count; ++i) {
    const int x = cells.col[i] * tilePixels, y = cells.row[i] * tilePixels;
    frameBox(fb, x, y, x + tilePixels - 1, y + tilePixels - 1, i == 0 ? markColours().cursor : markColours().mirror);
  }
}

// The top edge: the level's name, the tool, the tile in hand, the symmetry,
// the pointer's tile; or a message while one is shown.
void drawStatus(FrameBuffer& fb, const Editor& editor) {
  if (editor.messageFrames > 0) {
    char shown[100];
    fitText(editor.message, frameWidth - 8, shown, sizeof shown);
    drawOption(fb, 4, 1, shown, true);
    return;
  }
  char title[32];
  documentTitle(editor, title, sizeof title);
  int x = 4 + drawLabel(fb, 4, 1, title) + 8;
  if (editor.teleporterTool) {
    x += drawLabel(fb, x, 1, editor.teleporterKind == TeleporterKind::paired ? "Paired teleporter" : "Random teleporter");
    char count[24];
    std::snprintf(count, sizeof count, "%d/%d", editor.doc.teleporterCount, teleporterSlots);
    x += 6 + drawLabel(fb, x + 6, 1, count);
  } else {
    x += drawLabel(fb, x, 1, toolNames[static_cast<int>(editor.tool)]) + 3;
    drawTileAt(fb, x, 0, editor.tile);
    frameBox(fb, x - 1, 0, x + 8, 7, plainOutline);
    x += 10;
  }
  if (editor.symmetry != Symmetry::none) drawLabel(fb, x + 6, 1, symmetryNames[static_cast<int>(editor.symmetry)]);
  std::int32_t col = 0, row = 0;
  if (canvasTileAt(editor.pointer.x, editor.pointer.y, col, row)) {
    char where[16];
    std::snprintf(where, sizeof where, "%d,%d", col, row);
    drawLabel(fb, frameWidth - 4 - textWidth(where), 1, where);
  }
}

void drawSummary(FrameBuffer& fb, Editor& editor) {
  char summary[100];
  checkSummary(currentCheck(editor), summary, sizeof summary);
  drawLabel(fb, 4, 193, summary);
  const char* hint = editor.panelOpen ? "Tab: hide tools  F1: help" : "Tab: tools  F1: help";
  drawLabel(fb, frameWidth - 4 - textWidth(hint), 193, hint);
}

} // namespace

bool canvasTileAt(int x, int y, std::int32_t& col, std::int32_t& row) {
  if (x < 0 || x >= frameWidth || y < 0 || y >= frameHeight) return false;
  col = x / tilePixels;
  row = y / tilePixels;
  return true;
}

void checkSummary(const LevelCheck& check, char* out, int outBytes) {
  const char* room = check.roomForThree ? "Room for 3 UFOs"
                     : check.roomForTwo ? "Room for 2 UFOs only"
                                        : "No room for 2 UFOs";
  if (check.unreachableFree > 0)
    std::snprintf(out, static_cast<std::size_t>(outBytes), "%s, %d tiles shut off", room, check.unreachableFree);
  else
    std::snprintf(out, static_cast<std::size_t>(outBytes), "%s, all reachable", room);
}

void drawCanvas(FrameBuffer& fb, Editor& editor, const LevelDocument& shown, std::uint32_t frame,
                bool pointerOnCanvas) {
  drawTiles(fb, shown);
  drawTeleporterMarks(fb, shown, frame);
  if (editor.overlay) {
    drawCheckOverlay(fb, currentCheck(editor), shown);
  } else if (editor.teleporterTool && editor.teleporterKind == TeleporterKind::random) {
    drawTargets(fb, currentCheck(editor));
  }
  if (editor.grid) drawGrid(fb);
  if (pointerOnCanvas) drawCursor(fb, editor);
  drawStatus(fb, editor);
  drawSummary(fb, editor);
}
