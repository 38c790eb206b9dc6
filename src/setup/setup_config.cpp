#include <cstdio>
#include <cstring>

#include "platform/files.h"
#include "setup/setup_state.h"

namespace {
const char* const configName = "ZORBLATT.CFG";
}

void loadSetupConfig(SetupState& state) {
  std::FILE* file = platform::openFile(configName, "rb");
  if (file == nullptr) {
    state.record = defaultGameConfig();
  } else {
    std::memset(state.record.bytes, 0, sizeof state.record.bytes);
    const std::size_t got = std::fread(state.record.bytes, 1, gameConfigBytes, file);
    (void)got; // a short file reads as zeros past its end
    std::fclose(file);
  }
  const std::uint8_t* bytes = state.record.bytes;
  std::memset(state.creatorName, 0, sizeof state.creatorName);
  for (int i = 0; i < creatorNameBytes && bytes[cfgLevelCreatorName + i] != 0; ++i) {
    state.creatorName[i] = static_cast<char>(bytes[cfgLevelCreatorName + i]);
  }
  std::memcpy(state.keys, bytes + cfgKeys, sizeof state.keys);
  state.musicVolume = bytes[cfgMusicVolume];
  state.soundVolume = bytes[cfgSoundVolume];
}

bool saveSetupConfig(SetupState& state) {
  std::uint8_t* bytes = state.record.bytes;
  // A string copy: the name and, when shorter than the field, one zero byte;
  // what lies after that zero byte stays as it was.
  const std::size_t length = std::strlen(state.creatorName);
  std::memcpy(bytes + cfgLevelCreatorName, state.creatorName, length);
  if (length < creatorNameBytes) bytes[cfgLevelCreatorName + length] = 0;
  std::memcpy(bytes + cfgKeys, state.keys, sizeof state.keys);
  bytes[cfgMusicVolume] = static_cast<std::uint8_t>(state.musicVolume);
  bytes[cfgSoundVolume] = static_cast<std::uint8_t>(state.soundVolume);
  return platform::replaceFile(configName, bytes, gameConfigBytes);
}
