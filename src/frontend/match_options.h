// The options the main menu sets for a match, and the game's record of
// "ZORBLATT.CFG" they come from and go back into.
#pragma once
#include <cstdint>

#include "assets/game_config.h"

constexpr int playerNameLength = 10;

struct MatchOptions {
  std::int32_t playerCount; // 2 or 3
  char playerNames[3][playerNameLength + 1];
  bool weaponsOn;
  bool boxesOn;
  std::int32_t roundMinutes;
};

// Takes the match options from the record. A player count other than 2 or 3
// becomes 2, so every per-player loop and table stays within three players;
// names are cut to 10 characters when their field has no zero byte; the round
// length is the byte as read (0..255).
void takeMatchOptions(const GameConfig& config, MatchOptions& options);

// Puts the options into bytes 0..36 of the record: the player count, the three
// names (each ended by a zero byte, later bytes of the field kept), the two
// switches and the low eight bits of the round length.
void putMatchOptions(const MatchOptions& options, GameConfig& config);

// A volume byte of the record as the game uses it: at most 64.
int clampedVolume(std::uint8_t value);

// The configured keys of player p (0..2) in round order (left, right, up, down,
// fire), each masked into the key table's 0..127.
void unpackPlayerKeys(const GameConfig& config, int player, std::uint8_t keys[5]);
