#include "frontend/music.h"

#include <cstring>
#include <string>

#include "arena/random.h"
#include "platform/files.h"

namespace {

MusicList list{};
int volume = 48;
soundkit::ModuleHandle module = 0;
soundkit::PlayHandle play = 0;

constexpr const char* roundMasks[3] = {"SOUNDS\\*.MOD", "SOUNDS\\*.S3M", "SOUNDS\\*.XM"};
constexpr const char* menuMasks[3] = {"SOUNDS\\MENU*.MOD", "SOUNDS\\MENU*.S3M", "SOUNDS\\MENU*.XM"};

bool isMenuName(const std::string& name) {
  if (name.size() < 4) return false;
  const char* menu = "menu";
  for (int i = 0; i < 4; ++i) {
    char c = name[static_cast<std::size_t>(i)];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != menu[i]) return false;
  }
  return true;
}

// Appends the names a mask finds; a name that does not fit an entry (longer than
// a DOS 8.3 name) could not be opened from the list and is left out, and so is
// a hidden file, as the host marks it, as in the level list.
int appendNames(const char* mask, bool keepMenuNames, int count) {
  for (const std::string& name : platform::findFiles(mask)) {
    if (count >= musicListSize) break;
    if (name.empty() || name.size() > 12 || name[0] == '.') continue;
    if (!keepMenuNames && isMenuName(name)) continue;
    std::memcpy(list.names[count], name.c_str(), name.size() + 1);
    ++count;
  }
  return count;
}

void stopPlaying();

void startFrom(int first, int count, int startVolume) {
  if (module != 0) stopPlaying(); // never leave a module behind unreachable
  const int r = nextRandom();
  const std::string path = std::string("sounds\\") + list.names[first + r % count];
  module = soundkit::loadModuleFile(path.c_str());
  play = soundkit::startModule(module, 1);
  soundkit::setModuleVolume(play, startVolume);
}

void stopPlaying() {
  soundkit::stopModulePlay(play);
  soundkit::unloadModule(module);
  play = 0;
  module = 0;
}

} // namespace

MusicList& musicList() { return list; }

int& musicVolume() { return volume; }

void buildMusicList() {
  list = MusicList{};
  int count = 0;
  for (const char* mask : roundMasks) count = appendNames(mask, false, count);
  list.gameCount = count;
  for (const char* mask : menuMasks) count = appendNames(mask, true, count);
  list.menuCount = count - list.gameCount;
}

void startMenuMusic() {
  if (list.menuCount >= 1) startFrom(list.gameCount, list.menuCount, volume / 2);
}

void stopMenuMusic() {
  if (list.menuCount >= 1) stopPlaying();
}

void startRoundMusic() {
  if (list.gameCount >= 1) startFrom(0, list.gameCount, 0);
}

void stopRoundMusic() {
  if (list.gameCount >= 1) stopPlaying();
}

void setMusicVolume(int v) {
  if (play != 0) soundkit::setModuleVolume(play, v);
}

soundkit::PlayHandle playingModule() { return play; }

soundkit::ModuleHandle loadedModule() { return module; }
