/*
 * Changes the tiles and teleporters of a level document. applyTool limits the end points and hands
 * them to a line, rectangle or fill routine; each of these ends in paint, the one place here that
 * writes a tile, which guards the border ring and drops a teleporter that a solid tile would bury.
 * Lines and rectangles mirror each cell as they go, while a fill mirrors its seed and collects the
 * regions before painting. Results travel back as a flag saying whether a tile really changed, and
 * that flag decides whether the document is marked as changed.
 */
#include "editor/drawing_tools.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr int lastInnerCol = mapColumns - 2; // 38
constexpr int lastInnerRow = mapRows - 2;    // 23
constexpr std::uint8_t lastDecoration = 152; // the last drawn decoration of the sheet
constexpr std::uint8_t lastSolidPiece = 63;  // the last wall or solid piece before the border codes

bool isFree(std::uint8_t code) { return !isSolid(code); }

// Tiles are stored row by row, so column 3 of row 2 is index 2 * 40 + 3 = 83. There is no range
// check here; the caller must have made one.
std::uint8_t& tileAt(LevelDocument& doc, std::int32_t col, std::int32_t row) {
  return doc.tiles[row * mapColumns + col];
}

// One tile of a stroke: only inside the ring, and a solid tile takes the
// teleporter on it away, since no teleporter may stand in a wall.
bool paint(LevelDocument& doc, std::int32_t col, std::int32_t row, std::uint8_t tile) {
  // The range test has to come first, as it keeps tileAt from indexing outside the grid. An equal
  // tile counts as no change.
  if (!isInnerTile(col, row) || tileAt(doc, col, row) == tile) return false;
  tileAt(doc, col, row) = tile;
  if (isSolid(tile)) removeTeleporter(doc, col, row);
  return true;
}

bool paintMirrored(LevelDocument& doc, Symmetry symmetry, std::int32_t col, std::int32_t row, std::uint8_t tile) {
  const MirroredCells cells = mirroredCells(symmetry, col, row);
  bool any = false;
  // paint stands before || any; the other way round, the first success would stop the remaining
  // mirror images from being painted.
  for (std::int32_t i = 0; i < cells.count; ++i) any = paint(doc, cells.col[i], cells.row[i], tile) || any;
  return any;
}

// Bresenham's line, both ends included.
bool drawLine(LevelDocument& doc, Symmetry symmetry, std::uint8_t tile, std::int32_t c0, std::int32_t r0,
              std::int32_t c1, std::int32_t r1) {
  // dr is kept negative, so err balances the two axes in one sum. From (1,1) to (4,2): dc = 3, dr
  // = -1, err = 2, and the tiles are (1,1), (2,1), (3,2), (4,2).
  const std::int32_t dc = std::abs(c1 - c0), dr = -std::abs(r1 - r0);
  const std::int32_t sc = c0 < c1 ? 1 : -1, sr = r0 < r1 ? 1 : -1;
  std::int32_t err = dc + dr;
  bool any = false;
  for (;;) {
    any = paintMirrored(doc, symmetry, c0, r0, tile) || any;
    if (c0 == c1 && r0 == r1) break;
    // Taken once before either step, so both tests see the same error and one pass can move
    // diagonally.
    const std::int32_t e2 = 2 * err;
    if (e2 >= dr) err += dr, c0 += sc;
    if (e2 <= dc) err += dc, r0 += sr;
  }
  return any;
}

bool drawRectangle(LevelDocument& doc, Symmetry symmetry, std::uint8_t tile, std::int32_t c0, std::int32_t r0,
                   std::int32_t c1, std::int32_t r1, bool filled) {
  // The corners may come in any order, as a drag can go up or to the left.
  const std::int32_t left = c0 < c1 ? c0 : c1, right = c0 < c1 ? c1 : c0;
  const std::int32_t top = r0 < r1 ? r0 : r1, bottom = r0 < r1 ? r1 : r0;
  bool any = false;
  for (std::int32_t r = top; r <= bottom; ++r)
    for (std::int32_t c = left; c <= right; ++c)
      if (filled || r == top || r == bottom || c == left || c == right)
        any = paintMirrored(doc, symmetry, c, r, tile) || any;
  return any;
}

