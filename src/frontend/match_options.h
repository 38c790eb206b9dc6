// The options the main menu sets for a match, and the game's record of
// "ZORBLATT.CFG" they come from and go back into.
#pragma once
#include <cstdint>

#include "assets/game_config.h"

// The longest name the menu lets a player type.
constexpr int playerNameLength = 10;
// A name from the file may fill its whole field (no zero byte), one more.
constexpr int playerNameBytes = nameFieldBytes + 1;

struct MatchOptions {
  std::int32_t playerCount; // 2 or 3
  char playerNames[3][playerNameBytes];
  bool weaponsOn;
  bool boxesOn;
  std::int32_t roundMinutes;
  // Who flies each UFO; kept in ZORBPREF.TXT, not in the 84 bytes of ZORBLATT.CFG.
  std::uint8_t playerKinds[3]; // PlayerKind
};

// Takes the match options from the record. A player count other than 2 or 3
// becomes 2, so every per-player loop and table stays within three players;
// a name ends at its zero byte or at the end of its 11-byte field; the round
// length is the byte as read (0..255).
void takeMatchOptions(const GameConfig& config, MatchOptions& options);

// Puts the options into bytes 0..36 of the record: the player count, the names
// that differ from their field (each ended by a zero byte when shorter than
// the field, later bytes kept; an unchanged name leaves its field as it was, so
// an 11-character name never spills into the next field), the two switches and
// the low eight bits of the round length.
void putMatchOptions(const MatchOptions& options, GameConfig& config);

// A volume byte of the record as the game uses it: at most 64.
int clampedVolume(std::uint8_t value);

// The configured keys of player p (0..2) in round order (left, right, up, down,
// fire), each masked into the key table's 0..127.
void unpackPlayerKeys(const GameConfig& config, int player, std::uint8_t keys[5]);
