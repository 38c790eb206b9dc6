// What a joiner's menu shows of the host's: the options, who plays each slot
// under which name, and the level list's selection with its visible rows. The
// host sends it whenever it changes; a joiner draws it read-only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/match_options.h"
#include "frontend/menu_parts.h"
#include "levels/level_list.h"

// The machine that plays a slot: 0 the host, 1..2 a joiner (its link peer).
constexpr std::int8_t computerSlot = -1;
constexpr int onlineMachines = 3;
constexpr std::size_t menuStateMaxBytes = 1000;

struct OnlineMenuState {
  std::int32_t playerCount;
  bool weaponsOn, boxesOn;
  std::int32_t roundMinutes; // 0..255, as the file may hold it
  std::int8_t machine[3];    // per slot: the machine, or computerSlot
  std::uint8_t kinds[3];     // PlayerKind: person for a machine's slot, a computer kind otherwise
  char names[3][playerNameBytes];
  std::int32_t levelCount;
  std::int32_t top; // the first visible row
  std::uint8_t selected[(maxLevels + 7) / 8];
  char rowNames[visibleListRows][levelNameSize]; // the rows from top on
};

// The menu's rules for a typed name: at most ten letters, digits and spaces.
bool passesNameRules(const char* name);
// A name cut and cleaned until it passes them (another machine may show it).
void fitNameRules(const char* name, char out[playerNameBytes]);

void encodeMenuState(const OnlineMenuState& state, std::vector<std::uint8_t>& out);
// Strict: every field in range, nothing left over. False with `problem`.
bool decodeMenuState(const std::uint8_t* bytes, std::size_t size, OnlineMenuState& state, std::string& problem);

bool levelSelected(const OnlineMenuState& state, std::int32_t index);