// The region of tiles equal to the seed's, 4-connected, inside the ring;
// marked in `region`. Each cell is pushed once, so the stack holds them all.
void markRegion(const LevelDocument& doc, std::int32_t col, std::int32_t row, bool* region) {
  // The marks are shared by all seeds, so a seed inside a region already found adds nothing.
  if (!isInnerTile(col, row) || region[row * mapColumns + col]) return;
  const std::uint8_t code = doc.tiles[row * mapColumns + col];
  std::int16_t stack[levelTileCount];
  int depth = 0;
  // Cells are marked when pushed, not when popped; otherwise two neighbours could push the same
  // cell and the stack could overflow.
  region[row * mapColumns + col] = true;
  stack[depth++] = static_cast<std::int16_t>(row * mapColumns + col);
  while (depth > 0) {
    const int cell = stack[--depth];
    const int c = cell % mapColumns, r = cell / mapColumns;
    const int next[4][2] = {{c - 1, r}, {c + 1, r}, {c, r - 1}, {c, r + 1}};
    for (const auto& n : next) {
      const int i = n[1] * mapColumns + n[0];
      // The ring test goes first, before i is used as an index. It also stops c - 1 and c + 1 from
      // wrapping into another row, since columns 0 and 39 are refused.
      if (!isInnerTile(n[0], n[1]) || region[i] || doc.tiles[i] != code) continue;
      region[i] = true;
      stack[depth++] = static_cast<std::int16_t>(i);
    }
  }
}

// Every mirrored seed's region is found on the level as it was, then painted,
// so one fill does not leak into the region its mirror image just changed.
bool floodFill(LevelDocument& doc, Symmetry symmetry, std::uint8_t tile, std::int32_t col, std::int32_t row) {
  bool region[levelTileCount] = {};
  const MirroredCells seeds = mirroredCells(symmetry, col, row);
  for (std::int32_t i = 0; i < seeds.count; ++i) markRegion(doc, seeds.col[i], seeds.row[i], region);
  bool any = false;
  for (int i = 0; i < levelTileCount; ++i)
    if (region[i]) any = paint(doc, i % mapColumns, i / mapColumns, tile) || any;
  return any;
}

} // namespace

bool isInnerTile(std::int32_t col, std::int32_t row) {
  return col >= 1 && col <= lastInnerCol && row >= 1 && row <= lastInnerRow;
}

MirroredCells mirroredCells(Symmetry symmetry, std::int32_t col, std::int32_t row) {
  MirroredCells cells{};
  const bool flipCols = symmetry == Symmetry::leftRight || symmetry == Symmetry::both;
  const bool flipRows = symmetry == Symmetry::topBottom || symmetry == Symmetry::both;
  // Under both, (5,3) gives (5,3), (34,3), (5,21) and (34,21), with the given cell first.
  const std::int32_t cols[2] = {col, mapColumns - 1 - col};
  const std::int32_t rows[2] = {row, mapRows - 1 - row};
  for (int fr = 0; fr <= (flipRows ? 1 : 0); ++fr)
    for (int fc = 0; fc <= (flipCols ? 1 : 0); ++fc) {
      // Row 12 is its own mirror, 24 - 12 = 12, so (5,12) under both gives only (5,12) and
      // (34,12). Columns have no such middle, because 39 is odd.
      bool repeat = false;
      for (std::int32_t i = 0; i < cells.count; ++i)
        repeat = repeat || (cells.col[i] == cols[fc] && cells.row[i] == rows[fr]);
      if (repeat) continue;
      cells.col[cells.count] = cols[fc];
      cells.row[cells.count] = rows[fr];
      ++cells.count;
    }
  return cells;
}

