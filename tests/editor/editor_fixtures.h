// Small builders for the editor's tests: documents drawn from text rows.
#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "editor/level_document.h"

namespace editor_test {

inline std::unique_ptr<LevelDocument> freshDocument(const char* creator = "Tester") {
  auto doc = std::make_unique<LevelDocument>();
  newLevelDocument(*doc, creator);
  return doc;
}

inline std::uint8_t tileAt(const LevelDocument& doc, int col, int row) { return doc.tiles[row * 40 + col]; }

// Rows of a window of the grid from (col, row): '.' floor, '#' code 1, 'x' code 9,
// 'o' code 140; each other character is left as the document has it.
inline void drawRows(LevelDocument& doc, int col, int row, const std::vector<std::string>& rows) {
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      std::uint8_t& t = doc.tiles[(row + int(r)) * 40 + col + int(c)];
      switch (rows[r][c]) {
      case '.': t = 0; break;
      case '#': t = 1; break;
      case 'x': t = 9; break;
      case 'o': t = 140; break;
      default: break;
      }
    }
}

// The same window read back in those characters ('?' for any other code).
inline std::vector<std::string> readRows(const LevelDocument& doc, int col, int row, int width, int height) {
  std::vector<std::string> rows;
  for (int r = 0; r < height; ++r) {
    std::string line;
    for (int c = 0; c < width; ++c) {
      const std::uint8_t t = doc.tiles[(row + r) * 40 + col + c];
      line += t == 0 ? '.' : t == 1 ? '#' : t == 9 ? 'x' : t == 140 ? 'o' : '?';
    }
    rows.push_back(line);
  }
  return rows;
}

} // namespace editor_test
