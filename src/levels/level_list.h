// The list of level files found at start-up and the menu's selection of them.
#pragma once
#include <cstdint>

constexpr int maxLevels = 500;
constexpr int levelNameSize = 9;      // eight characters and the terminator
constexpr int levelFileNameSize = 64; // host file name, extension included

struct LevelEntry {
  char name[levelNameSize];         // shown in the menu: upper case, at most 8 characters (code page 437)
  char fileName[levelFileNameSize]; // the file as found in LEVELS, opened when the level is loaded
  bool selected;
};

// Entries in ascending order of file name, ASCII letters folded to lower case.
struct LevelList {
  LevelEntry entries[maxLevels];
  std::int32_t count;
};

// Searches "LEVELS\*.LVL" and lists every ordinary file whose first byte is at
// least 4 and that holds a whole tile grid; hidden files (names starting with
// a dot) and names of 64 characters or more are left out, and of more than 500
// levels the first 500 by name are kept. Nothing is selected afterwards.
void buildLevelList(LevelList& list);

// Adds one file found in LEVELS (or leaves it out) by the listing rules; the
// list is left unsorted. Returns true when listed.
bool addLevelFile(LevelList& list, const char* fileName);

// Orders the entries by file name with ASCII letters folded to lower case.
void sortLevelList(LevelList& list);

// Selection operations of the main menu. Indices outside the list are ignored.
void toggleLevel(LevelList& list, std::int32_t index);
// Draws one random number; returns the index it settled on, or -1 (and draws
// nothing) when the list is empty.
std::int32_t selectRandomLevel(LevelList& list);
void clearSelection(LevelList& list);
std::int32_t selectedCount(const LevelList& list);
