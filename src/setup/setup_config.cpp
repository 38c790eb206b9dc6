#include <cerrno>
#include <cstring>

#include "platform/files.h"
#include "setup/setup_state.h"

namespace {
const char* const configName = "ZORBLATT.CFG";
}

void loadSetupConfig(SetupState& state) {
  // A short file reads as zeros past its end; a longer one is cut to 84 bytes.
  if (!readGameConfigForGame(state.record)) state.record = defaultGameConfig();
  const std::uint8_t* bytes = state.record.bytes;
  readConfigText(state.record, cfgLevelCreatorName, creatorNameBytes, creatorNameBytes, state.creatorName);
  std::memcpy(state.keys, bytes + cfgKeys, sizeof state.keys);
  state.musicVolume = bytes[cfgMusicVolume];
  state.soundVolume = bytes[cfgSoundVolume];
}

bool saveSetupConfig(SetupState& state) {
  std::uint8_t* bytes = state.record.bytes;
  writeConfigText(state.record, cfgLevelCreatorName, creatorNameBytes, state.creatorName);
  std::memcpy(bytes + cfgKeys, state.keys, sizeof state.keys);
  bytes[cfgMusicVolume] = static_cast<std::uint8_t>(state.musicVolume);
  bytes[cfgSoundVolume] = static_cast<std::uint8_t>(state.soundVolume);
  // SOUND.CFG is written only from the sound card dialog; a leftover of a
  // killed write of it goes at every save.
  platform::removeStaleTemporaries(soundSettingsName);
  if (platform::replaceFile(configName, bytes, gameConfigBytes)) return true;
  platform::reportSaveFailure(configName, errno);
  state.saveFailed = true;
  return false;
}
