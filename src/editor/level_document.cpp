#include "editor/level_document.h"

#include <cstring>

void newLevelDocument(LevelDocument& doc, const char* creator) {
  std::memset(&doc, 0, sizeof doc);
  (void)creator;
}

bool openLevelDocument(const std::uint8_t* bytes, std::size_t size, LevelDocument& doc) {
  (void)bytes;
  (void)size;
  newLevelDocument(doc, nullptr);
  return false;
}

void encodeLevelDocument(const LevelDocument& doc, std::vector<std::uint8_t>& bytes) {
  (void)doc;
  bytes.clear();
}

bool sameLevel(const LevelDocument& a, const LevelDocument& b) {
  (void)a;
  (void)b;
  return false;
}