bool applyTool(LevelDocument& doc, Tool tool, Symmetry symmetry, std::uint8_t tile, std::int32_t col0,
               std::int32_t row0, std::int32_t col1, std::int32_t row1) {
  // Points far off the grid are brought near it first, so no walk is long.
  const auto near = [](std::int32_t v, std::int32_t size) { return v < -1 ? -1 : (v > size ? size : v); };
  // Each axis is limited by itself to one step outside the grid: column 500 becomes 40, row -7
  // becomes -1. Such points stay outside, so paint still skips them, but a line to a far point may
  // change its slope.
  col0 = near(col0, mapColumns), col1 = near(col1, mapColumns);
  row0 = near(row0, mapRows), row1 = near(row1, mapRows);
  bool any = false;
  switch (tool) {
  case Tool::pencil:
  case Tool::line: any = drawLine(doc, symmetry, tile, col0, row0, col1, row1); break;
  case Tool::rectangle: any = drawRectangle(doc, symmetry, tile, col0, row0, col1, row1, false); break;
  case Tool::filledRectangle: any = drawRectangle(doc, symmetry, tile, col0, row0, col1, row1, true); break;
  // A fill uses only the first point.
  case Tool::fill: any = floodFill(doc, symmetry, tile, col0, row0); break;
  }
  if (any) doc.changed = true;
  return any;
}

// The count is limited before the loop, so a value outside 0 to teleporterSlots cannot lead the
// search past the slots.
std::int32_t teleporterAt(const LevelDocument& doc, std::int32_t col, std::int32_t row) {
  const std::int32_t count =
      doc.teleporterCount < 0 ? 0 : (doc.teleporterCount > teleporterSlots ? teleporterSlots : doc.teleporterCount);
  for (std::int32_t i = 0; i < count; ++i)
    if (doc.teleporters[i].col == col && doc.teleporters[i].row == row) return i;
  return -1;
}

TeleporterPlacing placeTeleporter(LevelDocument& doc, TeleporterKind kind, std::int32_t col, std::int32_t row) {
  if (!isInnerTile(col, row) || !isFree(doc.tiles[row * mapColumns + col])) return TeleporterPlacing::notFree;
  const std::int32_t wanted = kind == TeleporterKind::paired ? documentPairedKind : documentRandomKind;
  const std::int32_t at = teleporterAt(doc, col, row);
  // Looked up before the test for a full list, so the kind of an existing teleporter can still be
  // switched when no slot is left.
  if (at >= 0) {
    if (doc.teleporters[at].kind == wanted) return TeleporterPlacing::same;
    doc.teleporters[at].kind = wanted;
    doc.changed = true;
    return TeleporterPlacing::changed;
  }
  if (doc.teleporterCount >= teleporterSlots) return TeleporterPlacing::full;
  doc.teleporters[doc.teleporterCount++] = Teleporter{wanted, col, row};
  doc.changed = true;
  return TeleporterPlacing::placed;
}

bool removeTeleporter(LevelDocument& doc, std::int32_t col, std::int32_t row) {
  const std::int32_t at = teleporterAt(doc, col, row);
  if (at < 0) return false;
  // Closes the gap: with 5 teleporters and at = 2, entries 3 and 4 move to 2 and 3, and slot 4 is
  // then cleared. The ranges overlap, hence memmove.
  std::memmove(&doc.teleporters[at], &doc.teleporters[at + 1],
               sizeof(Teleporter) * static_cast<std::size_t>(doc.teleporterCount - at - 1));
  --doc.teleporterCount;
  doc.teleporters[doc.teleporterCount] = Teleporter{0, 0, 0};
  doc.changed = true;
  return true;
}

const char* teleporterPlacingMessage(TeleporterPlacing result) {
  switch (result) {
  case TeleporterPlacing::same: return "That teleporter is already there.";
  // The number is written out in the text, so it must be changed together with teleporterSlots.
  case TeleporterPlacing::full: return "A level holds at most 50 teleporters.";
  case TeleporterPlacing::notFree: return "A teleporter needs a free tile inside the border.";
  case TeleporterPlacing::placed:
  case TeleporterPlacing::changed: break;
  }
  return nullptr;
}

bool isPaletteTile(std::uint8_t code) { return code <= lastSolidPiece || (code >= 128 && code <= lastDecoration); }

void paletteTiles(TileChoices& choices) {
  choices.count = 0;
  // Counts in an int, since a std::uint8_t would wrap to 0 and never reach 256. The result is 64 +
  // 25 = 89 codes.
  for (int code = 0; code < maxPaletteTiles; ++code)
    if (isPaletteTile(static_cast<std::uint8_t>(code)))
      choices.codes[choices.count++] = static_cast<std::uint8_t>(code);
}
