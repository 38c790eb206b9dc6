// "ZORBLATT.CFG": the 84-byte record both programs share.
#pragma once
#include <cstdint>
#include <string>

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

// --- The game program's side of the file ---------------------------------

// Reads "ZORBLATT.CFG" from the current directory into `config`. A short file
// reads as zeros past its end; bytes past the 84th are ignored. False (and
// `config` zeroed) when the file is missing, is not a regular file, or its open
// or read fails; `problem`, when given, then says why (empty when missing).
bool readGameConfigForGame(GameConfig& config, std::string* problem = nullptr);

// Writes the whole record into "ZORBLATT.CFG" without emptying the file first,
// creating it when missing, so bytes after the 84th survive. Only the game's
// match options differ from what was read, so bytes 37..83 go back unchanged.
// True when all 84 bytes were written; else false, with errno telling why.
bool writeBackGameConfig(const GameConfig& config);

// Copies one text field of `fieldBytes` bytes into `out` (which holds at least
// maxChars + 1 bytes), stopping at the field's zero byte, at its end or after
// maxChars characters, whichever comes first; `out` is always terminated.
void readConfigText(const GameConfig& config, int offset, int fieldBytes, int maxChars, char* out);

// Puts a string into a text field: at most fieldBytes characters, a zero byte
// after it when shorter; bytes after that zero byte keep their old contents.
void writeConfigText(GameConfig& config, int offset, int fieldBytes, const char* text);
