// The drawing tools on a level document: pencil, line, rectangles, flood fill,
// each mirrored by the symmetry mode; teleporters; the tiles a level may use.
#pragma once
#include <cstdint>

#include "editor/level_document.h"

enum class Tool : std::uint8_t { pencil, line, rectangle, filledRectangle, fill };
enum class Symmetry : std::uint8_t { none, leftRight, topBottom, both };
enum class TeleporterKind : std::uint8_t { paired, random };

// Inside the border ring: columns 1..38, rows 1..23.
bool isInnerTile(std::int32_t col, std::int32_t row);

// The cell and its mirror images under `symmetry`, without repeats (1, 2 or
// 4 of them): column c mirrors to 39 - c, row r to 24 - r.
struct MirroredCells {
  std::int32_t col[4], row[4];
  std::int32_t count;
};
MirroredCells mirroredCells(Symmetry symmetry, std::int32_t col, std::int32_t row);

// Draws `tile` with the tool from (col0, row0) to (col1, row1) and at their
// mirror images. Pencil and line: the straight line between the two (one tile
// when they are the same); rectangle: the outline of the box they span;
// filledRectangle: all of it; fill: the 4-connected region of tiles equal to
// the one at (col0, row0). The border ring never changes. A teleporter under a
// tile made solid goes with it. True when anything changed (then `changed`).
bool applyTool(LevelDocument& doc, Tool tool, Symmetry symmetry, std::uint8_t tile, std::int32_t col0,
               std::int32_t row0, std::int32_t col1, std::int32_t row1);

// The teleporter on the tile, or -1.
std::int32_t teleporterAt(const LevelDocument& doc, std::int32_t col, std::int32_t row);

enum class TeleporterPlacing : std::uint8_t {
  placed,  // a new one
  changed, // the tile's teleporter now has the other kind
  same,    // the tile already had one of this kind: nothing done
  full,    // a round holds no more (teleporterSlots)
  notFree, // on a solid tile or outside the border
};
// Puts a teleporter of `kind` on a free inner tile.
TeleporterPlacing placeTeleporter(LevelDocument& doc, TeleporterKind kind, std::int32_t col, std::int32_t row);
// Takes the tile's teleporter away (the later ones keep their order); false
// when there was none.
bool removeTeleporter(LevelDocument& doc, std::int32_t col, std::int32_t row);
// A short sentence for a placing that did nothing or was refused; null for placed/changed.
const char* teleporterPlacingMessage(TeleporterPlacing result);

// The tiles a level may use, as the palette offers them: floor, the walls and
// other solid pieces (1..63) and the decorations (128..152), in code order.
// Not the border codes, which the game writes over the ring itself, nor the
// codes 72..127 of box and teleporter pictures, which the box and teleport
// rules treat as open floor although UFOs bounce off them.
constexpr int maxPaletteTiles = 256;
struct TileChoices {
  std::uint8_t codes[maxPaletteTiles];
  std::int32_t count;
};
void paletteTiles(TileChoices& choices);
bool isPaletteTile(std::uint8_t code);
