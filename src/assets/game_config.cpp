// The shared configuration record: the setup program's defaults and the game's
// reading and write-back.
#include "assets/game_config.h"

#include <cstdio>
#include <cstring>

#include "platform/files.h"

namespace {

constexpr const char* configFileName = "ZORBLATT.CFG";

// Per player: up, down, left, right, shoot.
constexpr std::uint8_t defaultKeys[15] = {
    0x48, 0x50, 0x4B, 0x4D, 0x36, //
    0x11, 0x1F, 0x1E, 0x20, 0x0F, //
    0x17, 0x25, 0x24, 0x26, 0x30,
};

} // namespace

GameConfig defaultGameConfig() {
  // Starts from zeros, so the name fields, which are not set below, read as empty strings.
  GameConfig config{};
  config.bytes[cfgPlayerCount] = 2;
  config.bytes[cfgWeaponsOn] = 1;
  config.bytes[cfgBoxesOn] = 1;
  config.bytes[cfgRoundMinutes] = 3;
  std::memcpy(config.bytes + cfgKeys, defaultKeys, sizeof defaultKeys);
  config.bytes[cfgMusicVolume] = 48;
  config.bytes[cfgSoundVolume] = 64;
  return config;
}

// A failed open and a failed read both end at the last lines, which report the reason and return
// false. A file that is merely short counts as success.
bool readGameConfigForGame(GameConfig& config, std::string* problem) {
  config = GameConfig{};
  if (problem != nullptr) problem->clear();
  platform::FileError error;
  std::FILE* file = platform::openFileForReading(configFileName, error);
  // A short read leaves the zeros in place; a failed one is no record at all.
  if (file != nullptr) {
    // The byte count is ignored because a short record is accepted; error.number alone decides.
    platform::readFromFile(file, config.bytes, gameConfigBytes, error);
    std::fclose(file);
    if (error.number == 0) return true;
    // Drops bytes that may have arrived before the read failed.
    config = GameConfig{};
  }
  if (problem != nullptr && !platform::isMissing(error)) *problem = platform::describeFileError(error);
  return false;
}

bool writeBackGameConfig(const GameConfig& config) {
  return platform::overwriteFileStart(configFileName, config.bytes, gameConfigBytes);
}

// The limit is the smallest of field size, maxChars and the bytes left in the record: at offset 80
// an 11-byte field yields at most 4 characters. An offset outside the record gives an empty
// string.
void readConfigText(const GameConfig& config, int offset, int fieldBytes, int maxChars, char* out) {
  int limit = fieldBytes < maxChars ? fieldBytes : maxChars;
  if (offset < 0 || offset >= gameConfigBytes)
    limit = 0;
  else if (offset + limit > gameConfigBytes)
    limit = gameConfigBytes - offset;
  int n = 0;
  while (n < limit && config.bytes[offset + n] != 0) {
    out[n] = static_cast<char>(config.bytes[offset + n]);
    ++n;
  }
  out[n] = '\0';
}

void writeConfigText(GameConfig& config, int offset, int fieldBytes, const char* text) {
  if (offset < 0 || offset >= gameConfigBytes) return;
  // Shortens a field that would run past the record's end.
  if (offset + fieldBytes > gameConfigBytes) fieldBytes = gameConfigBytes - offset;
  int n = 0;
  while (n < fieldBytes && text[n] != '\0') {
    config.bytes[offset + n] = static_cast<std::uint8_t>(text[n]);
    ++n;
  }
  // A text that fills the field gets no zero byte, which readConfigText allows for by stopping at
  // the field's end. "AB" in an 11-byte field changes three bytes and leaves eight.
  if (n < fieldBytes) config.bytes[offset + n] = 0;
}
