#include "editor/level_check.h"

#include <cstring>

void checkLevel(const LevelDocument& doc, LevelCheck& check) {
  (void)doc;
  std::memset(&check, 0, sizeof check);
}

SaveAdvice saveAdvice(const LevelCheck& check, std::string& text) {
  (void)check;
  text.clear();
  return SaveAdvice::fine;
}
