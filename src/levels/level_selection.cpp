// The menu's choice of levels for the next match.
#include "base/random.h"
#include "levels/level_list.h"

void toggleLevel(LevelList& list, std::int32_t index) {
  if (index < 0 || index >= list.count) return;
  list.entries[index].selected = !list.entries[index].selected;
}

std::int32_t selectRandomLevel(LevelList& list) {
  if (list.count <= 0) return -1;
  const std::int32_t start = nextRandom() % list.count;
  // The search walks forward from the drawn index and wraps round: with five levels, start 3 and
  // levels 3 and 4 selected, it settles on 0.
  std::int32_t i = start;
  while (list.entries[i].selected) {
    i = (i + 1) % list.count;
    // After a full lap the start's flag is cleared to end the loop and set again below, so the
    // selection stays as it was.
    if (i == start) list.entries[i].selected = false; // every level selected: stop here
  }
  list.entries[i].selected = true;
  return i;
}

void clearSelection(LevelList& list) {
  for (std::int32_t i = 0; i < list.count; ++i) list.entries[i].selected = false;
}

std::int32_t selectedCount(const LevelList& list) {
  std::int32_t n = 0;
  for (std::int32_t i = 0; i < list.count; ++i) n += list.entries[i].selected ? 1 : 0;
  return n;
}
