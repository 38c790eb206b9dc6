// Music modules through the module decoder: one plays at a time.
#include <cstdio>
#include <vector>

#include "platform/files.h"
#include "sound/mixer.h"
#include "sound/module_decoder.h"
#include "sound/sound_kit.h"

namespace soundkit {

namespace {

constexpr std::size_t maxModuleBytes = 64u * 1024 * 1024;

// As for effects: a missing module plays nothing without a word; one that is
// there but cannot be read is named on standard error.
bool readModuleFile(const char* path, std::vector<std::uint8_t>& bytes) {
  platform::FileError error;
  // A longer module is refused whole: a cut one would play wrong.
  const bool read = platform::readWholeFile(path, maxModuleBytes, platform::OverLimit::refuse, bytes, error);
  if (error.number != 0 || error.type != 0) {
    if (!platform::isMissing(error)) platform::warnAboutFile(path, error, "the music stays silent");
    return false;
  }
  return read && !bytes.empty();
}

int findModule(Mixer& m, ModuleHandle handle) {
  const int slot = handleSlot(handle, maxModules);
  if (slot < 0) return -1;
  const ModuleSlot& s = m.modules[slot];
  return s.player != nullptr && s.generation == handleGeneration(handle) ? slot : -1;
}

// A play handle names the module it plays; it is valid while that module plays.
int playingSlotOf(Mixer& m, PlayHandle play) {
  const int slot = findModule(m, play);
  return slot >= 0 && slot == m.playingSlot ? slot : -1;
}

} // namespace

ModuleHandle loadModuleFile(const char* path) {
  Mixer& m = mixer();
  int slot = -1;
  for (int i = 0; i < maxModules && slot < 0; ++i) {
    if (m.modules[i].player == nullptr) slot = i;
  }
  if (slot < 0) return 0;
  std::vector<std::uint8_t> bytes;
  if (!readModuleFile(path, bytes)) return 0;
  ModuleDecoder* player = openModuleDecoder(bytes.data(), bytes.size());
  if (player == nullptr) return 0;
  ModuleSlot& s = m.modules[slot];
  DeviceLock lock;
  s.player = player;
  s.generation = (s.generation + 1) & 0xFFFFFF;
  s.volume = 64;
  return makeHandle(slot, s.generation);
}

PlayHandle startModule(ModuleHandle module, int loop) {
  Mixer& m = mixer();
  DeviceLock lock;
  const int slot = findModule(m, module);
  if (slot < 0) return 0;
  if (!rewindModule(*m.modules[slot].player, loop != 0)) return 0;
  m.playingSlot = slot;
  // Rises over the first chunk rather than starting with a step. A module that
  // was faded out before it stopped comes back silent, ready to be faded in.
  m.moduleGain = 0.0f;
  m.moduleTarget = static_cast<float>(m.modules[slot].volume) / 64.0f;
  return module;
}

bool setModuleVolume(PlayHandle play, int volume) {
  Mixer& m = mixer();
  DeviceLock lock;
  const int slot = playingSlotOf(m, play);
  if (slot < 0) return false;
  m.modules[slot].volume = volume < 0 ? 0 : (volume > 64 ? 64 : volume);
  m.moduleTarget = static_cast<float>(m.modules[slot].volume) / 64.0f;
  return true;
}

int moduleVolume(PlayHandle play) {
  Mixer& m = mixer();
  DeviceLock lock;
  const int slot = playingSlotOf(m, play);
  return slot < 0 ? -1 : m.modules[slot].volume;
}

int moduleStatus(PlayHandle play) {
  Mixer& m = mixer();
  DeviceLock lock;
  const int slot = playingSlotOf(m, play);
  if (slot < 0) return 0;
  return currentModuleOrder(*m.modules[slot].player);
}

bool jumpToPosition(PlayHandle play, int position) {
  Mixer& m = mixer();
  DeviceLock lock;
  const int slot = playingSlotOf(m, play);
  if (slot < 0) return false;
  return jumpToModuleOrder(*m.modules[slot].player, position);
}

bool stopModulePlay(PlayHandle play) {
  Mixer& m = mixer();
  DeviceLock lock;
  if (playingSlotOf(m, play) < 0) return false;
  m.playingSlot = -1;
  m.moduleGain = 0.0f;
  m.moduleTarget = 0.0f;
  return true;
}

bool unloadModule(ModuleHandle module) {
  Mixer& m = mixer();
  ModuleDecoder* player = nullptr;
  {
    DeviceLock lock;
    const int slot = findModule(m, module);
    if (slot < 0) return false;
    if (m.playingSlot == slot) m.playingSlot = -1;
    player = m.modules[slot].player;
    m.modules[slot].player = nullptr;
  }
  closeModuleDecoder(player); // no longer reachable from the audio thread
  return true;
}

} // namespace soundkit
