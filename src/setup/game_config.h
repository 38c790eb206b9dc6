// "ZORBLATT.CFG": the 84-byte record both programs share.
#pragma once
#include <cstdint>

constexpr int gameConfigBytes = 84;
constexpr int nameFieldBytes = 11;
constexpr int creatorNameBytes = 30;

// Field offsets within the record.
constexpr int cfgPlayerCount = 0;
constexpr int cfgPlayerNames = 1; // three fields of 11 bytes: 1, 12, 23
constexpr int cfgWeaponsOn = 34;
constexpr int cfgBoxesOn = 35;
constexpr int cfgRoundMinutes = 36;
constexpr int cfgLevelCreatorName = 37;
constexpr int cfgKeys = 67; // 15 codes: per player up, down, left, right, shoot
constexpr int cfgMusicVolume = 82;
constexpr int cfgSoundVolume = 83;

// The record exactly as it lies in the file, read and written whole.
struct GameConfig {
  std::uint8_t bytes[gameConfigBytes];
};

// The record the setup program writes when no file exists.
GameConfig defaultGameConfig();
