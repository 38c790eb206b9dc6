// The level being edited: what a level file holds, plus where it is saved and
// whether it has changed since.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/round_state.h"
#include "levels/level_file.h"
#include "levels/level_list.h"

// Teleporter kinds in a document: the group only. The frame a teleporter's
// animation starts on is drawn when the game loads the level, so the editor
// keeps one kind per group.
constexpr std::int32_t documentPairedKind = 1;
constexpr std::int32_t documentRandomKind = 5;

struct LevelDocument {
  std::uint8_t tiles[levelTileCount];      // as stored, outer ring included
  Teleporter teleporters[teleporterSlots]; // kind documentPairedKind or documentRandomKind
  std::int32_t teleporterCount;
  char creatorName[creatorNameSize];
  char fileName[levelFileNameSize]; // the file in LEVELS ("NAME.LVL"); empty until named
  bool named;
  bool changed; // edited since it was opened, made or saved
};

// A fresh level: floor inside, the border codes on the outer ring (so the
// menu's miniature shows the ring the round draws), no teleporters, unnamed,
// credited to `creator` (cut to 79 characters; null for none).
void newLevelDocument(LevelDocument& doc, const char* creator);

// Reads level bytes as the game's reader does (a short teleporter list, a
// missing name and unknown records read as the game reads them), without
// drawing from the game's random generator. False, and a new empty level in
// `doc`, when the bytes are too short for the tile grid. The name fields are
// left unnamed; changed is false.
bool openLevelDocument(const std::uint8_t* bytes, std::size_t size, LevelDocument& doc);

// The file's bytes: version 4, the 1000 tiles, one record per teleporter (type
// 1 paired or 2 random, column, row), the list's 0 byte, the creator name's
// length and its characters; exactly what the game's reader reads back.
void encodeLevelDocument(const LevelDocument& doc, std::vector<std::uint8_t>& bytes);

// True when the two hold the same level (tiles, teleporters, creator), whatever
// their names and changed flags.
bool sameLevel(const LevelDocument& a, const LevelDocument& b);
