#include "editor/drawing_tools.h"

bool isInnerTile(std::int32_t col, std::int32_t row) {
  return col >= 1 && col <= mapColumns - 2 && row >= 1 && row <= mapRows - 2;
}

MirroredCells mirroredCells(Symmetry symmetry, std::int32_t col, std::int32_t row) {
  (void)symmetry;
  MirroredCells cells{};
  cells.col[0] = col;
  cells.row[0] = row;
  cells.count = 1;
  return cells;
}

bool applyTool(LevelDocument& doc, Tool tool, Symmetry symmetry, std::uint8_t tile, std::int32_t col0,
               std::int32_t row0, std::int32_t col1, std::int32_t row1) {
  (void)doc, (void)tool, (void)symmetry, (void)tile, (void)col0, (void)row0, (void)col1, (void)row1;
  return false;
}

std::int32_t teleporterAt(const LevelDocument& doc, std::int32_t col, std::int32_t row) {
  (void)doc, (void)col, (void)row;
  return -1;
}

TeleporterPlacing placeTeleporter(LevelDocument& doc, TeleporterKind kind, std::int32_t col, std::int32_t row) {
  (void)doc, (void)kind, (void)col, (void)row;
  return TeleporterPlacing::notFree;
}

bool removeTeleporter(LevelDocument& doc, std::int32_t col, std::int32_t row) {
  (void)doc, (void)col, (void)row;
  return false;
}

const char* teleporterPlacingMessage(TeleporterPlacing result) {
  (void)result;
  return nullptr;
}

void paletteTiles(TileChoices& choices) { choices.count = 0; }

bool isPaletteTile(std::uint8_t code) { return code == 0; }
