/*
 * Carries the menu's settings between the configuration record's raw bytes and MatchOptions.
 * takeMatchOptions and putMatchOptions use the same offsets and must change together. playerKinds
 * goes through neither of them, so it keeps whatever it held. Volumes and keys are only read here,
 * each brought into range on the way.
 */
#include "frontend/match_options.h"

#include <cstring>

void takeMatchOptions(const GameConfig& config, MatchOptions& options) {
  const std::uint8_t* bytes = config.bytes;
  options.playerCount = bytes[cfgPlayerCount] == 3 ? 3 : 2;
  for (int p = 0; p < 3; ++p)
    readConfigText(config, cfgPlayerNames + nameFieldBytes * p, nameFieldBytes, nameFieldBytes, options.playerNames[p]);
  options.weaponsOn = bytes[cfgWeaponsOn] != 0;
  options.boxesOn = bytes[cfgBoxesOn] != 0;
  options.roundMinutes = bytes[cfgRoundMinutes];
}

void putMatchOptions(const MatchOptions& options, GameConfig& config) {
  std::uint8_t* bytes = config.bytes;
  bytes[cfgPlayerCount] = static_cast<std::uint8_t>(options.playerCount);
  for (int p = 0; p < 3; ++p) {
    const int field = cfgPlayerNames + nameFieldBytes * p;
    char stored[playerNameBytes];
    readConfigText(config, field, nameFieldBytes, nameFieldBytes, stored);
    if (std::strcmp(stored, options.playerNames[p]) != 0)
      writeConfigText(config, field, nameFieldBytes, options.playerNames[p]);
  }
  bytes[cfgWeaponsOn] = options.weaponsOn ? 1 : 0;
  bytes[cfgBoxesOn] = options.boxesOn ? 1 : 0;
  // Higher bits are dropped: 300 minutes would be stored as 44.
  bytes[cfgRoundMinutes] = static_cast<std::uint8_t>(options.roundMinutes & 0xFF);
}

int clampedVolume(std::uint8_t value) { return value > 64 ? 64 : value; }

void unpackPlayerKeys(const GameConfig& config, int player, std::uint8_t keys[5]) {
  const std::uint8_t* k = config.bytes + cfgKeys + 5 * player;
  // File order up, down, left, right, shoot; round order left, right, up, down, fire.
  const int fromFile[5] = {2, 3, 0, 1, 4};
  // For player index 1, left is byte 5 + 2 = 7 of the key block; a stored 200 becomes 72.
  for (int i = 0; i < 5; ++i) keys[i] = k[fromFile[i]] & 0x7F;
}
